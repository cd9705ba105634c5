/*
 * Carries a vehicle between network reports by predicting where it should be now and steering it
 * there, or placing it there when it is too far off. The target state holds the reported position,
 * velocity and angles, while the start angles hold the orientation shown so far and turn toward
 * the target ones. Update sets the constraints, blends the orientation, predicts along a line or
 * an arc by vehicle kind, and then moves the vehicle. PreStep and NetworkPreMotion must run before
 * that, and PostMotion closes the step even when nothing moved. For a vehicle simulated by this
 * client the flow turns round: the reference is taken from the vehicle.
 */
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/game/parts/KorvaneGameMounting.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

using Bit = VehicleBehaviorOwner::MotionBit;

// Applied to the frame speeds below: 72 km/h becomes about 20 m/s.
constexpr float kKmhToMs = 0.27778f;
constexpr float kGravity = 9.81f;
// A frame's step counts as finished once the target lies this near.
constexpr float kStepReached = 0.5f;
// Client flag bits that keep a battle frame's own animation step.
constexpr uint32_t kFrameAnimationBlockA = 0;
constexpr uint32_t kFrameAnimationBlockB = 7;
// The vehicle's flag that holds it in place like a locally simulated one.
constexpr uint32_t kHeldFlag = 24;
// The client debug word's bit that marks every remote vehicle's predicted point.
constexpr uint32_t kDebugPredictionBit = 0x1000;
constexpr uint32_t kPredictionColour = 0xFFFF0000u;
constexpr float kPredictionMarkValue = 2.5f;

uint32_t Now() {
    return GameClock::Get()->now;
}

// States 8 to 10, 0 and everything from 15 up do not count, so Update gives them no force against
// gravity.
bool IsFlying(int32_t state) {
    return (state >= 1 && state <= 7) || (state >= 11 && state <= 14);
}

// The vehicle the player sits in; null on foot.
ClientVehicle* PlayerVehicle(SessionFace* game) {
    // Any link may be missing: no session, no avatar, or an avatar without a parent ends in null
    // before the kind test.
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    GameObject* container = avatar != nullptr ? avatar->GetParent() : nullptr;
    if (container == nullptr || !container->IsKindOf(ObjectClassId::Vehicle)) {
        return nullptr;
    }
    return As<ClientVehicle>(ClientGameObject::Of(container));
}

// Looks at cargo mount 0 alone; an object that is no Vehicle, or has no such mount, counts as
// carrying nothing.
bool CarriesCargo(const GameObject& shared) {
    const auto* vehicle = As<const Vehicle>(&shared);
    const VehicleCargoMountPoint* first = vehicle != nullptr ? vehicle->GetCargoMount(0) : nullptr;
    return first != nullptr && !first->IsFree();
}

void MarkPrediction(const Vector3d& point) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine != nullptr && (ClientSettings::Get().debugFlags & kDebugPredictionBit) != 0) {
        engine->DrawPoint(point, kPredictionColour, kPredictionMarkValue);
    }
}

// Moves an angle toward a target by at most the limit along the shorter way.
int32_t TurnToward(int32_t angle, int32_t target, int32_t limit) {
    // On the circle of 16384 units, angle 100 with target 16300 and limit 50 differs by -184, is
    // held to -50 and gives 50. The limit must not be negative, because std::clamp needs its low
    // bound at or below the high one.
    const int32_t difference = AngleDifference(target, angle);
    const int32_t step = std::clamp(difference, -limit, limit);
    return MaskHeading(angle + step);
}

}  // namespace FILE_LOCAL
}  // namespace

void NetworkVehicleBehavior::Attach(ClientGameObject* owner) {
    VehicleBehavior::Attach(owner);
    mClient = As<ClientVehicle>(owner);
    // TakeSharedState reads mOwner without a null test, so a null owner has to leave here.
    if (owner == nullptr) {
        return;
    }
    const GameObject& shared = *owner->GetGameObject();
    if (Physics_C* physics = owner->GetPhysics()) {
        physics->ConstrainOrientation(true);
        physics->SyncConstraintToBody(true, true, true, false);
        physics->SetVelocityVector(shared.GetVelocity());
    }
    owner->SetVelocityVector(shared.GetVelocity());
    TakeSharedState();
}

