// The vehicle's throttle level: how fast it follows the requested throttle
// along the type's curve, the power lost on steep climbs, the speed cut of
// running into a soldier, and the forced controls through which game code
// takes the throttle, steering, brake or gear away from the player.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Works out how the throttle level changes over time and what holds it back. GetThrottleStep
// returns the change for one time step and GetInclineFactor a multiplier for climbing; both take
// the level as an argument and leave storing it to the caller. Running into a soldier scales
// mSpeedFraction through ScaleSpeedLimit. SetForcedControls records in state bits which controls
// are taken; GetInclineFactor then waives the climbing penalty, and ResetDriveControls leaves a
// forced throttle or steering alone. SetTranslucent and a full release in SetForcedControls both
// clear kInputLocked.
constexpr float kThrottleEpsilon = 0.01f;
constexpr int32_t kSlowingVirus = 6;
// Angle units: a half turn, a degree, a radian.
constexpr int32_t kHalfTurn = 8192;
constexpr int32_t kFullTurn = 16384;
constexpr float kUnitsPerDegree = 45.511112f;
// Head-on angles at or past a quarter turn count as 75 degrees; side
// angles at or past it as 85 degrees.
constexpr int32_t kQuarterTurn = 4096;
constexpr int32_t kWideHeadOn = 3413;
constexpr int32_t kWideSide = 3868;
constexpr int32_t kHeavyArmour = 2;
constexpr float kTinyTime = 0.0001f;
constexpr float kTinySpeed = 1e-7f;

// How far the level moves toward the throttle in dt over a time for the
// whole span; a time of 0 or less reaches the throttle at once.
float Rate(float span, float dt, float seconds, float throttle, float level) {
    // A span of 1 over 2 seconds with dt 0.05 gives 0.025. The result is not limited here, so the
    // caller has to stop it from passing the throttle.
    return seconds > 0.0f ? span * dt / seconds : throttle - level;
}

}  // namespace FILE_LOCAL
}  // namespace

// Returns a signed change to add to the level, not the new level. A forward throttle follows the
// curve; reversing, coasting down and coming back up to neutral run over the reverse time.
float ClientVehicle::GetThrottleStep(float dt, float level) const {
    using namespace FILE_LOCAL;
    const ClientVehicleProperties* record = mVehicleProperties;
    const float forwardTime = record != nullptr ? record->secondsToFullThrottle : 0.0f;
    const float reverseTime = record != nullptr ? record->secondsToFullReverseThrottle : 0.0f;
    const float throttle = mThrottle;
    float step = 0.0f;
    if (throttle > kThrottleEpsilon) {
        const std::vector<float>* values = record != nullptr ? &record->throttleValues : nullptr;
        if (values != nullptr && !values->empty()) {
            // The last segment is the default, so a level at or past the last value still has a
            // span and a time.
            size_t i = values->size() - 1;
            for (size_t n = 0; n < values->size(); ++n) {
                // The comparison is strict, so a level exactly on a value belongs to the next
                // segment. With values 0.2, 0.6, 1.0 and times 1, 2, 4, a level of 0.3 picks index
                // 1: span 0.4 over 2 seconds, or 0.02 for a dt of 0.1.
                if ((*values)[n] > level) {
                    i = n;
                    break;
                }
            }
            const float span = i == 0 ? (*values)[0] : (*values)[i] - (*values)[i - 1];
            // A segment without a positive time of its own takes the time
            // to full throttle rather than stepping backwards or dividing
            // by zero.
            float seconds = i < record->throttleTimes.size() ? record->throttleTimes[i] : -1.0f;
            if (!(seconds > 0.0f)) {
                seconds = forwardTime;
            }
            step = Rate(span, dt, seconds, throttle, level);
        } else {
            step = Rate(1.0f, dt, forwardTime, throttle, level);
        }
        // This also catches a level already above a lowered throttle: from 0.9 to 0.5 the step
        // becomes -0.4, so the level drops at once instead of easing down.
        if (level + step > throttle) {
            step = throttle - level;
        }
    } else if (throttle < -kThrottleEpsilon || throttle < level) {
        // Level and throttle trade places and the result is negated, so a reverse time of 0 still
        // yields throttle - level. Letting go of the throttle comes here too: throttle 0 with
        // level 0.5 falls over the reverse time.
        step = -Rate(1.0f, dt, reverseTime, level, throttle);
        if (throttle > level + step) {
            step = throttle - level;
        }
    } else {
        // Reached with the throttle near 0 and the level at or below it: a reversing vehicle eases
        // back to neutral.
        step = Rate(1.0f, dt, reverseTime, throttle, level);
        if (level + step > throttle) {
            step = throttle - level;
        }
    }
    // The halving comes after the limits, so a step that would have reached the throttle covers
    // half the gap instead.
    if (GetGameObject()->IsHackedWith(kSlowingVirus)) {
        step *= 0.5f;
    }
    return step;
}

