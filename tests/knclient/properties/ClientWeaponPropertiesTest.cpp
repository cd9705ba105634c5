/*
 * Checks the client weapon record, whose keys are either weapon-wide or addressed to a numbered
 * fire mode. A mode comes into being when a key first names it, lower numbers that were never
 * named stay as null entries, and the getters hide those gaps behind fallbacks. Some answers
 * combine several sources: reload values can come from mode 0 when the shared weapon record says
 * that modes share ammo, and muzzle names are picked by shot number. Modes and name lists grow
 * with the number in the key, so the limits on those numbers also bound the memory used.
 */
#include "knclient/properties/ClientWeaponProperties.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

namespace proptest {
namespace {

using Weapon = ClientWeaponProperties;
using Mode = ClientWeaponFireMode;

class ClientWeaponPropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientWeaponPropertiesTest, AModeKeyAloneCreatesItsModeAndGapsGiveFallbacks) {
    auto r = Build<Weapon>("gun", {{"clientfiremode2", ""}});
    ASSERT_NE(r, nullptr);
    // The count is the highest mode number plus one, not the number of modes that exist: mode 2
    // alone gives 3. Code that walks the modes must expect null.
    ASSERT_EQ(r->GetClientFireModeCount(), 3u);
    EXPECT_EQ(r->GetClientFireMode(0), nullptr);
    EXPECT_EQ(r->GetClientFireMode(1), nullptr);
    const Mode* two = r->GetClientFireMode(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->fpFireAnimState, -1);
    EXPECT_FLOAT_EQ(two->fireSound.first, 0.8f);
    EXPECT_FLOAT_EQ(two->fireSound.second, 200.0f);
    EXPECT_FLOAT_EQ(two->changeFireModeSound.second, 25.0f);
    // This default is 15 degrees in units of 16,384 to the turn: 682.67, cut down to 682.
    EXPECT_EQ(two->parentYawRestriction, 682);
    EXPECT_EQ(two->meshCount, 1);
    // Missing modes answer their fallbacks.
    EXPECT_EQ(r->GetFpFireAnimState(1), 1);
    EXPECT_EQ(r->GetFpFireAnimState(2), 2);  // a negative state gives the number too
    EXPECT_FLOAT_EQ(r->GetFireAnimSpeed(0), 1.0f);
    // The addresses are compared, not the contents. The getter returns a reference, so a missing
    // mode must answer with the one shared default entry, both for gap 1 and for number 7, which
    // lies past the end.
    EXPECT_EQ(&r->GetFireSound(1), &ClientGameObjectProperties::DefaultSoundEntry());
    EXPECT_EQ(&r->GetReloadSound(7), &ClientGameObjectProperties::DefaultSoundEntry());
    EXPECT_EQ(r->GetMuzzleName(0, 1), StringRef::EmptyName());
    EXPECT_EQ(r->GetMuzzleBone(0, 1), 0);
    EXPECT_EQ(r->GetEjectEffects(0), nullptr);
    EXPECT_EQ(r->GetFireEffectIndex(0), 0);
    EXPECT_EQ(r->GetFireEffectIndex(2), 2);
    // Even a mask with every bit set finds no flag in a missing mode, whereas the fire animation
    // plays unless a mode turns it off.
    EXPECT_FALSE(r->HasFireModeFlag(0, 0xFFFFFFFFu));
    EXPECT_TRUE(r->PlaysFireAnimation(0));
}

TEST_F(ClientWeaponPropertiesTest, KeySpellingsAddressModes) {
    struct Case {
        const char* key;
        int mode;  // -1: no mode made
    };
    // Case doesn't matter, a dot separates as well as an underscore, and a key without a number
    // addresses mode 0. A negative number or 5000 makes no mode at all.
    const Case cases[] = {
        {"clientfiremode1_crosshair", 1},     {"CLIENTFIREMODE1.CROSSHAIR", 1},
        {"clientfiremode_crosshair", 0},      {"clientfiremode-1_crosshair", -1},
        {"clientfiremode5000_crosshair", -1},
    };
    for (const Case& c : cases) {
        // A fresh record for each spelling keeps the mode count free of modes made by an earlier
        // case.
        Weapon r;
        (void)r.SetProperty(N(c.key), "cross_a");
        if (c.mode < 0) {
            EXPECT_EQ(r.GetClientFireModeCount(), 0u) << c.key;
            continue;
        }
        ASSERT_EQ(r.GetClientFireModeCount(), static_cast<uint32_t>(c.mode) + 1) << c.key;
        ASSERT_NE(r.GetClientFireMode(c.mode), nullptr) << c.key;
        EXPECT_EQ(r.GetClientFireMode(c.mode)->crosshair, N("cross_a")) << c.key;
    }
}

TEST_F(ClientWeaponPropertiesTest, RejectedModeNumbersAreLoggedOnce) {
    Weapon r;
    r.SetName(N("gun_bad"));
    EXPECT_FALSE(r.SetProperty(N("clientfiremode-1_crosshair"), "x"));
    EXPECT_FALSE(r.SetProperty(N("clientfiremode4096_sniper"), "x"));
    // Both keys are refused, but only one message is written for the record.
    EXPECT_EQ(logs.log->CountContaining("fire mode number out of range"), 1);
    EXPECT_EQ(r.GetClientFireModeCount(), 0u);
    // 4095 is the highest number accepted, and it makes a list of 4,096 entries; 4096 was refused
    // above.
    EXPECT_TRUE(r.SetProperty(N("clientfiremode4095"), ""));
    EXPECT_EQ(r.GetClientFireModeCount(), 4096u);
}

TEST_F(ClientWeaponPropertiesTest, MuzzleAndClipTextureIndexes) {
    Weapon r;
    EXPECT_TRUE(r.SetProperty(N("clientfiremode0_muzzle3"), "Barrel_Tip"));
    // The pointer is used again after later keys, so setting another subkey must change the
    // existing mode and not replace it.
    const Mode* m = r.GetClientFireMode(0);
    ASSERT_NE(m, nullptr);
    // Index 3 stretches the list to four names, and the three skipped ones hold the null name.
    ASSERT_EQ(m->muzzleNames.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->muzzleNames[i], StringRef::NullName()) << i;
    }
    // The characters are compared directly, so the capitals of the bone name must survive.
    EXPECT_STREQ(m->muzzleNames[3].c_str(), "Barrel_Tip");
    // An index that is too high or negative fails without growing the list.
    EXPECT_FALSE(r.SetProperty(N("clientfiremode0_muzzle12"), "Far"));
    EXPECT_FALSE(r.SetProperty(N("clientfiremode0_muzzle-2"), "Far"));
    EXPECT_EQ(m->muzzleNames.size(), 4u);
    EXPECT_TRUE(r.SetProperty(N("clientfiremode0_muzzle"), "First"));
    EXPECT_EQ(m->muzzleNames[0], N("First"));
    // The shot number runs round the names.
    EXPECT_EQ(r.GetMuzzleName(4, 0), N("First"));
    EXPECT_TRUE(r.SetProperty(N("clientfiremode0_cliptexturename2"), "clip_b"));
    EXPECT_EQ(m->clipTextureNames,
              (std::vector<StringRef>{StringRef::NullName(), StringRef::NullName(), N("clip_b")}));
    // A muzzle key without a number means index 0, but a clip texture key must carry its number.
    EXPECT_FALSE(r.SetProperty(N("clientfiremode0_cliptexturename"), "clip_none"));
}

