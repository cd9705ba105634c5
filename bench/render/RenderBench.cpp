// The bind-and-draw path on the recording device: binding alternating
// materials whose render states differ in a few bits, then drawing.  The
// render core merges each material's record over the stack top and sends only
// the differences; the baseline sends every state for every draw, as a
// renderer without a state cache would.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine/render/RenderCore.h"
#include "platform/device/RecordingDirect3D.h"

namespace {

namespace dev = platform::device;
using engine3d::Material;
using engine3d::RenderState;

// Counts and times the device calls behind a material change and a draw, first through
// BindMaterial's differences and then with the whole record applied each time. Scene wires a
// recording device, a render core and this binder together and pushes a base state. Both loops
// alternate the two records by the low bit of i, and the recorder's log supplies the
// calls-per-draw counter.
class BenchBinder : public engine3d::MaterialBinder {
public:
    RenderState records[2];
    Material* materials[2] = {};
    int storage[2] = {};
    BenchBinder() {
        for (int i = 0; i < 2; ++i) {
            // The addresses of two ints serve as distinct material identities with no Material
            // behind them; ApplyMaterial only compares them. They point into this object, so a
            // copied binder would still refer to the original's storage.
            materials[i] = reinterpret_cast<Material*>(&storage[i]);
            // The masks become 0x18004 and 0x19000: two shared bits, and one bit of its own for
            // each material.
            records[i].setMask = 0x18000 | (i == 0 ? 0x4 : 0x1000);
            records[i].clearMask = i == 0 ? 0x2 : 0;
            records[i].sourceBlend = i == 0 ? 5 : 2;
        }
    }
    const RenderState* ApplyMaterial(Material* m) override {
        return m == materials[0] ? &records[0] : &records[1];
    }
};

// Members are destroyed in reverse order, so the core goes before the binder and the device it was
// given.
struct Scene {
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    BenchBinder binder;
    std::unique_ptr<engine3d::RenderCore> core;
    dev::RecordingDevice* recorder = nullptr;
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    float vertices[12] = {};

    Scene() {
        dev::PresentParameters params;
        params.backBufferWidth = 1024;
        params.backBufferHeight = 768;
        params.windowed = true;
        (void)d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                               dev::create::kMixedVertexProcessing, params, device);
        // Not owned: it points at the device just created, so it is valid only after CreateDevice
        // and while the device lives.
        recorder = d3d.LastDevice();
        engine3d::RenderCoreLinks links;
        links.materials = &binder;
        core = std::make_unique<engine3d::RenderCore>(links);
        core->SetDevice(device.get());
        core->PushRenderState(0x1, 0, 0xFFFFFFFF, 1024, 0, 0.1f, 0.9f, 0xFFFFFFFF, 0, 5, 6);
    }
};

void BM_BindAndDrawByDifference(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        scene.core->BindMaterial(scene.binder.materials[i & 1], nullptr);
        scene.core->DrawIndexedUserPositions(scene.binder.materials[i & 1], nullptr, false, 6,
                                             scene.indices, 4, scene.vertices);
        ++i;
        // Emptying the log every 1,024 draws keeps its memory bounded on long runs.
        if ((i & 1023) == 0) {
            scene.recorder->ClearLog();
        }
    }
    // The log covers the draws since the last clearing: at i = 1,500 that is 476, divided by 477.
    // The added one keeps the divisor from being zero just after a clear.
    state.counters["device_calls_per_draw"] =
        benchmark::Counter(static_cast<double>(scene.recorder->Calls().size()) / ((i & 1023) + 1));
}
BENCHMARK(BM_BindAndDrawByDifference);

void BM_BindAndDrawSendEverything(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        // Applies the record directly, without the binder, so the draw is given no material.
        scene.core->ApplyRenderStateAll(scene.binder.records[i & 1]);
        scene.core->DrawIndexedUserPositions(nullptr, nullptr, false, 6, scene.indices, 4,
                                             scene.vertices);
        ++i;
        if ((i & 1023) == 0) {
            scene.recorder->ClearLog();
        }
    }
    state.counters["device_calls_per_draw"] =
        benchmark::Counter(static_cast<double>(scene.recorder->Calls().size()) / ((i & 1023) + 1));
}
BENCHMARK(BM_BindAndDrawSendEverything);

}  // namespace
