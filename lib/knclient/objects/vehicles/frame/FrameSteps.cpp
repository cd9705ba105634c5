// The frame's four movement steps (walking and flying, driven here or
// elsewhere), the motion of each frame and the angle helpers they share.
#include "knclient/objects/vehicles/frame/FrameSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kWalkHeadingLimit = 2048;   // 45°
constexpr int32_t kFlightHeadingLimit = 455;  // 10°
// Seconds, used in place of a jump animation length that is missing or below a millisecond.
constexpr float kJumpFallback = 0.25f;
constexpr float kGravity = 9.81f;
// The square of 20 units, compared with a squared distance so that no root is needed.
constexpr float kNearDistanceSquared = 400.0f;
constexpr float kMotionAcceleration = 45.0f;
constexpr float kMotionMinDeceleration = 100.0f;
constexpr float kArrivalMargin = 0.2f;
const Vector3d kUp(0.0f, 0.0f, 1.0f);

Matrix RotationOf(const std::array<int32_t, 3>& angles) {
    Matrix m;
    m.SetRotation(angles.data());
    return m;
}

StringRef JumpAnimationName() {
    // Interned on the first call and reused afterwards.
    static const StringRef name = InternName("jumpu");
    return name;
}

// The force on the frame's own body (the first part unless told otherwise).
void AddBodyForce(Physics_C& physics, int32_t index, const Vector3d& force) {
    const std::vector<ModelPart*>& parts = physics.GetParts();
    // An index below zero or past the part list goes to the plain AddForce instead, so the force
    // is not dropped.
    if (index >= 0 && static_cast<size_t>(index) < parts.size()) {
        physics.AddPartForce(parts[static_cast<size_t>(index)], force);
    } else {
        physics.AddForce(force);
    }
}

float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.Dot(d);
}

// The body's yaw taken as the heading when the two drift too far apart.
int32_t SyncHeading(int32_t heading, int32_t bodyYaw, int32_t limit) {
    // The difference is wrapped first, so headings on either side of zero count as close: 16300
    // against a body yaw of 100 differs by -184, not 16200, and is kept. With a limit of 2048, a
    // heading of 3000 against a yaw of 0 is replaced by 0.
    return std::abs(FrameSteps::Wrap(heading - bodyYaw)) > limit ? bodyYaw : heading;
}

}  // namespace FILE_LOCAL
}  // namespace

FrameSteps::FrameSteps(ClientFrameVehicle& frame) : mFrame(frame) {}

int32_t FrameSteps::Wrap(int32_t difference) {
    // Masking the unsigned value brings negative differences into 0..16383 as well: -5 becomes
    // 16379, which the next line turns back into -5. Half a turn comes out as -8192, not 8192.
    const int32_t masked = static_cast<int32_t>(static_cast<uint32_t>(difference) & 16383u);
    return masked >= 8192 ? masked - 16384 : masked;
}

void FrameSteps::LevelOrientation(std::array<int32_t, 3>& orientation, float dt) {
    // The physics step converts by truncation.
    int32_t s = static_cast<int32_t>(dt * 2048.0f);
    // At 1/60 s the step is 34 units. A dt under 1/2048 s truncates to nothing, and the angles
    // would then not move at all; they get a step of 227 units, about 5°, instead.
    if (s < 1) {
        s = 227;
    }
    for (size_t i = 0; i < 2; ++i) {
        // Wrapping the distance to zero picks the shorter way round, and the clamp stops exactly
        // at level without overshoot. With a step of 34, an angle of 16000 has 384 units to go and
        // moves up to 16034, while an angle of 20 drops straight to 0. The mask keeps the result
        // in 0..16383.
        const int32_t step = std::clamp(Wrap(0 - orientation[i]), -s, s);
        orientation[i] =
            static_cast<int32_t>(static_cast<uint32_t>(orientation[i] + step) & 16383u);
    }
}

