/*
 * Covers the seat, weapon, cargo and equipment mount records, the mount zones and one zone object,
 * mostly by applying keys to records made directly on the stack. Seats get the closest look,
 * because they can also write themselves out again: one test reads the written keys into a second
 * seat, another keeps them as plain text. Reading turns degrees into units of 16384 to a full turn
 * and drops fractions, and writing has to undo that. One sector test borrows the global CRandom
 * and puts its state back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordTestSupport.h"
#include "core/math/CRandom.h"
#include "knclient/properties/ClientBuildingAvatarMountZone.h"
#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"

namespace proptest {
namespace {

using Seat = ClientVehicleAvatarMountPointProperties;

// Applies the pairs in the order listed, which matters when a key occurs twice. Results are
// ignored, so a misspelt key or a bad value shows up only in the field checks that follow.
void Apply(Properties& record, const Keys& keys) {
    for (const auto& [key, value] : keys) {
        (void)record.SetProperty(InternName(key.c_str()), value.c_str());
    }
}

TEST(ClientSeatTest, LookLimitsAreWholeDegreesInAngleUnits) {
    Seat seat;
    // All four limits start with a single element of 4096, which is 90 degrees.
    for (auto* limits :
         {&seat.lookUpLimit, &seat.lookDownLimit, &seat.lookLeftLimit, &seat.lookRightLimit}) {
        EXPECT_EQ(*limits, (std::vector<int32_t>{4096}));
    }
    EXPECT_TRUE(seat.SetProperty(N("lookuplimit"), "30 45"));
    // 30 degrees is 1365.33 and becomes 1365; 45 is exactly 2048. The default element is replaced,
    // not kept in front of the new ones.
    EXPECT_EQ(seat.lookUpLimit, (std::vector<int32_t>{1365, 2048}));
    EXPECT_FALSE(seat.SetProperty(N("lookuplimit"), "none"));
    // A text without numbers returns false and leaves the earlier list in place. The sector list
    // below behaves differently: there the same text empties it.
    EXPECT_EQ(seat.lookUpLimit, (std::vector<int32_t>{1365, 2048}));
    EXPECT_TRUE(seat.SetProperty(N("lookleftlimit"), "10"));
    EXPECT_EQ(seat.lookLeftLimit, (std::vector<int32_t>{455}));
}

// Values are matched without regard to case and by how they begin, so trailing text such as
// "_extra" does no harm. Types 1 and 2 share the beginning "viewpoint_use_bone_rot", so a match
// has to look beyond it to tell them apart.
TEST(ClientSeatTest, ViewPointTypesByTheirBeginnings) {
    struct Case {
        const char* value;
        uint32_t type;
        bool result;
    };
    const Case cases[] = {
        {"viewpoint_normal", 0, true},
        {"VIEWPOINT_USE_BONE_ROT_ONLY", 1, true},
        {"viewpoint_use_bone_rot_minus_head_yaw", 2, true},
        {"viewpoint_use_bone_xy_but_root_z_extra", 3, true},
        {"viewpoint_use_bone_info_directly", 4, true},
        {"viewpoint_sideways", 0, false},
    };
    for (const Case& c : cases) {
        // An unknown word returns false and leaves type 0 on the new seat, the same type as
        // viewpoint_normal. Only the result tells the two apart.
        Seat seat;
        EXPECT_EQ(seat.SetProperty(N("viewpointtype"), c.value), c.result) << c.value;
        EXPECT_EQ(seat.viewPointType, c.type) << c.value;
    }
}

// The argument asks for the heavy sound. The fallback to the ordinary one depends on the heavy
// name's text being empty, not on whether its key was ever set.
TEST(ClientSeatTest, MountSoundsFallBackFromAnEmptyHeavyName) {
    Seat seat;
    EXPECT_TRUE(seat.SetProperty(N("sound_mount"), "in.wav"));
    EXPECT_TRUE(seat.SetProperty(N("sound_heavy_mount"), ""));
    EXPECT_EQ(seat.GetMountSound(true), N("in.wav"));
    EXPECT_EQ(seat.GetMountSound(false), N("in.wav"));
    // The null name's text "null" is not empty, so it is returned.
    EXPECT_EQ(seat.GetDismountSound(true), StringRef::NullName());
    EXPECT_TRUE(seat.SetProperty(N("sound_heavy_dismount"), "heavy_out.wav"));
    EXPECT_EQ(seat.GetDismountSound(true), N("heavy_out.wav"));
    // The heavy name is never used for the ordinary request, so the fallback works in one
    // direction only.
    EXPECT_EQ(seat.GetDismountSound(false), StringRef::NullName());
}

TEST(ClientSeatTest, MountDismountSectorPicks) {
    Seat seat;
    // Without sectors the pick is 0, so callers get an angle even for a seat that lists none.
    EXPECT_FLOAT_EQ(seat.PickMountDismountSector(), 0.0f);
    EXPECT_TRUE(seat.SetProperty(N("mountdismountsector"), "90"));
    EXPECT_FLOAT_EQ(seat.PickMountDismountSector(), 90.0f);
    EXPECT_FALSE(seat.SetProperty(N("mountdismountsector"), "none"));
    // The failed parse has cleared the list, so the pick is back at 0 and not at the 90 set
    // before.
    EXPECT_FLOAT_EQ(seat.PickMountDismountSector(), 0.0f);
    EXPECT_TRUE(seat.SetProperty(N("mountdismountsector"), "10 20 30"));
    // The generator is shared by the whole process, so its state is copied here and restored at
    // the end; otherwise later draws would depend on this test having run.
    CRandom saved = CRandom::Global();
    CRandom::Global() = CRandom(7);
    CRandom copy(7);
    // With several sectors, one draw modulo the count selects the element. The local copy starts
    // from the same seed and so predicts it.
    const float expected = seat.mountDismountSectors[static_cast<size_t>(copy.Next()) % 3];
    EXPECT_FLOAT_EQ(seat.PickMountDismountSector(), expected);
    CRandom::Global() = saved;
}

// The second seat receives only what WriteProperties hands over, so a field that is not written
// would show its default instead of the value set here.
TEST(ClientSeatTest, WrittenSeatReadsBackEqual) {
    Seat seat;
    Apply(seat, {{"viewpointtype", "viewpoint_use_bone_xy_but_root_z"},
                 {"lookuplimit", "30 45"},
                 {"lookdownlimit", "10"},
                 {"defaultlookorientation", "10 -20 30"},
                 {"refposeup", "10"},
                 {"dismountpos", "1.25 -2.5 0.75"},
                 {"dismountrot", "0 90 10"},
                 {"idle", "sit_idle"},
                 {"mountdismountsector", "45.5 90"},
                 {"mountdismountradius", "4.5"},
                 {"sound_mount", "in.wav"},
                 {"sound_heavy_dismount", "out_h.wav"},
                 {"sound_volume", "0.65"},
                 {"reattach_avatar_after_mount_to_bone", "seat_bone"},
                 {"defaultlookorientation_alternate", "5 5 5"},
                 {"fade_mounter_out", "true"},
                 {"hasdelayeddismount", "1"},
                 {"renderifcurrentchildin1stperson", "false"},
                 {"hidehip", "true"},
                 {"fade_rate", "0.25"},
                 {"name", "driver"},
                 {"splashdamagepercentage", "0.5"}});
    // Reading 10 degrees gives 455, which converts back to 9.998. The writer must round that to
    // 10: cutting it to 9 would read back as 409 and fail the comparison below.
    ASSERT_EQ(seat.refPoseUp, 455);
    Seat copy;
    seat.WriteProperties(copy);
    EXPECT_EQ(copy.viewPointType, seat.viewPointType);
    EXPECT_EQ(copy.lookUpLimit, seat.lookUpLimit);
    EXPECT_EQ(copy.lookDownLimit, seat.lookDownLimit);
    // The left limit was never set, so this compares defaults; with the up limit it covers lists
    // of one and of two angles.
    EXPECT_EQ(copy.lookLeftLimit, seat.lookLeftLimit);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.defaultLookOrientation[i], seat.defaultLookOrientation[i]) << i;
        EXPECT_FLOAT_EQ(copy.dismountPosition[i], seat.dismountPosition[i]) << i;
        EXPECT_EQ(copy.dismountRotation[i], seat.dismountRotation[i]) << i;
        EXPECT_EQ(copy.defaultLookOrientationAlternate[i], seat.defaultLookOrientationAlternate[i]);
    }
    EXPECT_EQ(copy.refPoseUp, 455);
    EXPECT_EQ(copy.refPoseDown, seat.refPoseDown);
    EXPECT_EQ(copy.idle, seat.idle);
    EXPECT_EQ(copy.mountDismountSectors, seat.mountDismountSectors);
    EXPECT_FLOAT_EQ(copy.mountDismountRadius, 4.5f);
    EXPECT_EQ(copy.mountSound, seat.mountSound);
    // An unset name has to survive as the null name. If it came back as an empty text,
    // GetMountSound would start falling back where it did not before.
    EXPECT_EQ(copy.heavyMountSound, StringRef::NullName());
    EXPECT_EQ(copy.heavyDismountSound, seat.heavyDismountSound);
    EXPECT_FLOAT_EQ(copy.soundVolume, 0.65f);
    // No sound_range was applied, so 40 is the seat's default and must not be disturbed by the
    // copy.
    EXPECT_FLOAT_EQ(copy.soundRange, 40.0f);
    EXPECT_EQ(copy.reattachAvatarAfterMountToBone, seat.reattachAvatarAfterMountToBone);
    EXPECT_FLOAT_EQ(copy.fadeRate, 0.25f);
    // Every written flag; ballgun and fade_on_cloak_only are not written.
    EXPECT_EQ(copy.clientFlags, seat.clientFlags);
    // Spelling out the three flags guards against both seats being wrong in the same way, which
    // the equality above would not notice.
    EXPECT_EQ(copy.clientFlags, Seat::kFadeMounterOut | Seat::kHasDelayedDismount | Seat::kHideHip);
    // The shared part comes along.
    EXPECT_EQ(copy.name, N("driver"));
    EXPECT_FLOAT_EQ(copy.splashDamagePercentage, seat.splashDamagePercentage);
}

TEST(ClientSeatTest, WrittenKeysAsText) {
    Seat seat;
    Apply(seat, {{"refposeup", "10"}, {"lookuplimit", "30 45"}, {"sound_range", "12.345"}});
    // A plain Properties object has no seat fields and keeps each key as text, which makes the
    // exact strings that were written visible.
    Properties texts;
    seat.WriteProperties(texts);
    std::string text;
    ASSERT_TRUE(texts.GetPropertyText(N("refposeup"), text));
    // Angles are written in degrees, 10 and not 455, so the text can be read by SetProperty again.
    EXPECT_EQ(text, "10");
    ASSERT_TRUE(texts.GetPropertyText(N("lookuplimit"), text));
    EXPECT_EQ(text, "30 45");
    ASSERT_TRUE(texts.GetPropertyText(N("sound_range"), text));
    // Floats are written with two decimals, so 12.345 becomes 12.35. Finer values do not survive a
    // round trip; the floats in the test above have at most two decimals.
    EXPECT_EQ(text, "12.35");
    ASSERT_TRUE(texts.GetPropertyText(N("viewpointtype"), text));
    // The type was never set here, so fields at their default are written as well, and a cleared
    // flag is written as "0" and not left out.
    EXPECT_EQ(text, "viewpoint_normal");
    ASSERT_TRUE(texts.GetPropertyText(N("hasdelayeddismount"), text));
    EXPECT_EQ(text, "0");
    // These keys do not appear in the output at all, so a copy made through WriteProperties cannot
    // carry them.
    EXPECT_FALSE(texts.GetPropertyText(N("ballgun"), text));
    EXPECT_FALSE(texts.GetPropertyText(N("num_mount_anims"), text));
}

// List keys of this record differ in how they treat a repeat: bone names are replaced, while bone
// types are appended.
TEST(ClientWeaponMountTest, BonesTypesAndDefaults) {
    ClientVehicleWeaponMountPointProperties mount;
    // 2048 is 45 degrees; the 90 applied below doubles it to 4096.
    EXPECT_EQ(mount.trackingSpeed, 2048);
    EXPECT_TRUE(mount.limitMouseInput);
    EXPECT_EQ(mount.elevateBone, StringRef::NullName());
    Apply(mount, {{"AttachBones", "a b"},
                  {"attachbones", "c"},
                  {"pitch_bone_type", "parent weapon"},
                  {"yawbone", "turret"},
                  {"trackingspeed", "90"},
                  {"rotates", "false"},
                  {"deployyawrotrproname", "yaw_rpro"},
                  {"leftarcoffire", "30"}});
    // Both spellings address one key, and the later "c" discards "a b" entirely.
    EXPECT_EQ(mount.attachBones, (std::vector<StringRef>{N("c")}));
    EXPECT_EQ(mount.yawBones, (std::vector<StringRef>{N("turret")}));
    EXPECT_TRUE(mount.SetProperty(N("pitch_bone_type"), "1 0 other"));
    // The first two elements come from "parent weapon", parent being 0 and weapon 1. The second
    // call adds 1 and 0 from the digits, and the unknown word "other" counts as 0 without making
    // the call fail.
    EXPECT_EQ(mount.pitchBoneTypes, (std::vector<uint32_t>{0, 1, 1, 0, 0}));
    EXPECT_EQ(mount.trackingSpeed, 4096);
    EXPECT_FALSE(mount.rotates);
    EXPECT_EQ(mount.deployYawRotRproName, N("yaw_rpro"));
}

// The zone and mount records have similar keys but separate defaults, so each gets its own object
// and a few untouched fields are checked along with the set ones.
TEST(ClientZoneTest, ZoneAndMountRecordsReadTheirKeys) {
    ClientVehicleMountZoneProperties seatZone;
    Apply(seatZone, {{"effect", "glow"}, {"zorientation", "90"}, {"usableradius", "3"}});
    EXPECT_EQ(seatZone.effect, N("glow"));
    EXPECT_EQ(seatZone.zOrientation, 4096);
    EXPECT_EQ(seatZone.mountString, StringRef::NullName());
    ClientVehicleEquipmentMountZoneProperties equipmentZone;
    Apply(equipmentZone, {{"effect_na", "dim"}, {"mountstring", "@use"}});
    EXPECT_EQ(equipmentZone.effectNa, N("dim"));
    EXPECT_EQ(equipmentZone.mountString, N("@use"));
    ClientVehicleCargoMountPointProperties cargo;
    // 455 is 10 degrees, the default for the end angle and also for the open rate below, which
    // stays put when the angle changes.
    EXPECT_EQ(cargo.endAngle, 455);
    Apply(cargo, {{"endangle", "90"}, {"internalid", "2"}, {"renderchildwhenclosed", "true"}});
    EXPECT_EQ(cargo.endAngle, 4096);
    EXPECT_EQ(cargo.internalId, 2);
    EXPECT_TRUE(cargo.renderChildWhenClosed);
    EXPECT_EQ(cargo.openRate, 455);
    ClientVehicleEquipmentMountPointProperties equipment;
    Apply(equipment, {{"mustattach", "true"}, {"parentattachbone", "hardpoint"}});
    EXPECT_TRUE(equipment.mustAttach);
    EXPECT_EQ(equipment.parentAttachBone, N("hardpoint"));
    // The attach bone on the mount itself is separate from the parent's bone and remains the empty
    // name when only the parent's is given.
    EXPECT_EQ(equipment.attachBone, StringRef::EmptyName());
    ClientBuildingAvatarMountZoneProperties buildingZone;
    Apply(buildingZone, {{"acceptedBuildings", "tower 'tech plant'"}, {"mountstring", "@gun"}});
    // The quoted 'tech plant' is one building. These are kept as ordinary strings and not as
    // names, hence the different vector type.
    EXPECT_EQ(buildingZone.acceptedBuildings, (std::vector<std::string>{"tower", "tech plant"}));
    EXPECT_EQ(buildingZone.mountString, N("@gun"));
    // Here an unset effect is the empty name, whereas an unset mount string on the seat zone was
    // the null name.
    EXPECT_EQ(buildingZone.effect, StringRef::EmptyName());
}

TEST(ClientZoneTest, BuildingZoneTakesItsOwnersClientObject) {
    // Declared before the zone that is given its address, so it is destroyed after it.
    ClientBuildingAvatarMountZoneProperties record;
    ClientBuildingAvatarMountZone zone(&record);
    // Initialization succeeds without an owner, and the owner's client object is then null, so
    // users of the zone have to check for that.
    EXPECT_TRUE(zone.Initialize());
    EXPECT_EQ(zone.GetOwnerClientObject(), nullptr);
    // The pointer refers to the zone itself, so it must not be carried over to another zone by
    // copying the object.
    EXPECT_EQ(zone.mClientZone, &zone);
    // Clearing an owner that was never set is allowed and leaves the zone usable, with no effect
    // attached.
    zone.SetOwner(nullptr);
    EXPECT_EQ(zone.GetOwner(), nullptr);
    EXPECT_TRUE(zone.GetEffect().IsNull());
}

}  // namespace
}  // namespace proptest
