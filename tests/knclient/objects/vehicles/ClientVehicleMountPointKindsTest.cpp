// The client weapon, cargo and equipment mount points.
#include "VehicleTestSupport.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleEquipmentMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

// Exercises mount points in two ways. The first two tests build them on the stack straight from
// records, with no vehicle, and check the Of lookup, the cleared state and the door angle test.
// The last lets the manager make a vehicle from a type record and checks that Of agrees with a
// dynamic_cast on the mounts found there. A mount takes its record by address, so each record is
// declared first and outlives its mount.
TEST(ClientVehicleMountPointKindsTest, WeaponMountsKeepBoneListsUntilCleared) {
    VehicleWeaponMountPointProperties weaponRecord;
    ClientVehicleWeaponMountPoint mount(&weaponRecord);
    EXPECT_EQ(ClientVehicleWeaponMountPoint::Of(&mount), &mount);
    mount.ClearBoneLists();
    EXPECT_TRUE(mount.attachBones.empty());
    EXPECT_EQ(mount.count, 0);
    mount.attachBones = {3};
    mount.pitchBones = {4, 5};
    mount.pitchStates = {0, 0};
    mount.yawBones = {6};
    mount.yawStates = {0};
    // The count is a plain field beside the lists, so emptying the lists does not reset it;
    // ClearBoneLists has to do that itself.
    mount.count = 2;
    mount.ClearBoneLists();
    EXPECT_TRUE(mount.attachBones.empty());
    EXPECT_TRUE(mount.pitchBones.empty());
    EXPECT_TRUE(mount.yawBones.empty());
    EXPECT_TRUE(mount.pitchStates.empty());
    EXPECT_TRUE(mount.yawStates.empty());
    EXPECT_EQ(mount.count, 0);

    VehicleEquipmentMountPointProperties equipmentRecord;
    ClientVehicleEquipmentMountPoint pod(&equipmentRecord);
    EXPECT_EQ(ClientVehicleEquipmentMountPoint::Of(&pod), &pod);
}

TEST(ClientVehicleMountPointKindsTest, TheCargoDoorIsAtItsStartAngleOnlyWhenEqual) {
    ClientVehicleCargoMountPointProperties record;
    // A full turn is 16384 units, so 90 degrees becomes 90 * 16384 / 360 = 4096.
    ASSERT_TRUE(record.SetProperty(InternName("startangle"), "90"));
    ASSERT_EQ(record.startAngle, 4096);
    ClientVehicleCargoMountPoint mount(&record);
    EXPECT_EQ(ClientVehicleCargoMountPoint::Of(&mount), &mount);
    EXPECT_EQ(mount.doorTimer, -1.0f);
    EXPECT_EQ(mount.doorStep, 0);
    // The rows on either side of 4096 are one unit off, which shows that the comparison has no
    // tolerance.
    const struct {
        int32_t angle;
        bool atStart;
    } rows[] = {{4096, true}, {4095, false}, {4097, false}, {0, false}};
    for (const auto& row : rows) {
        mount.SetDoorAngle(row.angle);
        EXPECT_EQ(mount.IsDoorAtStartAngle(), row.atStart) << row.angle;
        EXPECT_EQ(mount.GetSessionRecord().angle, row.angle);
    }
    // A mount point with only the shared record has no door to test.
    VehicleCargoMountPointProperties shared;
    ClientVehicleCargoMountPoint bare(&shared);
    EXPECT_FALSE(bare.IsDoorAtStartAngle());
    // No record at all gives the same answer as a record without a start angle.
    ClientVehicleCargoMountPoint none(nullptr);
    EXPECT_FALSE(none.IsDoorAtStartAngle());
}

class MountPointKindsOnVehiclesTest : public vehtest::VehicleFixture {
protected:
    MountPointKindsOnVehiclesTest()
        : VehicleFixture({{"gunship",
                           {{"type", "vehicle"},
                            {"mountpoint1_name", "driver"},
                            {"mountpoint1_isdriver", "true"},
                            {"weaponpoint1_name", "nose"},
                            {"equipmentmountpoint1_name", "pod"}}}}) {}
};

TEST_F(MountPointKindsOnVehiclesTest, EveryKindTheManagerMakesIsTheClientKind) {
    auto* vehicle = dynamic_cast<Vehicle*>(Make("gunship", 60));
    ASSERT_NE(vehicle, nullptr);
    VehicleWeaponMountPoint* weapon = nullptr;
    // The slot is not known beforehand and a slot may hold no weapon mount, so every slot is
    // tried.
    for (size_t n = 0; n < vehicle->GetWeaponMountSlotCount(); ++n) {
        if (VehicleWeaponMountPoint* found = vehicle->GetWeaponMountPoint(int32_t(n))) {
            weapon = found;
        }
    }
    ASSERT_NE(weapon, nullptr);
    // Checked apart from the equality below, which two nulls would also satisfy.
    EXPECT_NE(ClientVehicleWeaponMountPoint::Of(weapon), nullptr);
    EXPECT_EQ(ClientVehicleWeaponMountPoint::Of(weapon),
              dynamic_cast<ClientVehicleWeaponMountPoint*>(weapon));
    VehicleEquipmentMountPoint* pod = vehicle->FindEquipmentMountByName("pod");
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(ClientVehicleEquipmentMountPoint::Of(pod),
              dynamic_cast<ClientVehicleEquipmentMountPoint*>(pod));
    EXPECT_NE(ClientVehicleEquipmentMountPoint::Of(pod), nullptr);
}

}  // namespace
