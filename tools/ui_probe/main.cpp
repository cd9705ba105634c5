// ui_probe: the client UI module on the sample content in a window, through
// the GL device, driven by a script (ProbeScript.h).
//
//   ui_probe --content DIR [--options] [--script FILE] [--frames N] [--png OUT]
//
// DIR is a folder samplecontent wrote.  The module is constructed as the
// program constructs it (its first screen is the splash page over the
// saved "hud" state), the script runs, then N frames are drawn (without
// --frames it runs until SIGTERM or SIGINT) and the last one is written to
// OUT.  After its first frame it prints "ui_probe: ready", and after each
// press or release of the left mouse button it took in "ui_probe: left
// button down" or "ui_probe: left button up", once the frame after the one
// that took it in is shown (two updates have run on it): a driving script
// waits for those lines in place of fixed pauses.  With --options
// the options window joins the module as in the program, over the options
// object of the working folder (its files land there).  The user's key
// maps are written to the working folder too: the content folder is only
// read.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CommandParser.h"
#include "core/DataBaseManager.h"
#include "core/LogDeviceManager.h"
#include "core/StringRef.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoUI.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/SkelEngineCanvas.h"
#include "knclient/ui/SkelTextureCanvas.h"
#include "knclient/ui/StringTable.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/input/SdlInputDevices.h"
#include "render_probe/PngWriter.h"
#include "samplecontent/SampleContent.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIServices.h"
#include "ui_demo/UIDemoInput.h"
#include "ui_probe/ProbeGlyphs.h"
#include "ui_probe/ProbeScript.h"

namespace dev = platform::device;

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

volatile std::sig_atomic_t gStop = 0;

void OnStopSignal(int) {
    gStop = 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: ui_probe --content DIR [--options] [--script FILE] [--frames N] "
                 "[--png OUT]\n");
    return 2;
}

// The UI's materials as device textures of their placeholder colours (the
// probe has no engine to read the content's pictures).
class PictureCanvases final : public UICanvasFactory {
public:
    explicit PictureCanvases(dev::Device& device) : mDevice(device) {}
    UIRef<UICanvas> CreateCanvas(std::string_view, std::string_view name) override {
        for (const samplecontent::UiPicture& picture : samplecontent::UiPictures()) {
            if (name == picture.material) {
                auto canvas = MakeUIRef<SkelTextureCanvas>();
                if (canvas->LoadPixels(mDevice, 8, 8, std::vector<uint32_t>(64, picture.argb))) {
                    return canvas;
                }
            }
        }
        return UIRef<UICanvas>();
    }

private:
    dev::Device& mDevice;
};

