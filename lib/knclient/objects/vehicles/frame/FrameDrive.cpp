// The frame's walk and flight state and the model's helpers that step it:
// the grief and virus slow-downs, the capacitor's recharge, the common part
// of the ground speed and flight velocity steps, the height above the
// ground, the autorun timer and the hit slow-down's ramp.
#include "knclient/objects/vehicles/frame/FrameDrive.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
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

// One over the square root of two. Scaling both the forward and the sideways increment by it keeps
// a diagonal push from being stronger than a straight one.
constexpr float kDiagonal = 0.70710677f;
constexpr float kGriefDefault = 0.1f;
constexpr int32_t kScrambledHack = 6;
// Added once per step and not scaled by dt, so going from 0 to kIdleMax takes about 200 idle steps
// whatever the frame rate.
constexpr float kIdleStep = 0.01f;
constexpr float kIdleMax = 2.0f;
// Full-speed fractions lost per second while stopping: a walk at its limit reaches zero in about a
// third of a second.
constexpr float kStopRate = 3.0f;
constexpr float kHeightProbe = 500.0f;
constexpr uint32_t kGroundMask = 3;
// Components whose factors scale the capacitor recharge, its drain, the
// flight increments and the climb.
constexpr int32_t kComponentRecharge = 3;
constexpr int32_t kComponentDrain = 4;
constexpr int32_t kComponentThrust = 6;
constexpr int32_t kComponentClimb = 8;

// How far a value ramps toward its limit in dt: a time of 0 or less
// reaches the limit at once.
float RampStep(float dt, float seconds, float limit) {
    // With 4 seconds to full speed, a limit of 20 and dt 0.1 the step is 0.5. The huge step for a
    // time of 0 overshoots on purpose, so callers must clamp the sum to their limit.
    return seconds > 0.0f ? dt / seconds * limit : std::fabs(limit) + 1.0e9f;
}

// Moves by at most step and stops exactly on the target, so a decaying speed can't swing past zero
// and change sign.
float Toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Without a frame the factor is a neutral 1, so the products it enters stay unchanged.
float ComponentFactor(const FrameVehicle* frame, int32_t component) {
    return frame != nullptr ? frame->GetModifier(component) : 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Keeps a reference to its owner, so the frame must outlive it. Both states start as none, so the
// first SetFrameState leaves a defined previous state.
FrameDrive::FrameDrive(ClientFrameVehicle& frame)
    : mFrame(frame),
      mFrameState(ClientFrameVehicle::kStateNone),
      mPreviousFrameState(ClientFrameVehicle::kStateNone) {}

// The throttle comes from the session's game properties. With no session or no properties yet, the
// file's default of 0.1 stands in.
float FrameDrive::GriefFactor() const {
    const SessionFace* game = mFrame.Session();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    return properties != nullptr ? properties->griefThrottleMax : FILE_LOCAL::kGriefDefault;
}

bool FrameDrive::IsHackedSlow() const {
    return mFrame.GetGameObject()->IsHackedWith(FILE_LOCAL::kScrambledHack);
}

// The two slow-downs multiply: with a grief factor of 0.1, a rate of 10 becomes 1 under the lock
// and 0.5 when the frame is hacked as well.
float FrameDrive::Adjusted(float rate) const {
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kEquipLocked)) {
        rate *= GriefFactor();
    }
    if (IsHackedSlow()) {
        rate *= 0.5f;
    }
    return rate;
}

// Only the upper end is clamped here, since a recharge just adds; the drain in
// FlightVelocityCommon holds the lower end at 0. A charge already above the capacity is cut to it.
void FrameDrive::RechargeCapacitor(float dt) {
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kNoRecharge) ||
        mFrame.mFrameProperties == nullptr) {
        return;
    }
    mFlightCapacitor = std::min(
        mFlightCapacitor + dt * mFrame.mFrameProperties->movementFlightCapacitorRechargeRate *
                               FILE_LOCAL::ComponentFactor(mFrame.GetFrameVehicle(),
                                                           FILE_LOCAL::kComponentRecharge),
        mFrame.mFrameProperties->movementFlightCapacitorCapacity);
}

