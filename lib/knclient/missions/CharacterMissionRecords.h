#pragma once
#include "knclient/hud/views/CharacterMissionLink.h"

// The training missions behind the character window's Missions tab: the
// mission factory's names, the client's mission records and the process's
// mission runner.
class CharacterMissionRecords : public CharacterMissionLink {
public:
    void GetTrainingMissionNames(std::vector<StringRef>& out) override;
    const MissionData* FindMission(StringRef name, StringRef& descriptionKey) override;
    uint32_t StartMission(StringRef name) override;
    bool IsMissionInProgress() override;
};
