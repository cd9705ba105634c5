// The flight model: each physics step of an aircraft the local player flies
// turns the pilot's targets into an attitude, a target velocity and the
// forces that reach it, keeps the aircraft under the flight ceiling and
// backs it off the ground it bumps into.  Aircraft flown elsewhere only fade
// out their leftover impulse.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/world/TerrainMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/StreamTruncation.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "platform/physkit/PhysKit.h"

namespace {
namespace FILE_LOCAL {

using stream_truncation::TruncateToInt32;

// Angles here run 16384 to a full turn, so 60 degrees is 60 / 360 * 16384, about 2730.
constexpr float kTiltAngle = 2730.0f;  // 60°
constexpr float kCeilingBand = 35.0f;
constexpr float kSnap = 0.000001f;
constexpr float kStrafeSnap = 0.001f;
constexpr float kBumpSeconds = 0.5f;
constexpr float kBumpSpeed = 5.0f;
// Force per unit of speed that drags a wreck to a stop; ApplyDamping caps it, so it may exceed
// what one step can use.
constexpr float kWreckDamping = 40000.0f;

Matrix RotationOf(const std::array<int32_t, 3>& angles) {
    Matrix m;
    m.SetRotation(angles.data());
    return m;
}

// An angle taken into -8192..8191.
int32_t Signed(int32_t angle) {
    // The mask works on the unsigned value so that negative angles wrap as well: -1 becomes 16383
    // and comes back as -1, while 8192 comes back as -8192.
    const int32_t masked = static_cast<int32_t>(static_cast<uint32_t>(angle) & 16383u);
    return masked >= 8192 ? masked - 16384 : masked;
}

// Moves value toward target by at most step, never past it.
float Toward(float value, float target, float step) {
    // The step must not be negative, or the value would move away from its target; callers whose
    // step could be negative pass its absolute value.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
int32_t Toward(int32_t value, int32_t target, int32_t step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// A ramp over a time: a time of 0 or less acts at once.
float RampStep(float amount, float dt, float seconds) {
    // The huge fallback step relies on Toward stopping at the target, so the ramp finishes in one
    // call. Otherwise an amount of 2 over 0.5 seconds with dt 0.02 gives a step of 0.08.
    return seconds > 0.0f ? dt / seconds * amount : std::fabs(amount) + 1.0e9f;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientFlightVehicle::GroundFromEngine() const {
    return TerrainMap::Get().IsEngineTerrain();
}

// Measures the angle between the aircraft's own up axis and the world's, so pitch and roll count
// together and heading does not.
bool ClientFlightVehicle::IsTilted(int32_t angle) const {
    const Vector3d up = FILE_LOCAL::RotationOf(GetGameObject()->GetOrientation())
                            .RotateVector(Vector3d(0.0f, 0.0f, 1.0f));
    // Rounding can push up.z slightly past 1, where acos would give NaN; the clamp prevents that.
    const float tilt = std::acos(std::clamp(up.z, -1.0f, 1.0f)) * kAngleUnitsPerRadian;
    return tilt >= static_cast<float>(angle);
}

// Runs the step without control: UpdateFlight then refreshes contact flags and fades the leftover
// impulse, and returns before it reads inputs or adds forces.
void ClientFlightVehicle::PhysicsStepPassive(float dt) {
    Physics_C* physics = GetPhysics();
    if (physics != nullptr && physics->IsPrimaryBodyEnabled()) {
        UpdateFlight(dt, false);
    }
}

void ClientFlightVehicle::PhysicsStep(float dt) {
    Physics_C* physics = GetPhysics();
    if (IsControlledLocally() && physics != nullptr && physics->IsPrimaryBodyEnabled()) {
        UpdateFlight(dt, true);
    }
}

// One step in fixed order: early exits, reading the physics pose, attitude and speeds, contact
// with obstacles, then forces and damping. The helpers communicate through members such as
// mVerticalVelocity and mCeilingFactor, so moving a call changes which step's values the later
// code sees.
void ClientFlightVehicle::UpdateFlight(float dt, bool local) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    const Vehicle* vehicle = GetVehicle();
    const ClientFlightVehicleProperties* record = mProperties;
    if (vehicle == nullptr || record == nullptr) {
        return;
    }
    // UpdateWaterState sets this flag once the aircraft is too deep; the speeds are then zeroed on
    // every step, so that no throttle input can build them up again.
    if (mFlightFlags.Test(kWaterDisabled)) {
        mStateBits.Set(kInputLocked);
        SetFlightCruiseSpeed(0.0f);
        mFlightSpeed = 0.0f;
    }
    // This is a copy. SetFlightStatus does not update it, so it is read again further down
    // wherever the state may have changed.
    int32_t status = GetFlightStateCode();
    if (status == kLanded || status == kLanding) {
        StopAfterburnerLoop();
        mFlightFlags.Clear(kAfterburnerRequested);
        mAfterburnerForce = mForceAtCutoff = mAfterburnerRamp = 0.0f;
    }
    if (!local) {
        if (shared.GetHealth() <= 0.0f && !shared.IsDestroyed()) {
            SetFlightStatus(kWrecked);
        }
        if (IsFlyingStatus(GetFlightStateCode())) {
            // The bad-ground mark is used up here: it feeds both contact flags and is then
            // cleared, so it counts for the next step only if something sets it again.
            const bool contact = mFlightFlags.Test(kBadGround) || IsTilted(kTiltAngle);
            mFlightFlags.Set(kGroundContactA, contact);
            mFlightFlags.Set(kGroundContactB, contact);
            mFlightFlags.Clear(kBadGround);
        }
        if (mPhysicsAwake == 0 && !mFlightFlags.Test(kUnderWater)) {
            // The fade is counted in steps, not seconds, and speeds up: from a fraction of 0 the
            // impulse keeps 0.9, then 0.72, then 0.504 of its first size, and is zeroed once the
            // fraction passes 1.
            mImpulseDecayFraction += 0.1f;
            if (mImpulseDecayFraction > 1.0f) {
                mImpulseDecayFraction = 1.0f;
                mImpulseDecay = Vector3d();
            } else {
                mImpulseDecay = mImpulseDecay * (1.0f - mImpulseDecayFraction);
            }
        }
        return;
    }
    const VehicleProperties* limits = vehicle->GetVehicleProperties();
    // The limit is a fraction of full health, not a number out of 100: 0.1 with 1000 health
    // triggers at 100 or below. From there this method adds no forces; drop pods are exempt and
    // keep flying.
    if (limits != nullptr && !IsDropPod() &&
        shared.GetHealth() <= shared.GetMaxHealth() * limits->criticalHealthLastPercentage) {
        mStateBits.Set(kCarrierActionsOnly);
        DropLocalBehavior();
        return;
    }
    Physics_C* physics = GetPhysics();
    if (record->TestFlightFlag(ClientFlightVehicleProperties::kIsAlwaysServerControlled) ||
        physics == nullptr) {
        return;
    }
    EnsurePhysicsBodyIndex();
    // The step is never shorter than the physics engine's own. The test below also stops a NaN,
    // and it has to come before the divisions by dt further down.
    dt = std::max(dt, physics->GetTimeStep());
    if (!(dt > 0.0f)) {
        return;
    }
    if (mControlLockTimer > 0.0f) {
        mControlLockTimer = std::max(0.0f, mControlLockTimer - dt);
    }
    UpdateCarriedObjects();
    // A falling pod leaves the method here, so the attitude, thrust and damping code below does
    // not compete with the velocity and pose set by the descent.
    if (status == kPodFalling && mDropPod != nullptr) {
        // The pod's own descent sets its velocity and the upward force.
        int32_t raw[3] = {0, 0, 0};
        physics->GetOrientation(raw);
        std::array<int32_t, 3> pose = {raw[0], raw[1], raw[2]};
        Vector3d at;
        physics->GetPosition(at);
        Vector3d moving;
        physics->GetVelocityVector(moving);
        bool hold = false;
        const float lift = mDropPodFlight.DropPodDescent(at, pose, moving, hold, dt);
        physics->SetVelocityVector(moving);
        physics->AddForce(Vector3d(0.0f, 0.0f, lift));
        physics->SetOrientation(pose.data());
        mVelocity = moving;
        return;
    }
    // In this method g is the mass, and gravity below is a force, mass times kGravity.
    const float g = physics->GetMass();
    const float top = GetMaxForwardSpeed();
    // The share of top speed in use, negative in reverse and 0 if the aircraft has no top speed.
    // Most limits below are blended with it.
    const float r = top > 0.0f ? mFlightSpeed / top : 0.0f;
    StepAngles angles;
    angles.rollMax = TruncateToInt32(record->maxRoll * kUnitsPerDegree);
    const int32_t pitchAtMax = TruncateToInt32(record->maxPitchAtMaxSpeed * kUnitsPerDegree);
    const int32_t pitchAtMin = TruncateToInt32(record->maxPitchAtMinSpeed * kUnitsPerDegree);
    const float e = mAccelCommand;
    const float ePrev = mAccelCommandPrev;
    // The speed correction works from the error left by the previous step and comes to 0.8 * e -
    // 0.71 * (e - ePrev). With e at 10 and ePrev at 12 that is 8 + 1.42 = 9.42, which is later
    // multiplied by dt and added to the flight speed.
    float a = 0.8f * e + 0.04f * (e - ePrev) - 0.75f * (e - ePrev);
    float gravity = g * kGravity;
    // The pitch limit slides from the low-speed to the high-speed value: 40 degrees (1820 units)
    // and 20 degrees (910) give 1365 at half speed.
    angles.pitchLimit = TruncateToInt32(static_cast<float>(pitchAtMin) -
                                        static_cast<float>(pitchAtMin - pitchAtMax) * r);
    angles.rollStep = TruncateToInt32(static_cast<float>(angles.rollMax) * 0.1f);
    angles.ratio = r;
    mLastPitchLimit = angles.pitchLimit;

    int32_t raw[3] = {0, 0, 0};
    physics->GetOrientation(raw);
    std::array<int32_t, 3> o = {raw[0], raw[1], raw[2]};
    const std::array<int32_t, 3> copy = o;
    // The physics pose still holds the roll trim added at the end of the last step. It is taken
    // out here so the attitude code works on the plain roll, and what is left of it is added back
    // before the pose is written.
    o[0] -= mRollTrim;
    Vector3d position;
    physics->GetPosition(position);
    Vector3d velocity;
    physics->GetVelocityVector(velocity);
    mVelocity = velocity;
    shared.SetVelocity(velocity);
    const Vector3d forward = RotationOf(o).RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    mForwardSpeed = velocity.Dot(forward);
    mSpeed = velocity.Length();
    // The trim shrinks by a tenth of the maximum roll per step. With a maximum of 30 degrees (1365
    // units) the step is 136, so a trim of 300 goes to 164, 28 and 0.
    mRollTrim = Toward(mRollTrim, 0, std::abs(angles.rollStep));

    float linear = 0.0f;
    if (status == kWrecked) {
        SetFlightCruiseSpeed(0.0f);
        mFlightSpeed = 0.0f;
        linear = kWreckDamping;
    } else if (mFlightFlags.Test(kLiftOff)) {
        if (mVehicleFlags.Test(kNoWorldContact)) {
            mFlightFlags.Clear(kLiftOff);
        }
        if (!mStateBits.Test(kThrottleForced)) {
            SetFlightCruiseSpeed(0.0f);
        }
        mFlightSpeed = 0.0f;
        if (!mStateBits.Test(kSteerForced)) {
            mYawTarget = mYawInput = mPitchInput = mPitchTarget = mPitchRate = 0.0f;
        }
        SetFlightStatus(kFlying);
        // Read again so that the code below takes the flying branch and not the landed one.
        status = GetFlightStateCode();
        o[2] = shared.GetOrientation()[2];
    }
    mLateralVelocityX = mLateralVelocityY = 0.0f;
    Vector3d target;
    if (status != kLanded && status != kWrecked) {
        if (status == kLanding) {
            mYawTarget = mPitchTarget = 0.0f;
            mPitchRate = 1.0f;
            // Compares the squared speed, so the landing ends at a speed of about 0.32 or less.
            if (velocity.Dot(velocity) <= 0.1f) {
                mFlightSpeed = 0.0f;
                SetFlightStatus(kLanded);
            } else {
                const float before = mFlightSpeed;
                // The flight speed drops by up to 2 per step, whatever dt is, and the drop
                // replaces the throttle's correction in a.
                mFlightSpeed = Toward(mFlightSpeed, 0.0f, 2.0f);
                a = mFlightSpeed - before;
                UpdateAttitude(position, o, angles, dt);
            }
        } else if (status != kPodFalling) {
            UpdateAttitude(position, o, angles, dt);
        }
        if (status != kPodFalling) {
            mFlightSpeed += a * dt;
        }
        if (record->TestFlightFlag(ClientFlightVehicleProperties::kCanElevate)) {
            (void)UpdateElevation(r, dt);
        }
        // The strafe model gives a lateral velocity, which the target
        // velocity takes as it is.
        const Vector3d lateral = UpdateStrafe(r, dt);
        mLateralVelocityX = lateral.x;
        mLateralVelocityY = lateral.y;
        // The state is asked for afresh, because the ceiling check and the elevation code above
        // may have changed it.
        if (IsFlyingStatus(GetFlightStateCode())) {
            target = RotationOf(o).RotateVector(Vector3d(1.0f, 0.0f, 0.0f)) * mFlightSpeed;
        }
        // The error is stored for the next step's correction, so the throttle reacts one step
        // late. It has to be taken after mFlightSpeed has its final value for this branch.
        mAccelCommandPrev = mAccelCommand;
        mAccelCommand = mCruiseSpeed - mFlightSpeed;
        ClampAccelCommand();
    } else if (status == kLanded) {
        // On the ground the climb speed builds up here first; the flag makes the next step perform
        // the lift-off. Unlike in flight, this does not depend on kCanElevate.
        if (UpdateElevation(r, dt)) {
            mFlightFlags.Set(kLiftOff);
        }
    }
    status = GetFlightStateCode();
    float angular = 0.15f;
    if (mKind == kKindDropship || mKind == kKindLodestar || mKind == kKindAirliftGunship) {
        angular = 0.3f;
    }
    if (!mVehicleFlags.Test(kNoWorldContact)) {
        // Picks the probe's end of the aircraft by the sign of the pitch: -100 uses the first
        // offset, 0 and above the second.
        const int32_t theta = Signed(shared.GetOrientation()[1]);
        const float x = (theta > 8192 || (theta >= -8191 && theta < 0)) ? record->xOffsets[0]
                                                                        : record->xOffsets[1];
        Vector3d offset = RotationOf(o).RotateVector(Vector3d(x, 0.0f, 0.0f));
        // Keeps the probe from dropping below the aircraft's own position, so q.z - p.z is never
        // negative.
        offset.z = std::max(offset.z, 0.0f);
        const Vector3d& p = shared.GetPosition();
        const Vector3d q = p + offset;
        const float h = GetGroundHeight(q, true);
        // Touching something while the ground under the probe is neither
        // where the aircraft is nor within the probe's rise: it hit an
        // obstacle, not the ground it sits on.
        const bool bump =
            (!mFlightFlags.Test(kBadGround) && std::fabs(h - p.z) > std::max(0.5f, q.z - p.z)) ||
            GroundFromEngine();
        // For an aircraft at height 10 with the probe at 10.3, ground at 12 differs by 2, more
        // than the 0.5 allowed, and is a bump; ground at 10.4 is not. On engine terrain any
        // contact counts as one.
        if (bump) {
            if (IsFlyingStatus(status)) {
                mBumpTimer = kBumpSeconds;
            }
            mAfterburnerForce = mForceAtCutoff = 0.0f;
            gravity = 0.0f;
            mFlightSpeed *= 0.95f;
            // Still moving fast, the aircraft takes back its shared pitch and heading instead of
            // the ones just steered. The limit is tested because it is the divisor below.
            if (mFlightSpeed > kBumpSpeed && angles.pitchLimit != 0) {
                linear = 0.0f;
                o[1] = shared.GetOrientation()[1];
                o[2] = shared.GetOrientation()[2];
                // The input is set to match the restored pitch, or the next step would snap the
                // nose back: a pitch of 455 with a limit of 910 gives 0.5.
                mPitchInput = std::clamp(
                    static_cast<float>(Signed(o[1])) / static_cast<float>(angles.pitchLimit), -1.0f,
                    1.0f);
                mPitchTarget = mPitchInput < 0.0f ? -1.0f : 1.0f;
                mYawInput = mYawTarget = 0.0f;
            }
        }
    }
    target.x += mLateralVelocityX;
    target.y += mLateralVelocityY;
    target.z += mVerticalVelocity;
    Vector3d momentum;
    if (IsFlyingStatus(status)) {
        // The force that closes a velocity gap within one step is mass / dt times the gap: a mass
        // of 2000 and dt 0.02 need 100000 for each unit of speed.
        const float k = g / dt;
        momentum = AddMomentumForce(velocity, g, r, record->momentumFactors[2]);
        mThrust.x = (target.x - velocity.x) * k;
        mThrust.y = (target.y - velocity.y) * k;
        // With the pitch held at the ceiling, thrust may push down but not up.
        if (mFlightFlags.Test(kPitchHeld)) {
            mThrust.z = std::min(mThrust.z, 0.0f);
        } else {
            mThrust.z = (target.z - velocity.z) * k;
        }
        const float cutoff = record->gravityCutoffSpeed;
        if (record->TestFlightFlag(ClientFlightVehicleProperties::kGravityActsAtLowSpeed) &&
            cutoff > 0.0f && r <= cutoff && mHeightAboveGround > record->minHeight) {
            // The effect grows as the speed falls below the cutoff. With a cutoff of 0.4 and r at
            // 0.2, f is 0.5: the gravity term keeps a quarter of its size and the vertical thrust
            // half.
            const float f = (cutoff - std::fabs(r)) / cutoff;
            gravity -= 1.5f * f * gravity;
            mThrust.z -= f * mThrust.z;
        }
    } else if (status == kLanding) {
        gravity = 0.0f;
        linear = 0.0f;
        mThrust = Vector3d();
    } else if (status == kLanded || status == kWrecked) {
        gravity = 0.0f;
        mThrust = Vector3d();
        if (status == kLanded) {
            linear = 0.0f;
            HoldWheelsIdle(*physics);
        }
    }
    // Puts back the part of the trim that has not yet faded.
    o[0] += mRollTrim;
    Vector3d burn;
    if (mFlightFlags.Test(kHasAfterburners)) {
        burn = UpdateAfterburner(dt);
    }
    // Without power the flight forces all vanish, the gravity term included; the water impulse and
    // the damping still act.
    const float power = vehicle->IsPowered() ? 1.0f : 0.0f;
    gravity *= power;
    momentum = momentum * power;
    mThrust = mThrust * power;
    burn = burn * power;
    float climb = mVerticalVelocity * power;
    if (mFlightFlags.Test(kPitchHeld)) {
        gravity = 0.0f;
    }
    // Near the ceiling just the upward parts are scaled down, so the aircraft can still sink and
    // move sideways at full force.
    if (climb > 0.0f) {
        climb *= mCeilingFactor;
    }
    if (burn.z > 0.0f) {
        burn.z *= mCeilingFactor;
    }
    if (mThrust.z > 0.0f) {
        mThrust.z *= mCeilingFactor;
    }
    // Has to run before the force is added, and before the timer is counted down, so that the step
    // that bumps is damped for its whole length.
    ApplyBumpDamping(mThrust);
    mBumpTimer = std::max(0.0f, mBumpTimer - dt);
    mLastMomentum = momentum;
    physics->AddForce(Vector3d(mThrust.x, mThrust.y, gravity + mThrust.z + climb));
    physics->AddForce(momentum);
    physics->AddForce(burn);
    physics->AddForce(mImpulseDecay);
    ApplyDamping(linear, angular, velocity, g, dt);
    // The copy was taken with the trim still in it, so an unchanged pose compares equal and the
    // physics body is left alone.
    if (o != copy) {
        physics->SetOrientation(o.data());
    }
}

void ClientFlightVehicle::HoldWheelsIdle(Physics_C& physics) {
    // Parked, the wheels drive nothing and hold against the idle torque.
    const float idle = mVehicleProperties != nullptr ? mVehicleProperties->idleTorque : 0.0f;
    for (const auto& wheel : mWheels) {
        if (wheel->jointPart != nullptr) {
            physics.SetModelDesiredVelocityAndPower(wheel->jointPart, 0.0f, idle);
        }
    }
}

void ClientFlightVehicle::ApplyDamping(float linear, float angular, const Vector3d& velocity,
                                       float mass, float dt) {
    mLinearDamping = linear;
    mAngularDamping = angular;
    Physics_C* physics = GetPhysics();
    if (physics == nullptr) {
        return;
    }
    if (physkit::Body* body = physics->GetPrimaryBody()) {
        body->SetAngularVelocityDamping(angular);
    }
    // Linear damping pulls against the velocity, never more than stops it
    // within the step.
    if (linear > 0.0f && dt > 0.0f) {
        // At mass / dt the force cancels the whole velocity in one step; anything larger would
        // reverse it. A mass of 500 with dt 0.02 caps the wreck's 40000 at 25000, while a mass of
        // 2000 allows all of it.
        const float most = mass > 0.0f ? mass / dt : linear;
        physics->AddForce(velocity * -std::min(linear, most));
    }
}

// Yaw is added to the current heading, but pitch and, outside helicopter mode, roll are set
// outright from the inputs. The order matters: yaw and pitch use the inputs as they stood before
// this step's ramp, roll uses the ramped yaw input, and the ceiling check may replace the pitch
// target before the pitch ramp follows it.
void ClientFlightVehicle::UpdateAttitude(const Vector3d& position, std::array<int32_t, 3>& o,
                                         const StepAngles& angles, float dt) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties& record = *mProperties;
    const float r = angles.ratio;
    // Rounding up keeps a slow turn from being truncated to nothing on a short step. With dt 0.02,
    // 90 degrees per second gives 82 units and 30 gives 28; at half speed the step is 82 - 54 *
    // 0.5 = 55.
    const float fast = std::ceil(dt * record.maxYawSpeed * kUnitsPerDegree);
    const float slow = std::ceil(dt * record.minYawSpeed * kUnitsPerDegree);
    const int32_t yawStep = TruncateToInt32(fast - (fast - slow) * r);
    // At speed, pitching and turning weaken each other: with a penalty of 0.4 at top speed, full
    // pitch input leaves 0.6 of the turn, and the bank shrinks with it.
    const float k = r * record.maxYawMaxPitchPenaltyPercentage;
    float yawScale = 1.0f - k * std::fabs(mPitchInput);
    float pitchScale = 1.0f - k * std::fabs(mYawInput);
    if (AreControlsScrambled()) {
        yawScale *= 0.5f;
        pitchScale *= 0.5f;
    }
    o[2] += TruncateToInt32(
        static_cast<float>(TruncateToInt32(static_cast<float>(yawStep) * yawScale)) * mYawInput);
    // Up to 15% of top speed such an aircraft turns flat: its roll is levelled out and no bank is
    // set below.
    const bool helicopter =
        record.TestFlightFlag(ClientFlightVehicleProperties::kHasHelicopterFeel) && r <= 0.15f;
    if (helicopter) {
        o[0] = Toward(o[0], 0, std::abs(angles.rollStep));
    }
    RampYawInput(dt);
    // Reset first because UpdateCeiling can only lower the factor; otherwise climbs would stay
    // weakened after the aircraft has come down.
    mCeilingFactor = 1.0f;
    if (!GroundFromEngine()) {
        UpdateCeiling(position.z);
    }
    o[1] = TruncateToInt32(
        static_cast<float>(TruncateToInt32(static_cast<float>(angles.pitchLimit) * pitchScale)) *
        mPitchInput);
    RampPitchInput(dt);
    if (!helicopter) {
        // The bank goes against the sign of the yaw input and grows with speed: a maximum of 1365
        // units at half speed and full input gives -682.
        o[0] = -TruncateToInt32(
            static_cast<float>(TruncateToInt32(r * static_cast<float>(angles.rollMax) * yawScale)) *
            mYawInput);
    }
}

// Three zones: at or above the ceiling the aircraft is forced down, the first step below it lifts
// those restrictions, and within the band under it the upward forces fade out.
void ClientFlightVehicle::UpdateCeiling(float z) {
    const float ceiling = mProperties->maxHeight;
    if (z >= ceiling) {
        mFlightFlags.Set(kAboveCeiling);
        SetFlightStatus(kFlyingMode6);
        mPitchRate = 1.0f;
        // A moving aircraft is given a pitch target that brings it down, and reverse throttle is
        // cancelled. One that is nearly still is levelled and held, which makes UpdateFlight drop
        // the gravity term and any upward thrust.
        if (std::fabs(mFlightSpeed) > 0.1f) {
            mPitchTarget = 0.5f;
            mFlightFlags.Clear(kPitchHeld);
            if (mFlightSpeed < 0.0f) {
                SetFlightCruiseSpeed(0.0f);
            }
        } else {
            mPitchTarget = 0.0f;
            mFlightFlags.Set(kPitchHeld);
        }
        mAfterburnerForce = mForceAtCutoff = 0.0f;
        mFlightFlags.Clear(kAfterburnerAvailable);
        mFlightFlags.Set(kForcedDescent);
        // Drops a climb already requested; UpdateElevation also refuses new ones while
        // kForcedDescent is set.
        mVehicleFlags.Clear(kElevate);
        if (const GameHud* hud = FlightHud()) {
            hud->vehicle->ShowFlyingAboveFlightCeiling(ceiling, z);
        }
        mCeilingFactor = 0.0f;
        return;
    }
    // Happens once per return, since the flag that leads here is cleared with the others.
    if (mFlightFlags.Test(kAboveCeiling)) {
        mFlightFlags.Clear(kPitchHeld);
        mFlightFlags.Clear(kForcedDescent);
        mFlightFlags.Clear(kAboveCeiling);
        mPitchTarget = 0.0f;
        mPitchRate = 1.0f;
        if (const GameHud* hud = FlightHud()) {
            hud->vehicle->ShowFlyingNowBelowFlightCeiling(ceiling, z);
        }
        mFlightFlags.Set(kAfterburnerAvailable);
    }
    if (ceiling - FILE_LOCAL::kCeilingBand <= z) {
        if (mVerticalVelocity > 0.5f) {
            if (const GameHud* hud = FlightHud()) {
                hud->vehicle->ShowFlyingApproachingFlightCeiling(ceiling, z);
            }
        }
        // Squared, the fade joins smoothly at both ends: 1 at the band's lower edge, 0 at the
        // ceiling. With a ceiling of 500, a height of 482.5 gives a share of 0.5 and a factor of
        // 0.25.
        const float share = std::max(0.0f, (ceiling - z) / FILE_LOCAL::kCeilingBand);
        mCeilingFactor = share * share;
    }
}

void ClientFlightVehicle::RampYawInput(float dt) {
    // The 2 is the whole travel from -1 to 1, so the time in the record covers a full reversal;
    // from centre to full input takes half of it.
    float step = FILE_LOCAL::RampStep(2.0f, dt, mProperties->secondsToMaxYaw);
    if (AreControlsScrambled()) {
        step *= 0.5f;
    }
    mYawInput = FILE_LOCAL::Toward(mYawInput, mYawTarget, step);
    if (std::fabs(mYawInput - mYawTarget) < FILE_LOCAL::kSnap) {
        mYawInput = mYawTarget;
    }
}

void ClientFlightVehicle::RampPitchInput(float dt) {
    // mPitchRate scales the ramp, so at 0, as lift-off leaves it, the pitch input stands still if
    // the record gives a ramp time.
    float step = FILE_LOCAL::RampStep(mPitchRate * 2.0f, dt, mProperties->secondsToMaxPitch);
    if (AreControlsScrambled()) {
        step *= 0.5f;
    }
    mPitchInput = FILE_LOCAL::Toward(mPitchInput, mPitchTarget, std::fabs(step));
    if (std::fabs(mPitchInput - mPitchTarget) < FILE_LOCAL::kSnap) {
        mPitchInput = mPitchTarget;
    }
}

// Ramps the signed mElevationSpeed and derives mVerticalVelocity from it. Returns true if it
// climbed on this step, which UpdateFlight uses to start a lift-off from the ground.
bool ClientFlightVehicle::UpdateElevation(float ratio, float dt) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties& record = *mProperties;
    // kBrakeForced acts here as a climb boost, and it also cancels the slowdown of scrambled
    // controls.
    const bool boosted = mVehicleFlags.Test(kBrakeForced);
    const float slow = AreControlsScrambled() && !boosted ? 0.5f : 1.0f;
    const float up = record.elevateSpeed * (boosted ? record.elevationSpeedUpFactor : 1.0f) * slow;
    const float down = record.descentSpeed * slow;
    // The times are halved along with the speeds, so the ramp's slope stays the same: 10 in 2
    // seconds and 5 in 1 second both gain 5 per second.
    const float toUp = record.secondsToMaxElevate * slow;
    const float toUpZero = record.secondsToZeroElevate * slow;
    const float toDown = record.secondsToMaxDescent * slow;
    const float toDownZero = record.secondsToZeroDescent * slow;
    // Vertical speed is reduced as forward speed grows: with a fraction of 0.4 it keeps 0.7 at
    // half speed and 0.4 at top speed.
    const float f = 1.0f - (1.0f - record.verticalFractionAtMaxSpeed) * ratio;
    const int32_t status = GetFlightStateCode();
    const bool elevate = mVehicleFlags.Test(kElevate);
    bool climbed = false;
    auto climb = [&] {
        mElevationSpeed = Toward(mElevationSpeed, up, RampStep(up, dt, toUp));
        climbed = true;
    };
    auto decay = [&] {
        if (mElevationSpeed > 0.0f) {
            mElevationSpeed = std::max(0.0f, mElevationSpeed - RampStep(up, dt, toUpZero));
        } else if (mElevationSpeed < 0.0f) {
            mElevationSpeed = std::min(0.0f, mElevationSpeed + RampStep(down, dt, toDownZero));
        }
    };
    if (mFlightFlags.Test(kForcedDescent) && mFlightFlags.Test(kOnGround)) {
        mElevationSpeed = 0.0f;
        decay();
    } else if (!IsFlyingStatus(status)) {
        if (status == kLanded && elevate) {
            climb();
        } else if (status == kLanding && elevate) {
            // A climb request breaks off the landing and goes through the same lift-off steps as a
            // start from the ground.
            climb();
            SetFlightStatus(kFlying);
            mFlightFlags.Set(kLiftOff);
        } else {
            decay();
        }
    } else if (elevate && !mFlightFlags.Test(kForcedDescent)) {
        climb();
    } else if (mVehicleFlags.Test(kLower) && !mFlightFlags.Test(kOnGround) && status != kLanded) {
        // Reached only without an accepted climb request, so climbing wins if both are held. The
        // landing check runs just while descending on request.
        mElevationSpeed = Toward(mElevationSpeed, -down, RampStep(down, dt, toDown));
        CheckLanding();
    } else {
        decay();
    }
    mVerticalVelocity = f * mElevationSpeed;
    if (mFlightFlags.Test(kGroundContactB)) {
        mVerticalVelocity *= 0.1f;
    }
    return climbed;
}

// mStrafeSpeed and mStrafeTarget are shares, not speeds; edge turns them into a velocity at the
// end. The result is in world axes and is added to the target velocity unchanged.
Vector3d ClientFlightVehicle::UpdateStrafe(float ratio, float dt) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties& record = *mProperties;
    // A griefed pilot, or one carrying a ball, strafes at the held share.
    const float s = record.strafeSpeed * kKmhToMs * GetHeldSpeedFactor();
    float c = 1.0f;
    if (mFlightFlags.Test(kGroundContactA)) {
        c = 0.1f;
    } else if (mFlightFlags.Test(kStrafeActive) && !mVehicleFlags.Test(kStrafePlus) &&
               !mVehicleFlags.Test(kStrafeMinus)) {
        // Once both keys are released the target returns to 0, and clearing the flag makes the
        // ramp below use the time to zero.
        mFlightFlags.Clear(kStrafeActive);
        mStrafeTarget = 0.0f;
    }
    const int32_t status = GetFlightStateCode();
    if (status == kLanded || status == kLanding) {
        mStrafeSpeed = mStrafeTarget = 0.0f;
        return Vector3d();
    }
    if (IsFlyingStatus(status) &&
        (mVehicleFlags.Test(kStrafePlus) || mVehicleFlags.Test(kStrafeMinus))) {
        mStrafeTarget = (mVehicleFlags.Test(kStrafePlus) ? c : -c) * mTurnAmount;
        mFlightFlags.Set(kStrafeActive);
    }
    float t =
        mFlightFlags.Test(kStrafeActive) ? record.secondsToMaxStrafe : record.secondsToZeroStrafe;
    // Top strafe speed falls with forward speed: 10 with a fraction of 0.5 leaves 5 at top speed.
    float edge = s - s * (1.0f - record.strafeFractionAtMaxSpeed) * ratio;
    if (AreControlsScrambled()) {
        t *= 2.0f;
        edge *= 0.5f;
    }
    const float difference = std::fabs(mStrafeTarget - mStrafeSpeed);
    // Far from the target the share moves by dt / t, 0.04 for dt 0.02 and t 0.5. Once the gap is
    // below dt the step is a part of the gap, so with t above 1 it only creeps closer, and the
    // snap below has to finish it.
    const float step = t > 0.0f ? std::min(difference, dt) / t : difference;
    mStrafeSpeed = Toward(mStrafeSpeed, mStrafeTarget, step);
    if (std::fabs(mStrafeSpeed - mStrafeTarget) < kStrafeSnap) {
        mStrafeSpeed = mStrafeTarget;
    }
    const Vector3d side(mStrafeSpeed * std::fabs(edge), 0.0f, 0.0f);
    // Pitch and roll are left out so that the strafe stays horizontal however the aircraft leans.
    const std::array<int32_t, 3> yawOnly = {0, 0, GetGameObject()->GetOrientation()[2]};
    // The strafe runs across the nose: the sideways axis of the yaw.
    return RotationOf(yawOnly).RotateVector(Vector3d(0.0f, side.x, 0.0f));
}

// Adds a sideways push, built from the velocity turned by a right angle, while the yaw input is
// still well short of its target. The result also includes earlier pushes from the history, so the
// drift outlasts the input change.
Vector3d ClientFlightVehicle::AddMomentumForce(const Vector3d& velocity, float a, float b,
                                               float c) {
    const ClientFlightVehicleProperties& record = *mProperties;
    Vector3d force;
    if (std::fabs(mYawInput - mYawTarget) > record.momentumTurnCutoff &&
        IsFlyingStatus(GetFlightStateCode())) {
        const float h = mYawTarget > mYawInput ? -1.0f : 1.0f;
        force = Vector3d(-h * velocity.y * record.momentumFactors[0],
                         h * velocity.x * record.momentumFactors[1], 0.0f) *
                (a * b * c);
    }
    Vector3d result = force;
    if (mFlightFlags.Test(kInitialised) && !mMomentumHistory.empty()) {
        // The oldest entry goes before the sum and the new force enters after it, so the window
        // keeps its length and the new force is not counted twice.
        mMomentumHistory.pop_back();
        for (const Vector3d& entry : mMomentumHistory) {
            result = result + entry;
        }
        mMomentumHistory.insert(mMomentumHistory.begin(), force);
    }
    return result;
}

void ClientFlightVehicle::ClampAccelCommand() {
    const float most = GetFlightStateCode() == kPodFalling ? std::fabs(mProperties->minAcceleration)
                                                           : mProperties->maxAcceleration;
    // Taking absolute values keeps the lower bound from exceeding the upper one, which std::clamp
    // requires.
    mAccelCommand = std::clamp(mAccelCommand, -std::fabs(most), std::fabs(most));
}

void ClientFlightVehicle::ApplyBumpDamping(Vector3d& force) {
    if (mBumpTimer > 0.0f) {
        mBumpNormal = Vector3d();
        float best = -1.0e30f;
        for (const Vector3d& normal : mCollisionNormals) {
            // Picks the contact whose normal agrees most with the force, then removes the
            // horizontal force along it: (100, 50) against a normal of (1, 0, 0) becomes (0, 50).
            // With no contacts the normal stays zero and the force is unchanged.
            const float dot = normal.Dot(force);
            if (dot > best) {
                best = dot;
                mBumpNormal = normal;
            }
        }
        const float along = mBumpNormal.x * force.x + mBumpNormal.y * force.y;
        force.x -= along * mBumpNormal.x;
        force.y -= along * mBumpNormal.y;
    }
    // Cleared even when no bump is running, so old contacts cannot steer a later one.
    mCollisionNormals.clear();
}

// Turns depth, entry angle and cruise speed into mImpulseDecay, the force UpdateFlight adds for a
// local aircraft and fades for others.
void ClientFlightVehicle::UpdateWaterState(float waterLevel) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties* record = mProperties;
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* type = vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr || type == nullptr) {
        return;
    }
    GameObject& shared = *GetGameObject();
    const float depth = waterLevel - shared.GetPosition().z;
    // A drag depth of 0 or less counts as the full depth at once.
    float f = type->waterMaxDragDepth > 0.0f ? std::fabs(depth / type->waterMaxDragDepth) : 1.0f;
    // The entry angle: the pitch's size, 0 (level) to 8192 (straight down or up).
    const int32_t pitch = std::abs(Signed(shared.GetOrientation()[1]));
    const float m = record->waterMaxEntryAngleY > 0
                        ? std::min(1.0f, static_cast<float>(pitch) /
                                             static_cast<float>(record->waterMaxEntryAngleY))
                        : 1.0f;
    // Going past the drag depth disables the aircraft; reaching it exactly does not, so a type
    // with no drag depth is never disabled here. The flag keeps the stop and the message from
    // repeating.
    if (f > 1.0f) {
        f = 1.0f;
        if (!mFlightFlags.Test(kWaterDisabled)) {
            mFlightFlags.Set(kWaterDisabled);
            if (Physics_C* physics = GetPhysics()) {
                physics->SetVelocityVector(Vector3d());
            }
            shared.SetVelocity(Vector3d());
            ShowFlightMessage("@VehicleIsDisabledDueToWater");
        }
    }
    const int32_t status = GetFlightStateCode();
    if (status == kLanded || status == kLanding) {
        mImpulseDecay = Vector3d();
        return;
    }
    const float top = GetMaxForwardSpeed();
    const float share = top > 0.0f ? mCruiseSpeed / top : 0.0f;
    const float floor = record->waterMinSpeedReduction -
                        share * (record->waterMinSpeedReduction - record->waterMaxSpeedReduction);
    // The fraction falls by 0.1 per call but not below the floor, which depends on cruise speed. A
    // disabled aircraft gets 0, which leaves only the sinking part.
    mImpulseDecayFraction =
        mFlightFlags.Test(kWaterDisabled) ? 0.0f : std::max(mImpulseDecayFraction - 0.1f, floor);
    const Vector3d forward =
        RotationOf(shared.GetOrientation()).RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    const float push = mCruiseSpeed * mImpulseDecayFraction;
    // The steeper the entry, the nearer this is to the maximum: limits of 2 and 6 with m at 0.25
    // give 3, and half the drag depth halves that to 1.5.
    const float sink =
        f * (record->waterMinDownwardVelocity -
             (record->waterMinDownwardVelocity - record->waterMaxDownwardVelocity) * m);
    // The type's share of its speed it keeps in water scales the drag.
    mImpulseDecay =
        Vector3d(-forward.x * push, -forward.y * push, -sink) * type->waterMaxSpeedPercentage;
}
