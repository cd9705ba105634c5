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
// and view.  Layers, trails and camera shakes go to the drawer.  Every link
// may be null; its hooks then do what the defaults do.
class EffectEngineHooks : public EffectFrameHooks {
public:
    struct Links {
        RenderCore* core = nullptr;
        DynamicLightFactory* lights = nullptr;
        WavePackageFactory* waves = nullptr;
    };

    EffectEngineHooks(EffectFactory& factory, Links links) : factory_(factory), links_(links) {}

    // Where layers, point trails and camera shakes are drawn (null: nowhere).
    void SetDrawer(EffectFrameHooks* drawer) { drawer_ = drawer != nullptr ? drawer : &none_; }

    void DrawLayer(Effect& effect, EffectLayerRecord& layer) override {
        drawer_->DrawLayer(effect, layer);
    }
    void JoltCamera(StringRef name, const Vector3d& position, float radius, float intensity,
                    float speed) override {
        drawer_->JoltCamera(name, position, radius, intensity, speed);
    }
    PointTrail* CreatePointTrail(int32_t segments, float spacing, float rate,
                                 uint32_t mode) override {
        return drawer_->CreatePointTrail(segments, spacing, rate, mode);
    }
    void SetPointTrailValue(PointTrail* trail, int opcode, float value) override {
        drawer_->SetPointTrailValue(trail, opcode, value);
    }
    void SetPointTrailStream(PointTrail* trail, const uint32_t (&words)[9]) override {
        drawer_->SetPointTrailStream(trail, words);
    }
    // The drawer's own batches, then the render core's deferred queues.
    void FlushDeferred() override;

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
    EffectFrameHooks none_;
    EffectFrameHooks* drawer_ = &none_;
};

}  // namespace engine3d
