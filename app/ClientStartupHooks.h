#pragma once
#include <memory>
#include <string>

#include "knclient/shell/ProcessStartupHooks.h"

class Korvane;
class ProgramBuildingHost;
class ProgramClient;
class ProgramOptionsHost;
class Startup;

namespace engine3d {
class Engine3d;
}

// The program's start-up steps beyond the process services: the
// application object, the engine, the engine front and the window shell,
// whose frames run the client UI module, the program's login and the engine
// front.
class ClientStartupHooks : public ProcessStartupHooks {
public:
    ClientStartupHooks();
    ~ClientStartupHooks() override;

    // The sequence these hooks serve, for its login options.
    void SetStartup(Startup* startup) { mStartup = startup; }

    void CreateApplication() override;
    void ConstructEngine(const std::string& combinedDataName) override;
    void SetRenderApp() override;
    void SetAudioServices() override;
    void RunShell() override;
    void DeleteShell() override {}
    void DeleteClientUI() override;
    void ReleaseEngine() override;
    void DeleteApplication() override;

    // 0 after a run whose login did not fail, else 1.
    int GetShellStatus() const { return mShellStatus; }

private:
    Startup* mStartup = nullptr;
    std::unique_ptr<Korvane> mApp;
    std::unique_ptr<engine3d::Engine3d> mEngine;
    // The client above the shell, made before the shell runs so the login
    // can start; the application object takes its UI module at start-up.
    std::unique_ptr<ProgramClient> mClient;
    // What the user's options change in the program; registered for them
    // before their first read.
    std::unique_ptr<ProgramOptionsHost> mOptionsHost;
    // What `building_change` reaches; outlives the engine front.
    std::unique_ptr<ProgramBuildingHost> mBuildingHost;
    int mShellStatus = 0;
};