// Not a pure query: it moves mInclineTime by dt on most paths, so calling it twice in a frame
// builds the penalty twice as fast.
float ClientVehicle::GetInclineFactor(float dt, float level) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr) {
        return 1.0f;
    }
    // The remainder keeps its sign, so the pitch is folded into plus or minus a half turn; 16000
    // becomes -384.
    int32_t pitch = GetGameObject()->GetOrientation()[1] % kFullTurn;
    if (pitch > kHalfTurn) {
        pitch -= kFullTurn;
    } else if (pitch < -kHalfTurn) {
        pitch += kFullTurn;
    }
    const int32_t most =
        static_cast<int32_t>(std::lround(record->maxInclineAngle * kUnitsPerDegree));
    const int32_t least =
        static_cast<int32_t>(std::lround(record->minInclineAngle * kUnitsPerDegree));
    // Limiting the pitch to the maximum incline keeps the slope share below within -1 to 1, so the
    // factor cannot turn negative.
    pitch = std::clamp(pitch, -std::abs(most), std::abs(most));
    const float kicksIn =
        mVehicleProperties != nullptr ? mVehicleProperties->secondsTilInclinePenaltyKicksIn : 0.0f;
    const bool steep = std::abs(pitch) > least;
    auto grow = [&] { mInclineTime = std::min(mInclineTime + dt, std::max(kicksIn, 0.0f)); };
    // A negative pitch is uphill when driving forward and a positive one when reversing.
    const bool climbing = (level > 0.0f && pitch < -least) || (level < 0.0f && pitch > least);
    if (!climbing) {
        // Steep ground builds up time even when descending or standing, so a vehicle that then
        // turns uphill meets a penalty already grown. Gentle ground drains it at the same pace.
        if (steep) {
            grow();
        } else {
            mInclineTime = std::max(mInclineTime - dt, 0.0f);
        }
        return 1.0f;
    }
    const GameObject* container = GetGameObject()->GetParent();
    const bool carried = container != nullptr && container->IsKindOf(ObjectClassId::Vehicle);
    // Automatic driving, forced throttle or steering, and riding inside another vehicle waive the
    // penalty; mInclineTime stays as it was.
    if (mAutoDrive.GetAutoDrivePath() >= 0 || mStateBits.Test(kThrottleForced) ||
        mStateBits.Test(kSteerForced) || carried) {
        return 1.0f;
    }
    if (steep) {
        grow();
    } else {
        mInclineTime = 0.0f;
    }
    const float share = std::fabs(kicksIn) <= kTinyTime ? 1.0f : mInclineTime / kicksIn;
    // A maximum incline of 0 reads the pitch share as 0.
    const float slope = most != 0 ? static_cast<float>(pitch) / static_cast<float>(most) : 0.0f;
    // With a maximum of 1365 units, a pitch of -683, and 1 of 2 seconds elapsed, v is about 0.5 *
    // -0.5 = -0.25, and a forward level gets a factor of 0.75.
    const float v = share * slope;
    return level < 0.0f ? 1.0f - v : 1.0f + v;
}

