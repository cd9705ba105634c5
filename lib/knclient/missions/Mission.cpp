/*
 * Builds a running mission from its record and drives it as a state machine whose step changes are
 * deferred. Start checks the player and queues the first step; Update then enters the queued step,
 * runs its entry actions and switches its triggers on. A trigger that fires comes back through
 * MissionTriggerCallback, whose actions may queue another step or end the mission. Because a
 * queued step waits for the next Update, a change can be asked for while the current step is still
 * being walked.
 */
#include "knclient/missions/Mission.h"

#include <algorithm>

#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/missions/ClientMissionData.h"
#include "knclient/missions/MissionAction.h"
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionLog.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionNotices.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/missions/MissionTrigger.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

// Leaves the entries in place, since this may run inside a callback of one of these very triggers:
// a fired trigger runs an action, the action cancels the mission, and EndTriggers comes here.
void SwitchOff(MissionTriggerMap& triggers) {
    for (auto& [trigger, actions] : triggers) {
        (void)actions;
        trigger->SetActive(false);
    }
}

// Each trigger goes after its actions.  The map is emptied first: a
// trigger that goes may reach back into its mission.
void DeleteTriggers(MissionTriggerMap& triggers) {
    MissionTriggerMap gone;
    gone.swap(triggers);
    // Members are destroyed in reverse order of declaration, so declaring actions after trigger in
    // MissionTriggerEntry is what makes them go first.
    gone.clear();
}

}  // namespace FILE_LOCAL
}  // namespace

MissionStep::~MissionStep() {
    mEntryActions.clear();
    FILE_LOCAL::DeleteTriggers(mTriggers);
}

StringRef Mission::StartStepName() {
    static const StringRef start = InternName("start");
    return start;
}

// Global triggers are made first, then the steps. When AddTrigger returns null, the actions
// recorded under that trigger are skipped too, as they would have no entry to belong to.
Mission::Mission(const ClientMissionData& record, MissionHost* host, MissionManager& manager)
    : mRecord(record), mHost(host), mManager(manager) {
    for (const auto& triggerRecord : record.mGlobalTriggers) {
        if (MissionTrigger* trigger = AddTrigger(nullptr, *triggerRecord)) {
            for (const auto& action : triggerRecord->mActions) {
                AddAction(nullptr, trigger, *action);
            }
        }
    }
    for (const auto& [name, stepRecord] : record.mSteps) {
        auto step = std::make_unique<MissionStep>(stepRecord.get());
        MissionStep* added = step.get();
        mSteps.emplace(name, std::move(step));
        for (const auto& action : stepRecord->mActions) {
            AddAction(added, nullptr, *action);
        }
        for (const auto& triggerRecord : stepRecord->mTriggers) {
            if (MissionTrigger* trigger = AddTrigger(added, *triggerRecord)) {
                for (const auto& action : triggerRecord->mActions) {
                    AddAction(added, trigger, *action);
                }
            }
        }
    }
}

Mission::~Mission() {
    // Triggers go while the callback lists still exist, because a trigger may unregister itself as
    // it is destroyed. Left to the implicit member destruction, mServerCallbacks and
    // mDamageCallbacks would already be gone, as they are declared later.
    FILE_LOCAL::DeleteTriggers(mGlobalTriggers);
    mSteps.clear();
    for (const auto& [key, waypoint] : mWaypoints) {
        (void)waypoint;
        if (mHost != nullptr) {
            mHost->RemoveMapWaypoint(key);
        }
        if (mHost != nullptr && mHost->HasMarker(key)) {
            mHost->RemoveMarker(key);
        }
    }
}

MissionStatusDisplay* Mission::StatusWindow() const {
    return mHost != nullptr ? mHost->GetStatusDisplay() : nullptr;
}

StringRef Mission::GetName() const {
    return mRecord.mName;
}

MissionStep* Mission::FindStep(StringRef name) const {
    auto it = mSteps.find(name);
    return it == mSteps.end() ? nullptr : it->second.get();
}

MissionTrigger* Mission::AddTrigger(MissionStep* step, const MissionTriggerRecord& record) {
    std::unique_ptr<MissionTrigger> trigger =
        mManager.CreateMissionTrigger(record.mType, record.mArguments, this);
    if (trigger == nullptr) {
        return nullptr;
    }
    MissionTrigger* added = trigger.get();
    if (step != nullptr) {
        step->mTriggers.emplace(added, MissionTriggerEntry{std::move(trigger), {}});
        return added;
    }
    // Update picks the skip triggers out of the current step only, so a global one could never be
    // reached by FireSkipForward or FireSkipBack. The refused trigger is deleted on return.
    if (trigger->IsSkipForward() || trigger->IsSkipBack()) {
        LogMissionError("AddTrigger",
                        "<skip_forward> and <skip_back> are not allowed as global "
                        "triggers!");
        return nullptr;
    }
    mGlobalTriggers.emplace(added, MissionTriggerEntry{std::move(trigger), {}});
    return added;
}

