/*
 * Writes small mission list files into a temporary folder, lets ClientMissionDataManager read
 * them, and checks the records it hands back. The fixture tests move from single field lines and
 * their defaults, through the nesting of steps, triggers and actions, to lines that have nothing
 * to attach to. They also read the log, because a refused line shows up there and not in a record.
 * Loading depends on process-wide state, the loose-text switch and in the last test the
 * DataBaseManager instance, so each test puts back what it changed.
 */
#include "knclient/missions/ClientMissionDataManager.h"

#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/ui/StringTable.h"
#include "support/AssetTestFolder.h"
#include "support/TempFolder.h"

namespace {

// The loose-text switch is static and would leak into later tests of the same process. TearDown
// runs even when an ASSERT leaves a test body early, so the saved value comes back in that case
// too.
class ClientMissionDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { AsciiDatabaseReader::SetLooseText(true); }
    void TearDown() override { AsciiDatabaseReader::SetLooseText(savedLoose); }

    // Read while the fixture is constructed, which gtest finishes before it calls SetUp. Saving it
    // after SetUp's call would record true and lose the earlier setting.
    bool savedLoose = AsciiDatabaseReader::IsLooseText();
    CommandParser parser;
    TempFolder root;
    objtest::LogCapture capture;
    missiontest::MissionLogReader log;
};

TEST_F(ClientMissionDataManagerTest, SharedLinesAndDefaults) {
    // Usable and unusable words share these lines on purpose: one bad word must cost only itself,
    // not the rest of its line or the record. There is no battle rank, command rank or description
    // line, so those three fields show their defaults.
    root.Write("missions/missions_basic.lst",
               "mission_begin basic\n"
               "mission_version seven\n"
               "mission_certs medium_assault no_such_cert heavy_assault\n"
               "mission_zones z10 zz99 Z4\n"
               "mission_prerequisites intro\n"
               "mission_battle_xp 100\nmission_command_xp 5\nmission_award medal\n"
               "mission_empire\n"
               "mission_end\n");
    root.Write("missions/missions_ol.lst",
               "mission_begin ol\nmission_empire OL\nmission_battle_rank 12\n"
               "mission_command_rank 2\nmission_version 3\nmission_zones qq\nmission_end\n");
    ClientMissionDataManager manager(root.Path());
    std::vector<StringRef> names;
    // Names are gathered from both list files, one mission each.
    EXPECT_EQ(manager.GetMissionNames(names), 2);

    const ClientMissionData* basic = manager.GetMission(InternName("basic"));
    ASSERT_NE(basic, nullptr);
    // An empire line without a word leaves 3, the value XX also gives in a later test; OL gives 1.
    EXPECT_EQ(basic->mEmpire, 3);
    EXPECT_EQ(basic->mBattleRank, 1u);
    EXPECT_EQ(basic->mCommandRank, 0u);
    // The word seven is not a number and reads as 0, while the 3 in the other file is kept.
    EXPECT_EQ(basic->mVersion, 0u);
    // Three certifications are listed but no_such_cert sets no bit. The count of 2 with bits 1 and
    // 2 set shows that no other bit was touched.
    EXPECT_EQ(basic->mCertifications.count(), 2u);
    EXPECT_TRUE(basic->mCertifications.test(1));
    EXPECT_TRUE(basic->mCertifications.test(2));
    // z10 and Z4 give 10 and 4: the letter's case does not matter and the order is that of the
    // line, not of the numbers. zz99 is skipped without ending the line, since Z4 behind it still
    // arrives.
    EXPECT_EQ(basic->mZones, (std::vector<int32_t>{10, 4}));
    ASSERT_EQ(basic->mPrerequisites.size(), 1u);
    EXPECT_TRUE(basic->mDescription.IsEmpty());

    const ClientMissionData* ol = manager.GetMission(InternName("ol"));
    ASSERT_NE(ol, nullptr);
    EXPECT_EQ(ol->mEmpire, 1);
    EXPECT_EQ(ol->mBattleRank, 12u);
    EXPECT_EQ(ol->mCommandRank, 2u);
    EXPECT_EQ(ol->mVersion, 3u);
    EXPECT_TRUE(ol->mZones.empty());

    EXPECT_EQ(manager.GetMission(InternName("missing")), nullptr);
    // Asking for an unknown name returns null and adds nothing to the loaded records.
    EXPECT_EQ(manager.GetLoadedCount(), 2u);
}

