// The overlay kit on a busy map: a layer of 2,000 images and 200 lines of
// 50 points, drawn through a map's projection and picked under the cursor.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "ui/UICanvas.h"

namespace {

// Adds only Clone to a 1024 x 768 UICanvas, so drawing goes through the base class's own code.
class CountingCanvas : public UICanvas {
public:
    CountingCanvas() : UICanvas(UIPoint(1024, 768)) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingCanvas>(); }
};

struct BusyMap {
    BusyMap() {
        // The replacement clock reads a counter that always returns 0, so time stands still and
        // nothing driven by it can vary between frames. The destructor removes it again.
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        map.SetMapName("bench");
        map.screenRect[2] = 800.0f;
        map.screenRect[3] = 600.0f;
        map.mode = 1;
        map.scale = 4.0f;
        map.center[0] = 4096.0f;
        map.center[1] = 4096.0f;
        map.mRotation = 0.05f;
        map.UpdateProjection();
        // The fixed seed gives both benchmarks the same map on each run. The order of the calls
        // matters too: an extra draw would move everything placed after it.
        CRandom random(7);
        const auto coordinate = [&] { return static_cast<float>(random.Next() % 8192); };
        UIOverlayLayer* icons = map.GetOrCreateSublayer(InternName("icons"), true);
        for (int i = 0; i < 2000; ++i) {
            auto* image = new UIOverlayImage(icons, true);
            image->SetPosition({coordinate(), coordinate()});
            image->SetPixelExtent(-8.0f, 8.0f, -8.0f, 8.0f);
            image->mRoundHitArea = (i % 2) == 0;
        }
        UIOverlayLayer* lines = map.GetOrCreateSublayer(InternName("lines"), true);
        for (int l = 0; l < 200; ++l) {
            float x = coordinate(), y = coordinate();
            for (int p = 0; p < 50; ++p) {
                auto* point = new UIOverlayLinePoint(lines, true);
                point->mPosition = {x, y};
                // All 10,000 points share one layer; this flag on each fiftieth point is what
                // splits them into 200 lines.
                point->mLineStart = p == 0;
                // Each step moves the point by -20 to +20 on each axis, so a line wanders but its
                // points stay close together.
                x += static_cast<float>(random.Next() % 41) - 20.0f;
                y += static_cast<float>(random.Next() % 41) - 20.0f;
            }
        }
    }
    ~BusyMap() { GameClock::DestroyInstance(); }
    UIOverlayMap map;
    CountingCanvas canvas;
};

void BM_DrawBusyMap(benchmark::State& state) {
    BusyMap busy;
    for (auto _ : state) {
        busy.map.DrawMap(busy.canvas);
    }
    // 2,000 images plus 200 x 50 line points.
    state.SetItemsProcessed(state.iterations() * 12000);
}
BENCHMARK(BM_DrawBusyMap)->Unit(benchmark::kMicrosecond);

void BM_PickOnBusyMap(benchmark::State& state) {
    BusyMap busy;
    busy.map.DrawMap(busy.canvas);  // line points learn their screen places
    float x = 0.0f;
    for (auto _ : state) {
        // The cursor sweeps the map's width in steps of 13, from 0 through 793 to 806, then starts
        // over, so 63 different places are averaged, both hits and misses.
        x = x >= 800.0f ? 0.0f : x + 13.0f;
        benchmark::DoNotOptimize(busy.map.PickAt({x, 300.0f}, true, UIOverlayObject::kClassId));
    }
}
BENCHMARK(BM_PickOnBusyMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