// Speed as a share of the top forward speed, not capped at 1. UpdateTurrets narrows arcs with it,
// so the fallback of 1 leaves them at full width.
float ClientVehicle::GetSpeedRatio() const {
    const Behavior* behavior = GetBehavior();
    if (behavior == nullptr) {
        return 1.0f;
    }
    const float top = GetMaxForwardSpeed();
    if (!(top > FILE_LOCAL::kTinySpeed)) {
        return 1.0f;
    }
    const float speed = behavior->IsLocal() ? GetGameObject()->GetVelocity().Length()
                                            : GetRemoteVelocity().Length();
    return std::fabs(speed / top);
}

void ClientVehicle::ScaleSpeedLimit(float factor) {
    mSpeedFraction = GetSpeedFraction() * factor;
}

void ClientVehicle::OnAvatarMowed(const GameObject& avatar) {
    using namespace FILE_LOCAL;
    const ClientVehicleProperties* record = mVehicleProperties;
    const Vehicle* vehicle = GetVehicle();
    if (record == nullptr || vehicle == nullptr || vehicle->GetVehicleProperties() == nullptr) {
        return;
    }
    const auto* soldier = As<const Avatar>(&avatar);
    const float weight = soldier != nullptr && soldier->GetArmorType() == kHeavyArmour
                             ? record->avatarMowingHeavyWeight
                             : record->avatarMowingAvatarWeight;
    const float mass = vehicle->GetVehicleProperties()->mass;
    Matrix rotation;
    rotation.SetRotation(GetGameObject()->GetOrientation().data());
    const Vector3d forward = rotation.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    const Vector3d toAvatar = avatar.GetPosition() - GetGameObject()->GetPosition();
    const float distance = toAvatar.Length();
    // A soldier at the vehicle's own position counts as straight ahead.
    float sine = 0.0f;
    if (distance > 0.0f) {
        // Rounding can push the quotient just above 1, where asin gives NaN. A sine does not tell
        // front from back, so a soldier straight behind also reads as angle 0.
        sine = std::min(Vector3d::Cross(forward, toAvatar).Length() / distance, 1.0f);
    }
    int32_t angle =
        std::abs(static_cast<int32_t>(std::lround(std::asin(sine) * kAngleUnitsPerRadian)));
    int32_t headOn = record->avatarMowingHeadOnAngle;
    // Keeping this below a quarter turn also keeps the divisor of the factor below from being 0.
    if (headOn >= kQuarterTurn) {
        headOn = kWideHeadOn;
    }
    if (angle <= headOn) {
        // A vehicle no heavier than the soldier's weight value is stopped by a head-on hit.
        if (mass <= weight) {
            ScaleSpeedLimit(0.0f);
            return;
        }
        angle = headOn;
    } else if (angle >= kQuarterTurn) {
        angle = kWideSide;
    }
    const float keep = record->avatarMowingSpeedReductionPct;
    const float factor = keep - static_cast<float>(headOn - angle) * keep /
                                    static_cast<float>(headOn - kQuarterTurn);
    ScaleSpeedLimit(factor);
}

