/*
 * Fills a caller's map from building type names to type numbers and, separately, renames shuttle
 * buildings to "osbldg" names by zone. The first job combines a fixed table with two generated
 * letter series; the second compares against a set of names built once. The two functions share no
 * changing state and can be called in either order.
 */
#include "knshare/BuildingTypeNames.h"

#include <string>

namespace buildingtypenames_detail {
struct BuildingTypeRow {
    const char* name;
    int32_t type;
};

// Several names may share a number, as the three "orbital_building" names share 6, so a number
// can't always be turned back into one name. The "_z" rows take 44 and 45, right after the
// lettered series that FillBuildingTypeNames generates.
const BuildingTypeRow kBuildingTypes[] = {
    {"amp_station", 1},
    {"comm_station", 2},
    {"cryo_facility", 3},
    {"tech_plant", 4},
    {"comm_station_dsp", 5},
    {"orbital_building_ol", 6},
    {"orbital_building_au", 6},
    {"orbital_building_zu", 6},
    {"warpgate", 8},
    {"bridge_start", 9},
    {"bridge_mid", 10},
    {"bridge_end", 11},
    {"tower_a", 12},
    {"tower_b", 13},
    {"tower_c", 14},
    {"meeting_center_ol", 15},
    {"meeting_center_au", 15},
    {"meeting_center_zu", 15},
    {"vr_training", 16},
    {"vt_building_ol", 17},
    {"vt_building_au", 17},
    {"vt_building_zu", 17},
    {"bunker_gauntlet", 18},
    {"bunker_lg", 19},
    {"bunker_sm", 20},
    {"vt_dropship", 21},
    {"vt_spawn", 22},
    {"vt_air_vehicle", 23},
    {"vt_vehicle", 23},
    {"ceiling_bldg_z", 44},
    {"ground_bldg_z", 45},
    {"zure_core", 46},
    {"zure_control_point", 47},
    {"zure_vehicle_station", 48},
    {"warpgate_cavern", 49},
    {"hst", 49},
    {"redoubt", 50},
    {"warpgate_small", 51},
    {"warpgate_temp", 52},
    {"vt_bfm_shed", 53},
    {"vt_repair_silo", 54},
};

struct ShuttleNames {
    StringRef typeOl{"orbital_building_ol"};
    StringRef typeAu{"orbital_building_au"};
    StringRef typeZu{"orbital_building_zu"};
    StringRef estravaShuttle{"Estrava_SHUTTLE"};
    StringRef amrelShuttle{"Amrel_SHUTTLE"};
    StringRef caddisShuttle{"Caddis_SHUTTLE"};
    StringRef shuttleIthran{"Shuttle_Ithran"};
    StringRef shuttleFennow{"Shuttle_Fennow"};
    StringRef shuttleEstrava{"Shuttle_Estrava"};
    StringRef shuttleCaddis{"Shuttle_Caddis"};
    StringRef shuttleMorvek{"Shuttle_Morvek"};
    StringRef building1{"osbldg1"};
    StringRef building2{"osbldg2"};
    StringRef building3{"osbldg3"};
};

// The local static puts off building the names until the first call.
const ShuttleNames& Shuttles() {
    static const ShuttleNames names;
    return names;
}
}  // namespace buildingtypenames_detail

// Adds to the map without emptying it; a key already present gets its number replaced.
void FillBuildingTypeNames(std::map<StringRef, int32_t>& map) {
    for (const auto& row : buildingtypenames_detail::kBuildingTypes) {
        map[InternName(row.name)] = row.type;
    }
    // "ceiling_bldg_a".."_j" are 24, 26, ... 42; "ground_bldg_a".."_j" 25, 27, ... 43.
    for (int32_t letter = 0; letter < 10; ++letter) {
        // For 'c', letter is 2: "ceiling_bldg_c" gets 28 and "ground_bldg_c" gets 29.
        const std::string suffix(1, static_cast<char>('a' + letter));
        map[InternName(("ceiling_bldg_" + suffix).c_str())] = 24 + 2 * letter;
        map[InternName(("ground_bldg_" + suffix).c_str())] = 25 + 2 * letter;
    }
}

// objectName is both input and output, and is touched only when the zone and the type name belong
// together. Call it once per name: in zone 11 "Amrel_SHUTTLE" becomes "osbldg2", but a second call
// would match neither shuttle and make it "osbldg3".
void MapShuttleBuildingName(int32_t zone, StringRef typeName, StringRef& objectName) {
    const auto& n = buildingtypenames_detail::Shuttles();
    switch (zone) {
        case 11:
            if (typeName == n.typeOl) {
                // The last choice takes any name other than the two tested, not just one
                // particular shuttle.
                objectName = objectName == n.estravaShuttle ? n.building1
                             : objectName == n.amrelShuttle ? n.building2
                                                            : n.building3;
            }
            break;
        case 12:
            if (typeName == n.typeAu) {
                objectName = objectName == n.shuttleIthran   ? n.building2
                             : objectName == n.shuttleFennow ? n.building1
                                                             : n.building3;
            }
            break;
        case 13:
            if (typeName == n.typeZu) {
                objectName = objectName == n.shuttleEstrava  ? n.building3
                             : objectName == n.shuttleIthran ? n.building2
                                                             : n.building1;
            }
            break;
        default:
            break;
    }
}
