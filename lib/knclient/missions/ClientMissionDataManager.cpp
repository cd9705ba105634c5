/*
 * Builds mission records from database lines and keeps them by name for the life of the manager.
 * GetMission looks in the map first and has the reader load a missing record, whose lines arrive
 * at HandleCommand one at a time. That method is a small state machine: four raw pointers name the
 * open record, step, action and trigger, and decide where the next line is attached. The map owns
 * the records, so the pointers are only borrowed, and the end line clears them all.
 */
#include "knclient/missions/ClientMissionDataManager.h"

#include <cstdio>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/files/AsciiDatabaseReader.h"
#include "knclient/missions/MissionLog.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {

// A line the record structure has no place for: one error line in the
// mission log naming the keyword; nothing else changes.
void LogOrphan(const ArgList& args, const char* why) {
    LogDeviceManager* manager = LogDeviceManager::Get();
    LogDevice* device = manager != nullptr ? manager->FindLogDevice(missionlog::kChannel) : nullptr;
    if (device != nullptr) {
        // An empty line has no args[0], so the keyword is then logged as an empty string.
        const std::string keyword = args.empty() ? std::string() : args[0];
        device->Log(LogLevel::Error, "ClientMissionDataManager", "HandleCommand",
                    "'%s' line ignored: %s.", keyword.c_str(), why);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

ClientMissionDataManager::ClientMissionDataManager(std::string rootDirectory)
    : MissionDataManager(std::move(rootDirectory)) {}

ClientMissionDataManager::~ClientMissionDataManager() = default;

ClientMissionDataManager& ClientMissionDataManager::Get() {
    return Services::Require<ClientMissionDataManager>();
}

ClientMissionData* ClientMissionDataManager::Find(StringRef name) const {
    auto it = mMissions.find(name);
    return it == mMissions.end() ? nullptr : it->second.get();
}

ClientMissionData* ClientMissionDataManager::GetMission(StringRef name) {
    if (ClientMissionData* mission = Find(name)) {
        return mission;
    }
    // The result comes from the second Find, not from this call: the begin line adds the record to
    // mMissions while it loads, and a name that isn't found leaves the map without it.
    GetReader().LoadRecord(name);
    return Find(name);
}

bool ClientMissionDataManager::RefreshIndex() {
    return GetReader().BuildIndex();
}

int ClientMissionDataManager::LoadStringTables(StringTable& table) const {
    std::vector<StringRef> names;
    GetMissionNames(names);
    int loaded = 0;
    for (StringRef name : names) {
        // A mission named "alpha" asks for "missions_alpha". A table that fails to load is left
        // out of the count and doesn't stop the others.
        if (table.Load(std::string("missions_") + name.c_str())) {
            ++loaded;
        }
    }
    return loaded;
}

// Malformed and orphan lines return true just like good ones; only the base class, reached through
// the default case, can return false.
bool ClientMissionDataManager::HandleCommand(int id, const ArgList& args) {
    const bool single = args.size() == 2;
    // Every line but a record's boundaries needs an open record; without
    // one (a body after a repeated begin, a line typed at the console) it
    // would land in whatever record the pointers last named.
    if (id > kMissionEnd && id <= kMissionTrigger && mCurrentRecord == nullptr) {
        FILE_LOCAL::LogOrphan(args, "no mission record is open");
        // A refused step must still end the previous action and trigger, as an accepted one does.
        if (id == kMissionStep) {
            mCurrentAction = nullptr;
            mCurrentTrigger = nullptr;
        }
        return true;
    }
    switch (id) {
        case kMissionBegin: {
            if (!single) {
                return true;
            }
            const StringRef name = InternName(args[1].c_str());
            // The first record of a name wins. The current record isn't changed, so after an end
            // line it is still null and the repeated body is refused by the check above.
            if (Find(name) != nullptr) {
                return true;
            }
            auto record = std::make_unique<ClientMissionData>(name);
            // Taken before the move below; moving the unique_ptr into the map hands over ownership
            // but leaves the record at the same address.
            mCurrentRecord = record.get();
            SetCurrentRecord(mCurrentRecord);
            mMissions.emplace(name, std::move(record));
            return true;
        }
        case kMissionEnd:
            mCurrentRecord = nullptr;
            SetCurrentRecord(nullptr);
            mCurrentStep = nullptr;
            mCurrentAction = nullptr;
            mCurrentTrigger = nullptr;
            return true;
        case kMissionDescription:
            if (single) {
                mCurrentRecord->mDescription = InternName(args[1].c_str());
            }
            return true;
        case kMissionStep: {
            // Cleared before the argument check, so even a malformed step line stops later actions
            // from joining the previous trigger.
            mCurrentAction = nullptr;
            mCurrentTrigger = nullptr;
            if (!single) {
                return true;
            }
            const StringRef name = InternName(args[1].c_str());
            // Inserting a null first tests and claims the name in one lookup; the step is made
            // only if the name was new.
            auto inserted = mCurrentRecord->mSteps.emplace(name, nullptr);
            // A name the record already holds keeps its first step, and the
            // current step stays the one before the line.
            if (inserted.second) {
                inserted.first->second = std::make_unique<MissionStepRecord>();
                mCurrentStep = inserted.first->second.get();
            }
            return true;
        }
        case kMissionAction: {
            if (args.size() < 2) {
                return true;
            }
            if (mCurrentTrigger == nullptr && mCurrentStep == nullptr) {
                // Otherwise an empire line after this one would change an earlier action.
                mCurrentAction = nullptr;
                FILE_LOCAL::LogOrphan(args, "an action needs a step or a trigger before it");
                return true;
            }
            auto action = std::make_unique<MissionActionRecord>();
            action->mType = InternName(args[1].c_str());
            // args[0] is the keyword and args[1] the type, so a four-word line yields two
            // arguments and a two-word line none.
            action->mArguments.assign(args.begin() + 2, args.end());
            mCurrentAction = action.get();
            // The latest trigger takes the action, else the step. For step, action, trigger,
            // action, the first action goes to the step and the second to the trigger. The check
            // above ensures that one of them is set.
            auto& list =
                mCurrentTrigger != nullptr ? mCurrentTrigger->mActions : mCurrentStep->mActions;
            list.push_back(std::move(action));
            return true;
        }
        case kMissionActionEmpire:
            if (!single) {
                return true;
            }
            // Step and trigger lines clear the current action, so an empire line directly after
            // either has nothing to apply to.
            if (mCurrentAction == nullptr) {
                FILE_LOCAL::LogOrphan(args, "no action line comes before it");
                return true;
            }
            mCurrentAction->mEmpire = EmpireFromCode(args[1].c_str());
            return true;
        case kMissionTrigger: {
            mCurrentAction = nullptr;
            if (args.size() < 2) {
                return true;
            }
            auto trigger = std::make_unique<MissionTriggerRecord>();
            trigger->mType = InternName(args[1].c_str());
            trigger->mArguments.assign(args.begin() + 2, args.end());
            mCurrentTrigger = trigger.get();
            // Triggers before the first step are global. Once a step is open, later triggers go to
            // a step until the end line, so global ones must come first in the record.
            auto& list =
                mCurrentStep != nullptr ? mCurrentStep->mTriggers : mCurrentRecord->mGlobalTriggers;
            list.push_back(std::move(trigger));
            return true;
        }
        default:
            return MissionDataManager::HandleCommand(id, args);
    }
}

void LoadMissionStringTables() {
    ClientMissionDataManager::Get().LoadStringTables(StringTable::GetInstance());
}
