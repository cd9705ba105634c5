// The frame's walk and flight model: how fast it walks, runs and strafes,
// how it turns on the ground and in the air, how the flight pack changes its
// velocity and spends and recharges the capacitor, how steep ground slows
// it, the speed samples the displays average, the autorun timer and whether
// it may take off where it stands.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// A full turn is 16384 angle units, so 4096 units come out as a quarter turn in radians.
constexpr float kRadiansPerUnit = 6.2831855f / 16384.0f;

// Casting a float outside the int32 range is undefined, so infinities and NaN become 0 and the
// rest is held within two billion either side. The fraction is cut toward zero: 3.7 gives 3 and
// -3.7 gives -3.
int32_t Trunc(float x) {
    if (!std::isfinite(x)) {
        return 0;
    }
    return static_cast<int32_t>(std::trunc(std::clamp(x, -2.0e9f, 2.0e9f)));
}

// Masking the unsigned bits keeps yaw in 0 to 16383 for negative input too: 16384 becomes 0 and -1
// becomes 16383.
int32_t MaskYaw(int32_t yaw) {
    return static_cast<int32_t>(static_cast<uint32_t>(yaw) & 16383u);
}

}  // namespace FILE_LOCAL
}  // namespace

// The larger of the walk speed and GetMaxSpeed() counts. The walk speed is converted to m/s first
// so that both compare in one unit; without properties it is 0 and GetMaxSpeed() decides.
float ClientFrameVehicle::GetMaxForwardSpeed() const {
    using FILE_LOCAL::Trunc;
    const float walk =
        mFrameProperties != nullptr ? mFrameProperties->movementWalkForwardsSpeed * kKmhToMs : 0.0f;
    // maxforward is kept in m/s already.
    return std::max(walk, GetMaxSpeed()) * mDrive.mSpeedScale * mDrive.mForwardSpeedFactor;
}

// The yaw step is dt times turn value times rate, and the penalty factor applies only while the
// frame moves. With dt 0.5, turn value 0.5 and rate 400 it is 100 units standing, or 50 when
// moving with a penalty of 0.5.
void ClientFrameVehicle::TurnOnGround(float dt, std::array<int32_t, 3>& orientation) {
    using FILE_LOCAL::Trunc;
    // This must come before the turn value is read below: zeroing it here is what keeps a crouched
    // or rising frame from turning. The IsCrouched() test counts only under local control, the two
    // frame bits for any frame.
    if ((IsControlledLocally() && IsCrouched()) || mFrameBits.Test(kStandingUp) ||
        mFrameBits.Test(kCrouched)) {
        SetTurnValue(0.0f);
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
    }
    if (mFrameProperties == nullptr) {
        return;
    }
    const float u = GetTurnValue();
    const float rate = mDrive.Adjusted(mFrameProperties->movementTurnSpeed *
                                       mDrive.mTurnSpeedFactor * kUnitsPerDegree);
    const FrameVehicle* frame = GetFrameVehicle();
    // The autorun state picks the penalty, not the speed; speed only decides whether a penalty
    // applies at all.
    const bool running = frame != nullptr && frame->GetAutorunState() == kAutorunOn;
    const float penalty = running ? mFrameProperties->frameTurnPenaltyWhenRunning
                                  : mFrameProperties->frameTurnPenaltyWhenWalking;
    mFrameBits.Clear(kTurningInPlace);
    // Speeds within 0.01 of zero count as standing, which lets the frame turn at the full rate and
    // marks it as turning in place once the turn value is noticeable.
    if (mCruiseSpeed > 0.01f || mCruiseSpeed < -0.01f) {
        orientation[2] += Trunc(dt * u * rate * penalty);
    } else {
        if (std::fabs(u) > 0.001f) {
            mFrameBits.Set(kTurningInPlace);
        }
        orientation[2] += Trunc(dt * rate * u);
    }
    orientation[2] = FILE_LOCAL::MaskYaw(orientation[2]);
}

void ClientFrameVehicle::TurnInFlight(float dt, std::array<int32_t, 3>& orientation) {
    if (mFrameProperties == nullptr) {
        return;
    }
    // Unlike the ground rate, this one is not multiplied by kUnitsPerDegree or mTurnSpeedFactor;
    // it is used as angle units directly.
    const float rate =
        mDrive.Adjusted(static_cast<float>(mFrameProperties->movementFlightTurnSpeed));
    orientation[2] =
        FILE_LOCAL::MaskYaw(orientation[2] + FILE_LOCAL::Trunc(dt * rate * GetTurnValue()));
}

