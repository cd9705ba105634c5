/*
 * Drives mission triggers and the mission's callback lists by hand and checks when they fire,
 * count or tell the server. The small subclasses stand in for real triggers: some count their
 * calls, one supplies a server message, one removes a callback during a dispatch. Most tests first
 * make a player, then start a mission from a written text, and attach stack objects to it. The
 * results are read from counters, from the log's "Triggering" lines and from the actions recorded
 * by the game host. Time comes from a manual clock, so intervals are exact.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MissionTestSupport.h"
#include "core/GameClock.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionTrigger.h"
#include "knclient/missions/MissionWatchers.h"

namespace {

// Counts its switches and checks.
class CountingTrigger : public MissionTriggerClockObserver {
public:
    // The overrides below do not call the base versions, so switching this trigger on or off does
    // nothing but count. That lets it work with a null mission, and a test must call OnClock
    // itself.
    explicit CountingTrigger(Mission* mission) : MissionTriggerClockObserver(mission, 250) {}
    void Activate() override { ++activations; }
    void Deactivate() override { ++deactivations; }
    void Check() override { ++checks; }
    int activations = 0;
    int deactivations = 0;
    int checks = 0;
};

// Supplies an action message of kind 2 as its start message, which lets a test tell it apart from
// the stop message in the recorded actions.
class ServerTrigger : public MissionTriggerServerBase {
public:
    using MissionTriggerServerBase::MissionTriggerServerBase;
    std::unique_ptr<NetMessage> CreateServerMessage() override {
        return std::make_unique<MissionActionMessage>(2);
    }
};

// Removes another callback (or itself) while it is told.
class RemovingCallback : public MissionDamageCallback {
public:
    void OnDamageFeedback(const DamageFeedbackMessage&) override {
        ++calls;
        if (mission != nullptr && victim != nullptr) {
            mission->RemoveDamageCallback(victim);
        }
    }
    Mission* mission = nullptr;
    MissionDamageCallback* victim = nullptr;
    int calls = 0;
};

class MissionTriggerTest : public missiontest::MissionFixture {
protected:
    // A failed start is reported but does not end the test, because EXPECT_EQ goes on. The result
    // can then be null.
    Mission* Running(const std::string& body = "mission_step start\n") {
        Write("running", body);
        EXPECT_EQ(Start("running"), Mission::kStarted);
        return GetActiveMission();
    }
    objtest::ManualClock manualClock;
};

TEST_F(MissionTriggerTest, SwitchingOnTwiceActivatesOnce) {
    CountingTrigger trigger(nullptr);
    trigger.SetActive(true);
    trigger.SetActive(true);
    trigger.SetActive(false);
    trigger.SetActive(false);
    EXPECT_EQ(trigger.activations, 1);
    EXPECT_EQ(trigger.deactivations, 1);
}

TEST_F(MissionTriggerTest, AClockWatcherChecksOnlyAfterMoreThanItsInterval) {
    CountingTrigger trigger(nullptr);
    GameClock* clock = GameClock::Get();
    // The interval is counted from mLastCheck, so it is set to the present first. At 250 past it
    // no check runs, at 251 one does, and mLastCheck then moves to the current time.
    trigger.mLastCheck = clock->now;
    manualClock.Advance(250);
    trigger.OnClock(clock);
    EXPECT_EQ(trigger.checks, 0);
    manualClock.Advance(1);
    trigger.OnClock(clock);
    EXPECT_EQ(trigger.checks, 1);
    EXPECT_EQ(trigger.mLastCheck, clock->now);
}

TEST_F(MissionTriggerTest, AServerTriggerTellsTheServerOnceWhenSwitchedOff) {
    Player();
    Mission* mission = Running();
    ASSERT_NE(mission, nullptr);
    ServerTrigger first(mission);
    ServerTrigger second(mission);
    first.SetActive(true);
    second.SetActive(true);
    EXPECT_EQ(first.mServerId, 1u);
    EXPECT_EQ(second.mServerId, 2u);
    first.SetActive(false);
    // Calling Deactivate directly on a trigger already off must send nothing. The three actions
    // are the two starts and one stop, which carries id 1.
    first.Deactivate();
    ASSERT_EQ(missionGame.actions.size(), 3u);
    EXPECT_EQ(missionGame.actions[0].kind, 2u);
    EXPECT_EQ(missionGame.actions[2].kind, Mission::kActionStopServerTrigger);
    EXPECT_EQ(missionGame.actions[2].id, 1u);
    // Ids are never reused.
    first.SetActive(true);
    EXPECT_EQ(first.mServerId, 3u);
    second.SetActive(false);
}

TEST_F(MissionTriggerTest, ACallbackRemovedDuringADispatchIsNotCalledAgain) {
    Player();
    Mission* mission = Running();
    RemovingCallback remover;
    RemovingCallback removed;
    remover.mission = mission;
    remover.victim = &removed;
    mission->AddDamageCallback(&remover);
    mission->AddDamageCallback(&removed);
    // Adding the same callback again must not make it called twice: three dispatches give three
    // calls. The victim is removed before its turn in the first dispatch, so it gets none, whether
    // or not a frame has passed since.
    mission->AddDamageCallback(&remover);
    DamageFeedbackMessage message;
    mission->DispatchDamage(message);
    mission->DispatchDamage(message);
    Frame();
    mission->DispatchDamage(message);
    EXPECT_EQ(remover.calls, 3);
    EXPECT_EQ(removed.calls, 0);
}

TEST_F(MissionTriggerTest, ARankTriggerChecksOnlyWhenSwitchedOn) {
    Avatar* player = Player(1, 5);
    Write("ranks",
          "mission_step start\nmission_trigger player_battle_rank 5\n"
          "mission_action add_objective rank @rank\n"
          "mission_trigger player_battle_rank 6\nmission_action add_objective higher @higher\n");
    ASSERT_EQ(Start("ranks"), Mission::kStarted);
    Frame();
    // At the switch-on the rank is 5, so the trigger for 5 fires and the one for 6 does not.
    // Reaching 6 afterwards is not noticed, which leaves one "Triggering" line after the second
    // frame.
    player->SetBattleRank(6);
    Frame();
    EXPECT_EQ(std::count(status.calls.begin(), status.calls.end(), "add rank"), 1);
    EXPECT_EQ(std::count(status.calls.begin(), status.calls.end(), "add higher"), 0);
    EXPECT_EQ(log.Count("Triggering <player_battle_rank> trigger..."), 1);
}

TEST_F(MissionTriggerTest, AnInactiveSkipTriggerIgnoresTheButton) {
    Player();
    Mission* mission = Running();
    MissionTriggerSkipBack skip(mission);
    skip.OnSkipButton();
    EXPECT_EQ(log.Count("Triggering"), 0);
    std::string text;
    skip.mName = InternName("skip_back");
    // With no arguments set, the description is the bare name.
    skip.Describe(text);
    EXPECT_EQ(text, "skip_back");
}

TEST_F(MissionTriggerTest, ServerMessagesReachTheirTriggerThroughTheMission) {
    Player();
    Mission* mission = Running();
    ServerTrigger trigger(mission);
    trigger.SetActive(true);
    // Kind and id must both match. This message has the right id under the wrong kind, and the
    // next has the right kind with an id 7 too high. Neither fires.
    MissionActionMessage wrongKind(4);
    wrongKind.SetIntValue(trigger.mServerId);
    mission->DispatchServerCallback(wrongKind);
    MissionActionMessage other(Mission::kActionServerTriggered);
    other.SetIntValue(trigger.mServerId + 7);
    mission->DispatchServerCallback(other);
    EXPECT_EQ(log.Count("Triggering"), 0);
    MissionActionMessage fired(Mission::kActionServerTriggered);
    fired.SetIntValue(trigger.mServerId);
    mission->DispatchServerCallback(fired);
    EXPECT_EQ(log.Count("Triggering"), 1);
    trigger.SetActive(false);
}

}  // namespace
