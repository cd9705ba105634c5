/*
 * Keeps at most one mission object in a function-local state, together with the host and the two
 * texts for the crash report. StartMission creates and starts the mission, UpdateActiveMission
 * drives it each frame and deletes it one call after it has finished. Cancelling leaves the object
 * in place for that update, while stopping deletes it immediately. Every change to either text is
 * passed on to CrashContext.
 */
#include "knclient/missions/MissionRunner.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/diagnostics/CrashContext.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionManager.h"

namespace {
namespace FILE_LOCAL {

struct RunnerState {
    MissionHost* host = nullptr;
    std::unique_ptr<Mission> active;
    std::string missionText;
    std::string stepText;
};

// Built on first use, so callers in other static initialisers find it ready.
RunnerState& State() {
    static RunnerState state;
    return state;
}

}  // namespace FILE_LOCAL
}  // namespace

void SetMissionHost(MissionHost* host) {
    FILE_LOCAL::State().host = host;
}

MissionHost* GetMissionHost() {
    return FILE_LOCAL::State().host;
}

uint32_t StartMission(StringRef name) {
    auto& state = FILE_LOCAL::State();
    // Tests the object, not IsFinished: after a mission ends, a new start is refused until
    // UpdateActiveMission has deleted the old one.
    if (state.active != nullptr) {
        return Mission::kAlreadyRunning;
    }
    std::unique_ptr<Mission> mission = MissionManager::Instance().CreateMission(name, state.host);
    if (mission == nullptr) {
        return Mission::kNoSuchMission;
    }
    // Stored before Start, so code that Start runs can already reach the mission through
    // GetActiveMission.
    state.active = std::move(mission);
    const uint32_t result = state.active->Start();
    if (result != Mission::kStarted) {
        state.active.reset();
        // The empty text also clears the step text, so a refused start leaves neither in the crash
        // report.
        SetCurrentMissionText("");
    }
    return result;
}

Mission* GetActiveMission() {
    Mission* mission = FILE_LOCAL::State().active.get();
    return mission != nullptr && !mission->IsFinished() ? mission : nullptr;
}

bool IsMissionRunning() {
    return GetActiveMission() != nullptr;
}

int CancelActiveMission() {
    auto& state = FILE_LOCAL::State();
    if (state.active == nullptr) {
        return 5;
    }
    // Only cancels: the object may still be in use by the caller, and UpdateActiveMission deletes
    // it once it is finished.
    state.active->Cancel();
    return 0;
}

void StopActiveMission() {
    auto& state = FILE_LOCAL::State();
    if (state.active != nullptr) {
        state.active->Cancel();
        state.active.reset();
    }
}

bool MissionExists(StringRef name) {
    std::vector<StringRef> names;
    MissionManager::Instance().GetMissionNames(names);
    return std::find(names.begin(), names.end(), name) != names.end();
}

void UpdateActiveMission() {
    auto& state = FILE_LOCAL::State();
    if (state.active == nullptr) {
        return;
    }
    if (state.active->IsFinished()) {
        state.active.reset();
        return;
    }
    state.active->Update();
}

// The crash report prints the running mission and its step.
void SetCurrentMissionText(const std::string& text) {
    auto& state = FILE_LOCAL::State();
    state.missionText = text;
    // A step has no meaning without its mission, so both go together.
    if (text.empty()) {
        state.stepText.clear();
    }
    CrashContext::SetMission(state.missionText.c_str(), state.stepText.c_str());
}

void SetCurrentStepText(const std::string& text) {
    auto& state = FILE_LOCAL::State();
    state.stepText = text;
    CrashContext::SetMission(state.missionText.c_str(), state.stepText.c_str());
}

const std::string& GetCurrentMissionText() {
    return FILE_LOCAL::State().missionText;
}

const std::string& GetCurrentStepText() {
    return FILE_LOCAL::State().stepText;
}
