#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/StringRef.h"

class ClientSessions;
class ClientSettings;
class EngineWorldHost;
class KNShell;
class KorvaneUIHost;
class LoginRoad;
class ProgramGameHost;

namespace engine3d {
class Engine3d;
}

// The client above the shell as the program builds it: the client UI
// module (behind its host, the shell's UI module) with the server sessions
// and the game session it owns, the game's hosts over the world session and
// the engine, and the login road.  Beside the module it keeps the frame's
// program-side work: the login road's turn and the engine front's step
// before the module's frame, the world draw and the first-frame shot after
// it.
class ProgramClient {
public:
    // engine: null leaves the game without a world host; road: null offline.
    ProgramClient(engine3d::Engine3d* engine, std::unique_ptr<LoginRoad> road);
    // Logs out, then deletes the module with its sessions and the game,
    // then the hosts the game used.
    ~ProgramClient();
    ProgramClient(const ProgramClient&) = delete;
    ProgramClient& operator=(const ProgramClient&) = delete;

    // Starts the login; false when it could not start.  Offline: true.
    [[nodiscard]] bool Start(ClientSettings& settings);
    KorvaneUIHost& GetUIHost() const { return *mUIHost; }
    void AttachToShell(KNShell& shell);

    // Korvane's frame hooks.
    void UpdateEngineFront();
    void DrawWorld();
    // The engine front's report of a completed map load.
    void OnMapLoaded(StringRef name);
    // The engine front's report of a load that ended without its map: the
    // run ends with the failure (there is no loading screen to go back to).
    void OnMapFailed(StringRef name, const std::string& error);
    // Asks the shell for a screenshot of a frame drawn after this call: the
    // shell reads the front buffer before it presents, so the frame after
    // next is the first to hold what is drawn now.
    void ShootSoon() { mShotCountdown = 3; }
    bool Failed() const { return mFailed; }

private:
    // The game's part of the world pass: the first-person arms at the
    // player's eye, then the objects' overlays.
    void DrawGameView();

    std::unique_ptr<LoginRoad> mRoad;
    std::unique_ptr<ProgramGameHost> mGameHost;
    std::unique_ptr<EngineWorldHost> mWorldHost;
    std::unique_ptr<KorvaneUIHost> mUIHost;
    ClientSessions* mSessions = nullptr;
    KNShell* mShell = nullptr;
    int mShotCountdown = 0;
    bool mShootFirstFrame = false;
    bool mFailed = false;
    // Test only: the frame inside which the process calls exit(3).
    uint32_t mExitFrame = 0;
    uint32_t mFrames = 0;
    std::optional<std::chrono::steady_clock::time_point> mLastDraw;
};
