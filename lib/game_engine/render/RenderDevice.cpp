/*
 * Brings up Direct3D for one window and keeps the device working. Init makes the adapter object
 * and lists what each adapter supports; CreateDevice then picks from that list and makes the
 * device that Present, Reset, the cursor calls and SaveScreenshot use. Without a device these
 * calls return kInvalidCall, do nothing or return false. The list holds only devices with at least
 * one usable mode, and CreateDevice relies on that when it indexes the modes. CreateDevice fills
 * params_ and Reset edits it in place, so settings that Reset does not take carry over.
 */
#include "game_engine/render/RenderDevice.h"

#include <algorithm>
#include <cstdio>

#include "core/diagnostics/Log.h"
#include "game_engine/textures/BmpWriter.h"
#include "platform/os/MessageBox.h"

namespace engine3d {

namespace dev = platform::device;

// Codes inside the range that have no row, such as 0x82000002, give null as well, so a caller
// needs its own fallback text. The results are string literals and are not to be freed.
const char* DeviceErrorText(uint32_t code) {
    switch (code) {
        case 0x82000001:
            return "Could not initialize Direct3D. You may\nwant to check that the latest "
                   "version of\nDirectX is correctly installed on your\nsystem.";
        case 0x82000003:
            return "Could not find any compatible Direct3D\ndevices.";
        case 0x82000004:
            return "Korvane cannot run in a desktop\nwindow with the current display "
                   "settings.\nPlease change your desktop settings to a\n16- or 32-bit display "
                   "mode and re-run\nKorvane.";
        case 0x82000005:
            return "No hardware-accelerated Direct3D devices\nwere found.";
        case 0x82000006:
            return "Korvane requires functionality that is\nnot available on your Direct3D "
                   "hardware\naccelerator.";
        case 0x82000008:
            return "Your Direct3D hardware accelerator cannot\nrender into a window with the "
                   "current\ndesktop display settings.\nPlease change your desktop settings "
                   "to a\n16- or 32-bit display mode and re-run\nKorvane.";
        case 0x8200000a:
            return "A D3D object has a non-zero reference\ncount (meaning things were not "
                   "properly\ncleaned up).";
        case 0x8200000b:
            return "Could not reset the Direct3D device.";
        default:
            return nullptr;
    }
}

namespace {

// Never returns null, which ReportError needs because it builds a std::string from the result.
// 0x8200000d is tested first because DeviceErrorText has no row for it and the generic text would
// be used instead.
const char* ErrorMessage(uint32_t code) {
    if (code == 0x8200000d) {
        return "No display mode is compatible with your requested\nWidth, Height, and "
               "Color depth.";
    }
    const char* text = DeviceErrorText(code);
    return text != nullptr ? text
                           : "Generic application error. Enable\ndebug output for detailed "
                             "information.";
}

// Formats outside this test and Is32Bit belong to neither group: as a desktop format they get the
// 16-bit depth minimum, and as a full-screen mode they match no requested colour depth.
bool Is16Bit(uint32_t format) {
    return format == dev::fmt::kR5G6B5 || format == dev::fmt::kX1R5G5B5 ||
           format == dev::fmt::kA1R5G5B5;
}

bool Is32Bit(uint32_t format) {
    return format == dev::fmt::kA8R8G8B8 || format == dev::fmt::kX8R8G8B8;
}

}  // namespace

RenderDevice::RenderDevice(Direct3DFactory factory) : factory_(std::move(factory)) {}

// Releases from the inside out: the surface belongs to the device, and the device was made by the
// adapter object.
RenderDevice::~RenderDevice() {
    backBuffer_.reset();
    device_.reset();
    d3d_.reset();
}

// Returns the code unchanged, so a caller can report and return in one statement. Only show == 1
// opens the message box, records the code and closes the window; any other value has no visible
// effect.
uint32_t RenderDevice::ReportError(uint32_t code, int show) {
    std::string text = ErrorMessage(code);
    // The cut comes before the exit line is added, so that line is shown whole even after a long
    // message.
    if (text.size() > 511) {
        text.resize(511);
    }
    if (show == 1) {
        text += "\n\nKorvane will now exit.";
        shownError_ = code;
        platform::os::ShowMessageBox("Korvane", text, platform::os::MessageBoxIcon::kError);
        // window_ is first set by CreateDevice, so a failure in a first Init shows the box but
        // closes nothing.
        if (window_ != nullptr && closeWindow_) {
            closeWindow_();
        }
    }
    return code;
}

// Returns 0 or the failure code, which has already been shown to the user. The unnamed colour
// depth is ignored here; CreateDevice takes its own.
uint32_t RenderDevice::Init(bool windowed, int width, int height, int, bool preserveFpu) {
    // Must be set before BuildDeviceList, which copies it into the device records.
    windowedRequested_ = windowed;
    windowed_ = windowed;
    width_ = width;
    height_ = height;
    preserveFpu_ = preserveFpu;
    d3d_ = factory_ ? factory_() : nullptr;
    if (d3d_ == nullptr) {
        return ReportError(0x82000001, 1);
    }
    const uint32_t result = BuildDeviceList();
    if (result != 0) {
        // Dropping the adapter object makes a later CreateDevice stop with kInvalidCall.
        d3d_.reset();
        return ReportError(result, 1);
    }
    return 0;
}

// Takes the first format in the table that meets the minimum bits and that the adapter accepts.
// When none fits it returns false and leaves out untouched, so the caller supplies any fallback.
bool RenderDevice::FindDepthFormat(uint32_t adapter, dev::DeviceType type, uint32_t adapterFormat,
                                   uint32_t& out) const {
    const int d = minDepthBits_, s = minStencilBits_;
    struct Candidate {
        uint32_t format;
        bool allowed;
    };
    // The order is the preference. With a minimum of 16 depth and 0 stencil bits all but kD15S1
    // are allowed, and kD24X8 is tried first; with 24 depth bits kD16 drops out too. A stencil
    // minimum of 1 rules out every format without stencil.
    const Candidate candidates[] = {
        {dev::fmt::kD24X8, d <= 24 && s == 0},   {dev::fmt::kD24S8, d <= 24 && s <= 8},
        {dev::fmt::kD24X4S4, d <= 24 && s <= 4}, {dev::fmt::kD32, d <= 32 && s == 0},
        {dev::fmt::kD16, d <= 16 && s == 0},     {dev::fmt::kD15S1, d <= 15 && s <= 1},
    };
    for (const Candidate& c : candidates) {
        // Two questions are asked: whether the format exists as a depth surface in this display
        // format, and whether it can be paired with a render target of that same format.
        if (c.allowed &&
            dev::Succeeded(d3d_->CheckDeviceFormat(adapter, type, adapterFormat,
                                                   dev::usage::kDepthStencil,
                                                   dev::ResourceType::kSurface, c.format)) &&
            dev::Succeeded(d3d_->CheckDepthStencilMatch(adapter, type, adapterFormat, adapterFormat,
                                                        c.format))) {
            out = c.format;
            return true;
        }
    }
    return false;
}

// Rebuilds adapters_ from nothing and returns 0, or 0x82000003 when no adapter has a usable
// device. Needs d3d_ to be set.
uint32_t RenderDevice::BuildDeviceList() {
    adapters_.clear();
    const uint32_t count = std::min<uint32_t>(d3d_->GetAdapterCount(), kMaxAdapters);
    for (uint32_t a = 0; a < count; ++a) {
        AdapterRecord adapter;
        d3d_->GetAdapterIdentifier(a, adapter.identifier);
        d3d_->GetAdapterDisplayMode(a, adapter.desktop);

        // The desktop format is always entry 0, even if no listed mode uses it; the windowed test
        // below reads counted[0] for that reason.
        std::vector<uint32_t> formats{adapter.desktop.format};
        std::vector<dev::DisplayMode> modes;
        const uint32_t modeCount = d3d_->GetAdapterModeCount(a);
        for (uint32_t m = 0; m < modeCount; ++m) {
            dev::DisplayMode mode;
            if (dev::Failed(d3d_->EnumAdapterModes(a, m, mode)) || mode.width < 800 ||
                mode.height < 600) {
                continue;
            }
            // Refresh rates are not told apart.
            const bool seen = std::any_of(modes.begin(), modes.end(), [&](const auto& c) {
                return c.width == mode.width && c.height == mode.height && c.format == mode.format;
            });
            if (seen || modes.size() >= kMaxCollectedModes) {
                continue;
            }
            // 800x600 at 60 Hz and at 75 Hz become one entry, so the rate of whichever came first
            // must not be kept.
            mode.refreshRate = 0;
            modes.push_back(mode);
            if (std::find(formats.begin(), formats.end(), mode.format) == formats.end() &&
                formats.size() < kMaxFormats) {
                formats.push_back(mode.format);
            }
        }
        // Groups the modes by format, highest format value first, with sizes rising inside each
        // group. The device records copy this order, and it decides which mode is number 0.
        std::stable_sort(modes.begin(), modes.end(), [](const auto& x, const auto& y) {
            if (x.format != y.format) {
                return x.format > y.format;
            }
            if (x.width != y.width) {
                return x.width < y.width;
            }
            return x.height < y.height;
        });

        for (dev::DeviceType type : {dev::DeviceType::kHal, dev::DeviceType::kRef}) {
            DeviceRecord record;
            record.type = type;
            record.name = type == dev::DeviceType::kHal ? "HAL" : "REF";
            d3d_->GetDeviceCaps(a, type, record.caps);
            // What was found for one colour format, stored at the same index as in formats. counts
            // stays false until the format passes the device check and, if depth is in use, has a
            // depth format.
            struct Counted {
                uint32_t behaviour, depth;
                bool counts;
            };
            std::vector<Counted> counted(formats.size(), {0, 0, false});
            for (size_t f = 0; f < formats.size(); ++f) {
                // Only the HAL type gets past this test, so a REF record ends up with no modes and
                // is not added to the list.
                if (type != dev::DeviceType::kHal ||
                    dev::Failed(d3d_->CheckDeviceType(a, type, formats[f], formats[f], false))) {
                    continue;
                }
                counted[f].behaviour =
                    (record.caps.devCaps & dev::caps::kDevHwTransformAndLight) != 0
                        ? dev::create::kMixedVertexProcessing
                        : dev::create::kSoftwareVertexProcessing;
                counted[f].counts =
                    !useDepthBuffer_ || FindDepthFormat(a, type, formats[f], counted[f].depth);
            }
            for (const auto& mode : modes) {
                const size_t f = static_cast<size_t>(
                    std::find(formats.begin(), formats.end(), mode.format) - formats.begin());
                // A mode whose format did not fit into formats gives f == formats.size() and is
                // left out.
                if (f < formats.size() && counted[f].counts &&
                    record.modes.size() < DeviceRecord::kMaxModes) {
                    record.modes.push_back({mode.width, mode.height, mode.format,
                                            counted[f].behaviour, counted[f].depth});
                }
            }
            // Preselects 800x600, preferring a 16-bit format: the search goes on past other
            // matches, so without a 16-bit one the last match wins. With no 800x600 mode the index
            // stays 0.
            for (uint32_t m = 0; m < record.modes.size(); ++m) {
                const auto& mode = record.modes[m];
                if (mode.width == 800 && mode.height == 600) {
                    record.currentMode = m;
                    if (Is16Bit(mode.format)) {
                        break;
                    }
                }
            }
            if (counted[0].counts &&
                (record.caps.caps2 & dev::caps::kCaps2CanRenderWindowed) != 0) {
                record.canRenderWindowed = true;
                record.windowed = windowedRequested_;
            }
            if (!record.modes.empty() && adapter.devices.size() < AdapterRecord::kMaxDevices) {
                adapter.devices.push_back(std::move(record));
            }
        }
        if (!adapter.devices.empty()) {
            // Adapters without devices are skipped, so a list index can differ from the Direct3D
            // ordinal. If adapter 0 is skipped, adapters_[0] holds ordinal 1, and device calls
            // must use the ordinal.
            adapter.ordinal = a;
            adapters_.push_back(std::move(adapter));
        }
    }
    if (adapters_.empty()) {
        return 0x82000003;
    }
    chosen_ = 0;
    adapters_[0].currentDevice = 0;
    return 0;
}

dev::HResult RenderDevice::CreateDevice(void* window, int width, int height, int colourDepth,
                                        bool windowed, int backBufferCount,
                                        uint32_t presentInterval, int swapEffect) {
    // Stored before any check, so that ReportError can close the window even when creation fails.
    window_ = window;
    if (d3d_ == nullptr || adapters_.empty()) {
        return dev::result::kInvalidCall;
    }
    AdapterRecord& adapter = adapters_[chosen_];
    DeviceRecord& record = adapter.devices[adapter.currentDevice];
    windowed_ = windowed;
    if (windowed) {
        // The new minimum stays in force for later FindDepthFormat calls, but depth formats
        // already stored in the mode list do not change.
        minDepthBits_ = Is32Bit(adapter.desktop.format) ? 24 : 16;
        if (!FindDepthFormat(adapter.ordinal, record.type, adapter.desktop.format,
                             windowedDepthFormat_)) {
            windowedDepthFormat_ = dev::fmt::kD16;
        }
    } else {
        // Without an exact match mode 0 remains, and the back buffer takes that mode's size
        // instead of the requested one. A colour depth of 16 or less asks for a 16-bit format,
        // anything higher for a 32-bit one.
        record.currentMode = 0;
        for (uint32_t m = 0; m < record.modes.size(); ++m) {
            const auto& mode = record.modes[m];
            const bool depthMatches =
                colourDepth <= 16 ? Is16Bit(mode.format) : Is32Bit(mode.format);
            if (mode.width == static_cast<uint32_t>(width) &&
                mode.height == static_cast<uint32_t>(height) && depthMatches) {
                record.currentMode = m;
                break;
            }
        }
    }
    // Also needed in a window, where the preselected mode supplies the vertex processing flags.
    const DisplayModeRecord& mode = record.modes[record.currentMode];
    params_ = {};
    params_.backBufferCount = static_cast<uint32_t>(backBufferCount);
    params_.swapEffect = static_cast<dev::SwapEffect>(swapEffect);
    params_.deviceWindow = window;
    params_.windowed = windowed;
    params_.enableAutoDepthStencil = true;
    if (windowed) {
        params_.backBufferWidth = static_cast<uint32_t>(width);
        params_.backBufferHeight = static_cast<uint32_t>(height);
        params_.backBufferFormat = adapter.desktop.format;
        params_.multiSampleType = record.windowedMultisample;
        params_.autoDepthStencilFormat = windowedDepthFormat_;
        params_.fullScreenPresentationInterval = 0;
    } else {
        params_.backBufferWidth = mode.width;
        params_.backBufferHeight = mode.height;
        params_.backBufferFormat = mode.format;
        params_.multiSampleType = record.fullScreenMultisample;
        params_.autoDepthStencilFormat = mode.depthFormat;
        params_.fullScreenPresentationInterval = presentInterval;
    }
    // Without the preserve flag Direct3D may switch the calling thread's floating-point unit to
    // single precision.
    const uint32_t behaviour = mode.behaviour | (preserveFpu_ ? dev::create::kFpuPreserve : 0u);
    const dev::HResult hr =
        d3d_->CreateDevice(adapter.ordinal, record.type, window, behaviour, params_, device_);
    if (dev::Failed(hr)) {
        return hr;
    }
    device_->GetDeviceCaps(caps_);
    behaviour_ = behaviour;
    backBuffer_ = device_->GetBackBuffer(0);
    if (backBuffer_ != nullptr) {
        backBuffer_->GetDesc(backBufferDesc_);
    }
    return hr;
}

// Depth format, multisampling and presentation interval stay as CreateDevice set them. In full
// screen the back buffer format is kept too; in a window it follows the desktop.
dev::HResult RenderDevice::Reset(int width, int height, bool windowed, int backBufferCount,
                                 int swapEffect) {
    if (device_ == nullptr) {
        return dev::result::kInvalidCall;
    }
    params_.backBufferWidth = static_cast<uint32_t>(width);
    params_.backBufferHeight = static_cast<uint32_t>(height);
    params_.windowed = windowed;
    params_.backBufferCount = static_cast<uint32_t>(backBufferCount);
    params_.swapEffect = static_cast<dev::SwapEffect>(swapEffect);
    if (windowed && !adapters_.empty()) {
        params_.backBufferFormat = adapters_[chosen_].desktop.format;
    }
    // Direct3D refuses a reset while back buffer references are held, so ours goes first. After a
    // failed reset backBuffer_ stays null.
    backBuffer_.reset();
    const dev::HResult hr = device_->Reset(params_);
    if (dev::Succeeded(hr)) {
        backBuffer_ = device_->GetBackBuffer(0);
        if (backBuffer_ != nullptr) {
            backBuffer_->GetDesc(backBufferDesc_);
        }
    }
    return hr;
}

dev::HResult RenderDevice::Present() {
    return device_ != nullptr ? device_->Present() : dev::result::kInvalidCall;
}

dev::HResult RenderDevice::TestCooperativeLevel() {
    return device_ != nullptr ? device_->TestCooperativeLevel() : dev::result::kInvalidCall;
}

void RenderDevice::ShowCursor(bool show) {
    if (device_ != nullptr) {
        device_->ShowCursor(show);
    }
}

void RenderDevice::SetCursorPosition(int x, int y, uint32_t flags) {
    if (device_ != nullptr) {
        device_->SetCursorPosition(x, y, flags);
    }
}

// The index is a position in the list, not an adapter ordinal. A bad index blanks out and returns
// 0.
int RenderDevice::GetAdapterInfo(int index, AdapterRecord& out) const {
    if (index >= 0 && static_cast<size_t>(index) < adapters_.size()) {
        out = adapters_[static_cast<size_t>(index)];
        return 1;
    }
    out = {};
    return 0;
}

bool RenderDevice::SaveScreenshot(const std::string& prefix, bool numbered, int number) {
    if (device_ == nullptr) {
        return false;
    }
    dev::DisplayMode display;
    device_->GetDisplayMode(display);
    std::shared_ptr<dev::Surface> surface;
    // Direct3D 8 copies the front buffer only into a surface of this format and of the display's
    // size.
    if (dev::Failed(device_->CreateImageSurface(display.width, display.height, dev::fmt::kA8R8G8B8,
                                                surface)) ||
        surface == nullptr || dev::Failed(device_->GetFrontBuffer(*surface))) {
        klog::Error("RenderDevice", "SaveScreenshot", "Unable to read the front buffer");
        return false;
    }
    // In a window the front buffer is the whole display: the window's client
    // area moves to the top-left corner of a second display-sized image.
    dev::Rect client;
    // In full screen, or when no client rectangle is available, the whole display is saved.
    if (windowed_ && clientRect_ && clientRect_(client)) {
        std::shared_ptr<dev::Surface> cropped;
        if (dev::Failed(device_->CreateImageSurface(display.width, display.height,
                                                    dev::fmt::kA8R8G8B8, cropped)) ||
            cropped == nullptr ||
            dev::Failed(device_->CopyRects(*surface, &client, *cropped, 0, 0))) {
            klog::Error("RenderDevice", "SaveScreenshot", "Unable to copy the window's area");
            return false;
        }
        surface = std::move(cropped);
    }
    dev::LockedRect rect;
    if (dev::Failed(surface->LockRect(rect, nullptr, dev::lock::kReadOnly))) {
        return false;
    }
    const auto* texels = static_cast<const uint8_t*>(rect.bits);
    bool written = false;
    char name[512];
    // Prefix "shot" with number 7 gives "shot_7.bmp" and a single attempt. Unnumbered names run
    // from "shot0000.bmp" to "shot9999.bmp" until one is written.
    if (numbered) {
        std::snprintf(name, sizeof name, "%s_%d.bmp", prefix.c_str(), number);
        written = WriteBmp32(screenshotFolder_ + "/" + name, display.width, display.height, texels,
                             rect.pitch) == BmpResult::kWritten;
    } else {
        // Names are taken exclusively and never overwritten: when all are
        // taken the screenshot is dropped.
        for (int i = 0; i <= kMaxScreenshotNumber && !written; ++i) {
            std::snprintf(name, sizeof name, "%s%04d%s", prefix.c_str(), i, ".bmp");
            const BmpResult r = WriteBmp32(screenshotFolder_ + "/" + name, display.width,
                                           display.height, texels, rect.pitch);
            // A failed write ends the search, since trying further names would not help; a result
            // that is neither written nor failed moves on to the next number.
            if (r == BmpResult::kFailed) {
                break;
            }
            written = r == BmpResult::kWritten;
        }
        if (!written) {
            klog::Error("RenderDevice", "SaveScreenshot", "No free screenshot name for %s",
                        prefix.c_str());
        }
    }
    // Both naming branches must reach this line, so neither may return early while the surface is
    // locked.
    surface->UnlockRect();
    return written;
}

}  // namespace engine3d