// Makes start and target equal, so blending has nothing to turn until the target changes. The
// speed is a vector's length and so never negative; direction of travel has to come from the
// velocity itself. The caller must make sure mOwner is set.
void NetworkVehicleBehavior::TakeSharedState() {
    const GameObject& shared = *mOwner->GetGameObject();
    mTargetPosition = mStartPosition = shared.GetPosition();
    mTargetVelocity = mStartVelocity = shared.GetVelocity();
    mTargetAngles = mStartAngles = shared.GetOrientation();
    EulerToQuaternion(mTargetAngles.data(), mTargetRotation);
    mStartRotation = mTargetRotation;
    mSpeed = mTargetVelocity.Length();
}

void NetworkVehicleBehavior::Snapshot() {
    if (mOwner == nullptr) {
        return;
    }
    mSnapshotTime = FILE_LOCAL::Now();
    TakeSharedState();
    if (mVehicle != nullptr) {
        mVehicle->SetCurrentSpeed(mSpeed);
    }
    // With both times equal, Update sees no new message and counts the elapsed time from here, so
    // prediction starts at the reported position.
    mPacketTime = mSnapshotTime;
}

bool NetworkVehicleBehavior::Update(float dt) {
    // Cleared ahead of every return, so a step that neither places nor steers never keeps the last
    // step's answer.
    mPlaced = mSteered = false;
    if (mClient == nullptr) {
        return true;
    }
    ClientVehicle& vehicle = *mClient;
    GameObject& shared = *vehicle.GetGameObject();
    Physics_C* physics = vehicle.GetPhysics();
    SessionFace* game = vehicle.Session();
    const bool frame = shared.IsKindOf(ObjectClassId::FrameVehicle);
    const bool flight = shared.IsKindOf(ObjectClassId::FlightVehicle);
    if (frame && !vehicle.TestFlag(FILE_LOCAL::kFrameAnimationBlockA) &&
        !vehicle.TestFlag(FILE_LOCAL::kFrameAnimationBlockB)) {
        vehicle.AdvanceAnimation(dt);
    }
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    const bool connected = host != nullptr && host->IsWorldConnected();
    const bool simulatedHere = game != nullptr && game->Mounting().IsDrivenVehicle(&shared);
    // Frames, spitfire turrets and an unconnected world keep the constraint they already have.
    if (physics != nullptr && !frame && !IsSpitfireTurret(vehicle.GetKind()) && connected) {
        ClientVehicle* playerVehicle = FILE_LOCAL::PlayerVehicle(game);
        if (simulatedHere || vehicle.TestVehicleFlag(FILE_LOCAL::kHeldFlag) ||
            (playerVehicle != nullptr && playerVehicle->GetImpacts().HasContactWith(&shared))) {
            // Zero is what an unfrozen local vehicle uses for position, so a vehicle touching the
            // player's own, held by its flag or simulated here is not pulled by the constraint
            // during the contact. Others get values between that and the 1.0 of a frozen vehicle.
            physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
            physics->ConstrainOrientation(0.0f, 0.0f, 0.0f);
        } else {
            physics->ConstrainPosition(0.3f, 0.3f, 0.3f);
            physics->ConstrainOrientation(0.75f, 0.75f, 1.0f);
        }
    }
    vehicle.PreStep(dt);
    vehicle.NetworkPreMotion(dt);

    bool result = false;
    // The tests that follow can only take movement away, so their order does not matter. The
    // result becomes true for an inactive or suspended behaviour alone; a blocked, contained or
    // shuttle vehicle stays still and still returns false.
    bool mayMove = !vehicle.IsMovementBlocked();
    if (!mActive || mSuspended) {
        mayMove = false;
        result = true;
    }
    const GameObject* container = shared.GetParent();
    if (container != nullptr && (container->IsKindOf(ObjectClassId::Building) ||
                                 container->IsKindOf(ObjectClassId::FlightVehicle))) {
        mayMove = false;
    }
    if (vehicle.GetKind() == kVehicleOrbitalShuttle) {
        mayMove = false;
    }
    // The reference is renewed on each such step, so when this client stops moving the vehicle,
    // prediction resumes from where it is and not from an old report. This path returns early and
    // therefore has to call PostMotion itself.
    if (simulatedHere) {
        // This client moves it: the reference follows the vehicle.
        mSnapshotTime = FILE_LOCAL::Now();
        TakeSharedState();
        mPacketTime = mSnapshotTime;
        if (physics != nullptr) {
            physics->SyncConstraintToBody(true, true, false, true);
        }
        vehicle.PostMotion(dt);
        return result;
    }
    if (mayMove) {
        // The clock counts milliseconds: 250 becomes 0.25 s. The blend factor stops at 1, which is
        // the target orientation, so a late message does not turn the vehicle past it.
        const float elapsed = static_cast<float>(FILE_LOCAL::Now() - mPacketTime) * 0.001f;
        const float factor = std::min(elapsed * kBlendRate, 1.0f);
        Quaternion rotation;
        if (frame) {
            TurnFrameOrientation(dt, elapsed, rotation);
        } else {
            BlendOrientation(factor, rotation);
        }
        // The cap keeps a vehicle whose reports stop from running on without end: its predicted
        // point comes to rest. The elapsed time stays uncapped, since the frame turning above
        // needs it.
        float t = std::min(elapsed, kMaxPrediction);
        Prediction prediction;
        if (frame) {
            t = std::min(t, kMaxFramePrediction);
            prediction = PredictFramePosition(t);
        } else if (flight) {
            prediction = PredictFlightPosition(t);
            // Without a body (not made yet, or far off) the shared object's
            // own velocity is all there is to know.
            Vector3d velocity = shared.GetVelocity();
            if (physics != nullptr) {
                physics->GetVelocityVector(velocity);
            }
            vehicle.SetReferencePoint(velocity);
        } else {
            prediction = PredictGroundPosition(t);
        }
        const Vector3d& target = prediction.position;
        mLastTarget = target;
        FILE_LOCAL::MarkPrediction(target);
        // Twice the distance, compared with snap in the same measure: a snap of 20 is passed once
        // the vehicle is more than 10 away.
        float error = 2.0f * (target - shared.GetPosition()).Length();
        const bool newMessage = mPacketTime != mSnapshotTime;
        if (error > prediction.snap) {
            // Too far off to steer: placed at once, and never steered.
            error = prediction.snap;
            // Carried cargo makes no difference here, unlike in the steering branch: an aircraft
            // without a new message is not placed.
            if (newMessage || frame) {
                shared.SetPosition(target);
                if (physics != nullptr) {
                    (void)physics->SetOrientation(mStartAngles.data());
                }
                vehicle.SetVelocityVector(mTargetVelocity);
                vehicle.OnPlaced();
                mPlaced = true;
            }
        } else {
            // The error becomes the speed scale, so a vehicle further behind is driven faster: 3
            // away gives 6, while 0.2 away gives 0.4 and is raised to 1.
            error = std::max(error, 1.0f);
            if (newMessage || frame || (flight && FILE_LOCAL::CarriesCargo(shared))) {
                mSteered = true;
                vehicle.MoveTo(target, 0.0f, 1.0f, 0.0f);
                vehicle.GetMotion().SetSpeedScale(error);
                vehicle.SetCurrentSpeed(mSpeed);
                if (vehicle.IsTreaded()) {
                    // Both thrust bits are cleared first so that at most one is set: which one
                    // depends on the side the blended heading lies on, and within the threshold
                    // the turn input is used instead.
                    const int32_t d = AngleDifference(mStartAngles[2], shared.GetOrientation()[2]);
                    vehicle.SetMotionBit(FILE_LOCAL::Bit::kForwardThrust, false);
                    vehicle.SetMotionBit(FILE_LOCAL::Bit::kReverseThrust, false);
                    if (static_cast<float>(d) > kTreadTurnThreshold) {
                        vehicle.SetMotionBit(FILE_LOCAL::Bit::kForwardThrust, true);
                    } else if (static_cast<float>(d) < -kTreadTurnThreshold) {
                        vehicle.SetMotionBit(FILE_LOCAL::Bit::kReverseThrust, true);
                    } else {
                        vehicle.SetTurnValue(mTurnInput);
                    }
                }
                vehicle.MotionStep(dt, 1.0f, 0);
                // Done after MotionStep, so the blended orientation stands over any turn the step
                // made. A frame takes only the heading, and an auto-targeting vehicle keeps its
                // own orientation.
                if (!shared.IsAutoTargeting()) {
                    if (frame) {
                        vehicle.SetBodyYaw(mStartAngles[2]);
                    } else {
                        shared.SetOrientation(mStartAngles[0], mStartAngles[1], mStartAngles[2]);
                    }
                }
                if (flight && physics != nullptr &&
                    FILE_LOCAL::IsFlying(vehicle.GetFlightState())) {
                    // Hovering aircraft hold their height against gravity.
                    if (physics->IsPrimaryBodyEnabled()) {
                        // The force equals the weight: a mass of 1000 gets 9810 along z. It is
                        // added on each steered step; when the primary body is disabled the part
                        // forces are reset instead.
                        physics->AddPartForce(physics->GetRootPart(), 0.0f, 0.0f,
                                              physics->GetMass() * FILE_LOCAL::kGravity);
                    } else {
                        physics->ResetPartForces(physics->GetRootPart());
                    }
                }
            }
        }
        // Holds the bounded, doubled value used for steering, not the plain distance.
        mLastError = error;
    }
    // Stands outside the movement branch, so an aircraft that may not move still gets its reported
    // speed.
    if (flight) {
        vehicle.SetFlightSpeed(mSpeed);
    }
    vehicle.PostMotion(dt);
    return result;
}