// The result has two meanings. A moving or crouched frame returns the signed step it just took,
// while a standing one returns the unsigned angle still left to the target. Without properties
// nothing turns and the result is 0.
int32_t ClientFrameVehicle::TurnTowardOnGround(float dt, std::array<int32_t, 3>& orientation,
                                               const std::array<int32_t, 3>& target) {
    using FILE_LOCAL::Trunc;
    mFrameBits.Clear(kTurningInPlace);
    if (mFrameProperties == nullptr) {
        return 0;
    }
    const float rate = mDrive.Adjusted(mFrameProperties->movementTurnSpeed *
                                       mDrive.mTurnSpeedFactor * kUnitsPerDegree);
    const FrameVehicle* frame = GetFrameVehicle();
    const bool running = frame != nullptr && frame->GetAutorunState() == kAutorunOn;
    const float penalty = running ? mFrameProperties->frameTurnPenaltyWhenRunning
                                  : mFrameProperties->frameTurnPenaltyWhenWalking;
    const int32_t old = orientation[2];
    const bool moving = std::fabs(mCruiseSpeed) > 0.01f;
    // The absolute value keeps the lower clamp bound below the upper one, which std::clamp
    // requires, even if the rate comes out negative.
    const int32_t limit = std::abs(moving ? Trunc(dt * rate * penalty) : Trunc(rate * dt));
    // Limiting the wrapped difference makes the last step land on the target instead of swinging
    // past it: with a limit of 50 and 30 units left, d is 30.
    const int32_t d = std::clamp(FrameSteps::Wrap(target[2] - old), -limit, limit);
    orientation[2] = FILE_LOCAL::MaskYaw(old + d);
    if (moving) {
        return d;
    }
    if (IsCrouched()) {
        return d;
    }
    // What is left to turn after this step.
    const int32_t s = std::abs(FrameSteps::Wrap(target[2] - orientation[2]));
    // Of a 16384 unit turn, 227 is just under five degrees. A smaller remainder does not mark the
    // frame as turning in place, though the yaw still closes on the target.
    if (s > 227) {
        mFrameBits.Set(kTurningInPlace);
    }
    return s;
}

// Yaw follows the behavior orientation, and the steer flags are derived from the turn made, not
// read as input. Both are cleared first, so a step without a turn leaves neither set.
void ClientFrameVehicle::TurnTowardInFlight(float dt, std::array<int32_t, 3>& orientation) {
    mFrameBits.Clear(kTurningInPlace);
    mVehicleFlags.Clear(kSteerPlusKey);
    mVehicleFlags.Clear(kSteerMinusKey);
    if (mFrameProperties == nullptr) {
        return;
    }
    const float rate =
        mDrive.Adjusted(static_cast<float>(mFrameProperties->movementFlightTurnSpeed));
    const int32_t limit = std::abs(FILE_LOCAL::Trunc(rate * dt));
    const int32_t old = orientation[2];
    const int32_t d =
        std::clamp(FrameSteps::Wrap(GetBehaviorOrientation()[2] - old), -limit, limit);
    orientation[2] = FILE_LOCAL::MaskYaw(old + d);
    // The comparison uses the masked yaw, so a step that truncates to 0 sets no flag. The
    // difference is wrapped before its sign is read because yaw may have passed from 0 to 16383 in
    // this step.
    if (orientation[2] != old) {
        mVehicleFlags.Set(FrameSteps::Wrap(old - orientation[2]) > 0 ? kSteerPlusKey
                                                                     : kSteerMinusKey);
    }
}

void ClientFrameVehicle::UpdateGroundSpeed(float dt) {
    if ((IsControlledLocally() && IsCrouched()) || mFrameBits.Test(kStandingUp) ||
        mFrameBits.Test(kCrouched)) {
        // The strafe direction and its flags are dropped before the shared speed step runs, under
        // the same conditions that stop turning in TurnOnGround.
        mDrive.mStrafeDirection = 0.0f;
        mVehicleFlags.Clear(kStrafeLeftKey);
        mVehicleFlags.Clear(kStrafeRightKey);
    }
    mDrive.UpdateGroundSpeedCommon(dt, false);
}

