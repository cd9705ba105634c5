// One frame's flush of the deferred command queue with all six arrays full:
// 4,096 releases (each cancelling the frame's requests for what it
// releases), 1,024 poses, animations, package commands and effect creations,
// and 1,024 sounds without a sound system (dropped), over an engine on the
// recording device.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "support/RecordingEngine.h"

namespace {

struct Scene {
    Scene() {
        rig.StartEngine();
        engine = rig.engine.get();
    }
    benchsupport::RecordingEngine rig{"korvane_engine_front_bench"};
    engine3d::Engine3d* engine = nullptr;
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
