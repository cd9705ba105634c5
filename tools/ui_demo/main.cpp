// ui_demo: loads a UI page and shows it in a window through the GL device,
// typed into and clicked through SDL, drawn by the screen canvas with a
// DejaVu Sans atlas as the text style "sans".
//
//   ui_demo DIR PAGE.ui [--frames N] [--png OUT]
//
// With --frames it draws N frames and stops; without, it runs until it is
// sent SIGTERM or SIGINT.  Then it writes the last frame to OUT.  After its
// first frame it prints "ui_demo: ready".  The first
// text box of the page has the focus.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/UIFontAtlas.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/input/SdlClipboard.h"
#include "platform/input/SdlInputDevices.h"
#include "render_probe/PngWriter.h"
#include "ui/UIClipboard.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/styles/UITextStyle.h"
#include "ui_demo/UIDemoInput.h"

namespace dev = platform::device;

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr int32_t kTextPixels = 20;

volatile std::sig_atomic_t gStop = 0;

void OnStopSignal(int) {
    gStop = 1;
}

int Usage() {
    std::fprintf(stderr, "usage: ui_demo DIR PAGE.ui [--frames N] [--png OUT]\n");
    return 2;
}

// The first text box below the object, depth first.
UIWidget* FindTextbox(UIBaseObject& object) {
    UIObjectList children;
    object.GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Textbox)) {
            return static_cast<UIWidget*>(child);
        }
        if (UIWidget* found = FindTextbox(*child)) {
            return found;
        }
    }
    return nullptr;
}

// The events SDL holds, as UI messages, then the UI's frame update.
void TakeInput(platform::input::SdlInputDevices& input, ui_demo::UIDemoInput& messages,
               UIManager& ui) {
    input.PumpEvents();
    for (const UIMessage& message : messages.ReadFrame()) {
        (void)ui.ProcessEvent(message);
    }
    ui.Update();
}

void DrawFrame(dev::Device& device, UIManager& ui, SkelEngineCanvas& canvas) {
    (void)device.BeginScene();
    (void)device.Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xFF000000, 1.0f, 0);
    (void)canvas.BeginFrame();
    canvas.SetClipRect(UIRect(0, 0, kWidth, kHeight));
    ui.Render(canvas);
    (void)device.EndScene();
}

// The back buffer as ARGB words, top row first.
bool ReadBackBuffer(dev::Device& device, std::vector<uint32_t>& argb) {
    const std::shared_ptr<dev::Surface> surface = device.GetBackBuffer(0);
    dev::LockedRect locked;
    if (surface == nullptr ||
        dev::Failed(surface->LockRect(locked, nullptr, dev::lock::kReadOnly))) {
        return false;
    }
    argb.resize(static_cast<size_t>(kWidth) * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y) {
        std::memcpy(&argb[static_cast<size_t>(y) * kWidth],
                    static_cast<const uint8_t*>(locked.bits) +
                        static_cast<size_t>(y) * static_cast<uint32_t>(locked.pitch),
                    kWidth * sizeof(uint32_t));
    }
    (void)surface->UnlockRect();
    return true;
}

// Everything the page needs, torn down page first, then the device.
int Run(const std::string& dir, const std::string& pageName, unsigned long frames,
        const std::string& png) {
    dev::GlDirect3D d3d(dev::GlOutput::kWindow);
    dev::PresentParameters params = dev::WindowedParameters(kWidth, kHeight);
    std::unique_ptr<dev::Device> device;
    if (dev::Failed(d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                                     dev::create::kHardwareVertexProcessing, params, device))) {
        std::fprintf(stderr, "ui_demo: no window could be opened: %s\n", d3d.LastError().c_str());
        return 1;
    }
    platform::input::SdlInputDevices input;
    platform::input::SdlClipboard clipboard;
    if (!input.IsReady()) {
        std::fprintf(stderr, "ui_demo: SDL input could not start\n");
        return 1;
    }
    UIClipboard::GetInstance().SetBackend(&clipboard);

    const auto fontFile = FindFontFile("DejaVu Sans");
    const auto pixels = fontFile ? RenderFontAtlas(*fontFile, kTextPixels) : std::nullopt;
    auto atlas = pixels ? MakeFontAtlas(*device, *pixels, "sans") : std::nullopt;
    if (!atlas) {
        std::fprintf(stderr, "ui_demo: no DejaVu Sans atlas could be made\n");
        return 1;
    }
    int status = 0;
    {
        // The screen holds the font, so every page below it finds "sans".
        UIRef<UIPage> screen = MakeUIRef<UIPage>();
        screen->SetName("Screen");
        screen->SetRect(UIRect(0, 0, kWidth, kHeight));
        (void)screen->AddChild(atlas->style.Get());
        UILoader loader(dir);
        UIRef<UIPage> page = loader.Load(pageName, screen.Get());
        if (!page) {
            std::fprintf(stderr, "ui_demo: %s/%s could not be loaded\n", dir.c_str(),
                         pageName.c_str());
            UIClipboard::GetInstance().SetBackend(nullptr);
            return 1;
        }
        UIManager* ui = UIManager::GetInstance();
        ui->SetRootPage(screen.Get());
        ui->SetScreenSize(kWidth, kHeight);
        if (UIWidget* entry = FindTextbox(*page)) {
            entry->SetFocus();
        }
        SkelEngineCanvas canvas(*device, UIPoint(kWidth, kHeight));
        ui_demo::UIDemoInput messages(input, UIPoint(kWidth, kHeight));
        for (unsigned long f = 0; gStop == 0 && (frames == 0 || f < frames); ++f) {
            TakeInput(input, messages, *ui);
            DrawFrame(*device, *ui, canvas);
            if (dev::Failed(device->Present())) {
                std::fprintf(stderr, "ui_demo: frame %lu could not be shown\n", f);
                status = 1;
                break;
            }
            if (f == 0) {
                // Drivers wait for this line before they send input.
                std::printf("ui_demo: ready\n");
                std::fflush(stdout);
            }
        }
        // Input that reached the window before the stop is still taken, so a
        // driver that types and then stops the program sees its typing.
        TakeInput(input, messages, *ui);
        if (status == 0 && !png.empty()) {
            // The picture is the back buffer of one more frame, so it has the
            // page's size whatever the size of the display.
            DrawFrame(*device, *ui, canvas);
            std::vector<uint32_t> argb;
            if (!ReadBackBuffer(*device, argb) ||
                !render_probe::WritePng(png, kWidth, kHeight, argb)) {
                std::fprintf(stderr, "ui_demo: cannot write %s\n", png.c_str());
                status = 1;
            }
        }
        ui->SetRootPage(nullptr);
    }
    UIManager::DestroyInstance();
    UIClipboard::GetInstance().SetBackend(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const std::string dir = argv[1];
    const std::string pageName = argv[2];
    unsigned long frames = 0;
    std::string png;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--frames" && more) {
            char* end = nullptr;
            frames = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || frames == 0 || frames > 1000000) {
                return Usage();
            }
        } else if (a == "--png" && more) {
            png = argv[++i];
        } else {
            return Usage();
        }
    }
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    return Run(dir, pageName, frames, png);
}
