// The UI module's draw step (KorvaneUI::DrawFrame) over the sample
// content's markup with the "hud" page shown: a stand-in world of 512
// screen quads, the UI rendered on the engine's screen canvas, on an engine
// over the recording device; and the gunner visor's scope mask alone (96
// quads and its flushes).  There is no other implementation of this step
// to set beside it, so no ratio is printed.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/hud/HUDFrameDrawer.h"
#include "knclient/hud/status/GunnerVisor.h"
#include "knclient/ui/KorvaneUI.h"
#include "support/RecordingEngine.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/markup/UILoader.h"

namespace {

// The world's stand-in: a field of screen quads queued each frame.
class StandInWorld : public KorvaneUISessions {
public:
    void Pump(uint32_t) override {}
    void UpdateGame(float) override {}
    void RaiseAction(int32_t) override {}
    bool IsWorldConnected() const override { return true; }
    bool DrawWorld(float) override {
        engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
        if (engine == nullptr) {
            return false;
        }
        engine3d::MyThunk& thunk = *engine->GetThunk();
        const engine3d::E3DHandle material = thunk.LocateMaterial(InternName("bench_ground"));
        for (int32_t i = 0; i < kQuads; ++i) {
            const float x = static_cast<float>((i % 32) * 32);
            const float y = static_cast<float>((i / 32) * 48);
            engine3d::ScreenVertex quad[4];
            const float corners[4][2] = {{x, y}, {x + 32, y}, {x + 32, y + 48}, {x, y + 48}};
            for (int32_t c = 0; c < 4; ++c) {
                quad[c].x = corners[c][0];
                quad[c].y = corners[c][1];
                quad[c].z = 0.5f;
                quad[c].colour = 0xFF406020u;
            }
            thunk.DrawQuad(material, quad, false);
        }
        thunk.FlushRenderQueues();
        return false;
    }
    static constexpr int32_t kQuads = 512;
};

struct Scene {
    Scene() {
        rig.StartEngine();
        engine = rig.engine.get();

        UIManager::GetInstance()->SetScreenSize(1024, 768);
        ui = std::make_unique<KorvaneUI>(1, std::make_unique<StandInWorld>());
        UILoader loader(KORVANE_SAMPLE_UI_DIR);
        root = loader.Load("ui_root.ui", nullptr);
        if (root) {
            root->SetSize(UIPoint(1024, 768));
            ui->AttachPage(root.Get());
        }
        (void)ui->InstallEngineServices(engine->GetThunk());
        drawer = std::make_unique<HUDFrameDrawer>(*ui);
        drawer->SetEngine(engine);
        hud = static_cast<UIPage*>(ui->FindUIObject("hud", UITypeId::Page));
        drawer->AttachPage(hud);
        ui->SetFrameDrawer(drawer.get());
        ui->ShowPage("hud");
    }
    ~Scene() {
        ui->SetFrameDrawer(nullptr);
        drawer.reset();
        ui.reset();
        root.Reset(nullptr);
        UIManager::DestroyInstance();
        rig.StopEngine();
    }
    benchsupport::RecordingEngine rig{"korvane_frame_bench"};
    engine3d::Engine3d* engine = nullptr;
    std::unique_ptr<KorvaneUI> ui;
    UIRef<UIPage> root;
    UIPage* hud = nullptr;
    std::unique_ptr<HUDFrameDrawer> drawer;
};

// One engine for every benchmark: a second would register the engine's
// console commands again.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_DrawFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (scene.hud == nullptr) {
        state.SkipWithError("the sample markup has no hud page");
        return;
    }
    for (auto _ : state) {
        (void)scene.engine->BeginScene();
        scene.ui->DrawFrame(0.016f);
        (void)scene.engine->EndScene();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawFrame);

void BM_ScopeMask(benchmark::State& state) {
    Scene& scene = TheScene();
    GunnerVisor* visor = scene.drawer->GetVisor();
    for (auto _ : state) {
        (void)scene.engine->BeginScene();
        visor->DrawScopeMask();
        (void)scene.engine->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * GunnerVisor::kAngleSteps * 8);
}
BENCHMARK(BM_ScopeMask);

}  // namespace
