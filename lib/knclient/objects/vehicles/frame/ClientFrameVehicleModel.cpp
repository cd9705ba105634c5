// The frame's walk and flight model: how fast it walks, runs and strafes,
// how it turns on the ground and in the air, how the flight pack changes its
// velocity and spends and recharges the capacitor, how steep ground slows
// it, the speed samples the displays average, the autorun timer and whether
// it may take off where it stands.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knclient/game/session/KorvaneGame.h"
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

constexpr float kDiagonal = 0.70710677f;
constexpr float kUnitsPerRadian = 2607.5945f;
constexpr float kRadiansPerUnit = 6.2831855f / 16384.0f;
constexpr float kGriefDefault = 0.1f;
constexpr int32_t kScrambledHack = 6;
constexpr float kIdleStep = 0.01f;
constexpr float kIdleMax = 2.0f;
constexpr float kStopRate = 3.0f;
constexpr float kHeightProbe = 500.0f;
constexpr uint32_t kGroundMask = 3;
// Components whose factors scale the capacitor recharge, its drain, the
// flight increments and the climb.
constexpr int32_t kComponentRecharge = 3;
constexpr int32_t kComponentDrain = 4;
constexpr int32_t kComponentThrust = 6;
constexpr int32_t kComponentClimb = 8;

int32_t Trunc(float x) {
    if (!std::isfinite(x)) {
        return 0;
    }
    return static_cast<int32_t>(std::trunc(std::clamp(x, -2.0e9f, 2.0e9f)));
}

int32_t MaskYaw(int32_t yaw) {
    return static_cast<int32_t>(static_cast<uint32_t>(yaw) & 16383u);
}

// How far a value ramps toward its limit in dt: a time of 0 or less
// reaches the limit at once.
float RampStep(float dt, float seconds, float limit) {
    return seconds > 0.0f ? dt / seconds * limit : std::fabs(limit) + 1.0e9f;
}

float Toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

