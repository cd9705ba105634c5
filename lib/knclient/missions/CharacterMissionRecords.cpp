/*
 * Forwards the character window's mission calls to process-wide services and keeps no state of its
 * own.
 */
#include "knclient/missions/CharacterMissionRecords.h"

#include "knclient/missions/ClientMissionDataManager.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionRunner.h"

void CharacterMissionRecords::GetTrainingMissionNames(std::vector<StringRef>& out) {
    MissionManager::Instance().GetTrainingMissionNames(out);
}

const MissionData* CharacterMissionRecords::FindMission(StringRef name, StringRef& descriptionKey) {
    ClientMissionData* record = ClientMissionDataManager::FindMissionRecord(name);
    // The key is written even when no record is found, so the caller never reads a stale one.
    descriptionKey = record != nullptr ? record->mDescription : StringRef::EmptyName();
    return record;
}

uint32_t CharacterMissionRecords::StartMission(StringRef name) {
    // Without the leading :: this would call itself.
    return ::StartMission(name);
}

bool CharacterMissionRecords::IsMissionInProgress() {
    return IsMissionRunning();
}
