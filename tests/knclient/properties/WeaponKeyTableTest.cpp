/*
 * Checks key by key how weapon records and their fire modes are filled from text entries. Both
 * tests build a nearly empty record to show the defaults, then hand CheckKeyRows a table of rows
 * and an entry reader. A row holds the key, a function that turns the field into text, the default
 * text, the value to write and the text expected from it. Going through text lets numbers, flags,
 * lists and sounds share one table. The first test covers keys of the record itself, the second
 * those of fire mode 0.
 */
#include <gtest/gtest.h>

#include "DefaultTableSupport.h"
#include "RecordTestSupport.h"
#include "knclient/properties/ClientWeaponProperties.h"

namespace proptest {
namespace {

// The fixture is a record builder itself, so a test can pass *this to EntryReader, which needs a
// builder to make the records for the rows.
class WeaponKeyTableTest : public ::testing::Test, public RecordBuilder {};

using Weapon = ClientWeaponProperties;
using Mode = ClientWeaponFireMode;

// A field of fire mode 0, as text; "no mode" while the record has none.
#define MODE_FIELD(member)                                                          \
    [](const Weapon& r) {                                                           \
        const Mode* m = r.GetClientFireMode(0);                                     \
        return m != nullptr ? ::proptest::Show(m->member) : std::string("no mode"); \
    }
// Whether a flag of fire mode 0 is set, as text. It takes a mask, whereas KEY_BIT in the weapon
// table takes a bit number: bit 4 there is written 4, here 0x10. The mask is parenthesised so that
// a combined one such as 0x1 | 0x2 still binds before the &; such a mask would read true when
// either bit is set. The null check gives a readable mismatch instead of a crash when a record has
// no mode.
#define MODE_MASK(mask)                                                                            \
    [](const Weapon& r) {                                                                          \
        const Mode* m = r.GetClientFireMode(0);                                                    \
        return m != nullptr ? ::proptest::Show((m->flags & (mask)) != 0) : std::string("no mode"); \
    }

// Covers the keys that sit directly on the record. A new key needs a row here whose written value
// differs from the default; otherwise the row would pass even if the key were ignored. That is why
// use_idle_effect_when_firing, which starts as true, is written as false.
TEST_F(WeaponKeyTableTest, EveryKeyOfTheItemAndWeaponRecords) {
    // The last column is the stored form, which need not match the written text. Names can become
    // numbers (rifle_low gives 2), and angles are scaled so that 90 is stored as 4096, a quarter
    // of 16384. Text with spaces becomes a list, so "b_a b_b" shows as [b_a b_b]. Defaults are
    // given in stored form too. <empty> and <null> are different results: fp_rotate_bone starts as
    // the first, yaw_bone_name as the second.
    const std::vector<KeyRow<Weapon>> rows = {
        {"basepose", KEY_FIELD(Weapon, basePose), "0", "rifle_low", "2"},
        {"size_class", KEY_FIELD(Weapon, sizeClass), "0", "large", "2"},
        {"showscopeticks", KEY_BIT(Weapon, weaponClientFlags, 0), "false", "true", "true"},
        {"driver_viewed_ballistic_targeting", KEY_BIT(Weapon, weaponClientFlags, 1), "false",
         "true", "true"},
        {"use_active_anims", KEY_BIT(Weapon, weaponClientFlags, 2), "false", "true", "true"},
        {"use_tracked_point_for_beam", KEY_BIT(Weapon, weaponClientFlags, 3), "false", "true",
         "true"},
        {"suppress_avatar_fire_anim", KEY_BIT(Weapon, weaponClientFlags, 4), "false", "true",
         "true"},
        {"use_idle_effect_when_firing", KEY_BIT(Weapon, weaponClientFlags, 5), "true", "false",
         "false"},
        {"crosshair_follow_eye", KEY_BIT(Weapon, weaponClientFlags, 6), "false", "true", "true"},
        {"empire_effect", KEY_BIT(Weapon, weaponClientFlags, 7), "false", "true", "true"},
        {"weaponattachbonenames", KEY_FIELD(Weapon, weaponAttachBoneNames), "[]", "b_a b_b",
         "[b_a b_b]"},
        {"destroyedweaponattachbonenames", KEY_FIELD(Weapon, destroyedWeaponAttachBoneNames), "[]",
         "b_c", "[b_c]"},
        {"fp_ambient_effects", KEY_FIELD(Weapon, fpAmbientEffects), "[]", "e_a e_b", "[e_a e_b]"},
        {"fp_rotate_bone", KEY_FIELD(Weapon, fpRotateBone), "<empty>", "b_rot", "b_rot"},
        {"fp_rotate_amount", KEY_FIELD(Weapon, fpRotateAmount), "0", "90", "4096"},
        {"grenade_full_throw_duration", KEY_FIELD(Weapon, grenadeFullThrowDuration), "0", "1500",
         "1500"},
        {"lazer_acquisition_time", KEY_FIELD(Weapon, lazerAcquisitionTime), "5000", "3000", "3000"},
        {"lazer_acquisition_max_distance", KEY_FIELD(Weapon, lazerAcquisitionMaxDistance), "200",
         "150.5", "150.5"},
        {"yaw_bone_name", KEY_FIELD(Weapon, yawBoneName), "<null>", "b_yaw", "b_yaw"},
        {"pitch_bone_name", KEY_FIELD(Weapon, pitchBoneName), "<null>", "b_pitch", "b_pitch"},
        {"fire_effect_keys",
         [](const Weapon& r) {
             // The key list is optional, so it is tested before it is dereferenced. The word
             // "absent" keeps a list that was never given apart from one that is present but
             // empty.
             return r.fireEffectKeys ? Show(*r.fireEffectKeys) : std::string("absent");
         },
         "absent", "k_one k_two", "[k_one k_two]"},
        {"sound_emit_bone", KEY_FIELD(Weapon, soundEmitBone), "<empty>", "b_emit", "b_emit"},
        {"destroyed_sound", KEY_FIELD(Weapon, destroyedSound), "{<empty> 0.5 30}",
         "boom.wav 0.9 60", "{boom.wav 0.9 60}"},
        {"fp_mesh", KEY_FIELD(Weapon, fpMesh), "fp_weapon_defaults", "m_hands", "m_hands"},
        {"fp_offset",
         [](const Weapon& r) {
             // The offset is optional as well. Its three components are shown one by one, joined
             // by spaces, and a missing offset reads "absent" rather than "0 0 0", which would be
             // a valid offset.
             return r.fpOffset ? Show((*r.fpOffset)[0]) + " " + Show((*r.fpOffset)[1]) + " " +
                                     Show((*r.fpOffset)[2])
                               : std::string("absent");
         },
         "absent", "0.5 -1 2", "0.5 -1 2"},
        {"fp_rot", KEY_FIELD(Weapon, fpRot), "0", "-3", "-3"},
        {"sound_equip_playback_rate", KEY_FIELD(Weapon, soundEquipPlaybackRate), "1", "1.5", "1.5"},
        {"active_effect_fade_out_time", KEY_FIELD(Weapon, activeEffectFadeOutTime), "0.5", "1.25",
         "1.25"},
    };
    // Only the type is given, so whatever the getters show for this record is a default.
    auto defaults = Build<Weapon>("weapon_defaults", {{"type", "weapon"}});
    ASSERT_NE(defaults, nullptr);
    // Modes are made on demand by their keys: a record without any clientfiremode key has none.
    EXPECT_EQ(defaults->GetClientFireModeCount(), 0u);
    CheckKeyRows(rows, *defaults, EntryReader(*this, rows, "weapon_key"));
}

// Covers the keys of one fire mode. The number after "clientfiremode" picks the mode, and the rest
// of the key picks the field. All rows use mode 0, the one that MODE_FIELD and MODE_MASK read.
TEST_F(WeaponKeyTableTest, EverySubkeyOfAClientFireMode) {
    // Some rows carry rules of their own. A sound may leave out trailing values, which then keep
    // their defaults: "alt.wav" gives {alt.wav 0.8 100} and "dry.wav 0.2" keeps the 30. A number
    // at the end of cliptexturename or muzzle is a list index, and lower places are filled with
    // null, so cliptexturename2 yields three entries. Angle defaults are in stored units: 682
    // stands beside 90 read as 4096 and 45 read as 2048. The play_fire_animation flag is inverted:
    // writing false sets bit 0x40.
    const std::vector<KeyRow<Weapon>> rows = {
        {"clientfiremode0_crosshair", MODE_FIELD(crosshair), "<empty>", "ch_a", "ch_a"},
        {"clientfiremode0_sniper", MODE_FIELD(sniperCrosshair), "<empty>", "ch_b", "ch_b"},
        {"clientfiremode0_reloadcliphidetime", MODE_FIELD(reloadClipHideTime), "0", "0.5", "0.5"},
        {"clientfiremode0_reloadclipshowtime", MODE_FIELD(reloadClipShowTime), "0", "0.75", "0.75"},
        {"clientfiremode0_fp_fire_anim_state", MODE_FIELD(fpFireAnimState), "-1", "4", "4"},
        {"clientfiremode0_fire_anim_speed", MODE_FIELD(fireAnimSpeed), "1", "2", "2"},
        {"clientfiremode0_fire_sound_playback_rate", MODE_FIELD(fireSoundPlaybackRate), "1", "1.5",
         "1.5"},
        {"clientfiremode0_fire_sound", MODE_FIELD(fireSound), "{<empty> 0.8 200}",
         "bang.wav 0.6 90", "{bang.wav 0.6 90}"},
        {"clientfiremode0_fire_spinup_sound", MODE_FIELD(fireSpinupSound), "<empty>", "up.wav",
         "up.wav"},
        {"clientfiremode0_fire_spindown_sound", MODE_FIELD(fireSpindownSound), "<empty>",
         "down.wav", "down.wav"},
        {"clientfiremode0_altfire_sound", MODE_FIELD(altFireSound), "{<empty> 0.8 100}", "alt.wav",
         "{alt.wav 0.8 100}"},
        {"clientfiremode0_dryfire_sound", MODE_FIELD(dryFireSound), "{<empty> 0.7 30}",
         "dry.wav 0.2", "{dry.wav 0.2 30}"},
        {"clientfiremode0_reload_sound", MODE_FIELD(reloadSound), "{<empty> 0.7 30}",
         "rl.wav 0.4 20", "{rl.wav 0.4 20}"},
        {"clientfiremode0_reloadend_sound", MODE_FIELD(reloadEndSound), "{<empty> 0.7 30}",
         "rle.wav 0.4 20", "{rle.wav 0.4 20}"},
        {"clientfiremode0_altreload_sound", MODE_FIELD(altReloadSound), "{<empty> 0.7 30}",
         "arl.wav 0.4 20", "{arl.wav 0.4 20}"},
        {"clientfiremode0_changefiremode_sound", MODE_FIELD(changeFireModeSound),
         "{<empty> 0.5 25}", "cfm.wav 0.4 20", "{cfm.wav 0.4 20}"},
        {"clientfiremode0_sound_delayedfire", MODE_FIELD(delayedFireSound), "{<empty> 0.8 100}",
         "late.wav 0.4 20", "{late.wav 0.4 20}"},
        {"clientfiremode0_ammo_destroyed_sound", MODE_FIELD(ammoDestroyedSound),
         "{<empty> 0.8 100}", "gone.wav 0.4 20", "{gone.wav 0.4 20}"},
        {"clientfiremode0_cliptexturename2", MODE_FIELD(clipTextureNames), "[]", "t_clip",
         "[<null> <null> t_clip]"},
        {"clientfiremode0_muzzle1", MODE_FIELD(muzzleNames), "[]", "b_muzzle", "[<null> b_muzzle]"},
        {"clientfiremode0_recoilbone_a", MODE_FIELD(recoilBoneName), "<empty>", "b_recoil",
         "b_recoil"},
        {"clientfiremode0_recoiltime_a", MODE_FIELD(recoilTime), "1", "0.25", "0.25"},
        {"clientfiremode0_recoildistance_a", MODE_FIELD(recoilDistance), "0", "0.3", "0.3"},
        {"clientfiremode0_parent_yaw_restriction", MODE_FIELD(parentYawRestriction), "682", "90",
         "4096"},
        {"clientfiremode0_parent_pitch_restriction", MODE_FIELD(parentPitchRestriction), "682",
         "45", "2048"},
        {"clientfiremode0_parent_height_restriction", MODE_FIELD(parentHeightRestriction), "0",
         "1.5", "1.5"},
        {"clientfiremode0_eject_effect", MODE_FIELD(ejectEffects), "[]", "ej_a ej_b",
         "[ej_a ej_b]"},
        {"clientfiremode0_fire_effect_offset", MODE_FIELD(fireEffectOffset), "-1", "2", "2"},
        {"clientfiremode0_sound_reload_playback_rate", MODE_FIELD(reloadPlaybackRate), "1", "1.25",
         "1.25"},
        {"clientfiremode0_weaponalternatesfire", MODE_MASK(0x1), "false", "true", "true"},
        {"clientfiremode0_use_alternate_reload_anim", MODE_MASK(0x2), "false", "true", "true"},
        {"clientfiremode0_looping_fire_anim", MODE_MASK(0x4), "false", "true", "true"},
        {"clientfiremode0_looping_fire_sound", MODE_MASK(0x8), "false", "true", "true"},
        {"clientfiremode0_common_mesh", MODE_MASK(0x10), "false", "true", "true"},
        {"clientfiremode0_recoils_a", MODE_MASK(0x20), "false", "true", "true"},
        {"clientfiremode0_play_fire_animation", MODE_MASK(0x40), "false", "false", "true"},
        {"clientfiremode0_delay_fire_fx", MODE_MASK(0x80), "false", "true", "true"},
        {"clientfiremode0_use_ballistic_targeting", MODE_MASK(0x100), "false", "true", "true"},
        {"clientfiremode0_requires_parent_permission_to_fire", MODE_MASK(0x200), "false", "true",
         "true"},
        {"clientfiremode0_infinite_fire_effect", MODE_MASK(0x400), "false", "true", "true"},
        {"clientfiremode0_chargeup_fire_effect", MODE_MASK(0x800), "false", "true", "true"},
        {"clientfiremode0_stream_effect", MODE_MASK(0x1000), "false", "true", "true"},
        {"clientfiremode0_alternating_fire_anims", MODE_MASK(0x2000), "false", "true", "true"},
        {"clientfiremode0_use_close_anim", MODE_MASK(0x4000), "false", "true", "true"},
        {"clientfiremode0_use_reload_anim", MODE_MASK(0x8000), "false", "true", "true"},
        {"clientfiremode0_use_spinup_anim", MODE_MASK(0x10000), "false", "true", "true"},
        {"clientfiremode0_infinite_fire_effect_sync", MODE_MASK(0x20000), "false", "true", "true"},
        {"clientfiremode0_hide_reserve_ammo", MODE_MASK(0x40000), "false", "true", "true"},
        {"clientfiremode0_needs_zoom_to_fire", MODE_MASK(0x80000), "false", "true", "true"},
        {"clientfiremode0_hide_ammo", MODE_MASK(0x100000), "false", "true", "true"},
    };
    // A key that ends after the mode number makes the mode with its defaults.
    auto defaults = Build<Weapon>("mode_defaults", {{"clientfiremode0", "made"}});
    ASSERT_NE(defaults, nullptr);
    // The mode has to exist in this record. Without it the getters would answer "no mode" and the
    // default column of the table would not match.
    const Mode* mode = defaults->GetClientFireMode(0);
    ASSERT_NE(mode, nullptr);
    // Compares the whole word, so it also catches a bit above 0x100000, the highest one that has a
    // row.
    EXPECT_EQ(mode->flags, 0u);
    // The mesh count, reload end length and bone fields have no row in the table, so their
    // defaults are checked here. The mesh count is the one that does not start at zero.
    EXPECT_EQ(mode->meshCount, 1);
    EXPECT_EQ(mode->reloadEndLength, 0);
    EXPECT_EQ(mode->recoilBone, 0);
    // This is a separate list from muzzleNames, which the muzzle1 row fills.
    EXPECT_TRUE(mode->muzzleBones.empty());
    CheckKeyRows(rows, *defaults, EntryReader(*this, rows, "mode_key"));
}

}  // namespace
}  // namespace proptest
