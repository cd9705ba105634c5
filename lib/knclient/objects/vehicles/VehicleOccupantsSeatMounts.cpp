// The weapon mounts of a seat follow its occupant: a soldier sitting down
// sets them to aim from the vehicle's attitude, one getting up leaves them
// at rest. Observers hear of every turn the mounts take (code 190).
#include <array>
#include <cstdint>

#include "core/math/Angle.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleOccupants.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The seat of a slot of the vehicle; null without a vehicle or such a seat.
const VehicleAvatarMountPoint* SeatAt(Vehicle* vehicle, uint32_t slot) {
    return vehicle != nullptr ? vehicle->GetMountPoint(static_cast<int32_t>(slot)) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Each mount with a client side gets a new target here. The shared aim angles are written only for
// independent turrets, and the observers are told once after the loop, however many of them
// turned. The local flag decides nothing but the weapon experience hint.
void VehicleOccupants::PoseSeatMounts(const GameObject& avatar, uint32_t slot, bool local) {
    using MP = VehicleWeaponMountPointProperties;
    Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleAvatarMountPoint* seat = FILE_LOCAL::SeatAt(vehicle, slot);
    if (seat == nullptr) {
        return;
    }
    // This stays null for an occupant who is not local or has no client avatar, and that alone
    // switches the hint off in the loop below.
    ClientAvatar* player =
        local ? As<ClientAvatar>(ClientGameObject::Of(const_cast<GameObject*>(&avatar))) : nullptr;
    const std::array<int32_t, 3>& body = vehicle->GetOrientation();
    bool changed = false;
    for (VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        if (client == nullptr) {
            continue;
        }
        // Index 2 is the heading and is folded into one turn; the other two angles are taken over
        // as they are.
        client->targetAngles = {body[0], body[1], MaskHeading(body[2])};
        const MP* p = mount->GetProperties();
        if (p != nullptr && p->TestMountFlag(MP::kIsIndependentTurret)) {
            // A turret of its own keeps the body's heading and nothing else.
            const std::array<int32_t, 3> heading{0, 0, MaskHeading(body[2])};
            // The comparison keeps a turret that already has the body's heading from causing a
            // notification.
            if (heading != mount->GetAimAngles()) {
                mount->SetAimAngles(heading[0], heading[1], heading[2]);
                changed = true;
            }
        } else if (p != nullptr && p->TestMountFlag(MP::kCanElevate)) {
            client->elevationTarget = p->elevationMin;
        }
        GameObject* weapon = mount->GetWeapon();
        if (player != nullptr && weapon != nullptr && weapon->IsXpActive() &&
            ClientSettings::Get().IsFlagSet(ClientSettings::kDisplayHelpHints)) {
            player->ShowExperienceEvent(weapon, weapon->GetXpEvent(), false);
        }
    }
    if (changed) {
        NotifyMountsTurned();
    }
}

// Undoes the pose when the seat empties: client targets go to zero and the weapons stop counting
// ammo. Only mounts that turn their gunner have their shared aim angles written back.
void VehicleOccupants::RestSeatMounts(uint32_t slot) {
    using MP = VehicleWeaponMountPointProperties;
    Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleAvatarMountPoint* seat = FILE_LOCAL::SeatAt(vehicle, slot);
    if (seat == nullptr) {
        return;
    }
    bool changed = false;
    for (VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        if (mount == nullptr) {
            continue;
        }
        // A mount without a client side still goes through the weapon and aim steps below, unlike
        // in PoseSeatMounts, which skips it.
        if (ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount)) {
            client->targetAngles = {0, 0, 0};
        }
        if (auto* weapon = As<Weapon>(mount->GetWeapon())) {
            weapon->AssignState(Weapon::kStateCountsAmmo, false);
        }
        const MP* p = mount->GetProperties();
        if (p != nullptr && p->TestMountFlag(MP::kRotateAvatarWithPoint)) {
            // A turret that turns its gunner swings back to where it rests.
            mount->SetAimAngles(p->defaultOrientation[0], p->defaultOrientation[1],
                                p->defaultOrientation[2]);
            // Set without comparing angles, so observers are told even when the mount already
            // stood at its default orientation.
            changed = true;
        }
    }
    if (changed) {
        NotifyMountsTurned();
    }
}

// One message on the stack serves both calls: first the observers of this vehicle, then those
// registered for the code. Without an object manager nobody is told.
void VehicleOccupants::NotifyMountsTurned() {
    if (GameObjectManager* objects = mVehicle.GetGameObject()->GetManager()) {
        GameObjectMessage message(Vehicle_ClientStateChanged, mVehicle.GetGameObject());
        objects->NotifyObjectObservers(&message);
        objects->NotifyCodeObservers(&message);
    }
}
