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
    explicit ClientStartupHooks(Startup*& startup);
    ~ClientStartupHooks() override;

    void CreateApplication() override {}
    void ConstructEngine(const std::string&) override {}
    void SetRenderApp() override {}
    void ApplyMachineClass() override {}
    void SetAudioServices() override {}
    void LoadAnimationSet(const std::string&, int32_t) override {}
    void LoadCameraShake(const std::string&) override {}
    void SetTextureRelease(bool) override {}
    void SetLowTextureQuality(bool) override {}
    void OpenTextureArchive(const std::string&, uint32_t, int32_t) override {}
    void RegisterTextureFlatFile(const std::string&, uint32_t) override {}
    void RunShell() override;
    void DeleteShell() override {}
    void DeleteClientUI() override;
    void ReleaseEngine() override {}
    void DeleteApplication() override {}

    // 0 after a login road that reached the world, else 1.
    int GetShellStatus() const { return mShellStatus; }

private:
    Startup*& mStartup;
    // The client UI module, until the application object makes it.
    std::unique_ptr<KorvaneUI> mUI;
    int mShellStatus = 0;
};
