#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/device/Device.h"

// The adapter side every backend shares: adapters with their identifier,
// desktop mode and display modes, looked up by ordinal.
namespace platform::device {

struct ListedAdapter {
    AdapterIdentifier identifier;
    DisplayMode desktop{1024, 768, 60, fmt::kX8R8G8B8};
    std::vector<DisplayMode> modes;
};

// Every size at 60 Hz in both display formats, the 32-bit modes first.
std::vector<DisplayMode> ModesOfSizes(std::initializer_list<std::pair<uint32_t, uint32_t>> sizes);

class AdapterListDirect3D : public Direct3D {
public:
    uint32_t GetAdapterCount() const override { return ListedCount(); }
    HResult GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const override;
    uint32_t GetAdapterModeCount(uint32_t adapter) const override;
    HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& out) const override;
    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const override;

protected:
    virtual uint32_t ListedCount() const = 0;
    // Null past the last adapter.
    virtual const ListedAdapter* Listed(uint32_t adapter) const = 0;
};

}  // namespace platform::device
