/*
 * Runs short missions through the runner and checks what comes out: return codes, broadcast
 * notices, chat, log lines and status window calls. A test creates a player, writes a record,
 * starts it by name and moves it on with Frame(), because step changes and the deletion of a
 * finished mission wait for a frame. The fixture listens for notices from its constructor on, so a
 * test can compare the whole sequence since it began.
 */
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "core/diagnostics/CrashContext.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionNotices.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

namespace {

// Counts the mission notices (12 to 14) broadcast on the object manager.
class NoticeCounter : public GameObjectObserver {
public:
    // The code is kept for each message, the name just for those that are a MissionNotice, so the
    // two lists need not have the same length.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        codes.push_back(message->mCode);
        if (const auto* notice = dynamic_cast<MissionNotice*>(message)) {
            names.push_back(notice->mMission.c_str());
        }
    }
    std::vector<uint32_t> codes;
    std::vector<std::string> names;
};

class MissionRunnerTest : public missiontest::MissionFixture {
protected:
    MissionRunnerTest() {
        for (uint32_t code : {12u, 13u, 14u}) {
            objects.AddCodeObserver(&notices, code);
        }
    }
    // Looks for the part anywhere in the chat so far. Lines of earlier missions in the same test
    // count too, so pass text that holds the mission's name when several have run.
    bool Chatted(const std::string& part) const {
        for (const std::string& line : missionGame.chat) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    NoticeCounter notices;
};

TEST_F(MissionRunnerTest, AMissionWithoutAStartStepIsRefusedAndDeleted) {
    Player();
    Write("nostart", "mission_step other\n");
    EXPECT_EQ(Start("nostart"), Mission::kNoStartStep);
    EXPECT_EQ(GetActiveMission(), nullptr);
    // 5 is the answer when there is no mission to cancel: the refused one is already gone, without
    // a Frame() in between.
    EXPECT_EQ(CancelActiveMission(), 5);
    EXPECT_FALSE(Chatted("@MissionStarted"));
    EXPECT_TRUE(notices.codes.empty());
    EXPECT_EQ(log.Count("Step [start] not found!"), 1);
    // The window was reset for it before the step was missed.
    EXPECT_EQ(status.calls, (std::vector<std::string>{"mission nostart"}));
    EXPECT_EQ(Start("no_such_record"), Mission::kNoSuchMission);
    EXPECT_EQ(log.Count("The 'no_such_record' mission does not exist."), 1);
}

// Who may start: the refusals in their order of precedence.
TEST_F(MissionRunnerTest, TheStartChecksRefuseInTheirOrder) {
    struct Case {
        const char* conditions;
        int32_t empire;
        uint32_t rank;
        uint32_t expected;
    };
    // Row three fails both conditions, empire 1 and rank 4 against 5, and reports the rank, which
    // fixes the rank check ahead of the empire check. Row four meets both with empire 0 and rank
    // exactly 5, so the rank limit is inclusive.
    const Case cases[] = {
        {"mission_empire AU\n", 1, 1, Mission::kWrongEmpire},
        {"mission_battle_rank 5\n", 1, 4, Mission::kBattleRankTooLow},
        {"mission_empire AU\nmission_battle_rank 5\n", 1, 4, Mission::kBattleRankTooLow},
        {"mission_empire AU\nmission_battle_rank 5\n", 0, 5, Mission::kStarted},
        {"mission_zones z4\n", 1, 1, Mission::kWrongZone},
        {"mission_prerequisites basics\n", 1, 1, Mission::kPrerequisiteMissing},
        {"", 1, 1, Mission::kStarted},
    };
    Avatar* player = Player();
    ASSERT_NE(player, nullptr);
    int index = 0;
    for (const Case& c : cases) {
        // A fresh name for each row, checks0, checks1 and so on, since a record is read once and a
        // rewritten one would not be seen.
        const std::string name = "checks" + std::to_string(index++);
        SCOPED_TRACE(name);
        player->SetEmpire(c.empire);
        player->SetBattleRank(c.rank);
        Write(name, std::string(c.conditions) + "mission_step start\n");
        EXPECT_EQ(Start(name), c.expected);
        EXPECT_EQ(IsMissionRunning(), c.expected == Mission::kStarted);
        // Clears the mission of a row that started; otherwise the next row would get
        // kAlreadyRunning instead of its own result.
        StopActiveMission();
    }
    // Refusals by the checks produced no start notice; the two starts did.
    EXPECT_EQ(std::count(notices.codes.begin(), notices.codes.end(), 12u), 2);
}

TEST_F(MissionRunnerTest, ASecondMissionWaitsOneFrameAfterTheFirstCompletes) {
    Player();
    Write("first", "mission_step start\nmission_trigger skip_forward\nmission_action complete\n");
    Write("second", "mission_step start\n");
    ASSERT_EQ(Start("first"), Mission::kStarted);
    EXPECT_TRUE(Chatted("@MissionStarted^@mission_first~"));
    EXPECT_EQ(notices.names, (std::vector<std::string>{"first"}));
    EXPECT_EQ(Start("second"), Mission::kAlreadyRunning);
    // The pointer is kept because GetActiveMission() returns null once the mission completes. It
    // stays usable until the Frame() below deletes the mission, so the late Cancel() and
    // Complete() must come before that call.
    Mission* first = GetActiveMission();
    ASSERT_NE(first, nullptr);
    // The start step switches on in this frame; the skip trigger has to be active before
    // FireSkipForward() can reach its complete action.
    Frame();
    EXPECT_EQ(status.calls.back(), "skip F-");
    first->FireSkipForward();
    EXPECT_EQ(GetActiveMission(), nullptr);
    EXPECT_FALSE(IsMissionRunning());
    // Finished but not yet deleted: still in the way.
    EXPECT_EQ(Start("second"), Mission::kAlreadyRunning);
    EXPECT_EQ(notices.codes, (std::vector<uint32_t>{12, 14}));
    EXPECT_TRUE(Chatted("@MissionCompleted^@mission_first~"));
    EXPECT_EQ(game->GetPlayerEmpire(), 1);
    // The completion went to the server as a request and the window closes.
    EXPECT_EQ(status.calls.back(), "ended");
    EXPECT_EQ(log.Count("'first' mission completed."), 1);
    // A second end does nothing.
    first->Cancel();
    first->Complete();
    EXPECT_EQ(notices.codes.size(), 2u);
    Frame();
    EXPECT_EQ(Start("second"), Mission::kStarted);
}

TEST_F(MissionRunnerTest, OnlyOneStepChangeMayBePending) {
    Player();
    // Both gotos stand before the trigger line, so they belong to the step itself and run as it
    // begins. The first is accepted and the second is logged and dropped.
    Write("two_gotos",
          "mission_step start\nmission_action goto a\nmission_action goto b\n"
          "mission_trigger skip_forward\n"
          "mission_step a\nmission_step b\n");
    ASSERT_EQ(Start("two_gotos"), Mission::kStarted);
    Mission* mission = GetActiveMission();
    Frame();
    EXPECT_EQ(log.Count("Called when we already have a goto step!"), 1);
    // The step moved on at once: its triggers were never switched on.
    EXPECT_EQ(mission->GetSkipForwardTrigger(), nullptr);
    // The goto to a is still waiting after the first frame, so a request from outside is refused
    // as well. The next frame carries out a, not b.
    EXPECT_EQ(mission->GotoStep(InternName("b")), Mission::kGotoPending);
    Frame();
    EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("a")));
    EXPECT_EQ(mission->GotoStep(InternName("missing")), Mission::kGotoNoStep);
    EXPECT_EQ(log.Count("Step [missing] not found!"), 1);
}

