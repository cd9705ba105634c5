/*
 * Checks a table of vehicle names against the numbers VehicleTypeFromName returns, including names
 * that match nothing and a null pointer.
 */
#include <gtest/gtest.h>

#include "knobjects/shared/VehicleTypes.h"

namespace {

TEST(VehicleTypesTest, NamesGiveTheirTypes) {
    struct Case {
        const char* name;
        int32_t type;
    };
    // "Prowler" matches whole and in any case, so "prowler_x" falls to 53. The portable turret is
    // found inside longer names, but only in lower case: "my_portable_manned_turret_tr" gives 36,
    // "Portable_Manned_Turret" 53.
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
        {"my_portable_manned_turret_tr", 36},
        {"portable_manned_turret", 36},
        {"Portable_Manned_Turret", 53},
        {"spitfire_aa", 37},
        {"thunderer", 40},
        {"Tank_Traps", 39},
        {"peregrine_gunner", 52},
        {"apc_tr", 32},
        {"apc_vs", 33},
        {"APC_NC", 41},
        {"manned_turret", 9},
        {"invalid", 53},
        {"", 53},
        {"prowler_x", 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VehicleTypeFromName(c.name), c.type);
    }
    EXPECT_EQ(VehicleTypeFromName(static_cast<const char*>(nullptr)), kVehicleOther);
}

}  // namespace
