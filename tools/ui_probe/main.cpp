// ui_probe: the client UI module on the sample content in a window, through
// the GL device, driven by a script (ProbeScript.h).
//
//   ui_probe --content DIR [--options] [--script FILE] [--frames N] [--png OUT] [--dir FOLDER]
//   ui_probe --content DIR --serve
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
// object of the working folder (its files land there; --dir names another).
// The user's key maps are written to the working folder too: the content
// folder is only read.
//
// With --serve the window and its device stay open and standard input
// brings the runs, one line each with a run's arguments as above; each run
// constructs the module afresh and ends with every singleton it made gone,
// so one run leaves nothing behind for the next.  After each run it prints
// "ui_probe: done" or, when the run failed (the reason on standard error),
// "ui_probe: failed".  A run without --frames ends at the next line "stop".
// The probe ends at the end of its input, or at SIGTERM or SIGINT.  Starting
// the probe and its window once for many pictures saves most of a check's
// time: the sanitized program's start and the driver's first shader
// compiles.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/windows/TimedHelper.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoUI.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/input/SdlInputDevices.h"
#include "render_probe/PngWriter.h"
#include "samplecontent/SampleContent.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIServices.h"
#include "ui_demo/UIDemoInput.h"
#include "ui_probe/ProbeGlyphs.h"
#include "ui_probe/ProbeRequests.h"
#include "ui_probe/ProbeScript.h"
#include "ui_probe/ProbeSession.h"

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
                 "[--png OUT] [--dir FOLDER]\n"
                 "       ui_probe --content DIR --serve\n");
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

// Takes what the window's events did before the run: a run starts from no
// keys, no text and no mouse motion, whatever the run before it was given.
void DropPendingInput(platform::input::SdlInputDevices& input) {
    input.PumpEvents();
    std::vector<platform::input::KeyData> keys;
    (void)input.ReadKeyboard(keys);
    std::u16string text;
    input.ReadText(text);
    platform::input::MouseState mouse;
    (void)input.ReadMouse(mouse);
}

// What a run made that outlives the module: gone once it is, so the next
// run of a serving probe starts as a new process would.
void ReleaseRunState() {
    TimedHelper::Stop();
    KorvaneUI::Creators() = KorvaneUICreators();
    Settings::DestroyInstance();
    UIManager::DestroyInstance();
    KeyMapManager::DestroyInstance();
    StringTable::DestroyInstance();
    ClientChatManager::DestroyInstance();
    AwardPropertyManager::DestroyInstance();
    ui_probe::ReleaseProbeSession();
    GameClock::DestroyInstance();
    DataBaseManager::DestroyInstance();
    // The objects the script made for the HUD to show, after everything
    // that pointed at them.
    ui_probe::ReleaseObjects();
}