NetworkVehicleBehavior::Prediction NetworkVehicleBehavior::PredictGroundPosition(float t) const {
    Prediction out;
    out.minimum = kGroundMinimum;
    // The snap limit grows with speed, since a fast vehicle strays further between reports: 10 m/s
    // adds 20 to the minimum, which is 10 more in distance.
    out.snap = 2.0f * mSpeed + kGroundMinimum;
    out.position = mTargetPosition + mTargetVelocity * t;
    return out;
}

// Fills in the straight line first, so each early return below leaves a usable prediction; a
// turning aircraft then has it replaced by a point on an arc.
NetworkVehicleBehavior::Prediction NetworkVehicleBehavior::PredictFlightPosition(float t) const {
    Prediction out;
    const float reference = mClient != nullptr ? mClient->GetReferenceSpeed() : 0.0f;
    out.minimum = reference;
    out.snap = 4.0f * reference;
    out.position = mTargetPosition + mTargetVelocity * t;
    const float c = mClient != nullptr ? mClient->GetTurnValue() : 0.0f;
    if (std::fabs(c) <= 0.001f || std::fabs(mSpeed) <= 0.001f || mClient == nullptr) {
        return out;
    }
    const ClientVehicle::FlightTurn turn = mClient->GetFlightTurn();
    // A zero maximum speed or turn rate cannot bend the path: the straight
    // line stands.
    if (turn.maxFlightSpeed <= 0.0f) {
        return out;
    }
    // Held to 1 so that a speed above the maximum does not carry the turn rate beyond its
    // high-speed end.
    const float ratio = std::min(mSpeed / turn.maxFlightSpeed, 1.0f);
    const float pitch = static_cast<float>(mTargetAngles[1]);
    // The rate slides from the low-speed to the high-speed value. In level flight with rates 3000
    // and 1000, half the maximum speed and a turn value of 1, it is 3000 - 2000 * 0.5 = 2000.
    const float w = (1.0f - std::fabs(pitch) * turn.pitchFactor * ratio) *
                    (turn.lowSpeedRate - (turn.lowSpeedRate - turn.highSpeedRate) * ratio * c);
    // The negated comparison also catches NaN, and zero has to leave before the division.
    if (!(std::fabs(w) > 0.0f)) {
        return out;
    }
    // Speed over turn rate in radians: one radian a second at speed 20 gives a radius of 20.
    const float radius = mSpeed / w * kAngleUnitsPerRadian;
    if (!(std::fabs(radius) > 0.0f) || !std::isfinite(radius)) {
        return out;
    }
    const int32_t theta = objmath::Truncate(t * mSpeed / radius * c * kAngleUnitsPerRadian);
    Matrix m;
    m.SetRotation(mTargetAngles.data());
    // Row 0 is the vehicle's forward axis. The margin of -0.1 keeps a nearly still vehicle from
    // counting as reversing.
    const bool backwards = m.GetRow(0).Dot(mTargetVelocity) < -0.1f;
    // The signs keep the arc running forward for either turn direction. With radius 20 and angle
    // 0.2 the point lies about 3.97 ahead and 0.40 to the positive side; a negative turn value
    // makes the angle -0.2, giving 3.97 ahead and -0.40 to the side. Flying backwards flips both.
    float sA = 1.0f;
    float sB = -1.0f;
    if (c < 0.0f) {
        sA = -1.0f, sB = 1.0f;
    }
    if (backwards) {
        sA = -sA, sB = -sB;
    }
    const float angle = static_cast<float>(theta) * kRadiansPerAngleUnit;
    const Vector3d local(sA * radius * std::sin(angle), sB * (radius * std::cos(angle) - radius),
                         0.0f);
    out.position = mTargetPosition + m.RotateVector(local);
    return out;
}