void ClientFrameVehicle::UpdateRemoteGroundSpeed(float dt) {
    // A destroyed frame has its walk and strafe speeds zeroed outright and skips the shared step.
    if (GetGameObject()->IsDestroyed()) {
        mDrive.mWalkSpeed = 0.0f;
        mDrive.mStrafeSpeed = 0.0f;
        return;
    }
    mDrive.UpdateGroundSpeedCommon(dt, true);
}

// Local and remote flight share one calculation in mDrive; the last argument tells it which of the
// two is asking.
void ClientFrameVehicle::UpdateFlightVelocity(float dt, const Vector3d& velocity,
                                              Vector3d& change) {
    mDrive.FlightVelocityCommon(dt, velocity, change, false);
}

void ClientFrameVehicle::UpdateRemoteFlightVelocity(float dt, const Vector3d& velocity,
                                                    Vector3d& change) {
    mDrive.FlightVelocityCommon(dt, velocity, change, true);
}

// Sets mSlopeFactor from the tilt of mTiltTarget: 1 up to the minimum incline, 0 above the
// maximum, and in between a value that depends on the velocity v.
void ClientFrameVehicle::UpdateSlopeFactor(const Vector3d& v) {
    using FILE_LOCAL::Trunc;
    Matrix r;
    r.SetRotation(mDrive.mTiltTarget.data());
    const Vector3d row0 = r.GetRow(0);
    const Vector3d row1 = r.GetRow(1);
    const Vector3d row2 = r.GetRow(2);
    // Rounding can push row2.z slightly past 1, where acos gives NaN; the clamp prevents that.
    const int32_t a =
        std::abs(Trunc(std::acos(std::clamp(row2.z, -1.0f, 1.0f)) * kAngleUnitsPerRadian));
    // Set before the early returns, so a missing record or a gentle slope leaves the factor at 1.
    mDrive.mSlopeFactor = 1.0f;
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr) {
        return;
    }
    const int32_t maxA = Trunc(record->maxInclineAngle * kUnitsPerDegree);
    if (a > maxA) {
        mDrive.mSlopeFactor = 0.0f;
        mDrive.mIdleTime = 0.0f;
        return;
    }
    const int32_t minA = Trunc(record->minInclineAngle * kUnitsPerDegree);
    if (a <= minA) {
        return;
    }
    const float w = v.Length();
    // The part of v along the matrix's third column; compared with the speed w, it tells how
    // steeply the motion itself runs.
    const float k = v.x * row0.z + v.y * row1.z + v.z * row2.z;
    const float sinMin = std::sin(static_cast<float>(minA) * FILE_LOCAL::kRadiansPerUnit);
    const float sinMax = std::sin(static_cast<float>(maxA) * FILE_LOCAL::kRadiansPerUnit);
    if (w > 0.001f) {
        const float span = w * sinMin - w * sinMax;
        if (span != 0.0f) {
            // Falls linearly from 1 at k = w * sinMin to 0 at k = w * sinMax. With w 10 and sines
            // 0.2 and 0.6, span is -4: k 2 gives 1, k 4 gives 0.5 and k 6 gives 0. A k of 0 gives
            // 1.5, which the cap below brings back to 1.
            mDrive.mSlopeFactor = 1.0f - (w * sinMin - k) / span;
        }
    } else {
        // Without motion the tilt alone decides: limits of 1000 and 3000 with a tilt of 1500 give
        // 0.75. The divisor is above 0 here, since a is greater than minA and at most maxA.
        mDrive.mSlopeFactor = static_cast<float>(maxA - a) / static_cast<float>(maxA - minA);
    }
    mDrive.mSlopeFactor = std::min(mDrive.mSlopeFactor, 1.0f);
}

void ClientFrameVehicle::AddSpeedSample(const Vector3d& velocity) {
    // Old samples leave the sum as they leave the queue, so the average needs no pass over all
    // samples. Making room first keeps the count within kMaxSpeedSamples.
    while (mDrive.mSpeedSamples.size() >= kMaxSpeedSamples) {
        mDrive.mSpeedSampleSum -= mDrive.mSpeedSamples.front();
        mDrive.mSpeedSamples.pop_front();
    }
    // Backward motion is stored as negative, so samples of 4, 6 and -1 average to 3.
    const float speed = mDrive.IsMovingBackward() ? -velocity.Length() : velocity.Length();
    mDrive.mSpeedSamples.push_back(speed);
    mDrive.mSpeedSampleSum += speed;
}

