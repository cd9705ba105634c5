#include "ProgramClient.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "FrameJournal.h"
#include "ProgramGameHost.h"
#include "ProgramLogin.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/frontend/FrontEndScreens.h"
#include "knclient/frontend/GameFrontEndServices.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/links/EngineWorldHost.h"
#include "knclient/game/links/GameSoundWorld.h"
#include "knclient/game/links/GameWeather.h"
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/EngineFirstPersonModels.h"
#include "knclient/game/view/GameView.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDCrosshairLink.h"
#include "knclient/hud/HUDFrameDrawer.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/SessionBattleplans.h"
#include "knclient/hud/radar/NameDisplayManager.h"
#include "knclient/hud/radar/SessionNameTagSource.h"
#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/hud/windows/HelpPage.h"
#include "knclient/hud/windows/TimedHelper.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/missions/EscapeMissionLink.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/missions/MissionWorldHost.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoUI.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/shell/KNShell.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {

// The sets that answer while no avatar is the player's (the camera flies
// over the map on the soldier's keys): global, general and soldier, searched
// from the last; while the overhead map is open its own set is searched
// first.  Once an avatar is the player's, it keeps its own list.
class SpectatorKeyMaps final : public KeyMapPlayer {
public:
    explicit SpectatorKeyMaps(std::function<bool()> mapOpen) : mMapOpen(std::move(mapOpen)) {}
    const std::vector<int32_t>& GetActiveKeyMapSets() const override {
        mActive.assign({kKeyMapGlobal, kKeyMapGeneral, kKeyMapSoldier});
        if (mMapOpen()) {
            mActive.push_back(kKeyMapOverhead);
        }
        return mActive;
    }

private:
    std::function<bool()> mMapOpen;
    mutable std::vector<int32_t> mActive;
};

// The escape menu's road to the UI module's options and help windows.
class ProgramEscapeScreens final : public EscapeScreens {
public:
    explicit ProgramEscapeScreens(ProgramClient& client) : mClient(client) {}
    void ShowOptions(int32_t tab, bool frontEnd) override {
        mClient.GetUIHost().GetUI().ShowOptions(tab, frontEnd);
    }
    void ShowHelpTopic(const std::string& topic) override {
        mClient.GetUIHost().ShowHelpTopic(topic, false);
    }
    void CheckQuit() override { mClient.GetUIHost().GetUI().CheckQuit(); }

private:
    ProgramClient& mClient;
};

// The escape menu's recall, instant action and quit items: the chat
// manager's commands with no argument list.  The manager is looked up when
// an item is chosen, so the menu does not make it before its time.
class ProgramEscapeChat final : public EscapeChatCommands {
public:
    void ExecuteChatCommand(int32_t chatType) override {
        ClientChatManager::Instance().ExecuteChatCommand(chatType, ClientChatManager::Words());
    }
};

}  // namespace

// The player's soldier reads the user's mouse sensitivity and freelook
// switch; the UI's mouse scale keeps its default.
class ProgramPlayerServices final : public LocalPlayerServices {
public:
    explicit ProgramPlayerServices(Settings& options) : mOptions(options) {}
    float GetMouseSensitivity() override { return mOptions.GetMouseSensitivity(); }
    bool IsMouseFreelook() override { return mOptions.GetBool("mouse freelook"); }

private:
    Settings& mOptions;
};

