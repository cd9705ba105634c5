/*
 * Checks how avatar and armour records turn text keys into typed fields. The first tests build a
 * bare record, push key and value text through SetKey, and read back the field as well as the raw
 * text store, since some keys are consumed by parsing while others stay readable as text. Angles
 * are held as 16384 units to a full turn, so 30 degrees is read as 1365. The last test builds
 * records through a database and a manager instead, where a child record starts from its parent's
 * keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "support/GameObjectsFixture.h"

namespace {

// Takes the base type, so avatar and armour records both go through the same call. The key is
// interned first because SetProperty looks keys up by interned name.
void SetKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(AvatarProperties, FreshRecordDefaults) {
    AvatarProperties record;
    EXPECT_EQ(record.runForwardSpeed, 5.0f);
    // 2048 units are 45 degrees: 45 / 360 * 16384.
    EXPECT_EQ(record.GetMaxSlope(), 2048);
    EXPECT_EQ(record.GetJumpSpeed(), 8.0f);
    EXPECT_FLOAT_EQ(record.GetFixedMotionFactor(), 0.01f);
    EXPECT_EQ(record.GetCertNeutralizationMinutes(), 1.0f);
    EXPECT_EQ(record.xpSearchInterval, 150);
    EXPECT_EQ(record.maxTrainingBattleRank, 5u);
    EXPECT_FLOAT_EQ(record.voiceMacroVolume, 0.8f);
    EXPECT_FLOAT_EQ(record.avatarMass, 6.2f);
    EXPECT_TRUE(record.canJump && record.canRun && record.canCrouch && record.canUnequip);
    EXPECT_EQ(record.collisionZHeight, (std::vector<float>{5, 10, 15, 20, 25}));
    EXPECT_EQ(record.collisionZHitPoints, (std::vector<float>{1, 2, 4, 8, 16}));
    // The game-object part keeps its own defaults, its own mass among them.
    EXPECT_EQ(record.mass, 100.0f);
}

TEST(AvatarProperties, KeysParseIntoTheirFields) {
    AvatarProperties record;
    // 30 / 360 * 16384 is 1365.33, and the field keeps the whole part.
    SetKey(record, "max_slope", "30");
    EXPECT_EQ(record.maxSlope, 1365);
    SetKey(record, "run_forward_speed", "7.5");
    EXPECT_EQ(record.runForwardSpeed, 7.5f);
    SetKey(record, "jump_stamina", "25");
    EXPECT_EQ(record.jumpStamina, 25u);
    // The two masses are separate fields under separate keys: avatar_mass must leave the
    // game-object mass at 100, and the plain key then changes only that one.
    SetKey(record, "avatar_mass", "9");
    EXPECT_EQ(record.avatarMass, 9.0f);
    EXPECT_EQ(record.mass, 100.0f);
    SetKey(record, "mass", "80");
    EXPECT_EQ(record.mass, 80.0f);
    // A key this record leaves alone reaches the raw store.
    SetKey(record, "air_control", "0.3");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("air_control"), text));
    EXPECT_EQ(text, "0.3");
    // A key that was parsed into a field is used up, so its text can't be read back. Armour
    // records differ for some keys, such as armortype.
    EXPECT_FALSE(record.GetPropertyText(InternName("max_slope"), text));
}

TEST(AvatarProperties, SwitchesTakeOnlyBooleanWords) {
    struct Case {
        const char* text;
        bool expected;
    };
    // canJump starts out true, so the rows expecting true also cover text that is not understood:
    // "no" and the empty string leave the default standing instead of switching it off.
    const Case cases[] = {{"false", false}, {"0", false}, {"TRUE", true},
                          {"no", true},     {"", true},   {"1", true}};
    for (const Case& c : cases) {
        // A new record for each row keeps the default of true in place; a reused one would carry
        // over the false of an earlier row.
        AvatarProperties record;
        SetKey(record, "can_jump", c.text);
        EXPECT_EQ(record.canJump, c.expected) << c.text;
    }
    AvatarProperties record;
    SetKey(record, "can_jump", "false");
    // The counterpart from the other side: an unknown word keeps a value that is already false, so
    // such text means "unchanged" and not "true".
    SetKey(record, "can_jump", "perhaps");
    EXPECT_FALSE(record.canJump);
}

TEST(AvatarProperties, CollisionBandsByNumber) {
    AvatarProperties record;
    // Bands are numbered from 1 in the key and from 0 in the vector, so hp3 replaces index 2, the
    // default 4.
    SetKey(record, "collision_z_hp3", "7.5");
    EXPECT_EQ(record.collisionZHitPoints, (std::vector<float>{1, 2, 7.5f, 8, 16}));
    SetKey(record, "COLLISION_Z_HEIGHT5", "40");
    // Text that is no number is stored as 0 here, unlike the switches, which keep their old value.
    // The capitals in the line above show that keys match in any letter case.
    SetKey(record, "collision_z_height1", "low");
    EXPECT_EQ(record.collisionZHeight, (std::vector<float>{0, 10, 15, 20, 40}));
    // Bands outside 1..5 change nothing and are not kept as text.
    for (const char* key : {"collision_z_hp0", "collision_z_hp6", "collision_z_hp",
                            "collision_z_height99999999999999999999"}) {
        // The last key's number has twenty digits and does not fit even in 64 bits, so the parser
        // has to reject it without wrapping round into a valid band.
        SetKey(record, key, "3");
        std::string text;
        EXPECT_FALSE(record.GetPropertyText(InternName(key), text)) << key;
    }
    EXPECT_EQ(record.collisionZHitPoints, (std::vector<float>{1, 2, 7.5f, 8, 16}));
    EXPECT_EQ(record.collisionZHeight, (std::vector<float>{0, 10, 15, 20, 40}));
}

TEST(ArmorProperties, FreshRecordDefaults) {
    ArmorProperties record;
    EXPECT_EQ(record.armorType, ArmorProperties::kNoArmor);
    EXPECT_TRUE(record.armorTypeName.IsNull());
    EXPECT_EQ(record.radarStealthLevel, 2);
    EXPECT_EQ(record.alternateRadarStealthLevel, 1);
    EXPECT_EQ(record.maxIntegrity, 50.0f);
    EXPECT_EQ(record.jumpSpeed, 11.0f);
    // 5461 is 120 degrees in the same units: 120 / 360 * 16384 = 5461.33.
    EXPECT_EQ(record.heavyArmorTurnRate, 5461);
    // 0x11EF has bits 0 to 3, 5 to 8 and 12 set. The loop below passes bit numbers, not masks, to
    // TestArmorFlag.
    EXPECT_EQ(record.armorFlags, 0x11EFu);
    for (uint32_t bit : {5u, 6u, 7u, 8u}) {
        EXPECT_TRUE(record.TestArmorFlag(bit)) << bit;
    }
    EXPECT_TRUE(record.weaponNames.empty());
    EXPECT_EQ(record.weaponKeyCount, 0);
    // Asking for a slot past the end gives an empty name, so callers need not check the size of
    // weaponNames first.
    EXPECT_TRUE(record.GetWeaponName(0).IsEmpty());
    // The item part's defaults.
    EXPECT_EQ(record.itemFlags, 0x17u);
    record.SetName(InternName("suit_a"));
    // With no timer name given, the record's own name serves as the purchase timer name.
    EXPECT_EQ(record.GetPurchaseTimerName(), InternName("suit_a"));
}

TEST(ArmorProperties, ArmorKindWords) {
    struct Case {
        const char* text;
        int32_t kind;
    };
    // Kind 5 is the value of a fresh record, so "hev" and the empty string show text that matches
    // no kind and leaves the field alone.
    const Case cases[] = {
        {"lite_armor", 0},           {"Med_Armor", 1}, {"HEAVY", 2}, {"stealth_armor", 3},
        {"standard_issue_armor", 4}, {"hev", 5},       {"", 5}};
    for (const Case& c : cases) {
        ArmorProperties record;
        SetKey(record, "armortype", c.text);
        EXPECT_EQ(record.armorType, c.kind) << c.text;
        // The raw text stays readable too.
        std::string text;
        EXPECT_TRUE(record.GetPropertyText(InternName("armortype"), text));
        EXPECT_EQ(text, c.text);
    }
    ArmorProperties record;
    SetKey(record, "armortype", "HEAVY");
    EXPECT_EQ(record.armorTypeName, InternName("heavy"));
    // An unknown word after a good one changes neither the kind nor its name; both stay as "HEAVY"
    // set them.
    SetKey(record, "armortype", "hev");
    EXPECT_EQ(record.armorType, 2);
    EXPECT_EQ(record.armorTypeName, InternName("heavy"));
}

TEST(ArmorProperties, WeaponSlotsInSlotOrder) {
    ArmorProperties record;
    // Slot 2 is given before slot 1 to show that the number in the key decides the place, not the
    // order of arrival. weapon1 lands at index 0.
    SetKey(record, "weapon2", "rocklet");
    SetKey(record, "Weapon1", "punisher");
    ASSERT_EQ(record.weaponNames.size(), 2u);
    EXPECT_EQ(record.weaponNames[0], InternName("punisher"));
    EXPECT_EQ(record.weaponNames[1], InternName("rocklet"));
    EXPECT_EQ(record.weaponKeyCount, 2);
    EXPECT_EQ(record.GetWeaponName(1), InternName("rocklet"));
    EXPECT_TRUE(record.GetWeaponName(2).IsEmpty());
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("weapon2"), text));
    EXPECT_EQ(text, "rocklet");

    // Slot 0, no number and numbers beyond the bound of numbered keys take no
    // slot; the text is still kept.
    for (const char* key : {"weapon0", "weapon", "weapon4097", "weapon99999999999999999999"}) {
        SetKey(record, key, "knife");
        EXPECT_TRUE(record.GetPropertyText(InternName(key), text)) << key;
    }
    // The rejected keys must not raise the key count either, although their text was stored.
    EXPECT_EQ(record.weaponNames.size(), 2u);
    EXPECT_EQ(record.weaponKeyCount, 2);
    // 4096 is the highest slot accepted. Setting it stretches the vector to 4096 entries, and the
    // unset ones between, such as index 2, hold null names.
    SetKey(record, "weapon4096", "last");
    EXPECT_EQ(record.weaponNames.size(), 4096u);
    EXPECT_TRUE(record.weaponNames[2].IsNull());

    SetKey(record, "weaponloadoutid", "12");
    EXPECT_EQ(record.weaponLoadoutId, 12);
    // Text that is no number puts the id back to 0 instead of keeping 12.
    SetKey(record, "weaponloadoutid", "none");
    EXPECT_EQ(record.weaponLoadoutId, 0);
    // Only weapon1, weapon2 and weapon4096 count. weaponloadoutid shares their prefix but must not
    // be taken for a weapon slot.
    EXPECT_EQ(record.weaponKeyCount, 3);
}

TEST(ArmorProperties, FireRateMultiplierSets) {
    ArmorProperties record;
    SetKey(record, "firemodefireratemultipliers0_chaingun", "1.0 0.5");
    // The weapon name follows the number after an underscore or a space. The number does not place
    // the set: 12 still becomes the second entry, because sets are added in order of arrival. The
    // word "x" is read as 0.
    SetKey(record, "FireModeFireRateMultipliers12 lasher", "2 x");
    ASSERT_EQ(record.fireRateMultipliers.size(), 2u);
    EXPECT_EQ(record.fireRateMultipliers[0].weaponName, InternName("chaingun"));
    EXPECT_EQ(record.fireRateMultipliers[0].multipliers, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(record.fireRateMultipliers[1].weaponName, InternName("lasher"));
    EXPECT_EQ(record.fireRateMultipliers[1].multipliers, (std::vector<float>{2.0f, 0.0f}));
    // Incomplete keys and empty values add nothing and are not kept.
    const std::pair<const char*, const char*> ignored[] = {
        {"firemodefireratemultipliers0", "1"},
        {"firemodefireratemultipliers0_", "1"},
        {"firemodefireratemultipliers1_empty", ""},
    };
    for (const auto& [key, value] : ignored) {
        SetKey(record, key, value);
        std::string text;
        EXPECT_FALSE(record.GetPropertyText(InternName(key), text)) << key;
    }
    EXPECT_EQ(record.fireRateMultipliers.size(), 2u);
}

TEST(ArmorProperties, FlagsAnglesAndFallThrough) {
    ArmorProperties record;
    SetKey(record, "has_alternate_radar_stealth_level", "yes");
    // "yes" is not one of the boolean words, so the flag stays unset as in a fresh record.
    EXPECT_FALSE(record.TestArmorFlag(ArmorProperties::kHasAlternateRadarStealthLevel));
    SetKey(record, "has_shield", "1");
    SetKey(record, "hasrightbackholster", "false");
    EXPECT_TRUE(record.TestArmorFlag(ArmorProperties::kHasShield));
    EXPECT_FALSE(record.TestArmorFlag(ArmorProperties::kHasRightBackHolster));
    SetKey(record, "heavy_armor_turn_rate", "90");
    // A quarter turn: 90 / 360 * 16384 = 4096.
    EXPECT_EQ(record.heavyArmorTurnRate, 4096);
    SetKey(record, "inventory_x_dim", "9");
    EXPECT_EQ(record.inventoryXDim, 9);
    // Item keys reach the item part; unknown keys the raw store.
    SetKey(record, "purchase_empire", "AU ZU");
    // Each empire has its own bit, and the two named here give 1 + 4 = 5.
    EXPECT_EQ(record.purchaseEmpires, 5u);
    SetKey(record, "soundkey_walk", "step");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("soundkey_walk"), text));
}

using Entry = GameObjectsDatabase::Entry;

// Adds nothing to its base; it gives the parameterised suite below a name of its own.
class AvatarArmorRecordsTest : public PropertiesTestBase {};

TEST_P(AvatarArmorRecordsTest, RecordsBuiltFromTheDatabase) {
    database.Add("suit_base", Entry{"",
                                    {{"type", "armor"},
                                     {"armortype", "med_armor"},
                                     {"weapon1", "pistol"},
                                     {"max_integrity", "100"}}});
    // The first member of Entry names the parent. This record has one key of its own, so its
    // armour kind and its integrity of 100 must come from suit_base.
    database.Add("suit_au", Entry{"suit_base", {{"weapon1", "cycler"}}});
    database.Add("soldier", Entry{"", {{"type", "avatar"}, {"max_slope", "30"}}});
    Open();
    ArmorProperties* suit = manager->FindArmorProperties(InternName("suit_au"));
    ASSERT_NE(suit, nullptr);
    EXPECT_EQ(suit->GetName(), InternName("suit_au"));
    EXPECT_EQ(suit->armorType, ArmorProperties::kMedArmor);
    EXPECT_EQ(suit->maxIntegrity, 100.0f);
    // Parent and child both give slot 1: one name, the child's, counted twice.
    EXPECT_EQ(suit->weaponNames, (std::vector<StringRef>{InternName("cycler")}));
    // The count goes by keys applied, not by names held, so it can exceed the size of weaponNames.
    // Don't use it as a loop bound over slots.
    EXPECT_EQ(suit->weaponKeyCount, 2);
    EXPECT_EQ(suit->GetWeaponName(0), InternName("cycler"));
    EXPECT_TRUE(suit->GetWeaponName(1).IsEmpty());

    AvatarProperties* soldier = manager->FindAvatarProperties(InternName("soldier"));
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->GetMaxSlope(), 1365);
    // typeName is filled with the record's name, "soldier", and not with the "avatar" given under
    // the type key.
    EXPECT_EQ(soldier->typeName, InternName("soldier"));
}

// Runs the database test once with true and once with false; the lambda turns the parameter into a
// readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, AvatarArmorRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