TEST_F(MissionRunnerTest, StepBackWalksTheHistoryBackwards) {
    Player();
    Write("walk", "mission_step start\nmission_step a\nmission_step b\nmission_step c\n");
    ASSERT_EQ(Start("walk"), Mission::kStarted);
    Mission* mission = GetActiveMission();
    Frame();
    // With start as the sole step visited there is nothing to go back to, and the request fails at
    // once.
    EXPECT_EQ(mission->StepBack(), Mission::kGotoNoStep);
    for (const char* step : {"a", "b", "c"}) {
        // Each accepted goto needs its own frame; a second request before it would return
        // kGotoPending.
        ASSERT_EQ(mission->GotoStep(InternName(step)), Mission::kGotoAccepted);
        Frame();
    }
    ASSERT_EQ(mission->StepBack(), Mission::kGotoAccepted);
    Frame();
    EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("b")));
    ASSERT_EQ(mission->StepBack(), Mission::kGotoAccepted);
    Frame();
    EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("a")));
    // The current step is the last entry of the history. Going start, a, b, c and then back twice
    // leaves start and a, with a current.
    EXPECT_EQ(mission->GetHistory(), (std::deque<StringRef>{InternName("start"), InternName("a")}));
    EXPECT_EQ(GetCurrentStepText(), "a");
    EXPECT_EQ(GetCurrentMissionText(), "walk");
    EXPECT_STREQ(CrashContext::currentMission, "walk");
    EXPECT_STREQ(CrashContext::currentMissionStep, "a");
    GetActiveMission()->Cancel();
    EXPECT_STREQ(CrashContext::currentMission, "");
}

TEST_F(MissionRunnerTest, CancelEndsTheMissionAndClearsTheWindow) {
    Player();
    // A trigger written before the first mission_step belongs to the mission as a whole, which is
    // why it is listed under GLOBAL and works whatever the step is.
    Write("cancelled",
          "mission_trigger vehicle_open_trunk\nmission_action cancel\n"
          "mission_step start\nmission_action add_objective find @find\n");
    ASSERT_EQ(Start("cancelled"), Mission::kStarted);
    Frame();
    Mission* mission = GetActiveMission();
    ASSERT_NE(mission, nullptr);
    // The call returns the number of active triggers and also writes the list to the chat, which
    // the next check reads.
    EXPECT_EQ(mission->ListActiveTriggers(), 1);
    EXPECT_NE(missionGame.chat.back().find("GLOBAL>\n - vehicle_open_trunk\n"), std::string::npos);
    // The trunk notice (292) fires the global trigger.
    GameObjectMessage trunk(292, nullptr);
    objects.NotifyCodeObservers(&trunk);
    EXPECT_FALSE(IsMissionRunning());
    EXPECT_TRUE(Chatted("@MissionCanceled^@mission_cancelled~"));
    // The order matters: the step's own actions run before the skip buttons are set, and the
    // objectives are cleared before the window is told of the end.
    EXPECT_EQ(status.calls, (std::vector<std::string>{"mission cancelled", "add find", "skip --",
                                                      "clear", "ended"}));
    // Switched off: a second notice reaches nothing.
    objects.NotifyCodeObservers(&trunk);
    EXPECT_EQ(log.Count("'cancelled' mission canceled."), 1);
    // The cancelled mission still exists until the next frame, so a further cancel returns 0 and
    // does nothing; after the frame deletes it the answer is 5.
    EXPECT_EQ(CancelActiveMission(), 0);
    Frame();
    EXPECT_EQ(CancelActiveMission(), 5);
}

}  // namespace
