#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/AdapterList.h"
#include "platform/device/Device.h"
#include "platform/device/RecordingDevice.h"

// The adapter side of the recording backend: a scripted list of adapters,
// each with its desktop mode, display modes, capabilities and formats.
namespace platform::device {

struct ScriptedAdapter : ListedAdapter {
    Caps caps;
    // Display formats the hardware type accepts (full screen and windowed).
    std::vector<uint32_t> displayFormats{fmt::kX8R8G8B8, fmt::kR5G6B5};
    std::vector<uint32_t> depthFormats{fmt::kD24S8, fmt::kD24X8, fmt::kD16};
};

// A desktop adapter with a few common modes, hardware T&L and windowed rendering.
ScriptedAdapter MakeTypicalAdapter();

class RecordingDirect3D final : public AdapterListDirect3D {
public:
    explicit RecordingDirect3D(std::vector<ScriptedAdapter> adapters = {MakeTypicalAdapter()});

    RecordingSwitches switches;
    // The last device made (owned by whoever asked for it).
    RecordingDevice* LastDevice() const { return last_; }
    int CreateDeviceCalls() const { return createCalls_; }

    HResult CheckDeviceType(uint32_t adapter, DeviceType type, uint32_t displayFormat,
                            uint32_t backBufferFormat, bool windowed) const override;
    HResult CheckDeviceFormat(uint32_t adapter, DeviceType type, uint32_t adapterFormat,
                              uint32_t usage, ResourceType resource,
                              uint32_t checkFormat) const override;
    HResult CheckDepthStencilMatch(uint32_t adapter, DeviceType type, uint32_t adapterFormat,
                                   uint32_t renderTargetFormat,
                                   uint32_t depthFormat) const override;
    HResult GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& out) const override;
    HResult CreateDevice(uint32_t adapter, DeviceType type, void* window, uint32_t behaviour,
                         PresentParameters& params, std::unique_ptr<Device>& out) override;

private:
    uint32_t ListedCount() const override { return static_cast<uint32_t>(adapters_.size()); }
    const ListedAdapter* Listed(uint32_t adapter) const override { return Find(adapter); }
    const ScriptedAdapter* Find(uint32_t adapter) const;

    std::vector<ScriptedAdapter> adapters_;
    RecordingDevice* last_ = nullptr;
    int createCalls_ = 0;
};

}  // namespace platform::device
