#pragma once
#include <memory>
#include <string>
#include <vector>

#include "knclient/shell/StartupHooks.h"

class CommandParser;
class EngineSettingsLink;
class KorvaneCommandParser;
class Output;
class Resource;

namespace ZThread {
class ConcurrentExecutor;
}

// The start-up steps over the process's real services: the output log, the
// crash handler and reporter, the requirement gate, the executor, the INI
// files and client settings, the sound system, the console and the asset
// database, the game-object records.  The application object, the engine and
// the window shell are the program's to give (a subclass); here their steps
// do nothing.
class ProcessStartupHooks : public StartupHooks {
public:
    ProcessStartupHooks();
    ~ProcessStartupHooks() override;

    void OpenOutputLog() override;
    void WriteOutputLog(const std::string& text) override;
    [[nodiscard]] bool InstallCrashHandler(const std::string& crashLogPath) override;
    void RegisterExitGuard() override;
    void ReportPreviousCrash(const std::string& crashLogPath,
                             const std::string& crashSettingsPath) override;
    [[nodiscard]] bool CheckRequirements() override;
    void RemoveCrashHandler() override;
    void CreateExecutor() override;
    ClientSettings& Settings() override;
    void OpenIniFiles(const std::string& machineIni, const std::string& clientIni) override;
    void SetDuplicateReport(bool on) override;
    void StartSoundSystem() override;
    void LoadClientSettings() override;
    void FillAngleTables() override;
    void CreateParsers() override;
    void RunConsole(const std::vector<std::string>& words) override;
    void ClearParserDatabase() override;
    void DetectTextDatabaseMode() override;
    void CreateGameObjects() override;
    std::vector<std::string> FindPackEntries(const char* pattern) override;
    void CreateApplication() override {}
    void ConstructEngine(const std::string&) override {}
    void SetRenderApp() override {}
    // Links the client settings to the engine (its render layers take the
    // display word again) and applies the machine class's graphics preset.
    void ApplyMachineClass() override;
    void SetAudioServices() override {}
    // The steps below work on the engine when one exists; without one they
    // do nothing.
    void LoadAnimationSet(const std::string& name, int32_t patchIndex) override;
    void LoadCameraShake(const std::string& name) override;
    void SetTextureRelease(bool allowed) override;
    void SetLowTextureQuality(bool low) override;
    void OpenTextureArchive(const std::string& name, uint32_t classBits, int32_t index) override;
    void RegisterTextureFlatFile(const std::string& name, uint32_t classBits) override;
    void RunShell() override {}
    void DeleteShell() override {}
    void DeleteClientUI() override {}
    // Unlinks the client settings from the engine, which goes next.
    void ReleaseEngine() override;
    void DeleteApplication() override {}

    void DeleteParsers() override;
    void StopClock() override;
    void CloseOutputLog() override;
    void CancelExecutor() override;
    void ReleasePlatformInfo() override;

    Resource* GetGameObjects() const { return mGameObjects; }

private:
    std::unique_ptr<Output> mOutput;
    std::unique_ptr<ZThread::ConcurrentExecutor> mExecutor;
    std::unique_ptr<CommandParser> mParser;
    // Made right after the global parser, gone before it.
    std::unique_ptr<KorvaneCommandParser> mKorvaneParser;
    // Kept in the properties manager's slot for the whole process (object
    // managers come and go under it); destroyed by DeleteParsers.
    Resource* mGameObjects = nullptr;
    std::unique_ptr<EngineSettingsLink> mSettingsLink;
    bool mDuplicateReport = false;
};
