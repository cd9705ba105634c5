/*
 * Checks that the properties manager hands out a record only through the finders meant for its
 * class, and that a child record merges correctly with its parent. Each test fills the database,
 * calls Open and then queries the manager by interned name. A finder answers null when the record
 * exists but belongs to another class, so most finders are tried with both a fitting and an
 * unfitting record. The whole suite runs twice, once for loose and once for compiled records, and
 * both must give the same answers.
 */
#include <gtest/gtest.h>

#include "support/GameObjectsFixture.h"

namespace {

using Entry = GameObjectsDatabase::Entry;

class FacilityRecordFindersTest : public PropertiesTestBase {};

TEST_P(FacilityRecordFindersTest, EachFinderServesItsOwnClassOnly) {
    // Each row is a record name and the value of its type key. The type decides which finders
    // accept the record; the name is only the handle used for the queries below.
    const char* const kinds[][2] = {
        {"t_recharge", "recharge_terminal"},
        {"t_capture", "capture_terminal"},
        {"t_cradle", "zure_cradle_class"},
        {"t_main", "main_terminal"},
        {"t_shield", "shield_generator"},
        {"o_ball", "ball"},
        {"o_flag", "capture_flag"},
        {"o_module", "zure_module_class"},
        {"o_receptacle", "zure_receptacle_class"},
        {"o_gate", "warpgate"},
        {"o_spawn", "spawn_point"},
        {"o_player_spawn", "spawn_player"},
        {"o_tube", "respawn_tube"},
        {"o_shifter", "shifter"},
        {"o_sensor_shield", "sensor_shield"},
        {"o_cloud", "radiation_cloud"},
        {"o_motion", "motion_alarm_sensor_dest"},
        {"o_mine", "he_mine"},
        {"o_building", "building"},
        {"o_map", "map"},
    };
    for (const auto& kind : kinds) {
        database.Add(kind[0], Entry{"", {{"type", kind[1]}}});
    }
    // The records go in before Open, and the manager is used only after it.
    Open();
    auto n = [](const char* name) { return InternName(name); };
    PropertiesManager& m = *manager;

    // The general terminal finder also serves capture and main terminals, which have narrower
    // finders of their own. A shield generator does not count as a terminal here.
    EXPECT_NE(m.FindTerminalProperties(n("t_recharge")), nullptr);
    EXPECT_NE(m.FindTerminalProperties(n("t_capture")), nullptr);
    EXPECT_NE(m.FindTerminalProperties(n("t_main")), nullptr);
    EXPECT_EQ(m.FindTerminalProperties(n("t_shield")), nullptr);
    EXPECT_EQ(m.FindTerminalProperties(n("o_gate")), nullptr);
    EXPECT_NE(m.FindCaptureTerminalProperties(n("t_capture")), nullptr);
    // The cradle type has no finder of its own in this list; the capture terminal finder accepts
    // it.
    EXPECT_NE(m.FindCaptureTerminalProperties(n("t_cradle")), nullptr);
    EXPECT_EQ(m.FindCaptureTerminalProperties(n("t_recharge")), nullptr);
    EXPECT_NE(m.FindMainTerminalProperties(n("t_main")), nullptr);
    EXPECT_EQ(m.FindMainTerminalProperties(n("t_capture")), nullptr);
    EXPECT_NE(m.FindShieldGeneratorProperties(n("t_shield")), nullptr);
    EXPECT_EQ(m.FindShieldGeneratorProperties(n("t_main")), nullptr);

    // Balls, flags and modules are tested against each other because a ball lookup must not pick
    // up the other two kinds.
    EXPECT_NE(m.FindBallProperties(n("o_ball")), nullptr);
    EXPECT_EQ(m.FindBallProperties(n("o_flag")), nullptr);
    EXPECT_EQ(m.FindBallProperties(n("o_module")), nullptr);
    EXPECT_NE(m.FindZureModuleProperties(n("o_module")), nullptr);
    EXPECT_EQ(m.FindZureModuleProperties(n("o_ball")), nullptr);
    EXPECT_NE(m.FindZureReceptacleProperties(n("o_receptacle")), nullptr);
    EXPECT_EQ(m.FindZureReceptacleProperties(n("o_module")), nullptr);
    EXPECT_NE(m.FindWarpgateProperties(n("o_gate")), nullptr);
    EXPECT_EQ(m.FindWarpgateProperties(n("o_building")), nullptr);
    EXPECT_NE(m.FindSpawnPointProperties(n("o_spawn")), nullptr);
    // Both spawn point types share one finder, while the respawn tube is kept apart in both
    // directions.
    EXPECT_NE(m.FindSpawnPointProperties(n("o_player_spawn")), nullptr);
    EXPECT_EQ(m.FindSpawnPointProperties(n("o_tube")), nullptr);
    EXPECT_NE(m.FindSpawnTubeProperties(n("o_tube")), nullptr);
    EXPECT_EQ(m.FindSpawnTubeProperties(n("o_spawn")), nullptr);
    EXPECT_NE(m.FindShifterProperties(n("o_shifter")), nullptr);
    EXPECT_EQ(m.FindShifterProperties(n("o_cloud")), nullptr);
    EXPECT_NE(m.FindSensorShieldProperties(n("o_sensor_shield")), nullptr);
    EXPECT_EQ(m.FindSensorShieldProperties(n("t_shield")), nullptr);
    EXPECT_NE(m.FindMotionSensorProperties(n("o_motion")), nullptr);
    EXPECT_EQ(m.FindMotionSensorProperties(n("o_mine")), nullptr);
    EXPECT_NE(m.FindBuildingProperties(n("o_building")), nullptr);
    EXPECT_EQ(m.FindBuildingProperties(n("o_map")), nullptr);
    EXPECT_NE(m.FindMapProperties(n("o_map")), nullptr);
    EXPECT_EQ(m.FindMapProperties(n("o_building")), nullptr);
    // Radiation clouds and mines are served by their own getters.
    EXPECT_NE(m.GetRadiationCloudProperties(n("o_cloud")), nullptr);
    EXPECT_NE(m.GetHEMineProperties(n("o_mine")), nullptr);
    // A name that no record carries gives null too, so callers can't tell an unknown name from a
    // record of the wrong class.
    EXPECT_EQ(m.FindTerminalProperties(n("no_such_type")), nullptr);
}

TEST_P(FacilityRecordFindersTest, AChildTerminalStopsSellingWhatItsParentSold) {
    database.Add("term_base", Entry{"",
                                    {{"type", "recharge_terminal"},
                                     {"forsale_rifle", "ordertype_weapon armorID_2"},
                                     {"forsale_pistol", "ordertype_weapon"},
                                     {"can_repair_avatar_armor", "true"}}});
    // The child drops the rifle its parent sold. Its nosale list also names a shotgun that the
    // parent never offered, which must do no harm. The pistol is listed again with nothing but an
    // armor id.
    database.Add("term_child", Entry{"term_base",
                                     {{"nosale", "rifle shotgun"},
                                      {"forsale_pistol", "armorID_4"},
                                      {"terminal_charge_time", "5000"}}});
    Open();
    TerminalProperties* terminal = manager->FindTerminalProperties(InternName("term_child"));
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->FindSaleInfo(InternName("rifle")), nullptr);
    // Sale entries merge key by key. The order type "weapon" comes from the parent's pistol entry
    // and the armor id 4 from the child's, so listing an item again does not wipe what was
    // inherited.
    const TerminalSaleInfo* pistol = terminal->FindSaleInfo(InternName("pistol"));
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->orderType, InternName("weapon"));
    EXPECT_EQ(pistol->armorId, 4);
    // The repair flag is set only in the parent, so finding it here proves that plain flags are
    // inherited as well.
    EXPECT_TRUE(terminal->TestTerminalFlag(TerminalProperties::kCanRepairAvatarArmor));
    EXPECT_EQ(terminal->terminalChargeTime, 5000);
    // The type name is the one key that must not be inherited: it stays the child's own.
    EXPECT_EQ(terminal->typeName, InternName("term_child"));
}

// The parameter true gives the run named Loose and false the one named Compiled, so a failing
// test's name tells which form of the records broke.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, FacilityRecordFindersTest,
                         ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
