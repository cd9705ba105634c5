/*
 * Gives a controller its dialog and a watch on the player's avatar. Bind finds the dialog by path
 * under the root page and listens to it, after which it can be opened, closed and searched for
 * parts; Unbind closes it and lets go. The watch is separate: it keeps a plain pointer to the
 * avatar, guarded by observers for its deletion, and UseHeldToolOn acts through that avatar.
 */
#include "knclient/hud/windows/HUDDialogController.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/WeaponPort.h"

#include <string_view>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

HUDDialogController::~HUDDialogController() {
    // The object manager and the avatar hold this object as an observer, so both must drop it
    // before it is gone.
    UnwatchPlayer();
}

// May be called again, for instance after the pages were rebuilt: the old dialog loses its
// callback before the new one is looked up. If the root page or the dialog is not found, the
// controller stays unbound and Open returns false.
void HUDDialogController::Bind() {
    if (mDialog) {
        mDialog->RemoveCallback(this);
    }
    mDialog.Reset();
    UIManager* manager = UIManager::Find();
    mRootPage = manager != nullptr ? manager->GetRootPage() : nullptr;
    if (mRootPage == nullptr) {
        return;
    }
    // The path starts at the root ("/Dialogs...").
    std::string_view path = mPath;
    // The lookup starts at the root page, so "/Dialogs.Name" is searched as "Dialogs.Name". mPath
    // itself is unchanged.
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    mDialog.Reset(
        static_cast<UIWidget*>(mRootPage->GetObjectFromPathTyped(path, UITypeId::Widget)));
    if (mDialog && !mDialog->HasCallback(this)) {
        mDialog->AddCallback(this);
    }
}

void HUDDialogController::Unbind() {
    // Must come before the dialog is let go, because hiding needs it.
    Close();
    if (mDialog) {
        mDialog->RemoveCallback(this);
    }
    mDialog.Reset();
    mRootPage = nullptr;
}

bool HUDDialogController::Open() {
    return ShowDialog();
}

bool HUDDialogController::IsOpen() const {
    return mDialog && mDialog->IsVisible();
}

bool HUDDialogController::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    // Only the press of Escape closes the dialog and returns false; every other message returns
    // true.
    if (message.kind == UIMessage::KeyDown && message.key == UIKey::Escape) {
        Close();
        return false;
    }
    return true;
}

// The name is searched below the dialog, so Bind must have found one. The callback is added at
// most once, which makes repeated calls for the same part harmless.
UIWidget* HUDDialogController::FindPart(const char* name, int32_t type, bool listen) {
    if (!mDialog) {
        return nullptr;
    }
    auto* part = static_cast<UIWidget*>(mDialog->GetObjectFromPathTyped(name, type));
    if (part != nullptr && listen && !part->HasCallback(this)) {
        part->AddCallback(this);
    }
    return part;
}

// Takes the pointer by reference, so the caller's own copy becomes null and cannot be used after
// the callback is gone.
void HUDDialogController::Forget(UIWidget*& widget) {
    if (widget != nullptr) {
        widget->RemoveCallback(this);
    }
    widget = nullptr;
}

bool HUDDialogController::ShowDialog() {
    if (!mDialog) {
        return false;
    }
    if (UIManager* manager = UIManager::Find()) {
        // The point is centred across the dialog and 32 below its top edge: a dialog at (100, 80)
        // that is 300 wide gives (250, 112).
        const UIPoint at = mDialog->GetWorldLocation();
        manager->SetLastMouseCoord(UIPoint(at.x + mDialog->GetWidth() / 2, at.y + 32));
    }
    // The dialog's name is the last step of its path.
    const size_t dot = mPath.rfind('.');
    // "/Dialogs.Name" gives "Name"; a path without a dot is used whole.
    const std::string name = dot == std::string::npos ? mPath : mPath.substr(dot + 1);
    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (ui == nullptr || !ui->ShowDialog(name)) {
        // Without the UI module (or its "Dialogs" page) the dialog shows
        // where it stands.
        mDialog->SetVisible(true);
    }
    return true;
}

void HUDDialogController::HideDialog() {
    if (!mDialog) {
        return;
    }
    // While this object is being destroyed the UI module is left out and only the widget itself is
    // hidden.
    KorvaneUI* ui = mDestroying ? nullptr : KorvaneUI::GetInstance();
    if (ui != nullptr) {
        ui->HideDialog(mDialog.Get());
    }
    // Runs in either case, so a dialog that was shown without the UI module is hidden too.
    mDialog->SetVisible(false);
}

// Can be called again whenever the avatar changes. The flag keeps the code observer from being
// added twice, and stays false if adding failed, so the next call tries again. The old avatar's
// observers go before the new avatar is taken.
void HUDDialogController::WatchPlayer() {
    GameObjectManager* objects = HUDView::SessionObjects();
    if (objects != nullptr && !mFollowingCode) {
        mFollowingCode = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    if (mAvatar != nullptr) {
        mAvatar->RemoveObserver(this, GameObject_Deleting);
        mAvatar->RemoveObserver(this, GameObject_Destroyed);
        mAvatar = nullptr;
    }
    SessionFace* game = HUDSession();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // An object of another kind is not kept, so a watched object may be cast to Avatar.
    if (avatar != nullptr && avatar->IsKindOf(ObjectClassId::Avatar)) {
        mAvatar = avatar;
        (void)mAvatar->AddObserver(this, GameObject_Deleting);
        (void)mAvatar->AddObserver(this, GameObject_Destroyed);
    }
}

void HUDDialogController::UnwatchPlayer() {
    if (mFollowingCode) {
        if (GameObjectManager* objects = HUDView::SessionObjects()) {
            objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
        }
        // Cleared even when the object manager is already gone, so a later WatchPlayer registers
        // anew.
        mFollowingCode = false;
    }
    if (mAvatar != nullptr) {
        mAvatar->RemoveObserver(this, GameObject_Deleting);
        mAvatar->RemoveObserver(this, GameObject_Destroyed);
        mAvatar = nullptr;
    }
}

// Only drops the pointer, so that UnwatchPlayer does not touch an object that no longer exists.
// Other subjects are ignored.
void HUDDialogController::ForgetDeleted(GameObject* subject) {
    if (subject != nullptr && subject == mAvatar) {
        mAvatar = nullptr;
    }
}

bool HUDDialogController::UseHeldToolOn(GameObject* target, int32_t choice) {
    GameObject* avatar = GetWatchedAvatar();
    GameObject* tool = avatar != nullptr ? static_cast<Avatar*>(avatar)->GetHeldObject() : nullptr;
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    // A null avatar needs no test of its own: it leaves tool null, so the lines below can
    // dereference it. Nothing has been changed when this returns false.
    if (target == nullptr || tool == nullptr || !tool->IsKindOf(ObjectClassId::Weapon) ||
        clients == nullptr) {
        return false;
    }
    // The choice is set first so that it is in place when the use begins. The true returned
    // afterwards says the use was requested, not what came of it.
    clients->WeaponOf(*tool).SetToolChoice(choice);
    clients->SoldierOf(*avatar).Use(target, tool, true);
    return true;
}
