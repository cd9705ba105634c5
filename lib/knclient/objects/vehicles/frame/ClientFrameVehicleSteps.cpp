// The frame's movement steps: walking and flying, each for the frame this
// client drives and for one driven elsewhere.  The preparation phase runs
// before the physics simulation, the force phase inside its step; between
// them the walk model's speeds become a velocity correction force, an
// orientation target and axis constraints.  A frame without a physics
// instance is moved along its predicted velocity instead.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/KorvaneGame.h"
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
constexpr float kTinyStep = 1.0e-7f;
constexpr float kFallbackStep = 0.1f;
constexpr float kJumpFallback = 0.25f;
constexpr float kGravity = 9.81f;
constexpr float kNearDistanceSquared = 400.0f;
constexpr float kNearFrameSquared = 1600.0f;  // 40 m
constexpr float kAirborneSeconds = 0.75f;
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
    static const StringRef name = InternName("jumpu");
    return name;
}

// The force on the frame's own body (the first part unless told otherwise).
void AddBodyForce(Physics_C& physics, int32_t index, const Vector3d& force) {
    const std::vector<ModelPart*>& parts = physics.GetParts();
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
    return std::abs(ClientFrameVehicle::Wrap(heading - bodyYaw)) > limit ? bodyYaw : heading;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t ClientFrameVehicle::Wrap(int32_t difference) {
    const int32_t masked = static_cast<int32_t>(static_cast<uint32_t>(difference) & 16383u);
    return masked >= 8192 ? masked - 16384 : masked;
}

void ClientFrameVehicle::LevelOrientation(std::array<int32_t, 3>& orientation, float dt) {
    // The physics step converts by truncation.
    int32_t s = static_cast<int32_t>(dt * 2048.0f);
    if (s < 1) {
        s = 227;
    }
    for (size_t i = 0; i < 2; ++i) {
        const int32_t step = std::clamp(Wrap(0 - orientation[i]), -s, s);
        orientation[i] =
            static_cast<int32_t>(static_cast<uint32_t>(orientation[i] + step) & 16383u);
    }
}

// --- the step entries ---------------------------------------------------------------------

void ClientFrameVehicle::PhysicsStepPassive(float dt) {
    Physics_C* physics = GetPhysics();
    if (physics == nullptr || !physics->IsPrimaryBodyEnabled()) {
        return;
    }
    mFrameBits.Set(kEquipLocked, IsControllerEquipLocked());
    mFrameBits.Set(kNearOrLocal);
    UpdateWaterDepthLimit();
    if (IsAirborne()) {
        FlightStepLocal(dt, false);
    } else {
        WalkStepLocal(dt, false);
    }
}

void ClientFrameVehicle::UpdateWheels(float dt) {
    mFrameBits.Set(kLeftFootInAir, !mFrameBits.Test(kLeftContact));
    mFrameBits.Set(kRightFootInAir, !mFrameBits.Test(kRightContact));
    mFrameBits.Clear(kLeftContact);
    mFrameBits.Clear(kRightContact);
    UpdateWaterDepthLimit();
    if (IsAirborne()) {
        FlightStepRemote(dt, false);
    } else {
        WalkStepRemote(dt, false);
    }
}

void ClientFrameVehicle::PhysicsStep(float dt) {
    const Behavior* behavior = GetBehavior();
    Physics_C* physics = GetPhysics();
    if (behavior == nullptr || physics == nullptr || !physics->IsPrimaryBodyEnabled()) {
        return;
    }
    if (dt < FILE_LOCAL::kTinyStep) {
        dt = FILE_LOCAL::kFallbackStep;
    }
    const bool flying = IsAirborne();
    if (behavior->IsLocal()) {
        if (flying) {
            FlightStepLocal(dt, true);
        } else {
            WalkStepLocal(dt, true);
        }
    } else if (flying) {
        FlightStepRemote(dt, true);
    } else {
        WalkStepRemote(dt, true);
    }
}

void ClientFrameVehicle::MotionStep(float dt, float scale, int32_t mode) {
    (void)scale, (void)mode;
    UpdateFrameMotion(dt);
}

void ClientFrameVehicle::UpdateFrameMotion(float dt) {
    // The base motion (with its gravity) does not move a frame: the
    // predicted velocity becomes the target the steps follow.
    MovementController& motion = GetMotion();
    motion.SetAcceleration(FILE_LOCAL::kMotionAcceleration);
    motion.SetMinDeceleration(FILE_LOCAL::kMotionMinDeceleration);
    Vector3d v;
    GetVelocityVector(v);
    ComputeRemoteVelocity(v, dt);
    mDrive.mRemotePhysicsTarget = v;
}

void ClientFrameVehicle::FollowMotionOrder(Vector3d& velocity, float dt) {
    Physics_C* physics = GetPhysics();
    const int32_t support = physics != nullptr && physics->IsPrimaryBodyEnabled() ? 1 : 2;
    Vector3d change;
    (void)GetMotion().ComputeMotion(dt, support, Vector3d(), FILE_LOCAL::kUp, velocity,
                                    GetGameObject()->GetPosition(), FILE_LOCAL::kArrivalMargin,
                                    change, nullptr);
    velocity = velocity + change;
}

void ClientFrameVehicle::UpdateWaterDepthLimit() {
    mDrive.mSpeedScale = 1.0f;
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr) {
        return;
    }
    if (record->TestVehicleFlag(VehicleProperties::kWaterCheckNecessary)) {
        const Vector3d at = GetGameObject()->GetPosition();
        float level = 0.0f;
        bool second = false;
        if (WaterMap::Get().GetWaterLevel(at, level, second) &&
            level - at.z >= record->waterMaxDragDepth) {
            mDrive.mSpeedScale = record->waterMaxSpeedPercentage;
        }
    }
    if (!(mUnderwaterTimeLeft <= 0.0f) || !(record->underwaterLifespan >= 0.0f) ||
        mStateBits.Test(9)) {
        return;
    }
    // Out of underwater time: the frame stops once and stays stopped.
    mStateBits.Set(9);
    SetCruiseSpeed(0.0f);
    StopDriving();
    KorvaneGame* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player != nullptr && vehicle->GetDriver() == player) {
        ResetDriveControls();
    }
    if (Physics_C* physics = GetPhysics()) {
        physics->SetVelocityVector(Vector3d());
    }
    ShowCenterMessage("@VehicleIsDisabledDueToWater");
}

