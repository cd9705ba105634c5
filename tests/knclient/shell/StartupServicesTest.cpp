// The services the start-up makes are installed in the hub in the start-up
// order, so that the hub's shut-down takes them down in reverse.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Services.h"
#include "knclient/shell/ProcessStartupHooks.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/StartupServices.h"
#include "support/TempFolder.h"

namespace {

std::string Readable(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::vector<std::string> InstalledNames() {
    std::vector<std::string> names;
    for (const std::type_info* type : Services::InstalledTypes()) {
        names.push_back(Readable(*type));
    }
    return names;
}

// The program's own steps up to the engine, which needs the application
// object and a window; the shell's step installs what the program's shell
// installs before it runs.
class ServiceStepsHooks final : public ProcessStartupHooks {
public:
    // The test process keeps its own crash and exit handling.
    bool InstallCrashHandler(const std::string&) override { return true; }
    void RegisterExitGuard() override {}
    void RemoveCrashHandler() override {}
    void RunShell() override {
        beforeShell = InstalledNames();
        InstallStartupServices(StartupStep::kShell);
        withShell = InstalledNames();
    }
    std::vector<std::string> beforeShell;
    std::vector<std::string> withShell;
};

TEST(StartupServicesTest, TheHubInstallsInTheStartUpOrder) {
    const ScopedWorkingFolder here;
    Services::ShutDown();
    ServiceStepsHooks hooks;
    Startup startup({"", 0, nullptr}, hooks);
    ASSERT_EQ(startup.Run(), Startup::kExitNormal);

    // The start-up's steps: the output log; the requirement check over the
    // platform record and the settings; the executor's threads; the sound
    // system; the tables; the console and packs; the game-object records.
    const std::vector<std::string> startUp = {
        "LogDeviceManager",   "PlatformInfo",
        "ClientSettings",     "SystemRequirements",
        "GameClock",          "SoundSystem",
        "MusicManager",       "CRandom",
        "DataBaseManager",    "AwardPropertyManager",
        "EmpireIncentives",   "GroundCoverToGameObject",
        "EventManager",       "ChatFilter",
        "DroppodLandingGrid", "ClientMissionDataManager",
    };
    EXPECT_EQ(hooks.beforeShell, startUp);
    // Then the window shell and what it and the client UI use.
    std::vector<std::string> withShell = startUp;
    for (const char* name : {"KNShell", "UILog", "UIClipboard", "UIManager", "InputQueues",
                             "InputDeviceSet", "InputSystem", "CPConnectionCallback", "TerrainMap",
                             "WaterMap", "ZipLineManager", "KorvanePathManager"}) {
        withShell.emplace_back(name);
    }
    EXPECT_EQ(hooks.withShell, withShell);
    Services::ShutDown();
    EXPECT_TRUE(Services::InstalledTypes().empty());
}

}  // namespace