// Steps the walk and strafe speeds in m/s. One of three cases applies, in this order: cruising,
// strafing, idling. Whichever speed the case doesn't drive decays toward zero. The limits must be
// final before the cases run, because ramps, caps and decay are all derived from them.
void FrameDrive::UpdateGroundSpeedCommon(float dt, bool remote) {
    using namespace FILE_LOCAL;
    const ClientVehicleProperties* vehicle = mFrame.GetVehicleProperties();
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    // Leaves the speeds as they were and skips the jets and the recharge too.
    if (mFrame.mFrameProperties == nullptr || vehicle == nullptr || frame == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrame.mFrameProperties;
    // The dead band of 0.01 keeps a nearly centred throttle from counting as driving; inside it
    // the strafe and idle cases get their turn.
    const bool forward = mFrame.mCruiseSpeed > 0.01f;
    const bool backward = mFrame.mCruiseSpeed < -0.01f;
    float fwdMax = p.movementWalkForwardsSpeed * mSpeedScale * mForwardSpeedFactor *
                   ClientFrameVehicle::kKmhToMs;
    float bwdMax = p.movementWalkBackwardsSpeed * mSpeedScale * mBackwardSpeedFactor *
                   ClientFrameVehicle::kKmhToMs;
    float strafeMax =
        vehicle->strafeSpeed * mStrafeSpeedFactor * mSpeedScale * ClientFrameVehicle::kKmhToMs;
    // Cleared on each step and set again only by the strafe case, so a released strafe leaves no
    // side word behind.
    mFrame.SetStateWord(ClientFrameVehicle::kWordSideLeft, false);
    mFrame.SetStateWord(ClientFrameVehicle::kWordSideRight, false);
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kIdleTimerRunning);
    bool bipedal = p.TestFrameFlag(ClientFrameVehicleProperties::kUseBipedalWhenWalking);
    // Autorun swaps the walk limits for the run limits but leaves the strafe limit alone. During a
    // slip contact the walk limits stay in force even with autorun on.
    if (frame->GetAutorunState() == ClientFrameVehicle::kAutorunOn &&
        !mFrame.mFrameBits.Test(ClientFrameVehicle::kSlipContact)) {
        // The run limits are kept in m/s.
        fwdMax = vehicle->maxForwardSpeed * mSpeedScale * mForwardSpeedFactor;
        bwdMax = vehicle->maxReverseSpeed * mSpeedScale * mBackwardSpeedFactor;
        bipedal = p.TestFrameFlag(ClientFrameVehicleProperties::kUseBipedalWhenRunning);
    }
    // The lock takes precedence over the slip, so their factors don't combine. A slip halves the
    // walk limits only and leaves strafing at full speed.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kEquipLocked)) {
        const float grief = GriefFactor();
        fwdMax *= grief;
        bwdMax *= grief;
        strafeMax *= grief;
    } else if (mFrame.mFrameBits.Test(ClientFrameVehicle::kSlipContact)) {
        fwdMax *= 0.5f;
        bwdMax *= 0.5f;
    }
    // Applied on top of either slow-down above: a grief factor of 0.1 ends up as 0.05.
    if (IsHackedSlow()) {
        fwdMax *= 0.5f;
        bwdMax *= 0.5f;
        strafeMax *= 0.5f;
    }
    const bool tracked = mFrame.mBipedalTracker != nullptr &&
                         mFrame.mFrameBits.Test(ClientFrameVehicle::kNearOrLocal);
    // Clears last step's contact, so the bits hold only what the tracker reports in this step. An
    // untracked frame keeps the bits it was given through SetFootContact.
    if (tracked) {
        mFootContact = 0;
    }
    // Taken after the slow-downs, so the cap on the measured stride speed shrinks together with
    // fwdMax.
    const float bipedalMax = p.bipedalMaxVelocityMultiplier * fwdMax;
    bool decayWalk = false;
    // Strafing is the only case that turns this off, so cruising forward or backward bleeds off
    // any strafe speed.
    bool decayStrafe = true;
    if (forward || backward) {
        mIdleTime = 0.0f;
        if (bipedal && tracked) {
            bool downA = false;
            bool downB = false;
            // The legs set the pace here: the speed is measured from the stride and not ramped.
            // Both feet down gives contact bits of 3.
            mWalkSpeed = mFrame.mBipedalTracker->Measure(forward, dt, downA, downB);
            mFootContact = (downA ? 1u : 0u) | (downB ? 2u : 0u);
            // While landing, the body's real speed replaces the stride's measure; the cap below
            // still applies to it.
            if (forward && !remote && mFrameState == ClientFrameVehicle::kStateLanding) {
                Vector3d v;
                mFrame.GetVelocityVector(v);
                mWalkSpeed = v.Length();
            }
            mWalkSpeed =
                forward ? std::min(mWalkSpeed, bipedalMax) : std::max(mWalkSpeed, -bipedalMax);
        } else if (forward) {
            // The minimum also cuts a speed above the limit at once, for example when a slow-down
            // has just lowered fwdMax.
            mWalkSpeed =
                std::min(mWalkSpeed + RampStep(dt, vehicle->secondsToFullThrottle, fwdMax), fwdMax);
        } else {
            // Walking backwards is a negative speed, so the positive step is subtracted and the
            // cap is the lower bound.
            mWalkSpeed = std::max(
                mWalkSpeed - RampStep(dt, vehicle->secondsToFullReverseThrottle, bwdMax), -bwdMax);
        }
    } else if (std::fabs(mStrafeDirection) >= 0.001f) {
        mIdleTime = 0.0f;
        const float step = RampStep(dt, vehicle->secondsToMaxStrafe, strafeMax);
        // A positive direction is left. The direction scales the cap but not the step: with
        // strafeMax 10 and a direction of 0.5 the speed stops at 5, reached in half the time.
        if (mStrafeDirection > 0.001f) {
            mFrame.SetStateWord(ClientFrameVehicle::kWordSideLeft, true);
            mStrafeSpeed = std::min(mStrafeSpeed + step, strafeMax * mStrafeDirection);
        } else {
            mFrame.SetStateWord(ClientFrameVehicle::kWordSideRight, true);
            mStrafeSpeed = std::max(mStrafeSpeed - step, strafeMax * mStrafeDirection);
        }
        decayWalk = true;
        decayStrafe = false;
    } else {
        const bool steering = std::fabs(mFrame.GetTurnValue()) > 0.01f;
        // Turning or having no ground under the frame restarts the idle time; for a frame that
        // isn't remote, so does a slope factor near zero.
        if (steering || mFrame.mFrameBits.Test(ClientFrameVehicle::kNoGround) ||
            (!remote && mSlopeFactor <= 0.001f)) {
            mIdleTime = 0.0f;
        } else if (remote || (mFrame.mAuxFlags & ClientFrameVehicle::kAuxEvent10) != 0) {
            mIdleTime = std::min(mIdleTime + kIdleStep, kIdleMax);
            // The bit is up only while the time is still growing, and it drops on the step that
            // reaches kIdleMax.
            mFrame.mFrameBits.Set(ClientFrameVehicle::kIdleTimerRunning, mIdleTime < kIdleMax);
        } else {
            // Here the idle time neither grows nor resets; it holds its value.
            mFrame.mFrameBits.Clear(ClientFrameVehicle::kIdleTimerRunning);
        }
        decayWalk = true;
    }
    if (decayWalk) {
        // The rate follows the limit after slow-downs, so a slowed frame also needs the same third
        // of a second to stop from its limit.
        mWalkSpeed = Toward(mWalkSpeed, 0.0f, dt * kStopRate * fwdMax);
    }
    if (decayStrafe) {
        mStrafeSpeed = Toward(mStrafeSpeed, 0.0f, dt * kStopRate * strafeMax);
    }
    mFrame.mJets.UpdateJetEffects();
    RechargeCapacitor(dt);
}

