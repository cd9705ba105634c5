/*
 * Loads vehicle entries through the properties manager and checks which typed finder returns them
 * and how inherited entries are applied. Each test fills the database, calls Open, and then asks
 * the manager for records by interned name. The suite runs once for each parameter value, so both
 * ways of loading must give the same results.
 */
#include <gtest/gtest.h>

#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "support/GameObjectsFixture.h"

namespace vehicle_database_test {

using Entry = GameObjectsDatabase::Entry;

// The database, the manager and Open come from the base fixture.
class VehicleDatabaseTest : public PropertiesTestBase {};

TEST_P(VehicleDatabaseTest, TypedFindersServeTheVehicleClasses) {
    database.Add("buggy", Entry{"", {{"type", "vehicle"}, {"maxforward", "36"}}});
    database.Add("plane", Entry{"", {{"type", "flightvehicle"}}});
    database.Add("skimmer", Entry{"", {{"type", "hovervehicle"}}});
    database.Add("walker", Entry{"", {{"type", "framevehicle"}, {"bfm_shield_max_value", "9"}}});
    database.Add("kiosk", Entry{"", {{"type", "terminal"}}});
    Open();
    for (const char* name : {"buggy", "plane", "skimmer"}) {
        VehicleProperties* vehicle = manager->FindVehicleProperties(InternName(name));
        ASSERT_NE(vehicle, nullptr) << name;
        EXPECT_EQ(manager->FindFrameVehicleProperties(InternName(name)), nullptr) << name;
        // The general lookup and the typed finder must return the same object, not two records for
        // one name. The cast gives both pointers the same type for the comparison.
        EXPECT_EQ(manager->GetGameObjectProperties(InternName(name)),
                  static_cast<GameObjectProperties*>(vehicle))
            << name;
        EXPECT_EQ(vehicle->owner, manager.get());
    }
    // The text is in km/h and the record holds metres per second: 36 / 3.6 = 10.
    EXPECT_NEAR(manager->FindVehicleProperties(InternName("buggy"))->maxForwardSpeed, 10.0f,
                0.001f);
    FrameVehicleProperties* frame = manager->FindFrameVehicleProperties(InternName("walker"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bfmShieldMaxValue, 9u);
    // The relation runs one way: a frame vehicle is also found as a vehicle, while the plain
    // vehicles above give null from the frame finder.
    EXPECT_EQ(manager->FindVehicleProperties(InternName("walker")),
              static_cast<VehicleProperties*>(frame));
    EXPECT_EQ(manager->FindVehicleProperties(InternName("kiosk")), nullptr);
    EXPECT_EQ(manager->FindFrameVehicleProperties(InternName("kiosk")), nullptr);
    EXPECT_EQ(manager->FindTerminalProperties(InternName("buggy")), nullptr);
}

// The base level expands seat 1 into seats 2 to 4, and then the derived entry renames seat 3. The
// order matters: expansion is skipped once a record has more than one seat, so if it waited for
// the whole chain, the key for seat 3 would already have blocked it.
TEST_P(VehicleDatabaseTest, DuplicatedSeatIsExpandedAfterItsEntryLevel) {
    database.Add("bus_base", Entry{"",
                                   {{"type", "vehicle"},
                                    {"mountpoint1_name", "passenger"},
                                    {"mountpoint1_isgunner", "true"},
                                    {"mountpoint1_validarmortypes", "hev+ lit-"},
                                    {"mountpoint1_viewpointorientation", "30 0 0"},
                                    {"mountpoint1_duplicate", "true"},
                                    {"mountpoint1_duplicateindexes", "2 4"}}});
    database.Add("bus", Entry{"bus_base", {{"mountpoint3_name", "rear"}}});
    Open();
    VehicleProperties* bus = manager->FindVehicleProperties(InternName("bus"));
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(bus->seats.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        const VehicleAvatarMountPointProperties& seat = *bus->seats[static_cast<size_t>(i)];
        EXPECT_EQ(seat.number, i + 1);
        EXPECT_EQ(seat.name, InternName(i == 2 ? "rear" : "passenger")) << i;
        EXPECT_TRUE(seat.TestSeatFlag(VehicleAvatarMountPointProperties::kIsGunner)) << i;
        // The default 0x1B gains bit 2 for "hev+" and loses bit 0 for "lit-", which leaves 0x1E on
        // the copies as well.
        EXPECT_EQ(seat.validArmorTypes, (0x1Bu | (1u << 2)) & ~1u) << i;
        // 30 degrees is 30 * 16384 / 360 = 1365.33, cut to 1365.
        EXPECT_EQ(seat.viewPointOrientation[0], 1365) << i;
    }
}

// Runs the suite for true and false; the lambda turns the value into a readable suffix for the
// test name.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, VehicleDatabaseTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Compiled" : "Loose";
                         });

}  // namespace vehicle_database_test
