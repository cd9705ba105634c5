/*
 * Drives vehicles through building their seats, weapon points and mount zones from a flat record,
 * seating avatars and weapons, handing over control, and copying state through a bit stream. The
 * manager subclass supplies the concrete mount classes through its factory methods. Seats and
 * weapon points share one slot numbering, and the slot given to AddChild decides whether a child
 * becomes driver, gunner or mounted weapon. Each object has a recording observer, whose event
 * counts show which setter calls were announced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/MountZone.h"
#include "knobjects/shared/Vehicle.h"
#include "knobjects/shared/VehicleAvatarMountPoint.h"
#include "knobjects/shared/VehicleCargoMountPoint.h"
#include "knobjects/shared/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/VehicleProperties.h"
#include "knobjects/shared/VehicleTypes.h"
#include "knobjects/shared/VehicleWeaponMountPoint.h"
#include "knobjects/shared/support/ObjectTestFixture.h"

namespace objtest {

// A manager whose factories make the shared mount point and zone classes.
class MountingObjectManager : public TestObjectManager {
public:
    using TestObjectManager::TestObjectManager;
    // The factory keeps no pointer to what it makes, so the lifetime of the new object passes to
    // the caller. The same goes for the other factories here.
    VehicleAvatarMountPoint* CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties* record) override {
        return new VehicleAvatarMountPoint(record);
    }
    VehicleWeaponMountPoint* CreateVehicleWeaponMountPoint(
        VehicleWeaponMountPointProperties* record) override {
        return new VehicleWeaponMountPoint(record);
    }
    VehicleMountZone* CreateVehicleMountZone(VehicleMountZoneProperties* record) override {
        return new VehicleMountZone(record);
    }
    VehicleCargoMountPoint* CreateVehicleCargoMountPoint(
        VehicleCargoMountPointProperties* record) override {
        return new VehicleCargoMountPoint(record);
    }
    VehicleCargoMountZone* CreateVehicleCargoMountZone(
        VehicleCargoMountZoneProperties* record) override {
        return new VehicleCargoMountZone(record);
    }
    VehicleEquipmentMountPoint* CreateVehicleEquipmentMountPoint(
        VehicleEquipmentMountPointProperties* record) override {
        return new VehicleEquipmentMountPoint(record);
    }
    VehicleEquipmentMountZone* CreateVehicleEquipmentMountZone(
        VehicleEquipmentMountZoneProperties* record) override {
        return new VehicleEquipmentMountZone(record);
    }
};

class VehicleTest : public ::testing::Test {
protected:
    VehicleTest() {
        manager.Initialize();
        // Key numbers start at 1 but slots start at 0, with seats before weapon points:
        // mountpoint1 is slot 0, mountpoint2 is slot 1 and weaponpoint1 is slot 2. The index lists
        // use the key numbers, so the gunner's "1" means weaponpoint1, not slot 1.
        const TestObjectDatabase::Keys jeep = {
            {"type", "vehicle"},
            {"maxhealth", "1000"},
            {"neutralwhennotoccupied", "true"},
            {"mountpoint1_name", "driver"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint2_name", "gunner"},
            {"mountpoint2_isgunner", "true"},
            {"mountpoint2_weaponmountpointindexes", "1"},
            {"weaponpoint1_name", "turret"},
            {"mountzone1_mountpointindexes", "1 2"},
        };
        manager.AddRecords({{"jeep", jeep},
                            {"prowler", {{"type", "vehicle"}, {"maxhealth", "3000"}}},
                            {"soldier", {{"type", "avatar"}}},
                            {"cannon", {{"type", "weapon"}}}});
    }
    // The cast is made only after IsKindOf confirms the class. An object of another kind gives
    // null, like a missing one, so a test can stop with ASSERT_NE before using the result.
    Vehicle* MakeVehicle(const char* name, uint16_t guid) {
        GameObject* object = manager.Create(name, guid);
        EXPECT_NE(object, nullptr);
        return object != nullptr && object->IsKindOf(Vehicle::kTypeId)
                   ? static_cast<Vehicle*>(object)
                   : nullptr;
    }

    LogCapture logs;
    ManualClock clock;
    // The journal must be declared before the manager, which takes its address. Members are
    // destroyed in reverse order, so the vector outlives the manager that points to it.
    std::vector<Heard> journal;
    MountingObjectManager manager{&journal};
};

TEST_F(VehicleTest, BuildsAndLinksItsMountPointsFromTheRecord) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    ASSERT_NE(jeep, nullptr);
    VehicleAvatarMountPoint* driver = jeep->GetMountPoint(0);
    VehicleAvatarMountPoint* gunner = jeep->GetMountPoint(1);
    VehicleWeaponMountPoint* turret = jeep->GetWeaponMountPoint(2);
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(gunner, nullptr);
    ASSERT_NE(turret, nullptr);
    EXPECT_TRUE(driver->IsDriverSeat());
    EXPECT_EQ(gunner->GetFirstWeaponMountPoint(), turret);
    EXPECT_EQ(driver->GetWeaponMountPointCount(), 0u);
    ASSERT_EQ(jeep->GetMountZoneCount(), 1u);
    VehicleMountZone* zone = jeep->GetMountZone(0);
    EXPECT_EQ(zone->GetVehicle(), jeep);
    // Both seats are empty, so the zone offers the first one in its list "1 2".
    EXPECT_EQ(zone->FindFreeMountPoint(), driver);
    EXPECT_EQ(jeep->GetSlotIndexByName(InternName("turret")), 2u);
    // The result is unsigned, so an unknown name comes back as the largest value rather than a
    // negative one. Compare with it before using the result as a slot.
    EXPECT_EQ(jeep->GetSlotIndexByName(InternName("nowhere")), static_cast<uint32_t>(-1));
    // This lookup is looser than the one by interned name: it ignores case and accepts part of a
    // name, so "GUN" finds "gunner".
    EXPECT_EQ(jeep->FindMountPointByName("GUN"), gunner);
    EXPECT_EQ(jeep->GetMountPoint(7), nullptr);
    EXPECT_EQ(jeep->GetVehicleType(), kVehicleOther);
    // Both records have the type "vehicle"; it is the record name that tells a prowler from an
    // unlisted vehicle such as the jeep.
    EXPECT_EQ(MakeVehicle("prowler", 11)->GetVehicleType(), kVehicleProwler);
}

TEST_F(VehicleTest, RegistrationRefusesHighAndOccupiedSlots) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    ASSERT_NE(jeep, nullptr);
    VehicleAvatarMountPointProperties record;
    // Seat and record are locals that end with this test, so the test depends on the jeep refusing
    // them.
    VehicleAvatarMountPoint seat(&record);
    // Nothing occupies slot 256; it is refused for being too high, whereas slot 0 is in range but
    // taken.
    EXPECT_FALSE(jeep->AddSeat(256, &seat));
    EXPECT_FALSE(jeep->AddSeat(0, &seat));  // the driver's seat
    EXPECT_FALSE(jeep->AddMountZone(nullptr));
}

TEST_F(VehicleTest, DriverLeavingTurnsANeutralWhenEmptyVehicleNeutral) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    GameObject* driver = manager.Create("soldier", 20);
    GameObject* gunner = manager.Create("soldier", 21);
    ASSERT_NE(jeep, nullptr);
    // The jeep needs a real empire first, or the later turn to neutral could not be seen.
    jeep->SetEmpire(1);
    jeep->AddChild(driver, 0);
    jeep->AddChild(gunner, 1);
    EXPECT_EQ(jeep->GetDriver(), driver);
    EXPECT_EQ(jeep->GetSeatOccupant(1), gunner);
    EXPECT_TRUE(jeep->IsChildInDriverSeat(driver));
    EXPECT_EQ(jeep->GetController(), driver);

    // The gunner goes first while the driver stays, so the empire is kept. Once the driver leaves
    // too, neutralwhennotoccupied takes effect.
    jeep->RemoveChild(gunner);
    EXPECT_EQ(jeep->GetEmpire(), 1);
    EXPECT_EQ(jeep->GetSeatOccupant(1), nullptr);
    jeep->RemoveChild(driver);
    EXPECT_EQ(jeep->GetEmpire(), GameObject::kNeutralEmpire);
    EXPECT_FALSE(jeep->HasDriver());
    EXPECT_EQ(jeep->GetController(), nullptr);
}

TEST_F(VehicleTest, MountedWeaponsFollowTheirSeat) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    GameObject* cannon = manager.Create("cannon", 30);
    GameObject* gunner = manager.Create("soldier", 21);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(cannon, 2);
    EXPECT_EQ(jeep->GetWeaponMountPoint(2)->GetWeapon(), cannon);
    // The cannon is mounted before anyone sits at it, so control has to be passed on when the
    // gunner arrives and withdrawn when the gunner leaves. The link runs from seat slot 1 through
    // its weapon point to the cannon in slot 2.
    jeep->AddChild(gunner, 1);
    EXPECT_EQ(cannon->GetController(), gunner);
    std::vector<GameObject*> weapons;
    EXPECT_TRUE(jeep->GetSeatWeapons(gunner, weapons));
    EXPECT_EQ(weapons, std::vector<GameObject*>{cannon});
    jeep->RemoveChild(gunner);
    EXPECT_EQ(cannon->GetController(), nullptr);
    // The weapon point has to forget the cannon on removal, or it would go on pointing to an
    // object that is no longer mounted.
    jeep->RemoveChild(cannon);
    EXPECT_EQ(jeep->GetWeaponMountPoint(2)->GetWeapon(), nullptr);
}

TEST_F(VehicleTest, HealthFractionBytesNeverReadBackAsDestroyed) {
    struct Case {
        float fraction;
        uint8_t byte;
    };
    // A small but real fraction is lifted to 1: 0.002 of 255 is about 0.5, and cutting that to 0
    // would turn a living vehicle into a destroyed one. Only a tiny value such as 1e-8 counts as
    // zero. Above full health the byte is capped, so 2.0 gives 255.
    const Case cases[] = {{0.0f, 0},   {1e-8f, 0},    {0.002f, 1}, {0.0039f, 1},
                          {0.5f, 128}, {0.999f, 255}, {1.0f, 255}, {2.0f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(Vehicle::HealthFractionToByte(c.fraction), c.byte);
    }
}

TEST_F(VehicleTest, CargoQuarterTurns) {
    const std::array<int32_t, 3> angles{100, 200, 300};
    // A quarter turn is 4096 units. The first two angles change places with one of them negated,
    // and the turn is added to the third: 300 + 4096 = 4396. Turning the other way negates the
    // other angle and gives 300 - 4096 = -3796.
    EXPECT_EQ(Vehicle::TurnForCargo(angles, 4096), (std::array<int32_t, 3>{200, -100, 4396}));
    EXPECT_EQ(Vehicle::TurnForCargo(angles, -4096), (std::array<int32_t, 3>{-200, 100, -3796}));
    EXPECT_EQ(Vehicle::TurnForCargo(angles, 0), angles);
}

TEST_F(VehicleTest, StateStreamCarriesHealthFlagsAndPermissions) {
    Vehicle* source = MakeVehicle("jeep", 10);
    Vehicle* target = MakeVehicle("jeep", 11);
    ASSERT_NE(source, nullptr);
    source->SetHealth(2.0f);  // a fraction of 0.002 of 1000
    source->SetFlag1(true);
    source->SetFlag4(true);
    // The owner comes first and the permission second. GetPermission then answers with the owner,
    // and a permission that was not set, like the gunner's, stays at kSameEmpire.
    source->SetPermission(Vehicle::kOwnerGroup, Vehicle::kPermissionDriver);
    source->SetPermission(Vehicle::kOwnerOutfit, Vehicle::kPermissionTrunk);
    BitStream stream(256);
    source->WriteStateToStream(stream, false);
    target->ReadStateFromStream(stream, false, false);
    // Reading has to end where writing ended, or data that follows in the same stream would be
    // misread.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    // Only a positive value is asked for, not exactly 2.0: the stream may lose precision but must
    // not turn low health into zero.
    EXPECT_GT(target->GetHealth(), 0.0f);
    EXPECT_TRUE(target->TestVehicleFlag(Vehicle::kVehicleFlag1));
    EXPECT_TRUE(target->TestVehicleFlag(Vehicle::kVehicleFlag4));
    // A flag that was not set must stay clear, which catches flags read back in the wrong
    // position.
    EXPECT_FALSE(target->TestVehicleFlag(Vehicle::kVehicleFlag2));
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionDriver), Vehicle::kOwnerGroup);
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionTrunk), Vehicle::kOwnerOutfit);
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionGunner), Vehicle::kSameEmpire);
    // Reading announces what it changes, so observers of the target hear of the new state without
    // a setter call.
    EXPECT_EQ(manager.ClientOf(target)->Count(Vehicle_Flag1Changed), 1);
    EXPECT_EQ(manager.ClientOf(target)->Count(Vehicle_Permission1Changed), 1);
}

TEST_F(VehicleTest, SettersAnnounceOnlyChanges) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    ASSERT_NE(jeep, nullptr);
    RecordingObserver* client = manager.ClientOf(jeep);
    jeep->SetPowerState(3);
    jeep->SetPowerState(3);
    EXPECT_FALSE(jeep->IsPowered());
    EXPECT_EQ(client->Count(Vehicle_PowerStateChanged), 1);
    jeep->SetMaxHealthBonus(0.0f);
    jeep->SetMaxHealthBonus(0.0f);
    EXPECT_EQ(client->Count(Vehicle_MaxHealthBonusChanged), 2);  // sent even unchanged
    // The bonus is a fraction added to the record's maxhealth: 1000 * (1 + 0.5) = 1500.
    jeep->SetMaxHealthBonus(0.5f);
    EXPECT_FLOAT_EQ(jeep->GetMaxHealth(), 1500.0f);
    // A single call with kPermissionAll raises separate events for the permissions, checked here
    // on the first and the fourth.
    jeep->SetPermission(1, Vehicle::kPermissionAll);
    EXPECT_EQ(client->Count(Vehicle_Permission1Changed), 1);
    EXPECT_EQ(client->Count(Vehicle_Permission4Changed), 1);
    jeep->SetDeployState(3);  // the jeep cannot deploy
    // The event comes although the state stays 0, so a listener has to read the state back instead
    // of assuming that it changed.
    EXPECT_EQ(client->Count(Vehicle_DeployStateChanged), 1);
    EXPECT_EQ(jeep->GetDeployState(), 0);
}

}  // namespace objtest
