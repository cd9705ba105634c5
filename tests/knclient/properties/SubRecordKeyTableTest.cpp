/*
 * Checks the keys of mount point, mount zone, deploy and wheel records by calling SetProperty on
 * them directly, with no manager or entries. CheckSubRecord compares a default-constructed record
 * with each row's first text, then CheckKeyRows has ReadOne make a new record for the row and give
 * it the one key. Nothing carries over between rows, so their order is free. Angles are given in
 * degrees and expected in units of 16384 to the turn, while positions and distances stay as
 * written. Some members without a row are checked on newly constructed records.
 */
#include <gtest/gtest.h>

#include "DefaultTableSupport.h"
#include "RecordTestSupport.h"
#include "knclient/properties/ClientDeployProperties.h"
#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWheelProperties.h"

namespace proptest {
namespace {

// The mount point, mount zone, deploy and wheel records are read one key at a
// time by their owner's reader; each row gives a fresh record one key.
template <class R>
void CheckSubRecord(const std::vector<KeyRow<R>>& rows) {
    // Declared first, so it is destroyed last and stays in place while the records are built and
    // read.
    objtest::LogCapture logs;
    // A const object without an initializer compiles only if R's default constructor sets it up,
    // so every record type tested here needs one that does.
    const R defaults;
    // ReadOne drops the result of SetProperty, so a refused key shows only as a field still at its
    // default. Each row therefore needs a value that ends up different from the default text.
    CheckKeyRows(rows, defaults, &ReadOne<R>);
}

using Seat = ClientVehicleAvatarMountPointProperties;

TEST(SubRecordKeyTableTest, EveryKeyOfASeat) {
    // Limits are lists, and reading one replaces the default element instead of adding to it: "30
    // 45" turns [4096] into [1365 2048], two numbers and not three. The sectors are replaced in
    // the same way but not scaled. A word can also select a number, as in viewpointtype, where the
    // long name gives 3. The last ten rows share clientFlags through KEY_MASK, which takes the
    // mask itself and not a bit index. Only 0x10 starts set, so its row reads "false" to see the
    // bit cleared.
    CheckSubRecord<Seat>({
        {"viewpointtype", KEY_FIELD(Seat, viewPointType), "0", "viewpoint_use_bone_xy_but_root_z",
         "3"},
        {"lookuplimit", KEY_FIELD(Seat, lookUpLimit), "[4096]", "30 45", "[1365 2048]"},
        {"lookdownlimit", KEY_FIELD(Seat, lookDownLimit), "[4096]", "45", "[2048]"},
        {"lookleftlimit", KEY_FIELD(Seat, lookLeftLimit), "[4096]", "45", "[2048]"},
        {"lookrightlimit", KEY_FIELD(Seat, lookRightLimit), "[4096]", "45", "[2048]"},
        {"mountdismountsector", KEY_FIELD(Seat, mountDismountSectors), "[0]", "0.5 1.5",
         "[0.5 1.5]"},
        {"defaultlookorientation", KEY_FIELD(Seat, defaultLookOrientation), "0 0 0", "90 45 0",
         "4096 2048 0"},
        {"refposeup", KEY_FIELD(Seat, refPoseUp), "4096", "45", "2048"},
        {"refposedown", KEY_FIELD(Seat, refPoseDown), "4096", "45", "2048"},
        {"refposeleft", KEY_FIELD(Seat, refPoseLeft), "4096", "45", "2048"},
        {"refposeright", KEY_FIELD(Seat, refPoseRight), "4096", "45", "2048"},
        {"dismountpos", KEY_FIELD(Seat, dismountPosition), "0 0 0", "1 -2 0.5", "1 -2 0.5"},
        {"dismountrot", KEY_FIELD(Seat, dismountRotation), "0 0 0", "0 0 90", "0 0 4096"},
        {"idle", KEY_FIELD(Seat, idle), "<null>", "a_sit", "a_sit"},
        {"mountdismountradius", KEY_FIELD(Seat, mountDismountRadius), "6", "4.5", "4.5"},
        {"sound_mount", KEY_FIELD(Seat, mountSound), "<null>", "in.wav", "in.wav"},
        {"sound_heavy_mount", KEY_FIELD(Seat, heavyMountSound), "<null>", "hin.wav", "hin.wav"},
        {"sound_dismount", KEY_FIELD(Seat, dismountSound), "<null>", "out.wav", "out.wav"},
        {"sound_heavy_dismount", KEY_FIELD(Seat, heavyDismountSound), "<null>", "hout.wav",
         "hout.wav"},
        {"sound_range", KEY_FIELD(Seat, soundRange), "40", "35", "35"},
        {"sound_volume", KEY_FIELD(Seat, soundVolume), "0.85", "0.5", "0.5"},
        {"sound_engine_occlusion", KEY_FIELD(Seat, soundEngineOcclusion), "0", "0.3", "0.3"},
        {"reattach_avatar_after_mount_to_bone", KEY_FIELD(Seat, reattachAvatarAfterMountToBone),
         "<null>", "b_seat", "b_seat"},
        {"defaultlookorientation_alternate", KEY_FIELD(Seat, defaultLookOrientationAlternate),
         "0 0 0", "45 0 0", "2048 0 0"},
        {"fade_rate", KEY_FIELD(Seat, fadeRate), "0.5", "0.25", "0.25"},
        {"num_mount_anims", KEY_FIELD(Seat, numMountAnims), "1", "3", "3"},
        {"num_dismount_anims", KEY_FIELD(Seat, numDismountAnims), "1", "2", "2"},
        {"hideavatar", KEY_MASK(Seat, clientFlags, 0x1), "false", "true", "true"},
        {"hidehip", KEY_MASK(Seat, clientFlags, 0x2), "false", "true", "true"},
        {"hideback", KEY_MASK(Seat, clientFlags, 0x4), "false", "true", "true"},
        {"hasdelayeddismount", KEY_MASK(Seat, clientFlags, 0x8), "false", "true", "true"},
        {"renderifcurrentchildin1stperson", KEY_MASK(Seat, clientFlags, 0x10), "true", "false",
         "false"},
        {"fade_mounter_out", KEY_MASK(Seat, clientFlags, 0x20), "false", "true", "true"},
        {"fade_dismounter_in", KEY_MASK(Seat, clientFlags, 0x40), "false", "true", "true"},
        {"suppress_anim_rot", KEY_MASK(Seat, clientFlags, 0x80), "false", "true", "true"},
        {"ballgun", KEY_MASK(Seat, clientFlags, 0x100), "false", "true", "true"},
        {"fade_on_cloak_only", KEY_MASK(Seat, clientFlags, 0x200), "false", "true", "true"},
    });
}

using WeaponMount = ClientVehicleWeaponMountPointProperties;

TEST(SubRecordKeyTableTest, EveryKeyOfAWeaponMount) {
    // The bone type keys turn each word into one number: in "parent weapon 1 up", parent gives 0,
    // weapon and 1 give 1, and up gives 0, hence [0 1 1 0]. The tracking speed is scaled like an
    // angle, so its default of 2048 is 45 and "90" becomes 4096. Flags that start true are given
    // "false", since "true" would change nothing.
    CheckSubRecord<WeaponMount>({
        {"AttachBones", KEY_FIELD(WeaponMount, attachBones), "[]", "b_a b_b", "[b_a b_b]"},
        {"pitchbone", KEY_FIELD(WeaponMount, pitchBones), "[]", "b_p", "[b_p]"},
        {"yawbone", KEY_FIELD(WeaponMount, yawBones), "[]", "b_y", "[b_y]"},
        {"pitch_bone_type", KEY_FIELD(WeaponMount, pitchBoneTypes), "[]", "parent weapon 1 up",
         "[0 1 1 0]"},
        {"yaw_bone_type", KEY_FIELD(WeaponMount, yawBoneTypes), "[]", "weapon 0", "[1 0]"},
        {"elevatebone", KEY_FIELD(WeaponMount, elevateBone), "<null>", "b_up", "b_up"},
        {"trackingspeed", KEY_FIELD(WeaponMount, trackingSpeed), "2048", "90", "4096"},
        {"limitmouseinput", KEY_FIELD(WeaponMount, limitMouseInput), "true", "false", "false"},
        {"rotates", KEY_FIELD(WeaponMount, rotates), "true", "false", "false"},
        {"rotatebone", KEY_FIELD(WeaponMount, rotateBone), "<null>", "b_turn", "b_turn"},
        {"invertywhenyawboneispitchbone", KEY_FIELD(WeaponMount, invertYWhenYawBoneIsPitchBone),
         "true", "false", "false"},
        {"deployyawrotrproname", KEY_FIELD(WeaponMount, deployYawRotRproName), "<empty>", "r_a",
         "r_a"},
        {"deployyawrotcookiename", KEY_FIELD(WeaponMount, deployYawRotCookieName), "<empty>", "c_a",
         "c_a"},
    });
}

// Rows for zone types that have the same four members and defaults. The type is a parameter
// because each lambda takes a record of exactly that type. A zone type can use these rows only if
// its names start as the null name; one that starts them empty fails the default check.
template <class Zone>
std::vector<KeyRow<Zone>> ZoneRows() {
    return {
        {"effect", KEY_FIELD(Zone, effect), "<null>", "e_zone", "e_zone"},
        {"mountstring", KEY_FIELD(Zone, mountString), "<null>", "s_enter", "s_enter"},
        {"zorientation", KEY_FIELD(Zone, zOrientation), "0", "90", "4096"},
        {"effect_na", KEY_FIELD(Zone, effectNa), "<null>", "e_na", "e_na"},
    };
}

using BuildingZone = ClientBuildingAvatarMountZoneProperties;
using Cargo = ClientVehicleCargoMountPointProperties;
using Equipment = ClientVehicleEquipmentMountPointProperties;

TEST(SubRecordKeyTableTest, EveryKeyOfTheZonesAndTheCargoAndEquipmentMounts) {
    // Here the record type is deduced from the returned vector, so CheckSubRecord needs no
    // explicit argument. The vector is a temporary, which lives until the call has ended.
    CheckSubRecord(ZoneRows<ClientVehicleMountZoneProperties>());
    CheckSubRecord(ZoneRows<ClientVehicleEquipmentMountZoneProperties>());
    // This zone has its own table because its effect and mount string start as the empty name
    // instead of the null name, and it has no zorientation or effect_na row. Quotes around an
    // accepted building are dropped when read, so "gate" in quotes is stored as plain gate.
    CheckSubRecord<BuildingZone>({
        {"effect", KEY_FIELD(BuildingZone, effect), "<empty>", "e_zone", "e_zone"},
        {"acceptedBuildings", KEY_FIELD(BuildingZone, acceptedBuildings), "[]", "tower \"gate\"",
         "[tower gate]"},
        {"mountstring", KEY_FIELD(BuildingZone, mountString), "<empty>", "s_enter", "s_enter"},
    });
    // The end angle and both rates start at 455, which is 10 degrees: 10 * 16384 / 360 = 455.1,
    // without the fraction. Rates are converted like angles, so "45" becomes 2048. The internalid
    // row uses -2 to show that the sign is kept.
    CheckSubRecord<Cargo>({
        {"rotatebone", KEY_FIELD(Cargo, rotateBone), "<null>", "b_door", "b_door"},
        {"startangle", KEY_FIELD(Cargo, startAngle), "0", "45", "2048"},
        {"endangle", KEY_FIELD(Cargo, endAngle), "455", "90", "4096"},
        {"openrate", KEY_FIELD(Cargo, openRate), "455", "45", "2048"},
        {"closerate", KEY_FIELD(Cargo, closeRate), "455", "45", "2048"},
        {"internalid", KEY_FIELD(Cargo, internalId), "0", "-2", "-2"},
        {"renderchildwhenclosed", KEY_FIELD(Cargo, renderChildWhenClosed), "false", "true", "true"},
    });
    // Both bone names start empty here, while the cargo mount's rotateBone starts null. Code that
    // tests for a missing bone has to know which of the two a record uses.
    CheckSubRecord<Equipment>({
        {"internalid", KEY_FIELD(Equipment, internalId), "0", "3", "3"},
        {"mustattach", KEY_FIELD(Equipment, mustAttach), "false", "true", "true"},
        {"attachbone", KEY_FIELD(Equipment, attachBone), "<empty>", "b_eq", "b_eq"},
        {"parentattachbone", KEY_FIELD(Equipment, parentAttachBone), "<empty>", "b_host", "b_host"},
    });
}

using Deploy = ClientDeployProperties;
using PhysicsDeploy = ClientPhysicsDeployProperties;
using Wheel = ClientWheelProperties;

TEST(SubRecordKeyTableTest, EverySubkeyOfTheDeployAndWheelRecords) {
    // Keys starting with rot convert each component from degrees, those starting with trans do
    // not: "0 90 0" becomes 0 4096 0, but "0 0 1.5" stays as it is. The one nonzero component also
    // shows that values land in the right place.
    CheckSubRecord<Deploy>({
        {"rotbonename", KEY_FIELD(Deploy, rotBoneName), "<empty>", "b_rot", "b_rot"},
        {"rotmaxangle", KEY_FIELD(Deploy, rotMaxAngle), "0 0 0", "0 90 0", "0 4096 0"},
        {"rotrate", KEY_FIELD(Deploy, rotRate), "0 0 0", "45 0 0", "2048 0 0"},
        {"rotrproname", KEY_FIELD(Deploy, rotRproName), "<empty>", "r_rot", "r_rot"},
        {"rotdynamicbodyname", KEY_FIELD(Deploy, rotDynamicBodyName), "<empty>", "d_rot", "d_rot"},
        {"transbonename", KEY_FIELD(Deploy, transBoneName), "<empty>", "b_slide", "b_slide"},
        {"transmaxdist", KEY_FIELD(Deploy, transMaxDist), "0 0 0", "0 0 1.5", "0 0 1.5"},
        {"transrate", KEY_FIELD(Deploy, transRate), "0 0 0", "0.5 0 0", "0.5 0 0"},
        {"transrproname", KEY_FIELD(Deploy, transRproName), "<empty>", "r_slide", "r_slide"},
        {"transdynamicbodyname", KEY_FIELD(Deploy, transDynamicBodyName), "<empty>", "d_slide",
         "d_slide"},
        {"ischildobject", KEY_FIELD(Deploy, isChildObject), "false", "true", "true"},
        {"childname", KEY_FIELD(Deploy, childName), "<empty>", "c_arm", "c_arm"},
    });
    // No key in the table fills number, so its starting value is checked on a new record.
    EXPECT_EQ(Deploy().number, 0);
    // The rotation rows put their nonzero angle in the first, second and third component in turn,
    // so a conversion that skipped one of them would fail a row. The start and end translations
    // stay unscaled and keep their sign.
    CheckSubRecord<PhysicsDeploy>({
        {"fixedphysicsname", KEY_FIELD(PhysicsDeploy, fixedPhysicsName), "<empty>", "p_leg",
         "p_leg"},
        {"rotendangle", KEY_FIELD(PhysicsDeploy, rotEndAngle), "0 0 0", "90 0 0", "4096 0 0"},
        {"rotstartangle", KEY_FIELD(PhysicsDeploy, rotStartAngle), "0 0 0", "0 45 0", "0 2048 0"},
        {"rotrate", KEY_FIELD(PhysicsDeploy, rotRate), "0 0 0", "0 0 45", "0 0 2048"},
        {"transendval", KEY_FIELD(PhysicsDeploy, transEndVal), "0 0 0", "1 2 3", "1 2 3"},
        {"transstartval", KEY_FIELD(PhysicsDeploy, transStartVal), "0 0 0", "-1 0 0", "-1 0 0"},
        {"transrate", KEY_FIELD(PhysicsDeploy, transRate), "0 0 0", "0 0.5 0", "0 0.5 0"},
    });
    EXPECT_EQ(PhysicsDeploy().number, 0);
    // Two keys are stored as their inverse: a radius of "0.5" is expected as 1 / 0.5 = 2, and a
    // rollmatlen of "4" as 1 / 4 = 0.25. Both inverses start at 1, which matches a starting radius
    // and length of 1. rightTread and hasPhysics start true, so their rows read "false".
    CheckSubRecord<Wheel>({
        {"radius", KEY_FIELD(Wheel, inverseRadius), "1", "0.5", "2"},
        {"rollmatname", KEY_FIELD(Wheel, rollMaterialName), "<null>", "m_roll", "m_roll"},
        {"rollmatname_low", KEY_FIELD(Wheel, rollMaterialNameLow), "<null>", "m_roll_lo",
         "m_roll_lo"},
        {"rollmatlen", KEY_FIELD(Wheel, inverseRollMaterialLength), "1", "4", "0.25"},
        {"rotatematname", KEY_FIELD(Wheel, rotateMaterialName), "<null>", "m_rot", "m_rot"},
        {"rotatematname_low", KEY_FIELD(Wheel, rotateMaterialNameLow), "<null>", "m_rot_lo",
         "m_rot_lo"},
        {"tread", KEY_FIELD(Wheel, treadAsFloat), "0", "2", "2"},
        {"direction", KEY_FIELD(Wheel, direction), "1", "-1", "-1"},
        {"constraint", KEY_FIELD(Wheel, constraint), "<null>", "c_axle", "c_axle"},
        {"model", KEY_FIELD(Wheel, model), "<null>", "m_wheel", "m_wheel"},
        {"righttread", KEY_FIELD(Wheel, rightTread), "true", "false", "false"},
        {"bonename", KEY_FIELD(Wheel, boneName), "<empty>", "b_wheel", "b_wheel"},
        {"wakebonename", KEY_FIELD(Wheel, wakeBoneName), "<empty>", "b_wake", "b_wake"},
        {"wakeindex", KEY_FIELD(Wheel, wakeIndex), "0", "2", "2"},
        {"hasphysics", KEY_FIELD(Wheel, hasPhysics), "true", "false", "false"},
    });
    // The table looks at the inverses and at the float form of the tread. The plain radius, length
    // and tread are checked here for their starting values, which must agree with those forms: 1
    // with its inverse 1, and 0 with 0.
    const Wheel wheel;
    EXPECT_FLOAT_EQ(wheel.radius, 1.0f);
    EXPECT_FLOAT_EQ(wheel.rollMaterialLength, 1.0f);
    EXPECT_EQ(wheel.tread, 0);
    EXPECT_EQ(wheel.number, 0);
}

}  // namespace
}  // namespace proptest
