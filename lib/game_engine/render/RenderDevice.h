#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"

namespace engine3d {

// Makes the backend's adapter object; null when no backend is available.
using Direct3DFactory = std::function<std::unique_ptr<platform::device::Direct3D>()>;

struct DisplayModeRecord {
    uint32_t width = 0, height = 0, format = 0, behaviour = 0, depthFormat = 0;
};

struct DeviceRecord {
    static constexpr size_t kMaxModes = 150;
    platform::device::DeviceType type = platform::device::DeviceType::kHal;
    platform::device::Caps caps;
    std::string name;  // "HAL" or "REF"
    bool canRenderWindowed = false;
    std::vector<DisplayModeRecord> modes;
    uint32_t currentMode = 0;
    bool windowed = false;
    uint32_t windowedMultisample = 0, fullScreenMultisample = 0;
};

struct AdapterRecord {
    static constexpr size_t kMaxDevices = 5;
    uint32_t ordinal = 0;
    platform::device::AdapterIdentifier identifier;
    platform::device::DisplayMode desktop;
    std::vector<DeviceRecord> devices;
    uint32_t currentDevice = 0;
};

// The explanation of a device failure code 0x82000001 .. 0x8200000B, null
// for other codes (each reporter has its own further rows and default).
const char* DeviceErrorText(uint32_t code);

// Creates and owns the adapter object and the device for the client's window:
// the adapter and mode lists, creation, reset, present, cursor and screenshots.
class RenderDevice {
public:
    static constexpr size_t kMaxAdapters = 10;
    static constexpr size_t kMaxCollectedModes = 100;
    static constexpr size_t kMaxFormats = 20;
    static constexpr int kMaxScreenshotNumber = 9999;

    explicit RenderDevice(Direct3DFactory factory);
    ~RenderDevice();

    uint32_t Init(bool windowed, int width, int height, int colourDepth, bool preserveFpu);
    platform::device::HResult CreateDevice(void* window, int width, int height, int colourDepth,
                                           bool windowed, int backBufferCount,
                                           uint32_t presentInterval, int swapEffect);
    platform::device::HResult Reset(int width, int height, bool windowed, int backBufferCount,
                                    int swapEffect);
    platform::device::HResult Present();
    platform::device::HResult TestCooperativeLevel();
    void ShowCursor(bool show);
    void SetCursorPosition(int x, int y, uint32_t flags);
    int GetAdapterInfo(int index, AdapterRecord& out) const;
    // Writes the displayed image as a BMP in the screenshot folder; true when written.
    bool SaveScreenshot(const std::string& prefix, bool numbered, int number);
    uint32_t ReportError(uint32_t code, int show);
    // The last failure code ReportError showed to the user (0: none), so a
    // caller passing the code on does not show it a second time.
    uint32_t GetShownError() const { return shownError_; }
    bool FindDepthFormat(uint32_t adapter, platform::device::DeviceType type,
                         uint32_t adapterFormat, uint32_t& out) const;

    platform::device::Device* GetDevice() const { return device_.get(); }
    const std::vector<AdapterRecord>& GetAdapters() const { return adapters_; }
    uint32_t GetChosenAdapter() const { return chosen_; }
    const platform::device::PresentParameters& GetPresentParameters() const { return params_; }
    void SetScreenshotFolder(const std::string& folder) { screenshotFolder_ = folder; }
    // What closing the window means (the window layer sets it).
    void SetCloseWindow(std::function<void()> close) { closeWindow_ = std::move(close); }
    // The window's client rectangle in display coordinates (the window layer
    // sets it); false when there is none.
    void SetClientRectSource(std::function<bool(platform::device::Rect&)> source) {
        clientRect_ = std::move(source);
    }
    void SetMinimumDepthBits(int bits) { minDepthBits_ = bits; }
    void SetMinimumStencilBits(int bits) { minStencilBits_ = bits; }

private:
    uint32_t BuildDeviceList();

    Direct3DFactory factory_;
    void* window_ = nullptr;
    int width_ = 1024, height_ = 768;
    bool windowedRequested_ = true, windowed_ = true, preserveFpu_ = false;
    std::vector<AdapterRecord> adapters_;
    uint32_t chosen_ = 0;
    platform::device::PresentParameters params_;
    std::unique_ptr<platform::device::Direct3D> d3d_;
    std::unique_ptr<platform::device::Device> device_;
    platform::device::Caps caps_;
    std::shared_ptr<platform::device::Surface> backBuffer_;
    platform::device::SurfaceDesc backBufferDesc_;
    uint32_t behaviour_ = 0;
    bool useDepthBuffer_ = true;
    int minDepthBits_ = 16, minStencilBits_ = 0;
    uint32_t windowedDepthFormat_ = 0;
    std::string screenshotFolder_ = ".";
    std::function<void()> closeWindow_;
    std::function<bool(platform::device::Rect&)> clientRect_;
    uint32_t shownError_ = 0;
};

}  // namespace engine3d