ProgramClient::ProgramClient(engine3d::Engine3d* engine, std::unique_ptr<ProgramLogin> login)
    : mOptions(Settings::GetInstance()),
      mWeather(Weather::GetInstance()),
      mSound(SoundSystem::GetInstance()),
      mKeyMaps(KeyMapManager::GetInstance()),
      mLogin(std::move(login)) {
    auto sessions = std::make_unique<ClientSessions>();
    mSessions = sessions.get();
    // The view's listener is the process's sound system.
    mSessions->GetView().SetSoundSystem(&mSound);
    // Until an avatar is ours the camera flies over the map on the soldier's
    // keys and the game's mouse.
    mSessions->GetView().EnableSpectator(true);
    mSpectatorKeys = std::make_unique<SpectatorKeyMaps>([this] {
        const KorvaneUIHud* hud = mUIHost != nullptr ? mUIHost->GetUI().GetHUD() : nullptr;
        return hud != nullptr && hud->IsOverheadMapOpen();
    });
    mKeyMaps.SetDefaultPlayer(mSpectatorKeys.get());
    // The HUD is the module of the page "hud"; its windows join it there.
    mEscapeScreens = std::make_unique<ProgramEscapeScreens>(*this);
    mEscapeChat = std::make_unique<ProgramEscapeChat>();
    mEscapeMissions = std::make_unique<EscapeMissionLink>();
    KorvaneUI::Creators().hud = [this](KorvaneUI& ui) {
        auto hud = std::make_unique<HUD>(ui.Context());
        HUDEscapeLinks links;
        links.screens = mEscapeScreens.get();
        links.chat = mEscapeChat.get();
        links.missions = mEscapeMissions.get();
        hud->SetEscapeLinks(links);
        InstallTerminalScreens(*hud);
        return hud;
    };
    // The options window, over the UI module's host (made below, before
    // the module's construction runs the slot).
    KorvaneUI::Creators().videoUI = [this](KorvaneUI& ui) -> std::unique_ptr<KorvaneUIWindow> {
        return std::make_unique<VideoUIWindow>(std::make_unique<VideoUI>(
            *mUIHost, *mUIHost, ui.Context().keyMaps, ui.Context().colours));
    };
    // The help window, made on the first topic asked for.
    KorvaneUI::Creators().helpPage = [](KorvaneUI& ui) -> std::unique_ptr<KorvaneUIWindow> {
        return std::make_unique<HelpPageWindow>(ui.Context());
    };
    // The front-end screens are the modules of their pages: the splash is
    // the first screen, the loading screen covers each map load.
    mFrontEnd = std::make_unique<GameFrontEndServices>();
    InstallFrontEndScreens(KorvaneUI::Creators(), *mFrontEnd);
    mUIHost = std::make_unique<KorvaneUIHost>(std::make_unique<KorvaneUI>(1, std::move(sessions)));
    // The program's additions to the frame, at its named steps: the journal
    // first (its lines of a step come before what the step leads to), then
    // the login's turn and the screenshot.
    mJournal = std::make_unique<FrameJournal>(mUIHost->GetUI(), mSessions->GetView());
    mUIHost->GetUI().GetFrameObservers().Add(*mJournal);
    mSessions->GetWorld().SetSentListener(mJournal.get());
    mSessions->GetLogin().SetSentListener(mJournal.get());
    mUIHost->GetUI().GetFrameObservers().Add(*this);
    // The module's construction: log devices, string table, key maps, the
    // markup root with its pages, the screens through their creator slots
    // and the first page state.  Without its interface the client cannot
    // run: that ends the process with the fatal box.  Content without any
    // markup (no start-up pack) is already reported by the pack's own line,
    // and the program ends when the map cannot load, so that report stays.
    const bool markupPresent = AssetFile(InternName("ui_root.ui"), false).IsLoaded();
    if (engine != nullptr) {
        mUIHost->GetUI().InstallTextureCanvases(engine->GetThunk());
    }
    if (!mUIHost->GetUI().Construct(markupPresent)) {
        klog::Error("ProgramClient", "ProgramClient",
                    "The user interface could not be set up: the content has no ui_root.ui");
    }
    // The module's draw step reaches the engine, the camera and the game
    // through the frame drawer, which lays out the HUD's own crosshairs and
    // draws the HUD's gunner visor (without a HUD, its own over the page).
    mFrameDrawer = std::make_unique<HUDFrameDrawer>(mUIHost->GetUI());
    if (auto* hud = dynamic_cast<HUD*>(mUIHost->GetUI().GetHUD())) {
        mFrameDrawer->SetCrosshairSource(&hud->GetCrosshairLink());
    } else if (UIBaseObject* hudPage = mUIHost->GetUI().FindUIObject("hud", UITypeId::Page)) {
        mFrameDrawer->AttachPage(static_cast<UIPage*>(hudPage));
    }
    mUIHost->GetUI().SetFrameDrawer(mFrameDrawer.get());
    // The last step of the module's construction, on the options above it:
    // the joystick settings of the current control mode.
    mOptions.ApplyJoystickMode();
    // The windows' layout file of the user the options name.
    if (const std::string& user = mOptions.GetConfigurationName(); !user.empty()) {
        (void)mUIHost->GetUI().SetLayoutConfiguration(".", user);
    }
    // The game session exists before the application's start-up runs the
    // start maps, which are its console command; the sessions own it.
    KorvaneGame* game = &mSessions->MakeGame();
    mFrontEnd->SetSession(game);
    mGameHost = std::make_unique<ProgramGameHost>(mSessions->GetWorld(), mLogin.get(),
                                                  mSessions->GetView().GetCamera());
    mGameHost->SetUIHost(mUIHost.get());
    game->SetHost(mGameHost.get());
    // The module made the HUD: the game session speaks to it.
    if (auto* hud = dynamic_cast<HUD*>(mUIHost->GetUI().GetHUD())) {
        game->SetHud(hud->GetGameHud());
        hud->SetSession(game);
    }
    // The game session takes the physics factory: its universe is made and
    // the five physics batch files run now, once; the frame steps it.
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Instance()) {
        physics->SetGameSession(game);
    }
    // The colour table's stores reach the game session (which re-tints the
    // player's own equipment markers for colour 35).
    ColorManager::SetChangeCallback([](int32_t index) {
        if (KorvaneGame* current = KorvaneGame::GetCurrent()) {
            current->OnColorChanged(index);
        }
    });
    if (engine != nullptr) {
        // The game's frame flushes the world's deferred commands once its
        // objects have updated, and the training missions run in it (their
        // waypoints on the engine front's markers).
        KorvaneEngine* front = KorvaneEngine::Instance();
        mWorldHost = std::make_unique<MissionWorldHost>(
            *engine, &mSound, front != nullptr ? front->GetWaypoints() : nullptr);
        game->SetWorld(mWorldHost.get());
        // The UI's texture canvases, sounds and glyph-cache fonts on the
        // engine.
        (void)mUIHost->GetUI().InstallEngineServices(engine->GetThunk());
    }
    // The client classes register their constructors; the session asks its
    // client objects through the most derived link.
    RegisterClientObjects(ClientObjectRegistry::Instance());
    mClientObjects = MakeClientObjectLink();
    // The crosshair's ray and the weapons' aim start where the view stands.
    const GameView* view = &mSessions->GetView();
    mClientObjects->SetCameraPoseSource([view](Vector3d& position, std::array<int32_t, 3>& angles) {
        const CameraAngles& at = view->GetAngles();
        position = view->GetEye();
        angles = {at.roll, at.pitch, at.yaw};
        return true;
    });
    game->SetClientObjects(mClientObjects.get());
    if (!InstallClientManagers(*game)) {
        klog::Error("ProgramClient", "ProgramClient",
                    "The client's session managers did not start");
    }
    // The squads and platoons the server reports, and the player's requests.
    if (!game->Managers().InstallManager(SessionManagerKind::kSquadHandler,
                                         std::make_unique<SessionSquadHandler>(*game))) {
        klog::Error("ProgramClient", "ProgramClient", "The squad handler did not start");
    }
    if (!game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                         std::make_unique<SessionOutfits>(*game))) {
        klog::Error("ProgramClient", "ProgramClient", "The outfit manager did not start");
    }
    // The name tags, aim points and zone markers over the world.
    if (!game->Managers().InstallManager(
            SessionManagerKind::kNameDisplay,
            std::make_unique<NameDisplayManager>(std::make_unique<SessionNameTagSource>(*game),
                                                 engine))) {
        klog::Error("ProgramClient", "ProgramClient", "The name display did not start");
    }
    // The commanders' battle plans on the overhead map, sent and received.
    if (!game->Managers().InstallManager(SessionManagerKind::kBattleplans,
                                         std::make_unique<SessionBattleplans>(*game))) {
        klog::Error("ProgramClient", "ProgramClient", "The battle plans did not start");
    }
    // A cloaked soldier fades further with the sight's zoom only in first
    // person; the player's soldier turns by the user's mouse options.
    CameraManager* camera = &mSessions->GetView().GetCamera();
    CloakHandler::SetThirdPersonQuery([camera] { return camera->IsThirdPerson(); });
    ClientVehicle::SetThirdPersonQuery([camera] { return camera->IsThirdPerson(); });
    mPlayerServices = std::make_unique<ProgramPlayerServices>(mOptions);
    LocalPlayerBehavior::SetServices(mPlayerServices.get());
    // The session's own object manager, and with it the first-person view.
    // The hub's construction leaves it to the program: test fixtures hand
    // the hub managers of their own.
    if (game->GetObjectManager() == nullptr && !game->CreateObjectManager()) {
        klog::Error("ProgramClient", "ProgramClient",
                    "The game's object records could not be opened");
    }
    // The zone data loads with the object records; a failed load was logged.
    if (const ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
        std::printf("%s\n", zones->DescribeLoad().c_str());
        std::fflush(stdout);
    }
    // The user's options (read at start-up, before the window) and the
    // sound pieces the session drives.
    game->SetOptions(&mOptions);
    mSoundWorld = std::make_unique<GameSoundWorld>(*game);
    game->SetSound(mSoundWorld->MakeLinks(mSound, MusicManager::GetInstance()));
    if (engine != nullptr) {
        // The view's arms and weapon as the engine's model instances; the
        // client weapon names each weapon's first-person model.
        game->FirstPersonView().SetFirstPersonModels(std::make_unique<EngineFirstPersonModels>(
            *engine,
            [](const Weapon& weapon) { return ClientWeapon::FirstPersonModelOf(weapon); }));
    }
    // The weather reads the game's zone and training state, and hears the
    // world session's weather messages.
    mWeatherLink = std::make_unique<GameWeatherLink>(*game);
    mWeather.SetSessionLink(mWeatherLink.get());
    mSocialDisplay = std::make_unique<GameSocialDisplay>(mWeather);
    // The chat rows of the social session reach the HUD.
    if (auto* hud = dynamic_cast<HUD*>(mUIHost->GetUI().GetHUD())) {
        mSocialDisplay->SetChatDisplay(&hud->GetSessionReceiver());
    }
    if (mLogin != nullptr) {
        mLogin->SetSocialDisplay(mSocialDisplay.get());
    }
    mShootFirstFrame = std::getenv("KORVANE_SHOOT_FIRST_FRAME") != nullptr;
    mShootMapObjects = std::getenv("KORVANE_SHOOT_MAP_OBJECTS") != nullptr;
    if (const char* frame = std::getenv("KORVANE_TEST_EXIT_IN_FRAME")) {
        mExitFrame = static_cast<uint32_t>(std::strtoul(frame, nullptr, 10));
    }
}

