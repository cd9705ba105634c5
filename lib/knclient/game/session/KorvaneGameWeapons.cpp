// Weapon state that the world server sends: shots, dry fire, jams, reloads,
// fire modes, ammunition, fire state and the fire hints of other weapons.
#include <algorithm>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Event kinds a reload or an ammunition change posts.
constexpr int32_t kEventReloaded = 5;
constexpr int32_t kEventAmmoChanged = 15;

// Gives the log formats the int that %d reads; a guid keeps its value, 0 to 65535.
int AsInt(uint16_t guid) {
    return static_cast<int>(guid);
}

const char* ClassOf(const GameObject& object) {
    return object.GetClassName().c_str();
}

// The weapon a fire-control message names; null after a logged error of the
// message's category when the guid names no object or no weapon.
Weapon* WeaponOrLog(GameObject* object, const char* category, uint16_t guid) {
    if (object == nullptr) {
        KorvaneGame::LogError(category, "Object with Guid %d does not exist", AsInt(guid));
        return nullptr;
    }
    if (!object->IsKindOf(ObjectClassId::Weapon)) {
        KorvaneGame::LogError(category, "Object with Guid %d is not a weapon, it is of class '%s'",
                              AsInt(guid), ClassOf(*object));
        return nullptr;
    }
    return static_cast<Weapon*>(object);
}

}  // namespace FILE_LOCAL
}  // namespace

// Null means either no object manager yet or no object under this guid; the handlers treat both as
// an object that does not exist.
GameObject* SessionFace::FindObjectByGuid(uint16_t guid) const {
    GameObjectManager* manager = GetObjectManager();
    return manager != nullptr ? manager->GetObject(guid) : nullptr;
}

// Returns false only when the weapon has no controller, and then posts nothing; the callers log
// that case.
bool KorvaneGame::PostWeaponEvent(Weapon& weapon, int32_t kind) {
    GameObject* controller = weapon.GetController();
    if (controller == nullptr) {
        return false;
    }
    // A holder (an avatar, a vehicle) reloads its weapon itself; a weapon
    // that is its own controller's child but not held (a turret) reloads on
    // its own.
    if (controller == weapon.GetParent()) {
        // The controller needs the guid to know which of its weapons is meant. A weapon that gets
        // the event itself needs no such argument, so both are 0 there.
        controller->PostEvent(kind, weapon.GetGuid(), 0);
    } else {
        weapon.PostEvent(kind, 0, 0);
    }
    return true;
}

// Turns the server's shot into a fired event on the weapon. A bad guid is logged and dropped
// before the downcast, which is valid only once IsKindOf has confirmed the class.
void GameMessageReceiver::OnReceive(const WeaponFireMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mWeaponGuid);
    if (object == nullptr) {
        KorvaneGame::LogError("Network",
                              "Received weapon fire message for object %d which does not exist",
                              FILE_LOCAL::AsInt(message.mWeaponGuid));
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Weapon)) {
        KorvaneGame::LogError(
            "Network",
            "Received weapon fire message for object %d which is not a weapon, it is of "
            "class %s",
            FILE_LOCAL::AsInt(message.mWeaponGuid), FILE_LOCAL::ClassOf(*object));
        return;
    }
    auto* weapon = static_cast<Weapon*>(object);
    // The charge time travels as the event's first argument, converted to a whole number.
    weapon->PostEvent(Weapon::kEventFired, static_cast<int32_t>(weapon->GetChargeTime()), 0);
}

void GameMessageReceiver::OnReceive(const WeaponDryFireMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mWeaponGuid);
    if (object == nullptr) {
        KorvaneGame::LogError("Network",
                              "Received weapon dry fire message for object %d that doesn't exist",
                              FILE_LOCAL::AsInt(message.mWeaponGuid));
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Weapon)) {
        KorvaneGame::LogError(
            "Network",
            "Received weapon dry fire message for object %d which is not a weapon, it is of "
            "class %s",
            FILE_LOCAL::AsInt(message.mWeaponGuid), FILE_LOCAL::ClassOf(*object));
        return;
    }
    auto* weapon = static_cast<Weapon*>(object);
    weapon->PostEvent(Weapon::kEventOutOfAmmo, 0, 0);
    // Marks the weapon empty after the event is posted. The mark stays until a reload or an
    // ammunition change clears it in the handlers below.
    weapon->AssignState(Weapon::kStateEmpty, true);
}

