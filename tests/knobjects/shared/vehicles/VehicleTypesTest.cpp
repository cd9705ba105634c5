/*
 * Checks how VehicleTypeFromName turns an object name into a vehicle type number. One test runs
 * hand-picked names through it: mixed case, an alias, a longer name around the portable turret's,
 * and names that match nothing. The other walks the table in id order, so the position of a name
 * in the list is the id it must give, once as written and once in upper case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {

TEST(VehicleTypesTest, NamesGiveTheirTypes) {
    struct Case {
        const char* name;
        int32_t type;
    };
    // The rows that differ in kind: implant_terminal_mech is a second name for 23, and
    // my_portable_manned_turret_au still gives 36 because that name may stand inside a longer one.
    // Other names must match whole, so prowler_x gives 53, the answer for unknown and empty names.
    const Case cases[] = {
        {"ams", 0},
        {"Prowler", 13},
        {"VANGUARD", 22},
        {"implant_swap_terminal", 23},
        {"implant_terminal_mech", 23},
        {"router", 25},
        {"switchblade", 26},
        {"lodestar", 34},
        {"phantasm", 35},
        {"my_portable_manned_turret_au", 36},
        {"portable_manned_turret", 36},
        {"Portable_Manned_Turret", 53},
        {"spitfire_aa", 37},
        {"thunderer", 40},
        {"Tank_Traps", 39},
        {"peregrine_gunner", 52},
        {"apc_au", 32},
        {"apc_zu", 33},
        {"APC_OL", 41},
        {"manned_turret", 9},
        {"invalid", 53},
        {"", 53},
        {"prowler_x", 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VehicleTypeFromName(c.name), c.type);
    }
    // A null name is allowed and answers like an unknown one. The cast gives the null the type of
    // a C string pointer.
    EXPECT_EQ(VehicleTypeFromName(static_cast<const char*>(nullptr)), kVehicleOther);
}

TEST(VehicleTypesTest, EveryNameOfTheTableHasItsRowNumber) {
    // Row n of the table, in id order; the upper-case spelling gives the same
    // id except for the portable turret, whose substring test keeps case.
    const char* const names[] = {
        "ams",
        "ant",
        "apc",
        "droppod",
        "dropship",
        "liberator",
        "lightgunship",
        "lightning",
        "hoverrider",
        "manned_turret",
        "mediumtransport",
        "mosquito",
        "orbital_shuttle",
        "prowler",
        "quadassault",
        "quadstealth",
        "flakguard",
        "spitfire_turret",
        "threemanheavybuggy",
        "two_man_assault_buggy",
        "twomanheavybuggy",
        "twomanhoverbuggy",
        "vanguard",
        "implant_swap_terminal",
        "flail",
        "router",
        "switchblade",
        "zure_sentry_turret",
        "aurora",
        "battlewagon",
        "fury",
        "airlift_gunship",
        "apc_au",
        "apc_zu",
        "lodestar",
        "phantasm",
        "portable_manned_turret",
        "spitfire_aa",
        "spitfire_cloaked",
        "tank_traps",
        "thunderer",
        "apc_ol",
        "vulture",
        "wasp",
        "aphelion",
        "aphelion_flight",
        "aphelion_gunner",
        "colossus",
        "colossus_flight",
        "colossus_gunner",
        "peregrine",
        "peregrine_flight",
        "peregrine_gunner",
    };
    // The index is the expected id, so a name inserted in the middle shifts the expectation of
    // those after it. The 53 names take ids 0 to 52.
    for (size_t id = 0; id < sizeof(names) / sizeof(names[0]); ++id) {
        SCOPED_TRACE(names[id]);
        EXPECT_EQ(VehicleTypeFromName(names[id]), static_cast<int32_t>(id));
        std::string upper = names[id];
        for (char& c : upper) {
            // toupper is undefined for negative values, hence the step through unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(VehicleTypeFromName(upper.c_str()),
                  static_cast<int32_t>(id) == kVehiclePortableMannedTurret
                      ? kVehicleOther
                      : static_cast<int32_t>(id));
    }
}

}  // namespace
