#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ClientSettings;

// What the start-up sequence asks of the rest of the program, one call per
// step that reaches a service.  The program fills it with the real services;
// tests with spies that record the order.  Startup owns the order and every
// decision between the calls (which files exist, which lines run, which
// archives open).
class StartupHooks {
public:
    virtual ~StartupHooks() = default;

    // Start-up.
    virtual void OpenOutputLog() = 0;
    virtual void WriteOutputLog(const std::string& text) = 0;
    [[nodiscard]] virtual bool InstallCrashHandler(const std::string& crashLogPath) = 0;
    virtual void RegisterExitGuard() = 0;
    virtual void ReportPreviousCrash(const std::string& crashLogPath,
                                     const std::string& crashSettingsPath) = 0;
    // Creates the platform record and the requirement checker and runs the
    // check; false when the machine is refused (the checker told the player).
    [[nodiscard]] virtual bool CheckRequirements() = 0;
    virtual void RemoveCrashHandler() = 0;
    virtual void CreateExecutor() = 0;
    // The client settings the command line and the INI files go into.
    virtual ClientSettings& Settings() = 0;
    virtual void OpenIniFiles(const std::string& machineIni, const std::string& clientIni) = 0;
    virtual void SetDuplicateReport(bool on) = 0;
    virtual void StartSoundSystem() = 0;
    virtual void LoadClientSettings() = 0;
    virtual void FillAngleTables() = 0;
    // Creates the console parsers and the asset database, which becomes the
    // parser's current database.
    virtual void CreateParsers() = 0;
    // One console command, already in words: names never become a line that
    // could be split into further commands.
    virtual void RunConsole(const std::vector<std::string>& words) = 0;
    virtual void ClearParserDatabase() = 0;
    virtual void DetectTextDatabaseMode() = 0;
    virtual void CreateGameObjects() = 0;
    virtual void CreateApplication() = 0;
    virtual void ConstructEngine(const std::string& combinedDataName) = 0;
    virtual void SetRenderApp() = 0;
    virtual void ApplyMachineClass() = 0;
    virtual void SetAudioServices() = 0;
    virtual void LoadAnimationSet(const std::string& name, int32_t patchIndex) = 0;
    virtual void LoadCameraShake(const std::string& name) = 0;
    virtual void SetTextureRelease(bool allowed) = 0;
    virtual void SetLowTextureQuality(bool low) = 0;
    // The asset database's pack entries matching pattern, in its order.
    virtual std::vector<std::string> FindPackEntries(const char* pattern) = 0;
    virtual void OpenTextureArchive(const std::string& name, uint32_t classBits, int32_t index) = 0;
    virtual void RegisterTextureFlatFile(const std::string& name, uint32_t classBits) = 0;
    // Runs the window shell; returns when its message pump ends.
    virtual void RunShell() = 0;

    // Shut-down.
    virtual void DeleteShell() = 0;
    // The client UI module, with the game session and server sessions it owns.
    virtual void DeleteClientUI() = 0;
    virtual void ReleaseEngine() = 0;
    virtual void DeleteApplication() = 0;
    virtual void DeleteParsers() = 0;
    virtual void StopClock() = 0;
    virtual void CloseOutputLog() = 0;
    virtual void CancelExecutor() = 0;
    virtual void ReleasePlatformInfo() = 0;
};
