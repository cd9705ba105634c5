/*
 * Sets keys as text on a game object record and checks which typed fields change, including the
 * purchase fields that come from its item part. SetProperty turns a known key into a field value,
 * and some keys update a second field as well, such as the inverse of the mass. A key that nobody
 * claims stays readable as text through GetPropertyText, so several tests look there to see
 * whether a key was consumed. What a bad value does depends on the key: some fields keep their old
 * value and others fall back to a fixed one.
 */
#include <gtest/gtest.h>

#include <string>

#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

namespace {

// Interning the key makes its spelling irrelevant to case, so "MASS" and "mass" reach the same
// field.
void Set(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(GameObjectProperties, FreshRecordDefaults) {
    GameObjectProperties record;
    EXPECT_EQ(record.mass, 100.0f);
    // Must agree with the default mass: 1 / 100.
    EXPECT_FLOAT_EQ(record.inverseMass, 0.01f);
    EXPECT_FLOAT_EQ(record.radius, 0.1f);
    EXPECT_EQ(record.useRadius, 5.0f);
    EXPECT_EQ(record.maxHealth, 100.0f);
    EXPECT_EQ(record.radarStealthLevel, 1);
    EXPECT_EQ(record.alternateRadarStealthLevel, 1);
    EXPECT_EQ(record.damageType, -1);
    EXPECT_EQ(record.aggravatedDamageType, -1);
    EXPECT_EQ(record.aggravatedDamageDuration, 0xFFFFFFFFu);
    EXPECT_STREQ(record.xpSound.c_str(), "interface_pane_open.wav");
    EXPECT_TRUE(record.hitDetectionInfo.IsEmpty());
    // The whole set is compared, so an extra default bit fails as surely as a missing one.
    std::bitset<34> expected;
    for (int bit : {5, 7, 13, 21, 24, 33}) {
        expected.set(bit);
    }
    EXPECT_EQ(record.objectFlags, expected);
    // The item part's defaults.
    EXPECT_EQ(record.itemFlags, 0x17u);
    EXPECT_EQ(record.purchaseEmpires, 7u);
    record.SetName(InternName("door_a"));
    // With no timer name of its own the record answers its own name; a "purchase_timer_name" key
    // overrides that.
    EXPECT_EQ(record.GetPurchaseTimerName(), InternName("door_a"));
    // Setting the name also derives this second name by adding "_d".
    EXPECT_STREQ(record.suffixedName.c_str(), "door_a_d");
}

TEST(GameObjectProperties, MassAndItsInverse) {
    GameObjectProperties record;
    Set(record, "MASS", "50");
    EXPECT_EQ(record.mass, 50.0f);
    EXPECT_FLOAT_EQ(record.inverseMass, 0.02f);
    // An unreadable mass must leave both fields alone, or the pair would no longer match.
    Set(record, "mass", "heavy");
    EXPECT_EQ(record.mass, 50.0f);
    EXPECT_FLOAT_EQ(record.inverseMass, 0.02f);
    // A mass of 0 has no inverse: the previous one stays.
    Set(record, "mass", "0");
    EXPECT_EQ(record.mass, 0.0f);
    // After a mass of 0 the inverse is still 1 / 50, so code that reads inverseMass cannot take it
    // for 1 / mass here.
    EXPECT_FLOAT_EQ(record.inverseMass, 0.02f);
}

TEST(GameObjectProperties, DamageTypes) {
    struct Case {
        const char* key;
        const char* text;
        int32_t damage;
        int32_t aggravated;
    };
    // A number is taken as it stands only within bounds: "3" gives 3, while "7" gives -1 like an
    // unknown word.
    const Case cases[] = {
        {"damage_type", "splash", 1, -1},
        {"damage_type", "7", -1, -1},
        {"damage_type", "3", 3, -1},
        {"damage_type", "tickle", -1, -1},
        {"aggravated_damage_type", "Napalm", -1, 2},
    };
    for (const Case& c : cases) {
        GameObjectProperties record;
        // Neither the default nor an expected result, so a -1 afterwards must have been written by
        // the key.
        record.damageType = 4;
        Set(record, c.key, c.text);
        if (std::string(c.key) == "damage_type") {
            EXPECT_EQ(record.damageType, c.damage) << c.text;
        } else {
            EXPECT_EQ(record.aggravatedDamageType, c.aggravated) << c.text;
        }
    }
    GameObjectProperties record;
    Set(record, "aggravated_damage_type", "fire");
    // A second word replaces the first, so "acid" leaves 3 and no trace of "fire".
    Set(record, "aggravated_damage_type", "acid");
    EXPECT_EQ(record.aggravatedDamageType, 3);
}

TEST(GameObjectProperties, FlagsOdfKeysAndFallThrough) {
    GameObjectProperties record;
    Set(record, "odf_walls", "true");
    EXPECT_EQ(record.odfFlags, 0x0004);
    // An "odf_" key that sets no bit is still consumed: the flags stay 0x0004 and no text is
    // stored for it.
    Set(record, "odf_roof", "true");
    EXPECT_EQ(record.odfFlags, 0x0004);
    std::string text;
    EXPECT_FALSE(record.GetPropertyText(InternName("odf_roof"), text));

    Set(record, "xp_award", "true");
    Set(record, "hackable", "1");
    // Bit 7 is set by default, so this shows a flag being cleared. The unreadable "perhaps" leaves
    // bit 17 at its default, which is clear.
    Set(record, "can_pickup", "false");
    Set(record, "damageable", "perhaps");
    EXPECT_TRUE(record.TestObjectFlag(27));
    EXPECT_TRUE(record.TestObjectFlag(15));
    EXPECT_FALSE(record.TestObjectFlag(7));
    EXPECT_FALSE(record.TestObjectFlag(17));

    // Three words are needed before a component is written, so the first one is still 0.
    Set(record, "sphere_offset", "1 2");
    EXPECT_EQ(record.sphereOffset[0], 0.0f);
    Set(record, "sphere_offset", "1 2 3");
    EXPECT_EQ(record.sphereOffset[2], 3.0f);
    Set(record, "xp_message", "hello_there");
    EXPECT_STREQ(record.xpMessage.c_str(), "hello_there");

    Set(record, "unknown_key", "kept as text");
    EXPECT_TRUE(record.GetPropertyText(InternName("unknown_key"), text));
    EXPECT_EQ(text, "kept as text");
}

TEST(ItemProperties, PurchaseEmpiresAndModules) {
    struct Case {
        const char* text;
        uint32_t empires;
    };
    // Words combine as bits: AU and ZU together give 5, OL adds 2 and ALL is 7. NE gives 0, so the
    // key replaces the default of 7 and does not add to it.
    for (const Case& c : {Case{"AU ZU", 5}, Case{"ALL", 7}, Case{"NE", 0}, Case{"ol", 2}}) {
        GameObjectProperties record;
        Set(record, "purchase_empire", c.text);
        EXPECT_EQ(record.purchaseEmpires, c.empires) << c.text;
    }
    GameObjectProperties record;
    Set(record, "purchase_module", "Pain");
    EXPECT_EQ(record.purchaseModule, 7);
    // "empty" is not a known word and keeps the 7; "NONE" is one and resets the field to 0.
    Set(record, "purchase_module", "empty");
    EXPECT_EQ(record.purchaseModule, 7);
    Set(record, "purchase_module", "NONE");
    EXPECT_EQ(record.purchaseModule, 0);
    Set(record, "purchase_timer_name", "shared_timer");
    EXPECT_STREQ(record.GetPurchaseTimerName().c_str(), "shared_timer");
}

TEST(ItemProperties, RequirementKeys) {
    GameObjectProperties record;
    // The first word also becomes the primary certification, until a "primary_certification" key
    // overrides it.
    Set(record, "requirement_certification0", "Medical advanced_medical");
    EXPECT_EQ(record.primaryCertification, InternName("medical"));
    ASSERT_EQ(record.purchaseRequirements.size(), 1u);
    EXPECT_TRUE(record.purchaseRequirements[0].certifications.test(34));
    EXPECT_TRUE(record.purchaseRequirements[0].certifications.test(35));
    Set(record, "primary_certification", "Repair");
    EXPECT_EQ(record.primaryCertification, InternName("repair"));

    // An ancestor's value and then the entry's: one requirement, the entry's.
    Set(record, "requirement_certification1", "Sniper");
    Set(record, "requirement_certification1", "Hacking no_such_cert");
    ASSERT_EQ(record.purchaseRequirements.size(), 2u);
    // A count of 1 proves two things: Sniper from the earlier text is gone, and the unknown word
    // added no bit.
    EXPECT_EQ(record.purchaseRequirements[1].certifications.count(), 1u);
    EXPECT_TRUE(record.purchaseRequirements[1].certifications.test(36));

    Set(record, "requirement_award2", "no_award_known");
    Set(record, "requirement_certification2", "Repair");
    // Two keys with the number 2 leave one more requirement, not two, and the unknown award does
    // not hinder the certification.
    ASSERT_EQ(record.purchaseRequirements.size(), 3u);
    EXPECT_EQ(record.purchaseRequirements[2].number, 2);
    EXPECT_TRUE(record.purchaseRequirements[2].certifications.test(41));

    // No digit, or a number beyond the bound: no requirement key.
    Set(record, "requirement_certification", "Repair");
    Set(record, "requirement_certification99999", "Repair");
    EXPECT_EQ(record.purchaseRequirements.size(), 3u);
    std::string text;
    // Without a digit the key counts as unknown, so its text is kept instead of being lost.
    EXPECT_TRUE(record.GetPropertyText(InternName("requirement_certification"), text));
}

}  // namespace
