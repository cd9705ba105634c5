// The battle frame as an object: construction and initialisation (its
// collision thresholds come from the physics model's mass and the frame's
// top speed), its physics model for local, remote and wrecked frames, the
// timed events of its own, and what the network behaviour reads of it.
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"

#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

namespace {
namespace FILE_LOCAL {

// The speed of a fall from height h is sqrt(h × this) × 9.81 m/s; the
// threshold is 60 × mass × that speed.
constexpr float kFallFactor = 0.20387359f;
constexpr float kFallScale = 588.60004f;
constexpr uint32_t kShieldAttribute = 79;

// A height of -1 or less (or none) is never reached.
float HeightThreshold(float height, float mass) {
    if (!(height >= 0.0f)) {
        return std::numeric_limits<float>::infinity();
    }
    return std::sqrt(height * kFallFactor) * mass * kFallScale;
}

}  // namespace FILE_LOCAL
}  // namespace

ClientFrameVehicle::ClientFrameVehicle(GameObject* object, ClientGameObjectProperties* properties)
    : ClientVehicle(object, properties),
      mFrameProperties(dynamic_cast<ClientFrameVehicleProperties*>(properties)) {
    SetFlag(18, true);
    mFrameBits.Set(kConstructed27);
    mFrameBits.Set(kLeftFootInAir);
    mFrameBits.Set(kRightFootInAir);
    if (mFrameProperties != nullptr) {
        mDrive.mFlightCapacitor = mFrameProperties->movementFlightCapacitorCapacity;
    }
}

ClientFrameVehicle::~ClientFrameVehicle() {
    for (TimedEvent** event : {&mAutorunEngageEvent, &mFlightMessageEvent, &mFootfallMute,
                               &mDismountEvent, &mSmallExplosionEvent, &mShieldPulseEvent}) {
        (void)ClientGameObject::CancelTimedEvent(*event);
    }
    // The wreck's sparks and the meshes hung on the body go with the frame,
    // whether it leaves the world whole or as a wreck.
    if (!mWreckEffect.IsNull()) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->TerminateEffect(mWreckEffect);
        }
        mWreckEffect = E3DHandle();
    }
    if (mAnimation.mJetLoopSound != nullptr) {
        mAnimation.mJetLoopSound->Stop();
    }
    mJets.DropJetEffects();
    ReleaseAttachedMeshes();
    // The sphere pack may outlive the frame: it must not ask a deleted one.
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !GetSpherePack().IsNull()) {
        (void)engine->SetSpherePackRaytraceCallback(GetSpherePack(), nullptr);
    }
}

FrameVehicle* ClientFrameVehicle::GetFrameVehicle() const {
    return As<FrameVehicle>(GetGameObject());
}

bool ClientFrameVehicle::Initialize() {
    const bool result = ClientVehicle::Initialize();
    const FrameVehicle* frame = GetFrameVehicle();
    const VehicleProperties* shared = frame != nullptr ? frame->GetVehicleProperties() : nullptr;
    // The factory in use; creating a frame never builds one.
    PhysicsFactory* factory = Physics();
    const StringRef model = GetPhysicsModelName();
    const float mass = factory != nullptr && !model.IsNull() && !model.IsEmpty()
                           ? factory->GetModelMass(model)
                           : 0.0f;
    const float vmax = GetMaxForwardSpeed();
    if (shared != nullptr) {
        // The throttle thresholds grow in fifths of the top speed.
        for (size_t i = 0; i < mCollisionHeightSpeed.size(); ++i) {
            mCollisionHeightSpeed[i] =
                FILE_LOCAL::HeightThreshold(shared->collisionZHeight[i], mass);
            mCollisionHeightDamage[i] = shared->collisionZHitPoints[i];
            mCollisionThrottleSpeed[i] = static_cast<float>(i + 1) * vmax * mass * 12.0f;
            mCollisionThrottleDamage[i] = shared->collisionXyHitPoints[i];
        }
    }
    // The shield generator and flight pack hang from the body just made.
    // (The base's mesh switch made the stride tracker and bound the joints
    // and animations.)
    ResolveBones();
    // The looping jet sound, opened but silent until the jets fire.
    ClientGameObjectManager* objects = GetClientManager();
    SoundSystem* sound = objects != nullptr ? objects->GetServices().sound : nullptr;
    if (mFrameProperties != nullptr && sound != nullptr &&
        !mFrameProperties->soundJetLoop.name.IsNull() &&
        !mFrameProperties->soundJetLoop.name.IsEmpty()) {
        auto emitter = std::make_unique<SoundEmitter>(*sound);
        if (emitter->Set(mFrameProperties->soundJetLoop, true, 0)) {
            mAnimation.SetJetLoopSound(std::move(emitter));
        }
    }
    mContacts.ComputeStepHeight();
    mFrameBits.Set(kFlightMessageAllowed);
    // The hit spheres the type names, from the process's list.
    const GameObjectProperties* record = GetGameObject()->GetProperties();
    mSpheres.BindFrameSet(record != nullptr ? record->hitDetectionInfo : StringRef::NullName());
    return result;
}

