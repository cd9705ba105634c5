// One frame of 1,024 running instances of the built-in power-node script:
// each effect's clock, fade and stream walk, its layer assembled and handed
// to the drawing. Beside it, the loop someone would write for the same
// particles without scripts: a struct per particle with its colour, scale
// and age, updated and handed to the same kind of drawing list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectLayer.h"
#include "support/Ratios.h"

namespace {

constexpr int kEffects = 1024;
constexpr float kFrame = 1.0f / 60.0f;

// What the drawing receives: the layer's colour and scale.
struct DrawnLayer {
    uint32_t colour;
    float scale[3];
};

class CountingDrawer : public engine3d::EffectFrameHooks {
public:
    void DrawLayer(engine3d::Effect&, engine3d::EffectLayerRecord& layer) override {
        DrawnLayer d{layer.colour, {1, 1, 1}};
        if (layer.scale != nullptr) {
            d.scale[0] = layer.scale[0];
            d.scale[1] = layer.scale[1];
            d.scale[2] = layer.scale[2];
        }
        drawn.push_back(d);
    }
    std::vector<DrawnLayer> drawn;
};

struct EffectScene {
    EffectScene() {
        factory = std::make_unique<engine3d::EffectFactory>();
        factory->SetEffectLimits(kEffects, kEffects, kEffects);
        factory->ReloadEffectors();
        factory->CompileBuiltInScript();
        factory->SetFrameHooks(&drawer);
        engine3d::Effector* power = factory->FindEffector(InternName("asmr_power"));
        const int32_t still[3] = {0, 0, 0};
        for (int i = 0; i < kEffects; ++i) {
            factory->CreateEffect(power, Vector3d(float(i), 0, 0), still, nullptr, 0, nullptr,
                                  false, 0);
        }
        drawer.drawn.reserve(kEffects);
    }
    engine3d::CommandParser parser;  // the scripts' words register here
    CountingDrawer drawer;
    std::unique_ptr<engine3d::EffectFactory> factory;
};

struct PlainParticle {
    float age = 0;
    float alpha = 1;
    uint32_t colour = 0xA0FFFFFF;
    float scale[3] = {0.6f, 0.6f, 1.0f};
    float position[3] = {0, 0, 0};
};

void BM_EffectFrame(benchmark::State& state) {
    static EffectScene scene;
    for (auto _ : state) {
        scene.drawer.drawn.clear();
        scene.factory->Update(Vector3d(0, 0, 0), kFrame);
    }
    benchmark::DoNotOptimize(scene.drawer.drawn.data());
    state.counters["drawn"] = double(scene.drawer.drawn.size());
    state.SetItemsProcessed(state.iterations() * kEffects);
}
BENCHMARK(BM_EffectFrame);

void BM_PlainFrame(benchmark::State& state) {
    std::vector<PlainParticle> particles(kEffects);
    for (int i = 0; i < kEffects; ++i) {
        particles[size_t(i)].position[0] = float(i);
    }
    std::vector<DrawnLayer> drawn;
    drawn.reserve(kEffects);
    for (auto _ : state) {
        drawn.clear();
        for (PlainParticle& p : particles) {
            p.age += kFrame;
            const float dx = p.position[0], d2 = dx * dx;
            p.alpha = d2 > 41.0f * 41.0f ? 0.0f : 1.0f;
            if (p.alpha > 0) {
                drawn.push_back({p.colour, {p.scale[0], p.scale[1], p.scale[2]}});
            }
        }
    }
    benchmark::DoNotOptimize(drawn.data());
    state.SetItemsProcessed(state.iterations() * kEffects);
}
BENCHMARK(BM_PlainFrame);

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunAndCompare(argc, argv,
                                     {{"one frame of 1,024 running effects", "BM_EffectFrame",
                                       "BM_PlainFrame", "items_per_second", true}});
}
