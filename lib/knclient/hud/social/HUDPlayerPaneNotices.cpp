// The player pane's game-object notices (the player's avatar, its search
// state and attributes, the squad definitions), its looking-for-squad and
// hide switches, and the keyboard hold of the pages' text boxes.
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/hud/squads/HUDSquadDefinitionFindPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionPages.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewPage.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/widgets/UICheckbox.h"

namespace {
namespace FILE_LOCAL {

// Keeps the pane in step with the game objects through two sets of observers: one on message codes
// in general, switched by ObserveGameCodes, and one on the bound avatar, moved by BindAvatar and
// UnbindAvatar. NotifyObjectChanged sorts what arrives and refreshes the part concerned. mAvatar
// is a borrowed pointer that is dropped when its object goes, so users of it test for null. The
// looking-for-squad boxes follow the avatar's search state, while the keyboard hold is a separate
// set of bits in mHoldBits.
GameObjectManager* PaneObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

// One box of a radio pair: checked boxes take no clicks.
void SetRadio(UIWidget* widget, bool checked) {
    if (auto* box = As<UICheckbox>(widget)) {
        box->SetChecked(checked);
        box->SetGetsInput(!checked);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void HUDPlayerPane::ObserveGameCodes(bool on) {
    GameObjectManager* objects = FILE_LOCAL::PaneObjects();
    // The flag pairs each adding with one removal, so a repeated call does nothing. Without an
    // object manager it stays unchanged, and a later call can still take effect.
    if (objects == nullptr || on == mObservingCodes) {
        return;
    }
    mObservingCodes = on;
    for (uint32_t code : kPaneCodes) {
        on ? (void)objects->AddCodeObserver(this, code) : objects->RemoveCodeObserver(this, code);
    }
}

// Any state but 0 counts as looking, so exactly one box of the pair is checked. That box takes no
// input, which leaves only the other one to click.
void HUDPlayerPane::SetLookingPair(int32_t state) {
    FILE_LOCAL::SetRadio(mWidgets[kLookingOn], state != 0);
    FILE_LOCAL::SetRadio(mWidgets[kLookingOff], state == 0);
}

void HUDPlayerPane::UnbindAvatar() {
    GameObjectManager* objects = FILE_LOCAL::PaneObjects();
    if (mAvatar != nullptr && objects != nullptr) {
        for (uint32_t code : kAvatarCodes) {
            objects->RemoveObjectObserver(this, mAvatar, code);
        }
    }
    // Cleared even when there is no object manager to take the observers from, so no old pointer
    // outlives the call.
    mAvatar = nullptr;
    SetLookingPair(0);
}

void HUDPlayerPane::BindAvatar(GameObject* object) {
    // Comes before the checks so that the former avatar's observers go even when the new object is
    // null or of another class. In that case the pane stays unbound and the pair shows off.
    UnbindAvatar();
    GameObjectManager* objects = FILE_LOCAL::PaneObjects();
    if (object == nullptr || objects == nullptr || !IsOfClass(object, ObjectClassId::Avatar)) {
        return;
    }
    // The class test above is what makes this cast valid.
    mAvatar = static_cast<Avatar*>(object);
    for (uint32_t code : kAvatarCodes) {
        (void)objects->AddObjectObserver(this, mAvatar, code);
    }
    SetLookingPair(mAvatar->GetSearchState());
    const Avatar::SearchCriteria& criteria = mAvatar->GetSearchCriteria();
    for (size_t i = 0; i < mCriteria.size(); ++i) {
        // While the any flag is set the avatar's own criteria are not taken over, and the zeros
        // make FillSearchCriteria check the any row.
        mCriteria[i] = mAnyCertification ? 0 : criteria[i];
    }
}

void HUDPlayerPane::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case kPlayerAvatarChangedCode:
            BindAvatar(message->mSubject);
            break;
        case kObjectGoneCode:
            // Other objects go too, and only the bound one matters here. Its pointer must be
            // dropped now, before later notices or clicks use it.
            if (message->mSubject == mAvatar) {
                UnbindAvatar();
            }
            break;
        case kExperienceChangedCode:
            UpdateExperienceMarks();
            break;
        case kSearchStateCode:
            if (mAvatar != nullptr) {
                SetLookingPair(mAvatar->GetSearchState());
            }
            break;
        case kAttributeCode:
            RefreshDefinitionTabs();
            // Looked at after the tabs are refreshed: if the favorites tab is open but its box is
            // disabled, the pane moves to the squad tab.
            if (mCurrentTab == kFavoritesTab && mWidgets[kFavoritesTabBox] != nullptr &&
                !mWidgets[kFavoritesTabBox]->IsEnabled()) {
                ShowTab(kSquadTab);
            }
            break;
        case kCurrentSquadCode:
        case kPlayerDefinitionCode:
            OnDefinitionChanged();
            break;
        default:
            break;
    }
}

// The player's definition or the squad being defined changed: a view of his
// own definition gives way, and the definition tabs show what is current.
void HUDPlayerPane::OnDefinitionChanged() {
    const ClientSquadDefinitionManager* definitions = playerpane::Definitions();
    const uint16_t own = definitions != nullptr ? definitions->GetJoinedSquadId() : 0;
    const uint16_t current = definitions != nullptr ? definitions->GetCurrentSquadId() : 0;
    bool viewedOnFinder = false;
    // An id of 0 means no definition is viewed, so it must not match a player who has joined none.
    // Whether the finder was showing the view is noted here, because the last branch needs it
    // after mViewedId is cleared.
    if (mViewedId != 0 && mViewedId == own) {
        mViewedId = 0;
        viewedOnFinder = mCurrentTab == kFindTab;
    }
    if (mCurrentTab == kManageTab) {
        if (own != 0 && current == 0) {
            ViewSquadDefinition(0);
        }
    } else if (mCurrentTab == kRolesTab) {
        // Shows the same definition again, so that the roles tab picks up its changed contents.
        ViewSquadDefinition(
            mDefinitionPages != nullptr ? mDefinitionPages->GetViewPage().GetDefinitionId() : 0);
    } else if (viewedOnFinder) {
        ViewSquadDefinition(0);
    }
}

void HUDPlayerPane::OnCheckboxPressed(UIWidget* box) {
    // Entries of mWidgets may be null, and a null box would match the first missing one in the
    // comparisons below.
    if (box == nullptr || mAvatar == nullptr) {
        return;
    }
    if (box == mWidgets[kHideOn] || box == mWidgets[kHideOff]) {
        const bool on = box == mWidgets[kHideOn];
        FILE_LOCAL::SetRadio(mWidgets[kHideOn], on);
        FILE_LOCAL::SetRadio(mWidgets[kHideOff], !on);
    } else if (box == mWidgets[kLookingOn]) {
        // A refusal can come before the pair was touched, as when there are no definition pages,
        // so the boxes are set back from the avatar's state.
        if (!SetLookingForSquad(mAvatar)) {
            SetLookingPair(mAvatar->GetSearchState());
        }
    } else if (box == mWidgets[kLookingOff]) {
        (void)ClearLookingForSquad(mAvatar);
    }
}

bool HUDPlayerPane::SetLookingForSquad(Avatar* avatar) {
    if (mDefinitionPages == nullptr) {
        return false;
    }
    const bool handled = mDefinitionPages->GetFindPage().StartLooking(avatar);
    // The boxes show the bound avatar alone, so a call for another avatar leaves them as they are.
    // The state is read back, not assumed from the answer.
    if (avatar != nullptr && avatar == mAvatar) {
        SetLookingPair(avatar->GetSearchState());
    }
    return handled;
}

bool HUDPlayerPane::ClearLookingForSquad(Avatar* avatar) {
    if (mDefinitionPages == nullptr) {
        return false;
    }
    const bool handled = mDefinitionPages->GetFindPage().StopLooking(avatar);
    if (avatar != nullptr && avatar == mAvatar) {
        SetLookingPair(avatar->GetSearchState());
    }
    return handled;
}

void HUDPlayerPane::ApplyHoldBits() {
    // Mode 1 holds for as long as at least one bit is set.
    SetKeyboardMode(mHoldBits != 0 ? 1 : 0);
    UpdateInputMode();
}

void HUDPlayerPane::SetTextEntryFlag(uint32_t bit, bool on) {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    auto* pane = hud != nullptr ? hud->GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane) : nullptr;
    if (pane == nullptr) {
        return;
    }
    // Each text entry has its own bit, so one that ends does not release the keyboard for another.
    // With bits 1 and 2 set the value is 3; clearing 1 leaves 2 and the hold stays, clearing 2 as
    // well ends it.
    pane->mHoldBits = on ? (pane->mHoldBits | bit) : (pane->mHoldBits & ~bit);
    pane->ApplyHoldBits();
}
