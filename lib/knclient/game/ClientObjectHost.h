#pragma once
#include <cstdint>

#include "core/Vector3d.h"

class GameObject;
class KeyMapManager;
class NetMessage;
class Projectile;
class Weapon;

// What the game session asks of the client objects that mirror the shared
// ones (the client avatar, vehicles, weapons and their motion behaviours).
// Until they exist every operation does nothing and answers "not done".
class ClientObjectHost {
public:
    virtual ~ClientObjectHost() = default;

    // The client avatar draws the holster slot (-1: holsters).
    virtual void UseHolster(GameObject& avatar, int32_t slot) { (void)avatar, (void)slot; }
    // The client avatar's use of a target with an item (or none).
    virtual void Use(GameObject& avatar, GameObject* target, GameObject* item, bool flag) {
        (void)avatar, (void)target, (void)item, (void)flag;
    }
    // The avatar asks to leave its vehicle.
    virtual void RequestDismount(GameObject& avatar) { (void)avatar; }
    // The player object's own handling of a game action.
    virtual void DoObjectAction(GameObject& object, int32_t action) { (void)object, (void)action; }
    // The avatar reads the active key maps; true when its movement changed.
    virtual bool ProcessKeyMap(GameObject& avatar, KeyMapManager& keys) {
        (void)avatar, (void)keys;
        return false;
    }

    // When the avatar's timed action (a module charge, an imprint) began, in
    // game-clock ms.
    virtual uint32_t GetTimedActionStart(GameObject& avatar) {
        (void)avatar;
        return 0;
    }

    // A weapon's shot: the player's own (local) or another holder's, now or
    // after its fire delay.
    virtual void FireWeapon(Weapon& weapon, float charge, bool local, bool delayed) {
        (void)weapon, (void)charge, (void)local, (void)delayed;
    }
    // Where the client projectile was launched; false when unknown.
    virtual bool GetLaunchPosition(Projectile& projectile, Vector3d& position) {
        (void)projectile, (void)position;
        return false;
    }
    // An object whose client flags make hits on it count as none.
    virtual bool IgnoresHits(GameObject& object) {
        (void)object;
        return false;
    }
    // The splash handling takes a detonation and reports the splash itself.
    virtual void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                              uint32_t hitValue) {
        (void)projectile, (void)position, (void)hit, (void)hitValue;
    }

    // Death and fading of an object whose deletion waits for them.
    virtual void StartDeath(GameObject& object) { (void)object; }
    virtual void StartFadeOut(GameObject& object, float seconds) { (void)object, (void)seconds; }
    virtual void MarkHidden(GameObject& object) { (void)object; }
    virtual void MarkVisible(GameObject& object) { (void)object; }

    // The client object takes an attribute; false when it does not know it.
    virtual bool ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) {
        (void)object, (void)attribute, (void)value;
        return false;
    }
    // An object the crosshair may not inspect (its own refusal, or one the
    // client marks as never inspected).
    virtual bool RefusesInspection(GameObject& object) {
        (void)object;
        return false;
    }
    // A state packet for the object's motion behaviour.
    virtual void ApplyStatePacket(GameObject& object, const NetMessage& message) {
        (void)object, (void)message;
    }
    // The client weapon leaves its first-person state (an armour change).
    virtual void DropFirstPersonState(GameObject& weapon) { (void)weapon; }
    // The avatar's client side plays the item's drop sound.
    virtual void PlayItemDropSound(GameObject& avatar, GameObject& item) {
        (void)avatar, (void)item;
    }
    // A vehicle's client side lets an avatar out of its seat, or learns it
    // was detached.
    virtual void VehicleExit(GameObject& vehicle, GameObject& avatar) {
        (void)vehicle, (void)avatar;
    }
    virtual void VehicleDetached(GameObject& vehicle) { (void)vehicle; }
};