ProgramClient::~ProgramClient() {
    mUIHost->GetUI().GetFrameObservers().Remove(*this);
    mUIHost->GetUI().GetFrameObservers().Remove(*mJournal);
    if (mSocialDisplay != nullptr) {
        mSocialDisplay->SetChatDisplay(nullptr);
    }
    ColorManager::SetChangeCallback(nullptr);
    CloakHandler::SetThirdPersonQuery(nullptr);
    ClientVehicle::SetThirdPersonQuery(nullptr);
    LocalPlayerBehavior::SetServices(nullptr);
    mKeyMaps.SetDefaultPlayer(nullptr);
    if (mLogin != nullptr) {
        mLogin->Stop(!mFailed);
    }
    mSessions->GetWorld().SetSentListener(nullptr);
    mSessions->GetLogin().SetSentListener(nullptr);
    if (KorvaneGame* game = mSessions->GetGame()) {
        // The first-time help watcher listens to the session's objects,
        // which go with the session.
        TimedHelper::Stop();
        // A running mission ends while the session it watches is whole.
        StopActiveMission();
        // The engine's model instances go while the engine still exists
        // (the program gave them together with the world host).
        if (mWorldHost != nullptr) {
            game->FirstPersonView().SetFirstPersonModels(nullptr);
        }
        game->SetHost(nullptr);
        game->SetHud(nullptr);
        if (auto* hud = dynamic_cast<HUD*>(mUIHost->GetUI().GetHUD())) {
            hud->SetSession(nullptr);
        }
        // The name tags hold widgets of the UI, which goes before the hub.
        game->Managers().ReleaseNameDisplay();
        game->SetWorld(nullptr);
        if (mFrontEnd != nullptr) {
            mFrontEnd->SetSession(nullptr);
        }
        game->SetClientObjects(nullptr);
        game->SetSound({});
    }
    // The sound pieces watch the game's objects: they go before the game.
    mSoundWorld.reset();
    // The physics forgets the session it was given, but goes only after
    // it: the session's objects give their bodies back as they go (a
    // vehicle lets its driver go through its body), and a physics gone
    // first left them pointing at freed bodies.
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Current()) {
        physics->SetGameSession(nullptr);
    }
    mUIHost->GetUI().SetFrameDrawer(nullptr);
    mFrameDrawer.reset();
    mUIHost.reset();
    PhysicsFactory_C::DestroyInstance();
    mWeather.SetSessionLink(nullptr);
    mWorldHost.reset();
    mGameHost.reset();
}

