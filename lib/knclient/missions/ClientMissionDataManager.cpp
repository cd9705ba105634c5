#include "knclient/missions/ClientMissionDataManager.h"

#include "core/AsciiDatabaseReader.h"
#include "core/Services.h"
#include "knobjects/shared/registry/EmpireNames.h"

ClientMissionDataManager::ClientMissionDataManager(std::string rootDirectory)
    : MissionDataManager(std::move(rootDirectory)) {}

ClientMissionDataManager::~ClientMissionDataManager() = default;

ClientMissionDataManager& ClientMissionDataManager::Instance() {
    return *Services::Obtain<ClientMissionDataManager>();
}

ClientMissionData* ClientMissionDataManager::Find(StringRef name) const {
    auto it = mMissions.find(name);
    return it == mMissions.end() ? nullptr : it->second.get();
}

ClientMissionData* ClientMissionDataManager::GetMission(StringRef name) {
    if (ClientMissionData* mission = Find(name)) {
        return mission;
    }
    GetReader().LoadRecord(name);
    return Find(name);
}

bool ClientMissionDataManager::HandleCommand(int id, const ArgList& args) {
    const bool single = args.size() == 2;
    switch (id) {
        case kMissionBegin: {
            if (!single) {
                return true;
            }
            const StringRef name = InternName(args[1].c_str());
            if (Find(name) != nullptr) {
                return true;
            }
            auto record = std::make_unique<ClientMissionData>(name);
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
            if (single && mCurrentRecord != nullptr) {
                mCurrentRecord->mDescription = InternName(args[1].c_str());
            }
            return true;
        case kMissionStep: {
            mCurrentAction = nullptr;
            mCurrentTrigger = nullptr;
            if (!single || mCurrentRecord == nullptr) {
                return true;
            }
            const StringRef name = InternName(args[1].c_str());
            auto inserted = mCurrentRecord->mSteps.emplace(name, nullptr);
            // A name the record already holds makes no new step; its lines
            // continue that step.
            if (inserted.second) {
                inserted.first->second = std::make_unique<MissionStepRecord>();
            }
            mCurrentStep = inserted.first->second.get();
            return true;
        }
        case kMissionAction: {
            if (args.size() < 2 || (mCurrentTrigger == nullptr && mCurrentStep == nullptr)) {
                return true;
            }
            auto action = std::make_unique<MissionActionRecord>();
            action->mType = InternName(args[1].c_str());
            action->mArguments.assign(args.begin() + 2, args.end());
            mCurrentAction = action.get();
            auto& list =
                mCurrentTrigger != nullptr ? mCurrentTrigger->mActions : mCurrentStep->mActions;
            list.push_back(std::move(action));
            return true;
        }
        case kMissionActionEmpire:
            if (single && mCurrentAction != nullptr) {
                mCurrentAction->mEmpire = EmpireFromCode(args[1].c_str());
            }
            return true;
        case kMissionTrigger: {
            mCurrentAction = nullptr;
            if (args.size() < 2 || mCurrentRecord == nullptr) {
                return true;
            }
            auto trigger = std::make_unique<MissionTriggerRecord>();
            trigger->mType = InternName(args[1].c_str());
            trigger->mArguments.assign(args.begin() + 2, args.end());
            mCurrentTrigger = trigger.get();
            auto& list =
                mCurrentStep != nullptr ? mCurrentStep->mTriggers : mCurrentRecord->mGlobalTriggers;
            list.push_back(std::move(trigger));
            return true;
        }
        default:
            return MissionDataManager::HandleCommand(id, args);
    }
}
