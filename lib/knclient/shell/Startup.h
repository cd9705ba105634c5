#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/shell/CommandLine.h"

class StartupHooks;

// The process's entry: brings every service up in its fixed order, hands
// control to the window shell and tears the services down in reverse when
// the shell returns.  Later steps read what earlier ones set (the settings
// steer which archives open; the engine needs the application object), and
// the crash handler is in place before anything else can fail.
class Startup {
public:
    static constexpr int kExitNormal = 0;
    static constexpr int kExitRefused = 1;

    struct Options {
        // The folder every start-up path is built from; the current one when
        // empty.
        std::string workingDirectory;
        // The process arguments (argv[0] first); the login options and the
        // switches are read from them, and a token or password in them is
        // wiped once held.
        int argc = 0;
        char** argv = nullptr;
    };

    // A texture archive of the fixed table; patch 10 down to 2 and the
    // user-interface map archives are added around it by OpenTextureArchives.
    struct ArchiveRow {
        const char* name;
        uint32_t classBits;
        int32_t index;
    };

    Startup(Options options, StartupHooks& hooks);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Start-up, the shell's run and shut-down: 0 after a normal run, 1 when
    // the requirement check refused the machine.
    int Run();

    const std::string& GetWorkingDirectory() const { return mWorkingDirectory; }
    const std::string& GetCrashLogPath() const { return mCrashLogPath; }
    const std::string& GetCrashSettingsPath() const { return mCrashSettingsPath; }
    const CommandLineSwitches& GetSwitches() const { return mSwitches; }
    LoginOptions& GetLoginOptions() { return mLogin; }
    const std::string& GetCombinedDataName() const { return mCombinedDataName; }

    // The two halves of Run, for the program's own order and for tests.
    [[nodiscard]] bool StartUp();
    void ShutDown();

    // Steps of the start-up that a test may run alone.
    void ParseCommandLine();
    void OpenStartupPacks();
    void OpenPatchMapFolders();
    // Names the combined data ("uber") when its file is in the working
    // folder; the texture archives open only then.
    void FindCombinedData();
    void LoadAnimations();
    // Tells the texture factory whether textures may be released and whether
    // the low quality is chosen.
    void SetTexturePolicies();
    void OpenTextureArchives();

private:
    bool Exists(const std::string& relative) const;
    std::string Path(const std::string& relative) const;
    void ReadDebugOptions();
    void WipeSecrets();

    Options mOptions;
    StartupHooks& mHooks;
    std::string mWorkingDirectory;
    std::string mCrashLogPath;
    std::string mCrashSettingsPath;
    CommandLineSwitches mSwitches;
    LoginOptions mLogin;
    std::string mCombinedDataName;
};

// Set as the very last act of a normal shut-down; read by OnProcessExit.
extern volatile bool gCleanExit;

// Registered with the exit-handler list: an exit by any road but the end of
// the start-up program writes a crash log that begins "Unexpected exit" (the
// handler then ends the process).  After a clean shut-down it does nothing.
void OnProcessExit();