void FrameSteps::UpdateFrameMotion(float dt) {
    // The base motion (with its gravity) does not move a frame: the
    // predicted velocity becomes the target the steps follow.
    MovementController& motion = mFrame.GetMotion();
    motion.SetAcceleration(FILE_LOCAL::kMotionAcceleration);
    motion.SetMinDeceleration(FILE_LOCAL::kMotionMinDeceleration);
    Vector3d v;
    // The present velocity goes in as the starting value for ComputeRemoteVelocity. The vector is
    // then stored as the target that WalkStepRemote and FlightStepRemote read, so nothing is moved
    // here.
    mFrame.GetVelocityVector(v);
    mFrame.ComputeRemoteVelocity(v, dt);
    mFrame.mDrive.mRemotePhysicsTarget = v;
}

void FrameSteps::FollowMotionOrder(Vector3d& velocity, float dt) {
    Physics_C* physics = mFrame.GetPhysics();
    const int32_t support = physics != nullptr && physics->IsPrimaryBodyEnabled() ? 1 : 2;
    Vector3d change;
    (void)mFrame.GetMotion().ComputeMotion(dt, support, Vector3d(), FILE_LOCAL::kUp, velocity,
                                           mFrame.GetGameObject()->GetPosition(),
                                           FILE_LOCAL::kArrivalMargin, change, nullptr);
    // ComputeMotion fills in a change of velocity, not a new velocity, so it is added to what the
    // caller passed in.
    velocity = velocity + change;
}