// --- walking ------------------------------------------------------------------------------

void ClientFrameVehicle::WalkStepLocal(float dt, bool applyForces) {
    using namespace FILE_LOCAL;
    Physics_C* physics = GetPhysics();
    if (physics == nullptr || GetMeshSequence(0).IsNull()) {
        return;
    }
    int32_t body[3] = {0, 0, 0};
    physics->GetOrientation(body);
    mFlightHeading = SyncHeading(mFlightHeading, body[2], kWalkHeadingLimit);
    std::array<int32_t, 3> o = {0, 0, mFlightHeading};
    if (!applyForces) {
        if (mFrameBits.Test(kPinched)) {
            FreePinchedFrame();
            mFrameBits.Clear(kPinched);
        }
        UpdateFootContactSide();
        DrivePhysicsConstraints(dt);
        UpdateGroundSpeed(dt);
        mFrameBits.Clear(kWalkSlowed);
        UpdateStridePhase(dt);
        if (mFrameBits.Test(kWalkSlowed) && mFrameProperties != nullptr) {
            mDrive.mWalkSpeed *= mFrameProperties->animSlowDownFactor;
        }
        if (mContacts.IsContactWindowOpen()) {
            mFrameBits.Set(kContactWindow);
            return;
        }
        mFrameBits.Clear(kCollisionSlowed);
        mDrive.RampHitSpeed(dt, mDrive.mWalkSpeed, mDrive.mStrafeSpeed);
        return;
    }
    const float mass = physics->GetMass();
    const float k = mass / dt;
    if (mPhysicsBodyIndex < 0) {
        mPhysicsBodyIndex = 0;
    }
    TurnOnGround(dt, o);
    Vector3d v;
    GetVelocityVector(v);
    AddSpeedSample(v);
    Vector3d d(mDrive.mWalkSpeed, mDrive.mStrafeSpeed, 0.0f);
    if (mFrameBits.Test(kCollisionSlowed)) {
        d = d * 0.25f;
    }
    int32_t t1 = 0;
    int32_t t2 = 0;
    ComputeBodyTilt(dt, GetGameObject()->GetOrientation(), t1, t2);
    o = {t1, t2, o[2]};
    const Matrix r = RotationOf(o);
    bool jumping = false;
    if (mFrameBits.Test(kJumpRequested) || mDrive.mFrameState == kStateJump) {
        mFrameBits.Set(kViewSmoothingReset);
        const float lift = mFrameProperties != nullptr
                               ? mFrameProperties->movementFlightTakeoffElevationIncrement
                               : 0.0f;
        physics->AddVelocityChangeAgainstGravity(Vector3d(0.0f, 0.0f, dt * lift * kKmhToMs));
        if (mDrive.mFrameState != kStateJump) {
            (void)PlayStateAnimation(kStateJump, 2.0f);
            mDrive.SetFrameState(kStateJump);
            (void)ClientGameObject::CancelTimedEvent(mAutorunEngageEvent);
            const float duration =
                Engine() != nullptr
                    ? Engine()->GetAnimationDuration(GetAnimationSystem(), JumpAnimationName())
                    : 0.0f;
            const float j = duration < 0.001f ? kJumpFallback : duration;
            mAutorunEngageEvent = ScheduleTimedEvent(
                kEventAutorunEngage,
                static_cast<uint32_t>(std::lround((j * 0.5f + 0.1f) * 1000.0f)), 0, 0, 0);
            mStateBits.Set(kInputLocked);
        }
        jumping = true;
    }
    Vector3d c;
    if (jumping) {
        mForwardSpeed = 0.0f;
        // The shared frame hears the world velocity on this path too.
        d = r.RotateVector(d);
    } else {
        UpdateSlopeFactor(d);
        const Vector3d w = r.RotateVector(d);
        c.x = (w.x - v.x) * mDrive.mSlopeFactor;
        c.y = (w.y - v.y) * mDrive.mSlopeFactor;
        const bool driving =
            std::fabs(mDrive.mWalkSpeed) > 0.01f || std::fabs(mDrive.mStrafeDirection) > 0.01f;
        const bool footUp = mFrameBits.Test(kLeftFootUp) || mFrameBits.Test(kRightFootUp);
        c.z = driving && footUp ? (w.z - v.z) * mDrive.mSlopeFactor : 0.0f;
        mForwardSpeed = r.RotateVector(Vector3d(1.0f, 0.0f, 0.0f)).Dot(w);
        d = w;
    }
    mDrive.mLastStepJumped = jumping;
    c = c * k;
    if (mFrameBits.Test(kFarFromTilt)) {
        mDrive.mIdleTime = 0.0f;
    }
    mFrameBits.Clear(kSlipContact);
    GetGameObject()->SetVelocity(d);
    mSpeed = d.Length();
    physics->ConstrainOrientation(2.0f, 2.0f, 1.0f);
    (void)physics->SetConstraintOrientation(o.data());
    mFlightHeading = o[2];
    if (!jumping) {
        if (mFrameBits.Test(kIdleTimerRunning)) {
            physics->SyncConstraintToBody(true, false, false, false);
        }
        physics->ConstrainPosition(mDrive.mIdleTime, mDrive.mIdleTime, 0.0f);
    } else {
        physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
    }
    if (mContacts.IsContactWindowOpen()) {
        mFrameBits.Set(kContactWindow);
        SlideAlongContacts(c);
        const std::array<int32_t, 3>& shared = GetGameObject()->GetOrientation();
        int32_t u = std::max(std::abs(Wrap(shared[0] - mDrive.mTiltTarget[0])),
                             std::abs(Wrap(shared[1] - mDrive.mTiltTarget[1])));
        const int32_t lo =
            mFrameProperties != nullptr ? mFrameProperties->minAngleDiffWhenHittingSomething : 45;
        const int32_t hi =
            mFrameProperties != nullptr ? mFrameProperties->maxAngleDiffWhenHittingSomething : 455;
        if (u >= lo) {
            // A lean past the limits gets no horizontal force; limits that
            // leave no range between them act as one step.
            u = std::min(u, hi);
            const float f =
                hi > lo ? static_cast<float>(hi - u) / static_cast<float>(hi - lo) : 0.0f;
            c.x *= f;
            c.y *= f;
        }
    } else {
        mFrameBits.Clear(kCollisionSlowed);
    }
    AddBodyForce(*physics, mPhysicsBodyIndex, c);
    const FrameVehicle* frame = GetFrameVehicle();
    const bool running = frame != nullptr && frame->GetAutorunState() == kAutorunOn;
    if (mFrameBits.Test(kWalkSlowed) ||
        (mFrameBits.Test(kLeftFootInAir) && mFrameBits.Test(kRightFootInAir) && running)) {
        const Vehicle* vehicle = GetVehicle();
        const VehicleProperties* record =
            vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
        const float extra = record != nullptr ? record->additionalGravityForcePercentage : 0.0f;
        AddBodyForce(*physics, mPhysicsBodyIndex, Vector3d(0.0f, 0.0f, mass * extra * -kGravity));
    }
    mContacts.ResetStepNormals();
}

