// The vehicle's frame: the per-frame update (which lets the occupants' eye
// pose be worked out anew), the free motion of a vehicle no physics moves,
// the drawing (not while shut in a carrier's bay), and the end of a physics
// step.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/MovementController.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

constexpr float kContactHoldFloor = -0.1f;
// Free motion: the controller's limits, gravity and the speed below which
// the vehicle stops dead.
constexpr float kAcceleration = 45.0f;
constexpr float kMinDeceleration = 100.0f;
constexpr float kGravity = -9.81f;
constexpr float kArrivalMargin = 0.2f;
constexpr float kStopSpeed = 0.1f;
constexpr float kTargetLead = 0.04f;
constexpr float kRestingSpeed = 0.02f;
constexpr float kRestingDamping = 0.03f;
// The carrier's cargo mount state of a vehicle aboard.
constexpr int32_t kCargoAboard = 3;
constexpr float kTerrainReportSeconds = 0.5f;

}  // namespace FILE_LOCAL
}  // namespace

float ClientVehicle::GetSubStateCountdown() const {
    const SessionFace* game = Session();
    const std::optional<float> timer =
        game != nullptr ? game->Mounting().GetDriveTimer(GetGameObject()) : std::nullopt;
    return timer.value_or(-1.0f);
}

bool ClientVehicle::Update(float dt) {
    (void)GetPhysics();
    FirstUpdate();
    // The bones' sums are gathered anew for this frame's tick.
    if (mBoneRotationAccumulator != nullptr) {
        mBoneRotationAccumulator->ClearSums();
    }
    mContactHoldTime = std::max(mContactHoldTime - dt, FILE_LOCAL::kContactHoldFloor);
    if (mKind == kVehicleAnt) {
        if (SessionFace* game = Session();
            game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
            mDeploy.UpdateLocalAntTransfer();
        }
    }
    mImpacts.StepCameraShake(dt);
    if (mVehicleFlags.Test(kRefreshRequested)) {
        mVehicleFlags.Clear(kRefreshRequested);
        HideEnclosedOccupants();
        mStateBits.Set(kLocalDriverSeated);
    }
    mWater.UpdateWaterLine();
    UpdateCreationPadRelease();
    // The force-field effect ends once the field and its hold time are over.
    if (!mForceFieldEffect.IsNull() && !mVehicleFlags.Test(kForceFieldState20) &&
        !mVehicleFlags.Test(kForceFieldEffectShown)) {
        EndForceFieldEffect();
        UpdateAmsSphereEffect();
    }
    // The air is followed from the server's first report on.
    if (mStateBits.Test(kUnderwaterGauge)) {
        if (const VehicleProperties* properties =
                GetVehicle() != nullptr ? GetVehicle()->GetVehicleProperties() : nullptr) {
            mWater.UpdateUnderwaterGauge(dt, properties->underwaterLifespan,
                                         properties->underwaterLifespanRecovery, true);
        }
    }
    // The touched soldiers and vehicles are judged, then this frame's
    // behaviour step tracks the impacts of the last physics steps once.
    mImpacts.UpdateAvatarContacts(dt);
    EndContactFrame();
    if (mStateBits.Test(kCarrierReleased)) {
        mDropLanding.UpdateDropLanding();
    }
    const bool result = ClientGameObject::Update(dt);
    // The moving parts settle first, so the drive reads the deploy state
    // they leave.
    mMovingParts.UpdatePhysicsPieces(dt);
    mMovingParts.UpdateDeployParts(dt);
    UpdateDriveInput();
    mEffectsAndSounds.UpdateAttachedEffects(dt);
    mMovingParts.UpdateRotatingBones(dt);
    if (mKind == kVehicleLightning) {
        if (GetPhysics() != nullptr) {
            TiltWheelBones();
        } else {
            ResetWheelBones();
        }
    }
    // A deployed flail the player drives marks where its shells must fly.
    const Vehicle* shared = GetVehicle();
    if (mKind == kVehicleFlail && shared != nullptr &&
        (shared->GetDeployState() == 2 || shared->GetDeployState() == 3) && IsDrivenByPlayer()) {
        mTurretAim.UpdateFlailTargets();
    }
    // The eye pose is worked out again in the next frame.
    mStateBits.Clear(kEyePoseCached);
    if (mCloakHandler != nullptr) {
        mCloakHandler->Update(dt);
    }
    if (mStateBits.Test(kSeatAnimationRunning) || mStateBits.Test(kEnergyGunLowered)) {
        mMovingParts.UpdateEnergyGunBone(dt);
    }
    return result;
}

void ClientVehicle::GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                                    std::array<int32_t, 3>& orientation) const {
    // The pose is cached per frame; the cache is the vehicle's own state.
    const_cast<ClientVehicle*>(this)->GetOccupantEyePose(child, position, orientation);
}

void ClientVehicle::Render(const ClientRenderContext& context) {
    if (mVehicleFlags.Test(kLooksOutFromInside)) {
        if (!IsOnVehicleCreationPad()) {
            SetFlag(Flag::kDrawn, true);
            return;
        }
        mVehicleFlags.Clear(kLooksOutFromInside);
    }
    if (IsHiddenInCarrier()) {
        return;
    }
    ClientGameObject::Render(context);
    // The extra meshes are drawn with the vehicle while it asks for them,
    // and their skeletons with the skeleton switch.
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const bool skeletons =
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowSkeletons) != 0;
    for (const E3DHandle& extra : mMeshes.GetExtraSequences()) {
        if (IsFlag2Bit1Set()) {
            (void)engine->RenderMeshSequence(extra, context.dt, context.eye);
        }
        if (skeletons) {
            (void)engine->RenderSkeleton(extra, StringRef::NullName());
        }
    }
}

