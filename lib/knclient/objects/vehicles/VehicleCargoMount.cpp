// Riding as cargo: a vehicle's request to go aboard a carrier aircraft (its
// cargo place, or its equipment place for vehicles) with the refusals the
// HUD shows, and the request to be let out of the carrier again.
#include "knclient/objects/vehicles/VehicleCargoMount.h"
#include "core/FileLocal.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"

namespace {
namespace FILE_LOCAL {

// Exactly 2.0 still passes, because the check refuses only speeds above this.
constexpr float kCarrierMaxSpeed = 2.0f;
// Compared with the squared distance, so no square root is needed: the limit is about 3.46 m. A
// vehicle 3 m away gives 9 and is refused, one 4 m away gives 16 and passes.
constexpr float kCargoMinSquaredDistance = 12.0f;

// Used only for letting the vehicle out, and looser than the boarding check, which wants state 0
// exactly. States 8 to 10 lie between the two ranges and do not count as flying, so a carrier in
// state 9 refuses boarding but allows the way out.
bool IsFlyingState(int32_t state) {
    return (state >= 1 && state <= 7) || (state >= 11 && state <= 14);
}

}  // namespace FILE_LOCAL
}  // namespace

// The order decides which message the player sees, since the first failing test wins: a carrier
// that is both fast and in the air reports the speed. Only four of the enum's values can come from
// here; reach, zone and player are tested by the callers.
VehicleCargoMount::CargoRefusal VehicleCargoMount::CheckCargoMount(float carrierSpeed,
                                                                   float squaredDistance,
                                                                   int32_t flightState) const {
    if (carrierSpeed > FILE_LOCAL::kCarrierMaxSpeed) {
        return CargoRefusal::kTooFast;
    }
    if (squaredDistance <= FILE_LOCAL::kCargoMinSquaredDistance) {
        return CargoRefusal::kTooClose;
    }
    if (flightState != 0) {
        return CargoRefusal::kInAir;
    }
    return CargoRefusal::kNone;
}

// True means that the checks passed and the request was handed on, not that the vehicle is already
// aboard. Nothing here moves it or changes its parent.
bool VehicleCargoMount::TryMountAsCargo(ClientGameObject& carrier, bool equipment, float distance) {
    GameObject& shared = *mVehicle.GetGameObject();
    auto* carrierVehicle = As<Vehicle>(carrier.GetGameObject());
    auto* carrierClient = As<ClientVehicle>(&carrier);
    if (carrierVehicle == nullptr) {
        return false;
    }
    // Its dot product with itself gives the squared length that the distance limit expects.
    const Vector3d offset = carrierVehicle->GetPosition() - shared.GetPosition();
    const CargoRefusal refusal =
        CheckCargoMount(carrierVehicle->GetVelocity().Length(), offset.Dot(offset),
                        carrierClient != nullptr ? carrierClient->GetFlightState() : 0);
    // The equipment place is subject to these refusals too, because the branch to it comes only
    // afterwards.
    switch (refusal) {
        case CargoRefusal::kTooFast:
            mVehicle.ShowCenterMessage("@TooFastToMount");
            return false;
        case CargoRefusal::kTooClose:
            mVehicle.ShowCenterMessage("@CargoDistanceError");
            return false;
        case CargoRefusal::kInAir:
            mVehicle.ShowCenterMessage("@CargoMountOnGroundError");
            return false;
        default:
            break;
    }
    SessionFace* game = mVehicle.Session();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    // Local play needs a session, so whoever receives local as true may use the session without
    // testing it again. With no session the player is null as well, and the null check on the
    // player ends the call before game is used.
    const bool local = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    if (equipment) {
        return TryMountAtEquipment(*carrierVehicle, distance, player, local);
    }
    float zoneDistance = 0.0f;
    VehicleCargoMountZone* zone = carrierVehicle->FindNearestCargoMountZone(
        shared.GetPosition(), true, zoneDistance, nullptr, true);
    VehicleCargoMountPoint* point = zone != nullptr ? zone->FindFreeMountPoint() : nullptr;
    if (point == nullptr || point->GetProperties() == nullptr) {
        return false;
    }
    // Reach is tested with the caller's distance, not the one the zone lookup fills in. A distance
    // equal to the radius is already too far.
    if (!(point->GetProperties()->mountRadius > distance)) {
        mVehicle.ShowCenterMessage("@TooFarFromObject");
        return false;
    }
    if (player == nullptr) {
        return false;
    }
    if (local) {
        // Without a server the session checks the links itself.
        game->Mounting().MountVehicleCargo(player->GetGuid(), carrierVehicle->GetGuid(),
                                           shared.GetGuid(), static_cast<uint32_t>(zone->GetId()));
    } else if (KorvaneComm* comm = mVehicle.WorldSession()) {
        // The message names the zone, not the free point found above; that point served only to
        // prove there is room and to supply the radius.
        comm->SendMountVehicleCargo(player->GetGuid(), carrierVehicle->GetGuid(), shared.GetGuid(),
                                    static_cast<uint32_t>(zone->GetId()));
    }
    return true;
}

