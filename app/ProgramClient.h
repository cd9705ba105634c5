#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/StringRef.h"
#include "knclient/ui/FrameObserver.h"

class ClientSessions;
class FrameJournal;
class ClientObjectLink;
class ClientSettings;
class EngineWorldHost;
class GameFrontEndServices;
class GameSocialDisplay;
class GameWeatherLink;
class HUDFrameDrawer;
class GameSoundWorld;
class KeyMapManager;
class KeyMapPlayer;
class KNShell;
class KorvaneUIHost;
class EscapeChatCommands;
class EscapeMissionLookup;
class EscapeScreens;
class ProgramLogin;
class ProgramGameHost;
class ProgramPlayerServices;
class Settings;
class SoundSystem;
class Weather;

namespace engine3d {
class Engine3d;
}

// The client above the shell as the program builds it: the client UI
// module (behind its host, the shell's UI module) with the server sessions
// and the game session it owns, the game's hosts over the world session and
// the engine, and the program's login.  The program takes its turns inside
// the module's frame as one of its observers: the login's step after the
// world session's, the screenshot's countdown after the draw; the frame
// journal is the other.
class ShellDeviceObjects;

class ProgramClient final : public FrameObserver {
public:
    // engine: null leaves the game without a world host; login: null offline.
    ProgramClient(engine3d::Engine3d* engine, std::unique_ptr<ProgramLogin> login);
    // Logs out, then deletes the module with its sessions and the game,
    // then the hosts the game used.
    ~ProgramClient() override;
    ProgramClient(const ProgramClient&) = delete;
    ProgramClient& operator=(const ProgramClient&) = delete;

    // Starts the login; false when it could not start.  Offline: true.
    [[nodiscard]] bool Start(ClientSettings& settings);
    KorvaneUIHost& GetUIHost() const { return *mUIHost; }
    void AttachToShell(KNShell& shell);

    // The program's turns inside the module's frame: the login's step after
    // the world session's, the screenshot's countdown after the draw.
    void AfterFrameStep(FrameStep step) override;
    // The engine front's report of a completed map load.
    void OnMapLoaded(StringRef name);
    // The engine front's report of a load that ended without its map: the
    // run ends with the failure (there is no loading screen to go back to).
    void OnMapFailed(StringRef name, const std::string& error);
    // Asks the shell for a screenshot of a frame drawn after this call: the
    // shell reads the front buffer before it presents, so the frame after
    // next is the first to hold what is drawn now.  The countdown runs on
    // the UI module's frame (its screenshot step) once the map shows.
    void ShootSoon() { mShotCountdown = 3; }
    bool Failed() const { return mFailed; }

private:
    // The process's options, weather, sound system and key maps, taken at
    // construction: the start-up makes them before the program and destroys
    // them after it.
    Settings& mOptions;
    Weather& mWeather;
    SoundSystem& mSound;
    KeyMapManager& mKeyMaps;
    // What the front-end screens read of the engine and the game; made
    // before the UI module and kept until after it.
    std::unique_ptr<GameFrontEndServices> mFrontEnd;
    // Outlives the UI module, whose HUD's escape menu holds it.
    std::unique_ptr<EscapeScreens> mEscapeScreens;
    std::unique_ptr<EscapeChatCommands> mEscapeChat;
    std::unique_ptr<EscapeMissionLookup> mEscapeMissions;
    std::unique_ptr<ProgramLogin> mLogin;
    std::unique_ptr<ProgramGameHost> mGameHost;
    std::unique_ptr<EngineWorldHost> mWorldHost;
    std::unique_ptr<GameSoundWorld> mSoundWorld;
    std::unique_ptr<ClientObjectLink> mClientObjects;
    std::unique_ptr<ProgramPlayerServices> mPlayerServices;
    std::unique_ptr<KorvaneUIHost> mUIHost;
    // The world part of the module's draw step: the world, the crosshairs,
    // the aim line, the guided-missile overlay and the gunner visor.
    std::unique_ptr<HUDFrameDrawer> mFrameDrawer;
    // The weather's view of the game and the world session's weather
    // forwarder; both outlive the sessions that call them.
    std::unique_ptr<GameWeatherLink> mWeatherLink;
    std::unique_ptr<GameSocialDisplay> mSocialDisplay;
    // The engine front's detail web and ground cover around a device reset
    // and a display-mode change.
    std::unique_ptr<ShellDeviceObjects> mFrontDevice;
    // The key-map sets that answer while no avatar is ours: the spectator
    // walks the camera with the soldier's keys.
    std::unique_ptr<KeyMapPlayer> mSpectatorKeys;
    // AfterFrameStep's turns.
    void TakeLoginTurn();
    // `loadingPage`: the world pass drew no map (the engine front's answer).
    void AfterWorldPass(bool loadingPage);

    ClientSessions* mSessions = nullptr;
    std::unique_ptr<FrameJournal> mJournal;
    KNShell* mShell = nullptr;
    int mShotCountdown = 0;
    bool mShootFirstFrame = false;
    bool mShootMapObjects = false;
    bool mFailed = false;
    // Test only: the frame inside which the process calls exit(3).
    uint32_t mExitFrame = 0;
    uint32_t mFrames = 0;
};