// The step has two passes. With applyForces false it drives the leg joints and works out the
// walking speeds and stride; with applyForces true it turns the stored speeds into a force on the
// body. The two share state through mDrive and the frame bits, so a change to what one pass leaves
// there reaches the other.
void FrameSteps::WalkStepLocal(float dt, bool applyForces) {
    using namespace FILE_LOCAL;
    Physics_C* physics = mFrame.GetPhysics();
    if (physics == nullptr || mFrame.GetMeshSequence(0).IsNull()) {
        return;
    }
    int32_t body[3] = {0, 0, 0};
    physics->GetOrientation(body);
    mFrame.mFlightHeading = SyncHeading(mFrame.mFlightHeading, body[2], kWalkHeadingLimit);
    // Walking starts from a level orientation and takes just the heading over; the first two
    // angles are filled from the body tilt in the force pass.
    std::array<int32_t, 3> o = {0, 0, mFrame.mFlightHeading};
    if (!applyForces) {
        // The bit is cleared once it has been served, so one request frees the frame once.
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kPinched)) {
            mFrame.FreePinchedFrame();
            mFrame.mFrameBits.Clear(ClientFrameVehicle::kPinched);
        }
        mFrame.UpdateFootContactSide();
        mFrame.DrivePhysicsConstraints(dt);
        mFrame.UpdateGroundSpeed(dt);
        // Cleared just before UpdateStridePhase, so the test after it sees the result of this
        // step's stride and not of an earlier one.
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kWalkSlowed);
        mFrame.UpdateStridePhase(dt);
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kWalkSlowed) &&
            mFrame.mFrameProperties != nullptr) {
            // The stored speed itself is scaled, which is how the slowdown reaches the force pass.
            mFrame.mDrive.mWalkSpeed *= mFrame.mFrameProperties->animSlowDownFactor;
        }
        // While touching something the pass ends here: kCollisionSlowed stays as it is and the hit
        // speed is not ramped.
        if (mFrame.mContacts.IsContactWindowOpen()) {
            mFrame.mFrameBits.Set(ClientFrameVehicle::kContactWindow);
            return;
        }
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kCollisionSlowed);
        mFrame.mDrive.RampHitSpeed(dt, mFrame.mDrive.mWalkSpeed, mFrame.mDrive.mStrafeSpeed);
        return;
    }
    const float mass = physics->GetMass();
    // Force needed per unit of velocity change to reach that change within one step. With a mass
    // of 1000 and a dt of 0.02 the factor is 50000, so a change of 0.5 takes a force of 25000. dt
    // must not be zero.
    const float k = mass / dt;
    mFrame.EnsurePhysicsBodyIndex();
    mFrame.TurnOnGround(dt, o);
    Vector3d v;
    mFrame.GetVelocityVector(v);
    mFrame.AddSpeedSample(v);
    Vector3d d(mFrame.mDrive.mWalkSpeed, mFrame.mDrive.mStrafeSpeed, 0.0f);
    // A frame slowed by a collision asks for a quarter of its speeds: 12 forward becomes 3.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kCollisionSlowed)) {
        d = d * 0.25f;
    }
    int32_t t1 = 0;
    int32_t t2 = 0;
    mFrame.ComputeBodyTilt(dt, mFrame.GetGameObject()->GetOrientation(), t1, t2);
    // Just the tilt angles are replaced; the heading that TurnOnGround worked on is carried over.
    // The rotation must be built after this line to include both.
    o = {t1, t2, o[2]};
    const Matrix r = RotationOf(o);
    bool jumping = false;
    // The state keeps the branch running on the steps after the request, until something else
    // changes the state.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kJumpRequested) ||
        mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateJump) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kViewSmoothingReset);
        const float lift = mFrame.mFrameProperties != nullptr
                               ? mFrame.mFrameProperties->movementFlightTakeoffElevationIncrement
                               : 0.0f;
        // The configured lift is in km/h gained per second, so it is scaled by dt and converted to
        // m/s. It is added on each force step of the jump.
        physics->AddVelocityChangeAgainstGravity(
            Vector3d(0.0f, 0.0f, dt * lift * ClientFrameVehicle::kKmhToMs));
        // The entry work runs once per jump: SetFrameState below makes this test fail on the
        // following steps, which then add lift without restarting the animation or the event.
        if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateJump) {
            (void)mFrame.PlayStateAnimation(ClientFrameVehicle::kStateJump, 2.0f);
            mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateJump);
            (void)mFrame.CancelTimedEvent(mFrame.mAutorunEngageEvent);
            const float duration = mFrame.Engine() != nullptr
                                       ? mFrame.Engine()->GetAnimationDuration(
                                             mFrame.GetAnimationSystem(), JumpAnimationName())
                                       : 0.0f;
            const float j = duration < 0.001f ? kJumpFallback : duration;
            // The event comes half an animation plus a tenth of a second later, in milliseconds: a
            // length of 1 s gives 600, and the fallback of 0.25 s gives 225. An event already
            // pending was cancelled above, so two are not left running.
            mFrame.mAutorunEngageEvent = mFrame.ScheduleTimedEvent(
                ClientFrameVehicle::kEventAutorunEngage,
                static_cast<uint32_t>(std::lround((j * 0.5f + 0.1f) * 1000.0f)), 0, 0, 0);
            mFrame.mStateBits.Set(ClientFrameVehicle::kInputLocked);
        }
        jumping = true;
    }
    Vector3d c;
    if (jumping) {
        // The correction stays zero while jumping, so the walk speeds push neither along nor
        // against the jump.
        mFrame.mForwardSpeed = 0.0f;
        // The shared frame hears the world velocity on this path too.
        d = r.RotateVector(d);
    } else {
        // Must come before the rotation and the correction: it takes the wanted velocity in the
        // frame's own axes, and the slope factor is used by the lines that follow.
        mFrame.UpdateSlopeFactor(d);
        const Vector3d w = r.RotateVector(d);
        // This is still a difference of velocities, wanted less measured; the factor k makes it a
        // force further down.
        c.x = (w.x - v.x) * mFrame.mDrive.mSlopeFactor;
        c.y = (w.y - v.y) * mFrame.mDrive.mSlopeFactor;
        const bool driving = std::fabs(mFrame.mDrive.mWalkSpeed) > 0.01f ||
                             std::fabs(mFrame.mDrive.mStrafeDirection) > 0.01f;
        const bool footUp = mFrame.mFrameBits.Test(ClientFrameVehicle::kLeftFootUp) ||
                            mFrame.mFrameBits.Test(ClientFrameVehicle::kRightFootUp);
        // Height is corrected while the frame is being driven with a foot up. Otherwise no
        // vertical force is asked for, and the walk leaves the body's rise and fall alone.
        c.z = driving && footUp ? (w.z - v.z) * mFrame.mDrive.mSlopeFactor : 0.0f;
        // Projecting on the frame's forward axis leaves the sideways part out: walking at 10 while
        // strafing at 3 gives a forward speed of 10, also on a slope.
        mFrame.mForwardSpeed = r.RotateVector(Vector3d(1.0f, 0.0f, 0.0f)).Dot(w);
        d = w;
    }
    mFrame.mDrive.mLastStepJumped = jumping;
    c = c * k;
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kFarFromTilt)) {
        mFrame.mDrive.mIdleTime = 0.0f;
    }
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kSlipContact);
    // The shared object is given the wanted velocity in world axes, not the measured one, and
    // mSpeed is its length.
    mFrame.GetGameObject()->SetVelocity(d);
    mFrame.mSpeed = d.Length();
    physics->ConstrainOrientation(2.0f, 2.0f, 1.0f);
    (void)physics->SetConstraintOrientation(o.data());
    mFrame.mFlightHeading = o[2];
    if (!jumping) {
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kIdleTimerRunning)) {
            physics->SyncConstraintToBody(true, false, false, false);
        }
        // An idle time of zero passes the same three zeros as the jump does, so clearing it above
        // for a frame far from its tilt takes effect in this same step.
        physics->ConstrainPosition(mFrame.mDrive.mIdleTime, mFrame.mDrive.mIdleTime, 0.0f);
    } else {
        physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
    }
    if (mFrame.mContacts.IsContactWindowOpen()) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kContactWindow);
        // The force is slid along the contacts first and weakened for the lean afterwards, so the
        // scale below applies to the slid force.
        mFrame.SlideAlongContacts(c);
        const std::array<int32_t, 3>& shared = mFrame.GetGameObject()->GetOrientation();
        // The larger of the two tilt errors counts, each taken the short way round.
        int32_t u = std::max(std::abs(Wrap(shared[0] - mFrame.mDrive.mTiltTarget[0])),
                             std::abs(Wrap(shared[1] - mFrame.mDrive.mTiltTarget[1])));
        const int32_t lo = mFrame.mFrameProperties != nullptr
                               ? mFrame.mFrameProperties->minAngleDiffWhenHittingSomething
                               : 45;
        const int32_t hi = mFrame.mFrameProperties != nullptr
                               ? mFrame.mFrameProperties->maxAngleDiffWhenHittingSomething
                               : 455;
        // Leans below the lower limit keep the full force.
        if (u >= lo) {
            // A lean past the limits gets no horizontal force; limits that
            // leave no range between them act as one step.
            u = std::min(u, hi);
            // The force fades linearly between the limits. With 45 and 455, a lean of 45 keeps all
            // of it, 250 gives 205 / 410 and so half, and 455 or more gives none. The vertical
            // part is not scaled.
            const float f =
                hi > lo ? static_cast<float>(hi - u) / static_cast<float>(hi - lo) : 0.0f;
            c.x *= f;
            c.y *= f;
        }
    } else {
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kCollisionSlowed);
    }
    AddBodyForce(*physics, mFrame.mPhysicsBodyIndex, c);
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    const bool running =
        frame != nullptr && frame->GetAutorunState() == ClientFrameVehicle::kAutorunOn;
    // Extra weight is added while the stride has slowed the walk, or when both feet are in the air
    // during autorun.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kWalkSlowed) ||
        (mFrame.mFrameBits.Test(ClientFrameVehicle::kLeftFootInAir) &&
         mFrame.mFrameBits.Test(ClientFrameVehicle::kRightFootInAir) && running)) {
        const Vehicle* vehicle = mFrame.GetVehicle();
        const VehicleProperties* record =
            vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
        const float extra = record != nullptr ? record->additionalGravityForcePercentage : 0.0f;
        // The value is used as a plain fraction of gravity: with a mass of 1000 and 0.5 the added
        // force is 4905 downward. Without a record it is zero.
        AddBodyForce(*physics, mFrame.mPhysicsBodyIndex,
                     Vector3d(0.0f, 0.0f, mass * extra * -kGravity));
    }
    // Done last, after SlideAlongContacts has had its turn, so the next step starts without this
    // step's normals.
    mFrame.mContacts.ResetStepNormals();
}

