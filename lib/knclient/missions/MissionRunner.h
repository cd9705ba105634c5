#pragma once
#include <cstdint>
#include <string>

#include "core/text/StringRef.h"

class Mission;
class MissionHost;

// The one running mission of the process and what the rest of the client
// calls to start, step, end and ask about it.  The host is the game around
// the missions (the program sets the session's; tests their own); without
// one a start finds no player.
void SetMissionHost(MissionHost* host);
MissionHost* GetMissionHost();

// 0 started; 2 no such mission; 4 a mission object exists (also a finished
// one not yet deleted); otherwise Mission::Start's refusal.
uint32_t StartMission(StringRef name);
// Null when there is none or it has finished.
Mission* GetActiveMission();
bool IsMissionRunning();
inline bool IsMissionActive() {
    return IsMissionRunning();
}
// 5 without a mission object; else it is cancelled and 0.
int CancelActiveMission();
// Cancels and deletes the mission at once (shut-down, leaving the world).
void StopActiveMission();
bool MissionExists(StringRef name);
// Each frame: deletes a finished mission, else performs a pending step.
void UpdateActiveMission();

// The running mission's name and step, for the crash report; empty when
// no mission runs.
void SetCurrentMissionText(const std::string& text);
void SetCurrentStepText(const std::string& text);
const std::string& GetCurrentMissionText();
const std::string& GetCurrentStepText();
