#pragma once
#include <map>
#include <memory>
#include <string>

#include "knclient/missions/ClientMissionData.h"
#include "knshare/MissionDataManager.h"

// Makes and keeps the client's mission records: handles the record
// boundaries and the script lines (description, steps, actions, triggers)
// and hands the shared lines to the base.
class ClientMissionDataManager : public MissionDataManager {
public:
    explicit ClientMissionDataManager(std::string rootDirectory = {});
    ~ClientMissionDataManager() override;

    // The process-wide manager, made on first use.
    static ClientMissionDataManager& Instance();

    bool HandleCommand(int id, const ArgList& args) override;
    // The record of the name, read from the database when not known yet;
    // null when the section doesn't hold it.
    ClientMissionData* GetMission(StringRef name);
    size_t GetLoadedCount() const { return mMissions.size(); }

private:
    ClientMissionData* Find(StringRef name) const;

    ClientMissionData* mCurrentRecord = nullptr;
    MissionStepRecord* mCurrentStep = nullptr;
    MissionActionRecord* mCurrentAction = nullptr;
    MissionTriggerRecord* mCurrentTrigger = nullptr;
    std::map<StringRef, std::unique_ptr<ClientMissionData>> mMissions;
};