// Called by TryMountAsCargo once speed, distance and flight state have passed, so it does not test
// them again. Only a failed reach test shows a message; the other refusals just return false.
bool VehicleCargoMount::TryMountAtEquipment(Vehicle& carrier, float distance, GameObject* player,
                                            bool local) {
    float zoneDistance = 0.0f;
    VehicleEquipmentMountZone* zone = carrier.FindNearestEquipmentMountZone(
        mVehicle.GetGameObject()->GetPosition(), Vehicle::kAnyEquipmentZone, zoneDistance, nullptr,
        true);
    if (zone == nullptr || zone->GetProperties() == nullptr ||
        !zone->GetProperties()->TestZoneFlag(
            VehicleEquipmentMountZoneProperties::kUsableByVehicles)) {
        return false;
    }
    VehicleEquipmentMountPoint* point = zone->FindFreeMountPoint();
    if (point == nullptr || point->GetProperties() == nullptr) {
        return false;
    }
    if (!(point->GetProperties()->usableRadius > distance)) {
        mVehicle.ShowCenterMessage("@TooFarFromObject");
        return false;
    }
    // A negative slot index means no slot. Without the test, the cast to unsigned would turn -1
    // into 4294967295.
    GameObject* item = point->mSlotIndex >= 0
                           ? carrier.GetChildAt(static_cast<uint32_t>(point->mSlotIndex))
                           : nullptr;
    if (player == nullptr || item == nullptr) {
        return false;
    }
    // Without a server the session uses the carrier's item at once; online
    // the loading is accepted and nothing more is asked from here.
    if (local) {
        mVehicle.Session()->Actions().UseItem(item, nullptr, false);
    }
    return true;
}

bool VehicleCargoMount::RequestCargoDismount() {
    SessionFace* game = mVehicle.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    GameObject* container = mVehicle.GetGameObject()->GetParent();
    // The vehicle's parent is its carrier while it rides as cargo, so a vehicle with no parent, or
    // with one that is no flight vehicle, has nothing to leave.
    if (player == nullptr || container == nullptr ||
        !container->IsKindOf(ObjectClassId::FlightVehicle)) {
        return false;
    }
    const auto* carrier = As<ClientVehicle>(ClientGameObject::Of(container));
    // A carrier without a client object skips the flight test and the request goes on.
    if (carrier != nullptr && FILE_LOCAL::IsFlyingState(carrier->GetFlightState())) {
        mVehicle.ShowCenterMessage("@FlyingCannotDismount");
        return false;
    }
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPointOfChild(player) : nullptr;
    // Only someone seated in this vehicle may ask, whether driver or passenger.
    if (seat == nullptr) {
        return false;
    }
    if (KorvaneComm* comm = mVehicle.WorldSession()) {
        // The driver sends 0 and any other seat sends 1.
        const bool driver = vehicle->IsChildInDriverSeat(player);
        comm->SendDismountVehicleCargo(player->GetGuid(), mVehicle.GetGameObject()->GetGuid(), 0,
                                       driver ? 0 : 1, 0);
    }
    return true;
}