TEST_F(ClientWeaponPropertiesTest, FireModeSubkeysAndFlags) {
    auto r = Build<Weapon>("rifle_x", {{"clientfiremode0_fire_sound", "bang.wav 0.6 150"},
                                       {"clientfiremode0_fp_fire_anim_state", "4"},
                                       {"clientfiremode0_parent_yaw_restriction", "30"},
                                       {"clientfiremode0_looping_fire_sound", "true"},
                                       {"clientfiremode0_recoils_on", "1"},
                                       {"clientfiremode0_recoilbone_main", "Recoil"},
                                       {"clientfiremode0_recoiltime", "0.3"},
                                       {"clientfiremode0_eject_effect", "shell1 shell2"},
                                       {"clientfiremode0_fire_effect_offset", "2"},
                                       {"clientfiremode0_hide_ammo", "TRUE"},
                                       {"clientfiremode0_no_such_subkey", "1"},
                                       {"clientfiremode1_play_fire_animation", "false"},
                                       {"clientfiremode2_play_fire_animation", "true"}});
    // An unknown subkey among the keys doesn't make the build fail.
    ASSERT_NE(r, nullptr);
    const Mode* m = r->GetClientFireMode(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(r->GetFireSound(0).name, N("bang.wav"));
    EXPECT_FLOAT_EQ(r->GetFireSound(0).second, 150.0f);
    EXPECT_EQ(r->GetFpFireAnimState(0), 4);
    // 30 degrees: 30 x 16384 / 360 = 1365.33, stored as 1365.
    EXPECT_EQ(m->parentYawRestriction, 1365);
    EXPECT_TRUE(r->LoopingFireSound(0));
    // The longer spellings recoils_on and recoilbone_main still set the recoil flag and the bone
    // name. No mesh has been resolved yet, so the recoil is on whether or not the bone exists.
    EXPECT_TRUE(r->Recoils(0));
    EXPECT_EQ(m->recoilBoneName, N("Recoil"));
    EXPECT_FLOAT_EQ(m->recoilTime, 0.3f);
    ASSERT_NE(r->GetEjectEffects(0), nullptr);
    EXPECT_EQ(r->GetEjectEffects(0)->size(), 2u);
    EXPECT_EQ(r->GetFireEffectIndex(0), 2);
    EXPECT_TRUE(r->HasFireModeFlag(0, Mode::kHideAmmo));
    EXPECT_FALSE(r->PlaysFireAnimation(1));
    EXPECT_TRUE(r->PlaysFireAnimation(2));
    // Once off, the fire animation stays off.
    EXPECT_TRUE(r->SetProperty(N("clientfiremode1_play_fire_animation"), "true"));
    EXPECT_FALSE(r->PlaysFireAnimation(1));
}

TEST_F(ClientWeaponPropertiesTest, ReloadValuesOfModeZeroServeModesThatShareIt) {
    // Two key families meet here: "clientfiremode1_" fills the client's mode, while "firemode1_"
    // fills the shared weapon mode that carries the common ammo flag.
    auto r =
        Build<Weapon>("shared_reload", {{"clientfiremode0_reload_sound", "r0.wav"},
                                        {"clientfiremode0_altreload_sound", "a0.wav"},
                                        {"clientfiremode0_sound_reload_playback_rate", "1.5"},
                                        {"clientfiremode0_changefiremode_sound", "switch0.wav"},
                                        {"clientfiremode1_reload_sound", "r1.wav"},
                                        {"clientfiremode1_sound_reload_playback_rate", "0.5"},
                                        {"firemode1_use_common_ammo", "true"},
                                        {"clientfiremode2_reload_sound", "r2.wav"},
                                        {"clientfiremode2_changefiremode_sound", "switch2.wav"}});
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->FireModeHasFlag(1, WeaponFireMode::kUseCommonAmmo));
    // The flag wins over values given for mode 1 itself: r0.wav is played and not r1.wav, at a
    // rate of 1.5 and not 0.5. Mode 2 has no such flag and keeps r2.wav.
    EXPECT_EQ(r->GetReloadSound(1).name, N("r0.wav"));
    EXPECT_EQ(r->GetAltReloadSound(1).name, N("a0.wav"));
    EXPECT_FLOAT_EQ(r->GetReloadPlaybackRate(1), 1.5f);
    EXPECT_EQ(r->GetReloadEndLength(1), 0);
    EXPECT_EQ(r->GetReloadSound(2).name, N("r2.wav"));
    // An empty change sound falls back to mode 0's.
    EXPECT_EQ(r->GetChangeFireModeSound(1).name, N("switch0.wav"));
    EXPECT_EQ(r->GetChangeFireModeSound(2).name, N("switch2.wav"));
}

