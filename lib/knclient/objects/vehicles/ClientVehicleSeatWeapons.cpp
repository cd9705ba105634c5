// What an occupant's keys do to the weapons of his seat: the next fire mode
// and the reload (VehicleSeatArms); the driver's other actions drive the
// vehicle.  And every mounted weapon stops when the vehicle is loaded.
#include "core/FileLocal.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kNextFireModeAction = 67;
constexpr int32_t kReloadAction = 71;

}  // namespace FILE_LOCAL
}  // namespace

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
    if (action == kNextFireModeAction) {
        mSeatArms.NextFireModes(*shared);
        return;
    }
    mSeatArms.ReloadSeatWeapons(occupant);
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
