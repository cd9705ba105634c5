// One frame's flush of the deferred command queue with all six arrays full:
// 4,096 releases (each cancelling the frame's requests for what it
// releases), 1,024 poses, animations, package commands and effect creations,
// and 1,024 sounds without a sound system (dropped), over an engine on the
// recording device.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>

#include "core/DataBaseManager.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/RenderCore.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "platform/device/RecordingDirect3D.h"

namespace {

namespace dev = platform::device;

class App : public engine3d::E3D_RenderApp {
public:
    bool Startup(int) override { return true; }
    void Shutdown() override {}
    bool Frame() override { return true; }
    void OnDeviceRestored() override {}
};

struct Scene {
    Scene() {
        folder = std::filesystem::temp_directory_path() / "korvane_engine_front_bench";
        std::filesystem::create_directories(folder);
        DataBaseManager::CreateInstance(folder.string()).allowLooseReads = true;
        engine = std::make_unique<engine3d::Engine3d>(
            files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8}, nullptr,
            engine3d::EngineFolders{folder.string(), folder.string()});
        dev::PresentParameters params;
        params.backBufferWidth = 1024;
        params.backBufferHeight = 768;
        params.backBufferFormat = dev::fmt::kX8R8G8B8;
        params.windowed = true;
        (void)d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                               dev::create::kMixedVertexProcessing, params, device);
        engine->GetRenderCore().SetDevice(device.get());
        engine->SetRenderApp(&app);
        (void)engine->Initialize();
    }
    ~Scene() {
        engine.reset();
        device.reset();
        DataBaseManager::DestroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    engine3d::AssetFileServices files;
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    App app;
    std::unique_ptr<engine3d::Engine3d> engine;
};

// One engine for every benchmark: a second would register the engine's
// console commands again.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Fill(DeferredCommandQueue& queue) {
    const StringRef missing = InternName("bench_missing");
    for (size_t i = 0; i < DeferredCommandQueue::kReleases; ++i) {
        (void)queue.QueueRelease(ReleaseRequest{ReleaseRequest::kEffectPackage, {}, {}, {}});
    }
    for (size_t i = 0; i < DeferredCommandQueue::kPoses; ++i) {
        (void)queue.QueuePoseRequest(PoseRequest{});
    }
    for (size_t i = 0; i < DeferredCommandQueue::kAnimations; ++i) {
        AnimationRequest a;
        a.name = missing;
        (void)queue.QueueAnimationRequest(a);
    }
    for (size_t i = 0; i < DeferredCommandQueue::kCommands; ++i) {
        (void)queue.QueueEffectPackageCommand(EffectPackageCommand{});
    }
    const Vector3d at(1, 2, 3);
    for (size_t i = 0; i < DeferredCommandQueue::kCreations; ++i) {
        (void)queue.QueueEffectCreate(missing, nullptr, &at, nullptr, 3);
    }
    for (size_t i = 0; i < DeferredCommandQueue::kSounds; ++i) {
        (void)queue.QueueSoundRequest(missing, 1, at, 50, 1, 0);
    }
}

void BM_FlushFullArrays(benchmark::State& state) {
    Scene& scene = TheScene();
    DeferredCommandQueue queue;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(queue);
        state.ResumeTiming();
        queue.Flush(*scene.engine, nullptr);
    }
}
BENCHMARK(BM_FlushFullArrays)->Unit(benchmark::kMicrosecond);

void BM_FlushEmpty(benchmark::State& state) {
    Scene& scene = TheScene();
    DeferredCommandQueue queue;
    for (auto _ : state) {
        queue.Flush(*scene.engine, nullptr);
    }
}
BENCHMARK(BM_FlushEmpty);

}  // namespace
