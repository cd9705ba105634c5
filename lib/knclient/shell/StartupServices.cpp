/*
 * Builds the process-wide services in stages, driven by one constant table that pairs a start-up
 * step with a function that fills one service's slot. A caller names a step, the table is walked
 * from top to bottom, and the matching rows run in the order they stand in. The finished objects
 * are handed to the service hub; nothing is kept here. Because the hub shuts down in reverse
 * installation order, the steps have to be requested in start-up order for a service to outlive
 * those made after it.
 */
#include "knclient/shell/StartupServices.h"

#include <array>
#include <memory>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/PlatformInfo.h"
#include "core/math/CRandom.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/game/links/UplinkHandler.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/hud/chat/AdnetConsoleWindow.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMapCommands.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/missions/ClientMissionDataManager.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/options/Settings.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/shell/KNShell.h"
#include "knclient/shell/SystemRequirements.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/squads/VoiceManager.h"
#include "knclient/world/KorvanePathManager.h"
#include "knclient/world/TerrainMap.h"
#include "knclient/world/WaterMap.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/EventManager.h"
#include "knshare/GroundCoverToGameObject.h"
#include "knshare/social/ChatFilter.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/DroppodLandingGrid.h"
#include "knshare/zones/EmpireIncentives.h"
#include "ui/UIClipboard.h"
#include "ui/UILog.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

// Stands in for a Create function when the service has a default constructor. A type whose
// constructor needs arguments must name its own maker in its row, or this template won't compile
// for it.
template <class T>
std::unique_ptr<T> Default() {
    return std::make_unique<T>();
}

// Installs the service unless its slot already holds one (a test's or a
// tool's); `Create` makes those that take what they read at construction.
template <class T, std::unique_ptr<T> (*Create)() = &Default<T>>
void Make() {
    // Create runs only when the slot is empty, so a service put there beforehand is neither
    // rebuilt nor replaced, and asking for the same step again makes nothing new. With a test's
    // SoundSystem already in place, the sound step makes only MusicManager.
    if (Services::Get<T>() == nullptr) {
        (void)Services::Install(Create());
    }
}

// Make takes no arguments and returns nothing whatever T is, so one plain function pointer type
// covers services of unrelated classes. Position matters within a step too:
// SystemRequirements::Create reads PlatformInfo and ClientSettings, so its row has to stay below
// theirs.
struct Row {
    StartupStep step;
    void (*install)();
};

// In start-up order; the hub destroys them from the bottom up.
constexpr std::array kServices = {
    Row{StartupStep::kOutputLog, &Make<LogDeviceManager, &LogDeviceManager::Create>},
    Row{StartupStep::kRequirementCheck, &Make<PlatformInfo, &PlatformInfo::Create>},
    Row{StartupStep::kRequirementCheck, &Make<ClientSettings>},
    Row{StartupStep::kRequirementCheck, &Make<SystemRequirements, &SystemRequirements::Create>},
    Row{StartupStep::kExecutor, &Make<GameClock>},
    Row{StartupStep::kSoundSystem, &Make<SoundSystem>},
    Row{StartupStep::kSoundSystem, &Make<MusicManager>},
    Row{StartupStep::kAngleTables, &Make<CRandom>},
    Row{StartupStep::kGameObjects, &Make<AwardPropertyManager>},
    Row{StartupStep::kGameObjects, &Make<EmpireIncentives>},
    Row{StartupStep::kGameObjects, &Make<GroundCoverToGameObject>},
    Row{StartupStep::kGameObjects, &Make<EventManager>},
    Row{StartupStep::kGameObjects, &Make<ChatFilter>},
    Row{StartupStep::kGameObjects, &Make<DroppodLandingGrid>},
    Row{StartupStep::kGameObjects, &Make<ClientMissionDataManager>},
    Row{StartupStep::kGameObjects, &Make<Avatar::RegistryChecks>},
    Row{StartupStep::kGameObjects, &Make<GameObjectManager::ExperienceEventLink>},
    Row{StartupStep::kGameObjects, &Make<ClientBattleplanManager::LocalPlayer>},
    Row{StartupStep::kShell, &Make<KNShell>},
    Row{StartupStep::kShell, &Make<UILog>},
    Row{StartupStep::kShell, &Make<UIClipboard>},
    Row{StartupStep::kShell, &Make<UIManager>},
    Row{StartupStep::kShell, &Make<InputQueues>},
    Row{StartupStep::kShell, &Make<InputDeviceSet>},
    Row{StartupStep::kShell, &Make<InputSystem>},
    Row{StartupStep::kShell, &Make<KeyboardSlot>},
    Row{StartupStep::kShell, &Make<JoystickSlot>},
    Row{StartupStep::kShell, &Make<KeyMapCommands>},
    Row{StartupStep::kShell, &Make<KeyMapManagerSlot>},
    Row{StartupStep::kShell, &Make<SettingsSlot>},
    Row{StartupStep::kShell, &Make<CPConnectionCallback>},
    Row{StartupStep::kShell, &Make<TerrainMap>},
    Row{StartupStep::kShell, &Make<WaterMap>},
    Row{StartupStep::kShell, &Make<ZipLineManager>},
    Row{StartupStep::kShell, &Make<KorvanePathManager>},
    Row{StartupStep::kShell, &Make<AdnetConsoleState>},
    Row{StartupStep::kShell, &Make<AdnetConsoleSlot>},
    Row{StartupStep::kShell, &Make<BillboardVideoManager>},
    Row{StartupStep::kShell, &Make<TimedHelpManager>},
    Row{StartupStep::kShell, &Make<ClientChatManager>},
    Row{StartupStep::kShell, &Make<MissionManager>},
    Row{StartupStep::kShell, &Make<UplinkHandler>},
    Row{StartupStep::kShell, &Make<OfflineVoiceManager>},
    Row{StartupStep::kShell, &Make<Weather>},
    Row{StartupStep::kShell, &Make<ClientObjectRegistry>},
    Row{StartupStep::kShell, &Make<PhysicsPools, &PhysicsPools::Create>},
    Row{StartupStep::kShell, &Make<CollisionSystem, &CollisionSystem::Create>},
    Row{StartupStep::kShell, &Make<SurfaceFactory>},
    Row{StartupStep::kShell, &Make<WarpgateGroundEffect>},
};

}  // namespace FILE_LOCAL
}  // namespace

// Goes through the whole table instead of stopping at the first match, since a step may own
// several rows: kExecutor has one, kSoundSystem two and kRequirementCheck three. Adding a service
// takes only a new row, placed below the rows of whatever its construction reads.
void InstallStartupServices(StartupStep step) {
    for (const FILE_LOCAL::Row& row : FILE_LOCAL::kServices) {
        // Rows of other steps are passed over, so a service of a later step is not made early as a
        // side effect of this one.
        if (row.step == step) {
            row.install();
        }
    }
}