void ClientFrameVehicle::WalkStepRemote(float dt, bool applyForces) {
    using namespace FILE_LOCAL;
    if (GetMeshSequence(0).IsNull()) {
        return;
    }
    GameObject& shared = *GetGameObject();
    const Vector3d p = shared.GetPosition();
    const std::array<int32_t, 3> held = GetBehaviorOrientation();
    Physics_C* physics = GetPhysics();
    if (physics == nullptr || !applyForces) {
        UpdateFootContactSide();
        if (physics != nullptr) {
            DrivePhysicsConstraints(dt);
        }
        // Side thrust the network reports for the frame (its state bits 3
        // and 4) turns it in place as the frame's own strafe and turn do.
        mFrameBits.Set(kTurningInPlace,
                       (mStateWord & 0x78u) != 0 || TestStateBit(3) || TestStateBit(4));
        UpdateRemoteGroundSpeed(dt);
        mFrameBits.Clear(kWalkSlowed);
        UpdateStridePhase(dt);
        if (mFrameBits.Test(kAtNetworkPosition)) {
            mDrive.mRemotePhysicsTarget = Vector3d();
            if (physics != nullptr) {
                return;
            }
            SetVelocityVector(Vector3d());
        } else {
            mDrive.mIdleTime = 0.0f;
            if (physics != nullptr) {
                return;
            }
        }
        const Vector3d u = shared.IsDestroyed() ? Vector3d() : mDrive.mRemotePhysicsTarget;
        shared.SetVelocity(u);
        SetVelocityVector(u);
        shared.SetPosition(p + u * dt);
        shared.SetOrientation(held[0], held[1], held[2]);
        return;
    }
    const float k = physics->GetMass() / dt;
    if (mPhysicsBodyIndex < 0) {
        mPhysicsBodyIndex = 0;
    }
    Vector3d v;
    GetVelocityVector(v);
    float x = 0.0f;
    float y = 0.0f;
    if (!shared.IsDestroyed()) {
        x = mDrive.mRemotePhysicsTarget.x;
        y = mDrive.mRemotePhysicsTarget.y;
        KorvaneGame* game = Session();
        const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        const float length = mDrive.mRemotePhysicsTarget.Length();
        if (player != nullptr &&
            SquaredDistance(player->GetPosition(), p) <= kNearDistanceSquared && length > 0.0f &&
            (mVehicleFlags.Test(kDriveForward) || mVehicleFlags.Test(kDriveReverse))) {
            const float scale = std::fabs(mDrive.mWalkSpeed) / length;
            x *= scale;
            y *= scale;
        }
    }
    if (mContacts.IsContactWindowOpen()) {
        mFrameBits.Set(kContactWindow);
    } else {
        mFrameBits.Clear(kCollisionSlowed);
        mDrive.RampHitSpeed(dt, x, y);
    }
    Vector3d c(x - v.x, y - v.y, 0.0f);
    if (mFrameBits.Test(kIdleTimerRunning)) {
        physics->SyncConstraintToBody(true, false, false, false);
    }
    c.x *= k;
    c.y *= k;
    if (mContacts.IsContactWindowOpen()) {
        SlideAlongContacts(c);
    }
    mFrameBits.Clear(kSlipContact);
    if (mFrameBits.Test(kThrustHeld) && mDrive.mFlightCapacitor > 0.0f &&
        !mFrameBits.Test(kNoRecharge)) {
        const float lift = mFrameProperties != nullptr
                               ? mFrameProperties->movementFlightTakeoffElevationIncrement
                               : 0.0f;
        physics->AddVelocityChangeAgainstGravity(Vector3d(0.0f, 0.0f, dt * lift * kKmhToMs));
        mDrive.mIdleTime = 0.0f;
    }
    physics->ConstrainOrientation(2.0f, 2.0f, 1.0f);
    physics->ConstrainPosition(mDrive.mIdleTime, mDrive.mIdleTime, 0.0f);
    (void)physics->SetConstraintOrientation(held.data());
    AddBodyForce(*physics, mPhysicsBodyIndex, c);
    mFrameBits.Clear(kRightFootUp);
    mFrameBits.Clear(kLeftFootUp);
}

