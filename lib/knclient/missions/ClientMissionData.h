#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knshare/MissionData.h"

// A mission action line: its type word, the empire it runs for (4: any) and
// its arguments.  The mission factory maps the type word to its class.
struct MissionActionRecord {
    static constexpr int32_t kAnyEmpire = 4;

    StringRef mType;
    int32_t mEmpire = kAnyEmpire;
    std::vector<std::string> mArguments;
};

// A mission trigger line and the action lines that follow it.
struct MissionTriggerRecord {
    StringRef mType;
    std::vector<std::string> mArguments;
    std::vector<std::unique_ptr<MissionActionRecord>> mActions;
};

// A named step: its actions and its triggers, in line order.
struct MissionStepRecord {
    std::vector<std::unique_ptr<MissionActionRecord>> mActions;
    std::vector<std::unique_ptr<MissionTriggerRecord>> mTriggers;
};

// The client's mission record: the shared part plus its script.  The runner
// starts at the step named "start"; global triggers watch the whole mission.
class ClientMissionData : public MissionData {
public:
    explicit ClientMissionData(StringRef name) : MissionData(name) {}

    StringRef mDescription = StringRef::EmptyName();
    std::vector<std::unique_ptr<MissionTriggerRecord>> mGlobalTriggers;
    std::map<StringRef, std::unique_ptr<MissionStepRecord>> mSteps;
};
