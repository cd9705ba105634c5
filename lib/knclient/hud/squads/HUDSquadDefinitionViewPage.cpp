/*
 * Switches between the squad page and the member page of a viewed squad definition, and works out
 * which join, request, select and cancel buttons apply. When the root is shown, OnShow picks the
 * squad id, from the pane or else the joined squad, and ShowSquad or ShowMode brings up the right
 * child page. ShowSquad and ShowMember are also the way the mode changes afterwards.
 * SquadViewWatch holds a page's subscriptions, with Start and Stop meant to be paired around its
 * time on screen.
 */
#include "knclient/hud/squads/HUDSquadDefinitionViewPage.h"

#include "core/Services.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewMemberPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewSquadPage.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"

using namespace squaddefpage;

// ---- the watch ----

void SquadViewWatch::Start(GameObjectObserver* observer) {
    // A second Start while the watch runs keeps the first observer and does not subscribe again,
    // but it still moves the watch to the current avatar.
    if (mObserver == nullptr) {
        mObserver = observer;
        SubscribeCodes(mObserver,
                       {ClientSquadDefinitionManager::kDetailsChanged,
                        ClientSquadDefinitionManager::kRequestDenied,
                        HUDSquadDefinitionViewPage::kAvatarChanged},
                       true);
    }
    WatchAvatar(PlayerAvatar());
}

void SquadViewWatch::Stop() {
    if (mObserver == nullptr) {
        return;
    }
    // Comes before mObserver is cleared, because removing the avatar's observers needs it.
    WatchAvatar(nullptr);
    SubscribeCodes(
        mObserver,
        {ClientSquadDefinitionManager::kDetailsChanged,
         ClientSquadDefinitionManager::kRequestDenied, HUDSquadDefinitionViewPage::kAvatarChanged},
        false);
    mObserver = nullptr;
}

// Moves the two avatar observations from the old avatar to the new one; null only removes them.
// Passing the same avatar again removes and adds them once more, so they do not pile up.
void SquadViewWatch::WatchAvatar(GameObject* avatar) {
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    const uint32_t codes[] = {HUDSquadDefinitionViewPage::kAvatarCertificationsChanged,
                              HUDSquadDefinitionViewPage::kAvatarDeleted};
    if (objects != nullptr && mAvatar != nullptr) {
        for (uint32_t code : codes) {
            objects->RemoveObjectObserver(mObserver, mAvatar, code);
        }
    }
    // Without an observer no avatar is remembered, so a call before Start or after Stop registers
    // nothing.
    mAvatar = mObserver != nullptr ? avatar : nullptr;
    if (objects != nullptr && mAvatar != nullptr) {
        for (uint32_t code : codes) {
            objects->AddObjectObserver(mObserver, mAvatar, code);
        }
    }
}

// ---- the container ----

HUDSquadDefinitionViewPage::HUDSquadDefinitionViewPage()
    : mSquadPage(std::make_unique<HUDSquadDefinitionViewSquadPage>(this)),
      mMemberPage(std::make_unique<HUDSquadDefinitionViewMemberPage>(this)) {}

HUDSquadDefinitionViewPage::~HUDSquadDefinitionViewPage() {
    Detach();
}

void HUDSquadDefinitionViewPage::Attach(UIWidget* root) {
    Detach();
    if (root == nullptr) {
        return;
    }
    mRoot.Reset(root);
    SetWidgetListening(root, this, true);
    mSquadWidget = FindWidget(root, "SquadPage", UITypeId::Page);
    mMemberWidget = FindWidget(root, "MemberPage", UITypeId::Page);
    mSquadPage->Attach(mSquadWidget);
    mMemberPage->Attach(mMemberWidget);
    // With the mode at kNothing and both children hidden, the next OnShow goes through ShowSquad
    // even if the squad id is unchanged.
    mMode = kNothing;
    SetShown(mSquadWidget, false);
    SetShown(mMemberWidget, false);
}

void HUDSquadDefinitionViewPage::Detach() {
    if (mRoot.Get() == nullptr) {
        return;
    }
    // Called directly so that the subscription ends and the children are hidden even if the root
    // was still showing. It compares against mRoot, so it must run before the reference is reset.
    OnHide(mRoot.Get());
    mSquadPage->Detach();
    mMemberPage->Detach();
    SetWidgetListening(mRoot.Get(), this, false);
    mSquadWidget = mMemberWidget = nullptr;
    mRoot.Reset(nullptr);
}

// Hides one child before showing the other. In squad mode the member page is hidden and the squad
// page shown; in member mode it is the reverse; with kNothing both calls hide.
void HUDSquadDefinitionViewPage::ShowMode() {
    SetShown(mMode == kSquadMode ? mMemberWidget : mSquadWidget, false);
    SetShown(mMode == kSquadMode ? mSquadWidget : mMemberWidget, mMode != kNothing);
}

void HUDSquadDefinitionViewPage::ShowSquad(uint16_t id) {
    mSquadId = id;
    ClientSquadDefinitionManager* manager = Manager();
    if (id != 0 && manager != nullptr) {
        manager->RequestDetails(id);
    }
    mSquadPage->SetSquad(id);
    mMode = kSquadMode;
    ShowMode();
}

