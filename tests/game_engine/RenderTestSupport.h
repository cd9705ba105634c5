#pragma once
#include <bit>
#include <memory>

#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "platform/device/RecordingDirect3D.h"

namespace engine3d::test {

namespace dev = platform::device;

// A recording device of a given back-buffer size, made through the scripted adapter.
inline std::unique_ptr<dev::Device> MakeRecordingDevice(dev::RecordingDirect3D& d3d,
                                                        uint32_t width = 1024,
                                                        uint32_t height = 768) {
    dev::PresentParameters params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = dev::fmt::kX8R8G8B8;
    params.windowed = true;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = dev::fmt::kD24S8;
    std::unique_ptr<dev::Device> device;
    if (dev::Failed(d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                                     dev::create::kMixedVertexProcessing, params, device))) {
        return nullptr;
    }
    return device;
}

// Engine options with a settable frame-rate target and option word.
class TestOptions : public RenderOptions {
public:
    uint32_t flags = 0;
    float lodTarget = 0;
    uint32_t GetOptionFlags() const override { return flags; }
    float GetAdaptiveLodFps() const override { return lodTarget; }
};

class TestMeshList : public MeshRenderList {
public:
    float frameRate = 60;
    int flushes = 0;
    float GetFrameRate() const override { return frameRate; }
    void FlushMeshQueues() override { ++flushes; }
};

// A core drawing on a 1024 x 768 device with a 90-degree camera at the
// origin looking down +z, over the whole screen.
inline void PlaceOnScreen(RenderCore& core, dev::Device* device) {
    core.SetScreenWidth(1024);
    core.SetScreenHeight(768);
    core.SetDevice(device);
    core.SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
    core.SetProjection(1.5707964f, 0.75f, 1.0f, 1000.0f);
    core.SetViewport(0, 0, 1023, 767);
}

// A render core on a 1024 x 768 recording device with a 90-degree camera at
// the origin looking down +z.
class RenderCoreFixture {
public:
    RenderCoreFixture() {
        links.options = &options;
        links.meshList = &meshList;
        core = std::make_unique<RenderCore>(links);
        device = MakeRecordingDevice(d3d);
        recorder = d3d.LastDevice();
        PlaceOnScreen(*core, device.get());
        recorder->ClearLog();
    }

    dev::RecordingDirect3D d3d;
    TestOptions options;
    TestMeshList meshList;
    RenderCoreLinks links;
    // The device outlives the core, which may end a scene on it when destroyed.
    std::unique_ptr<dev::Device> device;
    std::unique_ptr<RenderCore> core;
    dev::RecordingDevice* recorder = nullptr;
};

inline float AsFloat(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

}  // namespace engine3d::test