TEST_F(ClientWeaponPropertiesTest, WeaponKeysPosesAndSizes) {
    struct Case {
        const char* key;
        const char* value;
        uint32_t pose;
        uint32_t size;
        bool result;
    };
    // A base pose may carry an ending, as in "Pistol_low" or "sworded", but a size class must
    // match as a whole word: "Large" gives 2 and "larger" is refused. Case is ignored in both, and
    // a refused word leaves the field at 0.
    const Case cases[] = {
        {"basepose", "Pistol_low", 1, 0, true}, {"basepose", "RIFLE", 2, 0, true},
        {"basepose", "lowered", 3, 0, true},    {"basepose", "sworded", 5, 0, true},
        {"basepose", "club", 0, 0, false},      {"size_class", "Large", 0, 2, true},
        {"size_class", "medium", 0, 1, true},   {"size_class", "huge", 0, 0, false},
        {"size_class", "larger", 0, 0, false},
    };
    for (const Case& c : cases) {
        ClientInventoryObjectProperties r;
        // The record is new for each case, so the field that the key doesn't address must still be
        // 0.
        EXPECT_EQ(r.SetProperty(N(c.key), c.value), c.result) << c.key << " " << c.value;
        EXPECT_EQ(r.basePose, c.pose) << c.value;
        EXPECT_EQ(r.sizeClass, c.size) << c.value;
        // The weapon record reads them the same way.
        Weapon w;
        (void)w.SetProperty(N(c.key), c.value);
        EXPECT_EQ(w.basePose, c.pose) << c.value;
        EXPECT_EQ(w.sizeClass, c.size) << c.value;
    }
}

