#pragma once
#include <cstdint>
#include <string>

// The training missions as the game master's chat commands reach them.
// The missions sit above the HUD, so they install their side here; without
// one no mission exists and none runs.
class ChatMissionLink {
public:
    virtual ~ChatMissionLink() = default;
    // 0 started; 2 no such mission; 4 one is already running; else the
    // mission's own refusal.
    virtual uint32_t StartMission(const std::string& name) = 0;
    // 0 cancelled; 5 none was running.
    virtual int CancelActiveMission() = 0;
    virtual bool IsMissionRunning() = 0;
    // 3 when the running mission has no such step.
    virtual uint32_t GotoMissionStep(const std::string& step) = 0;
    virtual void ListActiveTriggers() = 0;
    virtual bool MissionExists(const std::string& name) = 0;
    // A key shown in the mission status window (when the HUD has one).
    virtual void ShowStatusMessage(const std::string& key) = 0;
};
