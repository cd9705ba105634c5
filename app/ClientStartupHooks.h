#pragma once
#include <memory>
#include <string>

#include "knclient/shell/ProcessStartupHooks.h"

class KorvaneUI;
class Startup;

// The program's start-up steps beyond the process services: the
// application object, the engine and the window shell.  Until the windowed
// shell is wired in, the shell's run is the login road of LoginRoad.
class ClientStartupHooks : public ProcessStartupHooks {
public:
    ClientStartupHooks();
    ~ClientStartupHooks() override;

    // The sequence these hooks serve, for its login options.
    void SetStartup(Startup* startup) { mStartup = startup; }

    void RunShell() override;
    void DeleteClientUI() override;

    // 0 after a login road that reached the world, else 1.
    int GetShellStatus() const { return mShellStatus; }

private:
    Startup* mStartup = nullptr;
    // The client UI module, until the application object makes it.
    std::unique_ptr<KorvaneUI> mUI;
    int mShellStatus = 0;
};