// The two pointers select the owner: no trigger means an entry action of the step, a trigger with
// a step means that step's map, and a trigger alone means the global map. With neither, or with a
// trigger absent from the chosen map, the new action is dropped.
MissionAction* Mission::AddAction(MissionStep* step, MissionTrigger* trigger,
                                  const MissionActionRecord& record) {
    std::unique_ptr<MissionAction> action =
        mManager.CreateMissionAction(record.mType, record.mEmpire, record.mArguments);
    if (action == nullptr) {
        return nullptr;
    }
    MissionAction* added = action.get();
    if (trigger == nullptr) {
        if (step == nullptr) {
            return nullptr;
        }
        step->mEntryActions.push_back(std::move(action));
        return added;
    }
    MissionTriggerMap& triggers = step != nullptr ? step->mTriggers : mGlobalTriggers;
    auto it = triggers.find(trigger);
    if (it == triggers.end()) {
        return nullptr;
    }
    it->second.actions.push_back(std::move(action));
    return added;
}

// Returns the first failed check, so the order decides what the caller learns. Success means only
// that the start step is queued; the next Update enters it.
uint32_t Mission::Start() {
    Avatar* avatar = mHost != nullptr ? mHost->GetPlayerAvatar() : nullptr;
    if (avatar == nullptr) {
        return kNoAvatar;
    }
    mPlayerEmpire = avatar->GetEmpire();
    // A record empire of 3 accepts any player. The result is held back for later: with record
    // empire 1, a player of empire 2 and too low a battle rank, kBattleRankTooLow is returned.
    const bool wrongEmpire = mRecord.mEmpire != 3 && mRecord.mEmpire != mPlayerEmpire;
    if (avatar->GetBattleRank() < mRecord.mBattleRank) {
        return kBattleRankTooLow;
    }
    if (avatar->GetCommandRank() < mRecord.mCommandRank) {
        return kCommandRankTooLow;
    }
    // The bit index is the certification id: bit 5 set asks for certification 5.
    for (size_t i = 0; i < mRecord.mCertifications.size(); ++i) {
        if (mRecord.mCertifications.test(i) &&
            !avatar->HasCertification(static_cast<int32_t>(i), true)) {
            return kCertificationMissing;
        }
    }
    for (int32_t award : mRecord.mAwards) {
        if (!avatar->HasAward(award)) {
            return kAwardMissing;
        }
    }
    // A rank, certification or award failure wins over a wrong empire.
    if (wrongEmpire) {
        return kWrongEmpire;
    }
    for (StringRef prerequisite : mRecord.mPrerequisites) {
        if (!avatar->HasCompletedMission(prerequisite)) {
            return kPrerequisiteMissing;
        }
    }
    // An empty zone list allows every zone. mHost cannot be null here, as the avatar came from it.
    if (!mRecord.mZones.empty() && std::find(mRecord.mZones.begin(), mRecord.mZones.end(),
                                             mHost->GetZone()) == mRecord.mZones.end()) {
        return kWrongZone;
    }
    LogMissionDebug("Start", "'%s' mission started.", GetName().c_str());
    SetCurrentMissionText(GetName().c_str());
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->SetMission(GetName());
    }
    const uint32_t result = GotoStepInternal(StartStepName(), false);
    // kGotoNoStep and kNoStartStep are both 3, so a missing start step can be returned unchanged.
    if (result != kGotoAccepted) {
        return result;
    }
    Announce("@MissionStarted", Mission_Started);
    for (auto& [trigger, actions] : mGlobalTriggers) {
        (void)actions;
        trigger->SetActive(true);
    }
    return kStarted;
}

void Mission::Announce(const char* key, uint32_t code) {
    if (mHost == nullptr) {
        return;
    }
    mHost->PrintChatLine(std::string(key) + "^@mission_" + GetName().c_str() + "~");
    if (GameObjectManager* objects = mHost->GetObjectManager()) {
        MissionNotice notice(code, GetName());
        objects->NotifyObjectObservers(&notice);
        objects->NotifyCodeObservers(&notice);
    }
}

