// The crosshair's colour: what the held weapon's record says about the
// object under it, and the empire label that follows a hit.
#include "core/FileLocal.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/HeldWeapon.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Client state bit of a deployable weapon ready to place (and of the seat
// weapon in use).
constexpr uint32_t kClientBitReady = 3;
// Weapon state bit of an OICW whose grenade sight aims at an enemy.
constexpr uint32_t kStateOicwEnemy = 1u << 12;
// Targeting sub-states.
constexpr int32_t kLockPending = 1;
// A live target in a sub-state other than 1 or 3, such as 2, leaves the crosshair in the weapon's
// normal colour.
constexpr int32_t kLocked = 3;
// The lock colours are fixed, unlike the others, which come from the held weapon's own colour set.
constexpr UIColor kLockPendingColor(0, 255, 0, 255);
constexpr UIColor kLockedColor(255, 0, 0, 255);
constexpr UIColor kPlainLabelColor(255, 175, 15, 255);

}  // namespace FILE_LOCAL
}  // namespace

// Starts the label anew: a second hit replaces both the empire and the remaining time.
// UpdateCrosshairColor counts the time down and draws the label.
void KorvaneGameCrosshair::ShowCrosshairEmpire(int32_t empire, float seconds) {
    mCrosshairEmpire = empire;
    mCrosshairLabelTime = seconds;
}

// Chooses between friendly and enemy for avatars, vehicles and shield generators. For other kinds
// it returns false and leaves the colour as it was, so the caller's earlier choice stands.
bool KorvaneGameCrosshair::PickEmpireColor(GameObject& target, const CrosshairColors& colors,
                                           UIColor& color) const {
    if (!target.IsKindOf(ObjectClassId::Avatar) && !target.IsKindOf(ObjectClassId::Vehicle) &&
        !target.IsKindOf(ObjectClassId::ShieldGenerator)) {
        return false;
    }
    const int32_t empire = mGame.GetPlayerEmpire();
    // The same empire is friendly. A player of the neutral empire also sees a privileged target as
    // friendly, whatever empire that target has.
    const bool friendly =
        (empire == GameObject::kNeutralEmpire && target.TestFlag(GameObject::kFlagPrivileged)) ||
        static_cast<int32_t>(target.GetEmpire()) == empire;
    color = friendly ? colors.friendly : colors.enemy;
    return true;
}

// Sets the crosshair's colour and shape from the weapon in use, then advances the empire label. It
// is meant to run once per targeting tick, because the label's time drops by one tick in each call
// that finds a HUD. The target may be null when nothing is under the crosshair.
void KorvaneGameCrosshair::UpdateCrosshairColor(GameObject* target) {
    if (mGame.mHud == nullptr) {
        return;
    }
    auto* avatar = mGame.PlayerAvatar();
    Weapon* weapon = HeldWeapon(avatar);
    // A weapon in the hand comes first. The seat's weapon is asked for only when the hand is empty
    // and the avatar has a parent.
    if (weapon == nullptr && avatar != nullptr && mGame.mClientObjects != nullptr &&
        avatar->GetParent() != nullptr) {
        weapon = mGame.mClientObjects->SoldierKitOf(*avatar).GetSeatWeapon();
    }
    CrosshairColors colors;
    // A weapon without crosshair colours leaves the crosshair as it was last set, but the label
    // below is still served.
    if (weapon != nullptr && mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->WeaponOf(*weapon).GetCrosshairColors(colors)) {
        UIColor color = colors.normal;
        auto shape = CombatHud::CrosshairShape::kNormal;
        // The deployable test precedes the others, so a weapon being placed shows whether it is
        // ready and not what lies under the crosshair.
        if (weapon->IsDeployableActive()) {
            if (mGame.mClientObjects->ObjectOf(*weapon).TestClientStateBit(
                    FILE_LOCAL::kClientBitReady)) {
                color = colors.friendly;
                shape = CombatHud::CrosshairShape::kAlternate;
            } else {
                color = colors.enemy;
            }
        } else if (weapon->IsOICW()) {
            // Alternate mode value 0 changes the shape and keeps the normal colour. Another value
            // keeps the normal shape, and the weapon's state bit picks enemy or friendly.
            if (mGame.mClientObjects->WeaponOf(*weapon).GetAlternateModeValue() == 0) {
                shape = CombatHud::CrosshairShape::kSecond;
            } else {
                color = (weapon->GetState() & FILE_LOCAL::kStateOicwEnemy) != 0 ? colors.enemy
                                                                                : colors.friendly;
            }
        } else {
            const GameObjectState* targeting =
                weapon->GetStates().FindState(GameObjectState::kTargeting);
            // In an external view the targeting state is set aside and the object under the
            // crosshair decides by range and empire.
            if (targeting == nullptr || mGame.mClientObjects->Scene().IsViewExternal()) {
                if (target != nullptr) {
                    // A starting point for the distance in case the camera pose leaves it
                    // unchanged. With no player object it is the target's own position, which
                    // makes the distance 0 and so never out of range.
                    Vector3d from = mGame.mPlayerObject != nullptr
                                        ? mGame.mPlayerObject->GetPosition()
                                        : target->GetPosition();
                    std::array<int32_t, 3> angles{};
                    (void)mGame.mClientObjects->Scene().GetCameraPose(from, angles);
                    // Range is tested before the empire, so an enemy too far away shows the
                    // out-of-range colour. A target at exactly the weapon's range still counts as
                    // within it.
                    if ((target->GetPosition() - from).Length() > weapon->GetRange()) {
                        color = colors.outOfRange;
                    } else {
                        (void)PickEmpireColor(*target, colors, color);
                    }
                } else if (mGame.mStateBits.Test(kBitCrosshairEnemy)) {
                    color = colors.enemy;
                }
            } else {
                // A lock decides while its target lives; else only the
                // target's empire counts, whatever the range.
                const GameObject* locked = targeting->GetTarget();
                // A destroyed target ends the lock's say over the colour, even if the targeting
                // state still points at it.
                const bool live = locked != nullptr && !locked->IsDestroyed() &&
                                  !locked->TestFlag(GameObject::kFlagDestroyedSubState);
                if (live && targeting->GetSubState() == FILE_LOCAL::kLockPending) {
                    color = FILE_LOCAL::kLockPendingColor;
                } else if (live && targeting->GetSubState() == FILE_LOCAL::kLocked) {
                    color = FILE_LOCAL::kLockedColor;
                } else if (!live && target != nullptr) {
                    (void)PickEmpireColor(*target, colors, color);
                }
            }
        }
        mGame.mHud->combat->SetCrosshair(color, shape);
    }
    // Runs down even when no weapon set the crosshair above. The label goes once the time is below
    // zero, so it is still drawn when the time is exactly 0.
    mCrosshairLabelTime -= KorvaneGame::kTargetingTick;
    if (mCrosshairLabelTime < 0.0f) {
        mGame.mHud->combat->ShowCrosshairLabel(false, FILE_LOCAL::kPlainLabelColor);
        return;
    }
    // With the setting off the label has one plain colour. With it on, the HUD picks the colour
    // from the empire that was hit and whether it is the player's own.
    const bool empireColors =
        (ClientSettings::Get().stateFlags & kStateEmpireLabelColors) != 0;
    mGame.mHud->combat->ShowCrosshairLabel(
        true, empireColors ? mGame.mHud->combat->GetEmpireLabelColor(
                                 mCrosshairEmpire, mCrosshairEmpire == mGame.GetPlayerEmpire())
                           : FILE_LOCAL::kPlainLabelColor);
}
