/*
 * Feeds keywords and argument words to MissionManager and checks which ones yield an action or a
 * trigger and which yield null. A line that is refused builds nothing, and an unknown keyword also
 * leaves one log line, so the tests look at the returned pointer and the log together. Where
 * something is built, the test casts it to its concrete type and reads the parsed fields back. The
 * last test goes through a whole mission script instead, to show that bad lines are dropped while
 * the mission still starts.
 */
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionAction.h"
#include "knclient/missions/MissionImplantTriggers.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionTrigger.h"
#include "knclient/missions/MissionWatchers.h"

namespace {

using Args = std::vector<std::string>;

class MissionFactoryTest : public missiontest::MissionFixture {
protected:
    // The empire defaults to 4 so that a test which passes another number can tell that its own
    // value arrived.
    std::unique_ptr<MissionAction> Action(const char* keyword, const Args& args,
                                          int32_t empire = 4) {
        return MissionManager::Instance().CreateMissionAction(InternName(keyword), empire, args);
    }
    // The caller owns the result, which is null when the line is refused. These tests only inspect
    // a trigger and do not switch it on.
    std::unique_ptr<MissionTrigger> Trigger(const char* keyword, const Args& args = {}) {
        return MissionManager::Instance().CreateMissionTrigger(InternName(keyword), args, nullptr);
    }
};

TEST_F(MissionFactoryTest, KeywordsAreFoundWhateverTheirCase) {
    EXPECT_EQ(MissionManager::ActionKeywords().size(), MissionManager::kActionKeywordCount);
    EXPECT_EQ(MissionManager::TriggerKeywords().size(), MissionManager::kTriggerKeywordCount);
    auto skip = Trigger("Skip_Forward");
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->IsSkipForward());
    // The trigger carries the lower-case keyword, not the spelling the line used.
    EXPECT_EQ(skip->mName, InternName("skip_forward"));
    // The action is a temporary that dies at the end of this check, so only the outcome of the
    // cast is used and the pointer is not kept.
    EXPECT_NE(dynamic_cast<MissionActionSetHealth*>(Action("SET_HEALTH", {"50"}).get()), nullptr);
    auto armour = Trigger("Change_Armor", {"med"});
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->mName, InternName("change_armor"));

    EXPECT_EQ(Trigger("foo"), nullptr);
    EXPECT_EQ(log.Count("Error, MissionManager, CreateMissionTrigger, Unknown trigger type 'foo'."),
              1);
    EXPECT_EQ(Action("bar", {}), nullptr);
    EXPECT_EQ(log.Count("Unknown action type 'bar'."), 1);
}

TEST_F(MissionFactoryTest, OnlyTheExactTrainingPrefixMakesATrainingMission) {
    // One name fits. "TRAINING_b" fails on case alone, and "train_c" stops short of the full
    // "training_" prefix.
    const std::vector<StringRef> names = {InternName("training_a"), InternName("TRAINING_b"),
                                          InternName("train_c")};
    std::vector<StringRef> training;
    MissionManager::SelectTrainingMissionNames(names, training);
    EXPECT_EQ(training, (std::vector<StringRef>{InternName("training_a")}));
}