// One run on the open window: the module made, the script run, the frames
// drawn and the picture written, then everything the run made let go.
// REQUESTS, when the probe serves runs, is where a run without a frame
// count hears its "stop".
int RunOnce(dev::Device& device, platform::input::SdlInputDevices& input,
            const std::string& content, const ui_probe::ProbeRun& run,
            ui_probe::RequestReader* requests) {
    std::error_code folderError;
    if (!run.folder.empty()) {
        std::filesystem::current_path(run.folder, folderError);
        if (folderError) {
            std::fprintf(stderr, "ui_probe: cannot work in %s: %s\n", run.folder.c_str(),
                         folderError.message().c_str());
            return 1;
        }
    }
    DropPendingInput(input);
    DataBaseManager::CreateInstance(content).allowLooseReads = true;
    if (!DataBaseManager::GetInstance().OpenPack(InternName("startup"))) {
        std::fprintf(stderr, "ui_probe: %s holds no start-up pack\n", content.c_str());
        DataBaseManager::DestroyInstance();
        return 1;
    }
    int status = 0;
    {
        // The console the markup's scripts run their commands on, as in the
        // program ("ui_hidedialog" of a dialog's buttons among them).
        CommandParser console;
        UIManager* manager = UIManager::GetInstance();
        manager->SetScreenSize(kWidth, kHeight);
        PictureCanvases pictures(device);
        manager->AddCanvasFactory(&pictures);
        // The glyph cache's textures, for the text the program draws; made
        // before the module, which lets go of its fonts when it goes.
        ui_probe::ProbeGlyphs glyphs(device);
        manager->AddCanvasFactory(&glyphs);
        // The user's key maps the module writes go to the working folder with
        // the other files it writes, never into the content folder, which
        // checks side by side share.
        KeyMapManager::GetInstance().SetWorkingFolder(std::filesystem::current_path().string());
        // The module behind the host the program gives it: the options
        // window's host is that one.
        KorvaneUIHost host(std::make_unique<KorvaneUI>(1, nullptr));
        KorvaneUI& ui = host.GetUI();
        if (run.options) {
            (void)Settings::GetInstance();
            KorvaneUI::Creators().videoUI =
                [&host](KorvaneUI& module) -> std::unique_ptr<KorvaneUIWindow> {
                return std::make_unique<VideoUIWindow>(std::make_unique<VideoUI>(
                    host, host, module.Context().keyMaps, module.Context().colours));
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
        if (status == 0 && !ui_probe::RunScript(ui, run.script, error)) {
            std::fprintf(stderr, "ui_probe: %s\n", error.c_str());
            status = 1;
        }
        SkelEngineCanvas canvas(device, UIPoint(kWidth, kHeight));
        ui_demo::UIDemoInput messages(input, UIPoint(kWidth, kHeight));
        // The button messages of the frame before, reported after this one.
        std::vector<const char*> taken;
        const unsigned long frames = run.frames;
        for (unsigned long f = 0; status == 0 && gStop == 0 && (frames == 0 || f < frames); ++f) {
            std::string request;
            if (frames == 0 && requests != nullptr &&
                (requests->Poll(request) || requests->Ended())) {
                if (!request.empty() && request != "stop") {
                    std::fprintf(stderr, "ui_probe: \"%s\" came while a run waited for stop\n",
                                 request.c_str());
                    status = 1;
                }
                break;
            }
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
            DrawFrame(device, ui, *manager, canvas);
            if (dev::Failed(device.Present())) {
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
        if (status == 0 && !run.png.empty()) {
            DrawFrame(device, ui, *manager, canvas);
            std::vector<uint32_t> argb;
            if (!ReadBackBuffer(device, argb) ||
                !render_probe::WritePng(run.png, kWidth, kHeight, argb)) {
                std::fprintf(stderr, "ui_probe: cannot write %s\n", run.png.c_str());
                status = 1;
            }
        }
        // The probe's windows write their layout while the module is there.
        ui_probe::ReleaseWindows();
        manager->RemoveCanvasFactory(&pictures);
        manager->RemoveCanvasFactory(&glyphs);
    }
    ReleaseRunState();
    return status;
}

// Runs one request line after the other on the open window (--serve).
int Serve(dev::Device& device, platform::input::SdlInputDevices& input,
          const std::string& content) {
    std::error_code error;
    const std::filesystem::path home = std::filesystem::current_path(error);
    ui_probe::RequestReader requests(0);
    std::string line;
    while (gStop == 0 && requests.Next(line)) {
        const std::vector<std::string> words = ui_probe::SplitRequest(line);
        if (words.empty()) {
            continue;
        }
        ui_probe::ProbeRun run;
        std::string why;
        int status = 1;
        if (!ui_probe::ParseRunArguments(words, run, why)) {
            std::fprintf(stderr, "ui_probe: request \"%s\": %s\n", line.c_str(), why.c_str());
        } else {
            status = RunOnce(device, input, content, run, &requests);
        }
        // The next run without --dir works where the probe started.
        std::filesystem::current_path(home, error);
        std::printf("ui_probe: %s\n", status == 0 ? "done" : "failed");
        std::fflush(stdout);
    }
    return 0;
}

int Start(const std::string& content, const ui_probe::ProbeRun* run) {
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
    return run == nullptr ? Serve(*device, input, content)
                          : RunOnce(*device, input, content, *run, nullptr);
}

void InstallStopSignals() {
    // Without SA_RESTART: a serving probe waiting for its next request
    // wakes up and ends.
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    (void)sigaction(SIGTERM, &action, nullptr);
    (void)sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::string content;
    bool serve = false;
    std::vector<std::string> runArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--serve") {
            serve = true;
        } else if (a == "--content") {
            if (i + 1 >= argc) {
                return Usage();
            }
            content = argv[++i];
        } else {
            runArgs.push_back(a);
        }
    }
    if (content.empty() || (serve && !runArgs.empty())) {
        return Usage();
    }
    ui_probe::ProbeRun run;
    std::string error;
    if (!serve && !ui_probe::ParseRunArguments(runArgs, run, error)) {
        std::fprintf(stderr, "ui_probe: %s\n", error.c_str());
        return Usage();
    }
    InstallStopSignals();
    return Start(content, serve ? nullptr : &run);
}
