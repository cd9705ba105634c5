// The vehicle's effects and sounds that are neither a notification nor the
// frame's own: the two effect controllers let go before a package goes, the
// effects that follow the vehicle each frame, the carried ball's effect, the
// deferred one-shot sounds of deploying and cloaking, and the sounds let go.
#include <array>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleEffectsAndSounds.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// The engine gives the level of detail in percent of full detail; a mesh at
// 1 percent or less counts as not drawn, and its damage is hidden.  (Read as
// a level number, "above 1" would hide the damage of every mesh drawn at
// full detail, which reports 100.)
constexpr int32_t kDrawnDetailPercent = 1;
// The carried ball's effect runs until the vehicle ends it.
constexpr uint32_t kLoopingEffectMode = 2;
constexpr uint32_t kCloakSoundFlags = 1;

bool NamesSound(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

void VehicleEffectsAndSounds::ReleaseEffectControllers() {
    // The set's effects end with the package that goes next; fades queued
    // now would reach it only after the frame's releases, on a dead handle.
    mVehicle.mVehicleEffects.reset();
    if (mVehicle.mDamageEffects != nullptr) {
        // Latched variants too: nothing may stay lit on a package that goes.
        mVehicle.mDamageEffects->StopAll();
        mVehicle.mDamageEffects->Release();
        mVehicle.mDamageEffects.reset();
    }
}

void VehicleEffectsAndSounds::UpdateAttachedEffects(float dt) {
    mVehicle.mWater.UpdateWheelWaterEffects(dt);
    // The horn sounds from the vehicle as it moves, and the scrambled
    // controls' effect goes with it.
    if (ClientGameObjectManager* manager = mVehicle.GetClientManager();
        mVehicle.mHornSound != 0 && manager != nullptr && manager->GetServices().sound != nullptr) {
        manager->GetServices().sound->SetSoundPosition(
            mVehicle.mHornSound, mVehicle.GetGameObject()->GetSphereCenterVirtual());
    }
    if (engine3d::Engine3d* engine = mVehicle.Engine();
        !mVehicle.mJammerEffect.IsNull() && engine != nullptr) {
        const GameObject& shared = *mVehicle.GetGameObject();
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        (void)engine->SetEffectPosition(mVehicle.mJammerEffect, shared.GetPosition());
        (void)engine->SetEffectOrientation(mVehicle.mJammerEffect, angles.data());
    }
    if (mVehicle.mDamageEffects == nullptr) {
        return;
    }
    const engine3d::E3DHandle mesh = mVehicle.GetMeshSequence(0);
    engine3d::Engine3d* engine = mVehicle.Engine();
    const bool visible = mVehicle.TestFlag(ClientGameObject::Flag::kDrawn) && !mesh.IsNull() &&
                         engine != nullptr &&
                         engine->GetCurrentLOD(mesh) > FILE_LOCAL::kDrawnDetailPercent;
    mVehicle.mDamageEffects->Update(dt, visible);
}

void VehicleEffectsAndSounds::UpdateBallCarrierEffect() {
    Vehicle* vehicle = mVehicle.GetVehicle();
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (vehicle == nullptr || vehicle->IsCarryingModule()) {
        return;
    }
    const StringRef name = mVehicle.GetCarrierEffectName();
    const engine3d::E3DHandle mesh = mVehicle.GetMeshSequence(0);
    if (vehicle->HasCarriedBall() &&
        (name.IsNull() || name.IsEmpty() || mesh.IsNull() || engine == nullptr)) {
        return;
    }
    EndBallCarrierEffect();
    if (!vehicle->HasCarriedBall()) {
        return;
    }
    const StringRef boneName = mVehicle.mVehicleProperties != nullptr
                                   ? mVehicle.mVehicleProperties->ballCarrierEffectBone
                                   : StringRef();
    int32_t bone = 0;
    if (!boneName.IsNull() && !boneName.IsEmpty() && engine->HasBone(mesh, boneName)) {
        bone = engine->GetBoneIndex(mesh, boneName);
    }
    mCarrierEffect =
        engine->CreateEffect(name, nullptr, nullptr, mesh, bone, FILE_LOCAL::kLoopingEffectMode);
}

void VehicleEffectsAndSounds::EndBallCarrierEffect() {
    if (!mCarrierEffect.IsNull()) {
        if (engine3d::Engine3d* engine = mVehicle.Engine()) {
            (void)engine->TerminateEffect(mCarrierEffect);
        }
    }
    mCarrierEffect = engine3d::E3DHandle();
}

void VehicleEffectsAndSounds::QueueCloakSound(StringRef key) {
    const SoundEntry& entry = mVehicle.GetSoundEntry(key);
    DeferredCommandQueue* queue = mVehicle.Queue();
    if (queue == nullptr || !FILE_LOCAL::NamesSound(entry.name)) {
        return;
    }
    // A full queue drops the sound.
    (void)queue->QueueSound(SoundRequest(entry.name, 1, mVehicle.GetGameObject()->GetPosition(),
                                         entry.second, entry.first, FILE_LOCAL::kCloakSoundFlags));
}

void VehicleEffectsAndSounds::ReleaseSounds() {
    mVehicle.mEngineSound.reset();
    if (mVehicle.mSoundEmitter != nullptr) {
        mVehicle.mSoundEmitter->Stop();
    }
    mVehicle.mSoundEmitter.reset();
}

void VehicleEffectsAndSounds::QueueDeploySound(const SoundEntry& entry) {
    DeferredCommandQueue* queue = mVehicle.Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    (void)queue->QueueSoundRequest(entry.name, 1, mVehicle.GetGameObject()->GetPosition(),
                                   entry.second, entry.first, 0);
}
