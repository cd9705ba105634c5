// The hover vehicle's drive: each fixed physics step works out the surface
// velocity its pads push along (forward thrust and strafe) and turns its
// orientation constraint; each frame's local step measures the motion, ramps
// the throttle toward its target and tests the pads for deep water.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kSlowingVirus = 6;
// This is 16384 / 360, the angle units in one degree.
constexpr float kUnitsPerDegree = 45.511112f;
constexpr float kGravity = 9.81f;
// One over the square root of two, which keeps a diagonal of two full inputs at length 1.
constexpr float kDiagonal = 0.70710677f;
constexpr float kTinyTurn = 0.000001f;
constexpr float kStrafeSnap = 0.001f;
constexpr float kPadWaterMargin = 0.1f;
// The land model's collision zone of a vehicle drowned on deep water.
constexpr uint32_t kDrownedZoneState = 199;
constexpr float kGriefSpeedDefault = 0.1f;
constexpr uint32_t kExtraGravityState = 23;
constexpr uint32_t kExtraGravityFlag = 34;

Matrix RotationOf(const std::array<int32_t, 3>& angles) {
    Matrix m;
    m.SetRotation(angles.data());
    return m;
}

// An angle taken into -8192..8191.
int32_t Signed(int32_t angle) {
    // The mask works on the unsigned value, so negative angles wrap properly too. 16000 becomes
    // -384, while -100 is masked to 16284 and comes back as -100.
    const int32_t masked = static_cast<int32_t>(static_cast<uint32_t>(angle) & 16383u);
    return masked >= 8192 ? masked - 16384 : masked;
}

// Only a carried ball with a record can change the speed; anything else gives 1.
float SpeedFactorOf(const GameObject* carried) {
    const auto* ball = As<const Ball>(carried);
    const BallProperties* record = ball != nullptr ? ball->GetBallProperties() : nullptr;
    return record != nullptr ? record->maxVehicleThrottle : 1.0f;
}

// The pads' joints hold still with the parking power; the pads themselves
// are pushed by their contacts.
void IdlePadMotors(Physics_C& physics, float power) {
    for (ModelPart* part : physics.GetParts()) {
        if (part != nullptr && part->carWheelJoint != nullptr) {
            physics.SetModelDesiredVelocityAndPower(part, 0.0f, power);
        }
    }
}

// Moves value toward target by at most step, never past it.
float Toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace FILE_LOCAL
}  // namespace