// The turn value counts only while one of the two remote thrust flags is set; zero sends the
// callers to their straight path and their plain turn toward the target.
float NetworkVehicleBehavior::FrameTurn() const {
    if (mClient == nullptr) {
        return 0.0f;
    }
    const bool turning = mClient->TestRemoteFlag(FILE_LOCAL::Bit::kForwardThrust) ||
                         mClient->TestRemoteFlag(FILE_LOCAL::Bit::kReverseThrust);
    return turning ? mClient->GetTurnValue() : 0.0f;
}

NetworkVehicleBehavior::Prediction NetworkVehicleBehavior::PredictFramePosition(float t) {
    using Bit = FILE_LOCAL::Bit;
    Prediction out;
    out.position = mTargetPosition + mTargetVelocity * t;
    if (mClient == nullptr) {
        return out;
    }
    ClientVehicle& vehicle = *mClient;
    const GameObject& shared = *vehicle.GetGameObject();
    // A step is still pending though the step mask is 0: the frame is kept walking to the reported
    // position until it is within 0.5, when the pending mask is cleared. The motion bits are reset
    // first so that an old direction does not remain beside the new one.
    if (mPendingStepMask != 0 && mStepMask == 0) {
        for (uint32_t bit : {2u, 8u, 9u, 0u, 1u}) {
            vehicle.SetMotionBit(bit, false);
        }
        vehicle.SetFrameStrafe(0);
        const Vector3d difference = mTargetPosition - shared.GetPosition();
        if (difference.Length() > FILE_LOCAL::kStepReached) {
            Matrix m;
            const std::array<int32_t, 3>& angles = shared.GetOrientation();
            m.SetRotation(angles.data());
            const float forward = difference.Dot(m.GetRow(0));
            const float sideways = difference.Dot(m.GetRow(1));
            // The larger part decides: 3 forward and -1 sideways walks forwards, 1 forward and -2
            // sideways makes the second special move with strafe -1. A tie goes sideways.
            if (std::fabs(sideways) < std::fabs(forward)) {
                vehicle.SetMotionBit(forward > 0.0f ? Bit::kMovingForwards : Bit::kMovingBackwards,
                                     true);
            } else if (sideways > 0.0f) {
                vehicle.SetMotionBit(Bit::kSpecialMoveOne, true);
                vehicle.SetFrameStrafe(1);
            } else {
                vehicle.SetMotionBit(Bit::kSpecialMoveTwo, true);
                vehicle.SetFrameStrafe(-1);
            }
        } else {
            mPendingStepMask = 0;
        }
    }
    const ClientVehicle::FrameMotion f = vehicle.GetFrameMotion();
    const bool strafing = f.strafingPositive || f.strafingNegative;
    // Read after the bits above are set, so a backward step chosen there already counts for the
    // speed and the arc.
    const bool backwards = vehicle.TestMotionBit(Bit::kMovingBackwards);
    // The speed expected of the frame, the first matching case winning: stance 2 before strafing,
    // strafing before airborne. An airborne speed of 72 km/h gives 20 m/s and a snap of 80, so the
    // frame is placed once it is more than 40 away.
    float a = 0.0f;
    if (f.stance == 2) {
        a = vehicle.GetReferenceSpeed();
    } else if (strafing) {
        a = f.strafeSpeed * f.strafeFactorA * f.strafeFactorB * FILE_LOCAL::kKmhToMs;
    } else if (f.airborne) {
        a = f.airborneSpeed * FILE_LOCAL::kKmhToMs;
    } else if (backwards) {
        a = f.reverseSpeed * FILE_LOCAL::kKmhToMs;
    } else {
        a = f.speedFactor * f.forwardSpeed * f.forwardFactor * FILE_LOCAL::kKmhToMs;
    }
    out.minimum = a;
    out.snap = 4.0f * a;
    Vector3d v = mTargetVelocity;
    // A frame reported below its expected speed is led by a quarter more: with 10 expected, 8 m/s
    // is predicted as 10. The stored target velocity stays as it is.
    if (!f.airborne && mSpeed < a) {
        v = v * 1.25f;
    }
    if (f.airborne && !f.gravityOff) {
        v.z -= t * FILE_LOCAL::kGravity;
    }
    out.position = mTargetPosition + v * t;
    // In the air the path is not bent, whatever the turn value says.
    if (f.airborne) {
        return out;
    }
    const float x = FrameTurn();
    Matrix m;
    m.SetRotation(mTargetAngles.data());
    if (std::fabs(x) > 0.01f) {
        float w = x * f.turnRate * f.turnFactor * kAngleUnitsPerDegree;
        const float r = strafing ? std::fabs(f.strafeSpeed * 0.95f) : mSpeed;
        if (!strafing && std::fabs(mVehicle != nullptr ? vehicle.GetThrottle() : 0.0f) > 0.1f) {
            w *= f.stance == 2 ? f.stance2TurnScale : f.normalTurnScale;
        }
        // A frame that cannot turn, or does not move, keeps the straight line.
        if (!(std::fabs(w) > 0.0f) || !(r > 0.0f)) {
            return out;
        }
        // The circumference divided by two pi: at 4096 units a second a full circle of 16384 takes
        // 4 s, which at speed 10 is 40 around and a radius of about 6.37. The radius takes the
        // sign of w.
        const float radius = 16384.0f / w * r * 0.15915494f;
        const int32_t thetaUnits = objmath::Truncate(t * r / radius * x * kAngleUnitsPerRadian);
        const float theta = static_cast<float>(thetaUnits) * kRadiansPerAngleUnit;
        const float absTheta = std::fabs(theta);
        Vector3d local;
        if (!strafing) {
            // With positive turn rates the radius is negative for a negative turn value, and s
            // cancels that sign for the forward part while the side part keeps it. Radius -6.37
            // and angle 0.2 give about 1.27 ahead and -0.13 to the side. Moving backwards reverses
            // both.
            float s = x < 0.0f ? -1.0f : 1.0f;
            float u = -1.0f;
            if (backwards) {
                s = -s;
                u = 1.0f;
            }
            local = Vector3d(s * radius * std::sin(theta), u * (radius * std::cos(theta) - radius),
                             0.0f);
        } else if (f.strafingPositive) {
            // Strafing swaps the axes: the arc runs along the side axis and bends along the
            // forward one. The sign taken from x cancels the radius's own, so the frame keeps
            // going to its strafe side whichever way it turns.
            const float side = (x >= 0.0f ? 1.0f : -1.0f) * radius * std::sin(absTheta);
            local = Vector3d(radius * std::cos(absTheta) - radius, side, 0.0f);
        } else {
            const float side = (x >= 0.0f ? -1.0f : 1.0f) * radius * std::sin(absTheta);
            local = Vector3d(radius - radius * std::cos(absTheta), side, 0.0f);
        }
        out.position = mTargetPosition + m.RotateVector(local);
    } else if (strafing) {
        // Without a turn the strafe speed along the frame's side axis replaces the line drawn from
        // the reported velocity.
        const float sign = f.strafingNegative ? -1.0f : 1.0f;
        out.position = mTargetPosition + m.GetRow(1) * (sign * 0.9f * t * std::fabs(f.strafeSpeed));
    }
    return out;
}