bool ProgramClient::Start(ClientSettings& settings) {
    if (mLogin == nullptr) {
        return true;
    }
    mLogin->ForwardTo(mUIHost.get());
    if (!mLogin->Start(settings, mUIHost->GetUI(), *mSessions, mSessions->MakeGame())) {
        mFailed = true;
        return false;
    }
    return true;
}

namespace {

// The engine front's device objects: its detail web, ground cover and the
// weather's storms, clouds and sky give their device buffers back before a
// reset and take new ones after it.
class EngineFrontDeviceObjects final : public ShellDeviceObjects {
public:
    explicit EngineFrontDeviceObjects(Weather& weather) : mWeather(weather) {}
    void ReleaseDeviceObjects() override {
        if (KorvaneEngine* front = KorvaneEngine::Instance()) {
            front->ReleaseDetailWeb();
            (void)mWeather.InvalidateDeviceObjects();
        }
    }
    void RestoreDeviceObjects() override {
        if (KorvaneEngine* front = KorvaneEngine::Instance()) {
            front->RebuildDetailWeb();
            (void)mWeather.RestoreDeviceObjects();
        }
    }

private:
    Weather& mWeather;
};

}  // namespace

void ProgramClient::AttachToShell(KNShell& shell) {
    mShell = &shell;
    if (mFrontDevice == nullptr) {
        mFrontDevice = std::make_unique<EngineFrontDeviceObjects>(mWeather);
        shell.AddDeviceObjects(mFrontDevice.get());
    }
    mUIHost->AttachToShell(shell);
}