// The two modes feed each other. The frame step stores the throttle level in mSpeedFraction and
// the turn rate in mTurnRate, and the fixed steps read both until the next frame step renews them.
// The fixed step leaves its results in mDesiredVelocity and mPadDrive.
void ClientHoverVehicle::HoverDrive(float dt, bool fixedStep) {
    using namespace FILE_LOCAL;
    Physics_C* physics = GetPhysics();
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleProperties* record = GetVehicleProperties();
    if (physics == nullptr || vehicle == nullptr || record == nullptr) {
        return;
    }
    GameObject& shared = *GetGameObject();
    const VehicleProperties& limits = *record;
    // This comes before either branch, so a disabled vehicle neither ramps toward an old target
    // nor strafes on a flag left set.
    if (IsDisabled()) {
        mThrottle = 0.0f;
        mThrottleTarget = 0.0f;
        mVehicleFlags.Clear(kStrafePlus);
        mVehicleFlags.Clear(kStrafeMinus);
    }
    if (fixedStep) {
        const float level = mSpeedFraction;
        // This must come first: it writes mPadDrive afresh, which is scaled further down, and
        // updates mStrafe, whose sign chooses the thrust formula.
        UpdateStrafeDrive(dt, level);
        physics->ConstrainOrientation(0.0f, 0.0f, 0.5f);
        const float turn = GetTurnValue();
        if (std::fabs(turn) > kTinyTurn) {
            int32_t angles[3] = {0, 0, 0};
            physics->GetConstraintOrientation(angles);
            // Pitch and roll of the constraint are zeroed and only the yaw is advanced. With a
            // turn of 1 and a turn rate of 4096, a step of 1/60 second adds 68 units.
            angles[0] = 0;
            angles[1] = 0;
            angles[2] += static_cast<int32_t>(std::lround(turn * mTurnRate * dt));
            (void)physics->SetConstraintOrientation(angles);
        }
        // The incline limit in angle units: 30 degrees becomes 1365. The pitch below is held at
        // -most on the negative side only.
        const int32_t most =
            static_cast<int32_t>(std::lround(limits.maxInclineAngle * kUnitsPerDegree));
        const int32_t pitch = std::max(Signed(shared.GetOrientation()[0]), -most);
        // With a state index set or a control forced, the incline has no say and both factors
        // simply follow the power: 1 with it, 0 without.
        float response = vehicle->IsPowered() ? 1.0f : 0.0f;
        float thrust = response;
        const bool overridden = mStateBits.Test(kThrottleForced) || mStateBits.Test(kSteerForced) ||
                                mStateBits.Test(kGearForced);
        if (mStateIndex == -1 && !overridden) {
            response = std::fabs(GetInclineFactor(dt, level));
            // A maximum pitch of 0 reads the pitch share as 0.
            const float share =
                most != 0 ? static_cast<float>(pitch) / static_cast<float>(most) : 0.0f;
            // The pitch helps one strafe side and weakens the other. At half the allowed pitch the
            // share is 0.5: a positive strafe gets 0.5, while a negative one would get 1.5 and is
            // clamped to 1.
            thrust = std::clamp(mStrafe > 0.0f ? 1.0f - share : 1.0f + share, -1.0f, 1.0f);
            const bool moving = mVehicleFlags.Test(kDriveForward) ||
                                mVehicleFlags.Test(kDriveReverse) ||
                                mVehicleFlags.Test(kCruiseMode) ||
                                mVehicleFlags.Test(kStrafePlus) || mVehicleFlags.Test(kStrafeMinus);
            // A driver who is asking for movement but has half the push or less may be facing a
            // slope. The code below works out the direction asked for and how steeply it climbs.
            if ((std::fabs(thrust) <= 0.5f || std::fabs(response) <= 0.5f) && moving) {
                float forward = 0.0f;
                if (mVehicleFlags.Test(kDriveForward) || mVehicleFlags.Test(kCruiseMode)) {
                    forward = 1.0f;
                } else if (mVehicleFlags.Test(kDriveReverse)) {
                    forward = -1.0f;
                }
                float side = mVehicleFlags.Test(kStrafePlus)    ? 1.0f
                             : mVehicleFlags.Test(kStrafeMinus) ? -1.0f
                                                                : 0.0f;
                if (forward != 0.0f && side != 0.0f) {
                    forward *= kDiagonal;
                    side *= kDiagonal;
                }
                // The wanted direction is turned into world space, and climb is its angle above
                // the horizontal. It is negative when the vehicle would move downhill, which never
                // passes the test below.
                const Vector3d way =
                    RotationOf(shared.GetOrientation()).RotateVector(Vector3d(forward, side, 0));
                const int32_t climb = RadiansToAngleRounded(
                    std::atan2(way.z, std::sqrt(way.x * way.x + way.y * way.y)));
                // 4096 is a quarter turn, so with an incline limit of 1365 the window ends below
                // 2731, about 60 degrees. Within it both pushes are cut to 0 and the recovery
                // event is started.
                if (climb > kRecoveryClimb && climb < 4096 - most) {
                    thrust = 0.0f;
                    response = 0.0f;
                    // Once: a step that rescheduled it would never let it fall due.
                    if (!IsHoverEventPending(kEventRecovery)) {
                        StartHoverEvent(kEventRecovery, kRecoverySeconds);
                    }
                }
            }
        }
        const float water = GetWaterFactor();
        // The sign of the level carries the direction and picks the limit. A level of -0.5 with a
        // maxReverseSpeed of 10 gives -5, before the water and incline factors reduce it.
        const float force = level *
                            (level > 0.0f ? limits.maxForwardSpeed : limits.maxReverseSpeed) *
                            water * response;
        // Scaling in place does not build up over the steps, because UpdateStrafeDrive assigns
        // mPadDrive anew in each fixed step.
        mPadDrive = mPadDrive * (water * thrust);
        mDesiredVelocity =
            RotationOf(shared.GetOrientation()).RotateVector(Vector3d(force, 0.0f, 0.0f));
    } else {
        // The forward axis is renewed before the velocity is projected on it, so mForwardSpeed
        // belongs to the present heading. It is negative when the vehicle moves backwards, while
        // mSpeed has no sign.
        mForwardAxis = RotationOf(shared.GetOrientation()).RotateVector(Vector3d(1, 0, 0));
        Vector3d velocity;
        physics->GetVelocityVector(velocity);
        mVelocity = velocity;
        shared.SetVelocity(velocity);
        mForwardSpeed = velocity.Dot(mForwardAxis);
        mSpeed = velocity.Length();
        const float level = RampThrottle(dt);
        mSpeedFraction = level;
        // The turn rate runs from the stopped value to the full speed value with the throttle
        // level: 4000 and 2000 give 3000 at half throttle. Despite the Angle in their names, the
        // values act as angle units per second, since the turn is multiplied by the step.
        mTurnRate = static_cast<float>(limits.maxWheelWhenStoppedAngle) +
                    level * static_cast<float>(limits.maxWheelAtFullSpeedAngle -
                                               limits.maxWheelWhenStoppedAngle);
        if (shared.IsHackedWith(kSlowingVirus)) {
            mTurnRate *= 0.5f;
        }
        UpdateWaterState(PadsOnDeepWater(), dt);
    }
    if (fixedStep && mStateBits.Test(kExtraGravityState) && mVehicleFlags.Test(kExtraGravityFlag)) {
        // The extra pull is a share of the vehicle's own weight: a mass of 1000 and a percentage
        // of 0.5 add 4905 downwards. It is a force and so is not multiplied by the step.
        physics->AddForce(Vector3d(
            0.0f, 0.0f, -limits.mass * limits.additionalGravityForcePercentage * kGravity));
    }
}

