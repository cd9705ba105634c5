// Loading the sample content's whole screen tree (ui_root.ui and every file
// it includes, about 380 KB of markup in some 2,700 elements), as the
// client does at start-up and the HUD tests do for each test: tokens, one
// object per element, properties, nesting and the after-load link pass.
// The client's own widget tags (the overhead map) load here as unknown
// objects: this bench has only the UI library.  The link pass alone is
// timed too, over one tree loaded once (linking it again applies the same
// texts).
#include <benchmark/benchmark.h>

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"

namespace {

UIRef<UIPage> LoadSampleRoot() {
    UILoader loader(KORVANE_SAMPLE_UI_DIR);
    return loader.Load("ui_root.ui", nullptr);
}

void BM_LoadSampleRoot(benchmark::State& state) {
    UIManager::GetInstance()->SetScreenSize(1024, 768);
    for (auto _ : state) {
        UIRef<UIPage> root = LoadSampleRoot();
        if (!root) {
            state.SkipWithError("the sample markup did not load");
            break;
        }
        benchmark::DoNotOptimize(root.Get());
    }
}
BENCHMARK(BM_LoadSampleRoot)->Unit(benchmark::kMillisecond);

void BM_LinkSampleRoot(benchmark::State& state) {
    UIManager::GetInstance()->SetScreenSize(1024, 768);
    UIRef<UIPage> root = LoadSampleRoot();
    if (!root) {
        state.SkipWithError("the sample markup did not load");
        return;
    }
    for (auto _ : state) {
        root->Link();
    }
}
BENCHMARK(BM_LinkSampleRoot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