void ClientVehicle::SetForcedControls(bool forceThrottle, float throttle, bool forceSteering,
                                      float steering, bool announce, int32_t brakeKind,
                                      int32_t gearKind) {
    // While an automatic path runs, the throttle is merely handed on as its pending cruise speed;
    // the other arguments are ignored and no control is marked as forced.
    if (mAutoDrive.GetAutoDrivePath() >= 0) {
        mAutoDrive.SetPendingCruiseSpeed(throttle);
        return;
    }
    if (forceThrottle) {
        mVehicleFlags.Clear(kDriveForward);
        // A negative throttle acts as a held reverse key, so its size is not used.
        if (throttle < 0.0f) {
            mVehicleFlags.Clear(kCruiseMode);
            mVehicleFlags.Set(kDriveReverse);
            mCruiseSpeed = 0.0f;
        } else {
            mVehicleFlags.Set(kCruiseMode);
            mCruiseSpeed = throttle;
            if (announce) {
                ShowCenterMessage("@Bail_AllowingPlayersToBail");
            }
        }
    }
    if (forceSteering) {
        // The gear bits are cleared here as well, so this block must stay ahead of the gear block,
        // which sets them again.
        for (uint32_t bit :
             std::initializer_list<uint32_t>{kSteerPlusKey, kSteerMinusKey, kGearHigh, kGearLow}) {
            mVehicleFlags.Clear(bit);
        }
        SetSteerInput(steering);
        if (steering > 0.01f) {
            mVehicleFlags.Set(kSteerPlusKey);
        } else if (steering < -0.01f) {
            mVehicleFlags.Set(kSteerMinusKey);
        }
    }
    // Kind 0 leaves the brake bits alone; a value other than 0, 1 or 2 clears both.
    if (brakeKind != 0) {
        mVehicleFlags.Clear(kBrakeKindA);
        mVehicleFlags.Clear(kBrakeKindB);
        if (brakeKind == 1) {
            mVehicleFlags.Set(kBrakeKindA);
        } else if (brakeKind == 2) {
            mVehicleFlags.Set(kBrakeKindB);
        }
    }
    if (gearKind != 0) {
        mVehicleFlags.Clear(kGearHigh);
        mVehicleFlags.Clear(kGearLow);
        if (gearKind == 2) {
            mVehicleFlags.Set(kGearHigh);
        } else if (gearKind == 3) {
            mVehicleFlags.Set(kGearLow);
        }
    }
    // The marks follow this call's arguments, so a control forced earlier and not named again is
    // released.
    mStateBits.Set(kThrottleForced, forceThrottle);
    mStateBits.Set(kSteerForced, forceSteering);
    mStateBits.Set(kGearForced, gearKind != 0);
    mVehicleFlags.Set(kBrakeForced, brakeKind != 0);
    if (forceThrottle || forceSteering || gearKind != 0 || brakeKind != 0) {
        return;
    }
    ShowCenterMessage("@Bail_ResumeFullControlOfVehicle");
    mStateBits.Clear(kInputLocked);
    for (uint32_t bit : std::initializer_list<uint32_t>{
             kSteerPlusKey, kSteerMinusKey, kDriveForward, kDriveReverse, kCruiseMode, kGearHigh,
             kGearLow, kBrakeKindA, kBrakeKindB}) {
        mVehicleFlags.Clear(bit);
    }
    // After a full release a positive throttle lives on as the player's cruise speed, so the
    // vehicle keeps rolling.
    if (throttle > 0.0f) {
        mVehicleFlags.Set(kCruiseMode);
        mCruiseSpeed = throttle;
    }
}

void ClientVehicle::SetTranslucent(bool on) {
    ClientGameObject::SetTranslucent(on);
    Physics_C* physics = GetPhysics();
    if (!on) {
        mStateBits.Clear(kInputLocked);
        if (physics != nullptr) {
            physics->LeaveIsolation();
        }
        return;
    }
    if (IsDrivenByPlayer()) {
        ResetDriveControls();
        mStateBits.Set(kInputLocked);
    }
    if (physics != nullptr) {
        physics->SetVelocityVector(Vector3d());
        physics->Isolate();
    }
}

void ClientVehicle::ResetDriveControls() {
    // A throttle held by SetForcedControls must survive this reset, and the steering below follows
    // the same rule.
    if (!mStateBits.Test(kThrottleForced)) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        mVehicleFlags.Clear(kCruiseMode);
        SetThrottle(0.0f);
        mSpeedFraction = 0.0f;
    }
    if (!mStateBits.Test(kSteerForced)) {
        SetSteerInput(0.0f);
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
    }
}