void FrameSteps::WalkStepRemote(float dt, bool applyForces) {
    using namespace FILE_LOCAL;
    if (mFrame.GetMeshSequence(0).IsNull()) {
        return;
    }
    GameObject& shared = *mFrame.GetGameObject();
    const Vector3d p = shared.GetPosition();
    const std::array<int32_t, 3> held = mFrame.GetBehaviorOrientation();
    Physics_C* physics = mFrame.GetPhysics();
    // A frame without physics takes this branch on either pass, since there is no body to push; it
    // is then moved directly at the end of the branch.
    if (physics == nullptr || !applyForces) {
        mFrame.UpdateFootContactSide();
        if (physics != nullptr) {
            mFrame.DrivePhysicsConstraints(dt);
        }
        // Side thrust the network reports for the frame (its state bits 3
        // and 4) turns it in place as the frame's own strafe and turn do.
        mFrame.mFrameBits.Set(
            ClientFrameVehicle::kTurningInPlace,
            (mFrame.mStateWord & 0x78u) != 0 || mFrame.TestStateBit(3) || mFrame.TestStateBit(4));
        mFrame.UpdateRemoteGroundSpeed(dt);
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kWalkSlowed);
        mFrame.UpdateStridePhase(dt);
        // At the network position the target is zeroed. A frame with physics is then braked by its
        // force pass, and one without stays where it is while still taking the held orientation.
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kAtNetworkPosition)) {
            mFrame.mDrive.mRemotePhysicsTarget = Vector3d();
            if (physics != nullptr) {
                return;
            }
            mFrame.SetVelocityVector(Vector3d());
        } else {
            mFrame.mDrive.mIdleTime = 0.0f;
            if (physics != nullptr) {
                return;
            }
        }
        const Vector3d u = shared.IsDestroyed() ? Vector3d() : mFrame.mDrive.mRemotePhysicsTarget;
        shared.SetVelocity(u);
        mFrame.SetVelocityVector(u);
        // Moved from the position read at the start of the step: a target of 5 with a dt of 0.02
        // adds 0.1.
        shared.SetPosition(p + u * dt);
        shared.SetOrientation(held[0], held[1], held[2]);
        return;
    }
    const float k = physics->GetMass() / dt;
    mFrame.EnsurePhysicsBodyIndex();
    Vector3d v;
    mFrame.GetVelocityVector(v);
    // These stay zero for a destroyed frame, so the correction below works to stop its horizontal
    // motion.
    float x = 0.0f;
    float y = 0.0f;
    if (!shared.IsDestroyed()) {
        x = mFrame.mDrive.mRemotePhysicsTarget.x;
        y = mFrame.mDrive.mRemotePhysicsTarget.y;
        SessionFace* game = mFrame.Session();
        const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        const float length = mFrame.mDrive.mRemotePhysicsTarget.Length();
        // Close to the player a driven frame moves at its own walk speed, in the direction of the
        // target: a target of length 10 and a walk speed of 8 scale both parts by 0.8. The length
        // test also keeps the division below from a zero.
        if (player != nullptr &&
            SquaredDistance(player->GetPosition(), p) <= kNearDistanceSquared && length > 0.0f &&
            (mFrame.mVehicleFlags.Test(ClientFrameVehicle::kDriveForward) ||
             mFrame.mVehicleFlags.Test(ClientFrameVehicle::kDriveReverse))) {
            const float scale = std::fabs(mFrame.mDrive.mWalkSpeed) / length;
            x *= scale;
            y *= scale;
        }
    }
    if (mFrame.mContacts.IsContactWindowOpen()) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kContactWindow);
    } else {
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kCollisionSlowed);
        mFrame.mDrive.RampHitSpeed(dt, x, y);
    }
    // Height is left out, so falling and standing are not corrected here; upward thrust is added
    // separately below.
    Vector3d c(x - v.x, y - v.y, 0.0f);
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kIdleTimerRunning)) {
        physics->SyncConstraintToBody(true, false, false, false);
    }
    c.x *= k;
    c.y *= k;
    // As in the local walk, the vector is already a force when it is slid along the contacts.
    if (mFrame.mContacts.IsContactWindowOpen()) {
        mFrame.SlideAlongContacts(c);
    }
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kSlipContact);
    // Held thrust lifts the frame as long as some charge is left and recharging is not barred.
    // Clearing the idle time first matters, because ConstrainPosition below reads it.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kThrustHeld) &&
        mFrame.mDrive.mFlightCapacitor > 0.0f &&
        !mFrame.mFrameBits.Test(ClientFrameVehicle::kNoRecharge)) {
        const float lift = mFrame.mFrameProperties != nullptr
                               ? mFrame.mFrameProperties->movementFlightTakeoffElevationIncrement
                               : 0.0f;
        physics->AddVelocityChangeAgainstGravity(
            Vector3d(0.0f, 0.0f, dt * lift * ClientFrameVehicle::kKmhToMs));
        mFrame.mDrive.mIdleTime = 0.0f;
    }
    physics->ConstrainOrientation(2.0f, 2.0f, 1.0f);
    physics->ConstrainPosition(mFrame.mDrive.mIdleTime, mFrame.mDrive.mIdleTime, 0.0f);
    (void)physics->SetConstraintOrientation(held.data());
    AddBodyForce(*physics, mFrame.mPhysicsBodyIndex, c);
    // Cleared at the end of the force pass, so the foot marks last for one such pass.
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kRightFootUp);
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kLeftFootUp);
}

