// The weapons of an occupant's seat: the next fire mode of each that has
// one, the reload of each that may reload (at once offline), and the fire
// key's firing with its refusals (VehicleSeatArmsFire.cpp).
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleSeatArms.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The weapon's states in which it neither fires nor reloads.
constexpr int32_t kBlockedStateA = 28;
constexpr int32_t kBlockedStateB = 30;
// The weapon event of a finished reload.
constexpr int32_t kReloadedEvent = 5;

// Gives an empty list when the vehicle finds no seat weapons for the occupant, so callers can loop
// over the result without a test. The kind check is what makes the static cast valid, and null
// entries are dropped with it.
std::vector<Weapon*> SeatWeaponsOf(const Vehicle& vehicle, const GameObject& occupant) {
    std::vector<GameObject*> objects;
    std::vector<Weapon*> weapons;
    if (!vehicle.GetSeatWeapons(&occupant, objects)) {
        return weapons;
    }
    for (GameObject* object : objects) {
        if (object != nullptr && object->IsKindOf(ObjectClassId::Weapon)) {
            weapons.push_back(static_cast<Weapon*>(object));
        }
    }
    return weapons;
}

// All conditions must hold together: an ammo box, a finite count below the maximum, neither
// blocked state, and the weapon's own consent to reload the same type. A weapon holding 30 of 30
// fails, one holding 29 passes if nothing else stands in the way.
bool MayReload(const Weapon& weapon) {
    const int32_t count = weapon.GetAmmoCount(-1);
    return weapon.GetAmmoBox(-1) != nullptr && count != Weapon::kInfiniteAmmo &&
           count < static_cast<int32_t>(weapon.GetMaxAmmo(-1)) &&
           !weapon.GetStates().Has(kBlockedStateA) && !weapon.GetStates().Has(kBlockedStateB) &&
           weapon.CanReload(Weapon::kReloadSameType);
}

}  // namespace FILE_LOCAL
}  // namespace

// The new mode is asked of the session and not set on the weapon here. The HUD and the bone aim
// are refreshed once after the loop, and only if at least one weapon qualified.
void VehicleSeatArms::NextFireModes(const GameObject& occupant) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    bool changed = false;
    for (Weapon* weapon : FILE_LOCAL::SeatWeaponsOf(*vehicle, occupant)) {
        const uint32_t modes = weapon->GetFireModeCount();
        // Skipping counts below two also keeps the modulo below from dividing by zero. With three
        // modes the request runs 0, 1, 2 and back to 0.
        if (modes < 2 || weapon->HasUniqueChangeFireMode()) {
            continue;
        }
        if (KorvaneComm* session = mVehicle.WorldSession()) {
            session->SendChangeFireMode(weapon->GetGuid(), (weapon->GetFireMode() + 1) % modes);
        }
        changed = true;
    }
    SessionFace* game = mVehicle.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (changed && hud != nullptr) {
        hud->player->RefreshActiveItems();
    }
    if (changed && mVehicle.mStateBits.Test(ClientVehicle::kBoneAimWeapons)) {
        mVehicle.mTurretAim.ApplyWeaponBoneAim();
    }
}

// Weapons are tried in the order the vehicle lists them and the first that passes MayReload is
// returned. Being busy holds the occupant back only while the session is not offline.
Weapon* VehicleSeatArms::FindReloadableWeapon(const GameObject& occupant) const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    SessionFace* game = mVehicle.Session();
    const bool offline = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    if (vehicle == nullptr || (occupant.TestFlag(GameObject::kFlagBusy) && !offline)) {
        return nullptr;
    }
    for (Weapon* weapon : FILE_LOCAL::SeatWeaponsOf(*vehicle, occupant)) {
        if (FILE_LOCAL::MayReload(*weapon)) {
            return weapon;
        }
    }
    return nullptr;
}

// Does not test whether the weapon may reload; ReloadSeatWeapons does that before calling. With a
// session in play the ammo count is left alone here and only the request goes out.
void VehicleSeatArms::ReloadSeatWeapon(Weapon& weapon) {
    SessionFace* game = mVehicle.Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        // Nobody answers offline: the weapon is full at once.
        weapon.SetAmmoCount(static_cast<int32_t>(weapon.GetMaxAmmo(-1)), -1);
        // Posted after the count is set, so whoever handles the event finds the weapon already
        // full.
        weapon.PostEvent(FILE_LOCAL::kReloadedEvent, 0, 0);
        return;
    }
    if (KorvaneComm* session = mVehicle.WorldSession()) {
        session->SendReload(weapon.GetGuid());
    }
}

bool VehicleSeatArms::ReloadSeatWeapons(ClientGameObject& occupant) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const GameObject* shared = occupant.GetGameObject();
    if (vehicle == nullptr || shared == nullptr) {
        return false;
    }
    // Serves two purposes: it lets only the first reloaded weapon start the action time, and it is
    // the result. It therefore becomes true even when the occupant is no avatar and no time was
    // started.
    bool timed = false;
    for (Weapon* weapon : FILE_LOCAL::SeatWeaponsOf(*vehicle, *shared)) {
        if (FILE_LOCAL::MayReload(*weapon)) {
            ReloadSeatWeapon(*weapon);
            // The first weapon's reload time holds the occupant's weapon
            // actions.
            auto* avatar = As<ClientAvatar>(&occupant);
            if (!timed && avatar != nullptr) {
                avatar->Arms().StartWeaponActionEvent(weapon->GetReloadTime());
            }
            timed = true;
        }
    }
    return timed;
}