// The result goes to the start angles and not to the start rotation, so the growing factor is
// measured from the same beginning on every step.
void NetworkVehicleBehavior::BlendOrientation(float factor, Quaternion& rotation) {
    rotation = Quaternion::Slerp(mStartRotation, mTargetRotation, factor);
    QuaternionToEuler(rotation, mStartAngles.data());
}

// Unlike the blend, this adds to the shown angles step by step, so its result depends on dt. The
// first two angles may close half a circle a second: a dt of 0.02 allows 163 units.
void NetworkVehicleBehavior::TurnFrameOrientation(float dt, float elapsed, Quaternion& rotation) {
    const ClientVehicle::FrameMotion f =
        mClient != nullptr ? mClient->GetFrameMotion() : ClientVehicle::FrameMotion();
    const float turn = f.turnRate * f.turnFactor * kAngleUnitsPerDegree;
    float d = 1.25f * turn;
    const int32_t tilt = objmath::Truncate(dt * 8192.0f);
    mStartAngles[0] = FILE_LOCAL::TurnToward(mStartAngles[0], mTargetAngles[0], tilt);
    mStartAngles[1] = FILE_LOCAL::TurnToward(mStartAngles[1], mTargetAngles[1], tilt);
    const float x = FrameTurn();
    int32_t limit = 0;
    if (std::fabs(x) > 0.01f) {
        // The heading may at first turn a quarter faster than the frame's rate in order to catch
        // up; after 0.25 s the factor 0.8 brings it back to exactly that rate, as 1.25 * 0.8 = 1.
        if (elapsed * 4.0f > 1.0f) {
            d *= 0.8f;
        }
        const bool strafing = f.strafingPositive || f.strafingNegative;
        if (!f.turnScalesOff) {
            if (f.stance == 2) {
                d *= f.stance2TurnScale;
            } else if (!strafing) {
                d *= f.normalTurnScale;
            }
        }
        // In this window the heading runs on with the turn value and may pass the target; from 0.5
        // s on it is drawn back to it. With dt 0.02, x -1 and d 2000 it moves by -40 units. The
        // rotation has to be filled here too, because this path returns.
        if (elapsed > 0.25f && elapsed < 0.5f) {
            mStartAngles[2] = MaskHeading(mStartAngles[2] + objmath::Truncate(dt * x * d));
            EulerToQuaternion(mStartAngles.data(), rotation);
            return;
        }
        // The sign is dropped because TurnToward finds the direction itself and needs a limit that
        // is not negative.
        limit = std::abs(objmath::Truncate(dt * d * std::fabs(x)));
    } else {
        limit = std::abs(objmath::Truncate(dt * d));
    }
    mStartAngles[2] = FILE_LOCAL::TurnToward(mStartAngles[2], mTargetAngles[2], limit);
    EulerToQuaternion(mStartAngles.data(), rotation);
}
