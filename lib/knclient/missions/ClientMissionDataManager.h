#pragma once
#include <map>
#include <memory>
#include <string>

#include "knclient/missions/ClientMissionData.h"
#include "knshare/MissionDataManager.h"

class StringTable;

// Makes and keeps the client's mission records: handles the record
// boundaries and the script lines (description, steps, actions, triggers)
// and hands the shared lines to the base.
class ClientMissionDataManager : public MissionDataManager {
public:
    explicit ClientMissionDataManager(std::string rootDirectory = {});
    ~ClientMissionDataManager() override;

    // The process-wide manager, made on first use.
    static ClientMissionDataManager& Get();

    bool HandleCommand(int id, const ArgList& args) override;
    // The record of the name, read from the database when not known yet;
    // null when the section doesn't hold it.
    ClientMissionData* GetMission(StringRef name);
    size_t GetLoadedCount() const { return mMissions.size(); }
    const std::map<StringRef, std::unique_ptr<ClientMissionData>>& GetLoaded() const {
        return mMissions;
    }
    // Reads the section's index again, so records written since are found;
    // records already loaded stay as they are.
    bool RefreshIndex();
    // Loads "missions_<name>" into the table for every mission the section
    // lists, in list order; returns how many loaded.
    int LoadStringTables(StringTable& table) const;
    // The record of the name on the process-wide manager.
    static ClientMissionData* FindMissionRecord(StringRef name) { return Get().GetMission(name); }

private:
    ClientMissionData* Find(StringRef name) const;

    ClientMissionData* mCurrentRecord = nullptr;
    MissionStepRecord* mCurrentStep = nullptr;
    MissionActionRecord* mCurrentAction = nullptr;
    MissionTriggerRecord* mCurrentTrigger = nullptr;
    std::map<StringRef, std::unique_ptr<ClientMissionData>> mMissions;
};

// The missions' own texts (descriptions, objectives, status messages, the
// "@mission_<name>" titles) join the shared string table; called once while
// the game session is set up.
void LoadMissionStringTables();