void ClientHoverVehicle::UpdateStrafeDrive(float dt, float level) {
    using namespace FILE_LOCAL;
    const ClientVehicleProperties* record = GetVehicleProperties();
    const Vehicle* vehicle = GetVehicle();
    if (record == nullptr || vehicle == nullptr) {
        return;
    }
    float cap = record->strafeSpeed * kKmhToMs;
    // The equip lock comes before the carried object, so the two reductions never stack. A carried
    // ball can only lower the cap, since a factor of 1 or more is ignored.
    if (IsControllerEquipLocked()) {
        const SessionFace* game = Session();
        const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
        cap *= properties != nullptr ? properties->griefThrottleMax : kGriefSpeedDefault;
    } else if (vehicle->GetCarriedObject() != nullptr) {
        const float factor = SpeedFactorOf(vehicle->GetCarriedObject());
        if (factor < 1.0f) {
            cap *= factor;
        }
    }
    mHoverFlags &= ~kStrafing;
    mStrafeTarget = 0.0f;
    // Strafing weakens as the throttle opens. With a cap of 10 and a fraction of 0.4, the speed is
    // 10 at rest, 7 at half throttle and 4 at full.
    float base = cap - cap * (1.0f - record->strafeFractionAtMaxSpeed) * level;
    // Braking leaves the target at 0 and kStrafing clear, so the strafe fades over
    // secondsToZeroStrafe even while a strafe flag is set.
    if (!IsBraking()) {
        if (mVehicleFlags.Test(kStrafePlus)) {
            mStrafeTarget = mStrafeMagnitude;
            mHoverFlags |= kStrafing;
        } else if (mVehicleFlags.Test(kStrafeMinus)) {
            mStrafeTarget = -mStrafeMagnitude;
            mHoverFlags |= kStrafing;
        }
    }
    float seconds =
        (mHoverFlags & kStrafing) != 0 ? record->secondsToMaxStrafe : record->secondsToZeroStrafe;
    if (GetGameObject()->IsHackedWith(kSlowingVirus)) {
        base *= 0.5f;
        seconds *= 2.0f;
    }
    const float gap = mStrafeTarget - mStrafe;
    if (std::fabs(gap) < kStrafeSnap || !(seconds > 0.0f)) {
        // A response time of 0 or less reaches the target at once.
        mStrafe = mStrafeTarget;
    } else {
        // With a gap of 1, a step of 0.02 and 0.5 seconds, the strafe moves by 0.04. Once the gap
        // is smaller than dt, the step shrinks with it. For times above a second that alone would
        // only creep closer, and kStrafeSnap closes the rest.
        const float step = std::fabs(gap) < dt ? std::fabs(gap) / seconds : dt / seconds;
        mStrafe = Toward(mStrafe, mStrafeTarget, step);
    }
    // Only the yaw is used, so the strafe push stays horizontal however the vehicle pitches or
    // rolls.
    const std::array<int32_t, 3> yaw = {0, 0, GetGameObject()->GetOrientation()[2]};
    const Vector3d side =
        RotationOf(yaw).RotateVector(Vector3d(0.0f, std::fabs(base) * mStrafe, 0.0f));
    mPadDrive = Vector3d(side.x, side.y, 0.0f);
}

