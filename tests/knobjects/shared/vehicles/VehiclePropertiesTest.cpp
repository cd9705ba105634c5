/*
 * Exercises the vehicle record: defaults, unit conversion, numbered sub-records, flag keys and the
 * expansion of duplicate seats. Keys go in as text through Set, and a numbered key such as
 * mountpoint3_isdriver is split into a prefix that picks a list, a number that picks the slot and
 * a remainder passed to the sub-record. Sub-records are made through the record's owner, so that
 * pointer has to be set before such keys arrive. OnRecordApplied runs after the keys and fills the
 * seats a duplicate range asks for. The last test repeats parts of this for the derived frame
 * record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace vehicle_properties_test {

void Set(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

// Tells whether a key was kept as raw text. Unknown keys are stored this way, so false after a Set
// means the record consumed the key, even if it rejected the value.
bool HasRawKey(const Properties& record, const char* key) {
    std::string text;
    return record.GetPropertyText(InternName(key), text);
}

// A vehicle record whose owner manager makes the shared sub-record classes.
class VehicleRecordTest : public ::testing::Test {
protected:
    // Declared before the record, so it is destroyed after it and the owner pointer stays valid
    // throughout.
    SharedPropertiesManager<> manager;
    VehicleProperties record;

    void SetUp() override { record.owner = &manager; }
};

TEST_F(VehicleRecordTest, FreshRecordDefaults) {
    // Bit n belongs to entry n of the flagKeys table in FlagAndValueKeys, so the defaults include
    // isenclosedvehicle (1) and water_check_necessary (14).
    EXPECT_EQ(record.vehicleFlags, (1u << 1) | (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7) |
                                       (1u << 9) | (1u << 14) | (1u << 19));
    EXPECT_TRUE(record.TestObjectFlag(GameObjectProperties::kHackable));
    EXPECT_TRUE(record.TestObjectFlag(GameObjectProperties::kDamageable));
    EXPECT_TRUE(record.TestObjectFlag(5));  // the base's defaults stay
    EXPECT_EQ(record.maxForwardSpeed, 10.0f);
    // The inverse is stored beside the speed and has to match it from the start: 1 / 10 = 0.1.
    EXPECT_FLOAT_EQ(record.inverseMaxForwardSpeed, 0.1f);
    EXPECT_EQ(record.maxReverseSpeed, 2.0f);
    EXPECT_FLOAT_EQ(record.inverseMaxReverseSpeed, 0.5f);
    EXPECT_EQ(record.maxWheelWhenStoppedAngle, 1365);
    EXPECT_EQ(record.maxWheelAtFullSpeedAngle, 455);
    // The gap between the two wheel angles in radians: 30 - 10 = 20 degrees, about 0.349.
    EXPECT_FLOAT_EQ(record.wheelAngleRangeRadians, 0.3490658f);
    EXPECT_EQ(record.inventoryWidth, 10u);
    EXPECT_EQ(record.autofirePowerdownDuration, 300000);
    EXPECT_EQ(record.purchaseTimer, 300u);
    EXPECT_FLOAT_EQ(record.dropPodOrbitalOffset[2], -2.35f);
    EXPECT_FLOAT_EQ(record.collisionXyThrottle[1], 0.25f);
    EXPECT_EQ(record.collisionZHitPoints[4], 16.0f);
    // Space for six weapons is reserved ahead, yet the list stays empty until a weapon key
    // arrives.
    EXPECT_GE(record.weaponTypes.capacity(), 6u);
    EXPECT_TRUE(record.weaponTypes.empty());
    EXPECT_TRUE(record.seats.empty());
    EXPECT_EQ(record.bailingFlightMalfunctionActivationHealthPct, 0.5f);
}

TEST_F(VehicleRecordTest, SpeedsAreStoredInMetresPerSecondWithTheirInverse) {
    // Speeds are given in km/h and divided by 3.6, so 36 becomes 10 and 18 becomes 5. Text without
    // a number, like "fast", keeps the last speed.
    Set(record, "maxforward", "36");
    EXPECT_NEAR(record.maxForwardSpeed, 10.0f, 0.001f);
    EXPECT_NEAR(record.inverseMaxForwardSpeed, 0.1f, 0.0001f);
    Set(record, "maxforward", "fast");
    EXPECT_NEAR(record.maxForwardSpeed, 10.0f, 0.001f);
    Set(record, "maxforward", "0");
    EXPECT_EQ(record.maxForwardSpeed, 0.0f);
    // A zero speed gets a large finite inverse of 10000 in place of a division by zero.
    EXPECT_EQ(record.inverseMaxForwardSpeed, 10000.0f);
    Set(record, "maxreverse", "18");
    EXPECT_NEAR(record.maxReverseSpeed, 5.0f, 0.001f);
    EXPECT_NEAR(record.inverseMaxReverseSpeed, 0.2f, 0.0001f);
}

TEST_F(VehicleRecordTest, WheelAnglesKeepThreeFormsAndTheirRange) {
    Set(record, "maxwheelwhenstopped", "90");
    EXPECT_EQ(record.maxWheelWhenStoppedAngle, 4096);
    EXPECT_FLOAT_EQ(record.maxWheelWhenStoppedRadians, 1.5707964f);
    // The range follows from both angles and is worked out again when either changes: 90 - 10 = 80
    // here, and 90 - 1 = 89 after the next key.
    EXPECT_EQ(record.wheelAngleRange, 80.0f);
    Set(record, "maxwheelatfullspeed", "1");
    EXPECT_EQ(record.maxWheelAtFullSpeedAngle, 45);
    EXPECT_EQ(record.wheelAngleRange, 89.0f);
    EXPECT_FLOAT_EQ(record.wheelAngleRangeRadians, 89.0f * 0.017453292f);
    Set(record, "maxwheelatfullspeed", "none");
    EXPECT_EQ(record.maxWheelAtFullSpeed, 1.0f);
}

// Numbers in keys start at 1 while list indexes start at 0, so mountpoint3 fills index 2 and
// leaves null at 0 and 1. Code that walks the list must expect these nulls.
TEST_F(VehicleRecordTest, SubRecordKeysGrowTheirListToTheirNumber) {
    Set(record, "mountpoint3_isdriver", "true");
    ASSERT_EQ(record.seats.size(), 3u);
    EXPECT_EQ(record.seats[0], nullptr);
    EXPECT_EQ(record.seats[1], nullptr);
    ASSERT_NE(record.seats[2], nullptr);
    EXPECT_EQ(record.seats[2]->number, 3);
    EXPECT_TRUE(record.IsDriverSeat(2));
    // IsDriverSeat takes a list index and must answer false for an empty slot, for an index past
    // the end and for a negative one.
    EXPECT_FALSE(record.IsDriverSeat(0));
    EXPECT_FALSE(record.IsDriverSeat(3));
    EXPECT_FALSE(record.IsDriverSeat(-1));
    // The same seat is found again.
    Set(record, "MountPoint3_name", "driver");
    EXPECT_EQ(record.seats.size(), 3u);
    EXPECT_EQ(record.seats[2]->name, InternName("driver"));
    // An unknown sub-key lands in the seat's own raw store.
    Set(record, "mountpoint3_colour", "red");
    EXPECT_TRUE(HasRawKey(*record.seats[2], "colour"));
    EXPECT_FALSE(HasRawKey(record, "mountpoint3_colour"));
}

// A bad sub-record key is swallowed: it creates no seat and is not kept as raw text.
TEST_F(VehicleRecordTest, MalformedAndOutOfRangeSubRecordKeysAreConsumed) {
    const char* const keys[] = {
        "mountpoint2",           // nothing after the number
        "mountpoint2_",          // nothing after the separator
        "mountpoint0_isdriver",  // numbers start at 1
        "mountpoint-1_isdriver",
        "mountpoint_isdriver",  // no number reads 0
        "mountpoint4097_isdriver",
        "mountpoint99999999999999999999_isdriver",
    };
    for (const char* key : keys) {
        Set(record, key, "true");
        EXPECT_TRUE(record.seats.empty()) << key;
        EXPECT_FALSE(HasRawKey(record, key)) << key;
    }
    // 4096 is the highest accepted number. The list grows to that length in one step, with just
    // the last slot filled.
    Set(record, "mountpoint4096_isdriver", "true");
    EXPECT_EQ(record.seats.size(), 4096u);
    EXPECT_TRUE(record.IsDriverSeat(4095));
}

// Without an owner there is nothing to make the seat with, so the key is consumed with no effect
// and the direct request returns null.
TEST_F(VehicleRecordTest, WithoutAnOwnerNoSubRecordIsMade) {
    VehicleProperties orphan;
    Set(orphan, "mountpoint1_isdriver", "true");
    EXPECT_TRUE(orphan.seats.empty());
    EXPECT_FALSE(HasRawKey(orphan, "mountpoint1_isdriver"));
    EXPECT_EQ(orphan.FindOrCreateMountZone(1), nullptr);
}

// Some prefixes contain others, such as cargomountzone and mountzone, so the whole prefix has to
// decide the list. The check that seats is still empty shows that no point key was taken for a
// seat.
TEST_F(VehicleRecordTest, EachPrefixFeedsItsOwnList) {
    Set(record, "mountzone2_usableradius", "4");
    Set(record, "cargomountzone1_usableradius", "9");
    Set(record, "cargomountpoint3_mountradius", "3");
    Set(record, "equipmentmountzone1_requiresdeployment", "true");
    Set(record, "equipmentmountpoint2_type", "ams_terminal");
    Set(record, "weaponpoint1_leftaof", "45");
    ASSERT_EQ(record.mountZones.size(), 2u);
    EXPECT_EQ(record.mountZones[1]->usableRadius, 4.0f);
    EXPECT_EQ(record.mountZones[1]->number, 2);
    ASSERT_EQ(record.cargoMountZones.size(), 1u);
    EXPECT_EQ(record.cargoMountZones[0]->usableRadius, 9.0f);
    ASSERT_EQ(record.cargoMountPoints.size(), 3u);
    EXPECT_EQ(record.cargoMountPoints[2]->mountRadiusSquared, 9.0f);
    ASSERT_EQ(record.equipmentMountZones.size(), 1u);
    EXPECT_TRUE(record.equipmentMountZones[0]->TestZoneFlag(0));
    ASSERT_EQ(record.equipmentMountPoints.size(), 2u);
    EXPECT_EQ(record.equipmentMountPoints[1]->type, InternName("ams_terminal"));
    ASSERT_EQ(record.weaponMountPoints.size(), 1u);
    EXPECT_EQ(record.weaponMountPoints[0]->leftArcsOfFire, std::vector<int32_t>{2048});
    EXPECT_TRUE(record.seats.empty());
    // Takes the number from the key, not an index, and returns the existing sub-record instead of
    // a second one.
    EXPECT_EQ(record.FindOrCreateCargoMountPoint(3), record.cargoMountPoints[2].get());
}

// Slots are numbered from 1. The numbers 7 and 0 and a missing number are refused without growing
// a list, and the key is still consumed.
TEST_F(VehicleRecordTest, DefaultWeaponSlots) {
    Set(record, "weapon7", "cannon");
    Set(record, "weaponorient0", "90");
    Set(record, "weapon", "cannon");
    EXPECT_TRUE(record.weaponTypes.empty());
    EXPECT_TRUE(record.weaponOrientations.empty());
    EXPECT_FALSE(HasRawKey(record, "weapon"));
    Set(record, "weapon2", "cannon");
    ASSERT_EQ(record.weaponTypes.size(), 2u);
    // Setting slot 2 first leaves slot 1 as a null name.
    EXPECT_TRUE(record.weaponTypes[0].IsNull());
    EXPECT_EQ(record.GetWeaponName(1), InternName("cannon"));
    // The getters take an index from 0 and accept one outside the list, giving an empty name or an
    // angle of 0. An angle of 0 can therefore also mean that the slot was skipped or does not
    // exist.
    EXPECT_TRUE(record.GetWeaponName(2).IsEmpty());
    EXPECT_TRUE(record.GetWeaponName(-1).IsEmpty());
    Set(record, "weaponorient3", "90");
    ASSERT_EQ(record.weaponOrientations.size(), 3u);
    EXPECT_EQ(record.GetWeaponOrientation(2), 4096);
    EXPECT_EQ(record.GetWeaponOrientation(0), 0);
    EXPECT_EQ(record.GetWeaponOrientation(3), 0);
    EXPECT_EQ(record.GetWeaponOrientation(-1), 0);
}

TEST_F(VehicleRecordTest, CollisionTablesAcceptBandsOneToFive) {
    Set(record, "collision_z_hp6", "99");
    Set(record, "collision_z_hp0", "99");
    // Bands 0 and 6 lie outside the table, so the five defaults must be untouched. Band n is
    // stored at index n - 1.
    EXPECT_EQ(record.collisionZHitPoints, (std::array<float, 5>{1.0f, 2.0f, 4.0f, 8.0f, 16.0f}));
    Set(record, "collision_z_hp1", "7");
    EXPECT_EQ(record.collisionZHitPoints[0], 7.0f);
    Set(record, "collision_z_height5", "50");
    Set(record, "collision_xy_throttle2", "0.3");
    Set(record, "collision_xy_hp3", "text");
    EXPECT_EQ(record.collisionZHeight[4], 50.0f);
    EXPECT_FLOAT_EQ(record.collisionXyThrottle[1], 0.3f);
    // Text without a number leaves the entry at its earlier 0.
    EXPECT_EQ(record.collisionXyHitPoints[2], 0.0f);
}

TEST_F(VehicleRecordTest, AutofireDigitListsAddToTheirSets) {
    Set(record, "autofire_ignore", "1 3 9");
    // Each digit sets the bit of that number, and 9 is out of range and skipped: "1 3 9" gives
    // 0x0A. The next call adds bit 0 and makes 0x0B, since a new list extends the set.
    EXPECT_EQ(record.autofireIgnore, (1u << 1) | (1u << 3));
    Set(record, "autofire_ignore", "0");
    EXPECT_EQ(record.autofireIgnore, (1u << 0) | (1u << 1) | (1u << 3));
    Set(record, "autofire_high_priority", "4,2");
    EXPECT_EQ(record.autofireHighPriority, (1u << 4) | (1u << 2));
    Set(record, "autofire_high_priority", "");
    // An empty text adds nothing, and it does not clear the set either.
    EXPECT_EQ(record.autofireHighPriority, (1u << 4) | (1u << 2));
}

// Values above 1 are read as percentages, so 20 becomes 0.2, while 0.3 is taken as a fraction
// already. The boundary value 1 means the whole, not one percent.
TEST_F(VehicleRecordTest, BailingFractionsAcceptPercentages) {
    Set(record, "bailing_flight_pct_of_malfunction", "20");
    EXPECT_FLOAT_EQ(record.bailingFlightPctOfMalfunction, 0.2f);
    Set(record, "bailing_flight_pct_of_malfunction", "0.3");
    EXPECT_FLOAT_EQ(record.bailingFlightPctOfMalfunction, 0.3f);
    Set(record, "bailing_flight_pct_of_malfunction_at_zero_health", "1");
    EXPECT_EQ(record.bailingFlightPctOfMalfunctionAtZeroHealth, 1.0f);
}

TEST_F(VehicleRecordTest, FlagAndValueKeys) {
    // The position in this table is the bit number checked in the loop below, so the order must
    // match the record's flag bits.
    const char* const flagKeys[] = {
        "fixed",
        "isenclosedvehicle",
        "hasattachedmountzones",
        "canvehiclebedeployed",
        "canvehiclebedeployed_fromdriverseat",
        "water_disableatmaxdepth",
        "isopencockpit",
        "uses_coarse_crep",
        "autofire_detector_triggered",
        "can_dismount_vehicle_when_deployed",
        "neutralwhennotoccupied",
        "cargo_ejects_passengers",
        "has_flight_pack",
        "ancient_vehicle",
        "water_check_necessary",
        "can_have_turret_ai",
        "driver_can_bail_from_this_ground_vehicle",
        "flighthasafterburners",
        "cloak_useavatarcloaking",
        "can_be_infected_with_control_virus",
    };
    for (uint32_t bit = 0; bit < 20; ++bit) {
        // A fresh record for each key, so that no flag set by an earlier key can affect the
        // result.
        VehicleProperties flagged;
        Set(flagged, flagKeys[bit], "true");
        EXPECT_TRUE(flagged.TestVehicleFlag(bit)) << flagKeys[bit];
        Set(flagged, flagKeys[bit], "0");
        EXPECT_FALSE(flagged.TestVehicleFlag(bit)) << flagKeys[bit];
        // Text that is not a boolean must not switch the cleared flag back on.
        Set(flagged, flagKeys[bit], "maybe");
        EXPECT_FALSE(flagged.TestVehicleFlag(bit)) << flagKeys[bit];
    }
    Set(record, "inventory_y_dim", "6");
    Set(record, "trunklocation", "1 2 3");
    Set(record, "vehicle_capacitor_regen_delay", "250");
    Set(record, "autofire_powerdown_duration", "-5");
    Set(record, "respawn_time", "35.5");
    Set(record, "hackable", "false");
    Set(record, "maxhealth", "900");
    Set(record, "jacking_duration", "1.5 2.5");
    EXPECT_EQ(record.inventoryHeight, 6u);
    EXPECT_EQ(record.trunkLocation[2], 3.0f);
    EXPECT_EQ(record.capacitorRegenDelay, 250u);
    // The duration is signed, and a negative value is stored as given.
    EXPECT_EQ(record.autofirePowerdownDuration, -5);
    EXPECT_EQ(record.respawnTime, 35.5f);
    // Keys of the base record still work through the vehicle record; this one clears an object
    // flag that is set by default.
    EXPECT_FALSE(record.TestObjectFlag(GameObjectProperties::kHackable));
    EXPECT_EQ(record.maxHealth, 900.0f);
    EXPECT_EQ(record.jackingDurations, (std::vector<float>{1.5f, 2.5f}));
    Set(record, "a_key_of_nobody", "x");
    EXPECT_TRUE(HasRawKey(record, "a_key_of_nobody"));
}

// Seat 1 is the template, and "2 4" includes both ends, so seats 2, 3 and 4 are made from it with
// their own numbers. The copies lose the duplicate flag and the range.
TEST_F(VehicleRecordTest, DuplicateSeatExpandsIntoItsRange) {
    Set(record, "mountpoint1_name", "seat");
    Set(record, "mountpoint1_isgunner", "true");
    Set(record, "mountpoint1_viewpointorientation", "30 0 -30");
    Set(record, "mountpoint1_duplicate", "true");
    Set(record, "mountpoint1_duplicateindexes", "2 4");
    record.OnRecordApplied();
    ASSERT_EQ(record.seats.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        const VehicleAvatarMountPointProperties& seat = *record.seats[i];
        EXPECT_EQ(seat.number, static_cast<int32_t>(i + 1));
        EXPECT_EQ(seat.name, InternName("seat"));
        EXPECT_TRUE(seat.TestSeatFlag(VehicleAvatarMountPointProperties::kIsGunner));
        EXPECT_FALSE(seat.TestSeatFlag(VehicleAvatarMountPointProperties::kDuplicate));
        EXPECT_TRUE(seat.duplicateIndexes.empty());
        // Copied as it stands: 30 degrees stays 1365, not 1319.
        EXPECT_EQ(seat.viewPointOrientation[0], 1365);
        EXPECT_EQ(seat.viewPointOrientation[2], -1365);
    }
    // A second pass finds more than one seat and does nothing.
    Set(record, "mountpoint3_name", "rear");
    // Expanding again would copy seat 1 over the new name, so the step has to leave a list with
    // more than one seat alone.
    record.OnRecordApplied();
    EXPECT_EQ(record.seats[2]->name, InternName("rear"));
    EXPECT_EQ(record.seats[3]->name, InternName("seat"));
}

// A range needs exactly two numbers, the first at least 1 and the second not below it; otherwise
// the single seat remains. A valid range that runs too far is cut at kMaxSubRecordNumber, which
// keeps the list bounded.
TEST_F(VehicleRecordTest, DuplicateRangesAreCheckedAndBounded) {
    struct Case {
        const char* indexes;
        size_t seats;
    };
    const Case cases[] = {
        {"0 3", 1},  // seat numbers start at 1
        {"-4 2", 1},
        {"3 2", 1},    // reversed
        {"2", 1},      // one number
        {"2 3 4", 1},  // three numbers
        {"1 3", 3},    // the first seat itself is left as it is
        {"2 99999", static_cast<size_t>(VehicleProperties::kMaxSubRecordNumber)},
    };
    for (const Case& c : cases) {
        VehicleProperties vehicle;
        vehicle.owner = &manager;
        Set(vehicle, "mountpoint1_duplicate", "true");
        Set(vehicle, "mountpoint1_isdriver", "true");
        Set(vehicle, "mountpoint1_duplicateindexes", c.indexes);
        vehicle.OnRecordApplied();
        EXPECT_EQ(vehicle.seats.size(), c.seats) << c.indexes;
        // In the expanded cases the last seat is a copy, so its driver flag shows that copying
        // reached the end of the range.
        EXPECT_TRUE(vehicle.IsDriverSeat(static_cast<int32_t>(vehicle.seats.size() - 1)))
            << c.indexes;
    }
    VehicleProperties notFlagged;
    notFlagged.owner = &manager;
    // The range alone does nothing; the duplicate flag has to be set as well.
    Set(notFlagged, "mountpoint1_duplicateindexes", "2 4");
    notFlagged.OnRecordApplied();
    EXPECT_EQ(notFlagged.seats.size(), 1u);
}

// The frame record handles its own keys and passes the rest to the vehicle record, so seats,
// speeds and weapons work the same: 72 km/h becomes 20.
TEST(FrameVehicleProperties, DefaultsOwnKeysAndVehicleKeys) {
    SharedPropertiesManager<> manager;
    FrameVehicleProperties frame;
    frame.owner = &manager;
    EXPECT_EQ(frame.bfmShieldMaxValue, 1500u);
    EXPECT_EQ(frame.deathLargeExplosionInterval, 3.0f);
    EXPECT_EQ(frame.leftFootPosition[1], 1.0f);
    EXPECT_EQ(frame.rightFootPosition[1], -1.0f);
    EXPECT_EQ(frame.rightFootPosition[2], 0.5f);
    EXPECT_TRUE(frame.TestObjectFlag(GameObjectProperties::kHackable));
    Set(frame, "left_foot_position", "4 5");
    // A position needs three numbers. With "4 5" none of the elements changes, so a half-written
    // position cannot arise.
    EXPECT_EQ(frame.leftFootPosition[0], 0.0f);
    EXPECT_EQ(frame.leftFootPosition[1], 1.0f);
    EXPECT_EQ(frame.leftFootPosition[2], 0.5f);
    Set(frame, "right_foot_position", "1 2 3");
    Set(frame, "bfm_shield_max_value", "2000");
    Set(frame, "death_large_explosion_interval", "1.25");
    Set(frame, "mountpoint1_isdriver", "true");
    Set(frame, "maxforward", "72");
    Set(frame, "weapon1", "frame_gun");
    EXPECT_EQ(frame.rightFootPosition[0], 1.0f);
    EXPECT_EQ(frame.bfmShieldMaxValue, 2000u);
    EXPECT_EQ(frame.deathLargeExplosionInterval, 1.25f);
    EXPECT_TRUE(frame.IsDriverSeat(0));
    EXPECT_NEAR(frame.maxForwardSpeed, 20.0f, 0.001f);
    EXPECT_EQ(frame.GetWeaponName(0), InternName("frame_gun"));
}

}  // namespace vehicle_properties_test