// What each action line builds, or that it builds nothing.
TEST_F(MissionFactoryTest, ActionArgumentsAreCheckedBeforeAnythingIsBuilt) {
    struct Case {
        const char* keyword;
        Args args;
        bool built;
    };
    // Rows come in near pairs that differ in one respect. "w ff00 1 2" makes a flat waypoint, but
    // create_waypoint3d refuses the same words because it needs a third coordinate; "zz" fails as
    // a colour because it has no hex digits. Extra words are not treated alike: set_health and
    // add_objective refuse them, remove_objective and cancel ignore them.
    const Case cases[] = {
        {"set_health", {"50"}, true},
        {"set_health", {"50", "60"}, false},
        {"set_armor", {"lots"}, false},
        {"add_objective", {"one"}, false},
        {"add_objective", {"one", "@text", "three"}, false},
        {"add_objective", {"one", "@text"}, true},
        {"remove_objective", {"one", "extra"}, true},
        {"goto", {}, false},
        {"chat", {}, false},
        {"create_waypoint", {"w", "zz", "1", "2"}, false},
        {"create_waypoint", {"w", "ff00", "1"}, false},
        {"create_waypoint", {"w", "ff00", "1", "2"}, true},
        {"create_waypoint3d", {"w", "ff00", "1", "2"}, false},
        {"change_zone", {"moon"}, false},
        {"change_zone", {"Shooting_Zone"}, true},
        {"cancel", {"ignored"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Empire 2 differs from the helper's default of 4, so the mEmpire check below proves that
        // the value was handed on.
        auto action = Action(c.keyword, c.args, 2);
        EXPECT_EQ(action != nullptr, c.built);
        // The rows that expect a refusal come back null, and EXPECT_EQ does not leave the loop, so
        // the pointer has to be tested before it is read.
        if (action != nullptr) {
            EXPECT_EQ(action->mEmpire, 2);
        }
    }
    // The surplus word is dropped: the objective's name is the first word alone.
    auto removal = Action("remove_objective", {"one", "extra"});
    EXPECT_EQ(static_cast<MissionActionObjective&>(*removal).mName, InternName("one"));
    // Booleans are "true" or "1" exactly.
    for (const auto& [word, shown] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"true", true}, {"True", false}, {"yes", false}}) {
        auto chat = Action("chat", {"@hello", word});
        EXPECT_EQ(static_cast<MissionActionChat&>(*chat).mHudMessage, shown) << word;
    }
    auto help = Action("timed_help", {"intro"});
    EXPECT_TRUE(static_cast<MissionActionTimedHelp&>(*help).mFlag);
    // Numbers read as the "C" forms, blanks first and text after ignored.
    auto health = Action("set_health", {"  12.5kg"});
    // Reading skips the two blanks, takes 12.5 and stops at the "k". A word with no number at its
    // start, such as "lots" in the table above, refuses the whole line instead.
    EXPECT_FLOAT_EQ(static_cast<MissionActionSetHealth&>(*health).mValue, 12.5f);
}