float ClientHoverVehicle::RampThrottle(float dt) {
    using namespace FILE_LOCAL;
    const ClientVehicleProperties* record = GetVehicleProperties();
    float current = mThrottle;
    if (record == nullptr) {
        return current;
    }
    float target = mThrottleTarget;
    // The virus halves the time that counts, so each ramp below takes twice as long.
    float h = GetGameObject()->IsHackedWith(kSlowingVirus) ? dt * 0.5f : dt;
    // A time of 0 or less reaches the target at once.
    auto rate = [](float span, float step, float seconds, float gap) {
        return seconds > 0.0f ? span * step / seconds : std::fabs(gap);
    };
    const float reverse = record->secondsToFullReverseThrottle;
    if (IsBraking()) {
        target = 0.0f;
        // Braking speeds up the run down by its factor. With a reverse time of 4 seconds, a factor
        // of 2 and a step of 0.1, a positive throttle loses 0.05.
        h *= record->hoverBrakingFactor;
        if (current > target) {
            current = std::max(current - rate(1.0f, h, reverse, current - target), target);
        }
    } else if (target < current) {
        // The coasting factor applies when the throttle falls without reverse being asked for;
        // with kDriveReverse set the plain reverse time counts.
        if (!mVehicleFlags.Test(kDriveReverse)) {
            h *= record->hoverCoastingFactor;
        }
        current = std::max(current - rate(1.0f, h, reverse, current - target), target);
    } else if (target > current) {
        const std::vector<float>& values = record->throttleValues;
        if (values.empty()) {
            current += rate(1.0f, h, record->secondsToFullThrottle, target - current);
        } else {
            // Finds the first value above the current throttle, and falls back to the last segment
            // if none is. With values 0.3, 0.7, 1 and times 1, 2, 3, a throttle of 0.5 lies in the
            // second segment, 0.4 wide, and rises by 0.2 a second.
            size_t i = values.size() - 1;
            for (size_t n = 0; n < values.size(); ++n) {
                if (values[n] > current) {
                    i = n;
                    break;
                }
            }
            const float width = i == 0 ? values[0] : values[i] - values[i - 1];
            // A segment without a positive time takes the time to full
            // throttle rather than stepping backwards or dividing by zero.
            float seconds = i < record->throttleTimes.size() ? record->throttleTimes[i] : -1.0f;
            if (!(seconds > 0.0f)) {
                seconds = record->secondsToFullThrottle;
            }
            current += rate(width, h, seconds, target - current);
        }
        current = std::min(current, target);
    }
    SetThrottle(current);
    // Returns the member rather than the local value, so the caller gets what SetThrottle stored.
    return mThrottle;
}

