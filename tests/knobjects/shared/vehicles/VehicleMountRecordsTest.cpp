/*
 * Feeds text keys into the mount point and mount zone records and checks the typed values they
 * produce. Each test starts from a record with its defaults, sets keys through the Set helper and
 * reads the fields back. Between them the tests fix how lists are replaced or extended, how
 * degrees become angle units, and what happens to text that does not parse. Angles use 16384 units
 * per turn and drop the fraction. The seat tests also cover copying one seat record to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/buildings/BuildingAvatarMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleCargoMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

namespace vehicle_mount_records_test {

// Interns the key and passes the text on. Taking the base type lets one helper serve the different
// record classes.
void Set(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

using Seat = VehicleAvatarMountPointProperties;

// Words are matched by their first three letters in either case: lit is bit 0, med 1, hev 2, stl 3
// and std 4. The sign starts as plus and carries over to following words until another sign
// replaces it.
TEST(VehicleAvatarMountPointProperties, ArmourWordsCarryARunningSign) {
    struct Case {
        const char* text;
        uint32_t expected;
    };
    const uint32_t defaults = 0x1B;  // every armour but heavy
    // From the default 0x1B, "hev+ lit-" gives 0x1E. "std- med" clears bits 4 and 1, because med
    // inherits the minus, and gives 0x09. In "STL- xx- lite+" the plus does not directly follow
    // the three letters, so lit is still removed and 0x12 remains. Words of two letters, as in
    // "li- ab", change nothing.
    const Case cases[] = {
        {"hev+ lit-", (defaults | (1u << 2)) & ~1u},
        {"hev", defaults | (1u << 2)},
        {"std- med", defaults & ~((1u << 4) | (1u << 1))},
        {"STL- xx- lite+", defaults & ~((1u << 3) | 1u)},  // "lite+" keeps the running sign
        {"med- xyz+ std", defaults & ~(1u << 1)},          // "xyz+" sets the sign only
        {"li- ab", defaults},
    };
    for (const Case& c : cases) {
        // A fresh seat for each case, because the words edit the current set instead of starting
        // it anew.
        Seat seat;
        Set(seat, "validarmortypes", c.text);
        EXPECT_EQ(seat.validArmorTypes, c.expected) << c.text;
    }
    Seat seat;
    EXPECT_TRUE(seat.AcceptsArmorType(0));
    EXPECT_FALSE(seat.AcceptsArmorType(2));
    EXPECT_FALSE(seat.AcceptsArmorType(5));
    EXPECT_FALSE(seat.AcceptsArmorType(-1));
}

TEST(VehicleAvatarMountPointProperties, KeysFlagsAndWeaponLinks) {
    Seat seat;
    EXPECT_EQ(seat.seatFlags, (1u << 4) | (1u << 5));
    Set(seat, "isdriver", "true");
    Set(seat, "bailing_capable_of_malfunctioning", "false");
    Set(seat, "needsstatesent", "yes");
    // Starting from bits 4 and 5, isdriver adds bit 0 and the false value clears bit 5. The text
    // "yes" causes no further change.
    EXPECT_EQ(seat.seatFlags, (1u << 0) | (1u << 4));
    Set(seat, "weaponmountpointindexes", "1 2");
    Set(seat, "weaponmountpointindexes", "3");
    // A second list replaces the first instead of extending it.
    EXPECT_EQ(seat.weaponMountPointIndexes, std::vector<int32_t>{3});
    Set(seat, "viewpoint", "1 2 3");
    Set(seat, "viewpoint_alternateorientation", "90 0 1");
    Set(seat, "viewpoint_alternatebone", "bone_b");
    Set(seat, "splashdamagepercentage", "0.5");
    EXPECT_EQ(seat.viewPoint[1], 2.0f);
    EXPECT_EQ(seat.alternateViewPointOrientation[0], 4096);
    // One degree is 45.5 units, cut to 45.
    EXPECT_EQ(seat.alternateViewPointOrientation[2], 45);
    EXPECT_EQ(seat.alternateViewPointBone, InternName("bone_b"));
    EXPECT_EQ(seat.splashDamagePercentage, 0.5f);

    // Keys that begin with weapon_link, in either case, each describe one pair of weapons.
    // Repeating a pair adds nothing, and a text with one name or three is dropped, so a single
    // link remains. A link holds in both directions.
    Set(seat, "weapon_link1", "gun_a gun_b");
    Set(seat, "Weapon_LinkOther", "gun_a gun_b");
    Set(seat, "weapon_link2", "gun_a");
    Set(seat, "weapon_link3", "gun_a gun_b gun_c");
    EXPECT_EQ(seat.weaponLinks.size(), 1u);
    EXPECT_TRUE(seat.AreWeaponsLinked(InternName("gun_a"), InternName("gun_b")));
    EXPECT_TRUE(seat.AreWeaponsLinked(InternName("gun_b"), InternName("gun_a")));
    EXPECT_FALSE(seat.AreWeaponsLinked(InternName("gun_a"), InternName("gun_c")));
    std::string text;
    // A malformed link is still consumed as a known key and leaves no raw text behind, unlike
    // seat_colour below, which the seat does not recognise and keeps as text.
    EXPECT_FALSE(seat.GetPropertyText(InternName("weapon_link2"), text));
    Set(seat, "seat_colour", "blue");
    EXPECT_TRUE(seat.GetPropertyText(InternName("seat_colour"), text));
}

TEST(VehicleAvatarMountPointProperties, CopyGivesTheSeatKeysAndNothingElse) {
    Seat source;
    Set(source, "name", "gunner");
    Set(source, "isgunner", "1");
    Set(source, "duplicate", "true");
    Set(source, "duplicateindexes", "2 3");
    Set(source, "bailing_capable_of_malfunctioning", "false");
    // Values such as 0.005 and 0.123 would show rounding if the copy went through shortened text;
    // the checks below demand exact equality.
    Set(source, "viewpoint", "0.125 0.005 -1");
    Set(source, "viewpointorientation", "30 10 0");
    Set(source, "viewpointbone", "bone_a");
    Set(source, "splashdamagepercentage", "0.123");
    Set(source, "validarmortypes", "hev+ lit-");
    Set(source, "weapon_link", "a b");
    source.number = 1;

    Seat target;
    Set(target, "isdriver", "true");
    Set(target, "weaponmountpointindexes", "7");
    target.number = 5;
    source.CopyTo(&target);
    EXPECT_EQ(target.name, InternName("gunner"));
    // The target began with bits 0, 4 and 5. The copy clears its driver bit and sets gunner, but
    // bit 5 stays set although the source had turned it off, so that flag is not carried over. The
    // duplicate flag is not passed on either.
    EXPECT_EQ(target.seatFlags, (1u << 1) | (1u << 4) | (1u << 5));
    // An empty list in the source leaves the target's list alone instead of clearing it.
    EXPECT_EQ(target.weaponMountPointIndexes, std::vector<int32_t>{7});  // source has none
    EXPECT_EQ(target.viewPoint[0], 0.125f);
    EXPECT_EQ(target.viewPoint[1], 0.005f);
    EXPECT_EQ(target.viewPointOrientation[0], 1365);
    EXPECT_EQ(target.viewPointOrientation[1], 455);
    EXPECT_EQ(target.viewPointBone, InternName("bone_a"));
    EXPECT_EQ(target.splashDamagePercentage, 0.123f);
    EXPECT_EQ(target.validArmorTypes, source.validArmorTypes);
    // The duplicate range, the weapon links and the seat number belong to the individual seat and
    // stay behind. A copied range would make the new seat look like a template itself.
    EXPECT_TRUE(target.duplicateIndexes.empty());
    EXPECT_TRUE(target.weaponLinks.empty());
    EXPECT_EQ(target.number, 5);

    Seat defaults;
    Seat fresh;
    // Copying defaults onto defaults must change nothing, and the null target further down must
    // simply be accepted.
    defaults.CopyTo(&fresh);
    EXPECT_EQ(fresh.seatFlags, (1u << 4) | (1u << 5));
    EXPECT_EQ(fresh.validArmorTypes, 0x1Bu);
    EXPECT_TRUE(fresh.weaponMountPointIndexes.empty());
    defaults.CopyTo(nullptr);
}

TEST(VehicleWeaponMountPointProperties, ArcsListsAndFlags) {
    VehicleWeaponMountPointProperties point;
    EXPECT_EQ(point.mountFlags, 1u);
    // 4096 units is a quarter turn, or 90 degrees.
    EXPECT_EQ(point.upArcsOfFire, std::vector<int32_t>{4096});
    EXPECT_EQ(point.invertUpDown, std::vector<bool>{false});
    Set(point, "leftaof", "45");
    EXPECT_EQ(point.leftArcsOfFire, std::vector<int32_t>{2048});
    Set(point, "rightaof", "none");
    // Text without a number leaves the default arc in place instead of emptying the list.
    EXPECT_EQ(point.rightArcsOfFire, std::vector<int32_t>{4096});
    Set(point, "downaof", "10 -20");
    // The fraction is cut towards zero on both sides: 10 degrees is 455.1 and becomes 455, -20 is
    // -910.2 and becomes -910.
    EXPECT_EQ(point.downArcsOfFire, (std::vector<int32_t>{455, -910}));
    Set(point, "invertupdown", "true false");
    EXPECT_EQ(point.invertUpDown, (std::vector<bool>{true, false}));
    Set(point, "mountable_types", "gun_a gun_b");
    Set(point, "mountable_types", "gun_c");
    EXPECT_EQ(point.mountableTypes, std::vector<StringRef>{InternName("gun_c")});
    Set(point, "defaultorientation", "0 90 0");
    Set(point, "boneorientation", "1 2");
    Set(point, "elevationrate", "12.5");
    Set(point, "canelevate", "true");
    Set(point, "updownusesy", "false");
    Set(point, "rightaofisspeeddependent", "1");
    EXPECT_EQ(point.defaultOrientation[1], 4096);
    // An orientation needs three numbers. With two, the whole value is ignored; otherwise the
    // first element would be 45.
    EXPECT_EQ(point.boneOrientation[0], 0);
    EXPECT_EQ(point.elevationRate, 12.5f);
    // Bit 0 was set by default and is cleared by updownusesy; the two keys given a true value
    // supply bits 1 and 7.
    EXPECT_EQ(point.mountFlags, (1u << 1) | (1u << 7));
}

// A plain list replaces the seat numbers, while a range appends to them. The upper end of a range
// is exclusive, so "range 1 4" adds 1, 2 and 3 after the 7.
TEST(VehicleMountZoneProperties, SeatNumbersByListOrRange) {
    VehicleMountZoneProperties zone;
    EXPECT_EQ(zone.usableRadius, 2.25f);
    Set(zone, "mountpointindexes", "7");
    Set(zone, "mountpointindexes", "range 1 4");
    EXPECT_EQ(zone.mountPointIndexes, (std::vector<int32_t>{7, 1, 2, 3}));
    Set(zone, "mountpointindexes", "2 3");
    EXPECT_EQ(zone.mountPointIndexes, (std::vector<int32_t>{2, 3}));
    // An empty or reversed range, or one without exactly two numbers, must leave the earlier list
    // as it was.
    for (const char* text : {"range 4 4", "range 5 1", "range 1", "range 1 2 3", "range"}) {
        Set(zone, "mountpointindexes", text);
        EXPECT_EQ(zone.mountPointIndexes, (std::vector<int32_t>{2, 3})) << text;
    }
    // Only numbers that can name a seat are added.
    VehicleMountZoneProperties wide;
    Set(wide, "mountpointindexes", "range -2 3");
    EXPECT_EQ(wide.mountPointIndexes, (std::vector<int32_t>{1, 2}));
    // Seat numbers run from 1 to 4096, so the huge upper end adds just 4095 and 4096 instead of
    // two thousand million entries. The range above likewise drops -2, -1 and 0.
    Set(wide, "mountpointindexes", "range 4095 2000000000");
    EXPECT_EQ(wide.mountPointIndexes, (std::vector<int32_t>{1, 2, 4095, 4096}));

    Set(zone, "location", "1 2 3");
    Set(zone, "mirroryposfordismount", "true");
    Set(zone, "name", "left_door");
    EXPECT_EQ(zone.location[2], 3.0f);
    EXPECT_TRUE(zone.mirrorYPosForDismount);
    EXPECT_EQ(zone.name, InternName("left_door"));
}

TEST(BuildingAvatarMountZoneProperties, LocationAndOrientation) {
    BuildingAvatarMountZoneProperties zone;
    Set(zone, "zorient", "90");
    Set(zone, "location", "1 2 3");
    EXPECT_EQ(zone.zOrient, 4096);
    EXPECT_EQ(zone.location[1], 2.0f);
    Set(zone, "zorient", "west");
    // A direction word is not a number, so the earlier 90 degrees stays.
    EXPECT_EQ(zone.zOrient, 4096);
}

// Each distance is stored with its square, and the two must change together: 3 gives 9 and 10
// gives 100. The unreadable "x" leaves the default square of 144, which is 12 squared.
TEST(VehicleCargoMountPointProperties, DistancesKeepTheirSquares) {
    VehicleCargoMountPointProperties point;
    // 20 degrees is 910.2 units, cut to 910.
    EXPECT_EQ(point.mountRejectAngle, 910);
    EXPECT_EQ(point.furtherRadius, 7.5f);
    Set(point, "mountradius", "3");
    Set(point, "mountrejectdist", "10");
    Set(point, "dismountdist", "x");
    Set(point, "mountrejectangle", "45");
    EXPECT_EQ(point.mountRadius, 3.0f);
    EXPECT_EQ(point.mountRadiusSquared, 9.0f);
    EXPECT_EQ(point.mountRejectDistanceSquared, 100.0f);
    EXPECT_EQ(point.dismountDistanceSquared, 144.0f);
    EXPECT_EQ(point.mountRejectAngle, 2048);
    Set(point, "mountrejectangle", "steep");
    EXPECT_EQ(point.mountRejectAngle, 2048);
    Set(point, "sidewaysoccupants", "a b");
    Set(point, "sidewaysoccupants", "c");
    EXPECT_EQ(point.sidewaysOccupants, std::vector<StringRef>{InternName("c")});
}

// The index list of a cargo zone grows when its key is set again, unlike the plain seat list of a
// mount zone, which is replaced.
TEST(VehicleCargoAndEquipmentRecords, IndexListsAppendAcrossKeys) {
    VehicleCargoMountZoneProperties cargoZone;
    EXPECT_EQ(cargoZone.usableRadius, 7.5f);
    Set(cargoZone, "cargomountpointindexes", "1 2");
    Set(cargoZone, "cargomountpointindexes", "3 4");
    EXPECT_EQ(cargoZone.cargoMountPointIndexes, (std::vector<int32_t>{1, 2, 3, 4}));

    VehicleEquipmentMountZoneProperties equipmentZone;
    EXPECT_EQ(equipmentZone.usableRadius, 2.25f);
    EXPECT_EQ(equipmentZone.zoneFlags, 0u);
    Set(equipmentZone, "equipmentmountpointindexes", "2");
    Set(equipmentZone, "usablebyvehicles", "true");
    Set(equipmentZone, "requiresownerpermission", "1");
    EXPECT_EQ(equipmentZone.equipmentMountPointIndexes, std::vector<int32_t>{2});
    EXPECT_EQ(equipmentZone.zoneFlags, (1u << 1) | (1u << 2));

    VehicleEquipmentMountPointProperties equipment;
    EXPECT_EQ(equipment.usableRadius, 10.0f);
    Set(equipment, "name", "terminal_left");
    Set(equipment, "usablewhileflying", "true");
    Set(equipment, "deploysthevehicle", "true");
    Set(equipment, "location", "0 -2 1");
    EXPECT_EQ(equipment.name, InternName("terminal_left"));
    EXPECT_EQ(equipment.equipmentFlags, (1u << 0) | (1u << 3));
    EXPECT_EQ(equipment.location[1], -2.0f);

    // The point keeps the address of the record it is given, so the record must outlive it. A new
    // point starts with occupant 0, which means free.
    VehicleEquipmentMountPoint point(&equipment);
    EXPECT_EQ(point.GetProperties(), &equipment);
    EXPECT_EQ(point.mOccupant, 0u);
    EXPECT_EQ(point.mSlotIndex, 0);
}

}  // namespace vehicle_mount_records_test
