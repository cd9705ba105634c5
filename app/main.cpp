// The client program: brings up the process's services in their order, runs
// the shell and shuts down.
//
//   korvane [-K:TOKEN] [-W:WORLD] [-C:CHARACTER] [-N:NAME] [-LANG:LANGUAGE]
//           [--user NAME] [--password TEXT] [--offline]
//
// The login token may come from KORVANE_LOGIN_TOKEN or from the file named by
// KORVANE_LOGIN_TOKEN_FILE (the user's own, mode 0600) instead of -K:.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ClientStartupHooks.h"
#include "ContentCheck.h"
#include "ProgramOutput.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/StartupServices.h"

namespace {

// Prints the connection lines of the session logs on standard output and,
// as the default log, warnings and errors on standard error: a failure the
// program only logged would otherwise go unseen.
class ConsoleLogDevice : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        if (message.category.rfind("Connection", 0) == 0) {
            std::printf("%s\n", message.text.c_str());
            std::fflush(stdout);
        } else if (message.level >= LogLevel::Warning) {
            std::fprintf(stderr, "%s: %s: %s\n", message.levelName.c_str(),
                         message.category.c_str(), message.text.c_str());
        }
    }
};

constexpr int32_t kConsoleLogType = 9100;

}  // namespace

int main(int argc, char** argv) {
    program_output::Configure(argc, argv);
    // Nothing is opened or written before the folder is known to be a
    // content folder: run elsewhere, the program says so in one line, before
    // any window opens, and leaves the folder as it was.
    std::error_code folderError;
    const std::string folder = std::filesystem::current_path(folderError).string();
    if (!HasGameContent(folder)) {
        std::fprintf(stderr, "%s\n", NoContentText(folder).c_str());
        return 1;
    }

    // Every service is made by the start-up at its step: one the program
    // reaches before its step, or that no step makes, stops it naming the
    // class instead of being made quietly on first use.
    Services::AllowMadeOnFirstUse(false);
    InstallStartupServices(StartupStep::kOutputLog);
    LogDeviceManager* logs = LogDeviceManager::Get();
    logs->RegisterFactory(kConsoleLogType,
                          std::make_unique<NoPropsLogDeviceFactory<ConsoleLogDevice>>());
    logs->CreateLogDevice("NetToClientLog", kConsoleLogType, {});
    logs->CreateLogDevice("NetToServerLog", LogDeviceManager::kNullDeviceType, {});
    logs->CreateLogDevice("Console", kConsoleLogType, {});
    (void)logs->SetDefaultDevice("Console");

    int status = 0;
    {
        ClientStartupHooks hooks;
        Startup startup({{}, argc, argv}, hooks);
        hooks.SetStartup(&startup);
        status = startup.Run();
        if (status == Startup::kExitNormal) {
            status = hooks.GetShellStatus();
        }
    }
    // The services the hub still holds go in the reverse of their making.
    Services::ShutDown();
    return status;
}