TEST_F(ClientMissionDataManagerTest, ScriptLinesAttachToTheNearestTriggerOrStep) {
    // An action goes to the trigger opened last, or to the step itself when no trigger has
    // followed the step line. So goto_step belongs to kill_type, show_text to the step start, and
    // fail_mission to the global timer.
    root.Write("missions/missions_script.lst",
               "mission_begin script\n"
               "mission_description \"@mission_script_desc\"\n"
               "mission_action orphan\n"
               "mission_trigger timer 30\n"
               "mission_action fail_mission now\n"
               "mission_action_empire ZU\n"
               "mission_step start\n"
               "mission_action show_text hello \"two words\"\n"
               "mission_trigger kill_type rifle\n"
               "mission_action goto_step done\n"
               "mission_step done\n"
               "mission_action_empire AU\n"
               "mission_end\n");
    ClientMissionDataManager manager(root.Path());
    const ClientMissionData* mission = manager.GetMission(InternName("script"));
    ASSERT_NE(mission, nullptr);
    // The quotes are gone, but the key is stored as written and not replaced by its text.
    EXPECT_EQ(mission->mDescription, InternName("@mission_script_desc"));

    // Only timer stands before the first step line. kill_type comes after one, so it belongs to
    // start and must not be counted here.
    ASSERT_EQ(mission->mGlobalTriggers.size(), 1u);
    const MissionTriggerRecord& timer = *mission->mGlobalTriggers[0];
    EXPECT_EQ(timer.mType, InternName("timer"));
    // Arguments exclude the type word and stay text: the 30 is not turned into a number at this
    // stage.
    EXPECT_EQ(timer.mArguments, (std::vector<std::string>{"30"}));
    // The orphan action came before the trigger line and is not handed on to it, so fail_mission
    // is alone here.
    ASSERT_EQ(timer.mActions.size(), 1u);
    EXPECT_EQ(timer.mActions[0]->mEmpire, 2);

    ASSERT_EQ(mission->mSteps.size(), 2u);
    const MissionStepRecord& start = *mission->mSteps.at(InternName("start"));
    ASSERT_EQ(start.mActions.size(), 1u);
    // Quotes join two words into one argument, so show_text has two arguments and not three.
    EXPECT_EQ(start.mActions[0]->mArguments, (std::vector<std::string>{"hello", "two words"}));
    EXPECT_EQ(start.mActions[0]->mEmpire, MissionActionRecord::kAnyEmpire);
    ASSERT_EQ(start.mTriggers.size(), 1u);
    ASSERT_EQ(start.mTriggers[0]->mActions.size(), 1u);
    EXPECT_EQ(start.mTriggers[0]->mActions[0]->mType, InternName("goto_step"));
    // The step line ended the action; the empire line after it went nowhere.
    EXPECT_EQ(start.mTriggers[0]->mActions[0]->mEmpire, MissionActionRecord::kAnyEmpire);
    EXPECT_TRUE(mission->mSteps.at(InternName("done"))->mActions.empty());
}

// Where each script line lands, and the filters and shared lines the
// records keep.
TEST_F(ClientMissionDataManagerTest, LinesLandWhereTheRecordStructurePutsThem) {
    root.Write("missions/missions_order.lst",
               "mission_begin order\n"
               "mission_empire XX\n"
               "mission_zones nowhere z4\n"
               "mission_trigger first_global\n"
               "mission_trigger second_global\n"
               "mission_step a\n"
               "mission_action entry_a\n"
               "mission_action_empire OL\n"
               "mission_trigger step_a_trigger\n"
               "mission_action of_trigger\n"
               "mission_step b\n"
               "mission_action entry_b\n"
               "mission_step a\n"
               "mission_action still_b\n"
               "mission_end\n");
    ClientMissionDataManager manager(root.Path());
    const ClientMissionData* mission = manager.GetMission(InternName("order"));
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->mEmpire, 3);
    EXPECT_EQ(mission->mZones, (std::vector<int32_t>{4}));
    // A trigger line directly after another starts a second trigger beside it; triggers do not
    // nest.
    ASSERT_EQ(mission->mGlobalTriggers.size(), 2u);
    EXPECT_EQ(mission->mGlobalTriggers[1]->mType, InternName("second_global"));

    const MissionStepRecord& a = *mission->mSteps.at(InternName("a"));
    ASSERT_EQ(a.mActions.size(), 1u);
    // OL is 1, and it lands on entry_a because that was the last action read before the empire
    // line.
    EXPECT_EQ(a.mActions[0]->mEmpire, 1);
    ASSERT_EQ(a.mTriggers.size(), 1u);
    ASSERT_EQ(a.mTriggers[0]->mActions.size(), 1u);
    // The OL filter stays with entry_a; a new action starts again with no filter.
    EXPECT_EQ(a.mTriggers[0]->mActions[0]->mEmpire, MissionActionRecord::kAnyEmpire);
    // A repeated step name keeps the first step and leaves the current one
    // as it was: the action after it is b's.
    const MissionStepRecord& b = *mission->mSteps.at(InternName("b"));
    ASSERT_EQ(b.mActions.size(), 2u);
    EXPECT_EQ(b.mActions[1]->mType, InternName("still_b"));
    // The script has a repeated step name and an unknown zone, yet neither leaves a HandleCommand
    // entry in the log.
    EXPECT_EQ(log.Count("HandleCommand"), 0);
}

