// What an occupant's keys do to the weapons of his seat: the next fire mode
// of each weapon that has one, and the reload of each that may reload.  The
// driver's other actions drive the vehicle.
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kNextFireModeAction = 67;
constexpr int32_t kReloadAction = 71;
// The weapon's states in which it neither fires nor reloads.
constexpr int32_t kBlockedStateA = 28;
constexpr int32_t kBlockedStateB = 30;
// The weapon event of a finished reload.
constexpr int32_t kReloadedEvent = 5;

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

bool MayReload(const Weapon& weapon) {
    const int32_t count = weapon.GetAmmoCount(-1);
    return weapon.GetAmmoBox(-1) != nullptr && count != Weapon::kInfiniteAmmo &&
           count < static_cast<int32_t>(weapon.GetMaxAmmo(-1)) &&
           !weapon.GetStates().Has(kBlockedStateA) && !weapon.GetStates().Has(kBlockedStateB) &&
           weapon.CanReload(Weapon::kReloadSameType);
}

}  // namespace FILE_LOCAL
}  // namespace

Weapon* ClientVehicle::FindReloadableWeapon(const GameObject& occupant) const {
    const Vehicle* vehicle = GetVehicle();
    SessionFace* game = Session();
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

void ClientVehicle::ReloadSeatWeapon(Weapon& weapon) {
    SessionFace* game = Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        // Nobody answers offline: the weapon is full at once.
        weapon.SetAmmoCount(static_cast<int32_t>(weapon.GetMaxAmmo(-1)), -1);
        weapon.PostEvent(FILE_LOCAL::kReloadedEvent, 0, 0);
        return;
    }
    if (KorvaneComm* session = WorldSession()) {
        session->SendReload(weapon.GetGuid());
    }
}

void ClientVehicle::HandleControlActionFromOccupant(int32_t action, ClientGameObject& occupant) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    const GameObject* shared = occupant.GetGameObject();
    if (vehicle == nullptr || shared == nullptr) {
        return;
    }
    if (vehicle->IsChildInDriverSeat(shared)) {
        HandleControlAction(action);
    }
    if ((action != kNextFireModeAction && action != kReloadAction) ||
        !shared->IsKindOf(ObjectClassId::Avatar) || shared->TestFlag(GameObject::kFlagBusy)) {
        return;
    }
    const std::vector<Weapon*> weapons = SeatWeaponsOf(*vehicle, *shared);
    if (action == kNextFireModeAction) {
        bool changed = false;
        for (Weapon* weapon : weapons) {
            const uint32_t modes = weapon->GetFireModeCount();
            if (modes < 2 || weapon->HasUniqueChangeFireMode()) {
                continue;
            }
            if (KorvaneComm* session = WorldSession()) {
                session->SendChangeFireMode(weapon->GetGuid(), (weapon->GetFireMode() + 1) % modes);
            }
            changed = true;
        }
        SessionFace* game = Session();
        const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
        if (changed && hud != nullptr) {
            hud->player->RefreshActiveItems();
        }
        if (changed && mStateBits.Test(kBoneAimWeapons)) {
            mTurretAim.ApplyWeaponBoneAim();
        }
        return;
    }
    ReloadSeatWeapons(occupant);
}

bool ClientVehicle::ReloadSeatWeapons(ClientGameObject& occupant) {
    const Vehicle* vehicle = GetVehicle();
    const GameObject* shared = occupant.GetGameObject();
    if (vehicle == nullptr || shared == nullptr) {
        return false;
    }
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

void ClientVehicle::StopAllWeapons() {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    for (size_t i = 0; i < vehicle->GetWeaponMountSlotCount(); ++i) {
        const VehicleWeaponMountPoint* mount =
            vehicle->GetWeaponMountPoint(static_cast<int32_t>(i));
        if (auto* weapon = As<Weapon>(mount != nullptr ? mount->GetWeapon() : nullptr)) {
            weapon->StopFiring();
        }
    }
}
