/*
 * Exercises vehicles end to end: text records go into a test object manager, vehicles are created
 * from them by name, and the tests then drive seating, cargo, permissions, health, resources,
 * zones and streaming through the public calls. The manager gives each created vehicle a recording
 * observer, and the tests count the notices it hears to tell a change that was announced from one
 * that was silent. Records have to be added before the objects that use them are created. Stream
 * tests write one vehicle and read into a second one built from the same record, then compare the
 * two.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// GoogleTest builds a fresh fixture for each test, so guids such as 10 and 12 can be used again
// from one test to the next, and records added in one test are not there in another.
class VehicleTest : public ::testing::Test {
protected:
    VehicleTest() {
        manager.Initialize();
        // The numbers inside these keys start at 1, while slots start at 0. The two seats take
        // slots 0 and 1 and the weapon point follows in slot 2. In the same way the weapon index
        // "1" means weaponpoint1, and the zone's "1 2" means both seats. Adding a seat here would
        // shift the turret's slot and break the tests that use slot 2.
        const TestObjectDatabase::Keys jeep = {
            {"type", "vehicle"},
            {"maxhealth", "1000"},
            {"neutralwhennotoccupied", "true"},
            {"mountpoint1_name", "driver"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint2_name", "gunner"},
            {"mountpoint2_isgunner", "true"},
            {"mountpoint2_weaponmountpointindexes", "1"},
            {"mountpoint2_weapon_link1", "cannon blaster"},
            {"weaponpoint1_name", "turret"},
            {"mountzone1_mountpointindexes", "1 2"},
        };
        manager.AddRecords({{"jeep", jeep},
                            {"prowler", {{"type", "vehicle"}, {"maxhealth", "3000"}}},
                            {"soldier", {{"type", "avatar"}}},
                            {"cannon", {{"type", "weapon"}}},
                            {"blaster", {{"type", "weapon"}}}});
    }
    // Returns null both when creation fails and when the object is not a vehicle, but only the
    // first case is reported here. Callers therefore need their own ASSERT before using the
    // pointer. EXPECT is used because the fatal ASSERT macros can't be used in a function that
    // returns a value.
    Vehicle* MakeVehicle(const char* name, uint16_t guid) {
        GameObject* object = manager.Create(name, guid);
        EXPECT_NE(object, nullptr);
        // The kind check has to come before the static_cast, which checks nothing at run time.
        // Derived kinds pass too, such as the "flightvehicle" record of the cargo test.
        return object != nullptr && object->IsKindOf(Vehicle::kTypeId)
                   ? static_cast<Vehicle*>(object)
                   : nullptr;
    }

    LogCapture logs;
    ManualClock clock;
    std::vector<Heard> journal;
    // Members are built from top to bottom and destroyed in reverse, so the journal exists before
    // the manager is handed its address and is still there while the manager is torn down. Keep
    // this order.
    MountingObjectManager manager{&journal};
};

TEST_F(VehicleTest, BuildsAndLinksItsMountPointsFromTheRecord) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    ASSERT_NE(jeep, nullptr);
    VehicleAvatarMountPoint* driver = jeep->GetMountPoint(0);
    VehicleAvatarMountPoint* gunner = jeep->GetMountPoint(1);
    // Seats and weapon points share one numbering, so the first weapon point comes right after
    // seats 0 and 1.
    VehicleWeaponMountPoint* turret = jeep->GetWeaponMountPoint(2);
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(gunner, nullptr);
    ASSERT_NE(turret, nullptr);
    EXPECT_TRUE(driver->IsDriverSeat());
    // The record's one-based weapon index "1" has been resolved to a pointer to the turret's mount
    // point, while the driver's seat, with no such key, has no weapon points.
    EXPECT_EQ(gunner->GetFirstWeaponMountPoint(), turret);
    EXPECT_EQ(driver->GetWeaponMountPointCount(), 0u);
    ASSERT_EQ(jeep->GetMountZoneCount(), 1u);
    VehicleMountZone* zone = jeep->GetMountZone(0);
    EXPECT_EQ(zone->GetVehicle(), jeep);
    // Nobody is seated yet, so the first seat in the zone's list "1 2" is the one returned.
    EXPECT_EQ(zone->FindFreeMountPoint(), driver);
    EXPECT_EQ(jeep->GetSlotIndexByName(InternName("turret")), 2u);
    // An unknown name gives -1 cast to unsigned, that is 4294967295, so a caller has to compare
    // against that value and not test for a negative one.
    EXPECT_EQ(jeep->GetSlotIndexByName(InternName("nowhere")), static_cast<uint32_t>(-1));
    // This lookup ignores case and accepts a partial name: "GUN" finds "gunner".
    // GetSlotIndexByName above is given the interned full name instead.
    EXPECT_EQ(jeep->FindMountPointByName("GUN"), gunner);
    EXPECT_EQ(jeep->GetMountPoint(7), nullptr);
    // Both records have the type key "vehicle", so that key alone does not decide the value
    // returned here.
    EXPECT_EQ(jeep->GetVehicleType(), kVehicleOther);
    EXPECT_EQ(MakeVehicle("prowler", 11)->GetVehicleType(), kVehicleProwler);
}

TEST_F(VehicleTest, RegistrationRefusesHighAndOccupiedSlots) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    ASSERT_NE(jeep, nullptr);
    VehicleAvatarMountPointProperties record;
    const VehicleAvatarMountPoint* driver = jeep->GetMountPoint(0);
    // Two separate reasons to refuse: slot 256 is free but too high, and slot 0 is in range but
    // already holds the driver's seat. A refused seat must leave the existing one untouched, which
    // the pointer taken beforehand proves.
    EXPECT_FALSE(jeep->AddSeat(256, std::make_unique<VehicleAvatarMountPoint>(&record)));
    EXPECT_FALSE(jeep->AddSeat(0, std::make_unique<VehicleAvatarMountPoint>(&record)));
    EXPECT_EQ(jeep->GetMountPoint(0), driver);  // the driver's seat stays
    EXPECT_FALSE(jeep->AddMountZone(nullptr));
}

TEST_F(VehicleTest, DriverLeavingTurnsANeutralWhenEmptyVehicleNeutral) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    GameObject* driver = manager.Create("soldier", 20);
    GameObject* gunner = manager.Create("soldier", 21);
    ASSERT_NE(jeep, nullptr);
    // The empire is set to 1 first, so that the later fall back to neutral shows up as a change.
    jeep->SetEmpire(1);
    jeep->AddChild(driver, 0);
    jeep->AddChild(gunner, 1);
    EXPECT_EQ(jeep->GetDriver(), driver);
    EXPECT_EQ(jeep->GetSeatOccupant(1), gunner);
    EXPECT_TRUE(jeep->IsChildInDriverSeat(driver));
    EXPECT_EQ(jeep->GetController(), driver);

    // The gunner leaves while the driver is still seated, so the vehicle is not empty and keeps
    // empire 1.
    jeep->RemoveChild(gunner);
    EXPECT_EQ(jeep->GetEmpire(), 1);
    EXPECT_EQ(jeep->GetSeatOccupant(1), nullptr);
    // Now the last occupant goes. The record's neutralwhennotoccupied key makes the empty vehicle
    // neutral, and with no driver there is no controller either.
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
    // The weapon is mounted before anyone sits down, so the controller seen below must come from
    // the gunner taking the linked seat, not from the mounting of the weapon.
    jeep->AddChild(cannon, 2);
    EXPECT_EQ(jeep->GetWeaponMountPoint(2)->GetWeapon(), cannon);
    jeep->AddChild(gunner, 1);
    EXPECT_EQ(cannon->GetController(), gunner);
    std::vector<GameObject*> weapons;
    // The seat is found from its occupant, and its weapons are found through the link between the
    // gunner's seat and weapon point 2.
    EXPECT_TRUE(jeep->GetSeatWeapons(gunner, weapons));
    EXPECT_EQ(weapons, std::vector<GameObject*>{cannon});
    // Leaving the seat only takes away the weapon's controller. The cannon stays in slot 2 until
    // it is removed itself.
    jeep->RemoveChild(gunner);
    EXPECT_EQ(cannon->GetController(), nullptr);
    jeep->RemoveChild(cannon);
    EXPECT_EQ(jeep->GetWeaponMountPoint(2)->GetWeapon(), nullptr);
    // The log line is expected exactly once, so a second removal message for the same weapon would
    // fail the test.
    EXPECT_EQ(logs.log->CountContaining("removed from weapon mount point 2"), 1);
}

TEST_F(VehicleTest, HealthFractionBytesNeverReadBackAsDestroyed) {
    struct Case {
        float fraction;
        uint8_t byte;
    };
    // The edges matter most here. 0.002 scaled to a byte is about 0.5, and plain truncation would
    // send 0, which would read back as destroyed; the expected byte is 1. A fraction as tiny as
    // 1e-8 does count as zero. At the top, 2.0 is held at 255 and does not wrap round.
    const Case cases[] = {{0.0f, 0},   {1e-8f, 0},    {0.002f, 1}, {0.0039f, 1},
                          {0.5f, 128}, {0.999f, 255}, {1.0f, 255}, {2.0f, 255}};
    for (const Case& c : cases) {
        // Adds the fraction to the failure message, since the loop reports the same source line
        // for each case.
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(Vehicle::HealthFractionToByte(c.fraction), c.byte);
    }
}

TEST_F(VehicleTest, CargoQuarterTurns) {
    const std::array<int32_t, 3> angles{100, 200, 300};
    // A quarter turn of 4096 swaps the first two angles, negates one of them and adds the turn to
    // the third: {100, 200, 300} becomes {200, -100, 300 + 4096}. Turning the other way moves the
    // minus sign to the other angle and gives 300 - 4096 = -3796. The sums are not wrapped into a
    // positive range.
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
    source->SetPermission(Vehicle::kOwnerGroup, Vehicle::kPermissionDriver);
    source->SetPermission(Vehicle::kOwnerOutfit, Vehicle::kPermissionTrunk);
    BitStream stream(256);
    // The second argument chooses between the short and the detailed form. Reader and writer must
    // be given the same value, or the fields will not line up.
    source->WriteStateToStream(stream, false);
    target->ReadStateFromStream(stream, false, false);
    // The reader must use up exactly the bits that were written. If one side gains a field or
    // changes a width, the positions differ even where the values happen to agree.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    // Only "above zero" is checked, because the point is that a nearly destroyed vehicle is still
    // alive after the trip, not that it keeps its exact health.
    EXPECT_GT(target->GetHealth(), 0.0f);
    EXPECT_TRUE(target->TestVehicleFlag(Vehicle::kVehicleFlag1));
    EXPECT_TRUE(target->TestVehicleFlag(Vehicle::kVehicleFlag4));
    EXPECT_FALSE(target->TestVehicleFlag(Vehicle::kVehicleFlag2));
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionDriver), Vehicle::kOwnerGroup);
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionTrunk), Vehicle::kOwnerOutfit);
    // The gunner permission was not set on the source, so it arrives with its starting value.
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionGunner), Vehicle::kSameEmpire);
    // Reading a state announces changes to the target's own observer, once each, just as the
    // setters do.
    EXPECT_EQ(manager.ClientOf(target)->Count(Vehicle_Flag1Changed), 1);
    EXPECT_EQ(manager.ClientOf(target)->Count(Vehicle_Permission1Changed), 1);
}

TEST_F(VehicleTest, SettersAnnounceOnlyChanges) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    ASSERT_NE(jeep, nullptr);
    RecordingObserver* client = manager.ClientOf(jeep);
    jeep->SetPowerState(3);
    jeep->SetPowerState(3);
    // Power state 3 counts as unpowered. The second call with the same state sends nothing, so the
    // count below stays at 1.
    EXPECT_FALSE(jeep->IsPowered());
    EXPECT_EQ(client->Count(Vehicle_PowerStateChanged), 1);
    jeep->SetMaxHealthBonus(0.0f);
    jeep->SetMaxHealthBonus(0.0f);
    EXPECT_EQ(client->Count(Vehicle_MaxHealthBonusChanged), 2);  // sent even unchanged
    jeep->SetMaxHealthBonus(0.5f);
    // The bonus is a fraction added to the record's maximum: 1000 * (1 + 0.5) = 1500.
    EXPECT_FLOAT_EQ(jeep->GetMaxHealth(), 1500.0f);
    // One call for all kinds still sends a separate notice for each kind. The first and the last
    // kind are checked here.
    jeep->SetPermission(1, Vehicle::kPermissionAll);
    EXPECT_EQ(client->Count(Vehicle_Permission1Changed), 1);
    EXPECT_EQ(client->Count(Vehicle_Permission4Changed), 1);
    jeep->SetDeployState(3);  // the jeep cannot deploy
    // The state stays 0 because the record does not allow deploying, yet the attempt still sends
    // one notice. Listeners must read the state and not assume it changed.
    EXPECT_EQ(client->Count(Vehicle_DeployStateChanged), 1);
    EXPECT_EQ(jeep->GetDeployState(), 0);
}

TEST_F(VehicleTest, DriveMultiplierFollowsTheEnginePower) {
    Vehicle* jeep = MakeVehicle("jeep", 11);
    ASSERT_NE(jeep, nullptr);
    EXPECT_EQ(jeep->GetDriveMultiplier(), 1.0f);  // a new vehicle drives
    jeep->SetPowerState(3);
    EXPECT_EQ(jeep->GetDriveMultiplier(), 0.0f);
    // The multiplier goes back to 1 by itself when the power state returns to 1; nothing has to
    // reset it.
    jeep->SetPowerState(1);
    EXPECT_EQ(jeep->GetDriveMultiplier(), 1.0f);
    // Water cuts the engine alone; the power state stays.
    jeep->SetPowered(false);
    EXPECT_EQ(jeep->GetDriveMultiplier(), 0.0f);
    EXPECT_EQ(jeep->GetPowerState(), 1);
}

TEST_F(VehicleTest, DriverInputAndDamageFieldsStartClearAndKeepTheirRanges) {
    Vehicle* jeep = MakeVehicle("jeep", 12);
    ASSERT_NE(jeep, nullptr);
    EXPECT_EQ(jeep->GetSteeringInput(), 0.0f);
    // -1 stands for no path, since 0 could be a valid index.
    EXPECT_EQ(jeep->GetAutoDrivePathIndex(), -1);
    EXPECT_FALSE(jeep->IsBraking());
    // Each steering write keeps the value before it.
    jeep->SetSteeringInput(0.5f);
    jeep->SetSteeringInput(-1.0f);
    // After the writes 0.5 and -1.0 the current value is -1.0 and the previous one 0.5. The
    // starting 0 has been dropped, so just one older value is kept.
    EXPECT_EQ(jeep->GetSteeringInput(), -1.0f);
    EXPECT_EQ(jeep->GetPreviousSteeringInput(), 0.5f);
    jeep->SetBraking(true);
    jeep->SetDriveFlag(6, true);  // past the six bits
    // Braking is drive flag 0, so the mask reads 1. Flag 6 is ignored because the valid indexes
    // are 0 to 5; had it been stored, the mask would read 65.
    EXPECT_EQ(jeep->GetDriveFlags(), 1u);
    jeep->SetBraking(false);
    EXPECT_EQ(jeep->GetDriveFlags(), 0u);
    // Damage levels are clamped to 0 to 4: -2 becomes 0 and 9 becomes 4. Only the first entry has
    // to name std::pair, because the list's element type is deduced from it.
    for (const auto& [given, kept] : {std::pair{-2, 0}, {3, 3}, {9, 4}}) {
        jeep->SetDamageLevel(given);
        EXPECT_EQ(jeep->GetDamageLevel(), kept) << given;
    }
    // Sides 0 to 3 each have one bit, so sides 0 and 3 give binary 1001. Sides 4 and -1 must be
    // ignored before any shift is made, as shifting by a negative count is undefined behaviour.
    jeep->SetSideHit(0, true);
    jeep->SetSideHit(3, true);
    jeep->SetSideHit(4, true);
    jeep->SetSideHit(-1, true);
    EXPECT_EQ(jeep->GetHitSides(), 0b1001u);
    EXPECT_TRUE(jeep->WasSideHit(3));
    EXPECT_FALSE(jeep->WasSideHit(4));
    jeep->ClearHitSides();
    EXPECT_EQ(jeep->GetHitSides(), 0u);
}

TEST_F(VehicleTest, ResourceLevelIsClampedAndAnnouncedWithItsTenths) {
    manager.AddRecords({{"tanker", {{"type", "vehicle"}, {"max_resource_level", "200"}}}});
    Vehicle* tanker = MakeVehicle("tanker", 12);
    ASSERT_NE(tanker, nullptr);
    RecordingObserver* client = manager.ClientOf(tanker);
    struct Case {
        float set;
        float level;
        int32_t step;
        std::vector<uint32_t> codes;
    };
    // The cases run in order on one vehicle, each starting from the level the last one left, so
    // they can't be shuffled. The step is the level in tenths of the capacity of 200, cut to a
    // whole number but at least 1 while anything is left: 100 gives 5, 39.9 gives 1.995 and so 1,
    // and 1.0 gives 0.05 but counts as 1. The step notice is sent only when that number changes,
    // which is why 1.0 to 39.9 announces the level alone. Full or empty comes before the other two
    // notices.
    const Case cases[] = {
        {100.0f, 100.0f, 5, {Vehicle_ResourceLevelChanged, Vehicle_ResourceStepChanged}},
        {100.0f, 100.0f, 5, {}},
        {1.0f, 1.0f, 1, {Vehicle_ResourceLevelChanged, Vehicle_ResourceStepChanged}},
        {39.9f, 39.9f, 1, {Vehicle_ResourceLevelChanged}},
        {250.0f,
         200.0f,
         10,
         {Vehicle_ResourceFull, Vehicle_ResourceLevelChanged, Vehicle_ResourceStepChanged}},
        {-3.0f,
         0.0f,
         0,
         {Vehicle_ResourceEmpty, Vehicle_ResourceLevelChanged, Vehicle_ResourceStepChanged}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Drops the notices of earlier cases, so that the comparison below covers this one call,
        // including its order and the case where nothing is sent.
        client->heard.clear();
        tanker->SetResourceLevel(c.set);
        EXPECT_FLOAT_EQ(tanker->GetResourceLevel(), c.level);
        EXPECT_EQ(tanker->GetResourceStep(), c.step);
        EXPECT_EQ(client->Codes(), c.codes);
    }
}

TEST_F(VehicleTest, DetailedStateCarriesHealthAuxDeployTargetResourceAndCloak) {
    // The deploy and cloak keys are needed for the state set up below: without
    // canvehiclebedeployed, for instance, SetDeployState would leave the vehicle undeployed and
    // there would be nothing to carry over.
    manager.AddRecords({
        {"game_properties", {{"type", "game"}, {"armor_bonus_pct_vehicles", "0.25"}}},
        {"tanker",
         {{"type", "vehicle"},
          {"maxhealth", "1000"},
          {"canvehiclebedeployed", "true"},
          {"cloak_isactive", "true"},
          {"max_resource_level", "100"}}},
    });
    GameObject* target = manager.Create("soldier", 40);
    ASSERT_NE(target, nullptr);
    struct Case {
        float resource;
        uint32_t code;  // what the reader announces for the level
    };
    const Case cases[] = {{0.0f, Vehicle_ResourceEmpty},
                          {100.0f, Vehicle_ResourceFull},
                          {35.0f, Vehicle_ResourceStepChanged}};
    // Each pass makes a new pair with new guids, so the copy's observer starts without notices and
    // the count of 1 belongs to this pass.
    uint16_t guid = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        Vehicle* source = MakeVehicle("tanker", guid++);
        Vehicle* copy = MakeVehicle("tanker", guid++);
        ASSERT_TRUE(source && copy);
        source->SetMaxHealthBonus(0.1f);  // the reader takes the game-wide bonus
        source->SetHealth(777.9f);
        source->SetAuxValue(-12.7f);
        source->SetDeployState(Vehicle::kDeployed);
        source->SetResourceLevel(c.resource);
        source->SetFlag2(true);
        // A null result would mean that no targeting began, and the guid check on the copy would
        // then fail for the wrong reason, so the test stops here.
        ASSERT_NE(source->StartAutoTargeting(target->GetGuid()), nullptr);
        source->SetCloakFlag();
        BitStream stream(512);
        source->WriteStateToStream(stream, true);
        copy->ReadStateFromStream(stream, true, false);
        EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
        EXPECT_FLOAT_EQ(copy->GetMaxHealthBonus(), 0.25f);
        // Health and the auxiliary value travel as whole numbers cut towards zero: 777.9 arrives
        // as 777 and -12.7 as -12, where rounding down would give -13.
        EXPECT_FLOAT_EQ(copy->GetHealth(), 777.0f);
        EXPECT_FLOAT_EQ(copy->GetAuxValue(), -12.0f);
        EXPECT_EQ(copy->GetDeployState(), Vehicle::kDeployed);
        EXPECT_TRUE(copy->TestVehicleFlag(Vehicle::kVehicleFlag2));
        EXPECT_EQ(copy->GetAutoTargetGuid(), target->GetGuid());
        EXPECT_TRUE(copy->IsCloaked());
        EXPECT_EQ(manager.ClientOf(copy)->Count(c.code), 1);
        if (c.code == Vehicle_ResourceStepChanged) {
            // 35 of 100 is 3.5 tenths, cut to step 3.
            EXPECT_EQ(copy->GetResourceStep(), 3);
        }
    }
}

TEST_F(VehicleTest, TankTrapsAreAlwaysDeployedAndTheShuttleKeepsItsHealth) {
    manager.AddRecords({{"tank_traps", {{"type", "vehicle"}}},
                        {"orbital_shuttle", {{"type", "vehicle"}, {"maxhealth", "500"}}}});
    Vehicle* traps = MakeVehicle("tank_traps", 12);
    Vehicle* shuttle = MakeVehicle("orbital_shuttle", 13);
    ASSERT_TRUE(traps && shuttle);
    EXPECT_EQ(traps->GetDeployState(), Vehicle::kDeployed);
    // For this record a request to undeploy is ignored, so the state is still deployed afterwards.
    traps->SetDeployState(0);
    EXPECT_EQ(traps->GetDeployState(), Vehicle::kDeployed);
    const float health = shuttle->GetHealth();
    // Half the health plus one differs from the starting value even if that value is 0, so a write
    // that got through would be noticed.
    shuttle->SetHealth(health / 2.0f + 1.0f);
    EXPECT_FLOAT_EQ(shuttle->GetHealth(), health);
}

TEST_F(VehicleTest, SeatsTakeThePermissionOfTheirKindAndNoOwnerOpensAllToTheEmpire) {
    manager.AddRecords({{"bus",
                         {{"type", "vehicle"},
                          {"mountpoint1_name", "driver"},
                          {"mountpoint1_isdriver", "true"},
                          {"mountpoint2_name", "gunner"},
                          {"mountpoint2_isgunner", "true"},
                          {"mountpoint3_name", "tail"},
                          {"mountpoint3_isbomber", "true"},
                          {"mountpoint4_name", "bench"}}}});
    Vehicle* jeep = MakeVehicle("bus", 12);
    // The cast is unchecked and relies on the "soldier" record having the type "avatar".
    auto* owner = static_cast<Avatar*>(manager.Create("soldier", 20));
    ASSERT_TRUE(jeep && owner);
    jeep->SetPermission(Vehicle::kOwnerGroup, Vehicle::kPermissionDriver);
    jeep->SetPermission(Vehicle::kOwnerOutfit, Vehicle::kPermissionGunner);
    jeep->SetPermission(Vehicle::kOwnerOnly, Vehicle::kPermissionPassenger);
    // A null seat is accepted and gives 0, so callers can pass the result of a failed seat lookup
    // straight in.
    EXPECT_EQ(jeep->GetSeatPermission(nullptr), 0);
    EXPECT_EQ(jeep->GetSeatPermission(jeep->GetMountPoint(0)), Vehicle::kOwnerGroup);
    EXPECT_EQ(jeep->GetSeatPermission(jeep->GetMountPoint(1)), Vehicle::kOwnerOutfit);
    EXPECT_EQ(jeep->GetSeatPermission(jeep->GetMountPoint(2)), Vehicle::kOwnerOutfit);  // bomber
    // A seat that is neither driver, gunner nor bomber falls under the passenger permission.
    EXPECT_EQ(jeep->GetSeatPermission(jeep->GetMountPoint(3)), Vehicle::kOwnerOnly);
    // The valid kinds are 1 to 4. The values just outside, 0 and 5, give 0 and do not read past
    // the stored permissions.
    EXPECT_EQ(jeep->GetPermission(0), 0);
    EXPECT_EQ(jeep->GetPermission(5), 0);

    jeep->SetOwner(owner);
    RecordingObserver* client = manager.ClientOf(jeep);
    // The permission calls above have already sent notices, so they are cleared to let the counts
    // below cover only the loss of the owner.
    client->heard.clear();
    jeep->SetOwner(nullptr);
    for (int32_t kind = Vehicle::kPermissionDriver; kind <= Vehicle::kPermissionTrunk; ++kind) {
        EXPECT_EQ(jeep->GetPermission(kind), Vehicle::kSameEmpire) << kind;
    }
    // Every kind changed, each with its own notice.
    EXPECT_EQ(client->Count(Vehicle_Permission1Changed), 1);
    EXPECT_EQ(client->Count(Vehicle_Permission2Changed), 1);
    EXPECT_EQ(client->Count(Vehicle_Permission3Changed), 1);
    EXPECT_EQ(client->Count(Vehicle_Permission4Changed), 1);
}

TEST_F(VehicleTest, TrunkDistanceNeedsATrunk) {
    manager.AddRecords({
        {"hauler",
         {{"type", "vehicle"},
          {"inventory_x_dim", "4"},
          {"inventory_y_dim", "2"},
          {"trunklocation", "0 0 -2"}}},
        {"bike", {{"type", "vehicle"}, {"inventory_x_dim", "0"}, {"inventory_y_dim", "5"}}},
    });
    Vehicle* hauler = MakeVehicle("hauler", 12);
    Vehicle* bike = MakeVehicle("bike", 13);
    ASSERT_TRUE(hauler && bike);
    hauler->SetPosition({10.0f, 20.0f, 30.0f});
    hauler->SetOrientation(0, 0, 4096);  // a turn about z leaves the offset below
    float distance = 0.0f;
    // The trunk stands at (10, 20, 30) + (0, 0, -2) = (10, 20, 28), so the point (10, 23, 28) is 3
    // away.
    EXPECT_TRUE(hauler->GetTrunkDistance({10.0f, 23.0f, 28.0f}, distance));
    EXPECT_NEAR(distance, 3.0f, 1e-4f);
    // Both inventory sizes must be above zero: 0 by 5 holds nothing and means no trunk.
    EXPECT_FALSE(bike->HasTrunk());
    EXPECT_FALSE(bike->GetTrunkDistance({0.0f, 0.0f, 0.0f}, distance));
    // On failure the distance is overwritten with the largest float, so a caller looking for the
    // nearest trunk never picks this one. The 3 from the call above must not survive.
    EXPECT_EQ(distance, 3.4028235e38f);
}

TEST_F(VehicleTest, OccupantsAndEquipmentFollowTheVehicle) {
    manager.AddRecords({
        {"tube", {{"type", "respawn_tube"}}},
        {"spawner",
         {{"type", "vehicle"},
          {"mountpoint1_name", "driver"},
          {"mountpoint1_isdriver", "true"},
          {"equipmentmountpoint1_name", "tube"},
          {"equipmentmountpoint1_location", "0 0 2"}}},
    });
    Vehicle* spawner = MakeVehicle("spawner", 12);
    GameObject* driver = manager.Create("soldier", 20);
    GameObject* tube = manager.Create("tube", 30);
    ASSERT_TRUE(spawner && driver && tube);
    spawner->AddChild(driver, 0);
    // The equipment point comes after the single seat in the shared numbering, which makes it slot
    // 1.
    spawner->AddChild(tube, 1);
    EXPECT_EQ(spawner->GetEquipmentObjects(), std::vector<GameObject*>{tube});

    spawner->SetPosition({1.0f, 2.0f, 3.0f});
    spawner->SetPosition({4.0f, 5.0f, 6.0f});
    EXPECT_EQ(spawner->GetSpawnPosition().x, 1.0f);  // the first position stays
    EXPECT_EQ(driver->GetPosition().x, 4.0f);
    // The equipment keeps its offset from the record: 6 + 2 = 8. The driver's x above matches the
    // vehicle's own.
    EXPECT_EQ(tube->GetPosition().z, 8.0f);
    spawner->SetOrientation(0, 0, 4096);
    EXPECT_EQ(driver->GetOrientation()[2], 4096);
    EXPECT_EQ(tube->GetOrientation()[2], 4096);
    // The offset (0, 0, 2) lies on the axis of the turn, so the tube's position must not move. The
    // comparison allows a small error because the offset passes through a rotation.
    EXPECT_NEAR(tube->GetPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(tube->GetPosition().z, 8.0f, 1e-4f);
    spawner->SetEmpire(2);
    EXPECT_EQ(tube->GetEmpire(), 2);
    spawner->RemoveChild(tube);
    EXPECT_TRUE(spawner->GetEquipmentObjects().empty());
    // The removed tube keeps empire 2, which shows that the vehicle no longer passes its changes
    // on to it.
    spawner->SetEmpire(1);
    EXPECT_EQ(tube->GetEmpire(), 2);
}

TEST_F(VehicleTest, MountedCargoTakesItsPointsOffsetAndQuarterTurn) {
    manager.AddRecords({
        {"lifter",
         {{"type", "flightvehicle"},
          {"cargomountpoint1_name", "hook"},
          {"cargomountpoint1_stoppointoffset", "0 0 -3"}}},
        {"crate_car", {{"type", "vehicle"}}},
    });
    Vehicle* lifter = MakeVehicle("lifter", 12);
    Vehicle* car = MakeVehicle("crate_car", 13);
    ASSERT_TRUE(lifter && car);
    ASSERT_NE(lifter->GetCargoMountProperties(0), nullptr);
    EXPECT_EQ(lifter->GetCargoMountProperties(1), nullptr);
    EXPECT_EQ(lifter->FindCargoMountByName("HO"), lifter->GetCargoMount(0));
    lifter->AddChild(car, 0);
    // The mount point is looked up from the child, so this works only after AddChild has linked
    // the two.
    VehicleCargoMountPoint* hook = lifter->GetCargoMountOfChild(car);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->mCargo, car);

    // Not yet in place: the carrier's moves leave the cargo alone.
    lifter->SetPosition({10.0f, 20.0f, 30.0f});
    EXPECT_EQ(car->GetPosition().z, 0.0f);
    // Being attached is not enough to be carried along. The mount state is set by hand here, which
    // skips the steps of driving aboard.
    hook->mMountState = VehicleCargoMountPoint::kMounted;
    hook->mQuarterTurn = -4096;
    // The same position as before, on purpose: setting it must still place the cargo, even though
    // the carrier itself does not move.
    lifter->SetPosition({10.0f, 20.0f, 30.0f});
    // The record's stop point offset puts the cargo 3 below the carrier: 30 - 3 = 27.
    EXPECT_NEAR(car->GetPosition().z, 27.0f, 1e-4f);
    lifter->SetOrientation(0, 0, 8192);
    // The cargo's heading is the carrier's plus the quarter turn: 8192 - 4096 = 4096. Its position
    // stays the same, since the offset lies along the axis of the turn.
    EXPECT_EQ(car->GetOrientation(), (std::array<int32_t, 3>{0, 0, 4096}));
    EXPECT_NEAR(car->GetPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(car->GetPosition().z, 27.0f, 1e-4f);
    lifter->RemoveChild(car);
    EXPECT_EQ(hook->mCargo, nullptr);
}

TEST_F(VehicleTest, RecordFlagsAndTypesAnswerTheQueries) {
    manager.AddRecords({
        {"manned_turret",
         {{"type", "vehicle"},
          {"maxforward", "0"},
          {"hackable", "true"},
          {"can_be_infected_with_control_virus", "true"}}},
        {"spitfire_cloaked", {{"type", "vehicle"}, {"cloak_useavatarcloaking", "true"}}},
        {"relic",
         {{"type", "vehicle"},
          {"ancient_vehicle", "true"},
          {"hackable", "false"},
          {"can_be_infected_with_control_virus", "false"},
          {"maxforward", "36"}}},
    });
    Vehicle* turret = MakeVehicle("manned_turret", 12);
    Vehicle* spitfire = MakeVehicle("spitfire_cloaked", 13);
    Vehicle* relic = MakeVehicle("relic", 14);
    ASSERT_TRUE(turret && spitfire && relic);
    EXPECT_TRUE(turret->IsTurret());
    EXPECT_TRUE(spitfire->IsTurret());
    EXPECT_FALSE(relic->IsTurret());
    EXPECT_TRUE(turret->CanBeHacked());
    EXPECT_FALSE(relic->CanBeHacked());
    EXPECT_TRUE(turret->AllowsKind(6));
    EXPECT_FALSE(relic->AllowsKind(6));
    // Kind 5 is allowed where kind 6 is refused, so a refusal applies to the kind asked about and
    // not to the vehicle as a whole.
    EXPECT_TRUE(relic->AllowsKind(5));
    EXPECT_TRUE(spitfire->UsesAvatarCloaking());
    EXPECT_FALSE(relic->UsesAvatarCloaking());
    EXPECT_TRUE(relic->IsAncientTechnology());
    EXPECT_FALSE(turret->IsAncientTechnology());
    // The record holds the speed in km/h and the query answers in metres per second: 36 / 3.6 =
    // 10.
    EXPECT_NEAR(relic->GetMaxForwardSpeed(), 10.0f, 1e-4f);  // 36 km/h
    EXPECT_TRUE(relic->CanBeInFavorites());
    EXPECT_TRUE(relic->HasProjectileImpact());
    EXPECT_FALSE(relic->HasProjectileStick());
}

TEST_F(VehicleTest, RadarStealthTakesTheAlternateWhenDeployedCloakedOrTankTraps) {
    const TestObjectDatabase::Keys stealth = {{"type", "vehicle"},
                                              {"canvehiclebedeployed", "true"},
                                              {"cloak_isactive", "true"},
                                              {"radar_stealth_level", "2"},
                                              {"alternate_radar_stealth_level", "7"},
                                              {"has_alternate_radar_stealth_level", "true"}};
    TestObjectDatabase::Keys plain = stealth;
    // Removes has_alternate_radar_stealth_level, which must therefore stay the last key of the
    // list above. The alternate level 7 itself remains in the record and must be ignored without
    // that key.
    plain.pop_back();
    manager.AddRecords({{"stealthy", stealth}, {"tank_traps", stealth}, {"plain", plain}});
    Vehicle* stealthy = MakeVehicle("stealthy", 12);
    Vehicle* traps = MakeVehicle("tank_traps", 13);
    Vehicle* plainVehicle = MakeVehicle("plain", 14);
    ASSERT_TRUE(stealthy && traps && plainVehicle);
    EXPECT_EQ(stealthy->GetRadarStealthLevel(), 2);
    // The traps give the alternate level without being deployed by the test, as they count as
    // deployed from the start.
    EXPECT_EQ(traps->GetRadarStealthLevel(), 7);
    stealthy->SetDeployState(Vehicle::kDeployed);
    EXPECT_EQ(stealthy->GetRadarStealthLevel(), 7);
    // Undeploys before cloaking, so that the cloak alone has to bring the alternate level back.
    stealthy->SetDeployState(0);
    stealthy->SetCloakFlag();
    EXPECT_EQ(stealthy->GetRadarStealthLevel(), 7);
    plainVehicle->SetDeployState(Vehicle::kDeployed);
    plainVehicle->SetCloakFlag();
    EXPECT_EQ(plainVehicle->GetRadarStealthLevel(), 2);
}

TEST_F(VehicleTest, SeatLinksWeaponPairsInEitherOrder) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    GameObject* cannon = manager.Create("cannon", 30);
    GameObject* blaster = manager.Create("blaster", 31);
    ASSERT_TRUE(jeep && cannon && blaster);
    const VehicleAvatarMountPoint* gunner = jeep->GetMountPoint(1);
    ASSERT_NE(gunner, nullptr);
    // The link "cannon blaster" comes from the record of the gunner's seat. Neither weapon is
    // mounted on the vehicle, so the pair is judged by the weapons' records and not by what the
    // seat controls.
    EXPECT_TRUE(gunner->IsWeaponLinkPair(cannon, blaster));
    EXPECT_TRUE(gunner->IsWeaponLinkPair(blaster, cannon));
    EXPECT_FALSE(gunner->IsWeaponLinkPair(cannon, cannon));
    EXPECT_FALSE(jeep->GetMountPoint(0)->IsWeaponLinkPair(cannon, blaster));
}

TEST_F(VehicleTest, ASearchThatFindsNoZoneGivesTheVehiclesPosition) {
    // The trailer's zones stand in its parent's frame, and it has no parent.
    manager.AddRecords({{"trailer",
                         {{"type", "vehicle"},
                          {"hasattachedmountzones", "false"},
                          {"mountpoint1_name", "seat"},
                          {"mountzone1_mountpointindexes", "1"}}}});
    Vehicle* jeep = MakeVehicle("trailer", 12);
    ASSERT_NE(jeep, nullptr);
    jeep->SetPosition({7.0f, 8.0f, 9.0f});
    float distance = 0.0f;
    // Starts away from both zero and the vehicle's position, so the values checked below must have
    // been written by the search.
    Vector3d where(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(jeep->FindNearestMountZone(where, false, distance, &where, true), nullptr);
    EXPECT_EQ(where.x, 7.0f);
    EXPECT_EQ(where.z, 9.0f);
    // With no zone found the distance is the largest float, as for a vehicle without a trunk, so
    // comparing distances still works.
    EXPECT_EQ(distance, 3.4028235e38f);
    Vector3d cargoWhere;
    EXPECT_EQ(jeep->FindNearestCargoMountZone(where, false, distance, &cargoWhere, true), nullptr);
    EXPECT_EQ(cargoWhere.y, 8.0f);
    Vector3d equipmentWhere;
    EXPECT_EQ(jeep->FindNearestEquipmentMountZone(where, 0, distance, &equipmentWhere, true),
              nullptr);
    EXPECT_EQ(equipmentWhere.y, 8.0f);
    Vector3d zoneWhere;
    // Unlike the searches, asking for one zone's position simply fails when there is no parent to
    // measure from.
    EXPECT_FALSE(jeep->GetMountZonePosition(0, zoneWhere, false));
}

TEST_F(VehicleTest, DestroyedVehicleStopsItsLinksAndHasNoDriver) {
    Vehicle* jeep = MakeVehicle("jeep", 10);
    GameObject* driver = manager.Create("soldier", 20);
    GameObject* pad = manager.Create("cannon", 31);  // any object can hold the link
    ASSERT_TRUE(jeep && driver && pad);
    jeep->AddChild(driver, 0);
    // The link is held at both ends: the vehicle stores the object under index 1, and the object
    // points back. Both ends have to be cleared together, or one would keep pointing at an object
    // that has let go of it.
    jeep->SetTeleportLink(pad, 1);
    EXPECT_TRUE(jeep->IsChildInDriverSeat(driver));
    EXPECT_TRUE(jeep->IsChildInUsableSeat(driver));
    jeep->SetHealth(0.0f);
    ASSERT_TRUE(jeep->IsDestroyed());
    EXPECT_EQ(jeep->GetTeleportLink(1), nullptr);
    EXPECT_EQ(pad->GetLinkedObject(), nullptr);
    // The driver was not removed from the seat. The answer changes because the vehicle is
    // destroyed, so this query can't be used to find out who still has to be taken out.
    EXPECT_FALSE(jeep->IsChildInDriverSeat(driver));
    EXPECT_TRUE(jeep->NeedsRepair());
}

TEST_F(VehicleTest, AuxiliaryBlockCarriesFlag16AndTheEmpireOfANeutralWhenEmptyVehicle) {
    manager.AddRecords(
        {{"armoured_quad",
          {{"type", "vehicle"}, {"damageable", "true"}, {"neutralwhennotoccupied", "true"}}}});
    Vehicle* source = MakeVehicle("armoured_quad", 12);
    Vehicle* copy = MakeVehicle("armoured_quad", 13);
    ASSERT_TRUE(source && copy);
    for (Vehicle* vehicle : {source, copy}) {
        // Writing the block depends on this flag, and it is set on both vehicles so that the two
        // ends agree about whether the block is there.
        vehicle->AssignFlag(GameObject::kFlagAuxState, true);
    }
    source->SetFlag16(true);
    source->SetEmpire(2);
    BitStream stream(64);
    source->WriteAuxState(stream);
    copy->ReadAuxState(stream);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_TRUE(copy->TestFlag(GameObject::kFlag16));
    // Neither vehicle has an occupant, and the empire still arrives as 2: the neutral-when-empty
    // rule does not reset it during the read.
    EXPECT_EQ(copy->GetEmpire(), 2);
    // Without the flag that streams the block, nothing is written.
    source->AssignFlag(GameObject::kFlagAuxState, false);
    BitStream none(64);
    source->WriteAuxState(none);
    EXPECT_EQ(none.GetWritePosition(), 0u);
}

TEST_F(VehicleTest, ZonesStandInTheParentsFrameOrAreFoundByFlagAcrossTheGround) {
    manager.AddRecords({
        {"bunker", {{"type", "building"}, {"basetype", "tower_a"}}},
        {"sentry",
         {{"type", "vehicle"},
          {"hasattachedmountzones", "false"},
          {"mountpoint1_name", "seat"},
          {"mountzone1_mountpointindexes", "1"},
          {"mountzone1_location", "1 0 0"},
          {"mountzone1_usableradius", "2"}}},
        {"depot",
         {{"type", "vehicle"},
          {"equipmentmountpoint1_name", "pad"},
          {"equipmentmountzone1_equipmentmountpointindexes", "1"},
          {"equipmentmountzone1_location", "0 0 10"},
          {"equipmentmountzone1_usableradius", "1"},
          {"equipmentmountzone1_requiresdeployment", "true"}}},
    });
    GameObject* bunker = manager.Create("bunker", 12);
    Vehicle* sentry = MakeVehicle("sentry", 13);
    Vehicle* depot = MakeVehicle("depot", 14);
    ASSERT_TRUE(bunker && sentry && depot);
    bunker->SetPosition({100.0f, 0.0f, 0.0f});
    // The sentry's zones are not attached to it, so they need this parent: the zone offset (1, 0,
    // 0) is added to the bunker's x of 100 and gives 101.
    bunker->AddChild(sentry, 0);
    ASSERT_EQ(sentry->GetParent(), bunker);
    Vector3d where;
    ASSERT_TRUE(sentry->GetMountZonePosition(0, where, false));
    EXPECT_NEAR(where.x, 101.0f, 1e-4f);
    float distance = 0.0f;
    EXPECT_NE(sentry->FindNearestMountZone({102.5f, 0.0f, 0.0f}, true, distance, &where, false),
              nullptr);
    // 102.5 - 101 = 1.5, which is inside the usable radius of 2. The point 103 used below is
    // exactly 2 away and is refused, so the comparison is strict.
    EXPECT_NEAR(distance, 1.5f, 1e-4f);
    // Exactly at the zone's range is out of reach.
    EXPECT_EQ(sentry->FindNearestMountZone({103.0f, 0.0f, 0.0f}, true, distance, nullptr, false),
              nullptr);

    // Equipment zones measure across the ground and need the asked flag.
    ASSERT_EQ(depot->GetEquipmentZoneCount(), 1u);
    // The zone is 10 above the point searched from, far beyond its radius of 1, but height is left
    // out and only the 0.5 along x counts. The position given back still has the true height of
    // 10.
    VehicleEquipmentMountZone* zone =
        depot->FindNearestEquipmentMountZone({0.5f, 0.0f, 0.0f}, 0, distance, &where, false);
    ASSERT_NE(zone, nullptr);
    EXPECT_NEAR(distance, 0.5f, 1e-4f);
    EXPECT_NEAR(where.z, 10.0f, 1e-4f);
    EXPECT_EQ(zone->FindFreeMountPoint(), depot->GetEquipmentMount(0));
    // The same point finds nothing once the second argument is 1, so that argument picks which
    // zones are considered before distance matters.
    EXPECT_EQ(depot->FindNearestEquipmentMountZone({0.5f, 0.0f, 0.0f}, 1, distance, &where, false),
              nullptr);
}

}  // namespace objtest