void FrameSteps::FlightStepLocal(float dt, bool applyForces) {
    using namespace FILE_LOCAL;
    // Reset even when the step returns early, so a frame that goes back to walking does not bring
    // an old idle time into its position constraint.
    mFrame.mDrive.mIdleTime = 0.0f;
    Physics_C* physics = mFrame.GetPhysics();
    if (physics == nullptr || mFrame.GetMeshSequence(0).IsNull()) {
        return;
    }
    int32_t body[3] = {0, 0, 0};
    physics->GetOrientation(body);
    mFrame.mFlightHeading = SyncHeading(mFrame.mFlightHeading, body[2], kFlightHeadingLimit);
    // Unlike walking, flight starts from the body's real tilt and brings it toward level by a
    // limited step.
    std::array<int32_t, 3> o = {body[0], body[1], mFrame.mFlightHeading};
    LevelOrientation(o, dt);
    if (!applyForces) {
        mFrame.DrivePhysicsConstraints(dt);
        return;
    }
    mFrame.EnsurePhysicsBodyIndex();
    // Turning works on the levelled angles and changes them in place; they become the constraint
    // target below.
    mFrame.TurnInFlight(dt, o);
    Vector3d v;
    mFrame.GetVelocityVector(v);
    mFrame.AddSpeedSample(v);
    Vector3d c;
    // The velocity goes in as measured, and afterwards it is what the shared object is given; the
    // correction comes back in the other vector.
    mFrame.UpdateFlightVelocity(dt, v, c);
    mFrame.GetGameObject()->SetVelocity(v);
    mFrame.mSpeed = v.Length();
    if (mFrame.mContacts.IsContactWindowOpen()) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kContactWindow);
        // In flight this vector is a velocity change and not a force as in the walking steps, so
        // no factor of mass over dt may be applied.
        mFrame.SlideAlongContacts(c);
    } else {
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kCollisionSlowed);
    }
    physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
    physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
    (void)physics->SetConstraintOrientation(o.data());
    mFrame.mFlightHeading = o[2];
    // A climbing correction takes the call that works against gravity; level and sinking ones take
    // the plain call.
    if (c.z > 0.0f) {
        physics->AddVelocityChangeAgainstGravity(c);
    } else {
        physics->AddVelocityChange(c);
    }
    mFrame.mContacts.ResetStepNormals();
}