void GameMessageReceiver::OnReceive(const WeaponJammedMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mWeaponGuid);
    if (object == nullptr) {
        KorvaneGame::LogError("Network",
                              "Received weapon jammed message for object %d that doesn't exist",
                              FILE_LOCAL::AsInt(message.mWeaponGuid));
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Weapon)) {
        KorvaneGame::LogError(
            "Network",
            "Received weapon jammed message for object %d which is not a weapon, it is of "
            "class %s",
            FILE_LOCAL::AsInt(message.mWeaponGuid), FILE_LOCAL::ClassOf(*object));
        return;
    }
    // PostEvent belongs to GameObject, so no downcast is needed; a jam posts its event and changes
    // no state here.
    object->PostEvent(Weapon::kEventCannotFire, 0, 0);
}

// Applies a reload in a fixed order: clear the empty mark, set the box's quantity, then post the
// event, so whoever handles the event finds the new count.
void GameMessageReceiver::OnReceive(const ReloadMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mWeaponGuid);
    if (object == nullptr) {
        KorvaneGame::LogError("Game", "Attempted to reload object %d that does not exist",
                              FILE_LOCAL::AsInt(message.mWeaponGuid));
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Weapon)) {
        KorvaneGame::LogError(
            "Game", "Attempted to reload object %d that wasn't a weapon - object was of class (%s)",
            FILE_LOCAL::AsInt(message.mWeaponGuid), FILE_LOCAL::ClassOf(*object));
        return;
    }
    auto* weapon = static_cast<Weapon*>(object);
    weapon->AssignState(Weapon::kStateEmpty, false);
    // The fire mode's box is a child lookup, safe for any number the server
    // sends; a negative one names the current mode.
    const int32_t mode = std::max(static_cast<int32_t>(message.mValue2), -1);
    // Without a box for this mode the quantity is skipped, but the reload event is still posted. A
    // mode of 2 stays 2, while -5 was raised to -1 above.
    if (Ammunition* box = weapon->GetAmmoBox(mode); box != nullptr) {
        box->SetQuantity(static_cast<int32_t>(message.mValue1));
    }
    // The empty mark and quantity are already changed by now; a missing controller costs only the
    // event.
    if (!mGame.PostWeaponEvent(*weapon, FILE_LOCAL::kEventReloaded)) {
        KorvaneGame::LogError("Game", "Attempted to reload weapon %d that had no controller",
                              FILE_LOCAL::AsInt(message.mWeaponGuid));
    }
}

// WeaponOrLog covers both failures, a missing object and a wrong class, under this message's own
// category, so null needs no further log.
void GameMessageReceiver::OnReceive(const ChangeFireModeMessage& message) {
    Weapon* weapon = FILE_LOCAL::WeaponOrLog(mGame.FindObjectByGuid(message.mWeaponGuid),
                                             "ChangeFireMode", message.mWeaponGuid);
    if (weapon == nullptr) {
        return;
    }
    weapon->SetFireMode(message.mFireMode);
}

