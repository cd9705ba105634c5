// The wheels a vehicle rolls on: the wheel list and its bones and joints,
// the steering limit, the treads' scrolling textures, and the drive step
// that hands every wheel joint its desired speed and power.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleWheelDrive.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWheelProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// IsHackedWith gets this number in GetSteeringLimit, which then halves the limit.
constexpr int32_t kSlowingVirus = 6;
// Steering input no larger than this counts as none in DriveStep: rest and limit then stay 0, and
// the treads get neither a speed difference nor turning torque.
constexpr float kTinySteer = 1e-7f;
// Negative because z points up; DriveStep multiplies it into the z part of the extra force.
constexpr float kGravity = -9.81f;
// While the speed fraction is within this distance of zero, the driven wheels get the idle torque
// without the throttle torque.
constexpr float kThrottleEpsilon = 0.01f;
// Extra gravity of a vehicle on the ground.
constexpr uint32_t kExtraGravityBit = 23;

// A wheel that fails this test gets no joint from BindWheelPhysics and no wake bone from
// BindWheels. It still stands in the wheel list and still gets its own bone.
bool IsPhysical(const ClientWheelProperties& wheel) {
    return contentname::IsGiven(wheel.model) && wheel.hasPhysics;
}

// A tread's material: the one found when the type was read, else the
// engine's material of that name once it has one (textures may load after
// the records).
engine3d::E3DHandle TreadMaterial(engine3d::Engine3d& engine, StringRef name,
                                  engine3d::E3DHandle found) {
    // A null handle without a given name goes back unchanged, so callers must test the result with
    // IsNull before they use it.
    if (!found.IsNull() || !contentname::IsGiven(name)) {
        return found;
    }
    // The handle found here is not written back to the record, so a material missing from the
    // record is looked up by name again on each call.
    engine3d::MyThunk* thunk = engine.GetThunk();
    return thunk != nullptr && thunk->MaterialExists(name) ? thunk->LocateMaterial(name)
                                                           : engine3d::E3DHandle{};
}

}  // namespace FILE_LOCAL
}  // namespace

// The wheels made here are new objects, so bones and joints bound to the earlier ones are gone.
// BindWheels and BindWheelPhysics have to run again after this.
void VehicleWheelDrive::BuildWheels() {
    // Clearing comes before the record test, so a vehicle without a record ends up with no wheels
    // instead of keeping the old ones.
    mVehicle.mWheels.clear();
    const ClientVehicleProperties* record = mVehicle.GetGameObject()->IsDestroyed()
                                                ? mVehicle.mDestroyedProperties
                                                : mVehicle.mVehicleProperties;
    if (record == nullptr) {
        return;
    }
    for (const auto& wheel : record->wheels) {
        // Null entries are passed over, so a wheel's index in mWheels need not match its index in
        // the record.
        if (wheel != nullptr) {
            mVehicle.mWheels.push_back(std::make_unique<ClientWheel>(wheel.get()));
        }
    }
}

void VehicleWheelDrive::BindWheels() {
    for (const auto& wheel : mVehicle.mWheels) {
        const ClientWheelProperties& record = *wheel->properties;
        // The root bone carries the whole vehicle, never one wheel.
        const int32_t bone = mVehicle.BoneOf(record.boneName);
        wheel->boneIndex = bone > 0 ? bone : -1;
        // A wheel without physics gets -1 here even if its record names a wake bone.
        const int32_t wake =
            FILE_LOCAL::IsPhysical(record) ? mVehicle.BoneOf(record.wakeBoneName) : -1;
        wheel->wakeBoneIndex = wake > 0 ? wake : -1;
    }
}

