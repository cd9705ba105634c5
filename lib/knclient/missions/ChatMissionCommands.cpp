/*
 * Turns chat command text into interned names and passes them to the mission runner, doing nothing
 * harmful to state when no mission is active.
 */
#include "knclient/missions/ChatMissionCommands.h"

#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionRunner.h"

uint32_t ChatMissionCommands::StartMission(const std::string& name) {
    // The :: picks the runner's free function; the member of the same name would hide it.
    return ::StartMission(InternName(name.c_str()));
}

int ChatMissionCommands::CancelActiveMission() {
    return ::CancelActiveMission();
}

bool ChatMissionCommands::IsMissionRunning() {
    return GetActiveMission() != nullptr;
}

uint32_t ChatMissionCommands::GotoMissionStep(const std::string& step) {
    Mission* mission = GetActiveMission();
    // With no active mission the answer is kGotoNoStep, and the step name isn't interned.
    return mission != nullptr ? mission->GotoStep(InternName(step.c_str())) : Mission::kGotoNoStep;
}

void ChatMissionCommands::ListActiveTriggers() {
    if (Mission* mission = GetActiveMission()) {
        (void)mission->ListActiveTriggers();
    }
}

bool ChatMissionCommands::MissionExists(const std::string& name) {
    return ::MissionExists(InternName(name.c_str()));
}

void ChatMissionCommands::ShowStatusMessage(const std::string& key) {
    MissionHost* host = GetMissionHost();
    // Either the host or its display may be null; the message is then dropped silently.
    if (MissionStatusDisplay* status = host != nullptr ? host->GetStatusDisplay() : nullptr) {
        status->ShowStatusMessage(InternName(key.c_str()));
    }
}
