/*
 * Follows a mount zone through its life: initialise, add seats, search for a free one, clear.
 * Seats are occupied through SetOccupant, and the zone sees the change on its next search. A last
 * test reads flags, name and armour from a seat's own record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMountZone.h"

namespace vehicle_mount_zone_test {

// The zone is built from the address of zoneRecord, so that record is declared first and destroyed
// later. The three seats share one seat record and differ just in their occupant.
class VehicleMountZoneTest : public ::testing::Test {
protected:
  VehicleMountZoneProperties zoneRecord;
  VehicleAvatarMountPointProperties seatRecord;
  std::vector<std::unique_ptr<VehicleAvatarMountPoint>> seats;
  GameObject rider{nullptr, InternName("rider"), 7};
  GameObject vehicle{nullptr, InternName("buggy"), 8};
  VehicleMountZone zone{&zoneRecord};

  void SetUp() override {
    zoneRecord.SetProperty(InternName("name"), "left_door");
    // The zone must be initialised before seats are added; otherwise they are dropped, as the
    // fresh zone in a later test shows.
    ASSERT_TRUE(zone.Initialize());
    for (int i = 0; i < 3; ++i) {
      seats.push_back(std::make_unique<VehicleAvatarMountPoint>(&seatRecord));
      zone.AddMountPoint(seats.back().get());
    }
  }
};

TEST_F(VehicleMountZoneTest, FindsTheFirstFreeSeatInListOrder) {
  EXPECT_EQ(zone.GetMountPointCount(), 3u);
  EXPECT_EQ(zone.FindFreeMountPoint(), seats[0].get());
  for (auto &seat : seats) {
    seat->SetOccupant(&rider);
  }
  EXPECT_EQ(zone.FindFreeMountPoint(), nullptr);
  // Passing null frees the middle seat, and the search finds it although the seat before it is
  // still taken.
  seats[1]->SetOccupant(nullptr);
  EXPECT_EQ(zone.FindFreeMountPoint(), seats[1].get());
  zone.ClearMountPoints();
  EXPECT_EQ(zone.GetMountPointCount(), 0u);
  EXPECT_EQ(zone.FindFreeMountPoint(), nullptr);
}

TEST_F(VehicleMountZoneTest, NameVehicleAndAZoneNotYetInitialised) {
  EXPECT_EQ(zone.GetName(), InternName("left_door"));
  zone.SetVehicle(&vehicle);
  EXPECT_EQ(zone.GetVehicle(), &vehicle);
  VehicleMountZone fresh(&zoneRecord);
  // Before Initialize, adding has no effect, the search gives null and clearing is harmless.
  fresh.AddMountPoint(seats[0].get());
  EXPECT_EQ(fresh.GetMountPointCount(), 0u);
  EXPECT_EQ(fresh.FindFreeMountPoint(), nullptr);
  fresh.ClearMountPoints();
}

TEST(VehicleAvatarMountPoint, ReadsItsRecord) {
  VehicleAvatarMountPointProperties record;
  record.SetProperty(InternName("isbomber"), "true");
  record.SetProperty(InternName("name"), "tail");
  VehicleAvatarMountPoint seat(&record);
  EXPECT_TRUE(seat.IsBomberSeat());
  EXPECT_FALSE(seat.IsDriverSeat());
  EXPECT_FALSE(seat.IsGunnerSeat());
  EXPECT_EQ(seat.GetName(), InternName("tail"));
  // The default set 0x1B has bit 4 but not bit 2, and 5 lies outside the range.
  EXPECT_TRUE(seat.AcceptsArmour(4));
  EXPECT_FALSE(seat.AcceptsArmour(2));
  EXPECT_FALSE(seat.AcceptsArmour(5));
  EXPECT_EQ(seat.mReserved1, -1);
  EXPECT_EQ(seat.GetOccupant(), nullptr);
}

} // namespace vehicle_mount_zone_test