UIColor ColourOf(uint32_t argb) {
    return UIColor(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

// The cleared frame stands in for the world; the HUD's visor goes over it
// as the frame drawer would put it after the world, each quad with its
// corner colours, then the UI.
void DrawFrame(dev::Device& device, KorvaneUI& module, UIManager& ui, SkelEngineCanvas& canvas) {
    (void)device.BeginScene();
    (void)device.Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer,
                       ui_probe::ClearColour(), 1.0f, 0);
    (void)canvas.BeginFrame();
    canvas.SetClipRect(UIRect(0, 0, kWidth, kHeight));
    for (const GunnerVisor::Quad& quad : ui_probe::VisorQuads(module)) {
        // The quad's corners go round; the canvas takes them as a strip.
        constexpr int kStrip[4] = {0, 1, 3, 2};
        UIFloatPoint positions[4];
        UIFloatPoint uv[4];
        UIColor colours[4];
        for (int i = 0; i < 4; ++i) {
            const int c = kStrip[i];
            positions[i] = UIFloatPoint(quad.corners[c].x, quad.corners[c].y);
            uv[i] = UIFloatPoint(quad.uv[c].x, quad.uv[c].y);
            colours[i] = ColourOf(quad.colours[c]);
        }
        (void)canvas.DrawQuadColored(nullptr, positions, uv, colours);
    }
    ui.Render(canvas);
    (void)device.EndScene();
}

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

int Run(const std::string& content, bool options, const std::string& script, unsigned long frames,
        const std::string& png) {
    dev::GlDirect3D d3d(dev::GlOutput::kWindow);
    dev::PresentParameters params = dev::WindowedParameters(kWidth, kHeight);
    std::unique_ptr<dev::Device> device;
    if (dev::Failed(d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                                     dev::create::kHardwareVertexProcessing, params, device))) {
        std::fprintf(stderr, "ui_probe: no window could be opened: %s\n", d3d.LastError().c_str());
        return 1;
    }
    platform::input::SdlInputDevices input;
    if (!input.IsReady()) {
        std::fprintf(stderr, "ui_probe: SDL input could not start\n");
        return 1;
    }
    DataBaseManager::CreateInstance(content).allowLooseReads = true;
    if (!DataBaseManager::GetInstance().OpenPack(InternName("startup"))) {
        std::fprintf(stderr, "ui_probe: %s holds no start-up pack\n", content.c_str());
        return 1;
    }
    int status = 0;
    {
        // The console the markup's scripts run their commands on, as in the
        // program ("ui_hidedialog" of a dialog's buttons among them).
        CommandParser console;
        UIManager* manager = UIManager::GetInstance();
        manager->SetScreenSize(kWidth, kHeight);
        PictureCanvases pictures(*device);
        manager->AddCanvasFactory(&pictures);
        // The glyph cache's textures, for the text the program draws; made
        // before the module, which lets go of its fonts when it goes.
        ui_probe::ProbeGlyphs glyphs(*device);
        manager->AddCanvasFactory(&glyphs);
        // The user's key maps the module writes go to the working folder with
        // the other files it writes, never into the content folder, which
        // checks side by side share.
        KeyMapManager::GetInstance().SetWorkingFolder(std::filesystem::current_path().string());
        // The module behind the host the program gives it: the options
        // window's host is that one.
        KorvaneUIHost host(std::make_unique<KorvaneUI>(1, nullptr));
        KorvaneUI& ui = host.GetUI();
        if (options) {
            (void)Settings::GetInstance();
            KorvaneUI::Creators().videoUI =
                [&host](KorvaneUI&) -> std::unique_ptr<KorvaneUIWindow> {
                return std::make_unique<VideoUIWindow>(std::make_unique<VideoUI>(host, host));
            };
        }
        if (!ui.InstallFontManager(&glyphs)) {
            std::fprintf(stderr, "ui_probe: no fonts; text is not drawn\n");
        }
        (void)ui.OnDeviceRestored(static_cast<float>(kWidth), static_cast<float>(kHeight));
        if (!ui.Construct(false)) {
            std::fprintf(stderr, "ui_probe: the UI module could not be constructed\n");
            status = 1;
        }
        std::string error;
        if (status == 0 && !ui_probe::RunScript(ui, script, error)) {
            std::fprintf(stderr, "ui_probe: %s\n", error.c_str());
            status = 1;
        }
        SkelEngineCanvas canvas(*device, UIPoint(kWidth, kHeight));
        ui_demo::UIDemoInput messages(input, UIPoint(kWidth, kHeight));
        // The button messages of the frame before, reported after this one.
        std::vector<const char*> taken;
        for (unsigned long f = 0; status == 0 && gStop == 0 && (frames == 0 || f < frames); ++f) {
            input.PumpEvents();
            std::vector<const char*> report = std::move(taken);
            taken.clear();
            for (const UIMessage& message : messages.ReadFrame()) {
                (void)manager->ProcessEvent(message);
                if (message.kind == UIMessage::LeftButtonDown) {
                    taken.push_back("left button down");
                } else if (message.kind == UIMessage::LeftButtonUp) {
                    taken.push_back("left button up");
                }
            }
            manager->Update();
            DrawFrame(*device, ui, *manager, canvas);
            if (dev::Failed(device->Present())) {
                std::fprintf(stderr, "ui_probe: frame %lu could not be shown\n", f);
                status = 1;
                break;
            }
            if (f == 0) {
                std::printf("ui_probe: ready\n");
            }
            for (const char* what : report) {
                std::printf("ui_probe: %s\n", what);
            }
            if (f == 0 || !report.empty()) {
                std::fflush(stdout);
            }
        }
        if (status == 0 && !png.empty()) {
            DrawFrame(*device, ui, *manager, canvas);
            std::vector<uint32_t> argb;
            if (!ReadBackBuffer(*device, argb) ||
                !render_probe::WritePng(png, kWidth, kHeight, argb)) {
                std::fprintf(stderr, "ui_probe: cannot write %s\n", png.c_str());
                status = 1;
            }
        }
        ui_probe::ReleaseWindows();
        manager->RemoveCanvasFactory(&pictures);
        manager->RemoveCanvasFactory(&glyphs);
    }
    KorvaneUI::Creators() = KorvaneUICreators();
    Settings::DestroyInstance();
    UIManager::DestroyInstance();
    KeyMapManager::DestroyInstance();
    StringTable::DestroyInstance();
    DataBaseManager::DestroyInstance();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content;
    std::string scriptFile;
    unsigned long frames = 0;
    std::string png;
    bool options = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--options") {
            options = true;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage();
        }
        if (a == "--content") {
            content = argv[++i];
        } else if (a == "--script") {
            scriptFile = argv[++i];
        } else if (a == "--frames") {
            frames = std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--png") {
            png = argv[++i];
        } else {
            return Usage();
        }
    }
    if (content.empty()) {
        return Usage();
    }
    std::string script;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile);
        if (!in) {
            std::fprintf(stderr, "ui_probe: cannot read %s\n", scriptFile.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    return Run(content, options, script, frames, png);
}
