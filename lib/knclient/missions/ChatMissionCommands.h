#pragma once
#include "knclient/hud/chat/ChatMissionLink.h"

// The running missions behind the game master's chat commands: the
// process's mission runner, and the runner host's status window.
class ChatMissionCommands : public ChatMissionLink {
public:
    uint32_t StartMission(const std::string& name) override;
    int CancelActiveMission() override;
    bool IsMissionRunning() override;
    uint32_t GotoMissionStep(const std::string& step) override;
    void ListActiveTriggers() override;
    bool MissionExists(const std::string& name) override;
    void ShowStatusMessage(const std::string& key) override;
};
