/*
 * Turns a fixed list of class names and ids into a table of interned names, and interns two
 * further fixed names. The plain rows are private to this source; the first call to
 * GetObjectClassTable copies them, in order, into a vector that later calls share. A row's
 * position says nothing about its id, so a lookup has to compare names or ids rather than index
 * the table.
 */
#include "knobjects/shared/registry/ObjectClassNames.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct ClassRow {
    const char* name;
    int32_t classId;
};

// Rows are not sorted by id: animated_barrier (4) comes before recharge_terminal (3). Ids repeat
// too, as 26 for both locks, 34 for three GS_ names and 0 for generic and skydome, so going from
// an id back to a name can match several rows.
const ClassRow kClassRows[] = {
    {"generic", 0},
    {"ambient_sound_source", 1},
    {"ammunition", 2},
    {"animated_barrier", 4},
    {"recharge_terminal", 3},
    {"applicator", 5},
    {"armor_siphon", 6},
    {"avatar", 7},
    {"avatar_bot", 8},
    {"ball", 9},
    {"bank", 10},
    {"barrier", 11},
    {"bfm_terminal", 12},
    {"billboard", 13},
    {"boomer", 14},
    {"boomer_trigger", 15},
    {"building", 16},
    {"resource_silo", 17},
    {"capture_flag", 18},
    {"capture_flag_socket", 19},
    {"capture_terminal", 20},
    {"cert_terminal", 21},
    {"chain_lash_damager", 22},
    {"dispenser", 24},
    {"door", 25},
    {"lock_external", 26},
    {"lock_small", 26},
    {"emp_blast", 27},
    {"flag", 28},
    {"flightvehicle", 29},
    {"forcedome", 30},
    {"forcedomegenerator", 31},
    {"framevehicle", 32},
    {"GS_genbase", 33},
    {"GS_computer1", 34},
    {"GS_batt1", 34},
    {"GS_batt2", 34},
    {"generator_terminal", 35},
    {"generic_teleportation", 36},
    {"hand_grenade", 37},
    {"heavy_weapon", 38},
    {"he_mine", 39},
    {"hovervehicle", 40},
    {"implant_terminal_interface", 41},
    {"inventoryobject", 42},
    {"lazer", 43},
    {"locker", 44},
    {"locker_container", 45},
    {"main_terminal", 46},
    {"mapobject", 47},
    {"medkit", 49},
    {"medical_terminal", 48},
    {"monolith", 50},
    {"monolith_unit", 51},
    {"motion_alarm_sensor_dest", 52},
    {"nano_dispenser", 53},
    {"ntu_siphon", 54},
    {"orbital_shuttle_pad", 55},
    {"orbital_strike", 56},
    {"order_terminal", 57},
    {"pain_terminal", 58},
    {"projectile", 59},
    {"radiation_cloud", 60},
    {"rek", 62},
    {"rearm_terminal", 61},
    {"repair_terminal", 64},
    {"sensor_shield", 65},
    {"shield_generator", 66},
    {"shifter", 67},
    {"spawn_point", 69},
    {"spawn_player", 68},
    {"spawn_terminal", 70},
    {"respawn_tube", 71},
    {"teleport_pad", 72},
    {"terminal", 73},
    {"trade_container", 74},
    {"uplink_device", 75},
    {"zure_cradle_class", 76},
    {"zure_module_class", 77},
    {"zure_module_factory", 78},
    {"zure_receptacle_class", 79},
    {"vehicle", 80},
    {"vehicle_creation_pad", 81},
    {"vehicle_landing_pad", 82},
    {"vehicle_terminal", 83},
    {"weapon", 86},
    {"warpgate", 84},
    {"warp_zone", 85},
    {"armor", 88},
    {"award_statistic", 92},
    {"game", 89},
    {"implant", 90},
    {"advanced_ability", 91},
    {"map", 93},
    {"skydome", 0},
};
// Adding or removing a row stops the build here until the count is changed; the same count is
// written into the reserve call below.
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 95, "the table has 95 rows");
}  // namespace FILE_LOCAL
}  // namespace

const std::vector<ObjectClassEntry>& GetObjectClassTable() {
    // A function-local static is built on the first call, with concurrent first callers waiting
    // for it, and the returned reference stays valid until static destruction.
    static const std::vector<ObjectClassEntry> table = [] {
        std::vector<ObjectClassEntry> rows;
        rows.reserve(95);
        for (const auto& row : FILE_LOCAL::kClassRows) {
            rows.push_back({InternName(row.name), row.classId});
        }
        return rows;
    }();
    return table;
}

StringRef TypeKeyName() {
    static const StringRef name = InternName("type");
    return name;
}

StringRef GamePropertiesEntryName() {
    static const StringRef name = InternName("game_properties");
    return name;
}
