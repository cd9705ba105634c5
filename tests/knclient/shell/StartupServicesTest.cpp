// The services the start-up makes are installed in the hub in the start-up
// order, so that the hub's shut-down takes them down in reverse.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/math/CRandom.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/game/links/UplinkHandler.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/input/KeyMapCommands.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/shell/ProcessStartupHooks.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/StartupServices.h"
#include "knclient/squads/VoiceManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/EmpireIncentives.h"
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
        "LogDeviceManager",
        "PlatformInfo",
        "ClientSettings",
        "SystemRequirements",
        "GameClock",
        "SoundSystem",
        "MusicManager",
        "CRandom",
        "DataBaseManager",
        "AwardPropertyManager",
        "EmpireIncentives",
        "GroundCoverToGameObject",
        "EventManager",
        "ChatFilter",
        "DroppodLandingGrid",
        "ClientMissionDataManager",
        "Avatar::RegistryChecks",
        "GameObjectManager::ExperienceEventLink",
        "ClientBattleplanManager::LocalPlayer",
    };
    EXPECT_EQ(hooks.beforeShell, startUp);
    // Then the window shell and what it and the client UI use.
    std::vector<std::string> withShell = startUp;
    for (const char* name : {"KNShell",
                             "UILog",
                             "UIClipboard",
                             "UIManager",
                             "InputQueues",
                             "InputDeviceSet",
                             "InputSystem",
                             "KeyboardSlot",
                             "JoystickSlot",
                             "KeyMapCommands",
                             "KeyMapManagerSlot",
                             "SettingsSlot",
                             "CPConnectionCallback",
                             "TerrainMap",
                             "WaterMap",
                             "ZipLineManager",
                             "KorvanePathManager",
                             "AdnetConsoleState",
                             "AdnetConsoleSlot",
                             "BillboardVideoManager",
                             "TimedHelpManager",
                             "ClientChatManager",
                             "MissionManager",
                             "UplinkHandler",
                             "OfflineVoiceManager",
                             "Weather",
                             "ClientObjectRegistry",
                             "PhysicsPools",
                             "CollisionSystem",
                             "SurfaceFactory",
                             "WarpgateGroundEffect"}) {
        withShell.emplace_back(name);
    }
    EXPECT_EQ(hooks.withShell, withShell);
    // The start-up made every service it reached at its step.
    EXPECT_TRUE(Services::MadeOnFirstUseTypes().empty());
    Services::ShutDown();
    EXPECT_TRUE(Services::InstalledTypes().empty());
}

// While the shell runs, what the program reaches through the accessors that
// used to make their service on first use finds the start-up's own.
class ReachingHooks final : public ProcessStartupHooks {
public:
    bool InstallCrashHandler(const std::string&) override { return true; }
    void RegisterExitGuard() override {}
    void RemoveCrashHandler() override {}
    void RunShell() override {
        InstallStartupServices(StartupStep::kShell);
        Reach();
        for (const std::type_info* type : Services::MadeOnFirstUseTypes()) {
            made.push_back(Readable(*type));
        }
    }
    static void Reach();
    std::vector<std::string> made;
};

void ReachingHooks::Reach() {
    AdnetConsole::Info("line");
    (void)BillboardVideoManager::Instance();
    (void)TimedHelpManager::Instance();
    (void)KeyMapCommands::Instance();
    (void)KeyMapManager::GetInstance();
    ClientBattleplanManager::SetLocalPlayerSource(nullptr);
    Avatar::SetKnownEventCheck(nullptr);
    GameObjectManager::SetExperienceEventLoader(nullptr);
    (void)CRandom::Global();
    (void)GetEmpireIncentives();
    (void)GameClock::Get();
    (void)ClientChatManager::Instance();
    (void)MissionManager::Instance();
    (void)UplinkHandler::Instance();
    (void)OfflineVoiceManager::Instance();
    (void)Weather::GetInstance();
    (void)ClientObjectRegistry::Instance();
    (void)PhysicsPools::Instance();
    (void)CollisionSystem::Instance();
    (void)SurfaceFactory::Instance();
    (void)WarpgateGroundEffect::Instance();
}

TEST(StartupServicesTest, NothingTheProgramReachesIsMadeOnFirstUse) {
    const ScopedWorkingFolder here;
    Services::ShutDown();
    ReachingHooks hooks;
    Startup startup({"", 0, nullptr}, hooks);
    ASSERT_EQ(startup.Run(), Startup::kExitNormal);
    EXPECT_EQ(hooks.made, std::vector<std::string>{});
    Services::ShutDown();
}

}  // namespace