bool ClientVehicle::IsHiddenInCarrier() const {
    const GameObject& shared = *GetGameObject();
    const auto* carrier = As<const Vehicle>(shared.GetParent());
    if (carrier == nullptr || !carrier->IsKindOf(ObjectClassId::FlightVehicle)) {
        return false;
    }
    for (size_t i = 0; i < carrier->GetCargoMountSlotCount(); ++i) {
        const VehicleCargoMountPoint* mount = carrier->GetCargoMount(static_cast<int32_t>(i));
        ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(mount);
        if (client == nullptr ||
            (mount->mCargo != &shared && client->GetSessionRecord().occupant != &shared)) {
            continue;
        }
        // Aboard (state 3) behind a door that is shut, unless the bay shows
        // what it carries.
        const auto* door =
            dynamic_cast<const ClientVehicleCargoMountPointProperties*>(mount->GetProperties());
        return client->GetSessionRecord().state == FILE_LOCAL::kCargoAboard &&
               client->IsDoorAtStartAngle() && door != nullptr && !door->renderChildWhenClosed;
    }
    return false;
}

void ClientVehicle::UpdateMotion(float dt) {
    Physics_C* physics = GetPhysics();
    const bool active = physics != nullptr && physics->IsPrimaryBodyEnabled();
    const int32_t mode =
        active ? MovementController::kSupportSurface : MovementController::kSupportFree;
    const float speed =
        StepMotionController(dt, mode, FILE_LOCAL::kAcceleration, FILE_LOCAL::kMinDeceleration);
    // Stopped dead, the vehicle is not moved at all.
    if (speed <= 0.0f) {
        return;
    }
    if (mContactHoldTime <= 0.0f) {
        mSpeed = speed;
    }
    FollowMotion(dt, mode, speed, active, IsPhysicsFrozen());
}

float ClientVehicle::StepMotionController(float dt, int32_t mode, float acceleration,
                                          float minDeceleration) {
    GameObject& shared = *GetGameObject();
    MovementController& motion = GetMotion();
    motion.SetAcceleration(acceleration);
    motion.SetMinDeceleration(minDeceleration);
    const Vector3d gravity(0.0f, 0.0f, FILE_LOCAL::kGravity);
    Vector3d change;
    (void)motion.ComputeMotion(dt, mode, gravity, gravity, mVelocity, shared.GetPosition(),
                               FILE_LOCAL::kArrivalMargin, change, nullptr);
    mVelocity = mVelocity + change;
    const float speed = mVelocity.Length();
    if (speed < FILE_LOCAL::kStopSpeed) {
        mVelocity = Vector3d();
        return 0.0f;
    }
    if (Physics_C* physics = GetPhysics()) {
        physics->EnableAll();
    }
    return speed;
}

void ClientVehicle::FollowMotion(float dt, int32_t mode, float speed, bool active, bool holdFully) {
    GameObject& shared = *GetGameObject();
    if (Physics_C* physics = GetPhysics()) {
        const Vector3d target = shared.GetPosition() + mVelocity * (dt + FILE_LOCAL::kTargetLead);
        (void)physics->SetConstraintPosition(target);
        if (holdFully) {
            physics->ConstrainPosition(1.0f, 1.0f, 1.0f);
            physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
        } else if (mode == MovementController::kSupportSurface &&
                   speed < FILE_LOCAL::kRestingSpeed) {
            physics->ConstrainPosition(FILE_LOCAL::kRestingDamping, FILE_LOCAL::kRestingDamping,
                                       0.0f);
        } else {
            physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
        }
        if (active) {
            return;
        }
    }
    shared.SetPosition(shared.GetPosition() + mVelocity * dt);
}

void ClientVehicle::OnPhysicsSettled(bool hadContacts) {
    (void)ResolveCollisionImpulses();
    if (hadContacts) {
        mVehicleFlags.Clear(kNoWorldContact);
        return;
    }
    if (mVehicleFlags.Test(kInvalidTerrainPending) && IsPlayerVehicle()) {
        mSurfaces.ClearInvalidTerrain();
        if (IsControlledLocally()) {
            StartTimedEvent(kEventTerrainReport, FILE_LOCAL::kTerrainReportSeconds);
        }
    }
    mVehicleFlags.Set(kNoWorldContact);
}

void ClientVehicle::FillMotionState(VehicleStateMessage& message) const {
    const GameObject& shared = *GetGameObject();
    message.mObjectGuid = shared.GetGuid();
    const Vector3d& at = shared.GetPosition();
    const Vector3d& moving = shared.GetVelocity();
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    const float place[3] = {at.x, at.y, at.z};
    const float speed[3] = {moving.x, moving.y, moving.z};
    for (size_t i = 0; i < 3; ++i) {
        message.mPosition[i] = place[i];
        message.mVelocity[i] = speed[i];
        message.mAngles[i] = static_cast<uint32_t>(angles[i]);
    }
    if (const Vehicle* vehicle = GetVehicle()) {
        message.SetControlValue(vehicle->GetSteeringInput());
        message.mFlag1 = vehicle->IsBraking() ? 1 : 0;
    }
}
