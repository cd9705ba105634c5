// The aircraft's side of the physics outside the flight model: how an
// aircraft another client flies follows its movement controller, what the
// end of a physics step tells it, how it waits while translucent and who
// feels its blows.
#include "core/FileLocal.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/avatar/MovementController.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {
// An aircraft answers its controller quicker than a ground vehicle.
constexpr float kAcceleration = 75.0f;
constexpr float kMinDeceleration = 150.0f;
}  // namespace FILE_LOCAL
}  // namespace

void ClientFlightVehicle::UpdateMotion(float dt) {
    using namespace FILE_LOCAL;
    if (GetGameObject() == nullptr) {
        return;
    }
    // The shuttle's statuses of its own (11 to 14) fly; a drop pod's fall
    // (9) does not.
    const bool flying = IsFlyingStatus(GetFlightStateCode());
    Physics_C* physics = GetPhysics();
    const bool enabled = physics != nullptr && physics->IsPrimaryBodyEnabled();
    // On an enabled body a flying aircraft moves freely, a grounded one
    // along its ground; without one it moves freely.
    const int32_t mode =
        enabled && !flying ? MovementController::kSupportSurface : MovementController::kSupportFree;
    // Stopped dead, it still holds its body where it stands.
    const float speed = StepMotionController(dt, mode, kAcceleration, kMinDeceleration);
    mSpeed = speed;
    FollowMotion(dt, mode, speed, enabled, false);
}

void ClientFlightVehicle::OnPhysicsSettled(bool awake) {
    mPhysicsAwake = awake ? 1 : 0;
    if (awake) {
        mVehicleFlags.Clear(kNoWorldContact);
        // Contacts of an aircraft another client flies are that client's
        // to resolve.
        if (GetBehavior() == nullptr || IsControlledLocally()) {
            ClientVehicle::OnPhysicsSettled(true);
        }
        return;
    }
    mSurfaces.ClearInvalidTerrain();
    // No contact: a lift-off is over and the flight step's terrain probe
    // rests.
    mVehicleFlags.Set(kNoWorldContact);
}

void ClientFlightVehicle::SetTranslucent(bool on) {
    ClientGameObject::SetTranslucent(on);
    Physics_C* physics = GetPhysics();
    if (on) {
        if (IsDrivenByPlayer()) {
            // Spawning or warping, the aircraft keeps still until it is
            // solid again.
            ResetFlightControls();
            mStateBits.Set(kInputLocked);
        }
        if (physics != nullptr) {
            physics->SetVelocityVector(Vector3d());
            physics->Isolate();
        }
        return;
    }
    mStateBits.Clear(kInputLocked);
    // The reset took the afterburner away; it is back once recharged.
    const float delay =
        mProperties != nullptr ? mProperties->afterburnerCapacitorRechargeRateDelay * 0.001f : 0.0f;
    if (mRechargeDelayTime >= delay) {
        mFlightFlags.Set(kAfterburnerAvailable);
    }
    if (physics != nullptr) {
        physics->LeaveIsolation();
    }
}

void ClientFlightVehicle::ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position) {
    // Whoever flies the aircraft from this client feels it, not a gunner
    // nor a passenger.
    if ((mAuxFlags & kAuxCollisionArmed) == 0 || !IsDrivenByPlayer()) {
        return;
    }
    ShowHitDirection(true);
    PlayImpactSound(velocity, position);
}