// Lines without a place (no open record, an action before any step or
// trigger, an empire line without an action) are logged once each and
// change no record.
TEST_F(ClientMissionDataManagerTest, OrphanLinesAreLoggedOnceAndChangeNothing) {
    root.Write("missions/missions_kept.lst",
               "mission_begin kept\n"
               "mission_action too_early\n"
               "mission_action_empire AU\n"
               "mission_step start\n"
               "mission_action hello\n"
               "mission_end\n");
    ClientMissionDataManager manager(root.Path());
    const ClientMissionData* kept = manager.GetMission(InternName("kept"));
    ASSERT_NE(kept, nullptr);
    // Both early lines are reported, and the record is still completed with the step and action
    // that follow them.
    EXPECT_EQ(log.Count("'mission_action' line ignored"), 1);
    EXPECT_EQ(log.Count("'mission_action_empire' line ignored"), 1);
    EXPECT_TRUE(kept->mGlobalTriggers.empty());
    ASSERT_EQ(kept->mSteps.size(), 1u);
    EXPECT_EQ(kept->mSteps.begin()->second->mActions.size(), 1u);

    // A body after a repeated begin of a loaded name, as typed at the
    // console: every line is refused, no record changes.
    using Id = MissionDataManager::CommandId;
    // The record kept is already loaded, so the repeated begin does not reopen it. If it did, rank
    // 9, the step extra and the rest would show up in the checks below.
    const std::vector<std::pair<Id, const char*>> body = {
        {Id::kMissionBegin, "mission_begin kept"},
        {Id::kMissionBattleRank, "mission_battle_rank 9"},
        {Id::kMissionStep, "mission_step extra"},
        {Id::kMissionTrigger, "mission_trigger delay 5"},
        {Id::kMissionAction, "mission_action chat hi"},
        {Id::kMissionDescription, "mission_description other"},
        {Id::kMissionEnd, "mission_end"}};
    for (const auto& [id, line] : body) {
        // The id selects the command, while the word list still begins with the command's own
        // name.
        manager.HandleCommand(id, ArgList(line));
    }
    // The pointer fetched before these commands is read again here, so the checks look at the same
    // loaded record.
    EXPECT_EQ(kept->mBattleRank, 1u);
    EXPECT_EQ(kept->mSteps.size(), 1u);
    EXPECT_TRUE(kept->mGlobalTriggers.empty());
    EXPECT_TRUE(kept->mDescription.IsEmpty());
    // Seven lines go in and five such messages come out, as many as there are lines between the
    // begin and the end.
    EXPECT_EQ(log.Count("no mission record is open"), 5);
}

// Each mission's own string table joins the shared one.
TEST(MissionStringTables, EveryListedMissionLoadsItsTable) {
    AssetTestFolder folder;
    folder.Write("missions/missions_one.lst", "mission_begin one\nmission_end\n");
    folder.Write("missions/missions_two.lst", "mission_begin two\nmission_end\n");
    folder.Write("missions_one.str", "@mission_one=First steps\n");
    // The instance has to exist, with loose reads allowed, before LoadStringTables looks for the
    // plain .str file.
    DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
    ClientMissionDataManager manager(folder.Path());
    StringTable table;
    // Two missions are listed but only one has a .str file, so the result counts tables loaded and
    // a mission without one does not stop the others.
    EXPECT_EQ(manager.LoadStringTables(table), 1);
    EXPECT_EQ(std::u16string(table.Lookup("@mission_one")), u"First steps");
    // This test has no fixture to tidy up after it. Its checks are EXPECTs, so a failed one still
    // reaches this line.
    DataBaseManager::DestroyInstance();
}

}  // namespace
