/*
 * Connects the effect code to the renderer, the light and wave package factories and the sound
 * queue. The links to the core, lights and waves may each be null, and the call then falls back to
 * a default or does nothing. Lights travel as untyped pointers, so each function's cast fixes what
 * its caller must pass.
 */
#include "game_engine/effects/EffectEngineHooks.h"

#include "core/math/CRandom.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderState.h"
#include "game_engine/resources/DynamicLightFactory.h"
#include "game_engine/resources/WavePackageFactory.h"

namespace engine3d {

// The first animated stage that has an animation decides; later stages are not looked at, and 0
// means no animation.
int EffectEngineHooks::MaterialFrameCount(Material* material) {
    if (material == nullptr) {
        return 0;
    }
    for (const MaterialStage& stage : material->stages) {
        if (stage.kind == StageSourceKind::Animated && stage.GetAnim() != nullptr) {
            return stage.GetFrameCount();
        }
    }
    return 0;
}

float EffectEngineHooks::FarDistance() {
    return links_.core != nullptr ? links_.core->GetFarDistance() : EffectFrameHooks::FarDistance();
}

void EffectEngineHooks::ExtendMaterialFar(Material* material, float distance) {
    // Writes into the material's own render state, so the new distance stays after the call.
    if (material != nullptr && material->renderState != nullptr) {
        material->renderState->yon = distance;
    }
}

void EffectEngineHooks::StartTimedLight(void* light, const Vector3d& position, float duration) {
    if (links_.lights != nullptr && light != nullptr) {
        links_.lights->AddTimedLight(static_cast<LightSetup*>(light), position, duration);
    }
}

void* EffectEngineHooks::CreateFollowingLight(void* light, const Vector3d& position) {
    if (links_.lights == nullptr || light == nullptr) {
        return nullptr;
    }
    return links_.lights->AddEffectLight(static_cast<LightSetup*>(light), position);
}

void EffectEngineHooks::MoveFollowingLight(void* light, const Vector3d& position, float intensity) {
    if (links_.lights == nullptr || light == nullptr) {
        return;
    }
    // Expects a DynamicLight here, not the LightSetup that the two functions above take.
    DynamicLight* moving = static_cast<DynamicLight*>(light);
    moving->SetPosition(position);
    moving->intensity = intensity;
    // A full frame list leaves the light out of this frame only.
    (void)links_.lights->AddFrameLight(moving);
}

void EffectEngineHooks::PlayWavePackage(StringRef name, const Vector3d& position,
                                        const int32_t (&orientation)[3], float distance,
                                        int32_t volume, uint32_t flags) {
    if (links_.waves == nullptr || !factory_.HasAudio()) {
        return;
    }
    const WavePackage* package = links_.waves->LocateWavePackage(name);
    if (package == nullptr || package->files.empty()) {
        return;
    }
    EffectSoundRequest request;
    // The empty check above keeps the divisor from being zero. With 3 files, a draw of 7 picks
    // index 1.
    request.name = package->files[size_t(CRandom::Global().Next()) % package->files.size()];
    request.position = position;
    for (int i = 0; i < 3; ++i) {
        request.orientation[i] = orientation[i];
    }
    request.distance = distance;
    request.volume = volume;
    // The flags travel in the request's priority field.
    request.priority = flags;
    factory_.QueueSound(request);
}

void EffectEngineHooks::FlushDeferred() {
    // The drawer goes first, so that anything it adds to the render queues is covered by the flush
    // below. It must be set, as it is not tested for null.
    drawer_->FlushDeferred();
    if (links_.core != nullptr) {
        (void)links_.core->FlushRenderQueues();
    }
}

bool EffectEngineHooks::IsInView(const Vector3d& position) {
    return factory_.InView(position);
}

}  // namespace engine3d
