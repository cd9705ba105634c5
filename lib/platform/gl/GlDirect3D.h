#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/device/AdapterList.h"
#include "platform/device/Device.h"

// The adapter side of the GL backend.  On screen, adapters are SDL's displays
// and their modes (16-bit modes as R5G6B5, deeper ones as X8R8G8B8, with the
// D24S8 and D16 depth formats); off screen there is one adapter, Mesa's
// surfaceless platform, with a desktop of 1024 x 768 and a few common modes.
namespace platform::device {

enum class GlOutput { kOffscreen, kWindow };

class GlDirect3D final : public AdapterListDirect3D {
public:
    explicit GlDirect3D(GlOutput output);
    ~GlDirect3D() override;

    // Why the last CreateDevice failed (the EGL or SDL step and its error).
    const std::string& LastError() const { return error_; }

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
    uint32_t ListedCount() const override { return uint32_t(adapters_.size()); }
    const ListedAdapter* Listed(uint32_t adapter) const override {
        return adapter < adapters_.size() ? &adapters_[adapter] : nullptr;
    }
    bool Valid(uint32_t adapter, DeviceType type) const;

    GlOutput output_;
    bool sdlVideo_ = false;
    std::vector<ListedAdapter> adapters_;
    std::string error_;
};

}  // namespace platform::device