void GameMessageReceiver::OnReceive(const ChangeAmmoMessage& message) {
    Weapon* weapon = FILE_LOCAL::WeaponOrLog(mGame.FindObjectByGuid(message.mWeaponGuid),
                                             "ChangeAmmo", message.mWeaponGuid);
    if (weapon == nullptr) {
        return;
    }
    // -1 asks for the current fire mode's box. A weapon without one takes the count itself, but
    // only while its deployable is active; otherwise the value is dropped.
    if (Ammunition* box = weapon->GetAmmoBox(-1); box != nullptr) {
        box->SetQuantity(static_cast<int32_t>(message.mValue));
    } else if (weapon->IsDeployableActive()) {
        weapon->SetAmmoCount(static_cast<int32_t>(message.mValue), -1);
    }
    // The mark is cleared even if the count was dropped or is 0, since the message itself counts
    // as the change.
    weapon->AssignState(Weapon::kStateEmpty, false);
    if (!mGame.PostWeaponEvent(*weapon, FILE_LOCAL::kEventAmmoChanged)) {
        KorvaneGame::LogError("ChangeAmmo",
                              "Attempted to change ammo type for weapon %d with no controller",
                              FILE_LOCAL::AsInt(message.mWeaponGuid));
    }
}

void GameMessageReceiver::OnReceive(const ChangeFireStateMessage& message) {
    Weapon* weapon = FILE_LOCAL::WeaponOrLog(mGame.FindObjectByGuid(message.mWeaponGuid),
                                             "ChangeFireState", message.mWeaponGuid);
    if (weapon == nullptr) {
        return;
    }
    // One handler serves two opcodes with the same layout: kOpcode starts fire, the other stops
    // it.
    if (message.GetOpcode() == ChangeFireStateMessage::kOpcode) {
        // An old refire time must not hold back the first shot.
        weapon->ResetRefire();
        weapon->StartFiring();
    } else {
        weapon->StopFiring();
    }
}

// Shows another weapon's shot by building a projectile locally and launching it from the position
// and orientation in the message. Unlike the handlers above, it drops a bad guid, a missing box or
// a failed creation without a log.
void GameMessageReceiver::OnReceive(const FireHintMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.GetWeaponGuid());
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Weapon)) {
        return;
    }
    auto* weapon = static_cast<Weapon*>(object);
    Ammunition* box = weapon->GetAmmoBox(-1);
    if (box == nullptr) {
        return;
    }
    // The type follows from the current box and the weapon's current projectile index, so
    // ammunition changes must have been applied before the hint arrives for the right projectile
    // to appear.
    Projectile* projectile = mGame.Fire().CreateProjectile(
        box->GetProjectileType(weapon->GetProjectileIndex(-1)), 0, "SpawnRemoteProjectile");
    if (projectile == nullptr) {
        return;
    }
    const Vector3d position(message.GetPositionX(), message.GetPositionY(), message.GetPositionZ());
    const std::array<int32_t, 3> orientation = {static_cast<int32_t>(message.GetOrientation(0)),
                                                static_cast<int32_t>(message.GetOrientation(1)),
                                                static_cast<int32_t>(message.GetOrientation(2))};
    mGame.Fire().LaunchProjectile(*projectile, *weapon, position, orientation);
    // The velocity is set after the launch so that the message's value is the one that stands.
    // Other launch kinds keep what LaunchProjectile gave them.
    if (message.GetLaunchKind() == FireHintMessage::kLaunchWithVelocity) {
        projectile->SetVelocity(
            Vector3d(message.GetVelocityX(), message.GetVelocityY(), message.GetVelocityZ()));
        // Only a grenade launched with a velocity is marked as thrown; other weapons with a
        // velocity skip this.
        if (weapon->IsKindOf(ObjectClassId::HandGrenade) && mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->WeaponOf(*weapon).MarkThrown();
        }
    }
    // Stamped only once a projectile was launched, so a hint dropped above leaves the previous
    // time in place.
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->WeaponOf(*weapon).SetLastFireHintTime(GameClock::Get()->now);
    }
}

void GameMessageReceiver::OnReceive(const WeaponLazeTargetPositionMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    // The class test makes the cast to Weapon below valid, and it is narrower than in the other
    // handlers: an ordinary weapon is ignored here.
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Lazer) ||
        mGame.mClientObjects == nullptr) {
        return;
    }
    const float* point = message.mFirstPosition;
    mGame.mClientObjects->WeaponOf(static_cast<Weapon&>(*object))
        .SetLazePoint(Vector3d(point[0], point[1], point[2]));
}
