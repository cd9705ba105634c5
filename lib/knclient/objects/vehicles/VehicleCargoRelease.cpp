// Out of a carrier's bay again: the vehicle set down by the carrier's
// nearest cargo zone or thrown up out of it, the push that waits until the
// world has moved it out, and the landed carrier kept apart from it until
// both bodies exist.
#include <array>
#include <cmath>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleCargoMount.h"
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// A cargo place still taking a vehicle in or letting one out.
constexpr int32_t kCargoLoading = 1;
constexpr int32_t kCargoUnloading = 5;
// Twice the gravity: v = sqrt(2 g h) throws a body h high.
constexpr float kEjectionGravityTwice = 19.62f;
// A pending push weaker than this in every axis is no push.
constexpr float kPendingImpulseFloor = 0.01f;

}  // namespace FILE_LOCAL
}  // namespace

void VehicleCargoMount::RememberCarrier(GameObject& carrier) {
    if (mCarrierGuid == carrier.GetGuid()) {
        return;
    }
    ForgetCarrier();
    mCarrierGuid = carrier.GetGuid();
    (void)carrier.AddObserver(&mVehicle, GameObject_Deleting);
    (void)carrier.AddObserver(&mVehicle, GameObject_Destroyed);
}

void VehicleCargoMount::ForgetCarrier() {
    if (mCarrierGuid == 0) {
        return;
    }
    GameObjectManager* objects = mVehicle.GetGameObject()->GetManager();
    if (GameObject* carrier = objects != nullptr ? objects->GetObject(mCarrierGuid) : nullptr) {
        carrier->RemoveObserver(&mVehicle, GameObject_Deleting);
        carrier->RemoveObserver(&mVehicle, GameObject_Destroyed);
    }
    mCarrierGuid = 0;
}

void VehicleCargoMount::ReleaseFromCarrier(ClientVehicle* carrier, const ClientMountPoint* mount) {
    if (carrier == nullptr || mount == nullptr || mount->state == FILE_LOCAL::kCargoLoading ||
        mount->state == FILE_LOCAL::kCargoUnloading) {
        return;
    }
    GameObject& shared = *mVehicle.GetGameObject();
    mVehicle.mStateBits.Set(ClientVehicle::kCarrierReleased);
    if (mVehicle.GetPhysics() == nullptr) {
        mVehicle.CreatePhysics();
    }
    Physics_C* own = mVehicle.GetPhysics();
    if (own != nullptr && carrier->GetPhysics() != nullptr) {
        own->DisableCollisionsWith(carrier->GetPhysics());
    }
    mVehicle.SetTranslucent(false);
    const Vehicle* carrierVehicle = carrier->GetVehicle();
    const VehicleProperties* carrierType =
        carrierVehicle != nullptr ? carrierVehicle->GetVehicleProperties() : nullptr;
    if (carrierType != nullptr &&
        carrierType->TestVehicleFlag(VehicleProperties::kCargoEjectsPassengers)) {
        // Thrown up out of the bay as high as the type's ejection height
        // over the carrier's floor (the bottom of its physics box); a floor
        // above that height throws nothing (the square root of a negative
        // height would be no speed at all).
        Vector3d boxMin;
        Vector3d boxMax;
        carrier->GetCollisionBounds(boxMin, boxMax);
        const float height = carrierType->cargoEjectionHeight + boxMin.z;
        const float speed =
            height > 0.0f ? std::sqrt(height * FILE_LOCAL::kEjectionGravityTwice) : 0.0f;
        mPendingImpulse = Vector3d(0.0f, 0.0f, speed);
        mVehicle.SetReportedSpeed(speed);
        if (const ClientVehicleProperties* record = carrier->GetVehicleProperties()) {
            mVehicle.mEffectsAndSounds.QueueDeploySound(record->GetCargoEjectSound());
        }
    } else if (carrierVehicle != nullptr) {
        // Set down where the carrier's nearest cargo zone lies.
        float distance = 0.0f;
        Vector3d place;
        if (carrierVehicle->FindNearestCargoMountZone(shared.GetPosition(), false, distance, &place,
                                                      true) != nullptr) {
            const std::array<int32_t, 3> angles = carrier->GetGameObject()->GetOrientation();
            if (own != nullptr) {
                own->WarpToPosition(place, false);
                own->WarpToOrientation(angles.data(), false);
            }
            shared.SetPosition(place);
            shared.SetOrientation(angles[0], angles[1], angles[2]);
        }
        mVehicle.SetReportedSpeed(0.0f);
    }
    shared.SetVelocity(Vector3d());
    mVehicle.SetVelocityVector(Vector3d());
    if (own != nullptr) {
        own->SetVelocityVector(Vector3d());
    }
    // A vehicle another client drives starts from where it was set down.
    if (VehicleBehavior* behavior = As<VehicleBehavior>(mVehicle.GetBehavior());
        behavior != nullptr && !behavior->IsLocal()) {
        VehicleStateMessage state;
        state.mObjectGuid = shared.GetGuid();
        const Vector3d& at = shared.GetPosition();
        state.mPosition[0] = at.x, state.mPosition[1] = at.y, state.mPosition[2] = at.z;
        const std::array<int32_t, 3>& angles = shared.GetOrientation();
        for (size_t i = 0; i < 3; ++i) {
            state.mAngles[i] = static_cast<uint32_t>(angles[i]);
        }
        state.mFlag2 = 1;
        behavior->ProcessStatePacket(state);
    }
    const Vehicle* vehicle = mVehicle.GetVehicle();
    GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    if (driver != nullptr && shared.GetController() != driver) {
        shared.SetController(driver);
    }
}

void VehicleCargoMount::ApplyPendingImpulse() {
    const Vector3d impulse = mPendingImpulse;
    mPendingImpulse = Vector3d();
    if (mVehicle.GetPhysics() == nullptr ||
        (std::fabs(impulse.x) <= FILE_LOCAL::kPendingImpulseFloor &&
         std::fabs(impulse.y) <= FILE_LOCAL::kPendingImpulseFloor &&
         std::fabs(impulse.z) <= FILE_LOCAL::kPendingImpulseFloor)) {
        return;
    }
    // The body moves the vehicle, so the push goes to it as well.
    mVehicle.GetPhysics()->SetVelocityVector(impulse);
    mVehicle.SetVelocityVector(impulse);
    mVehicle.GetGameObject()->SetVelocity(impulse);
    mVehicle.SetReportedSpeed(impulse.Length());
}
