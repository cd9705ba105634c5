/*
 * Shows one position of a squad definition and lets the player ask for it. SetMember stores the
 * squad id and slot and requests the details, and Refresh paints whatever the definition manager
 * holds at that moment. While the page is shown, its watch delivers notices about changed details,
 * denied requests and the avatar, and most of these lead back to Refresh. The button states come
 * from the view page's shared computation, and a press on most of the buttons ends by handing
 * control back to that page.
 */
#include "knclient/hud/squads/HUDSquadDefinitionViewMemberPage.h"

#include <vector>

#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Indexed by the header's Button enum: entry 0 is the cancel button and entry 5 the squad list
// button. A change to one order needs the same change in the other.
constexpr const char* kViewMemberButtons[] = {"CancelRequestButton", "JoinButton",
                                              "RequestButton",       "SelectButton",
                                              "SquadViewButton",     "SquadListButton"};

}  // namespace FILE_LOCAL
}  // namespace

using namespace squaddefpage;

HUDSquadDefinitionViewMemberPage::~HUDSquadDefinitionViewMemberPage() {
    Detach();
}

// Detaching first lets the page be bound to a new root without keeping listeners on the old one; a
// null root therefore only detaches.
void HUDSquadDefinitionViewMemberPage::Attach(UIWidget* root) {
    Detach();
    if (root == nullptr) {
        return;
    }
    mRoot.Reset(root);
    mMemberName = Find<UIText>(root, "AssignedSquadMemberName", UITypeId::Text);
    mRole = Find<UIText>(root, "RoleText", UITypeId::Text);
    mOrders = Find<UIText>(root, "OrdersText", UITypeId::Text);
    mCertifications = Find<UIListbox>(root, "RequiredCertificationsListbox", UITypeId::Listbox);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        mButtons[i] = FindWidget(root, FILE_LOCAL::kViewMemberButtons[i], UITypeId::Widget);
    }
    Listen(true);
}

// The root reference marks whether the page is attached, so a second call does nothing. The watch
// and the listeners are ended while the widget pointers are still set, since Listen reads them,
// and the root is let go last.
void HUDSquadDefinitionViewMemberPage::Detach() {
    if (mRoot.Get() == nullptr) {
        return;
    }
    mWatch.Stop();
    Listen(false);
    mMemberName = mRole = mOrders = nullptr;
    mCertifications = nullptr;
    mButtons.fill(nullptr);
    mRoot.Reset(nullptr);
}

void HUDSquadDefinitionViewMemberPage::Listen(bool on) {
    SetWidgetsListening({mRoot.Get(), mCertifications}, this, on);
    for (UIWidget* button : mButtons) {
        SetWidgetListening(button, this, on);
    }
}

// Refresh runs at once and does not wait for the request: it shows details already held, or blanks
// the page, and a later details notice for this squad paints it again. Id 0 stands for no squad
// and sends no request.
void HUDSquadDefinitionViewMemberPage::SetMember(uint16_t id, uint32_t slot) {
    mSquadId = id;
    mSlot = slot;
    ClientSquadDefinitionManager* manager = Manager();
    if (id != 0 && manager != nullptr) {
        manager->RequestDetails(id);
    }
    Refresh();
}

// Looks up manager, definition and slot in turn, where a null at one step makes the later ones
// null too. A found slot fills the page; otherwise the texts and the required certifications are
// emptied, so nothing of the previous position stays visible. The buttons are updated in both
// cases.
void HUDSquadDefinitionViewMemberPage::Refresh() {
    ClientSquadDefinitionManager* manager = Manager();
    const SquadDetailDefinition* definition =
        manager != nullptr && mSquadId != 0 ? manager->FindDefinition(mSquadId) : nullptr;
    const SquadMemberDetailDefinition* slot =
        definition != nullptr ? Slot(*definition, mSlot) : nullptr;
    if (slot != nullptr) {
        // A character id of 0 marks an open position, which gets the "@Available" text and its own
        // colour in place of a name.
        const bool assigned = slot->GetAssignedCharacterId() != 0;
        if (mMemberName != nullptr) {
            UIColor colour;
            (void)UIUtils::ParseColor(Colour(assigned ? kAssignedColour : kAvailableColour),
                                      colour);
            mMemberName->SetTextColor(colour);
            mMemberName->SetLocalText(assigned ? slot->GetAssignedCharacterName()
                                               : Localized("@Available"));
        }
        // Roles and orders are the other leader's words: shown as they are.
        if (mRole != nullptr) {
            mRole->SetLocalText(slot->GetRole());
        }
        if (mOrders != nullptr) {
            mOrders->SetLocalText(slot->GetOrders());
        }
        // Must be set before the fill, which reads mRequired and not the slot.
        mRequired = slot->GetRequiredCertifications();
        FillCertificationList();
    } else {
        for (UIText* text : {mMemberName, mRole, mOrders}) {
            if (text != nullptr) {
                text->SetLocalText(u"");
            }
        }
        mRequired.reset();
        FillCertificationList();
    }
    UpdateButtonStates();
}

