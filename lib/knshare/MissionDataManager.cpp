/*
 * Reads the "missions" database and fills mission records from its commands. The constructor
 * registers each command name under a number, and HandleCommand uses that number to choose which
 * field of mCurrent the arguments go to. mCurrent is the state shared between calls: while it is
 * null, HandleCommand accepts commands without acting on them.
 */
#include "knshare/MissionDataManager.h"

#include <cstdio>

#include "core/FileLocal.h"
#include "core/files/AsciiDatabaseReader.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knshare/MissionData.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {
// A name's position is its command id, so the order must match the kMission constants:
// "mission_version" stands at index 2, which must be the value of kMissionVersion.
constexpr const char* kCommandNames[MissionDataManager::kCommandCount] = {
    "mission_begin",       "mission_end",           "mission_version",     "mission_empire",
    "mission_battle_rank", "mission_command_rank",  "mission_certs",       "mission_prerequisites",
    "mission_awards",      "mission_zones",         "mission_description", "mission_step",
    "mission_action",      "mission_action_empire", "mission_trigger",     "mission_battle_xp",
    "mission_command_xp",  "mission_award"};

// Leaves the field as it was when no number can be read, which keeps the record's default. Reading
// stops at the first character that doesn't fit: "12abc" stores 12.
void ReadUnsigned(const std::string& text, uint32_t& field) {
    unsigned int value = 0;
    if (std::sscanf(text.c_str(), "%u", &value) == 1) {
        field = value;
    }
}
}  // namespace FILE_LOCAL
}  // namespace

MissionDataManager::MissionDataManager(std::string rootDirectory)
    : mReader(
          std::make_unique<AsciiDatabaseReader>(InternName("missions"), std::move(rootDirectory))) {
    for (int id = 0; id < kCommandCount; ++id) {
        RegisterCommand(InternName(FILE_LOCAL::kCommandNames[id]), id);
    }
}

MissionDataManager::~MissionDataManager() = default;

bool MissionDataManager::HandleCommand(int id, const ArgList& args) {
    if (mCurrent == nullptr) {
        return true;
    }
    // Values start at index 1. A single-value command given two or more values is ignored, not
    // read in part.
    const bool single = args.size() == 2;
    const bool several = args.size() >= 2;
    switch (id) {
        case kMissionVersion:
            if (single) {
                FILE_LOCAL::ReadUnsigned(args[1], mCurrent->mVersion);
            }
            break;
        case kMissionBattleRank:
            if (single) {
                FILE_LOCAL::ReadUnsigned(args[1], mCurrent->mBattleRank);
            }
            break;
        case kMissionCommandRank:
            if (single) {
                FILE_LOCAL::ReadUnsigned(args[1], mCurrent->mCommandRank);
            }
            break;
        case kMissionEmpire:
            if (single) {
                mCurrent->mEmpire = EmpireFromCode(args[1].c_str());
            }
            break;
        case kMissionCerts:
            for (size_t i = 1; several && i < args.size(); ++i) {
                const int32_t certification = GetCertificationId(InternName(args[i].c_str()));
                // bitset::set throws for a position past its end, so ids outside 0..45 are dropped
                // first; a negative one would turn into a huge size_t.
                if (certification >= 0 &&
                    certification < static_cast<int32_t>(MissionData::kCertificationBits)) {
                    mCurrent->mCertifications.set(static_cast<size_t>(certification));
                }
            }
            break;
        case kMissionPrerequisites:
            for (size_t i = 1; several && i < args.size(); ++i) {
                // Stored without a lookup, so a prerequisite may name a mission that hasn't been
                // read yet.
                mCurrent->mPrerequisites.push_back(InternName(args[i].c_str()));
            }
            break;
        case kMissionAwards:
            for (size_t i = 1; several && i < args.size(); ++i) {
                const AwardPropertyManager* awards = AwardPropertyManager::Get();
                const int32_t award =
                    awards == nullptr ? -1 : awards->GetAwardNumber(args[i].c_str());
                if (award != -1) {
                    mCurrent->mAwards.push_back(award);
                }
            }
            break;
        case kMissionZones:
            for (size_t i = 1; several && i < args.size(); ++i) {
                const int32_t zone = GetZoneNumberByCode(args[i].c_str());
                if (zone != 0) {
                    mCurrent->mZones.push_back(zone);
                }
            }
            break;
        default:
            break;
    }
    // True even when a command or its arguments were ignored, so the result doesn't report bad
    // data.
    return true;
}

int MissionDataManager::GetMissionNames(std::vector<StringRef>& names) const {
    return mReader->GetRecordNames(names);
}
