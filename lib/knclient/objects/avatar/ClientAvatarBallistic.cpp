// The weapon the ballistic aid follows for a soldier on foot or seated.
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// Accepts null, so callers can pass whatever a hand or mount holds without checking it first; an
// empty one answers null just like a weapon that fails the fire mode test.
ClientWeapon* IfBallistic(GameObject* weapon) {
    auto* client = weapon != nullptr ? As<ClientWeapon>(ClientGameObject::Of(weapon)) : nullptr;
    return client != nullptr && client->IsFireModeFlagged(-1) ? client : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

ClientWeapon* ClientAvatar::GetBallisticWeapon() const {
    using namespace FILE_LOCAL;
    // A parent that is no vehicle counts as being on foot, so the held weapon decides.
    GameObject* container = mGameObject->GetParent();
    const auto* vehicle = container != nullptr && container->IsKindOf(ObjectClassId::Vehicle)
                              ? static_cast<const Vehicle*>(container)
                              : nullptr;
    if (vehicle == nullptr) {
        return IfBallistic(GetHeldWeaponObject());
    }
    // A seat with one gun: that gun.
    const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(mGameObject);
    // With two or more guns the seat alone can't tell which one is meant, so only a count of
    // exactly one is settled here.
    if (seat != nullptr && seat->GetWeaponMountPoints().size() == 1 &&
        seat->GetWeaponMountPoints()[0] != nullptr) {
        // A lone gun that fails the test doesn't end the search: a driver still gets his active
        // seat weapon tested below.
        if (ClientWeapon* gun = IfBallistic(seat->GetWeaponMountPoints()[0]->GetWeapon())) {
            return gun;
        }
    }
    // The driver: the gun his seat fires now.
    if (vehicle->GetDriver() == mGameObject) {
        ClientInventoryObject* active = GetActiveSeatWeapon();
        return IfBallistic(active != nullptr ? active->GetGameObject() : nullptr);
    }
    // A passenger's held weapon is not considered.
    return nullptr;
}