// --- flying -------------------------------------------------------------------------------

void ClientFrameVehicle::FlightStepLocal(float dt, bool applyForces) {
    using namespace FILE_LOCAL;
    mDrive.mIdleTime = 0.0f;
    Physics_C* physics = GetPhysics();
    if (physics == nullptr || GetMeshSequence(0).IsNull()) {
        return;
    }
    int32_t body[3] = {0, 0, 0};
    physics->GetOrientation(body);
    mFlightHeading = SyncHeading(mFlightHeading, body[2], kFlightHeadingLimit);
    std::array<int32_t, 3> o = {body[0], body[1], mFlightHeading};
    LevelOrientation(o, dt);
    if (!applyForces) {
        DrivePhysicsConstraints(dt);
        return;
    }
    if (mPhysicsBodyIndex < 0) {
        mPhysicsBodyIndex = 0;
    }
    TurnInFlight(dt, o);
    Vector3d v;
    GetVelocityVector(v);
    AddSpeedSample(v);
    Vector3d c;
    UpdateFlightVelocity(dt, v, c);
    GetGameObject()->SetVelocity(v);
    mSpeed = v.Length();
    if (mContacts.IsContactWindowOpen()) {
        mFrameBits.Set(kContactWindow);
        SlideAlongContacts(c);
    } else {
        mFrameBits.Clear(kCollisionSlowed);
    }
    physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
    physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
    (void)physics->SetConstraintOrientation(o.data());
    mFlightHeading = o[2];
    if (c.z > 0.0f) {
        physics->AddVelocityChangeAgainstGravity(c);
    } else {
        physics->AddVelocityChange(c);
    }
    mContacts.ResetStepNormals();
}