void ClientFrameVehicle::ClearSpeedSamples() {
    // Queue and sum must be reset together, or later averages would carry the old total.
    mDrive.mSpeedSamples.clear();
    mDrive.mSpeedSampleSum = 0.0f;
}

float ClientFrameVehicle::GetAverageSpeed() const {
    return mDrive.mSpeedSamples.empty()
               ? 0.0f
               : mDrive.mSpeedSampleSum / static_cast<float>(mDrive.mSpeedSamples.size());
}

float ClientFrameVehicle::GetFlightCapacitorFraction() const {
    const float capacity =
        mFrameProperties != nullptr ? mFrameProperties->movementFlightCapacitorCapacity : 0.0f;
    // A type without a capacity has nothing to show (ruling: no division by 0).
    return capacity > 0.0f ? mDrive.mFlightCapacitor / capacity : 0.0f;
}

void ClientFrameVehicle::ClearDriveKeys(bool keepHeld) {
    mVehicleFlags.Clear(kCruiseMode);
    mVehicleFlags.Clear(kDriveReverse);
    mVehicleFlags.Clear(kDriveForward);
    mFrameBits.Clear(kJumpRequested);
    mFrameBits.Clear(kThrustHeld);
    if (keepHeld) {
        // Bit 62 keeps the strafe input and bit 61 the steering input, each independently. Where a
        // bit is not set, the flags and the matching value are cleared together.
        if (!mFrameBits.Test(62)) {
            mVehicleFlags.Clear(kStrafeLeftKey);
            mVehicleFlags.Clear(kStrafeRightKey);
            mDrive.mStrafeDirection = 0.0f;
        }
        if (!mFrameBits.Test(61)) {
            mVehicleFlags.Clear(kSteerPlusKey);
            mVehicleFlags.Clear(kSteerMinusKey);
            SetTurnValue(0.0f);
        }
    } else {
        mVehicleFlags.Clear(kStrafeLeftKey);
        mVehicleFlags.Clear(kStrafeRightKey);
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
    }
    for (uint32_t bit : {kWordSideLeft, kWordSideRight, kWordTurn5, kWordTurn6}) {
        SetStateWord(bit, false);
    }
}

// Refuses flight only where the type asks for the water check and the frame is too deep. The
// continuing argument changes only the message, never the answer.
bool ClientFrameVehicle::IsFlightAllowedHere(bool continuing) {
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr ||
        (record->vehicleFlags >> VehicleProperties::kWaterCheckNecessary & 1u) == 0) {
        return true;
    }
    const Vector3d at = GetGameObject()->GetPosition();
    float level = 0.0f;
    bool second = false;
    if (!WaterMap::Get().GetWaterLevel(at, level, second)) {
        return true;
    }
    // Depth is measured from the object's position up to the surface. At level 10 and height 4 it
    // is 6, refused for a limit of 5; a depth equal to the limit is refused too.
    if (level - at.z < record->waterMaxDragDepth) {
        return true;
    }
    // Clearing the bit keeps repeated refusals from printing the line each time. The timed event's
    // handle is kept so that a later refusal can cancel it before scheduling another.
    if (mFrameBits.Test(kFlightMessageAllowed)) {
        PrintChatKey(continuing ? "@BFM_No_Continue_Flying_Under_Water"
                                : "@BFM_No_Flight_Under_Water");
        mFrameBits.Clear(kFlightMessageAllowed);
        (void)ClientGameObject::CancelTimedEvent(mFlightMessageEvent);
        mFlightMessageEvent = ScheduleTimedEvent(kEventFlightMessage, 1000, 0, 0, 0);
    }
    return false;
}

void ClientFrameVehicle::ShowHudKey(const char* key) const {
    ShowCenterMessage(key);
}

void ClientFrameVehicle::PrintChatKey(const char* key) const {
    // Without a session the line is dropped silently.
    if (SessionFace* game = Session()) {
        game->PrintChatLine(key);
    }
}
