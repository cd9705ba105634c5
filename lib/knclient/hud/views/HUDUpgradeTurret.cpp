/*
 * Runs the dialog that upgrades a field turret through the player's held tool. Show opens it and
 * sets up three watches in turn: on the player, on the turret's deletion and on the avatar's
 * health; Close takes them down again. A button press ends in Close, which reads mChosenUpgrade to
 * decide whether the player's current action is cancelled. The health observers sit on the watched
 * avatar, so they are added after WatchPlayer and removed before UnwatchPlayer.
 */
#include "knclient/hud/views/HUDUpgradeTurret.h"
#include "knclient/game/objects/SoldierPort.h"

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

// BeginDestruction comes first so that IsDestroying holds when Unbind reaches Close, which then
// leaves the player's current action alone.
HUDUpgradeTurret::~HUDUpgradeTurret() {
    BeginDestruction();
    HUDUpgradeTurret::Unbind();
}

void HUDUpgradeTurret::Bind() {
    HUDDialogController::Bind();
    if (GetDialog() == nullptr) {
        return;
    }
    mAVButton = static_cast<UIButton*>(FindPart("AVButton", UITypeId::Button, true));
    mAAButton = static_cast<UIButton*>(FindPart("AAButton", UITypeId::Button, true));
    mCancelButton = static_cast<UIButton*>(FindPart("CancelButton", UITypeId::Button, true));
}

// Close runs while the buttons are still bound, and the base class is unbound last. The loop goes
// over the addresses of the members, so that it clears the members themselves and not copies.
void HUDUpgradeTurret::Unbind() {
    Close();
    for (UIButton** button : {&mAVButton, &mAAButton, &mCancelButton}) {
        auto* widget = static_cast<UIWidget*>(*button);
        Forget(widget);
        *button = nullptr;
    }
    HUDDialogController::Unbind();
}

int32_t HUDUpgradeTurret::GetTurretUpgrade(const GameObject* object) {
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Vehicle) ||
        static_cast<const Vehicle*>(object)->GetVehicleType() != kFieldTurretKind) {
        return kNone;
    }
    // The turret's gun carries the upgrade as its fire mode: 0 standard, 1
    // anti-vehicle, 2 anti-air.
    for (uint32_t i = 0; i < object->GetChildCount(); ++i) {
        const GameObject* child = object->GetChildAt(i);
        if (child != nullptr && child->IsKindOf(ObjectClassId::Weapon)) {
            // The first weapon child decides and later ones are not looked at. Mode 2 gives
            // kAntiAir; mode 0, or an unlisted one such as 5, gives kNone.
            const uint32_t mode = static_cast<const Weapon*>(child)->GetFireMode();
            return mode == kAntiVehicle || mode == kAntiAir ? static_cast<int32_t>(mode) : kNone;
        }
    }
    return kNone;
}

void HUDUpgradeTurret::SetTurret(GameObject* object) {
    // This ends the health watch as well, so a caller that wants it has to turn it on again
    // afterwards, as Show does.
    WatchHealth(false);
    if (mTurret != nullptr) {
        mTurret->RemoveObserver(this, GameObject_Deleting);
    }
    mTurret = nullptr;
    // A rejected object leaves mTurret null and the buttons in the state they had.
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Vehicle) ||
        static_cast<const Vehicle*>(object)->GetVehicleType() != kFieldTurretKind) {
        return;
    }
    mTurret = object;
    (void)mTurret->AddObserver(this, GameObject_Deleting);
    const int32_t upgrade = GetTurretUpgrade(object);
    if (mAVButton != nullptr) {
        mAVButton->SetEnabled(upgrade != kAntiVehicle);
    }
    if (mAAButton != nullptr) {
        mAAButton->SetEnabled(upgrade != kAntiAir);
    }
}

void HUDUpgradeTurret::WatchHealth(bool on) {
    GameObject* avatar = GetWatchedAvatar();
    if (on == mWatchingHealth) {
        return;
    }
    // Without an avatar the flag stays false even when the watch is asked for, so a later call can
    // try again.
    mWatchingHealth = on && avatar != nullptr;
    if (avatar == nullptr) {
        return;
    }
    for (const uint32_t code : {GameObject_ChildAdded, GameObject_HealthChanged}) {
        if (on) {
            (void)avatar->AddObserver(this, code);
        } else {
            avatar->RemoveObserver(this, code);
        }
    }
}

void HUDUpgradeTurret::Show(GameObject* target) {
    if (IsOpen() || !ShowDialog()) {
        return;
    }
    // The old watch has to end before WatchPlayer, because WatchHealth takes its avatar from
    // GetWatchedAvatar and must remove the observers from the one that holds them. It is turned on
    // last because SetTurret turns it off.
    WatchHealth(false);
    WatchPlayer();
    SetTurret(target);
    WatchHealth(true);
    mChosenUpgrade = kNone;
}

void HUDUpgradeTurret::Close() {
    if (!IsOpen()) {
        return;
    }
    HideDialog();
    GameObject* avatar = GetWatchedAvatar();
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    // The cancel button, a failed tool use and a close forced by a message all leave kNone here,
    // so each of them cancels the action.
    if (avatar != nullptr && mChosenUpgrade == kNone && clients != nullptr && !IsDestroying()) {
        clients->SoldierOf(*avatar).CancelCurrentAction();
    }
    WatchHealth(false);
    UnwatchPlayer();
    if (mTurret != nullptr) {
        mTurret->RemoveObserver(this, GameObject_Deleting);
    }
    mTurret = nullptr;
}

void HUDUpgradeTurret::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || button == mCancelButton) {
        Close();
        return;
    }
    const int32_t upgrade = button == mAVButton   ? kAntiVehicle
                            : button == mAAButton ? kAntiAir
                                                  : kNone;
    // The choice is recorded only when the tool use succeeds; otherwise the Close below counts the
    // press as no choice.
    if (upgrade != kNone && UseHeldToolOn(mTurret, upgrade)) {
        mChosenUpgrade = upgrade;
    }
    Close();
}

void HUDUpgradeTurret::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_Deleting:
            // Pointers to the dying object are dropped before Close, which would otherwise call
            // RemoveObserver on it.
            if (message->mSubject == GetWatchedAvatar()) {
                // Its observer lists go with it.
                mWatchingHealth = false;
            }
            if (message->mSubject == mTurret) {
                mTurret = nullptr;
            }
            ForgetDeleted(message->mSubject);
            Close();
            break;
        case Game_PlayerAvatarChanged:
        case GameObject_Destroyed:
        case GameObject_ChildAdded:
            Close();
            break;
        case GameObject_HealthChanged: {
            const GameObject* subject = message->mSubject;
            // With a maximum of 100 the limit is 75: health 74 closes the dialog and 75 keeps it
            // open. The test runs on health messages only, not when the dialog opens.
            if (subject == nullptr ||
                subject->GetHealth() < kHealthShare * subject->GetMaxHealth()) {
                Close();
            }
            break;
        }
        default:
            break;
    }
}
