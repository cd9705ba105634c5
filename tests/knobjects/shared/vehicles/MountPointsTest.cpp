/*
 * Checks how seats, weapon mount points and mount zones link to one another and answer questions
 * about their state. Points and zones are built from the address of a property record, so a test
 * creates the record first and keeps it alive while the point is in use. The linking tests join
 * seats to weapon mounts and look at both ends of the link. The zone tests initialise a zone, add
 * points to it and mark points occupied by writing their members directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {

// Owns the records and the points made from them. Members are destroyed in reverse order, so the
// points go before the records they were built from. Heap allocation keeps the addresses handed to
// tests valid when a vector grows.
class MountPointsTest : public ::testing::Test {
protected:
    VehicleWeaponMountPoint* Mount(int32_t number) {
        auto record = std::make_unique<VehicleWeaponMountPointProperties>();
        record->number = number;
        // The raw pointer is taken before the record is moved into its vector; the move passes on
        // ownership and leaves the record at the same address.
        mounts.push_back(std::make_unique<VehicleWeaponMountPoint>(record.get()));
        mountRecords.push_back(std::move(record));
        return mounts.back().get();
    }
    VehicleAvatarMountPoint* Seat(uint32_t flags = 0) {
        auto record = std::make_unique<VehicleAvatarMountPointProperties>();
        record->seatFlags = flags;
        seats.push_back(std::make_unique<VehicleAvatarMountPoint>(record.get()));
        seatRecords.push_back(std::move(record));
        return seats.back().get();
    }
    std::vector<std::unique_ptr<VehicleWeaponMountPointProperties>> mountRecords;
    std::vector<std::unique_ptr<VehicleWeaponMountPoint>> mounts;
    std::vector<std::unique_ptr<VehicleAvatarMountPointProperties>> seatRecords;
    std::vector<std::unique_ptr<VehicleAvatarMountPoint>> seats;
};

TEST_F(MountPointsTest, LinkedMountPointsStayOrderedWithLaterEqualKeysFirst) {
    VehicleAvatarMountPoint* seat = Seat();
    VehicleWeaponMountPoint* early = Mount(3);
    VehicleWeaponMountPoint* one = Mount(1);
    VehicleWeaponMountPoint* late = Mount(3);
    seat->AddWeaponMountPoint(early);
    seat->AddWeaponMountPoint(one);
    seat->AddWeaponMountPoint(late);
    // Ordered by mount number, not by call order: 1 comes before both 3s, and the 3 linked last
    // goes in front of the 3 linked first.
    EXPECT_EQ(seat->mWeaponMountPoints, (std::vector<VehicleWeaponMountPoint*>{one, late, early}));
    EXPECT_EQ(seat->GetFirstWeaponMountPoint(), one);
    EXPECT_EQ(seat->GetSecondWeaponMountPoint(), late);
    EXPECT_EQ(early->mSeats, (std::vector<VehicleAvatarMountPoint*>{seat}));
}

TEST_F(MountPointsTest, ClearingOneSeatUnlinksEverySeatOfItsMountPoints) {
    VehicleAvatarMountPoint* a = Seat();
    VehicleAvatarMountPoint* b = Seat();
    VehicleWeaponMountPoint* shared = Mount(1);
    VehicleWeaponMountPoint* own = Mount(2);
    a->AddWeaponMountPoint(shared);
    b->AddWeaponMountPoint(shared);
    b->AddWeaponMountPoint(own);
    // Clearing a empties the seat list of each mount a was linked to, so shared loses b as well.
    // The mount own was linked to b alone and keeps its one seat.
    a->ClearWeaponMountPoints();
    EXPECT_EQ(a->GetWeaponMountPointCount(), 0u);
    EXPECT_TRUE(shared->mSeats.empty());
    EXPECT_EQ(own->mSeats.size(), 1u);
    EXPECT_EQ(a->GetFirstWeaponMountPoint(), nullptr);
    EXPECT_EQ(a->GetSecondWeaponMountPoint(), nullptr);
}

TEST_F(MountPointsTest, SeatFlagsAndArmour) {
    // Bit 0 marks a driver seat, bit 1 a gunner seat and bit 2 a bomber seat. The bits are
    // independent, so one seat can be both gunner and bomber.
    VehicleAvatarMountPoint* driver = Seat(1u << 0);
    VehicleAvatarMountPoint* gunner = Seat((1u << 1) | (1u << 2));
    EXPECT_TRUE(driver->IsDriverSeat());
    EXPECT_FALSE(driver->IsGunnerSeat());
    EXPECT_TRUE(gunner->IsGunnerSeat());
    EXPECT_TRUE(gunner->IsBomberSeat());
    EXPECT_TRUE(driver->AcceptsArmour(0));
    EXPECT_FALSE(driver->AcceptsArmour(2));  // heavy is not in the default set
    // Numbers outside the armour range, above or below, must answer false rather than be used as a
    // shift count.
    EXPECT_FALSE(driver->AcceptsArmour(5));
    EXPECT_FALSE(driver->AcceptsArmour(-1));
}

TEST_F(MountPointsTest, AimAnglesKeepTheThirdWithinOneTurn) {
    VehicleWeaponMountPoint* mount = Mount(1);
    struct Case {
        int32_t in;
        int32_t out;
    };
    // A turn is 16384 units and the third angle wraps into 0 to 16383: -1 becomes 16383, 20000 -
    // 16384 leaves 3616, and a whole turn either way gives 0. The first two angles pass through
    // unchanged, even when negative.
    const Case cases[] = {{-1, 16383}, {16384, 0}, {20000, 3616}, {-16384, 0}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        mount->SetAimAngles(7, -8, c.in);
        EXPECT_EQ(mount->GetAimAngles()[0], 7);
        EXPECT_EQ(mount->GetAimAngles()[1], -8);
        EXPECT_EQ(mount->GetAimAngles()[2], c.out);
    }
    mount->SetAimAngles(0, 0, INT32_MIN);  // no overflow on the most negative value
    EXPECT_GT(mount->GetAimAngles()[2], -16384);
}

TEST_F(MountPointsTest, FirstOccupantIsTheFirstOccupiedLinkedSeat) {
    VehicleAvatarMountPoint* a = Seat();
    VehicleAvatarMountPoint* b = Seat();
    VehicleWeaponMountPoint* mount = Mount(1);
    a->AddWeaponMountPoint(mount);
    b->AddWeaponMountPoint(mount);
    EXPECT_EQ(mount->GetFirstOccupant(), nullptr);
    // The address of a fixture member serves as a non-null value; it must not be dereferenced as a
    // GameObject.
    GameObject* someone = reinterpret_cast<GameObject*>(&mounts);  // only compared
    b->mOccupant = someone;
    // Seat a was linked first but is empty, so the search moves on to b.
    EXPECT_EQ(mount->GetFirstOccupant(), someone);
}

TEST_F(MountPointsTest, ZonesFindTheirFirstFreePoint) {
    VehicleCargoMountZoneProperties cargoRecord;
    VehicleCargoMountZone cargoZone(&cargoRecord);
    EXPECT_EQ(cargoZone.FindFreeMountPoint(), nullptr);  // not initialised
    ASSERT_TRUE(cargoZone.Initialize());
    EXPECT_EQ(cargoZone.FindFreeMountPoint(), nullptr);  // empty
    VehicleCargoMountPointProperties pointRecord;
    VehicleCargoMountPoint first(&pointRecord);
    VehicleCargoMountPoint second(&pointRecord);
    cargoZone.AddMountPoint(&first);
    cargoZone.AddMountPoint(&second);
    Vehicle* carried = reinterpret_cast<Vehicle*>(&cargoRecord);  // only compared
    // A non-null mCargo makes a cargo point count as taken, so the search passes over first and
    // returns second.
    first.mCargo = carried;
    EXPECT_EQ(cargoZone.FindFreeMountPoint(), &second);
    second.mCargo = carried;
    EXPECT_EQ(cargoZone.FindFreeMountPoint(), nullptr);

    VehicleMountZoneProperties seatZoneRecord;
    seatZoneRecord.number = 4;
    VehicleMountZone seatZone(&seatZoneRecord);
    ASSERT_TRUE(seatZone.Initialize());
    VehicleAvatarMountPoint* seat = Seat();
    // The number is set after the point was built, so the zone can find id 2 only if the point
    // reads its record later instead of copying the number at construction.
    seatRecords.back()->number = 2;
    seatZone.AddMountPoint(seat);
    EXPECT_EQ(seatZone.FindFreeMountPoint(), seat);
    EXPECT_TRUE(seatZone.HasMountPointId(2));
    EXPECT_FALSE(seatZone.HasMountPointId(3));
    EXPECT_EQ(seatZone.GetId(), 4);

    VehicleEquipmentMountZoneProperties equipmentRecord;
    equipmentRecord.zoneFlags = 0b011;
    VehicleEquipmentMountZone equipmentZone(&equipmentRecord);
    ASSERT_TRUE(equipmentZone.Initialize());
    VehicleEquipmentMountPointProperties equipmentPointRecord;
    VehicleEquipmentMountPoint busy(&equipmentPointRecord);
    // Occupancy of an equipment point is a plain number here, not a pointer; a non-zero value such
    // as 9 makes the zone skip the point.
    busy.mOccupant = 9;
    VehicleEquipmentMountPoint idle(&equipmentPointRecord);
    equipmentZone.AddMountPoint(&busy);
    equipmentZone.AddMountPoint(&idle);
    EXPECT_EQ(equipmentZone.FindFreeMountPoint(), &idle);
    EXPECT_TRUE(equipmentZone.IsFlagged());
    EXPECT_TRUE(equipmentZone.RequiresOwnerPermission());
}

// A building zone needs no mount points to initialise. Its location comes from the record, and its
// owner is null until one is set.
TEST_F(MountPointsTest, BuildingZonesInitialiseWithoutAList) {
    BuildingAvatarMountZoneProperties record;
    record.location[2] = 1.5f;
    BuildingAvatarMountZone zone(&record);
    EXPECT_TRUE(zone.Initialize());
    EXPECT_EQ(zone.GetLocation()[2], 1.5f);
    EXPECT_EQ(zone.GetOwner(), nullptr);
}

}  // namespace