void FrameSteps::FlightStepRemote(float dt, bool applyForces) {
    if (mFrame.GetMeshSequence(0).IsNull()) {
        return;
    }
    GameObject& shared = *mFrame.GetGameObject();
    // The tilt comes from the shared object, but the heading is the frame's own flight heading.
    std::array<int32_t, 3> o = {shared.GetOrientation()[0], shared.GetOrientation()[1],
                                mFrame.mFlightHeading};
    LevelOrientation(o, dt);
    const Vector3d p = shared.GetPosition();
    Physics_C* physics = mFrame.GetPhysics();
    Vector3d c;
    // The correction is computed in this branch alone, and the matching branch below is the one
    // that applies it.
    if (physics != nullptr && applyForces) {
        mFrame.EnsurePhysicsBodyIndex();
        Vector3d v;
        mFrame.GetVelocityVector(v);
        mFrame.UpdateRemoteFlightVelocity(dt, v, c);
        if (mFrame.mContacts.IsContactWindowOpen()) {
            mFrame.mFrameBits.Set(ClientFrameVehicle::kContactWindow);
            mFrame.SlideAlongContacts(c);
        } else {
            mFrame.mFrameBits.Clear(ClientFrameVehicle::kCollisionSlowed);
        }
    } else {
        mFrame.DrivePhysicsConstraints(dt);
    }
    // Read after UpdateRemoteFlightVelocity, so a target changed by that call would be the one
    // used.
    const Vector3d u = mFrame.mDrive.mRemotePhysicsTarget;
    // With no body to push, the shared object is moved along the target and turned directly, on
    // either pass.
    if (physics == nullptr) {
        shared.SetVelocity(u);
        mFrame.SetVelocityVector(u);
        shared.SetPosition(p + u * dt);
        shared.SetOrientation(o[0], o[1], o[2]);
    } else if (applyForces) {
        physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
        physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
        (void)physics->SetConstraintOrientation(o.data());
        if (c.z > 0.0f) {
            physics->AddVelocityChangeAgainstGravity(c);
        } else {
            physics->AddVelocityChange(c);
        }
    }
    mFrame.mContacts.ResetStepNormals();
}