// Records the request and leaves the current step running until Update. The first request wins:
// another one before that Update gets kGotoPending and changes nothing here.
uint32_t Mission::GotoStepInternal(StringRef name, bool back) {
    if (mPendingStep != nullptr) {
        LogMissionError("GotoStepInternal", "Called when we already have a goto step!");
        return kGotoPending;
    }
    MissionStep* step = FindStep(name);
    if (step == nullptr) {
        LogMissionError("GotoStepInternal", "Step [%s] not found!", name.c_str());
        return kGotoNoStep;
    }
    LogMissionDebug("GotoStepInternal", "Goto step [%s].", name.c_str());
    mPendingStepName = name;
    mPendingStep = step;
    SetStateBits(kStepBack, back);
    return kGotoAccepted;
}

// The last history entry is the current step, so at least two are needed. From start, drive, fight
// the call drops fight and queues drive; kStepBack then keeps Update from adding drive again,
// leaving start, drive.
uint32_t Mission::StepBack() {
    if (mHistory.size() < 2) {
        return kGotoNoStep;
    }
    mHistory.pop_back();
    return GotoStepInternal(mHistory.back(), true);
}

// With mCurrentStep null, MissionTriggerCallback searches the global triggers only, so a late call
// from a trigger of the old step runs nothing.
void Mission::SwitchOffStep() {
    if (mCurrentStep != nullptr && mCurrentStep->mActive) {
        FILE_LOCAL::SwitchOff(mCurrentStep->mTriggers);
        mCurrentStep->mActive = false;
    }
    mCurrentStep = nullptr;
}

void Mission::Update() {
    // The list keeps a removed callback's pointer until this line, so the object must live at
    // least that long after RemoveDamageCallback.
    std::erase_if(mDamageCallbacks, [](MissionDamageCallback* c) { return !c->mAlive; });
    if (mPendingStep == nullptr) {
        return;
    }
    SwitchOffStep();
    MissionStep* step = mPendingStep;
    mCurrentStep = step;
    mSkipForward = nullptr;
    mSkipBack = nullptr;
    SetCurrentStepText(mPendingStepName.c_str());
    if ((mState & kStepBack) != 0) {
        SetStateBits(kStepBack, false);
    } else {
        mHistory.push_back(mPendingStepName);
    }
    // Cleared before the entry actions run, or a goto among them would be refused with
    // kGotoPending.
    mPendingStep = nullptr;
    mPendingStepName = StringRef::EmptyName();
    RunActions(step->mEntryActions);
    // The entry actions may have ended the mission or queued another step. A step that only
    // forwards with a goto stops here, and the next Update moves on.
    if (IsFinished() || step->mActive || mPendingStep != nullptr || mCurrentStep != step) {
        return;
    }
    for (auto& [trigger, actions] : step->mTriggers) {
        (void)actions;
        if (trigger->IsSkipForward()) {
            mSkipForward = trigger;
        } else if (trigger->IsSkipBack()) {
            mSkipBack = trigger;
        }
        trigger->SetActive(true);
        if (mPendingStep != nullptr || IsFinished()) {
            break;
        }
    }
    if (mPendingStep == nullptr && !IsFinished()) {
        // PollActiveTriggers and ListActiveTriggers pass over a step until this is set.
        step->mActive = true;
        if (MissionStatusDisplay* status = StatusWindow()) {
            status->SetSkipButtons(mSkipForward != nullptr, mSkipBack != nullptr);
        }
    }
}

void Mission::RunActions(const MissionActionList& actions) {
    // An action may finish the mission; the rest of the list still runs, as
    // the record lists it, but nothing can restart what has ended.
    for (const auto& action : actions) {
        // mPlayerEmpire is read from the avatar in Start. For a player of empire 1, a filter of 1
        // or 4 runs and a filter of 2 is skipped.
        if (action->mEmpire == MissionAction::kEveryEmpire || action->mEmpire == mPlayerEmpire) {
            action->Execute(*this);
        }
    }
}

// Looks in the current step first, then among the global triggers. The steps live as long as the
// mission, so the action list stays valid even when one of its actions leaves the step.
void Mission::MissionTriggerCallback(MissionTrigger* trigger) {
    LogMissionDebug("MissionTriggerCallback", "Triggering <%s> trigger...", trigger->mName.c_str());
    if (mCurrentStep != nullptr) {
        auto it = mCurrentStep->mTriggers.find(trigger);
        if (it != mCurrentStep->mTriggers.end()) {
            RunActions(it->second.actions);
            return;
        }
    }
    auto it = mGlobalTriggers.find(trigger);
    if (it != mGlobalTriggers.end()) {
        RunActions(it->second.actions);
    }
}

void Mission::EndTriggers() {
    // Set first, so that a Cancel or Complete reached while the triggers are switched off returns
    // at once.
    SetStateBits(kFinished, true);
    FILE_LOCAL::SwitchOff(mGlobalTriggers);
    SwitchOffStep();
    mSkipForward = nullptr;
    mSkipBack = nullptr;
    SetCurrentMissionText("");
}