void ClientFrameVehicle::RefreshProperties() {
    ClientVehicle::RefreshProperties();
    ClientGameObjectManager* objects = GetClientManager();
    mFrameProperties =
        objects != nullptr
            ? objects->GetClientFrameVehicleProperties(GetGameObject()->GetClassName())
            : nullptr;
}

StringRef ClientFrameVehicle::GetPhysicsModelName() const {
    const ClientGameObjectProperties* record = GetProperties();
    if (record != nullptr && GetGameObject()->IsDestroyed()) {
        return record->destroyedPhysicsModel;
    }
    if (!IsControlledLocally() && mFrameProperties != nullptr &&
        !mFrameProperties->remotePhysicsName.IsNull() &&
        !mFrameProperties->remotePhysicsName.IsEmpty()) {
        return mFrameProperties->remotePhysicsName;
    }
    return ClientVehicle::GetPhysicsModelName();
}

void ClientFrameVehicle::CreatePhysics() {
    if (GetGameObject()->TestFlag(GameObject::kFlagDestroyedSubState)) {
        return;
    }
    if (!IsControlledLocally()) {
        GetVelocityVector(mDrive.mRemotePhysicsTarget);
    }
    ClientVehicle::CreatePhysics();
    mFrameBits.Set(kPhysicsBuilt);
    mLegs.ResolveConstraintHandles();
}

void ClientFrameVehicle::DestroyPhysics() {
    // The joints go with the instance.
    mLegs.mConstraintHandles.clear();
    ClientVehicle::DestroyPhysics();
    mFrameBits.Clear(50);
}

void ClientFrameVehicle::DropLocalBehavior() {
    mFrameBits.Clear(kAtNetworkPosition);
    ClientVehicle::DropLocalBehavior();
    // The remote model replaces the local one when the physics is made again.
    if (mFrameProperties != nullptr && !mFrameProperties->remotePhysicsName.IsNull() &&
        !mFrameProperties->remotePhysicsName.IsEmpty()) {
        DestroyPhysics();
    }
}

void ClientFrameVehicle::DropNetworkBehavior() {
    ClientVehicle::DropNetworkBehavior();
    if (mFrameProperties != nullptr && !mFrameProperties->remotePhysicsName.IsNull() &&
        !mFrameProperties->remotePhysicsName.IsEmpty()) {
        DestroyPhysics();
    }
    ClearSpeedSamples();
}

bool ClientFrameVehicle::SetAttribute(uint32_t id, int32_t value) {
    if (id == FILE_LOCAL::kShieldAttribute) {
        if (FrameVehicle* frame = GetFrameVehicle()) {
            frame->SetShield(static_cast<uint32_t>(std::max(value, 0)));
        }
        return true;
    }
    return ClientVehicle::SetAttribute(id, value);
}

void ClientFrameVehicle::OnOrientationChanged() {
    const Behavior* behavior = GetBehavior();
    if (!mFrameBits.Test(kRemoteHeadingTaken) && (behavior == nullptr || !behavior->IsLocal())) {
        mFrameBits.Set(kRemoteHeadingTaken);
        mFlightHeading = GetGameObject()->GetOrientation()[2];
    }
    ClientVehicle::OnOrientationChanged();
}

