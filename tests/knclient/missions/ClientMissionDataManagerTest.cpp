#include "knclient/missions/ClientMissionDataManager.h"

#include <gtest/gtest.h>

#include "core/AsciiDatabaseReader.h"
#include "core/CommandParser.h"
#include "support/TempFolder.h"

namespace {

class ClientMissionDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { AsciiDatabaseReader::SetLooseText(true); }
    void TearDown() override { AsciiDatabaseReader::SetLooseText(savedLoose); }

    bool savedLoose = AsciiDatabaseReader::IsLooseText();
    CommandParser parser;
    TempFolder root;
};

TEST_F(ClientMissionDataManagerTest, SharedLinesAndDefaults) {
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
    EXPECT_EQ(manager.GetMissionNames(names), 2);

    const ClientMissionData* basic = manager.GetMission(InternName("basic"));
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->mEmpire, 3);
    EXPECT_EQ(basic->mBattleRank, 1u);
    EXPECT_EQ(basic->mCommandRank, 0u);
    EXPECT_EQ(basic->mVersion, 0u);
    EXPECT_EQ(basic->mCertifications.count(), 2u);
    EXPECT_TRUE(basic->mCertifications.test(1));
    EXPECT_TRUE(basic->mCertifications.test(2));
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
    EXPECT_EQ(manager.GetLoadedCount(), 2u);
}

TEST_F(ClientMissionDataManagerTest, ScriptLinesAttachToTheNearestTriggerOrStep) {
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
    EXPECT_EQ(mission->mDescription, InternName("@mission_script_desc"));

    ASSERT_EQ(mission->mGlobalTriggers.size(), 1u);
    const MissionTriggerRecord& timer = *mission->mGlobalTriggers[0];
    EXPECT_EQ(timer.mType, InternName("timer"));
    EXPECT_EQ(timer.mArguments, (std::vector<std::string>{"30"}));
    ASSERT_EQ(timer.mActions.size(), 1u);
    EXPECT_EQ(timer.mActions[0]->mEmpire, 2);

    ASSERT_EQ(mission->mSteps.size(), 2u);
    const MissionStepRecord& start = *mission->mSteps.at(InternName("start"));
    ASSERT_EQ(start.mActions.size(), 1u);
    EXPECT_EQ(start.mActions[0]->mArguments, (std::vector<std::string>{"hello", "two words"}));
    EXPECT_EQ(start.mActions[0]->mEmpire, MissionActionRecord::kAnyEmpire);
    ASSERT_EQ(start.mTriggers.size(), 1u);
    ASSERT_EQ(start.mTriggers[0]->mActions.size(), 1u);
    EXPECT_EQ(start.mTriggers[0]->mActions[0]->mType, InternName("goto_step"));
    // The step line ended the action; the empire line after it went nowhere.
    EXPECT_EQ(start.mTriggers[0]->mActions[0]->mEmpire, MissionActionRecord::kAnyEmpire);
    EXPECT_TRUE(mission->mSteps.at(InternName("done"))->mActions.empty());
}

}  // namespace
