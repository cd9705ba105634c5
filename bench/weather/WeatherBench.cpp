#include <benchmark/benchmark.h>

#include <vector>

#include "knclient/engine/weather/ParticleSet.h"
#include "knclient/engine/weather/SphereModeler.h"
#include "knclient/engine/weather/Weather.h"

namespace {

// One frame's step of a full storm set: 12,000 drops (or flakes) over flat
// ground 100 units below, on the scalar or the four-wide path.
void ParticleStep(benchmark::State& state, int kind, bool wide) {
    if (wide && !ParticleEmitter::HasSSE()) {
        state.SkipWithError("no SSE");
        return;
    }
    ParticleEmitter emitter;
    if (!emitter.Create(12000, kind, wide, false)) {
        state.SkipWithError("no set");
        return;
    }
    ParticleSet& set = *emitter.GetSet();
    set.SetGround([](float, float, float& h) {
        h = -100.0f;
        return true;
    });
    set.SetRandom(7);
    for (auto _ : state) {
        emitter.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(set.PosZ()[0]);
    }
    state.SetItemsProcessed(state.iterations() * 12000);
}

void BM_RainStepScalar(benchmark::State& state) {
    ParticleStep(state, ParticleEmitter::kRain, false);
}
void BM_RainStepFourWide(benchmark::State& state) {
    ParticleStep(state, ParticleEmitter::kRain, true);
}
void BM_SnowStepScalar(benchmark::State& state) {
    ParticleStep(state, ParticleEmitter::kSnow, false);
}
void BM_SnowStepFourWide(benchmark::State& state) {
    ParticleStep(state, ParticleEmitter::kSnow, true);
}
BENCHMARK(BM_RainStepScalar);
BENCHMARK(BM_RainStepFourWide);
BENCHMARK(BM_SnowStepScalar);
BENCHMARK(BM_SnowStepFourWide);

// Every particle's first life at once (a storm set's defaults).
void BM_RainDefaults(benchmark::State& state) {
    ParticleEmitter emitter;
    emitter.Create(12000, ParticleEmitter::kRain, true, false);
    for (auto _ : state) {
        emitter.GetSet()->SetParticleDefaults();
    }
    state.SetItemsProcessed(state.iterations() * 12000);
}
BENCHMARK(BM_RainDefaults);

// The cloud dome's geodesic hemisphere and a frequency-20 sphere.
void BM_GeoSphere(benchmark::State& state) {
    GeoSphereModelerParams p;
    p.radius = 200;
    p.frequency = static_cast<int32_t>(state.range(0));
    p.hemisphere = state.range(1) != 0;
    ModelerMesh mesh;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CGeoSphereModeler().Build(p, mesh));
    }
}
BENCHMARK(BM_GeoSphere)->Args({5, 1})->Args({20, 0});

// The storm sum at the camera over 64 cells.
void BM_Intensity(benchmark::State& state) {
    std::vector<StormCell> cells;
    for (int i = 0; i < 64; ++i) {
        cells.push_back(
            {float(i % 8) / 8.0f, float(i / 8) / 8.0f, uint8_t(40 + i), uint8_t(i * 3)});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Weather::ComputeIntensity(cells, {4000, 4100, 30}));
    }
}
BENCHMARK(BM_Intensity);

}  // namespace
