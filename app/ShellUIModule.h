#pragma once
#include <cstdint>
#include <memory>

#include "LoginRoad.h"
#include "knclient/shell/ClientUIModule.h"

class KorvaneGame;
class KorvaneUI;
class ProgramGameHost;

// The client UI module as the shell's frames reach it: each frame takes one
// turn of the login road and one step of the engine front's map load.  A
// failed login closes the window.  Offline (no login road) it runs the
// game session, which loads the start maps.
class ShellUIModule final : public ClientUIModule {
public:
    // road: null offline.
    ShellUIModule(KorvaneUI& ui, std::unique_ptr<LoginRoad> road);
    ~ShellUIModule() override;

    // Starts the login; false when it could not start.
    [[nodiscard]] bool Start();
    void Update() override;
    void OnDeviceRestored(float, float) override {}

    // Asks the shell for a screenshot of a frame drawn after this call: the
    // shell reads the front buffer before it presents, so the frame after
    // next is the first to hold what is drawn now.
    void ShootSoon() { mShotCountdown = 3; }
    bool Failed() const { return mFailed; }
    LoginRoad* GetRoad() const { return mRoad.get(); }

private:
    KorvaneUI& mUI;
    std::unique_ptr<LoginRoad> mRoad;
    std::unique_ptr<ProgramGameHost> mHost;
    std::unique_ptr<KorvaneGame> mGame;
    uint32_t mLastFrame = 0;
    int mShotCountdown = 0;
    bool mFailed = false;
};