float ClientFrameVehicle::GetMaxSpeed() const {
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    return record != nullptr ? record->maxForwardSpeed : 0.0f;
}

bool ClientFrameVehicle::IsAirborne() const {
    const FrameVehicle* frame = GetFrameVehicle();
    return frame != nullptr && frame->TestFrameFlag(FrameVehicle::kFrameFlightPackActive);
}

bool ClientFrameVehicle::IsCrouched() const {
    const FrameVehicle* frame = GetFrameVehicle();
    return frame != nullptr && frame->IsMountReady();
}

bool ClientFrameVehicle::IsRayTraceHitAccepted(int32_t objectId) const {
    if (objectId <= 0) {
        return true;
    }
    GameObjectManager* objects = GetGameObject()->GetManager();
    const GameObject* hit =
        objects != nullptr ? objects->GetObject(static_cast<uint16_t>(objectId & 0xFFFF)) : nullptr;
    return hit == nullptr || !hit->IsKindOf(ObjectClassId::InventoryObject);
}

bool ClientFrameVehicle::FilterHit(uint32_t objectId, const Vector3d& position) {
    (void)position;
    return IsRayTraceHitAccepted(static_cast<int32_t>(objectId));
}

bool ClientFrameVehicle::IsFlying() const {
    return !GetGameObject()->IsDestroyed() && IsAirborne();
}

void ClientFrameVehicle::SetStateWord(uint32_t bit, bool on) {
    const uint32_t mask = 1u << bit;
    mStateWord = on ? (mStateWord | mask) : (mStateWord & ~mask);
}

std::array<int32_t, 3> ClientFrameVehicle::GetBehaviorOrientation() const {
    if (const auto* network = As<const NetworkVehicleBehavior>(GetBehavior())) {
        return network->GetBlendedAngles();
    }
    const std::array<int32_t, 3>& shared = GetGameObject()->GetOrientation();
    return {shared[0], shared[1], mFlightHeading};
}

ClientVehicle::FrameMotion ClientFrameVehicle::GetFrameMotion() const {
    FrameMotion f;
    const FrameVehicle* frame = GetFrameVehicle();
    f.stance = frame != nullptr ? static_cast<uint32_t>(std::max(frame->GetAutorunState(), 0)) : 0;
    f.airborne = IsFlying();
    f.strafingPositive = TestStateWord(kWordSideLeft);
    f.strafingNegative = TestStateWord(kWordSideRight);
    f.turnScalesOff = TestStateWord(kWordTurn5) || TestStateWord(kWordTurn6);
    const ClientVehicleProperties* vehicle = GetVehicleProperties();
    if (mFrameProperties != nullptr) {
        // The prediction works in km/h; the frame's factors scale them.
        f.forwardSpeed = mFrameProperties->movementWalkForwardsSpeed;
        f.reverseSpeed = mFrameProperties->movementWalkBackwardsSpeed *
                         mDrive.mBackwardSpeedFactor * mDrive.mSpeedScale;
        f.airborneSpeed = mFrameProperties->movementFlightMaxSpeed;
        f.turnRate = mFrameProperties->movementTurnSpeed;
        f.stance2TurnScale = mFrameProperties->frameTurnPenaltyWhenRunning;
        f.normalTurnScale = mFrameProperties->frameTurnPenaltyWhenWalking;
    }
    if (vehicle != nullptr) {
        f.strafeSpeed = vehicle->strafeSpeed;
    }
    f.strafeFactorA = mDrive.mStrafeSpeedFactor;
    f.strafeFactorB = mDrive.mSpeedScale;
    f.speedFactor = mDrive.mSpeedScale;
    f.forwardFactor = mDrive.mForwardSpeedFactor;
    f.turnFactor = mDrive.mTurnSpeedFactor;
    return f;
}

void ClientFrameVehicle::SetStrideTracker(std::unique_ptr<StrideTracker> tracker) {
    mBipedalTracker = std::move(tracker);
}
