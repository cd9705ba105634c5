#include <benchmark/benchmark.h>

#include <vector>

#include "core/math/CRandom.h"
#include "knclient/engine/DetailFlora.h"
#include "knclient/engine/WarpgateGroundEffect.h"

namespace {

// The zone test each flora quad and model place makes, over a continent's
// worth of markers.
void BM_WarpgateZone(benchmark::State& state) {
    WarpgateGroundEffect markers;
    for (int i = 0; i < state.range(0); ++i) {
        markers.Add(i, {float(i % 10) * 800.0f, float(i / 10) * 800.0f, 30.0f}, i % 4, 1.0f);
    }
    CRandom random(5);
    float x = 0, y = 0;
    for (auto _ : state) {
        x = float(random.Next() % 8192);
        y = float(random.Next() % 8192);
        benchmark::DoNotOptimize(markers.IsInZone(x, y));
    }
}
BENCHMARK(BM_WarpgateZone)->Arg(10)->Arg(60);

// A full tile's quads (1,600 vertices at level 3) sorted back to front.
void BM_TileQuadSort(benchmark::State& state) {
    CRandom random(11);
    std::vector<QuickMeshVertex> tile(1596);
    for (QuickMeshVertex& v : tile) {
        v.x = float(random.Next() % 1000) / 100.0f;
        v.y = float(random.Next() % 1000) / 100.0f;
        v.z = 20.0f;
    }
    for (auto _ : state) {
        std::vector<QuickMeshVertex> copy = tile;
        DetailFlora::SortQuadsBackToFront(copy, {5, -3, 21.5f});
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * 266);
}
BENCHMARK(BM_TileQuadSort);

}  // namespace
