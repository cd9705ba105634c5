/*
 * Feeds key and text lines into a weapon property record and checks what the record's fields and
 * getters answer afterwards. Records start out fresh, so a result depends on the lines applied to
 * that record and sometimes on their order. Fire-mode keys carry a mode number and a sub-key and
 * grow a list of mode slots, in which unnamed modes stay empty. Other keys set weapon-wide fields
 * or end up in the inventory and game-object parts of the same record. The certification and
 * logging tests also depend on state outside the record and set that up first.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/weapons/WeaponProperties.h"
#include "support/ObjectTestFixture.h"

namespace weaponprops_test {

// Goes through the Properties base, so the tests reach the weapon handling by the same entry point
// as any other record. The key has to be interned first, while the value is passed as plain text.
void Apply(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(WeaponProperties, FreshRecordDefaults) {
    WeaponProperties record;
    EXPECT_TRUE(record.weaponFlags.none());
    EXPECT_EQ(record.animationType, WeaponProperties::kAnimationPistol);
    EXPECT_EQ(record.GetFireModeCount(), 0u);
    EXPECT_EQ(record.deployableInterferenceRange, 10.0f);
    EXPECT_EQ(record.activationTime, 1000u);
    EXPECT_EQ(record.deployTime, 5000u);
    EXPECT_EQ(record.transportTime, 1000u);
    EXPECT_EQ(record.specialGroupSize, 1u);
    EXPECT_TRUE(record.componentDamageTable.IsNull());
    // With no fire modes at all the getters still answer: no rounds, one zoom level, an empty
    // deployed weapon and a null ammunition name.
    EXPECT_EQ(record.GetAmmoMax(0), 0u);
    EXPECT_EQ(record.GetZoomLevelCount(0), 1u);
    EXPECT_TRUE(record.GetDeployedWeapon(0).IsEmpty());
    EXPECT_TRUE(record.GetAmmoTypeName(0, 0).IsNull());
}

TEST(WeaponProperties, OnlyFireModeOneGivesTwoSlots) {
    WeaponProperties record;
    Apply(record, "firemode1_ammo_max", "50");
    // Slots are indexed by mode number, so mode 1 needs a list of two. Slot 0 exists only as a
    // null entry, and the getters treat it like a missing mode.
    ASSERT_EQ(record.GetFireModeCount(), 2u);
    EXPECT_EQ(record.GetFireMode(0), nullptr);
    ASSERT_NE(record.GetFireMode(1), nullptr);
    EXPECT_EQ(record.GetAmmoMax(1), 50u);
    EXPECT_EQ(record.GetAmmoMax(0), 0u);
    EXPECT_FALSE(record.FireModeHasFlag(0, 0));
    // Index 2 is one past the two slots and answers 0 instead of reading beyond the list.
    EXPECT_EQ(record.GetAmmoMax(2), 0u);
    // Fire-mode keys never reach the raw store, known or not.
    Apply(record, "firemode1_no_such_subkey", "1");
    EXPECT_EQ(record.GetRawPropertyCount(), 0u);
}

TEST(WeaponProperties, FireModeNumbers) {
    struct Case {
        const char* key;
        uint32_t count;  // fire-mode slots afterwards
        int32_t mode;    // the mode that holds ammo_max 7, -1 for none
    };
    const Case cases[] = {
        {"firemode_ammo_max", 1, 0},     // no number: mode 0
        {"FIREMODE2_AMMO_MAX", 3, 2},    // prefix and sub-key ignore case
        {"firemode3", 4, -1},            // the number alone makes the mode
        {"firemode3_", 4, -1},           // a separator with nothing after it
        {"firemode-1_ammo_max", 0, -1},  // negative: rejected
        {"firemode4096_ammo_max", 0, -1},
        {"firemode99999999999_ammo_max", 0, -1},
    };
    // A new record for each case keeps the slots made by one key from being counted for the next.
    for (const Case& c : cases) {
        WeaponProperties record;
        Apply(record, c.key, "7");
        // The count is the highest mode number plus one, so mode 2 gives 3. For a negative number,
        // for 4096 and for a number too large for 32 bits the list stays empty.
        EXPECT_EQ(record.GetFireModeCount(), c.count) << c.key;
        if (c.mode >= 0) {
            EXPECT_EQ(record.GetAmmoMax(static_cast<uint32_t>(c.mode)), 7u) << c.key;
        }
        // A count of 4 picks the two keys that name mode 3 without a sub-key. The mode is then
        // created with its defaults, 10 rounds and one zoom level of 1.0, and the text "7" changes
        // neither.
        if (c.count == 4) {
            const WeaponFireMode* mode = record.GetFireMode(3);
            ASSERT_NE(mode, nullptr);
            EXPECT_EQ(mode->ammoMax, 10u);
            EXPECT_EQ(mode->zoomLevels, std::vector<float>{1.0f});
        }
    }
}

TEST(WeaponProperties, FireModeSubKeys) {
    WeaponProperties record;
    // The lines are applied from top to bottom and the order matters: ammo_types comes twice, and
    // add_damage2 comes before add_damage.
    const std::pair<const char*, const char*> lines[] = {
        {"firemode0_alternate_ammo_max", "20"},
        {"firemode0_ammopershot", "-2"},
        {"firemode0_refiretime", "125.5"},
        {"firemode0_defaultCOF", "1.25"},
        {"firemode0_maxcof", "12"},
        {"firemode0_autolock", "true"},
        {"firemode0_hasinfiniteammo", "1"},
        {"firemode0_continuous_use", "yes"},
        {"firemode0_ammo_types", "bullet_9mm bullet_9mm_ap"},
        {"firemode0_ammo_types", "shotgun_shell"},
        {"firemode0_deployed_weapon", "turret_gun"},
        {"firemode0_add_damage2", "15"},
        {"firemode0_add_damage", "4"},
        {"firemode0_stamina_required", "12"},
    };
    for (const auto& [key, text] : lines) {
        Apply(record, key, text);
    }
    const WeaponFireMode* mode = record.GetFireMode(0);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->alternateAmmoMax, 20u);
    // The rounds per shot are signed, so a negative value is kept as it is and not clamped to 0.
    EXPECT_EQ(mode->ammoPerShot, -2);
    EXPECT_EQ(mode->refireTime, 125.5f);
    EXPECT_EQ(mode->defaultCof, 1.25f);
    EXPECT_EQ(mode->maxCof, 12.0f);
    EXPECT_EQ(mode->staminaRequired, 12);
    EXPECT_TRUE(record.FireModeHasFlag(0, WeaponFireMode::kAutolock));
    EXPECT_TRUE(record.FireModeHasFlag(0, WeaponFireMode::kHasInfiniteAmmo));
    // "true" and "1" set a flag, but "yes" does not count as true.
    EXPECT_FALSE(record.FireModeHasFlag(0, WeaponFireMode::kContinuousUse));
    // The second ammo_types line replaces the list of the first. Appending would give three types
    // here.
    EXPECT_EQ(record.GetAmmoTypeCount(0), 1u);
    StringRef ammo;
    ASSERT_TRUE(record.GetStandardAmmoType(ammo, 0));
    EXPECT_EQ(ammo, InternName("shotgun_shell"));
    EXPECT_FALSE(record.GetAmmoType(ammo, 1, 0));
    EXPECT_EQ(record.GetAmmoTypeName(0, 0), InternName("shotgun_shell"));
    EXPECT_TRUE(record.GetAmmoTypeName(1, 0).IsNull());
    EXPECT_EQ(record.GetDeployedWeapon(0), InternName("turret_gun"));
    // A key without a number fills entry 0 and add_damage2 fills entry 2. The entry in between is
    // padded with 0, whichever line comes first.
    EXPECT_EQ(mode->addDamage, (std::vector<int32_t>{4, 0, 15}));
    // A missing mode answers false, but a flag index past the end of the flag set throws.
    EXPECT_THROW(record.FireModeHasFlag(0, 8), std::out_of_range);
}

TEST(WeaponProperties, FireModeRequirements) {
    // The certification tables are shared by the whole process and not part of the record, so they
    // are reset before names are taken from them.
    ResetCertificationTables();
    std::vector<StringRef> names;
    GetCertificationNames(names);
    ASSERT_GE(names.size(), 3u);
    const std::string both =
        std::string(names[0].c_str()) + " no_such_certification " + names[1].c_str();
    WeaponProperties record;
    Apply(record, "firemode1_requirement_certification3", both.c_str());
    // A second line for the same number replaces the set of the first, so only names[2] may remain
    // under number 3.
    Apply(record, "firemode1_requirement_certification3", names[2].c_str());
    // Neither a key without a number nor one with 9999 adds a requirement, which leaves the single
    // entry checked below.
    Apply(record, "firemode1_requirement_certification", names[0].c_str());
    Apply(record, "firemode1_requirement_certification9999", names[0].c_str());
    const WeaponFireMode* mode = record.GetFireMode(1);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->requirements.size(), 1u);
    EXPECT_EQ(mode->requirements[0].number, 3);
    CertificationSet expected;
    // The set is indexed by certification id. Comparing whole sets also catches names left over
    // from the replaced line.
    expected.set(static_cast<size_t>(GetCertificationId(names[2])));
    EXPECT_EQ(mode->requirements[0].certifications, expected);
}

TEST(WeaponProperties, CommonAmmunitionReadsFireModeZero) {
    WeaponProperties record;
    Apply(record, "firemode0_ammo_max", "30");
    Apply(record, "firemode0_ammo_types", "energy_cell");
    // Mode 1 gets a capacity of its own, 5, that differs from mode 0's 30, so the answer shows
    // which mode was read.
    Apply(record, "firemode1_ammo_max", "5");
    Apply(record, "firemode1_use_common_ammo", "true");
    Apply(record, "firemode1_autolock", "true");
    EXPECT_EQ(record.GetAmmoMax(1), 30u);
    StringRef ammo;
    ASSERT_TRUE(record.GetStandardAmmoType(ammo, 1));
    EXPECT_EQ(ammo, InternName("energy_cell"));
    // The flags are still the mode's own.
    EXPECT_TRUE(record.FireModeHasFlag(1, WeaponFireMode::kAutolock));
    EXPECT_FALSE(record.FireModeHasFlag(0, WeaponFireMode::kAutolock));
}

TEST(WeaponProperties, ZoomLevelsFallBackToTheInventoryPart) {
    WeaponProperties record;
    Apply(record, "zoomlevel1", "2");
    Apply(record, "zoomlevel2", "3");
    Apply(record, "firemode0_ammo_max", "1");
    Apply(record, "firemode1_zoomlevel1", "4");
    // Level numbers are list indices. Setting level 3 keeps the default 1.0 at index 0 and pads
    // indices 1 and 2 with 0.
    Apply(record, "firemode2_zoomlevel3", "2.5");
    // Mode 0 has no zoom lines: the inventory part's levels.
    EXPECT_EQ(record.GetZoomLevelCount(0), 3u);
    // The two zoomlevel lines set indices 1 and 2. Together with the implied level 0 that makes
    // three levels.
    EXPECT_EQ(record.GetZoomLevel(0, 2), 3.0f);
    EXPECT_EQ(record.GetZoomLevelCount(1), 2u);
    EXPECT_EQ(record.GetZoomLevel(1, 1), 4.0f);
    // Mode 1 has zoom lines of its own, so an index past its two levels answers 1.0 and does not
    // fall back to the inventory part.
    EXPECT_EQ(record.GetZoomLevel(1, 5), 1.0f);
    EXPECT_EQ(record.GetFireMode(2)->zoomLevels, (std::vector<float>{1.0f, 0.0f, 0.0f, 2.5f}));
    // A missing mode: one level, and the inventory part's values.
    EXPECT_EQ(record.GetZoomLevelCount(9), 1u);
    EXPECT_EQ(record.GetZoomLevel(9, 1), 2.0f);
}

TEST(WeaponProperties, WeaponWideKeys) {
    WeaponProperties record;
    const std::pair<const char*, const char*> lines[] = {
        {"weaponloadoutid", "42abc"},
        {"melee", "true"},
        {"is_oicw", "1"},
        {"alternate_weapon_type", "true"},
        {"experience_bonus", "5"},
        {"grenade_minimum_velocity", "8"},
        {"grenade_maximum_velocity", "22.5"},
        {"deployable_interference_range", "3"},
        {"deploy_time", "2500"},
        {"component_damage_table", "tank_components"},
    };
    for (const auto& [key, text] : lines) {
        Apply(record, key, text);
    }
    // Number parsing takes the leading digits and drops the rest, so "42abc" gives 42. Text
    // without leading digits, such as "none" below, gives 0.
    EXPECT_EQ(record.weaponLoadoutId, 42);
    EXPECT_TRUE(record.TestWeaponFlag(WeaponProperties::kMelee));
    EXPECT_TRUE(record.TestWeaponFlag(WeaponProperties::kIsOicw));
    EXPECT_TRUE(record.TestWeaponFlag(WeaponProperties::kAlternateWeaponType));
    // No line names this flag: naming a damage table sets it, and the text "null" clears it again
    // further down.
    EXPECT_TRUE(record.TestWeaponFlag(WeaponProperties::kHasComponentDamageTable));
    EXPECT_EQ(record.experienceBonus, 5);
    EXPECT_EQ(record.grenadeMinimumVelocity, 8.0f);
    EXPECT_EQ(record.grenadeMaximumVelocity, 22.5f);
    EXPECT_EQ(record.deployableInterferenceRange, 3.0f);
    // The game-object part's field of the same key is not touched.
    EXPECT_EQ(static_cast<GameObjectProperties&>(record).deployableInterferenceRange, 0.0f);
    EXPECT_EQ(record.deployTime, 2500u);
    Apply(record, "weaponloadoutid", "none");
    EXPECT_EQ(record.weaponLoadoutId, 0);
    Apply(record, "component_damage_table", "null");
    EXPECT_FALSE(record.TestWeaponFlag(WeaponProperties::kHasComponentDamageTable));
    // Inventory and game-object keys still reach their parts.
    Apply(record, "stack_size_max", "3");
    Apply(record, "hackable", "true");
    EXPECT_EQ(record.stackSizeMax, 3);
    EXPECT_TRUE(record.TestObjectFlag(GameObjectProperties::kHackable));
}

TEST(WeaponProperties, AnimationTypes) {
    // One animation word with the type number it selects and the holsters the weapon then fits.
    struct Case {
        const char* word;
        int32_t type;
        bool hip;
        bool back;
    };
    // "pistol" and "pistol_backmount" share type 0 and differ only in the holster. Words are
    // matched without regard to case, and "sword" and "base" fit neither holster.
    const Case cases[] = {
        {"pistol", 0, true, false},   {"pistol_backmount", 0, false, true},
        {"Rifle", 1, false, true},    {"LOW", 2, false, true},
        {"chaingun", 3, false, true}, {"sword", 4, false, false},
        {"base", 5, false, false},
    };
    for (const Case& c : cases) {
        WeaponProperties record;
        // Type 0 is also the default, so the field first gets a value that no word in the table
        // produces. Otherwise an ignored "pistol" would pass unnoticed.
        record.animationType = 9;
        Apply(record, "animationtype", c.word);
        EXPECT_EQ(record.animationType, c.type) << c.word;
        EXPECT_EQ(record.FitsInHipHolster(), c.hip) << c.word;
        EXPECT_EQ(record.FitsInBackHolster(), c.back) << c.word;
    }
    // The key only sets a holster flag, never clears one.
    WeaponProperties record;
    Apply(record, "fitsinbackholster", "true");
    Apply(record, "animationtype", "pistol");
    EXPECT_TRUE(record.FitsInHipHolster());
    EXPECT_TRUE(record.FitsInBackHolster());
}

TEST(WeaponProperties, UnknownAnimationTypeIsLogged) {
    // The capture has to exist before the lines are applied, or the error would not be recorded.
    objtest::LogCapture capture;
    WeaponProperties record;
    // A valid word comes first to show that it logs nothing and that the unknown word after it
    // leaves the type alone instead of resetting it to the default.
    Apply(record, "animationtype", "rifle");
    Apply(record, "animationtype", "bazooka");
    EXPECT_EQ(record.animationType, WeaponProperties::kAnimationRifle);
    ASSERT_EQ(capture.log->lines.size(), 1u);
    const objtest::RecordingLog::Line& line = capture.log->lines[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_EQ(line.category, "WeaponProperties");
    EXPECT_EQ(line.source, "SetProperty()");
    EXPECT_EQ(line.text, "Unrecognized weapon type definition: \"bazooka\"");
    // A word with a format directive is only ever an argument.
    Apply(record, "animationtype", "%s%n");
    EXPECT_EQ(capture.log->lines.back().text, "Unrecognized weapon type definition: \"%s%n\"");
}

}  // namespace weaponprops_test