// Leaves v alone and returns the change for this step in c; the caller's velocity plus c is the
// new one. Lift, drive and fall limit are worked out separately and meet only in c.
void FrameDrive::FlightVelocityCommon(float dt, const Vector3d& v, Vector3d& c, bool remote) {
    using namespace FILE_LOCAL;
    // Cleared before the early return, so missing properties mean no change instead of a stale
    // one.
    c = Vector3d();
    if (mFrame.mFrameProperties == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrame.mFrameProperties;
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    float maxSpeed = p.movementFlightMaxSpeed * ClientFrameVehicle::kKmhToMs;
    float accel = p.movementFlightSpeedIncrement * ClientFrameVehicle::kKmhToMs *
                  ComponentFactor(frame, kComponentThrust);
    float strafeAccel = p.movementFlightStrafeIncrement * ClientFrameVehicle::kKmhToMs *
                        ComponentFactor(frame, kComponentThrust);
    float climb = p.movementFlightElevationIncrement * ClientFrameVehicle::kKmhToMs *
                  ComponentFactor(frame, kComponentClimb);
    const bool forwardKey = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kDriveForward);
    const bool backKey = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kDriveReverse);
    const bool leftKey = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey);
    const bool rightKey = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey);
    const bool moving = forwardKey || backKey || leftKey || rightKey;
    // The grief lock and the slowing virus scale the top speed and the
    // three increments alike.
    const float scale = Adjusted(1.0f);
    maxSpeed *= scale;
    accel *= scale;
    strafeAccel *= scale;
    climb *= scale;
    // Only the locally stepped frame derives its side words from the keys here; a remote frame
    // keeps the words it has.
    if (!remote) {
        mFrame.SetStateWord(ClientFrameVehicle::kWordSideLeft, false);
        mFrame.SetStateWord(ClientFrameVehicle::kWordSideRight, false);
    }
    if (moving) {
        float f = 0.0f;
        float s = 0.0f;
        if (remote) {
            // Both keys of a pair: forward and left win.
            f = forwardKey ? dt * accel : (backKey ? -dt * accel : 0.0f);
            s = leftKey ? dt * strafeAccel : (rightKey ? -dt * strafeAccel : 0.0f);
        } else {
            // Unlike the remote case, opposite keys cancel each other here.
            f = forwardKey && !backKey ? dt * accel : (backKey && !forwardKey ? -dt * accel : 0.0f);
            if (leftKey && !rightKey) {
                s = dt * strafeAccel;
                mFrame.SetStateWord(ClientFrameVehicle::kWordSideLeft, true);
            } else if (rightKey && !leftKey) {
                s = -dt * strafeAccel;
                mFrame.SetStateWord(ClientFrameVehicle::kWordSideRight, true);
            }
        }
        if (f != 0.0f && s != 0.0f) {
            f *= kDiagonal;
            s *= kDiagonal;
        }
        Matrix heading;
        // Turns the push from the frame's axes, x forward and y left, into world axes about the
        // vertical.
        heading.SetRotation(0, 0, mFrame.mFlightHeading);
        const Vector3d world = heading.RotateVector(Vector3d(f, s, 0.0f));
        float hx = v.x + world.x;
        float hy = v.y + world.y;
        const float h = std::sqrt(hx * hx + hy * hy);
        // Limits the resulting horizontal speed and not the push: at 30 with a top speed of 30, a
        // push of 2 straight ahead gives 32, is scaled back to 30, and the change is 0.
        if (h > maxSpeed && h > 0.0f) {
            hx *= maxSpeed / h;
            hy *= maxSpeed / h;
        }
        c.x = hx - v.x;
        c.y = hy - v.y;
    }
    if (!remote) {
        const float fallLimit = -p.movementFlightMaxDownwardVelocity * ClientFrameVehicle::kKmhToMs;
        // Falling at 60 with a limit of 50 gives a change of +10, which brings the fall back to
        // the limit in one step.
        if (v.z < fallLimit) {
            c.z = fallLimit - v.z;
        }
    }
    const bool thrust = mFrame.mFrameBits.Test(ClientFrameVehicle::kThrustHeld);
    // Thrust and horizontal movement each drain the capacitor and add up when both are held. It
    // recharges only when neither is.
    if (thrust || moving) {
        const float drainFactor = ComponentFactor(frame, kComponentDrain);
        if (thrust) {
            mFlightCapacitor -= dt * p.movementFlightCapacitorUseRate * drainFactor;
        }
        if (moving) {
            mFlightCapacitor -= dt * p.movementFlightCapacitorXymovementUseRate * drainFactor;
        }
        // Must come before the lift below: a charge drained to 0 in this step gives no climb.
        mFlightCapacitor = std::max(mFlightCapacitor, 0.0f);
        if (thrust) {
            mFrame.mFrameBits.Set(ClientFrameVehicle::kThrustLifted);
            if (mFlightCapacitor > 0.0f) {
                c.z += dt * climb;
            }
        }
    } else {
        // After the thrust the height above the ground is measured once the
        // frame hangs at the top of its climb (the fall a landing reads);
        // a frame driven elsewhere waits for the top alike but measures
        // nothing.
        const float vz = mFrame.GetGameObject()->GetVelocity().z;
        // The vertical speed passes through this narrow band near the top of the climb. Clearing
        // the bit afterwards limits the measurement to one per thrust.
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kThrustLifted) && vz > -1.0f && vz <= 0.1f) {
            if (!remote) {
                MeasureHeightAboveGround();
            }
            mFrame.mFrameBits.Clear(ClientFrameVehicle::kThrustLifted);
        }
        RechargeCapacitor(dt);
    }
    mFrame.mJets.UpdateJetEffects();
}