bool FrameSteps::AnimatesWithoutDrawing() const {
    const GameObject& shared = *mFrame.GetGameObject();
    const bool mapView = mFrame.IsMapViewShowing();
    SessionFace* game = mFrame.Session();
    const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const bool driven = mFrame.IsControlledLocally();
    // This covers a frame the player drives or sits in; another's frame is decided by the last
    // return.
    if (driven || (avatar != nullptr && avatar->GetParent() == &shared)) {
        // In the first person the pass leaves out the frame seen from
        // inside (unless the seat shows it); a carried frame stays with its
        // carrier's drawing.
        const bool fromInside =
            !mFrame.IsThirdPersonView() &&
            mFrame.mVehicleFlags.Test(ClientFrameVehicle::kLooksOutFromInside) &&
            (driven || shared.GetParent() == nullptr);
        // In the third person the frame is drawn normally, so the map view is then the one reason
        // left to animate here.
        return fromInside || mapView;
    }
    // A hidden frame driven elsewhere is advanced by its network behaviour.
    const bool advancedByBehavior =
        As<const NetworkVehicleBehavior>(mFrame.GetBehavior()) != nullptr &&
        !mFrame.TestFlag(ClientObjectFlags::kVisible) &&
        !mFrame.TestFlag(ClientObjectFlags::kAutoTargetTouched);
    return !advancedByBehavior && (!mFrame.TestFlag(ClientObjectFlags::kDrawn) || mapView);
}