TEST_F(MissionFactoryTest, NearestWaypointCandidatesSkipGroupsThatDoNotRead) {
    // After the name and the colour the words are taken in pairs: (1, 2) and (3, 4) are kept,
    // while ("x", 6) is dropped without refusing the line. That leaves two candidates, the second
    // starting at x = 3.
    auto kept = Action("create_waypoint_nearest", {"w", "ff", "1", "2", "3", "4", "x", "6"});
    ASSERT_NE(kept, nullptr);
    const auto& waypoint = static_cast<MissionActionCreateWaypoint&>(*kept);
    ASSERT_EQ(waypoint.mCandidates.size(), 2u);
    EXPECT_FLOAT_EQ(waypoint.mCandidates[1].x, 3.0f);
    EXPECT_EQ(waypoint.mColour, 0xFFu);
    // The 3 has no partner to make a pair, so only (1, 2) counts.
    auto single = Action("create_waypoint_nearest", {"w", "ff", "1", "2", "3"});
    EXPECT_EQ(static_cast<MissionActionCreateWaypoint&>(*single).mCandidates.size(), 1u);
    // The 3D form groups by three, so the six numbers give (1, 2, 3) and (4, 5, 6).
    auto three = Action("create_waypoint3d_nearest", {"w", "ff", "1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(static_cast<MissionActionCreateWaypoint&>(*three).mCandidates.size(), 2u);
}

TEST_F(MissionFactoryTest, TriggerArgumentsDecideWhetherATriggerIsBuilt) {
    EXPECT_NE(Trigger("player_battle_rank", {"5"}), nullptr);
    EXPECT_EQ(Trigger("player_battle_rank", {}), nullptr);
    EXPECT_EQ(Trigger("player_command_rank", {"high"}), nullptr);
    // Unknown certs are skipped one by one and the trigger is refused only when none is left,
    // which is why the same unknown word does no harm beside "medium_assault" in the next check.
    EXPECT_EQ(Trigger("player_cert", {"no_such_cert"}), nullptr);
    EXPECT_NE(Trigger("player_cert", {"no_such_cert", "medium_assault"}), nullptr);
    auto global = Trigger("ui_map_zoom_in", {"extra"});
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(static_cast<MissionTriggerGlobalObserver&>(*global).mCode, 288u);
    // Every keyword of the language is watched by this client: none is
    // left out as unsupported (a line may still be invalid).
    EXPECT_NE(Trigger("load_inventory_favorite"), nullptr);
    // Built without arguments, a keyword that needs some gives null. The result is therefore
    // thrown away and only the log is judged afterwards.
    for (StringRef keyword : MissionManager::TriggerKeywords()) {
        (void)Trigger(keyword.c_str());
    }
    EXPECT_EQ(log.Count("is not supported by this client."), 0);
    // The implant triggers take a missing or unknown implant as any.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"no_such_implant"}, {"surge"}}) {
        auto implant = Trigger("implant_remove", args);
        ASSERT_NE(implant, nullptr);
        // The size is tested first because the empty list has no args[0]. Only "surge" expects a
        // definite type, 9; the other two lists expect kAnyImplant.
        EXPECT_EQ(static_cast<MissionTriggerImplant&>(*implant).GetImplantType(),
                  args.size() == 1 && args[0] == "surge" ? 9 : MissionTriggerImplant::kAnyImplant);
    }
}

// The suit words of "change_armor": the heavy suit needs exactly its
// variant, "any" in any case is every suit, an unknown word the default.
TEST_F(MissionFactoryTest, ArmourLinesNeedTheHeavySuitsVariant) {
    struct Case {
        Args args;
        bool built;
        const char* described;
    };
    // The description shows what was understood, not what was written: "med whatever" loses its
    // second word, "ANY" comes out in lower case and "robe" turns into "def". "hev" is refused
    // with no variant and also with one word too many.
    const Case cases[] = {
        {{"hev"}, false, ""},
        {{"hev", "air", "more"}, false, ""},
        {{}, false, ""},
        {{"hev", "veh"}, true, "change_armor: hev veh"},
        {{"med", "whatever"}, true, "change_armor: med"},
        {{"ANY"}, true, "change_armor: any"},
        {{"robe"}, true, "change_armor: def"},
    };
    for (const Case& c : cases) {
        auto trigger = Trigger("change_armor", c.args);
        EXPECT_EQ(trigger != nullptr, c.built) << c.described;
        if (trigger != nullptr) {
            std::string text;
            // The text is a fresh string for each row, so nothing of an earlier description can be
            // left in it.
            trigger->Describe(text);
            EXPECT_EQ(text, c.described);
        }
    }
    // The refused rows count as invalid lines, not as a keyword the client cannot watch.
    EXPECT_EQ(log.Count("not supported"), 0);
}

TEST_F(MissionFactoryTest, SkipTriggersAreRefusedAsGlobalTriggers) {
    Player();
    // Both triggers stand before the first mission_step, which makes them global. The unknown
    // action stands inside the step, so the script covers a bad line in either place.
    Write("global_skip",
          "mission_trigger skip_back\nmission_action complete\n"
          "mission_trigger nonsense\nmission_action complete\n"
          "mission_step start\nmission_action nonsense_action\n");
    // None of the three bad lines keeps the mission from starting.
    ASSERT_EQ(Start("global_skip"), Mission::kStarted);
    Mission* mission = GetActiveMission();
    EXPECT_TRUE(mission->GetGlobalTriggers().empty());
    EXPECT_EQ(log.Count("<skip_forward> and <skip_back> are not allowed as global triggers!"), 1);
    EXPECT_EQ(log.Count("Unknown trigger type 'nonsense'."), 1);
    EXPECT_EQ(log.Count("Unknown action type 'nonsense_action'."), 1);
    // The step itself survives; it has merely lost its only action.
    EXPECT_TRUE(mission->FindStep(InternName("start"))->mEntryActions.empty());
}

}  // namespace