void HUDSquadDefinitionViewPage::ShowMember(uint16_t id, uint32_t slot) {
    mSquadId = id;
    // SetMember requests the details itself, so no request is made here as in ShowSquad.
    mMemberPage->SetMember(id, slot);
    mMode = kMemberMode;
    ShowMode();
}

void HUDSquadDefinitionViewPage::ShowSquadList() {
    if (HUDPlayerPane* pane = PlayerPane()) {
        pane->ShowSquadFinder();
    }
}

void HUDSquadDefinitionViewPage::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mRoot.Get()) {
        return;
    }
    // The pane tells which definition: the viewed one on the finder's tab,
    // else the one the player joined.
    const HUDPlayerPane* pane = PlayerPane();
    const ClientSquadDefinitionManager* manager = Manager();
    uint16_t id = pane != nullptr ? pane->GetViewedDefinition() : 0;
    if (id == 0 && manager != nullptr) {
        id = manager->GetJoinedSquadId();
    }
    // Keeps a repeated show from subscribing twice; OnHide clears the flag.
    if (!mSubscribed) {
        SubscribeCodes(this, {kAvatarChanged, ClientSquadDefinitionManager::kDetailsChanged}, true);
        mSubscribed = true;
    }
    // If the squad is the same as before, the last mode returns, so a player who left the member
    // page open finds it again. A different id always starts on the squad page.
    if (id != mSquadId || mMode == kNothing) {
        ShowSquad(id);
    } else {
        ShowMode();
    }
}

void HUDSquadDefinitionViewPage::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mRoot.Get()) {
        return;
    }
    if (mSubscribed) {
        SubscribeCodes(this, {kAvatarChanged, ClientSquadDefinitionManager::kDetailsChanged},
                       false);
        mSubscribed = false;
    }
    // The mode and squad id are kept, since OnShow uses them to restore the page.
    SetShown(mSquadWidget, false);
    SetShown(mMemberWidget, false);
}

void HUDSquadDefinitionViewPage::NotifyObjectChanged(GameObjectMessage* message) {
    ClientSquadDefinitionManager* manager = Manager();
    const auto* notice = dynamic_cast<SquadDefinitionMessage*>(message);
    if (message != nullptr && message->mCode == ClientSquadDefinitionManager::kDetailsChanged &&
        notice != nullptr && notice->mValue == mSquadId && mSquadId != 0 && manager != nullptr) {
        manager->KeepDetails(mSquadId);
    }
}

// Gathers facts about the player, the definition and the slot, then derives a pair of flags per
// button; a true first flag implies the second. For example, a player outside a squad with no
// pending request, looking at a free position he qualifies for in an auto-approving squad, gets
// both join flags and both squad list flags, and none for request, select or cancel.
SquadViewButtonStates HUDSquadDefinitionViewPage::ComputeButtonStates(uint16_t squadId,
                                                                      int32_t slotIndex,
                                                                      bool memberPage) {
    SquadViewButtonStates out;
    ClientSquadDefinitionManager* manager = Manager();
    const Avatar* avatar = PlayerAvatar();
    if (manager == nullptr || avatar == nullptr) {
        return out;
    }
    const ClientSquadHandler* squads = SquadHandler();
    const bool inSquad = InSquad();
    const bool pending = manager->HasPendingRequest();
    const SquadDetailDefinition* definition =
        squadId != 0 ? manager->FindDefinition(squadId) : nullptr;
    bool own = false;
    bool autoForMe = false;
    bool slotFree = false;
    bool qualifies = false;
    if (definition != nullptr) {
        // True when the definition's leader belongs to the squad the player is in.
        own = inSquad && squads != nullptr &&
              squads->IsSquadMember(definition->GetLeaderCharacterId());
        const ClientOutfitManager* outfits = Services::Get<ClientOutfitManager>();
        // Outfit membership is judged by finding the leader's name among the members of the
        // player's outfit.
        const bool sameOutfit = outfits != nullptr && outfits->IsOutfitMember() &&
                                outfits->FindMemberByName(definition->GetLeaderName()) != nullptr;
        // Auto-approval limited to the outfit counts only for a player who shares it; for others
        // the same squad takes requests instead of joins.
        autoForMe =
            definition->IsAutoApprove() && (!definition->IsAutoApproveOutfitOnly() || sameOutfit);
        const SquadMemberDetailDefinition* slot = Slot(*definition, slotIndex);
        // A closed position is refused on the squad page but not on the member page.
        slotFree = slot != nullptr && slot->GetAssignedCharacterId() == 0 &&
                   (memberPage || !slot->IsClosed());
        qualifies = slot != nullptr && Qualifies(avatar, slot->GetRequiredCertifications());
    }
    // Needed for joining and requesting alike; autoForMe then decides which of the two applies, so
    // both are never offered together.
    const bool joinable = !inSquad && !pending && slotFree && qualifies;
    out.join[0] = joinable && autoForMe;
    out.join[1] = !inSquad && autoForMe && !pending;
    out.request[0] = joinable && !autoForMe;
    out.request[1] = !inSquad && !autoForMe;
    // Selecting is for players already in this squad, so a pending request plays no part.
    out.select[0] = inSquad && own && slotFree && qualifies;
    out.select[1] = inSquad && own;
    out.cancel[0] = out.cancel[1] = !inSquad && pending;
    // Hidden from none but those in the squad being viewed; with no definition found, own stays
    // false and both flags are set.
    out.squadList[0] = out.squadList[1] = !own;
    return out;
}
