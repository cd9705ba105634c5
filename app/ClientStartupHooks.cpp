#include "ClientStartupHooks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FrameJournal.h"
#include "ProgramBuildingHost.h"
#include "ProgramClient.h"
#include "ProgramLogin.h"
#include "ProgramOptionsHost.h"
#include "core/Services.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/options/Settings.h"
#include "knclient/shell/KNShell.h"
#include "knclient/shell/Korvane.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/StartupServices.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/ColorManager.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/gl/SdlAppWindow.h"
#include "platform/input/SdlClipboard.h"
#include "platform/input/SdlIme.h"
#include "platform/input/SdlInputDevices.h"
#include "platform/os/WorkingSet.h"
#include "ui/UIClipboard.h"
#include "ui/UIInputMethod.h"

namespace {

// The engine's pool sizes: meshes, textures, materials, animations, skins,
// effects.
constexpr std::array<int32_t, 6> kEngineSizing = {64, 256, 256, 32, 32, 8};

// Frame steps a second at most unless client.ini's "framecap" in section
// "video" says otherwise (0: no cap); without it a window without vertical
// sync, or SDL's dummy video driver, keeps a core busy.
constexpr int32_t kDefaultFrameCap = 120;
// A cap above this is no cap a display could show.
constexpr int32_t kMaxFrameCap = 1000;

// Under SDL's dummy video driver there is no GL to draw with: the recording
// device stands in, as in the headless tests.
bool HeadlessVideo() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

}  // namespace

ClientStartupHooks::ClientStartupHooks() = default;

ClientStartupHooks::~ClientStartupHooks() = default;

void ClientStartupHooks::CreateApplication() {
    mApp = std::make_unique<Korvane>(std::make_unique<platform::os::ProcessWorkingSet>());
    ClientSettings& settings = Settings();
    mApp->SetStartMaps(settings.clientFile.ReadString("offline", "map", ""),
                       settings.clientFile.ReadString("offline", "map2", ""));
    mApp->SetStartupHooks({[this]() -> ClientUIModule* {
                               return mClient != nullptr ? &mClient->GetUIHost() : nullptr;
                           },
                           [this] {
                               // The engine front is made at the first map load.
                               KorvaneEngine* front = KorvaneEngine::Instance();
                               if (front == nullptr) {
                                   front = Services::Install(std::make_unique<KorvaneEngine>());
                               }
                               front->CreateGroundCover(GetGameObjects());
                               if (mBuildingHost == nullptr) {
                                   mBuildingHost = std::make_unique<ProgramBuildingHost>();
                               }
                               front->SetBuildingHost(mBuildingHost.get());
                               front->SetMapLoadedListener([this](StringRef name) {
                                   if (mClient != nullptr) {
                                       mClient->OnMapLoaded(name);
                                   }
                               });
                               front->SetMapFailedListener(
                                   [this](StringRef name, const std::string& error) {
                                       if (mClient != nullptr) {
                                           mClient->OnMapFailed(name, error);
                                       }
                                   });
                           }});
    // A refused start map name ends the run as a missing map does.
    mApp->SetStartMapRefused([this](const std::string& name, const std::string& why) {
        if (mClient != nullptr) {
            mClient->OnMapFailed(InternName(name.c_str()), why);
        }
    });
}

void ClientStartupHooks::ConstructEngine(const std::string& combinedDataName) {
    if (mApp == nullptr) {
        return;
    }
    mEngine = std::make_unique<engine3d::Engine3d>(
        *mApp, kEngineSizing, combinedDataName.empty() ? nullptr : combinedDataName.c_str(),
        engine3d::EngineFolders{".", "."});
}

void ClientStartupHooks::SetRenderApp() {
    if (mEngine != nullptr) {
        mEngine->SetRenderApp(mApp.get());
    }
}

void ClientStartupHooks::SetAudioServices() {
    if (mEngine != nullptr) {
        mEngine->SetAudioServices(mApp.get());
    }
}

