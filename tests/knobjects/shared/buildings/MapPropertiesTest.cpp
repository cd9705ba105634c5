/*
 * Feeds text keys and values to MapProperties and checks the typed fields, maps and lists they end
 * up in. The plain tests work on one record by hand through SetMapKey and read its public members
 * back, while HasRawText shows whether a key stayed behind as unparsed text. The parameterised
 * test goes through a database instead, where a child entry's keys land on top of its parent's.
 * Steps within a test build on one record, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "knobjects/shared/buildings/MapProperties.h"
#include "support/GameObjectsFixture.h"

namespace {

// Goes through the generic SetProperty, so a test takes the same text route for numbers, flags,
// names and lists. Interned names match without regard to letter case, hence "CELLSY" reaches
// cellsY below.
void SetMapKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

// Only the found flag matters here; the text itself is dropped. False means that the record took
// the key for itself, even if it then threw the value away as malformed.
bool HasRawText(const Properties& record, const char* key) {
    std::string text;
    return record.GetPropertyText(InternName(key), text);
}

TEST(MapProperties, AnEmptyEntryHasTheDefaults) {
    MapProperties map;
    EXPECT_EQ(map.cellsX, 40u);
    EXPECT_EQ(map.cellsY, 40u);
    EXPECT_EQ(map.mapWidth, 8192.0f);
    EXPECT_EQ(map.mapHeight, 8192.0f);
    EXPECT_EQ(map.mapUIWidth, 0.0f);
    EXPECT_EQ(map.mapUIHeight, 0.0f);
    EXPECT_EQ(map.mapMediumResScaleFactor, 1.0f);
    EXPECT_EQ(map.mapOffsetX, 0.0f);
    EXPECT_EQ(map.tacticsInfluenceRangeUpperLimit, 1536.0f);
    EXPECT_EQ(map.tacticsInfluenceStrengthUpperLimit, 133.0f);
    EXPECT_EQ(map.vehiclePowerWarningDistance, 250.0f);
    EXPECT_EQ(map.vehiclePowerCriticalDistance, 175.0f);
    EXPECT_EQ(map.vehiclePowerLostDistance, 100.0f);
    EXPECT_FALSE(map.TestMapFlag(MapProperties::kMapPositionsWrap));
    EXPECT_TRUE(map.TestMapFlag(MapProperties::kPvp));
    EXPECT_TRUE(map.TestMapFlag(MapProperties::kHasTfdb));
    EXPECT_TRUE(map.capitolBuildingName.IsEmpty());
    EXPECT_TRUE(map.buildingOwners.empty());
    EXPECT_TRUE(map.ctfBuildings.empty());
    EXPECT_TRUE(map.buildingLinks.empty());
    EXPECT_TRUE(map.warpgates.empty());
    EXPECT_TRUE(map.warpgateOverrides.empty());
    for (const Vector3d& spawn : map.spawnPositions) {
        EXPECT_EQ(spawn.x, 0.0f);
        EXPECT_EQ(spawn.z, 0.0f);
    }
}

TEST(MapProperties, PlainKeysFillTheirFields) {
    MapProperties map;
    SetMapKey(map, "cellsX", "64");
    SetMapKey(map, "CELLSY", "32");
    SetMapKey(map, "mapOffsetX", "-1024.5");
    SetMapKey(map, "mapWidth", "wide");  // no number: unchanged
    SetMapKey(map, "mapPositionsWrap", "true");
    SetMapKey(map, "pvp", "0");
    SetMapKey(map, "has_tfdb", "maybe");  // no boolean word: unchanged
    SetMapKey(map, "capitol_building_name", "Zeus");
    SetMapKey(map, "tactics_influence_strength_upper_limit", "150");
    SetMapKey(map, "num_orbital_shuttles", "2");
    EXPECT_EQ(map.cellsX, 64u);
    EXPECT_EQ(map.cellsY, 32u);
    EXPECT_EQ(map.mapOffsetX, -1024.5f);
    EXPECT_EQ(map.mapWidth, 8192.0f);
    // Comparing the whole word also catches stray bits: wrap was switched on, pvp cleared by "0",
    // and has_tfdb kept its default because "maybe" is ignored.
    EXPECT_EQ(map.mapFlags,
              (1u << MapProperties::kMapPositionsWrap) | (1u << MapProperties::kHasTfdb));
    EXPECT_EQ(map.capitolBuildingName, InternName("zeus"));
    EXPECT_EQ(map.tacticsInfluenceStrengthUpperLimit, 150.0f);
    // A key with its own field leaves no text copy, whereas one without a field, such as
    // num_orbital_shuttles, stays readable as the text it came with.
    EXPECT_FALSE(HasRawText(map, "cellsX"));
    std::string shuttles;
    ASSERT_TRUE(map.GetPropertyText(InternName("num_orbital_shuttles"), shuttles));
    EXPECT_EQ(shuttles, "2");
}

TEST(MapProperties, BuildingOwnersAreSetReplacedAndRemoved) {
    MapProperties map;
    SetMapKey(map, "building1", "Vellan AU");
    SetMapKey(map, "building2", "Dunmor ol");
    SetMapKey(map, "building3", "Quarn");  // one word: nothing
    // The size is asserted before the lookups because operator[] adds a missing name with 0, which
    // is also the value for AU.
    ASSERT_EQ(map.buildingOwners.size(), 2u);
    EXPECT_EQ(map.buildingOwners[InternName("vellan")], 0);
    EXPECT_EQ(map.buildingOwners[InternName("dunmor")], 1);
    // Owners are keyed by the building's name and not by the number in the key, so building4
    // replaces what building2 set: Dunmor goes from 1 (OL) to 2 (ZU).
    SetMapKey(map, "building4", "Dunmor ZU");
    EXPECT_EQ(map.buildingOwners[InternName("dunmor")], 2);
    // An unknown empire word removes the building's entry. Only Dunmor is left, and count() is
    // used for Vellan since operator[] would put it back.
    SetMapKey(map, "building5", "Vellan XX");
    EXPECT_EQ(map.buildingOwners.count(InternName("vellan")), 0u);
    EXPECT_EQ(map.buildingOwners.size(), 1u);
}

TEST(MapProperties, CtfBuildingsAndLinksAreStoredOnce) {
    MapProperties map;
    SetMapKey(map, "building_ctf_1", "Vellan");
    SetMapKey(map, "building_ctf_2", "Quarn");
    // Differs from the first entry only in case, so it is a duplicate; the list keeps the order of
    // first appearance.
    SetMapKey(map, "building_ctf_3", "VELLAN");
    EXPECT_EQ(map.ctfBuildings,
              (std::vector<StringRef>{InternName("vellan"), InternName("quarn")}));

    SetMapKey(map, "building_link_1", "Vellan Quarn");
    // A link has no direction: the reversed pair counts as the one already stored, which keeps its
    // first orientation.
    SetMapKey(map, "building_link_2", "Quarn Vellan");
    SetMapKey(map, "building_link_3", "Vellan Quarn Dunmor");  // three words: nothing
    SetMapKey(map, "building_link_4", "Vellan Dunmor");
    ASSERT_EQ(map.buildingLinks.size(), 2u);
    EXPECT_EQ(map.buildingLinks[0], std::make_pair(InternName("vellan"), InternName("quarn")));
    EXPECT_EQ(map.buildingLinks[1], std::make_pair(InternName("vellan"), InternName("dunmor")));
    // The key has the right form and only its value is malformed, so it is swallowed and not kept
    // as raw text.
    EXPECT_FALSE(HasRawText(map, "building_link_3"));
}

TEST(MapProperties, WarpgatesTakeThreeOrFourWords) {
    MapProperties map;
    // The words are the gate's own name, the far zone code and the far building. With no fourth
    // word the empire is 3, which lies outside the three empires 0 to 2.
    SetMapKey(map, "warpgate1", "WG_Tarsen_to_Morvek z1 WG_Morvek_to_Tarsen");
    const StringRef gate = InternName("WG_Tarsen_to_Morvek");
    ASSERT_EQ(map.warpgates.count(gate), 1u);
    EXPECT_EQ(map.warpgates[gate].empire, 3);
    EXPECT_EQ(map.warpgates[gate].farZoneCode, InternName("z1"));

    // The same first word means the same map entry, so all its values are replaced and the size
    // stays 1. The fourth word OL gives empire 1.
    SetMapKey(map, "warpgate2", "WG_Tarsen_to_Morvek home2 Gate_Home OL");
    ASSERT_EQ(map.warpgates.size(), 1u);
    EXPECT_EQ(map.warpgates[gate].farZoneCode, InternName("home2"));
    EXPECT_EQ(map.warpgates[gate].farBuildingName, InternName("gate_home"));
    EXPECT_EQ(map.warpgates[gate].empire, 1);

    SetMapKey(map, "warpgate3", "only two");
    SetMapKey(map, "warpgate4", "a b c d e");
    EXPECT_EQ(map.warpgates.size(), 1u);

    // Overrides live in a map of their own under the same gate name. The ordinary entry must still
    // say home2 afterwards.
    SetMapKey(map, "warpgate_override1", "WG_Tarsen_to_Morvek z4 Gate_Four zu");
    ASSERT_EQ(map.warpgateOverrides.size(), 1u);
    EXPECT_EQ(map.warpgateOverrides[gate].empire, 2);
    EXPECT_EQ(map.warpgates[gate].farZoneCode, InternName("home2"));
}

TEST(MapProperties, SpawnKeysNameAnEmpire) {
    MapProperties map;
    // The suffix picks the index, in either case: au is 0 and zu is 2. The value is read as x, y
    // and z.
    SetMapKey(map, "spawn_zu", "1 2 3");
    SetMapKey(map, "spawn_AU", "4 5 6");
    // An unknown suffix is dropped altogether: no position changes and no raw text remains.
    SetMapKey(map, "spawn_xx", "7 8 9");
    EXPECT_EQ(map.spawnPositions[2].x, 1.0f);
    EXPECT_EQ(map.spawnPositions[2].z, 3.0f);
    EXPECT_EQ(map.spawnPositions[0].y, 5.0f);
    EXPECT_EQ(map.spawnPositions[1].x, 0.0f);
    EXPECT_FALSE(HasRawText(map, "spawn_xx"));
}

// A numbered prefix claims a key only if a digit follows it. Otherwise the key falls through to
// the raw texts, unlike a numbered key with a bad value, which vanishes.
TEST(MapProperties, PrefixesWithoutADigitAreOrdinaryKeys) {
    MapProperties map;
    SetMapKey(map, "buildingx", "Vellan AU");
    SetMapKey(map, "building_ctf_", "Vellan");
    SetMapKey(map, "mapNameOffset_Vellan", "10 -4");
    EXPECT_TRUE(map.buildingOwners.empty());
    EXPECT_TRUE(map.ctfBuildings.empty());
    EXPECT_TRUE(HasRawText(map, "buildingx"));
    EXPECT_TRUE(HasRawText(map, "building_ctf_"));
    EXPECT_TRUE(HasRawText(map, "mapNameOffset_Vellan"));
}

using Entry = GameObjectsDatabase::Entry;

class MapRecordsTest : public PropertiesTestBase {};

TEST_P(MapRecordsTest, AMapEntryAddsToItsParentsLists) {
    database.Add("map_base", Entry{"",
                                   {{"type", "map"},
                                    {"building1", "Vellan AU"},
                                    {"building_link_1", "Vellan Quarn"},
                                    {"cellsX", "20"}}});
    // Relies on the parent's keys being applied first. "Vellan XX" then removes the inherited
    // owner, the reversed link is a duplicate and the Dunmor link is new, which makes two links,
    // and cellsX 50 overrides 20.
    database.Add("map07", Entry{"map_base",
                                {{"building2", "Vellan XX"},
                                 {"building_link_2", "Quarn Vellan"},
                                 {"building_link_3", "Quarn Dunmor"},
                                 {"cellsX", "50"}}});
    database.Add("not_a_map", Entry{"", {{"type", "building"}}});
    Open();
    MapProperties* map = manager->FindMapProperties(InternName("MAP07"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->cellsX, 50u);
    EXPECT_TRUE(map->buildingOwners.empty());
    EXPECT_EQ(map->buildingLinks.size(), 2u);
    // An entry of another type and a name that does not exist both answer null.
    EXPECT_EQ(manager->FindMapProperties(InternName("not_a_map")), nullptr);
    EXPECT_EQ(manager->FindMapProperties(InternName("map99")), nullptr);
}

// Runs the fixture's tests once per bool, so both forms of the database must give the same
// results; the lambda puts the form in the test name.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, MapRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