// Needs the list from BuildWheels. Without a physics instance it returns before changing anything,
// so it can be called again once the instance exists.
void VehicleWheelDrive::BindWheelPhysics() {
    Physics_C* physics = mVehicle.GetPhysics();
    if (physics == nullptr) {
        return;
    }
    const StringRef model = mVehicle.GetPhysicsModelName();
    for (const auto& wheel : mVehicle.mWheels) {
        const ClientWheelProperties& record = *wheel->properties;
        if (!FILE_LOCAL::IsPhysical(record) || !contentname::IsGiven(record.constraint)) {
            continue;
        }
        wheel->jointPart = mVehicle.FindPhysicsJoint(record.constraint);
        // This part may be null; DriveStep then takes the wheel's position from the joint part
        // instead.
        wheel->modelPart = physics->FindPartByName(record.model);
        wheel->jointIndex = physics->GetJointIndex(wheel->jointPart);
        // The three flags are looked up by model and constraint name once and kept on the wheel,
        // so DriveStep can read them at every step without a search by name.
        wheel->steers = physics->IsSteeringWheel(model, record.constraint);
        wheel->drives = physics->IsDrivingWheel(model, record.constraint);
        wheel->brakes = physics->IsBrakingWheel(model, record.constraint);
    }
    // DriveStep applies the extra gravity to the part at this index, so it is settled here along
    // with the joints.
    mVehicle.EnsurePhysicsBodyIndex();
}

Vector3d VehicleWheelDrive::ForwardAxis(const GameObject& shared) {
    Matrix rotation;
    // A rotation keeps lengths, so the result is still a unit vector and DriveStep can use its dot
    // product with the velocity directly as the forward speed.
    rotation.SetRotation(shared.GetOrientation().data());
    return rotation.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
}

float VehicleWheelDrive::GetSteeringLimit() const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // The negated comparison refuses a NaN top speed as well as zero and negative ones; the
    // division below needs a positive value.
    if (record == nullptr || !(record->maxForwardSpeed > 0.0f)) {
        // Without a top speed the wheels do not steer.
        return 0.0f;
    }
    // While braking, the full angle for a standing vehicle applies at whatever speed it moves.
    float limit = record->maxWheelWhenStoppedRadians;
    if (!mVehicle.IsBraking()) {
        // Linear between the two angles: with a top speed of 20, a speed of 5, and angles of 0.6
        // stopped and 0.2 at full speed, rest is 0.75 and the limit 0.2 + 0.75 x 0.4 = 0.5. The
        // absolute value makes reversing narrow the limit too.
        const float rest = 1.0f - std::fabs(mVehicle.mForwardSpeed) / record->maxForwardSpeed;
        limit = record->maxWheelAtFullSpeedRadians +
                rest * (record->maxWheelWhenStoppedRadians - record->maxWheelAtFullSpeedRadians);
    }
    if (mVehicle.GetGameObject()->IsHackedWith(FILE_LOCAL::kSlowingVirus)) {
        limit *= 0.5f;
    }
    return limit;
}

void VehicleWheelDrive::ScrollTread(const ClientWheelProperties& tread, float roll, float offset) {
    using namespace FILE_LOCAL;
    engine3d::Engine3d* engine = mVehicle.Engine();
    const engine3d::E3DHandle mesh = mVehicle.GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    // The choice covers name and handle together, for the roll and the rotate material alike.
    const bool low = mVehicle.mMeshes.UsesLowResolutionForms();
    const engine3d::E3DHandle rolls =
        low ? TreadMaterial(*engine, tread.rollMaterialNameLow, tread.rollMaterialLow)
            : TreadMaterial(*engine, tread.rollMaterialName, tread.rollMaterial);
    if (!rolls.IsNull()) {
        // DriveStep's offset already holds the direction once, so for a direction of -1 the two
        // factors cancel and just the roll part changes sign. With a roll of 2 and a turn part of
        // 0.5, a left tread gets 2.5 for direction 1, and (2 - 0.5) x -1 = -1.5 for direction -1.
        const float rolled = tread.rightTread ? roll - offset : roll + offset;
        (void)engine->SetSpeedRollUV(mesh, rolls, 0.0f, rolled * tread.direction);
    }
    const engine3d::E3DHandle turns =
        low ? TreadMaterial(*engine, tread.rotateMaterialNameLow, tread.rotateMaterialLow)
            : TreadMaterial(*engine, tread.rotateMaterialName, tread.rotateMaterial);
    if (!turns.IsNull()) {
        (void)engine->SetSpeedRotateUV(mesh, turns, -roll);
    }
}

void VehicleWheelDrive::ResetWheelScroll() {
    if (mVehicle.mVehicleEffects != nullptr) {
        mVehicle.mVehicleEffects->StopAllEffects();
    }
    for (const auto& wheel : mVehicle.mWheels) {
        // Zero roll and zero offset give both materials a speed of 0, whichever side the tread is
        // on.
        if (wheel->properties->tread != 0) {
            ScrollTread(*wheel->properties, 0.0f, 0.0f);
        }
    }
}