void ClientFrameVehicle::FlightStepRemote(float dt, bool applyForces) {
    if (GetMeshSequence(0).IsNull()) {
        return;
    }
    GameObject& shared = *GetGameObject();
    std::array<int32_t, 3> o = {shared.GetOrientation()[0], shared.GetOrientation()[1],
                                mFlightHeading};
    LevelOrientation(o, dt);
    const Vector3d p = shared.GetPosition();
    Physics_C* physics = GetPhysics();
    Vector3d c;
    if (physics != nullptr && applyForces) {
        if (mPhysicsBodyIndex < 0) {
            mPhysicsBodyIndex = 0;
        }
        Vector3d v;
        GetVelocityVector(v);
        UpdateRemoteFlightVelocity(dt, v, c);
        if (mContacts.IsContactWindowOpen()) {
            mFrameBits.Set(kContactWindow);
            SlideAlongContacts(c);
        } else {
            mFrameBits.Clear(kCollisionSlowed);
        }
    } else {
        DrivePhysicsConstraints(dt);
    }
    const Vector3d u = mDrive.mRemotePhysicsTarget;
    if (physics == nullptr) {
        shared.SetVelocity(u);
        SetVelocityVector(u);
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
    mContacts.ResetStepNormals();
}

// --- the frame ----------------------------------------------------------------------------

bool ClientFrameVehicle::Update(float dt) {
    // The equipment lock slows every rate of the walk model; a change of it
    // starts the idle at a quarter speed.
    const bool locked = IsControllerEquipLocked();
    const bool changed = locked != mFrameBits.Test(kEquipLocked);
    mFrameBits.Set(kEquipLocked, locked);
    if (changed && !IsFlying() && !IsCrouched() && !mFrameBits.Test(kCrouched) &&
        !mFrameBits.Test(kStandingUp)) {
        (void)PlayStateAnimation(kStateIdle, 0.25f);
        mDrive.SetFrameState(kStateIdle);
    }
    GameObject& shared = *GetGameObject();
    // One shield impact sound a frame, however many shots it stops.
    mFrameBits.Clear(kShieldHitSounded);
    mFrameBits.Clear(kNearOrLocal);
    if (!shared.IsDestroyed()) {
        KorvaneGame* game = Session();
        const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
        if (IsControlledLocally() ||
            (player != nullptr &&
             FILE_LOCAL::SquaredDistance(player->GetPosition(), shared.GetPosition()) <=
                 FILE_LOCAL::kNearFrameSquared)) {
            mFrameBits.Set(kNearOrLocal);
        }
    }
    // Full detail for the body while the player rides in it.
    const E3DHandle body = GetMeshSequence(0);
    if (mFrameBits.Test(kFullResRefresh) && !body.IsNull()) {
        if (engine3d::Engine3d* engine = Engine()) {
            KorvaneGame* game = Session();
            const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            engine->SetForceFullRes(body, avatar != nullptr && avatar->GetParent() == &shared);
        }
        mFrameBits.Clear(kFullResRefresh);
    }
    // The legs follow the animated skeleton even where nothing draws it.
    if (AnimatesWithoutDrawing()) {
        AdvanceAnimation(dt);
    }
    mDrive.UpdateAutorunTimer(dt);
    // The contacts of the coming physics steps belong to this frame's time.
    mContacts.mContactFrameTime = NowMilliseconds();
    mFootfalls.UpdateFeetInLiquid();
    mFootfalls.UpdateWaterEffects();
    UpdateStateSounds();
    // A rise time of 0 or less raises the body at once.
    const float rise =
        mFrameProperties != nullptr ? mFrameProperties->turnRenderElevationTime : 1.0f;
    mView.mElevationStep = rise > 0.0f ? dt / rise : std::numeric_limits<float>::max();
    // Off the ground for 0.75 s, the driven frame counts as airborne.
    if (IsControlledLocally() && !IsFlying() && mFrameBits.Test(kNoGround) &&
        !mFrameBits.Test(kLeftContact) && !mFrameBits.Test(kRightContact)) {
        mDrive.mAirborneTime += dt;
        if (mDrive.mAirborneTime >= FILE_LOCAL::kAirborneSeconds) {
            mFrameBits.Set(kAirborneLong);
        }
    } else {
        mDrive.mAirborneTime = 0.0f;
        mFrameBits.Clear(kAirborneLong);
    }
    const bool result = ClientVehicle::Update(dt);
    UpdateJetLoopVolume(dt);
    return result;
}

bool ClientFrameVehicle::AnimatesWithoutDrawing() const {
    const GameObject& shared = *GetGameObject();
    const bool mapView = IsMapViewShowing();
    KorvaneGame* game = Session();
    const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const bool driven = IsControlledLocally();
    if (driven || (avatar != nullptr && avatar->GetParent() == &shared)) {
        // In the first person the pass leaves out the frame seen from
        // inside (unless the seat shows it); a carried frame stays with its
        // carrier's drawing.
        const bool fromInside = !IsThirdPersonView() && mVehicleFlags.Test(kLooksOutFromInside) &&
                                (driven || shared.GetParent() == nullptr);
        return fromInside || mapView;
    }
    // A hidden frame driven elsewhere is advanced by its network behaviour.
    const bool advancedByBehavior = As<const NetworkVehicleBehavior>(GetBehavior()) != nullptr &&
                                    !TestFlag(ClientObjectFlags::kVisible) &&
                                    !TestFlag(ClientObjectFlags::kAutoTargetTouched);
    return !advancedByBehavior && (!TestFlag(ClientObjectFlags::kDrawn) || mapView);
}
