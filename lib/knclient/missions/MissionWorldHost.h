#pragma once
#include "knclient/game/links/EngineWorldHost.h"
#include "knclient/missions/CharacterMissionRecords.h"
#include "knclient/missions/ChatMissionCommands.h"
#include "knclient/missions/HUDMissionStatusLink.h"
#include "knclient/missions/SessionMissionHost.h"

// The program's world host: the engine front's world plus the training
// missions.  The session's frame steps the running mission, its zone entry
// polls the mission's triggers, leaving the world ends the mission, and
// the mission sees its server messages and the damage feedback first; the
// game master's mission commands of the chat reach the runner through it.
// It lives as long as the session it was given: its end shuts the chat
// manager's session state down (log file, queued lines).
class MissionWorldHost : public EngineWorldHost {
public:
    // The missions' string tables join the shared table here, once, as the
    // session is set up.
    MissionWorldHost(engine3d::Engine3d& engine, SoundSystem* sound,
                     WaypointRenderer* waypoints = nullptr);
    ~MissionWorldHost() override;

    void StepMissions(float dt) override;
    void UpdateActiveMission() override;
    void StopMission() override;
    bool IsWarpgateLockedByMission() override;
    void PassMissionAction(const MissionActionMessage& message) override;
    void ShowMissionDamageFeedback(const DamageFeedbackMessage& message) override;
    // Leaving a world: the chat's queued lines for it go, and the squad
    // definitions start again.
    void ResetSocialState() override;

    SessionMissionHost& GetMissionHost() { return mMissionHost; }
    HUDMissionStatusLink& GetStatusLink() { return mStatusLink; }

private:
    // The HUD's status window shows the running mission.
    HUDMissionStatusLink mStatusLink;
    SessionMissionHost mMissionHost;
    ChatMissionCommands mChatCommands;
    CharacterMissionRecords mCharacterMissions;
};
