#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

class MissionData;

// The training missions as the character window's Missions tab reaches
// them.  The missions sit above the HUD, so they install their side with
// CharacterInfoOverlay::SetMissionLink; without one the tab lists nothing
// and no mission runs.
class CharacterMissionLink {
public:
    virtual ~CharacterMissionLink() = default;
    // The names of the missions beginning "training_", in the database's order.
    virtual void GetTrainingMissionNames(std::vector<StringRef>& out) = 0;
    // The record of the name and its description key; null without one.
    virtual const MissionData* FindMission(StringRef name, StringRef& descriptionKey) = 0;
    // 0 started; 2 no such mission; 4 one is already running; else the
    // mission's own refusal.
    virtual uint32_t StartMission(StringRef name) = 0;
    virtual bool IsMissionInProgress() = 0;
};
