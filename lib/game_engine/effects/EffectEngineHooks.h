#pragma once
#include "game_engine/effects/EffectLayer.h"

namespace engine3d {

class DynamicLightFactory;
class EffectFactory;
class RenderCore;
class WavePackageFactory;

// The effect interpreter's frame hooks on the engine's own services: lights
// through the dynamic-light factory, wave packages into the factory's sound
// queue, animated materials' frame counts, the render core's far distance
// and view.  Every link may be null; its hooks then do what the defaults do.
class EffectEngineHooks : public EffectFrameHooks {
public:
    struct Links {
        RenderCore* core = nullptr;
        DynamicLightFactory* lights = nullptr;
        WavePackageFactory* waves = nullptr;
    };

    EffectEngineHooks(EffectFactory& factory, Links links) : factory_(factory), links_(links) {}

    int MaterialFrameCount(Material* material) override;
    float FarDistance() override;
    void ExtendMaterialFar(Material* material, float distance) override;
    void StartTimedLight(void* light, const Vector3d& position, float duration) override;
    void* CreateFollowingLight(void* light, const Vector3d& position) override;
    void MoveFollowingLight(void* light, const Vector3d& position, float intensity) override;
    void PlayWavePackage(StringRef name, const Vector3d& position, const int32_t (&orientation)[3],
                         float distance, int32_t volume, uint32_t flags) override;
    bool IsInView(const Vector3d& position) override;

private:
    EffectFactory& factory_;
    Links links_;
};

}  // namespace engine3d