bool ClientHoverVehicle::PadsOnDeepWater() {
    using namespace FILE_LOCAL;
    Physics_C* physics = GetPhysics();
    const ClientVehicleProperties* record = GetVehicleProperties();
    // A disabled vehicle counts as being on deep water, so UpdateWaterState keeps kOnDeepWater set
    // and GetWaterFactor goes on slowing it.
    if (IsDisabled()) {
        return true;
    }
    if (physics == nullptr || record == nullptr) {
        return false;
    }
    // This test also parks the pad joints, so it has an effect beyond its answer.
    IdlePadMotors(*physics, record->throttleTorque);
    bool any = false;
    bool all = true;
    for (ModelPart* pad : physics->GetParts()) {
        if (pad == nullptr || (pad->flags & ModelPart::kGroundContact) == 0) {
            continue;
        }
        any = true;
        Vector3d at;
        physics->GetPartPosition(pad, at);
        // Measured from the bottom of the pad's sphere, not its centre. The pad must be near the
        // water surface, with more than waterMaxDragDepth of water between the surface and the
        // ground.
        at.z -= physics->GetPartSphereRadius(pad);
        float level = 0.0f;
        bool second = false;
        const bool wet = WaterMap::Get().GetWaterLevel(at, level, second);
        const float depth = wet ? level - GetGroundHeight(at, true) : 0.0f;
        if (!wet || std::fabs(at.z - mBobOffset - level) > kPadWaterMargin ||
            !(depth > record->waterMaxDragDepth)) {
            all = false;
        }
    }
    // Without a ground contact pad, all would still be true, so any is needed to make the answer
    // false.
    return any && all;
}

void ClientHoverVehicle::UpdateWaterState(bool allOnDeepWater, float dt) {
    const ClientVehicleProperties* record = GetVehicleProperties();
    const float limit = record != nullptr ? record->waterMaxSpeedPercentageHoverSecondsTil : 0.0f;
    if (!allOnDeepWater) {
        mHoverFlags &= ~kOnDeepWater;
    } else if ((mHoverFlags & kOnDeepWater) != 0) {
        // The time stops at the limit, so the share in GetWaterFactor does not go past 1. Leaving
        // the water only clears the flag; the time starts again from 0 on the next entry.
        mWaterTime = std::min(mWaterTime + dt, std::max(limit, 0.0f));
    } else {
        mHoverFlags |= kOnDeepWater;
        mWaterTime = 0.0f;
    }
    // On deep water once the air the server started counting has run out.
    const VehicleProperties* shared =
        GetVehicle() != nullptr ? GetVehicle()->GetVehicleProperties() : nullptr;
    // A negative underwaterLifespan means the vehicle is never disabled here, and neither is one
    // whose gauge bit is not set.
    if ((mHoverFlags & kOnDeepWater) != 0 && shared != nullptr &&
        shared->underwaterLifespan >= 0.0f && mStateBits.Test(kUnderwaterGauge) &&
        mWater.GetUnderwaterTimeLeft() <= 0.0f) {
        (void)DisableForWater();
    }
}

bool ClientHoverVehicle::DisableForWater() {
    // The base class runs first, and its answer decides whether the driver still needs the message
    // below.
    const bool told = ClientVehicle::DisableForWater();
    Physics_C* physics = GetPhysics();
    ClientCollisionZone* zone = physics != nullptr ? physics->GetCollisionZone() : nullptr;
    engine3d::Engine3d* engine = Engine();
    if (zone != nullptr && zone->HasZone() && engine != nullptr) {
        (void)engine->SetCollisionZoneState(zone->GetHandle(), FILE_LOCAL::kDrownedZoneState);
    }
    // An already disabled vehicle stops here, so repeated calls renew the zone state but do not
    // show the message again.
    if (IsDisabled()) {
        return false;
    }
    mAuxFlags |= kAuxDisabled;
    if (!told && IsDrivenByPlayer()) {
        ShowCenterMessage("@VehicleIsDisabledDueToWater");
    }
    return true;
}

