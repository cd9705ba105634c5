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

constexpr float kTinyStep = 1.0e-7f;
constexpr float kFallbackStep = 0.1f;
constexpr float kNearFrameSquared = 1600.0f;  // 40 m
constexpr float kAirborneSeconds = 0.75f;

float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.Dot(d);
}

}  // namespace FILE_LOCAL
}  // namespace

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
        mSteps.FlightStepLocal(dt, false);
    } else {
        mSteps.WalkStepLocal(dt, false);
    }
}

void ClientFrameVehicle::UpdateWheels(float dt) {
    mFrameBits.Set(kLeftFootInAir, !mFrameBits.Test(kLeftContact));
    mFrameBits.Set(kRightFootInAir, !mFrameBits.Test(kRightContact));
    mFrameBits.Clear(kLeftContact);
    mFrameBits.Clear(kRightContact);
    UpdateWaterDepthLimit();
    if (IsAirborne()) {
        mSteps.FlightStepRemote(dt, false);
    } else {
        mSteps.WalkStepRemote(dt, false);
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
            mSteps.FlightStepLocal(dt, true);
        } else {
            mSteps.WalkStepLocal(dt, true);
        }
    } else if (flying) {
        mSteps.FlightStepRemote(dt, true);
    } else {
        mSteps.WalkStepRemote(dt, true);
    }
}

void ClientFrameVehicle::MotionStep(float dt, float scale, int32_t mode) {
    (void)scale, (void)mode;
    mSteps.UpdateFrameMotion(dt);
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
    mControls.StopDriving();
    SessionFace* game = Session();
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

// --- flying -------------------------------------------------------------------------------

// --- the frame ----------------------------------------------------------------------------

bool ClientFrameVehicle::Update(float dt) {
    // A rise time of 0 or less raises the body at once.
    const float rise =
        mFrameProperties != nullptr ? mFrameProperties->turnRenderElevationTime : 1.0f;
    mView.mElevationStep = rise > 0.0f ? dt / rise : std::numeric_limits<float>::max();
    // The contacts of the coming physics steps belong to this frame's time.
    mContacts.mContactFrameTime = NowMilliseconds();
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
        SessionFace* game = Session();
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
            SessionFace* game = Session();
            const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            engine->SetForceFullRes(body, avatar != nullptr && avatar->GetParent() == &shared);
        }
        mFrameBits.Clear(kFullResRefresh);
    }
    // The legs follow the animated skeleton even where nothing draws it.
    if (mSteps.AnimatesWithoutDrawing()) {
        AdvanceAnimation(dt);
    }
    mDrive.UpdateAutorunTimer(dt);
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
    // The vehicle's own frame moves the frame; the wing sounds, the feet in
    // water and the wakes follow where this frame leaves it.
    const bool result = ClientVehicle::Update(dt);
    mAnimation.UpdateStateSounds();
    mFootfalls.UpdateFeetInLiquid();
    mFootfalls.UpdateWaterEffects();
    mAnimation.UpdateJetLoopVolume(dt);
    return result;
}
