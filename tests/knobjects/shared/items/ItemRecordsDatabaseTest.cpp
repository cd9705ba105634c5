/*
 * Checks item records from the database entry to the typed lookup. Each test adds entries, calls
 * Open, and then asks the manager for a record by interned name and type. Entries may name a
 * parent whose values they inherit and override key by key. The whole suite runs twice, once for
 * each value of its bool parameter, and both runs must give the same results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameObjectsFixture.h"

namespace itemrecords_test {

using Entry = GameObjectsDatabase::Entry;

class ItemRecordsDatabaseTest : public PropertiesTestBase {};

TEST_P(ItemRecordsDatabaseTest, WeaponEntryOverridesItsParentsFireModes) {
    database.Add("rifle_base", Entry{"",
                                     {{"type", "weapon"},
                                      {"animationtype", "rifle"},
                                      {"firemode0_ammo_max", "30"},
                                      {"firemode0_ammo_types", "bullet_a bullet_b"},
                                      {"stack_size_max", "1"}}});
    // Only differences are listed; even the type comes from the parent, without which no weapon
    // record could be found under this name.
    database.Add("rifle_x", Entry{"rifle_base",
                                  {{"firemode0_ammo_types", "bullet_c"},
                                   {"firemode1_ammo_max", "5"},
                                   {"icon_width", "3"}}});
    Open();
    const StringRef name = InternName("rifle_x");
    WeaponProperties* weapon = manager->FindWeaponProperties(name);
    ASSERT_NE(weapon, nullptr);
    // Fire mode 0 comes from the parent and the child's firemode1 key adds a second, so the merge
    // works per key and not per mode.
    EXPECT_EQ(weapon->GetFireModeCount(), 2u);
    EXPECT_EQ(weapon->GetAmmoMax(0), 30u);
    EXPECT_EQ(weapon->GetAmmoMax(1), 5u);
    // The child's text replaces the parent's list as a whole: one name is left out of "bullet_a
    // bullet_b", while the limit of 30 is kept.
    ASSERT_EQ(weapon->GetAmmoTypeCount(0), 1u);
    EXPECT_EQ(weapon->GetAmmoTypeName(0, 0), InternName("bullet_c"));
    EXPECT_EQ(weapon->animationType, WeaponProperties::kAnimationRifle);
    // Neither entry has a holster key, so the fit comes from the weapon record itself.
    EXPECT_TRUE(weapon->FitsInBackHolster());
    // The inventory part of the same record.
    InventoryObjectProperties* item = manager->FindInventoryObjectProperties(name);
    ASSERT_NE(item, nullptr);
    // Both lookups must lead to one record, not to a copy. The cast turns the weapon pointer into
    // its base part before the addresses are compared.
    EXPECT_EQ(item, static_cast<InventoryObjectProperties*>(weapon));
    EXPECT_EQ(item->iconWidth, 3);
    EXPECT_EQ(manager->GetGameObjectProperties(name), static_cast<GameObjectProperties*>(weapon));
}

TEST_P(ItemRecordsDatabaseTest, ProjectileRecordsHaveTheirOwnLookup) {
    database.Add("bolt", Entry{"",
                               {{"type", "projectile"},
                                {"bounce_restitution", "1.5"},
                                {"on_impact_terrain", "stick"},
                                {"projectile_stick", "false"}}});
    Open();
    const StringRef name = InternName("bolt");
    // Although a projectile record carries object flags, the general game-object lookup does not
    // return it.
    EXPECT_EQ(manager->GetGameObjectProperties(name), nullptr);
    ProjectileProperties* projectile = manager->FindProjectileProperties(name);
    ASSERT_NE(projectile, nullptr);
    // The text "1.5" is above the upper limit and is stored as 1.0.
    EXPECT_EQ(projectile->bounceRestitution, 1.0f);
    EXPECT_EQ(projectile->onImpactTerrain, ProjectileProperties::kImpactStick);
    // No entry sets this one; 3 is the record's default.
    EXPECT_EQ(projectile->radarStealthLevel, 3);
    EXPECT_FALSE(projectile->TestObjectFlag(GameObjectProperties::kProjectileStick));
}

TEST_P(ItemRecordsDatabaseTest, AmmunitionApplicatorAndImplantRecords) {
    database.Add(
        "ammo_box",
        Entry{"", {{"type", "ammunition"}, {"projectile1", "bolt_b"}, {"repairamount", "9"}}});
    database.Add("med_app", Entry{"", {{"type", "applicator"}, {"heal_time", "750"}}});
    database.Add("regen", Entry{"", {{"type", "implant"}, {"effect_data1", "2.5"}}});
    Open();
    AmmunitionProperties* ammo = manager->FindAmmunitionProperties(InternName("ammo_box"));
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->GetProjectileType(1), InternName("bolt_b"));
    // The "repairamount" key is stored in firstAmount.
    EXPECT_EQ(ammo->firstAmount, 9);
    EXPECT_EQ(manager->FindInventoryObjectProperties(InternName("ammo_box")),
              static_cast<InventoryObjectProperties*>(ammo));
    ApplicatorProperties* applicator = manager->FindApplicatorProperties(InternName("med_app"));
    ASSERT_NE(applicator, nullptr);
    // Kept as the whole number from the text, unlike the holster time of an inventory record,
    // which is divided by 1000.
    EXPECT_EQ(applicator->healTime, 750);
    ImplantProperties* implant = manager->FindImplantProperties(InternName("regen"));
    ASSERT_NE(implant, nullptr);
    EXPECT_EQ(implant->GetEffectData(1), 2.5f);
}

// The lambda turns the parameter into the suffix of the test name, so a failure shows which of the
// two runs it came from.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, ItemRecordsDatabaseTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Loose" : "Compiled";
                         });

}  // namespace itemrecords_test