// Traces straight down from the frame's position: at height 120 over ground at 95 the result is
// 25.
void FrameDrive::MeasureHeightAboveGround() {
    const Vector3d at = mFrame.GetGameObject()->GetPosition();
    GameObjectManager* objects = mFrame.GetGameObject()->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    RayTraceHit hit;
    if (world != nullptr &&
        world->RayTrace(at, at - Vector3d(0.0f, 0.0f, FILE_LOCAL::kHeightProbe), 0,
                        FILE_LOCAL::kGroundMask, mFrame.TraceFilter(), hit) &&
        hit.hit) {
        mHeightAboveGround = at.z - hit.hitPosition.z;
        return;
    }
    const Vehicle* vehicle = mFrame.GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // Reached without an engine or when the probe finds no ground: the height falls back to the
    // vehicle record, or to -1 without one.
    mHeightAboveGround = record != nullptr ? record->collisionZHeight[4] : -1.0f;
}

// The fraction isn't clamped, so callers must pass 0 to 1. Without properties the charge becomes
// 0.
void FrameDrive::SetCapacitorFraction(float fraction) {
    const float capacity = mFrame.mFrameProperties != nullptr
                               ? mFrame.mFrameProperties->movementFlightCapacitorCapacity
                               : 0.0f;
    mFlightCapacitor = capacity * fraction;
}

