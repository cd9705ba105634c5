#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/missions/MissionAction.h"
#include "knclient/missions/MissionFlashingWidgets.h"

class ClientMissionData;
class DamageFeedbackMessage;
class MissionActionMessage;
class MissionDamageCallback;
class MissionHost;
class MissionManager;
class MissionStatusDisplay;
class MissionTrigger;
class MissionTriggerServerCallback;
class MissionWaypointObserver;
struct MissionActionRecord;
struct MissionStepRecord;
struct MissionTriggerRecord;

using MissionActionList = std::vector<std::unique_ptr<MissionAction>>;
// A trigger of a step or of the whole mission, owned with the actions it
// runs; the map finds the entry by the trigger that fired.
struct MissionTriggerEntry {
    std::unique_ptr<MissionTrigger> trigger;
    MissionActionList actions;
};
using MissionTriggerMap = std::map<MissionTrigger*, MissionTriggerEntry>;

// One named step of a running mission: its entry actions and its triggers,
// each trigger with the actions it runs.
class MissionStep {
public:
    explicit MissionStep(const MissionStepRecord* record) : mRecord(record) {}
    ~MissionStep();
    MissionStep(const MissionStep&) = delete;
    MissionStep& operator=(const MissionStep&) = delete;

    MissionActionList mEntryActions;
    MissionTriggerMap mTriggers;
    const MissionStepRecord* mRecord;
    bool mActive = false;
};

// One running training mission, built from its record by the mission
// factory: it checks who may play, walks the record's steps from "start",
// runs actions when steps are entered and triggers fire, and keeps the
// mission's aids (objectives, waypoints) until it is deleted.
class Mission {
public:
    // State bits.
    static constexpr uint32_t kFinished = 1;
    static constexpr uint32_t kStepBack = 2;
    static constexpr uint32_t kWarpgatesLocked = 4;
    static constexpr uint32_t kRecallBlocked = 8;
    // Start results.
    enum StartResult : uint32_t {
        kStarted = 0,
        kNoSuchMission = 2,
        kNoStartStep = 3,
        kAlreadyRunning = 4,
        kNoAvatar = 6,
        kWrongEmpire = 7,
        kBattleRankTooLow = 8,
        kCommandRankTooLow = 9,
        kPrerequisiteMissing = 10,
        kCertificationMissing = 11,
        kAwardMissing = 12,
        kWrongZone = 13,
    };
    // Step change results.
    static constexpr uint32_t kGotoAccepted = 0;
    static constexpr uint32_t kGotoPending = 1;
    static constexpr uint32_t kGotoNoStep = 3;
    // Mission action message kinds.
    static constexpr uint32_t kActionCompleted = 1;
    static constexpr uint32_t kActionSetHealth = 3;
    static constexpr uint32_t kActionSetArmor = 4;
    static constexpr uint32_t kActionServerTriggered = 5;
    static constexpr uint32_t kActionStopServerTrigger = 6;

    // Its triggers and actions are made by the manager that makes the mission.
    Mission(const ClientMissionData& record, MissionHost* host, MissionManager& manager);
    ~Mission();
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    uint32_t Start();
    void Cancel();
    void Complete();
    uint32_t GotoStep(StringRef name) { return GotoStepInternal(name, false); }
    uint32_t GotoStepInternal(StringRef name, bool back);
    uint32_t StepBack();
    void Update();
    void MissionTriggerCallback(MissionTrigger* trigger);
    void PollActiveTriggers();
    void FireSkipForward();
    void FireSkipBack();
    MissionTrigger* AddTrigger(MissionStep* step, const MissionTriggerRecord& record);
    MissionAction* AddAction(MissionStep* step, MissionTrigger* trigger,
                             const MissionActionRecord& record);

    void AddDamageCallback(MissionDamageCallback* callback);
    void RemoveDamageCallback(MissionDamageCallback* callback);
    void DispatchDamage(const DamageFeedbackMessage& message);
    void RegisterServerCallback(MissionTriggerServerCallback* callback);
    void UnregisterServerCallback(MissionTriggerServerCallback* callback);
    void DispatchServerCallback(const MissionActionMessage& message);
    // The active triggers as one chat line; returns the count listed.
    int ListActiveTriggers();