float ClientHoverVehicle::GetWaterFactor() const {
    const ClientVehicleProperties* record = GetVehicleProperties();
    if ((mHoverFlags & kOnDeepWater) == 0 || record == nullptr) {
        return 1.0f;
    }
    const float limit = record->waterMaxSpeedPercentageHoverSecondsTil;
    // A water time of 0 or less reaches the floor at once.
    const float share = limit > 0.0f ? mWaterTime / limit : 1.0f;
    // The factor falls in a straight line from 1 to waterMaxSpeedPercentage. With a floor of 0.4
    // and a limit of 4 seconds it is 0.7 after 2 seconds and 0.4 from 4 on.
    return 1.0f - share * (1.0f - record->waterMaxSpeedPercentage);
}

void ClientHoverVehicle::NetworkPreMotion(float dt) {
    Physics_C* physics = GetPhysics();
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleProperties* record = GetVehicleProperties();
    if (vehicle == nullptr || record == nullptr) {
        return;
    }
    GameObject& shared = *GetGameObject();
    if (physics != nullptr && physics->IsPrimaryBodyEnabled()) {
        if (!vehicle->TestPropertyFlag(VehicleProperties::kFixed)) {
            physics->ConstrainOrientation(0.0f, 0.0f, 0.5f);
        }
        mForwardAxis =
            FILE_LOCAL::RotationOf(shared.GetOrientation()).RotateVector(Vector3d(1, 0, 0));
        const float turn = GetTurnValue();
        if (std::fabs(turn) > FILE_LOCAL::kTinyTurn) {
            int32_t angles[3] = {0, 0, 0};
            physics->GetConstraintOrientation(angles);
            angles[2] += static_cast<int32_t>(std::lround(dt * turn * mTurnRate));
            (void)physics->SetConstraintOrientation(angles);
        }
        // The pads follow the velocity held by the shared object here, not one worked out from the
        // throttle as in HoverDrive.
        mDesiredVelocity = shared.GetVelocity();
        if (!vehicle->HasDriver()) {
            FILE_LOCAL::IdlePadMotors(*physics, record->throttleTorque);
        }
    }
    // The level is taken from the measured forward speed against the limit of its direction: -5
    // with a reverse limit of 10 gives -0.5. A limit of 0 gives 0.
    const float top = mForwardSpeed > 0.0f ? record->maxForwardSpeed : record->maxReverseSpeed;
    mSpeedFraction = top > 0.0f ? mForwardSpeed / top : 0.0f;
}

void ClientHoverVehicle::UpdateDriveInput() {
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleProperties* record = GetVehicleProperties();
    if (vehicle == nullptr || record == nullptr || mStateBits.Test(kImmobile)) {
        return;
    }
    const bool alive = GetGameObject()->GetHealth() > 0.0f;
    // The local value starts from the mouse or joystick steering. A held key replaces it with full
    // lock, and without a key a forced throttle centres it. mSteering itself is not written here.
    float steer = mSteering;
    if (!alive) {
        mThrottle = 0.0f;
        mThrottleTarget = 0.0f;
    } else if (mVehicleFlags.Test(kSteerPlusKey)) {
        steer = 1.0f;
    } else if (mVehicleFlags.Test(kSteerMinusKey)) {
        steer = -1.0f;
    } else if (mStateBits.Test(kThrottleForced)) {
        steer = 0.0f;
    }
    // The hold time starts over when the steering is near the centre or points to the other side
    // from mSteering.
    if (std::fabs(steer) <= 0.01f || (steer < 0.0f) != (mSteering < 0.0f)) {
        mSteerHoldTime = 0.0f;
    }
    SetTurnValue(steer);
    if (!alive) {
        return;
    }
    const float top = record->maxForwardSpeed;
    const float reverse = record->maxReverseSpeed;
    // A top speed of 0 gives a target of 0 rather than a division by zero.
    auto share = [](float speed, float limit) { return limit > 0.0f ? speed / limit : 0.0f; };
    // Cruise comes before the direction flags, so it wins if both are set; HandleKeyInput clears
    // it as soon as forward, back or brake is used. A cruise speed of -5 with a reverse limit of
    // 10 gives a target of -0.5.
    if (mVehicleFlags.Test(kCruiseMode)) {
        mThrottleTarget =
            mCruiseSpeed < 0.0f ? share(mCruiseSpeed, reverse) : share(mCruiseSpeed, top);
    } else if (mVehicleFlags.Test(kDriveForward)) {
        // The cruise speed follows the key, and the target is then worked out from the stored
        // value, so both share whatever SetCruiseSpeed leaves there.
        SetCruiseSpeed(top);
        mThrottleTarget = share(mCruiseSpeed, top);
    } else if (mVehicleFlags.Test(kDriveReverse)) {
        SetCruiseSpeed(-reverse);
        mThrottleTarget = share(mCruiseSpeed, reverse);
    } else {
        mThrottleTarget = 0.0f;
    }
}