void ProgramClient::AfterFrameStep(FrameStep step) {
    if (step == FrameStep::kWorldSession) {
        TakeLoginTurn();
    } else if (step == FrameStep::kDraw && mUIHost->GetUI().IsWorldDrawn()) {
        AfterWorldPass(mUIHost->GetUI().DidWorldAskForLoadingPage());
    }
}

void ProgramClient::TakeLoginTurn() {
    ++mFrames;
    if (mExitFrame != 0 && mFrames == mExitFrame) {
        // The headless runs' check of the exit guard: an exit from inside a
        // frame, which no normal road takes.
        std::exit(3);
    }
    if (mLogin != nullptr && !mFailed && mLogin->Step() == ProgramLogin::Turn::kFailed) {
        mFailed = true;
        // The failure dialog's OK: the pump closes the window at its next
        // turn, after this frame.
        if (mShell != nullptr) {
            mShell->PostClose();
        }
    }
    // scripts/korvane-map-objects's look at the built-in world's objects:
    // a screenshot once the client has made every one of them.
    if (mShootMapObjects && mLogin != nullptr && mLogin->TakeAllObjectsMade()) {
        ShootSoon();
    }
}

void ProgramClient::AfterWorldPass(bool loadingPage) {
    // The first frame's shot counts only frames that drew the map with the
    // loading screen gone (it stays a tick after the load ends).
    if (const UIBaseObject* page = mUIHost->GetUI().FindUIObject("Loading", UITypeId::Page)) {
        loadingPage = loadingPage || static_cast<const UIPage*>(page)->IsVisible();
    }
    if (!loadingPage && mShotCountdown > 0) {
        // The module counts the frames down and sets the state word's
        // screenshot bit; the shell takes the shot.
        mUIHost->GetUI().SetScreenshotCountdown(mShotCountdown);
        mShotCountdown = 0;
    }
}

void ProgramClient::OnMapLoaded(StringRef name) {
    std::printf("Map '%s' loaded\n", name.c_str());
    std::fflush(stdout);
    // Loading is over: the first screen gives way to the game's page, so
    // the map shows under the HUD.
    mUIHost->GetUI().OnLoadingFinished();
    // scripts/run's look at the first frame of the map: the shell saves it
    // as a screenshot.
    if (mShootFirstFrame) {
        ShootSoon();
    }
}

void ProgramClient::OnMapFailed(StringRef name, const std::string& error) {
    std::printf("Map '%s' could not be loaded: %s\n", name.c_str(), error.c_str());
    std::fflush(stdout);
    mFailed = true;
    if (mShell != nullptr) {
        mShell->PostClose();
    }
}