float ComponentFactor(const FrameVehicle* frame, int32_t component) {
    return frame != nullptr ? frame->GetModifier(component) : 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

float ClientFrameVehicle::GriefFactor() const {
    const KorvaneGame* game = Session();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    return properties != nullptr ? properties->griefThrottleMax : FILE_LOCAL::kGriefDefault;
}

bool ClientFrameVehicle::IsHackedSlow() const {
    return GetGameObject()->IsHackedWith(FILE_LOCAL::kScrambledHack);
}

float ClientFrameVehicle::Adjusted(float rate) const {
    if (mFrameBits.Test(kEquipLocked)) {
        rate *= GriefFactor();
    }
    if (IsHackedSlow()) {
        rate *= 0.5f;
    }
    return rate;
}

float ClientFrameVehicle::GetMaxForwardSpeed() const {
    using FILE_LOCAL::Trunc;
    const float walk =
        mFrameProperties != nullptr ? mFrameProperties->movementWalkForwardsSpeed * kKmhToMs : 0.0f;
    // maxforward is kept in m/s already.
    return std::max(walk, GetMaxSpeed()) * mSpeedScale * mForwardSpeedFactor;
}

void ClientFrameVehicle::TurnOnGround(float dt, std::array<int32_t, 3>& orientation) {
    using FILE_LOCAL::Trunc;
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
    const float rate =
        Adjusted(mFrameProperties->movementTurnSpeed * mTurnSpeedFactor * kUnitsPerDegree);
    const FrameVehicle* frame = GetFrameVehicle();
    const bool running = frame != nullptr && frame->GetAutorunState() == kAutorunOn;
    const float penalty = running ? mFrameProperties->frameTurnPenaltyWhenRunning
                                  : mFrameProperties->frameTurnPenaltyWhenWalking;
    mFrameBits.Clear(kTurningInPlace);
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
    const float rate = Adjusted(static_cast<float>(mFrameProperties->movementFlightTurnSpeed));
    orientation[2] =
        FILE_LOCAL::MaskYaw(orientation[2] + FILE_LOCAL::Trunc(dt * rate * GetTurnValue()));
}

int32_t ClientFrameVehicle::TurnTowardOnGround(float dt, std::array<int32_t, 3>& orientation,
                                               const std::array<int32_t, 3>& target) {
    using FILE_LOCAL::Trunc;
    mFrameBits.Clear(kTurningInPlace);
    if (mFrameProperties == nullptr) {
        return 0;
    }
    const float rate =
        Adjusted(mFrameProperties->movementTurnSpeed * mTurnSpeedFactor * kUnitsPerDegree);
    const FrameVehicle* frame = GetFrameVehicle();
    const bool running = frame != nullptr && frame->GetAutorunState() == kAutorunOn;
    const float penalty = running ? mFrameProperties->frameTurnPenaltyWhenRunning
                                  : mFrameProperties->frameTurnPenaltyWhenWalking;
    const int32_t old = orientation[2];
    const bool moving = std::fabs(mCruiseSpeed) > 0.01f;
    const int32_t limit = std::abs(moving ? Trunc(dt * rate * penalty) : Trunc(rate * dt));
    const int32_t d = std::clamp(Wrap(target[2] - old), -limit, limit);
    orientation[2] = FILE_LOCAL::MaskYaw(old + d);
    if (moving) {
        return d;
    }
    if (IsCrouched()) {
        return d;
    }
    // What is left to turn after this step.
    const int32_t s = std::abs(Wrap(target[2] - orientation[2]));
    if (s > 227) {
        mFrameBits.Set(kTurningInPlace);
    }
    return s;
}

void ClientFrameVehicle::TurnTowardInFlight(float dt, std::array<int32_t, 3>& orientation) {
    mFrameBits.Clear(kTurningInPlace);
    mVehicleFlags.Clear(kSteerPlusKey);
    mVehicleFlags.Clear(kSteerMinusKey);
    if (mFrameProperties == nullptr) {
        return;
    }
    const float rate = Adjusted(static_cast<float>(mFrameProperties->movementFlightTurnSpeed));
    const int32_t limit = std::abs(FILE_LOCAL::Trunc(rate * dt));
    const int32_t old = orientation[2];
    const int32_t d = std::clamp(Wrap(GetBehaviorOrientation()[2] - old), -limit, limit);
    orientation[2] = FILE_LOCAL::MaskYaw(old + d);
    if (orientation[2] != old) {
        mVehicleFlags.Set(Wrap(old - orientation[2]) > 0 ? kSteerPlusKey : kSteerMinusKey);
    }
}

void ClientFrameVehicle::RechargeCapacitor(float dt) {
    if (mFrameBits.Test(kNoRecharge) || mFrameProperties == nullptr) {
        return;
    }
    mFlightCapacitor =
        std::min(mFlightCapacitor + dt * mFrameProperties->movementFlightCapacitorRechargeRate *
                                        FILE_LOCAL::ComponentFactor(GetFrameVehicle(),
                                                                    FILE_LOCAL::kComponentRecharge),
                 mFrameProperties->movementFlightCapacitorCapacity);
}

void ClientFrameVehicle::UpdateGroundSpeed(float dt) {
    if ((IsControlledLocally() && IsCrouched()) || mFrameBits.Test(kStandingUp) ||
        mFrameBits.Test(kCrouched)) {
        mStrafeDirection = 0.0f;
        mVehicleFlags.Clear(kStrafeLeftKey);
        mVehicleFlags.Clear(kStrafeRightKey);
    }
    UpdateGroundSpeedCommon(dt, false);
}

void ClientFrameVehicle::UpdateRemoteGroundSpeed(float dt) {
    if (GetGameObject()->IsDestroyed()) {
        mWalkSpeed = 0.0f;
        mStrafeSpeed = 0.0f;
        return;
    }
    UpdateGroundSpeedCommon(dt, true);
}

void ClientFrameVehicle::UpdateGroundSpeedCommon(float dt, bool remote) {
    using namespace FILE_LOCAL;
    const ClientVehicleProperties* vehicle = GetVehicleProperties();
    const FrameVehicle* frame = GetFrameVehicle();
    if (mFrameProperties == nullptr || vehicle == nullptr || frame == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrameProperties;
    const bool forward = mCruiseSpeed > 0.01f;
    const bool backward = mCruiseSpeed < -0.01f;
    float fwdMax = p.movementWalkForwardsSpeed * mSpeedScale * mForwardSpeedFactor * kKmhToMs;
    float bwdMax = p.movementWalkBackwardsSpeed * mSpeedScale * mBackwardSpeedFactor * kKmhToMs;
    float strafeMax = vehicle->strafeSpeed * mStrafeSpeedFactor * mSpeedScale * kKmhToMs;
    SetStateWord(kWordSideLeft, false);
    SetStateWord(kWordSideRight, false);
    mFrameBits.Clear(kIdleTimerRunning);
    bool bipedal = p.TestFrameFlag(ClientFrameVehicleProperties::kUseBipedalWhenWalking);
    if (frame->GetAutorunState() == kAutorunOn && !mFrameBits.Test(kSlipContact)) {
        // The run limits are kept in m/s.
        fwdMax = vehicle->maxForwardSpeed * mSpeedScale * mForwardSpeedFactor;
        bwdMax = vehicle->maxReverseSpeed * mSpeedScale * mBackwardSpeedFactor;
        bipedal = p.TestFrameFlag(ClientFrameVehicleProperties::kUseBipedalWhenRunning);
    }
    if (mFrameBits.Test(kEquipLocked)) {
        const float grief = GriefFactor();
        fwdMax *= grief;
        bwdMax *= grief;
        strafeMax *= grief;
    } else if (mFrameBits.Test(kSlipContact)) {
        fwdMax *= 0.5f;
        bwdMax *= 0.5f;
    }
    if (IsHackedSlow()) {
        fwdMax *= 0.5f;
        bwdMax *= 0.5f;
        strafeMax *= 0.5f;
    }
    const bool tracked = mBipedalTracker != nullptr && mFrameBits.Test(kNearOrLocal);
    if (tracked) {
        mFootContact = 0;
    }
    const float bipedalMax = p.bipedalMaxVelocityMultiplier * fwdMax;
    bool decayWalk = false;
    bool decayStrafe = true;
    if (forward || backward) {
        mIdleTime = 0.0f;
        if (bipedal && tracked) {
            bool downA = false;
            bool downB = false;
            mWalkSpeed = mBipedalTracker->Measure(forward, dt, downA, downB);
            mFootContact = (downA ? 1u : 0u) | (downB ? 2u : 0u);
            if (forward && !remote && mFrameState == kStateLanding) {
                Vector3d v;
                GetVelocityVector(v);
                mWalkSpeed = v.Length();
            }
            mWalkSpeed =
                forward ? std::min(mWalkSpeed, bipedalMax) : std::max(mWalkSpeed, -bipedalMax);
        } else if (forward) {
            mWalkSpeed =
                std::min(mWalkSpeed + RampStep(dt, vehicle->secondsToFullThrottle, fwdMax), fwdMax);
        } else {
            mWalkSpeed = std::max(
                mWalkSpeed - RampStep(dt, vehicle->secondsToFullReverseThrottle, bwdMax), -bwdMax);
        }
    } else if (std::fabs(mStrafeDirection) >= 0.001f) {
        mIdleTime = 0.0f;
        const float step = RampStep(dt, vehicle->secondsToMaxStrafe, strafeMax);
        if (mStrafeDirection > 0.001f) {
            SetStateWord(kWordSideLeft, true);
            mStrafeSpeed = std::min(mStrafeSpeed + step, strafeMax * mStrafeDirection);
        } else {
            SetStateWord(kWordSideRight, true);
            mStrafeSpeed = std::max(mStrafeSpeed - step, strafeMax * mStrafeDirection);
        }
        decayWalk = true;
        decayStrafe = false;
    } else {
        const bool steering = std::fabs(GetTurnValue()) > 0.01f;
        if (steering || mFrameBits.Test(kNoGround) || (!remote && mSlopeFactor <= 0.001f)) {
            mIdleTime = 0.0f;
        } else if (remote || (mAuxFlags & kAuxEvent10) != 0) {
            mIdleTime = std::min(mIdleTime + kIdleStep, kIdleMax);
            mFrameBits.Set(kIdleTimerRunning, mIdleTime < kIdleMax);
        } else {
            mFrameBits.Clear(kIdleTimerRunning);
        }
        decayWalk = true;
    }
    if (decayWalk) {
        mWalkSpeed = Toward(mWalkSpeed, 0.0f, dt * kStopRate * fwdMax);
    }
    if (decayStrafe) {
        mStrafeSpeed = Toward(mStrafeSpeed, 0.0f, dt * kStopRate * strafeMax);
    }
    mJets.UpdateJetEffects();
    RechargeCapacitor(dt);
}

void ClientFrameVehicle::UpdateFlightVelocity(float dt, const Vector3d& velocity,
                                              Vector3d& change) {
    FlightVelocityCommon(dt, velocity, change, false);
}

void ClientFrameVehicle::UpdateRemoteFlightVelocity(float dt, const Vector3d& velocity,
                                                    Vector3d& change) {
    FlightVelocityCommon(dt, velocity, change, true);
}

void ClientFrameVehicle::FlightVelocityCommon(float dt, const Vector3d& v, Vector3d& c,
                                              bool remote) {
    using namespace FILE_LOCAL;
    c = Vector3d();
    if (mFrameProperties == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrameProperties;
    const FrameVehicle* frame = GetFrameVehicle();
    float maxSpeed = p.movementFlightMaxSpeed * kKmhToMs;
    float accel =
        p.movementFlightSpeedIncrement * kKmhToMs * ComponentFactor(frame, kComponentThrust);
    float strafeAccel =
        p.movementFlightStrafeIncrement * kKmhToMs * ComponentFactor(frame, kComponentThrust);
    float climb =
        p.movementFlightElevationIncrement * kKmhToMs * ComponentFactor(frame, kComponentClimb);
    const bool forwardKey = mVehicleFlags.Test(kDriveForward);
    const bool backKey = mVehicleFlags.Test(kDriveReverse);
    const bool leftKey = mVehicleFlags.Test(kStrafeLeftKey);
    const bool rightKey = mVehicleFlags.Test(kStrafeRightKey);
    const bool moving = forwardKey || backKey || leftKey || rightKey;
    // The grief lock and the slowing virus scale the top speed and the
    // three increments alike.
    const float scale = Adjusted(1.0f);
    maxSpeed *= scale;
    accel *= scale;
    strafeAccel *= scale;
    climb *= scale;
    if (!remote) {
        SetStateWord(kWordSideLeft, false);
        SetStateWord(kWordSideRight, false);
    }
    if (moving) {
        float f = 0.0f;
        float s = 0.0f;
        if (remote) {
            // Both keys of a pair: forward and left win.
            f = forwardKey ? dt * accel : (backKey ? -dt * accel : 0.0f);
            s = leftKey ? dt * strafeAccel : (rightKey ? -dt * strafeAccel : 0.0f);
        } else {
            f = forwardKey && !backKey ? dt * accel : (backKey && !forwardKey ? -dt * accel : 0.0f);
            if (leftKey && !rightKey) {
                s = dt * strafeAccel;
                SetStateWord(kWordSideLeft, true);
            } else if (rightKey && !leftKey) {
                s = -dt * strafeAccel;
                SetStateWord(kWordSideRight, true);
            }
        }
        if (f != 0.0f && s != 0.0f) {
            f *= kDiagonal;
            s *= kDiagonal;
        }
        Matrix heading;
        heading.SetRotation(0, 0, mFlightHeading);
        const Vector3d world = heading.RotateVector(Vector3d(f, s, 0.0f));
        float hx = v.x + world.x;
        float hy = v.y + world.y;
        const float h = std::sqrt(hx * hx + hy * hy);
        if (h > maxSpeed && h > 0.0f) {
            hx *= maxSpeed / h;
            hy *= maxSpeed / h;
        }
        c.x = hx - v.x;
        c.y = hy - v.y;
    }
    if (!remote) {
        const float fallLimit = -p.movementFlightMaxDownwardVelocity * kKmhToMs;
        if (v.z < fallLimit) {
            c.z = fallLimit - v.z;
        }
    }
    const bool thrust = mFrameBits.Test(kThrustHeld);
    if (thrust || moving) {
        const float drainFactor = ComponentFactor(frame, kComponentDrain);
        if (thrust) {
            mFlightCapacitor -= dt * p.movementFlightCapacitorUseRate * drainFactor;
        }
        if (moving) {
            mFlightCapacitor -= dt * p.movementFlightCapacitorXymovementUseRate * drainFactor;
        }
        mFlightCapacitor = std::max(mFlightCapacitor, 0.0f);
        if (thrust) {
            mFrameBits.Set(kThrustLifted);
            if (mFlightCapacitor > 0.0f) {
                c.z += dt * climb;
            }
        }
    } else {
        // After the thrust the height above the ground is measured once the
        // frame hangs at the top of its climb (the fall a landing reads);
        // a frame driven elsewhere measures nothing.
        const float vz = GetGameObject()->GetVelocity().z;
        if (mFrameBits.Test(kThrustLifted) && (remote || (vz > -1.0f && vz <= 0.1f))) {
            if (!remote) {
                MeasureHeightAboveGround();
            }
            mFrameBits.Clear(kThrustLifted);
        }
        RechargeCapacitor(dt);
    }
    mJets.UpdateJetEffects();
}

void ClientFrameVehicle::MeasureHeightAboveGround() {
    const Vector3d at = GetGameObject()->GetPosition();
    GameObjectManager* objects = GetGameObject()->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    RayTraceHit hit;
    if (world != nullptr &&
        world->RayTrace(at, at - Vector3d(0.0f, 0.0f, FILE_LOCAL::kHeightProbe), 0,
                        FILE_LOCAL::kGroundMask, TraceFilter(), hit) &&
        hit.hit) {
        mHeightAboveGround = at.z - hit.hitPosition.z;
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    mHeightAboveGround = record != nullptr ? record->collisionZHeight[4] : -1.0f;
}

void ClientFrameVehicle::UpdateSlopeFactor(const Vector3d& v) {
    using FILE_LOCAL::Trunc;
    Matrix r;
    r.SetRotation(mTiltTarget.data());
    const Vector3d row0 = r.GetRow(0);
    const Vector3d row1 = r.GetRow(1);
    const Vector3d row2 = r.GetRow(2);
    const int32_t a =
        std::abs(Trunc(std::acos(std::clamp(row2.z, -1.0f, 1.0f)) * FILE_LOCAL::kUnitsPerRadian));
    mSlopeFactor = 1.0f;
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr) {
        return;
    }
    const int32_t maxA = Trunc(record->maxInclineAngle * kUnitsPerDegree);
    if (a > maxA) {
        mSlopeFactor = 0.0f;
        mIdleTime = 0.0f;
        return;
    }
    const int32_t minA = Trunc(record->minInclineAngle * kUnitsPerDegree);
    if (a <= minA) {
        return;
    }
    const float w = v.Length();
    const float k = v.x * row0.z + v.y * row1.z + v.z * row2.z;
    const float sinMin = std::sin(static_cast<float>(minA) * FILE_LOCAL::kRadiansPerUnit);
    const float sinMax = std::sin(static_cast<float>(maxA) * FILE_LOCAL::kRadiansPerUnit);
    if (w > 0.001f) {
        const float span = w * sinMin - w * sinMax;
        if (span != 0.0f) {
            mSlopeFactor = 1.0f - (w * sinMin - k) / span;
        }
    } else {
        mSlopeFactor = static_cast<float>(maxA - a) / static_cast<float>(maxA - minA);
    }
    mSlopeFactor = std::min(mSlopeFactor, 1.0f);
}

void ClientFrameVehicle::AddSpeedSample(const Vector3d& velocity) {
    while (mSpeedSamples.size() >= kMaxSpeedSamples) {
        mSpeedSampleSum -= mSpeedSamples.front();
        mSpeedSamples.pop_front();
    }
    const float speed = IsMovingBackward() ? -velocity.Length() : velocity.Length();
    mSpeedSamples.push_back(speed);
    mSpeedSampleSum += speed;
}

void ClientFrameVehicle::ClearSpeedSamples() {
    mSpeedSamples.clear();
    mSpeedSampleSum = 0.0f;
}

float ClientFrameVehicle::GetAverageSpeed() const {
    return mSpeedSamples.empty() ? 0.0f
                                 : mSpeedSampleSum / static_cast<float>(mSpeedSamples.size());
}

float ClientFrameVehicle::GetCapacitorFraction() const {
    const float capacity =
        mFrameProperties != nullptr ? mFrameProperties->movementFlightCapacitorCapacity : 0.0f;
    // A type without a capacity has nothing to show (ruling: no division by 0).
    return capacity > 0.0f ? mFlightCapacitor / capacity : 0.0f;
}

void ClientFrameVehicle::SetCapacitorFraction(float fraction) {
    const float capacity =
        mFrameProperties != nullptr ? mFrameProperties->movementFlightCapacitorCapacity : 0.0f;
    mFlightCapacitor = capacity * fraction;
}

void ClientFrameVehicle::UpdateAutorunTimer(float dt) {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr || mFrameProperties == nullptr) {
        return;
    }
    const int32_t state = frame->GetAutorunState();
    if (IsControllerEquipLocked() && state != kAutorunOff) {
        ShowHudKey("@Autorun_CancelingDueToEquipLock");
        frame->SetAutorunState(kAutorunOff);
        mAutorunTimer = 0.0f;
        return;
    }
    if (state == kAutorunRequested) {
        const float cap = mFrameProperties->fastTransitModeEnableTime;
        mAutorunTimer = std::min(mAutorunTimer + dt, cap);
        if (mAutorunTimer >= cap) {
            frame->SetAutorunState(kAutorunOn);
            if (IsControlledLocally()) {
                ShowHudKey("@AutorunEngage_BFM");
            }
        }
    } else if (state == kAutorunStopping) {
        mAutorunTimer = std::max(mAutorunTimer - dt, 0.0f);
        if (mAutorunTimer <= 0.0f) {
            frame->SetAutorunState(kAutorunOff);
            if (IsControlledLocally()) {
                ShowHudKey("@AutorunDisengage_BFM");
            }
        }
    }
}

void ClientFrameVehicle::ClearDriveKeys(bool keepHeld) {
    mVehicleFlags.Clear(kCruiseMode);
    mVehicleFlags.Clear(kDriveReverse);
    mVehicleFlags.Clear(kDriveForward);
    mFrameBits.Clear(kJumpRequested);
    mFrameBits.Clear(kThrustHeld);
    if (keepHeld) {
        if (!mFrameBits.Test(62)) {
            mVehicleFlags.Clear(kStrafeLeftKey);
            mVehicleFlags.Clear(kStrafeRightKey);
            mStrafeDirection = 0.0f;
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
    if (level - at.z < record->waterMaxDragDepth) {
        return true;
    }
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
    if (KorvaneGame* game = Session()) {
        game->PrintChatLine(key);
    }
}
