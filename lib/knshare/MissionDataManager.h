#pragma once
#include <memory>
#include <vector>

#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"

class AsciiDatabaseReader;
class MissionData;

// Owns the reader of the "missions" database section and the eighteen
// mission commands; fills the shared part of the current record (version,
// empire, ranks, certifications, prerequisites, awards, zones).  The record
// boundaries and the script lines are a derived manager's.
class MissionDataManager : public CommandParserInterface {
public:
    enum CommandId {
        kMissionBegin = 0,
        kMissionEnd,
        kMissionVersion,
        kMissionEmpire,
        kMissionBattleRank,
        kMissionCommandRank,
        kMissionCerts,
        kMissionPrerequisites,
        kMissionAwards,
        kMissionZones,
        kMissionDescription,
        kMissionStep,
        kMissionAction,
        kMissionActionEmpire,
        kMissionTrigger,
        kMissionBattleXp,
        kMissionCommandXp,
        kMissionAward,
        kCommandCount
    };

    // The section's text databases are looked up below rootDirectory (the
    // current directory when empty).
    explicit MissionDataManager(std::string rootDirectory = {});
    ~MissionDataManager() override;

    bool HandleCommand(int id, const ArgList& args) override;
    // Appends the name of every mission of the section without reading the
    // records; returns the number appended.
    int GetMissionNames(std::vector<StringRef>& names) const;

protected:
    AsciiDatabaseReader& GetReader() { return *mReader; }
    void SetCurrentRecord(MissionData* record) { mCurrent = record; }
    MissionData* GetCurrentRecord() const { return mCurrent; }

private:
    std::unique_ptr<AsciiDatabaseReader> mReader;
    MissionData* mCurrent = nullptr;
};