void ClientStartupHooks::RunShell() {
    InstallStartupServices(StartupStep::kShell);
    // The desktop's clipboard and input method, for the text boxes.  Without
    // a display both stay idle.
    platform::input::SdlClipboard clipboard;
    platform::input::SdlIme inputMethod;
    UIClipboard::GetInstance().SetBackend(&clipboard);
    UIInputMethod::SetBackend(&inputMethod);
    platform::input::SdlInputDevices input;
    InputDeviceSet::Get().SetDevices(&input);

    LoginOptions none;
    LoginOptions& options = mStartup != nullptr ? mStartup->GetLoginOptions() : none;
    // With start maps in client.ini the client plays offline: no login.
    ClientSettings& settings = Settings();
    const bool offlineMaps = !settings.clientFile.ReadString("offline", "map", "").empty() ||
                             !settings.clientFile.ReadString("offline", "map2", "").empty();
    std::unique_ptr<ProgramLogin> login;
    if (!offlineMaps) {
        login = std::make_unique<ProgramLogin>(options.user, options.password, options.given,
                                               options.offline);
    }
    login_token::WipeText(options.password);
    // The user's options come before the window, over the program's host of
    // their effects: the first read registers "setoption" and opens the 3D
    // sound provider they name.
    mOptionsHost = std::make_unique<ProgramOptionsHost>(
        LiveOptionsServices{.sound = SoundSystem::GetInstance(),
                            .music = MusicManager::GetInstance(),
                            .colours = ColorManager::Instance(),
                            .settings = settings});
    Services::Register<OptionsHost>(mOptionsHost.get());
    (void)::Settings::GetInstance();
    frame_journal::Note("options");
    mClient = std::make_unique<ProgramClient>(mEngine.get(), std::move(login));
    mOptionsHost->SetUIHost(&mClient->GetUIHost());

    mShellStatus = 1;
    if (mEngine != nullptr && mClient->Start(settings)) {
        KNShell& shell = KNShell::GetInstance();
        mClient->AttachToShell(shell);
        shell.SetFrameCap(static_cast<uint32_t>(settings.clientFile.ReadIntInRange(
            "video", "framecap", kDefaultFrameCap, 0, kMaxFrameCap)));
        mApp->SetFocusSource([&shell] { return shell.HasFocus(); });
        const bool headless = HeadlessVideo();
        shell.SetPlatform(std::make_unique<platform::device::SdlAppWindow>(&input),
                          [headless]() -> std::unique_ptr<platform::device::Direct3D> {
                              // The shell asks for the device once its
                              // window exists.
                              frame_journal::Note("window");
                              if (headless) {
                                  // Nothing reads the calls back: a log
                                  // of every frame's calls would grow
                                  // without end.
                                  auto direct3d =
                                      std::make_unique<platform::device::RecordingDirect3D>();
                                  direct3d->switches.keepCallLog = false;
                                  return direct3d;
                              }
                              return std::make_unique<platform::device::GlDirect3D>(
                                  platform::device::GlOutput::kWindow);
                          });
        const bool ran = shell.Run(false) == 1;
        mShellStatus = ran && !mClient->Failed() ? 0 : 1;
        mApp->SetFocusSource({});
    }

    (void)ReleaseInputDevices();
    InputDeviceSet::Get().SetDevices(nullptr);
    UIInputMethod::SetBackend(nullptr);
    UIClipboard::GetInstance().SetBackend(nullptr);
}

void ClientStartupHooks::DeleteClientUI() {
    if (mOptionsHost != nullptr) {
        mOptionsHost->SetUIHost(nullptr);
    }
    mClient.reset();
    // The options outlive the UI only as long as their host does.
    ::Settings::DestroyInstance();
    if (mOptionsHost != nullptr) {
        Services::Unregister<OptionsHost>(mOptionsHost.get());
        mOptionsHost.reset();
    }
}

void ClientStartupHooks::ReleaseEngine() {
    ProcessStartupHooks::ReleaseEngine();
    // The engine front's map lives in the engine's trees: it goes first.
    Services::Destroy<KorvaneEngine>();
    mEngine.reset();
}

void ClientStartupHooks::DeleteApplication() {
    mApp.reset();
}
