/*
 * Checks that the two ways of turning a building name into a building type number agree. One way
 * is BaseTypeFromWord, which takes the word from a building record; the other is the map that
 * FillBuildingTypeNames fills, keyed by interned map object name. The first test compares sample
 * pairs of names through both, and the second compares the whole set of numbers in the map with
 * the expected range. Each test fills its own map, so they share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/text/StringRef.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knshare/zones/BuildingTypeNames.h"

namespace buildingtypetabletest {

// A building record's "basetype" word and the map object type name that
// places the same building must give the same building type through both
// entry points.
TEST(BuildingTypeTable, BaseTypeWordAndMapObjectNameAgree) {
    std::map<StringRef, int32_t> mapTypes;
    FillBuildingTypeNames(mapTypes);
    struct Case {
        const char* baseTypeWord;
        const char* mapObjectName;
        int32_t type;
    };
    // The two name columns differ where one building has several map objects. The _ol, _au and _zu
    // forms of orbital_building all give 6, and warpgate_cavern and hst both give 49. The cavern
    // types 26 to 31 and 34 to 41 have no row here; the second test covers them by number alone.
    const Case cases[] = {
        {"amp_station", "amp_station", 1},
        {"comm_station", "comm_station", 2},
        {"cryo_facility", "cryo_facility", 3},
        {"tech_plant", "tech_plant", 4},
        {"comm_station_dsp", "comm_station_dsp", 5},
        {"orbital_building", "orbital_building_ol", 6},
        {"orbital_building", "orbital_building_au", 6},
        {"orbital_building", "orbital_building_zu", 6},
        {"warpgate", "warpgate", 8},
        {"bridge_start", "bridge_start", 9},
        {"bridge_mid", "bridge_mid", 10},
        {"bridge_end", "bridge_end", 11},
        {"tower_a", "tower_a", 12},
        {"tower_b", "tower_b", 13},
        {"tower_c", "tower_c", 14},
        {"meeting_center", "meeting_center_ol", 15},
        {"meeting_center", "meeting_center_au", 15},
        {"meeting_center", "meeting_center_zu", 15},
        {"vr_training", "vr_training", 16},
        {"vt_building", "vt_building_ol", 17},
        {"virtual_training", "vt_building_au", 17},
        {"vt_building", "vt_building_zu", 17},
        {"bunker_gauntlet", "bunker_gauntlet", 18},
        {"bunker_lg", "bunker_lg", 19},
        {"bunker_sm", "bunker_sm", 20},
        {"vt_dropship", "vt_dropship", 21},
        {"vt_spawn", "vt_spawn", 22},
        {"vt_vehicle", "vt_vehicle", 23},
        {"vt_vehicle", "vt_air_vehicle", 23},
        {"cavern_bldg_a_ceiling", "ceiling_bldg_a", 24},
        {"cavern_bldg_a_ground", "ground_bldg_a", 25},
        {"cavern_bldg_e_ceiling", "ceiling_bldg_e", 32},
        {"cavern_bldg_e_ground", "ground_bldg_e", 33},
        {"cavern_bldg_j_ceiling", "ceiling_bldg_j", 42},
        {"cavern_bldg_j_ground", "ground_bldg_j", 43},
        {"cavern_bldg_z_ceiling", "ceiling_bldg_z", 44},
        {"cavern_bldg_z_ground", "ground_bldg_z", 45},
        {"zure_core", "zure_core", 46},
        {"zure_control_point", "zure_control_point", 47},
        {"zure_vehicle_station", "zure_vehicle_station", 48},
        {"warpgate_cavern", "warpgate_cavern", 49},
        {"hst", "hst", 49},
        {"redoubt", "redoubt", 50},
        {"warpgate_small", "warpgate_small", 51},
        {"warpgate_temp", "warpgate_temp", 52},
        {"vt_bfm_shed", "vt_bfm_shed", 53},
        {"vt_repair_silo", "vt_repair_silo", 54},
    };
    for (const Case& c : cases) {
        // The word goes in as plain text, while the map lookup below needs an interned StringRef
        // as its key.
        EXPECT_EQ(BuildingProperties::BaseTypeFromWord(c.baseTypeWord), c.type) << c.baseTypeWord;
        const auto found = mapTypes.find(InternName(c.mapObjectName));
        // This has to stop the test on a missing name, because the next line reads through the
        // iterator and end() can't be dereferenced.
        ASSERT_NE(found, mapTypes.end()) << c.mapObjectName;
        EXPECT_EQ(found->second, c.type) << c.mapObjectName;
    }
}

// Every building type a map object can name is one a building record can
// name; only the orbital station (7) has no map object type name.
TEST(BuildingTypeTable, MapObjectTypesAreBaseTypes) {
    std::map<StringRef, int32_t> mapTypes;
    FillBuildingTypeNames(mapTypes);
    // A set folds names that share a number, such as the three meeting_center names that all give
    // 15, into one entry.
    std::set<int32_t> fromMap;
    for (const auto& [name, type] : mapTypes) {
        fromMap.insert(type);
    }
    std::set<int32_t> expected;
    // Leaves 53 numbers, 1 to 54 without 7. Comparing whole sets catches both a type that no map
    // name gives and a number outside the range, so a new building type needs this bound raised.
    for (int32_t type = 1; type <= 54; ++type) {
        if (type != 7) {
            expected.insert(type);
        }
    }
    EXPECT_EQ(fromMap, expected);
    // Type 7 is still reachable through the record word, so its absence from the map is a property
    // of the map names and not a gap in the numbering.
    EXPECT_EQ(BuildingProperties::BaseTypeFromWord("orbital_station"), 7);
    EXPECT_EQ(mapTypes.count(InternName("orbital_station")), 0u);
}

}  // namespace buildingtypetabletest