// Whichever of Cancel and Complete comes first decides the outcome, as both return early on
// kFinished and both set it through EndTriggers.
void Mission::Cancel() {
    if (IsFinished()) {
        return;
    }
    EndTriggers();
    Announce("@MissionCanceled", Mission_Canceled);
    LogMissionDebug("Cancel", "'%s' mission canceled.", GetName().c_str());
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->ClearObjectives();
        status->MissionEnded();
    }
}

void Mission::Complete() {
    if (IsFinished()) {
        return;
    }
    LogMissionDebug("Complete", "'%s' mission completed.", GetName().c_str());
    EndTriggers();
    Announce("@MissionCompleted", Mission_Completed);
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->MissionEnded();
    }
    // A request only: the server checks the mission, the zone and what the
    // player did before it records the completion.
    if (mHost != nullptr) {
        mHost->ReportCompletion(GetName().c_str());
    }
}

void Mission::PollActiveTriggers() {
    for (auto& [trigger, actions] : mGlobalTriggers) {
        (void)actions;
        if (trigger->IsActive()) {
            trigger->Poll();
        }
    }
    if (mCurrentStep != nullptr && mCurrentStep->mActive) {
        // The loop binds to this step's map once, so it survives a Poll that ends the mission and
        // nulls mCurrentStep; triggers switched off by that fail the test below.
        for (auto& [trigger, actions] : mCurrentStep->mTriggers) {
            (void)actions;
            if (trigger->IsActive()) {
                trigger->Poll();
            }
        }
    }
}

void Mission::FireSkipForward() {
    if (mSkipForward != nullptr) {
        mSkipForward->OnSkipButton();
    }
}

void Mission::FireSkipBack() {
    if (mSkipBack != nullptr) {
        mSkipBack->OnSkipButton();
    }
}

void Mission::AddDamageCallback(MissionDamageCallback* callback) {
    if (std::find(mDamageCallbacks.begin(), mDamageCallbacks.end(), callback) ==
        mDamageCallbacks.end()) {
        callback->mAlive = true;
        mDamageCallbacks.push_back(callback);
    }
}

// Only marks the entry, since a callback may remove itself or another during DispatchDamage and
// erasing would shift the indexes.
void Mission::RemoveDamageCallback(MissionDamageCallback* callback) {
    if (std::find(mDamageCallbacks.begin(), mDamageCallbacks.end(), callback) !=
        mDamageCallbacks.end()) {
        callback->mAlive = false;
    }
}

void Mission::DispatchDamage(const DamageFeedbackMessage& message) {
    // By index: a callback may add another during the dispatch.
    for (size_t i = 0; i < mDamageCallbacks.size(); ++i) {
        if (mDamageCallbacks[i]->mAlive) {
            mDamageCallbacks[i]->OnDamageFeedback(message);
        }
    }
}

void Mission::RegisterServerCallback(MissionTriggerServerCallback* callback) {
    // Ids count up from 1, so 0 can mark a callback that is no longer registered.
    callback->mServerId = mNextServerId++;
    mServerCallbacks[callback->mServerId] = callback;
}

void Mission::UnregisterServerCallback(MissionTriggerServerCallback* callback) {
    mServerCallbacks.erase(callback->mServerId);
    callback->mServerId = 0;
}

void Mission::DispatchServerCallback(const MissionActionMessage& message) {
    if (message.GetKind() != kActionServerTriggered) {
        return;
    }
    // An id already unregistered is not found, and a message that arrives late for it is dropped.
    auto it = mServerCallbacks.find(message.GetIntValue());
    if (it != mServerCallbacks.end()) {
        it->second->OnServerTrigger();
    }
}

// Without a host the count is still returned and the listing is discarded. With one global and two
// step triggers active, the result is 3.
int Mission::ListActiveTriggers() {
    std::string listing;
    int count = 0;
    std::string line;
    if (!mGlobalTriggers.empty()) {
        listing += "GLOBAL>\n";
        for (const auto& [trigger, actions] : mGlobalTriggers) {
            (void)actions;
            if (trigger->IsActive()) {
                trigger->Describe(line);
                listing += " - " + line + "\n";
                ++count;
            }
        }
    }
    if (mCurrentStep != nullptr && mCurrentStep->mActive) {
        listing += "CURRENT STEP>\n";
        for (const auto& [trigger, actions] : mCurrentStep->mTriggers) {
            (void)actions;
            if (trigger->IsActive()) {
                trigger->Describe(line);
                listing += " - " + line + "\n";
                ++count;
            }
        }
    }
    if (mHost == nullptr) {
        return count;
    }
    mHost->PrintChatLine("\\#B4B4FF" + std::to_string(count) + " active triggers.\n" + listing);
    return count;
}
