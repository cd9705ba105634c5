/*
 * Applies text keys to ammunition and applicator records and checks the resulting lists, amounts
 * and defaults. Both record types take their own keys and pass others down to the parts they build
 * on, so the raw property count and the raw text show where a key ended up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/weapons/AmmunitionProperties.h"
#include "knobjects/shared/items/ApplicatorProperties.h"

namespace ammoapplicator_test {

void Apply(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(AmmunitionProperties, ProjectileEntries) {
    AmmunitionProperties fresh;
    // The list starts with one null name, so index 0 exists before any key is set.
    EXPECT_EQ(fresh.projectileTypes, std::vector<StringRef>{StringRef::NullName()});
    EXPECT_EQ(fresh.firstAmount, 0);
    EXPECT_EQ(fresh.secondAmount, 0);

    AmmunitionProperties record;
    // Index 2 lengthens the list to three and fills the gap with null names.
    Apply(record, "projectile2", "rocket_b");
    EXPECT_EQ(record.projectileTypes,
              (std::vector<StringRef>{StringRef::NullName(), StringRef::NullName(),
                                      InternName("rocket_b")}));
    Apply(record, "projectile0", "rocket_a");
    // The key without a number means index 0 and overwrites the rocket_a set just before.
    Apply(record, "projectile", "rocket_c");
    EXPECT_EQ(record.projectileTypes[0], InternName("rocket_c"));
    EXPECT_EQ(record.GetProjectileType(2), InternName("rocket_b"));
    // An index past the end falls back to entry 0, not to a null name.
    EXPECT_EQ(record.GetProjectileType(7), InternName("rocket_c"));
    // Negative and unbounded numbers are ignored.
    Apply(record, "projectile-1", "x");
    Apply(record, "projectile5000", "x");
    EXPECT_EQ(record.projectileTypes.size(), 3u);
    // Ignored numbers must not turn up as raw texts either.
    EXPECT_EQ(record.GetRawPropertyCount(), 0u);
}

TEST(AmmunitionProperties, NumberedEntriesLieInIndexOrder) {
    AmmunitionProperties record;
    // Set in descending order on purpose: the index decides the place, not the order of the calls.
    Apply(record, "projectile2", "second");
    Apply(record, "projectile1", "first");
    EXPECT_EQ(
        record.projectileTypes,
        (std::vector<StringRef>{StringRef::NullName(), InternName("first"), InternName("second")}));
}

TEST(AmmunitionProperties, GameObjectProjectileFlagsAreNoProjectileEntries) {
    AmmunitionProperties record;
    // These keys share the prefix but have no digit after it, so they must reach the object flags
    // and leave the list alone.
    Apply(record, "projectile_impact", "true");
    Apply(record, "projectile_stick", "false");
    EXPECT_TRUE(record.TestObjectFlag(GameObjectProperties::kProjectileImpact));
    EXPECT_FALSE(record.TestObjectFlag(GameObjectProperties::kProjectileStick));
    EXPECT_EQ(record.projectileTypes, std::vector<StringRef>{StringRef::NullName()});
    // Any other key of the prefix without a digit goes on down as well.
    Apply(record, "projectile_color", "red");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("projectile_color"), text));
}

TEST(AmmunitionProperties, AmountPairsShareTheirFields) {
    AmmunitionProperties record;
    Apply(record, "repairamount", "40");
    // Writes the same field as repairamount, so the later 15 replaces 40.
    Apply(record, "drain_amount", "15");
    Apply(record, "reviveamount", "3");
    // No number in the text, so the second amount keeps the 3 from reviveamount.
    Apply(record, "discharge_amount", "lots");
    EXPECT_EQ(record.firstAmount, 15);
    EXPECT_EQ(record.secondAmount, 3);
    Apply(record, "stack_size_max", "100");
    EXPECT_EQ(record.stackSizeMax, 100);
}

TEST(ApplicatorProperties, DefaultsKeysAndTheWeaponPart) {
    ApplicatorProperties record;
    EXPECT_EQ(record.healTime, 1000);
    EXPECT_EQ(record.healAmmoRequired, 5);
    EXPECT_EQ(record.reviveTime, 10000);
    EXPECT_EQ(record.reviveAmmoRequired, 50);
    EXPECT_EQ(record.selfHealTime, 1000);
    EXPECT_EQ(record.selfHealAmmoRequired, 5);
    Apply(record, "revive_time", "8000");
    // Text without a number leaves the default of 5 standing.
    Apply(record, "self_heal_ammo_required", "none");
    // This key and icon_height belong to other parts of the record. The raw count of 0 at the end
    // proves that every key found its field or was consumed.
    Apply(record, "firemode0_ammo_max", "100");
    Apply(record, "icon_height", "2");
    EXPECT_EQ(record.reviveTime, 8000);
    EXPECT_EQ(record.selfHealAmmoRequired, 5);
    EXPECT_EQ(record.GetAmmoMax(0), 100u);
    EXPECT_EQ(record.iconHeight, 2);
    EXPECT_EQ(record.GetRawPropertyCount(), 0u);
}

}  // namespace ammoapplicator_test