TEST_F(ClientWeaponPropertiesTest, WeaponWideKeysAndDefaults) {
    auto r = Build<Weapon>("launcher", {{"type", "weapon"},
                                        {"fire_effect_keys", "blast1 blast2"},
                                        {"fp_offset", "0.1 0.2 0.3"},
                                        {"fp_rotate_amount", "90"},
                                        {"lazer_acquisition_time", "2500"},
                                        {"weaponattachbonenames", "hand_r hand_l"},
                                        {"use_idle_effect_when_firing", "false"},
                                        {"empire_effect", "true"},
                                        {"soundkey_equip", "equip.wav"},
                                        {"fitsinbackholster", "true"}});
    ASSERT_NE(r, nullptr);
    // No key names this mesh; it is made from the record's own name with "fp_" in front.
    EXPECT_EQ(r->fpMesh, N("fp_launcher"));
    EXPECT_EQ(r->GetFireEffectKeys(), (std::vector<StringRef>{N("blast1"), N("blast2")}));
    // The offset is optional, so a record without the key can be told from one with an offset of
    // zero. It has to be tested before it is read.
    ASSERT_TRUE(r->fpOffset.has_value());
    EXPECT_FLOAT_EQ((*r->fpOffset)[2], 0.3f);
    EXPECT_EQ(r->fpRotateAmount, 4096);
    EXPECT_EQ(r->lazerAcquisitionTime, 2500u);
    EXPECT_FLOAT_EQ(r->lazerAcquisitionMaxDistance, 200.0f);
    EXPECT_EQ(r->weaponAttachBoneNames.size(), 2u);
    // A record without flag keys holds 0x20, as the plain gun below shows. Here the false idle key
    // takes that bit away and the true empire key adds 0x80; the holster key must not show up in
    // this word.
    EXPECT_EQ(r->weaponClientFlags, 0x80u);
    EXPECT_EQ(r->GetEquipSound().name, N("equip.wav"));
    EXPECT_EQ(r->GetSiphonSound().name, StringRef::EmptyName());
    EXPECT_EQ(r->yawBoneName, StringRef::NullName());
    // The shared inventory part answers the holster queries.
    EXPECT_TRUE(r->FitsInBackHolster());
    EXPECT_FALSE(r->FitsInHipHolster());
    // Without fire_effect_keys, the default list (once a mode exists).
    auto plain = Build<Weapon>("plain_gun", {{"clientfiremode0_crosshair", "c"}});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetFireEffectKeys(),
              (std::vector<StringRef>{N("fire1"), N("fire2"), N("fire3")}));
    EXPECT_EQ(plain->weaponClientFlags, 0x20u);
    EXPECT_FALSE(plain->fpOffset.has_value());
}

}  // namespace
}  // namespace proptest
