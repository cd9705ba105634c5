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

    bool Failed() const { return mFailed; }
    LoginRoad* GetRoad() const { return mRoad.get(); }

private:
    KorvaneUI& mUI;
    std::unique_ptr<LoginRoad> mRoad;
    std::unique_ptr<ProgramGameHost> mHost;
    std::unique_ptr<KorvaneGame> mGame;
    uint32_t mLastFrame = 0;
    bool mFailed = false;
};