// One timer serves both directions: it counts up while autorun is requested and back down while it
// is stopping. With an enable time of 3, a full stop from a timer of 3 takes 3 seconds, and an
// interrupted one only what had built up.
void FrameDrive::UpdateAutorunTimer(float dt) {
    FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (frame == nullptr || mFrame.mFrameProperties == nullptr) {
        return;
    }
    const int32_t state = frame->GetAutorunState();
    // The lock ends autorun at once, with no countdown, and zeroes the timer so that a later
    // request starts from the beginning.
    if (mFrame.IsControllerEquipLocked() && state != ClientFrameVehicle::kAutorunOff) {
        mFrame.ShowHudKey("@Autorun_CancelingDueToEquipLock");
        frame->SetAutorunState(ClientFrameVehicle::kAutorunOff);
        mAutorunTimer = 0.0f;
        return;
    }
    if (state == ClientFrameVehicle::kAutorunRequested) {
        const float cap = mFrame.mFrameProperties->fastTransitModeEnableTime;
        // Capping the timer keeps a later stop from lasting longer than the enable time. A cap of
        // 0 engages on the first step.
        mAutorunTimer = std::min(mAutorunTimer + dt, cap);
        if (mAutorunTimer >= cap) {
            frame->SetAutorunState(ClientFrameVehicle::kAutorunOn);
            if (mFrame.IsControlledLocally()) {
                mFrame.ShowHudKey("@AutorunEngage_BFM");
            }
        }
    } else if (state == ClientFrameVehicle::kAutorunStopping) {
        mAutorunTimer = std::max(mAutorunTimer - dt, 0.0f);
        if (mAutorunTimer <= 0.0f) {
            frame->SetAutorunState(ClientFrameVehicle::kAutorunOff);
            if (mFrame.IsControlledLocally()) {
                mFrame.ShowHudKey("@AutorunDisengage_BFM");
            }
        }
    }
}

void FrameDrive::RampHitSpeed(float dt, float& x, float& y) {
    if (!mFrame.mFrameBits.Test(ClientFrameVehicle::kContactWindow)) {
        return;
    }
    mHitSpeedFactor += dt;
    if (mHitSpeedFactor >= 1.0f) {
        mHitSpeedFactor = 1.0f;
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kContactWindow);
    }
    x *= mHitSpeedFactor;
    y *= mHitSpeedFactor;
}