void ClientHoverVehicle::ScaleSpeedLimit(float factor) {
    ClientVehicle::ScaleSpeedLimit(factor);
    // The running values are scaled along with the limit, so the change shows at once instead of
    // through the ramps. mStrafe must be scaled too, because the next fixed step works out
    // mPadDrive from it.
    mThrottle *= factor;
    mDesiredVelocity *= factor;
    mStrafe *= factor;
    mPadDrive *= factor;
}

void ClientHoverVehicle::SetForcedControls(bool forceThrottle, float throttle, bool forceSteering,
                                           float steering, bool announce, int32_t brakeKind,
                                           int32_t gearKind) {
    ClientVehicle::SetForcedControls(forceThrottle, throttle, forceSteering, steering, announce,
                                     brakeKind, gearKind);
    if (mAutoDrive.GetAutoDrivePath() >= 0) {
        // The automatic drive keeps the throttle for later; nothing changed.
        return;
    }
    if (forceSteering) {
        mSteering = 0.0f;
        mLastSteerDirection = 0.0f;
    }
    // A forced strafe starts from rest at full magnitude. Clearing the joystick's hold keeps a
    // centred stick from removing the strafe flags later.
    if (gearKind != 0) {
        mStrafe = 0.0f;
        mStrafeTarget = 0.0f;
        mStrafeMagnitude = 1.0f;
        mHoverFlags &= ~kJoystickStrafe;
    }
    // When neither throttle nor strafe is forced, the targets go to 0 but mThrottle is kept, so
    // the vehicle slows through RampThrottle instead of stopping dead.
    if (!forceThrottle && gearKind == 0) {
        mStrafe = 0.0f;
        mStrafeTarget = 0.0f;
        mSteering = 0.0f;
        mThrottleTarget = 0.0f;
    }
}

void ClientHoverVehicle::ResetHoverControls() {
    // Each group is reset only if its control is not forced. Here mThrottle is cleared together
    // with its target, so nothing is left to ramp down.
    if (!mStateBits.Test(kThrottleForced)) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        mVehicleFlags.Clear(kCruiseMode);
        mThrottle = 0.0f;
        mSpeedFraction = 0.0f;
        mDesiredVelocity = Vector3d();
        mThrottleTarget = 0.0f;
    }
    if (!mStateBits.Test(kSteerForced)) {
        SetTurnValue(0.0f);
        mSteering = 0.0f;
        mLastSteerDirection = 0.0f;
    }
    if (!mStateBits.Test(kGearForced)) {
        mVehicleFlags.Clear(kStrafePlus);
        mVehicleFlags.Clear(kStrafeMinus);
        mStrafe = 0.0f;
        mStrafeTarget = 0.0f;
        mPadDrive = Vector3d();
        mHoverFlags &= ~kStrafing;
        // The emitter goes with the strafe. UpdateThrusterSound makes a new one while there is a
        // driver and the vehicle can be heard.
        mThrusterSound.reset();
    }
}