bool VehicleWheelDrive::RollsOnWheels() const {
    // Hover vehicles, aircraft and battle frames have drive steps of their
    // own classes.
    const GameObject& shared = *mVehicle.GetGameObject();
    return !shared.IsKindOf(ObjectClassId::HoverVehicle) &&
           !shared.IsKindOf(ObjectClassId::FlightVehicle) &&
           !shared.IsKindOf(ObjectClassId::FrameVehicle);
}

// The order matters: measure the body's velocity, move the speed fraction, derive the desired
// speed, power and steering from them, then hand each joint its share. The extra gravity comes
// last and does not depend on the wheels.
void VehicleWheelDrive::DriveStep(float dt, bool forced) {
    using namespace FILE_LOCAL;
    Physics_C* physics = mVehicle.GetPhysics();
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const ClientVehicleProperties* record = mVehicle.mVehicleProperties;
    // On this return the velocity and speed fields keep the values of the last full step.
    if (physics == nullptr || !physics->IsPrimaryBodyEnabled() || vehicle == nullptr ||
        record == nullptr) {
        return;
    }
    // An engine drowned by water gives no throttle.
    if (mVehicle.mStateBits.Test(ClientVehicle::kDisabledByWater)) {
        mVehicle.SetThrottle(0.0f);
    }
    mVehicle.mAutoDrive.UpdateAutoDrive(dt);
    GameObject& shared = *mVehicle.GetGameObject();
    if (mVehicle.mStateBits.Test(ClientVehicle::kCarrierReleased)) {
        // Dropped by its carrier, it comes down level: only its heading is
        // kept while it falls.
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        // The third angle is the heading: {100, 50, 900} becomes {0, 0, 900}.
        const std::array<int32_t, 3> level{0, 0, angles[2]};
        physics->SetOrientation(level.data());
        (void)physics->SetConstraintOrientation(level.data());
        physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
    }
    const Vector3d forward = ForwardAxis(shared);
    Vector3d velocity;
    physics->GetVelocityVector(velocity);
    mVehicle.mVelocity = velocity;
    shared.SetVelocity(velocity);
    // Signed, unlike mSpeed: a velocity of (3, 4, 0) along a forward axis of (1, 0, 0) gives a
    // forward speed of 3 and a speed of 5, and rolling backwards makes the forward speed negative.
    mVehicle.mForwardSpeed = velocity.Dot(forward);
    mVehicle.mSpeed = velocity.Length();

    const float top = record->maxForwardSpeed;
    const float reverse = record->maxReverseSpeed;
    // GetThrottleStep returns a change, not a new value, so the fraction builds up from step to
    // step.
    mVehicle.mSpeedFraction += mVehicle.GetThrottleStep(dt, mVehicle.mSpeedFraction);
    const float incline = mVehicle.GetInclineFactor(dt, mVehicle.mSpeedFraction);
    // The absolute value leaves the sign to the speed fraction: -0.5 with a reverse speed of 10
    // and an incline factor of 1 gives -5.
    const float desired = std::fabs(incline) * mVehicle.mSpeedFraction *
                          (mVehicle.mSpeedFraction > 0.0f ? top : reverse);
    float drivePower = record->idleTorque;
    if (std::fabs(mVehicle.mSpeedFraction) > kThrottleEpsilon) {
        drivePower += std::fabs(record->throttleTorque);
    }
    const float steer = mVehicle.mSteerInput;
    float rest = 0.0f;
    float limit = 0.0f;
    // The test on top keeps the division below from dividing by zero.
    if (std::fabs(steer) > kTinySteer && top > 0.0f) {
        rest = 1.0f - std::fabs(mVehicle.mForwardSpeed) / top;
        limit = record->maxWheelAtFullSpeedRadians +
                rest * (record->maxWheelWhenStoppedRadians - record->maxWheelAtFullSpeedRadians);
        // The angle grows with the time the steering is held: after 0.5 s of a 2 s ramp, a quarter
        // of the limit applies. A ramp time of 0 gives the whole limit at once.
        if (record->secondsToMaxWheel > 0.0f) {
            mVehicle.mSteerHoldTime =
                std::min(mVehicle.mSteerHoldTime + dt, record->secondsToMaxWheel);
            limit *= mVehicle.mSteerHoldTime / record->secondsToMaxWheel;
        }
    }
    const bool fixed = vehicle->TestPropertyFlag(VehicleProperties::kFixed);
    const bool deployedAnt =
        mVehicle.mKind == kVehicleAnt && !record->deploys.empty() && vehicle->GetDeployState() != 0;
    for (const auto& wheel : mVehicle.mWheels) {
        if (wheel->jointPart == nullptr) {
            continue;
        }
        const ClientWheelProperties& wheelRecord = *wheel->properties;
        // The wheel's contact point: deep water slows (or stops) its drive.
        Vector3d contact;
        physics->GetPartPosition(wheel->modelPart != nullptr ? wheel->modelPart : wheel->jointPart,
                                 contact);
        // The part's centre is lowered by the radius to the lowest point of the wheel: a centre at
        // 10.0 with a radius of 0.5 is tested at 9.5. Each wheel is tested by itself, so one may
        // be slowed while the others are not.
        contact.z -= wheelRecord.radius;
        bool wheelUnderWater = false;
        float wheelDepth = 0.0f;
        const float waterFactor =
            mVehicle.mWater.GetWaterSpeedFactor(contact, wheelUnderWater, wheelDepth);
        if (wheel->steers) {
            physics->SetModelSteeringAngle(
                wheel->jointPart,
                static_cast<float>(mVehicle.mSteeringAngle) / kAngleUnitsPerRadian);
        }
        float speed = 0.0f;
        float power = 0.0f;
        if (wheel->brakes && (mVehicle.IsBraking() || deployedAnt)) {
            // The throttle has to build up from zero after braking. The desired speed was worked
            // out before the loop, so wheels that do not brake still receive it in this step.
            mVehicle.mSpeedFraction = 0.0f;
            power = record->brakeTorque + (wheel->drives ? drivePower : 0.0f);
        } else {
            // A wheel without a positive radius drives nothing.
            speed = wheelRecord.radius > 0.0f ? desired / wheelRecord.radius : 0.0f;
            power = wheel->drives ? drivePower : 0.0f;
            // Treads steer by a speed difference: at 20 with a limit of 0.4 and full steer, the
            // right one gets 20.4 and the left one 19.6. The turning torque goes to a tread even
            // if it is not a driven wheel, and fades as rest falls with speed.
            if (wheelRecord.tread != 0) {
                speed += (wheelRecord.rightTread ? limit : -limit) * steer;
                power += record->treadTurnTorque * rest;
            }
        }
        // Comes after both branches, so it clears the brake power as well.
        if (fixed) {
            speed = 0.0f;
            power = 0.0f;
        }
        if (wheelRecord.tread != 0) {
            // The scroll follows the measured forward speed, not the desired one, so the textures
            // keep moving while the vehicle coasts.
            ScrollTread(wheelRecord, wheelRecord.inverseRollMaterialLength * mVehicle.mForwardSpeed,
                        0.5f * rest * steer * wheelRecord.direction);
        }
        // The engine's power scales the drive (0: the wheels are not driven).
        physics->SetModelDesiredVelocityAndPower(
            wheel->jointPart, vehicle->GetDriveMultiplier() * waterFactor * speed, power);
    }
    // The extra weight bears on the vehicle's body alone, not once per part.
    const std::vector<ModelPart*>& parts = physics->GetParts();
    const int32_t body = mVehicle.mPhysicsBodyIndex;
    // The index is checked against the part list before use. A mass of 1000 with a share of 0.5
    // adds a force of 1000 x 0.5 x -9.81 = -4905 along z.
    if (forced && mVehicle.mStateBits.Test(kExtraGravityBit) && body >= 0 &&
        static_cast<size_t>(body) < parts.size()) {
        physics->AddPartForce(parts[static_cast<size_t>(body)],
                              Vector3d(0.0f, 0.0f,
                                       vehicle->GetVehicleProperties()->mass *
                                           record->additionalGravityForcePercentage * kGravity));
    }
}