    // Objectives, waypoints, status messages and samples.
    bool AddObjective(StringRef name, StringRef text);
    void SelectObjective(StringRef name);
    bool RemoveObjective(StringRef name);
    bool CompleteObjective(StringRef name);
    bool AddWaypoint(const std::string& name, const Vector3d& position, uint32_t colour,
                     bool keepHeight);
    void RemoveWaypoint(const std::string& name);
    bool GetWaypointPosition(const std::string& name, Vector3d& position);
    void AddWaypointObserver(MissionWaypointObserver* observer, StringRef name);
    void RemoveWaypointObserver(MissionWaypointObserver* observer, StringRef name);
    void ShowStatusMessage(const std::vector<std::string>& arguments);
    void PlayAudio(StringRef name);
    // Widgets pulsing to draw the eye, until stopped or the mission goes.
    void StartFlashingWidget(const std::string& path) { mFlashing.Start(path); }
    void StopFlashingWidgetByPath(const std::string& path) { mFlashing.StopByPath(path); }
    void StopFlashingWidget(UIWidget* widget) { mFlashing.Stop(widget); }
    const MissionFlashingWidgets& GetFlashingWidgets() const { return mFlashing; }

    bool IsFinished() const { return (mState & kFinished) != 0; }
    uint32_t GetState() const { return mState; }
    void SetStateBits(uint32_t bits, bool on) { mState = on ? (mState | bits) : (mState & ~bits); }
    StringRef GetName() const;
    const ClientMissionData& GetRecord() const { return mRecord; }
    MissionHost* GetHost() const { return mHost; }
    int32_t GetPlayerEmpire() const { return mPlayerEmpire; }
    MissionStep* GetCurrentStep() const { return mCurrentStep; }
    MissionStep* FindStep(StringRef name) const;
    const std::deque<StringRef>& GetHistory() const { return mHistory; }
    const MissionTriggerMap& GetGlobalTriggers() const { return mGlobalTriggers; }
    MissionTrigger* GetSkipForwardTrigger() const { return mSkipForward; }
    MissionTrigger* GetSkipBackTrigger() const { return mSkipBack; }
    bool HasPendingStep() const { return mPendingStep != nullptr; }
    size_t GetWaypointCount() const { return mWaypoints.size(); }

    // The step every mission enters first.
    static StringRef StartStepName();
    // The prefix that keeps mission waypoints apart from other markers.
    static constexpr const char* kWaypointPrefix = "msn_";
    static constexpr float kNoGroundHeight = 600.0f;

private:
    struct Objective {
        StringRef text;
        bool completed = false;
    };
    struct Waypoint {
        Vector3d position;
    };

    // Null without a host or when the HUD has no status window.
    MissionStatusDisplay* StatusWindow() const;
    void RunActions(const MissionActionList& actions);
    void SwitchOffStep();
    void EndTriggers();
    void Announce(const char* key, uint32_t code);
    static StringRef WaypointKey(const std::string& name);

    uint32_t mState = 0;
    const ClientMissionData& mRecord;
    MissionHost* mHost;
    MissionManager& mManager;
    int32_t mPlayerEmpire = 3;
    MissionTriggerMap mGlobalTriggers;
    std::map<StringRef, std::unique_ptr<MissionStep>> mSteps;
    MissionStep* mCurrentStep = nullptr;
    MissionStep* mPendingStep = nullptr;
    StringRef mPendingStepName = StringRef::EmptyName();
    std::deque<StringRef> mHistory;
    MissionTrigger* mSkipForward = nullptr;
    MissionTrigger* mSkipBack = nullptr;
    std::vector<MissionDamageCallback*> mDamageCallbacks;
    std::map<uint32_t, MissionTriggerServerCallback*> mServerCallbacks;
    std::map<StringRef, std::set<MissionWaypointObserver*>> mWaypointObservers;
    std::map<StringRef, Objective> mObjectives;
    std::map<StringRef, Waypoint> mWaypoints;
    uint32_t mNextServerId = 1;
    // Last, so that the pulses stop first when the mission goes.
    MissionFlashingWidgets mFlashing;
};