// Rebuilds the list from nothing: the numbers set in mRequired become names,
// BuildCertificationList turns the names into rows with headings, and each row becomes one data
// entry coloured by what the avatar holds. It can be called again at any time, because the source
// is cleared first.
void HUDSquadDefinitionViewMemberPage::FillCertificationList() {
    UIDataSource* source = Rows(mCertifications);
    if (source == nullptr) {
        return;
    }
    source->Clear();
    std::vector<StringRef> names;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        const StringRef name = GetCertificationName(number);
        // Default certifications are left out of the list even when the position requires them.
        if (mRequired.test(static_cast<size_t>(number)) && !IsDefaultCertification(name)) {
            names.push_back(name);
        }
    }
    const Avatar* avatar = PlayerAvatar();
    const Certifications* held = avatar != nullptr ? avatar->GetCertifications() : nullptr;
    std::vector<CertificationRow> rows;
    // Without an avatar there is no empire to pass, and -1 takes its place.
    BuildCertificationList(rows, names, avatar != nullptr ? avatar->GetEmpire() : -1);
    const std::u16string width = Decimal(mCertifications->GetWidth());
    for (const CertificationRow& row : rows) {
        UIRef<UIData> data = MakeUIRef<UIData>();
        // For rows that are not headings the sort number is also the certification number, as the
        // HasCertification call below relies on.
        data->SetId(row.sortNumber);
        Set(data.Get(), "w", width);
        Set(data.Get(), "Internationalize", row.text);
        Set(data.Get(), "IsHeading", Bool(row.heading));
        Set(data.Get(), "IsNotHeading", Bool(!row.heading));
        if (!row.heading) {
            // With no avatar every certification counts as held, so nothing is marked as missing.
            // With an avatar whose certifications are null, each one counts as missing.
            const bool has = avatar == nullptr ||
                             (held != nullptr && held->HasCertification(row.sortNumber, false));
            Set(data.Get(), "color", Colour(has ? kHeldColour : kMissingColour));
        }
        (void)source->AddChild(data.Get());
    }
}

void HUDSquadDefinitionViewMemberPage::UpdateButtonStates() {
    // Without an avatar the buttons keep the states they had.
    if (PlayerAvatar() == nullptr) {
        return;
    }
    // The last argument marks the call as coming from the member page, where a closed position is
    // not ruled out by its closed flag. The squad view button has no computed state and is not
    // touched here.
    const SquadViewButtonStates states = HUDSquadDefinitionViewPage::ComputeButtonStates(
        mSquadId, static_cast<int32_t>(mSlot), true);
    SetState(mButtons[kJoinButton], states.join[0], states.join[1]);
    SetState(mButtons[kRequestButton], states.request[0], states.request[1]);
    SetState(mButtons[kSelectButton], states.select[0], states.select[1]);
    SetState(mButtons[kCancelRequestButton], states.cancel[0], states.cancel[1]);
    SetState(mButtons[kSquadListButton], states.squadList[0], states.squadList[1]);
}

void HUDSquadDefinitionViewMemberPage::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mRoot.Get()) {
        // The watch is stopped while the page is hidden, so changes in that time were missed; the
        // refresh after starting it catches up.
        mWatch.Start(this);
        Refresh();
    }
}

void HUDSquadDefinitionViewMemberPage::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mRoot.Get()) {
        mWatch.Stop();
    }
}

void HUDSquadDefinitionViewMemberPage::OnButtonPressed(UIWidget* button) {
    ClientSquadDefinitionManager* manager = Manager();
    if (button == nullptr || manager == nullptr) {
        return;
    }
    // All three buttons send the same position request; they differ only in when
    // ComputeButtonStates offers them. ShowSquad then replaces this page with the squad page for
    // the same id.
    if (button == mButtons[kJoinButton] || button == mButtons[kRequestButton] ||
        button == mButtons[kSelectButton]) {
        manager->RequestPosition(mSquadId, mSlot);
        if (mOwner != nullptr) {
            mOwner->ShowSquad(mSquadId);
        }
    } else if (button == mButtons[kCancelRequestButton]) {
        manager->CancelRequest();
        if (mOwner != nullptr) {
            mOwner->ShowSquad(mSquadId);
        }
    } else if (button == mButtons[kSquadViewButton]) {
        if (mOwner != nullptr) {
            mOwner->ShowSquad(mSquadId);
        }
    } else if (button == mButtons[kSquadListButton]) {
        HUDSquadDefinitionViewPage::ShowSquadList();
    }
}

// Receives what mWatch subscribed to. Notices that can alter the texts, colours or buttons end in
// Refresh, which reads everything afresh, so the message itself carries no data to the widgets.
void HUDSquadDefinitionViewMemberPage::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case ClientSquadDefinitionManager::kDetailsChanged: {
            const auto* notice = dynamic_cast<SquadDefinitionMessage*>(message);
            ClientSquadDefinitionManager* manager = Manager();
            // Details arrive for other squads as well; only those of the squad on display matter
            // here.
            if (notice != nullptr && notice->mValue == mSquadId && manager != nullptr) {
                manager->KeepDetails(mSquadId);
                Refresh();
            }
            break;
        }
        case ClientSquadDefinitionManager::kRequestDenied:
        case HUDSquadDefinitionViewPage::kAvatarCertificationsChanged:
            Refresh();
            break;
        case HUDSquadDefinitionViewPage::kAvatarChanged:
            // The subject is checked to be an avatar before the watch moves to it. The refresh
            // recolours the certifications, as the new avatar may hold different ones.
            if (As<Avatar>(message->mSubject) != nullptr) {
                mWatch.WatchAvatar(message->mSubject);
                Refresh();
            }
            break;
        case HUDSquadDefinitionViewPage::kAvatarDeleted:
            // Drops the pointer to the avatar that is going away. The page is not repainted until
            // another notice or show.
            mWatch.WatchAvatar(nullptr);
            break;
        default:
            break;
    }
}
