/*
 * Answers adapter queries and creates recording devices from a scripted list of adapters. Every
 * query here looks its ordinal up through Find first and gives kInvalidCall for one outside the
 * list. The public switches are read anew on each call, so a change between two calls alters the
 * next answer, while a created device holds its own switches member. CreateDevice takes its
 * capabilities from GetDeviceCaps, so the device starts from the same masked set that a caller was
 * shown.
 */
#include "platform/device/RecordingDirect3D.h"

#include <algorithm>
#include <cstring>

namespace platform::device {

ScriptedAdapter MakeTypicalAdapter() {
    ScriptedAdapter a;
    // strncpy pads a shorter text with zeros. The bound leaves the last byte unwritten, so a text
    // filling the array would depend on that byte already being zero.
    std::strncpy(a.identifier.description, "Recording adapter",
                 sizeof a.identifier.description - 1);
    std::strncpy(a.identifier.driver, "recording", sizeof a.identifier.driver - 1);
    a.identifier.vendorId = 0x10DE;
    a.caps.devCaps = caps::kDevHwTransformAndLight;
    a.caps.caps2 = caps::kCaps2CanRenderWindowed;
    a.modes = ModesOfSizes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}});
    return a;
}

RecordingDirect3D::RecordingDirect3D(std::vector<ScriptedAdapter> adapters)
    : adapters_(std::move(adapters)) {}

// Ordinals are plain indexes: with two adapters, 0 and 1 give an entry and 2 gives null. The
// pointer aims into adapters_, so resizing that vector would invalidate it.
const ScriptedAdapter* RecordingDirect3D::Find(uint32_t adapter) const {
    return adapter < adapters_.size() ? &adapters_[adapter] : nullptr;
}

HResult RecordingDirect3D::CheckDeviceType(uint32_t adapter, DeviceType type,
                                           uint32_t displayFormat, uint32_t backBufferFormat,
                                           bool windowed) const {
    const auto* a = Find(adapter);
    if (a == nullptr) {
        return result::kInvalidCall;
    }
    // The two formats must be equal, not merely both listed: kX8R8G8B8 with kR5G6B5 is refused
    // although each is in the default list.
    if (type != DeviceType::kHal || displayFormat != backBufferFormat ||
        (windowed && switches.noWindowed)) {
        return result::kNotAvailable;
    }
    const auto& f = a->displayFormats;
    return std::find(f.begin(), f.end(), displayFormat) != f.end() ? result::kOk
                                                                   : result::kNotAvailable;
}

HResult RecordingDirect3D::CheckDeviceFormat(uint32_t adapter, DeviceType type, uint32_t,
                                             uint32_t usage, ResourceType,
                                             uint32_t checkFormat) const {
    const auto* a = Find(adapter);
    if (a == nullptr) {
        return result::kInvalidCall;
    }
    if (type != DeviceType::kHal) {
        return result::kNotAvailable;
    }
    // Depth usage is settled by the adapter's own list and returns here, so the DXT switches play
    // no part in it.
    if ((usage & usage::kDepthStencil) != 0) {
        const auto& d = a->depthFormats;
        return std::find(d.begin(), d.end(), checkFormat) != d.end() ? result::kOk
                                                                     : result::kNotAvailable;
    }
    if ((checkFormat == fmt::kDxt1 && switches.noDxt1) ||
        (checkFormat == fmt::kDxt5 && switches.noDxt5)) {
        return result::kNotAvailable;
    }
    // Whatever is left is accepted, even a format value that no list mentions.
    return result::kOk;
}

HResult RecordingDirect3D::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, uint32_t,
                                                  uint32_t, uint32_t depthFormat) const {
    const auto* a = Find(adapter);
    if (a == nullptr) {
        return result::kInvalidCall;
    }
    const auto& d = a->depthFormats;
    // The adapter and render target formats are ignored: a listed depth format matches any of
    // them.
    return type == DeviceType::kHal && std::find(d.begin(), d.end(), depthFormat) != d.end()
               ? result::kOk
               : result::kNotAvailable;
}

HResult RecordingDirect3D::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& out) const {
    const auto* a = Find(adapter);
    if (a == nullptr) {
        return result::kInvalidCall;
    }
    // The switches mask bits in the caller's copy only, so turning a switch off again brings the
    // scripted bit back.
    out = a->caps;
    out.deviceType = type;
    out.adapterOrdinal = adapter;
    if (switches.noHardwareTnL) {
        out.devCaps &= ~caps::kDevHwTransformAndLight;
    }
    if (switches.noWindowed) {
        out.caps2 &= ~caps::kCaps2CanRenderWindowed;
    }
    return result::kOk;
}

HResult RecordingDirect3D::CreateDevice(uint32_t adapter, DeviceType type, void*,
                                        uint32_t behaviour, PresentParameters& params,
                                        std::unique_ptr<Device>& out) {
    // Counted before the checks, so refused requests show up in CreateDeviceCalls too.
    ++createCalls_;
    // Destroys a device the caller still held in out, and ensures that a failure leaves it null.
    out.reset();
    const auto* a = Find(adapter);
    // An unknown ordinal gives kNotAvailable here, unlike the kInvalidCall of the queries.
    if (a == nullptr || type != DeviceType::kHal || switches.failDeviceCreation ||
        (params.windowed && switches.noWindowed)) {
        return result::kNotAvailable;
    }
    if ((behaviour & (create::kHardwareVertexProcessing | create::kMixedVertexProcessing)) != 0 &&
        switches.noHardwareTnL) {
        return result::kInvalidCall;
    }
    Caps c;
    // The result can be dropped: an unknown ordinal is its one failure, and that was ruled out
    // above.
    GetDeviceCaps(adapter, type, c);
    DisplayMode display = a->desktop;
    if (!params.windowed) {
        // Full screen takes its size from the request: 800 by 600 gives an 800 by 600 display
        // whatever the desktop is. The size is not checked against the adapter's modes.
        display = {params.backBufferWidth, params.backBufferHeight, 0, params.backBufferFormat};
    }
    auto device = std::make_unique<RecordingDevice>(params, c, display, switches);
    // Taken before the move, which leaves device null.
    last_ = device.get();
    out = std::move(device);
    return result::kOk;
}

}  // namespace platform::device
