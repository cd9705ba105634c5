#include "knclient/missions/MissionWorldHost.h"

#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/missions/ClientMissionDataManager.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"

MissionWorldHost::MissionWorldHost(engine3d::Engine3d& engine, SoundSystem* sound,
                                   WaypointRenderer* waypoints)
    : EngineWorldHost(engine, sound), mMissionHost(&engine, waypoints) {
    mMissionHost.SetStatusDisplay(&mStatusLink);
    SetMissionHost(&mMissionHost);
    // The game master's mission commands reach the runner through here.
    ClientChatManager::SetMissionLink(&mChatCommands);
    // The character window's Missions tab lists and starts them.
    CharacterInfoOverlay::SetMissionLink(&mCharacterMissions);
    LoadMissionStringTables();
}

MissionWorldHost::~MissionWorldHost() {
    // The mission's watchers hold the session's objects: it ends while they
    // still exist.
    StopActiveMission();
    if (ClientChatManager::GetMissionLink() == &mChatCommands) {
        ClientChatManager::SetMissionLink(nullptr);
    }
    if (CharacterInfoOverlay::GetMissionLink() == &mCharacterMissions) {
        CharacterInfoOverlay::SetMissionLink(nullptr);
    }
    if (::GetMissionHost() == &mMissionHost) {
        SetMissionHost(nullptr);
    }
    // The session this host served is being torn down.
    ClientChatManager::Instance().Shutdown();
}

void MissionWorldHost::ResetSocialState() {
    ClientChatManager::Instance().ResetWorldState();
    SessionFace* game = GetSession();
    if (ClientSquadDefinitionManager* definitions =
            game != nullptr ? game->Managers().GetSquadDefinitions() : nullptr) {
        // A world left takes the whole squad finder with it, the saved
        // favourites and the player binding too.
        definitions->ClearAll();
    }
}

void MissionWorldHost::StepMissions(float dt) {
    (void)dt;
    ::UpdateActiveMission();
}

void MissionWorldHost::UpdateActiveMission() {
    // The zone has been entered: server-evaluated triggers tell the new
    // zone's server again.
    if (Mission* mission = GetActiveMission()) {
        mission->PollActiveTriggers();
    }
}

void MissionWorldHost::StopMission() {
    (void)CancelActiveMission();
}

bool MissionWorldHost::IsWarpgateLockedByMission() {
    Mission* mission = GetActiveMission();
    return mission != nullptr && (mission->GetState() & Mission::kWarpgatesLocked) != 0;
}

void MissionWorldHost::PassMissionAction(const MissionActionMessage& message) {
    if (Mission* mission = GetActiveMission()) {
        mission->DispatchServerCallback(message);
    }
}

void MissionWorldHost::ShowMissionDamageFeedback(const DamageFeedbackMessage& message) {
    if (Mission* mission = GetActiveMission()) {
        mission->DispatchDamage(message);
    }
}
