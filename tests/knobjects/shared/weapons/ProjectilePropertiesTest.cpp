/*
 * Feeds keys and texts to ProjectileProperties and checks the fields they end up in. The defaults
 * come first, because a rejected text leaves a field as it was and later tests rely on that. The
 * rest covers clamped bounce values, impact words, flags, and the indexed list of secondary
 * projectiles with its distances and orientations. Orientations are written in degrees and
 * answered in units of 16384 to the full turn.
 */
#include <gtest/gtest.h>

#include <array>

#include "knobjects/shared/weapons/ProjectileProperties.h"

namespace projectileprops_test {

// Sets one key as a record loader would, through the Properties base. The key is interned first
// because SetProperty takes an interned name.
void Apply(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(ProjectileProperties, FreshRecordDefaults) {
    ProjectileProperties record;
    EXPECT_EQ(record.radarStealthLevel, 3);
    EXPECT_FLOAT_EQ(record.gravity, 9.81f);
    // The largest float: without the key, thrust has no end time that a flight could reach.
    EXPECT_EQ(record.accelerationUntil, 3.4028235e38f);
    EXPECT_EQ(record.bounceRestitution, 0.5f);
    EXPECT_FLOAT_EQ(record.bounceFriction, 0.2f);
    EXPECT_FLOAT_EQ(record.detonationBackoff, 0.01f);
    EXPECT_EQ(record.onImpactObject, ProjectileProperties::kImpactDetonate);
    // Not set differs from nothing: it records that the avatar key was absent, where nothing would
    // be an action somebody chose.
    EXPECT_EQ(record.onImpactAvatar, ProjectileProperties::kImpactNotSet);
    EXPECT_EQ(record.onImpactWater, ProjectileProperties::kImpactSplash);
    EXPECT_EQ(record.onImpactForceDome, ProjectileProperties::kImpactDetonate);
    EXPECT_EQ(record.onUserInput, ProjectileProperties::kImpactNothing);
    EXPECT_EQ(record.onLifeExpired, ProjectileProperties::kImpactNothing);
    EXPECT_EQ(record.amsJammedEffectDuration, 5000u);
    EXPECT_EQ(record.slaveX, 1.0f);
    EXPECT_EQ(record.secondaryDamageType, -1);
    EXPECT_EQ(record.damageProxyFloorMaxDistance, 1.0f);
    EXPECT_TRUE(record.slaveType.IsNull());
    EXPECT_TRUE(record.damageProxy.IsEmpty());
    EXPECT_TRUE(record.secondaryProjectileName.IsEmpty());
    // The whole bitset is compared, so a flag that newly starts as set fails here even if no test
    // names it.
    std::bitset<ProjectileProperties::kProjectileFlagCount> expected;
    for (int bit : {10, 19, 21, 34}) {
        expected.set(bit);
    }
    EXPECT_EQ(record.projectileFlags, expected);
    // With no secondary projectiles the largest distance is 0.
    EXPECT_EQ(record.GetMaxSecondaryProjectileDistance(), 0.0f);
}

TEST(ProjectileProperties, BounceValuesAreKeptInZeroToOne) {
    struct Case {
        const char* key;
        const char* text;
        float restitution;
        float friction;
    };
    // Numbers outside 0 to 1 are moved to the nearer end, and a text that is not a number keeps
    // the default 0.5. Each row also names the value of the field it does not set, to show that
    // the keys do not touch each other.
    const Case cases[] = {
        {"bounce_restitution", "1.5", 1.0f, 0.2f},   {"bounce_restitution", "-0.2", 0.0f, 0.2f},
        {"bounce_restitution", "0.75", 0.75f, 0.2f}, {"bounce_restitution", "springy", 0.5f, 0.2f},
        {"bounce_friction", "2", 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new record for each row, since a value kept from the row before would hide whether the
        // default survived.
        ProjectileProperties record;
        Apply(record, c.key, c.text);
        EXPECT_EQ(record.bounceRestitution, c.restitution) << c.text;
        EXPECT_FLOAT_EQ(record.bounceFriction, c.friction) << c.text;
    }
}

TEST(ProjectileProperties, ImpactWordsAndDamageTypes) {
    ProjectileProperties record;
    Apply(record, "on_impact_water", "BOUNCE");
    EXPECT_EQ(record.onImpactWater, ProjectileProperties::kImpactBounce);
    // An unknown word changes nothing, so the bounce set just before stays. The words themselves
    // are matched without regard to case.
    Apply(record, "on_impact_water", "explode");
    EXPECT_EQ(record.onImpactWater, ProjectileProperties::kImpactBounce);
    Apply(record, "on_impact_avatar", "secondary_detonate");
    EXPECT_EQ(record.onImpactAvatar, ProjectileProperties::kImpactSecondaryDetonate);
    // Damage types are given by name. The text 7 is no name and leaves -1, the value for none.
    Apply(record, "damage_type_secondary", "7");
    EXPECT_EQ(record.secondaryDamageType, -1);
    Apply(record, "damage_type_secondary", "radiation");
    EXPECT_EQ(record.secondaryDamageType, 3);
    // The game-object part's damage type is a key of its own.
    EXPECT_EQ(record.damageType, -1);
}

TEST(ProjectileProperties, FlagsAndValues) {
    ProjectileProperties record;
    Apply(record, "hasgravity", "false");
    Apply(record, "damage_proxy_floor_only", "true");
    Apply(record, "autolock", "true");
    Apply(record, "initial_velocity", "120");
    Apply(record, "lifespan", "4.5");
    Apply(record, "bounce_count", "3");
    Apply(record, "gravity", "4");
    Apply(record, "slave_type", "shrapnel");
    Apply(record, "radar_stealth_level", "1");
    EXPECT_FALSE(record.TestProjectileFlag(ProjectileProperties::kHasGravity));
    EXPECT_TRUE(record.TestProjectileFlag(ProjectileProperties::kDamageProxyFloorOnly));
    EXPECT_TRUE(record.TestProjectileFlag(ProjectileProperties::kAutolock));
    EXPECT_EQ(record.initialVelocity, 120.0f);
    EXPECT_EQ(record.lifespan, 4.5f);
    EXPECT_EQ(record.bounceCount, 3u);
    EXPECT_EQ(record.gravity, 4.0f);
    EXPECT_EQ(record.slaveType, InternName("shrapnel"));
    EXPECT_EQ(record.radarStealthLevel, 1);
    // These keys all went into fields, so none is left over as raw text.
    EXPECT_EQ(record.GetRawPropertyCount(), 0u);
}

TEST(ProjectileProperties, SecondaryProjectiles) {
    ProjectileProperties record;
    // Index 2 comes first and stretches the list to three entries. The second key then fills entry
    // 1, and entry 0 stays null, so the getters must cope with null entries as well as with
    // indexes past the end.
    Apply(record, "secondary_projectile_info2_distance", "12.5");
    Apply(record, "secondary_projectile_info1_orientation", "90");
    ASSERT_EQ(record.secondaryProjectiles.size(), 3u);
    EXPECT_EQ(record.secondaryProjectiles[0], nullptr);  // made empty
    EXPECT_EQ(record.GetSecondaryProjectileDistance(0), 0.0f);
    EXPECT_EQ(record.GetSecondaryProjectileDistance(2), 12.5f);
    EXPECT_EQ(record.GetSecondaryProjectileDistance(9), 0.0f);
    EXPECT_EQ(record.GetMaxSecondaryProjectileDistance(), 12.5f);
    std::array<int32_t, 3> angles{7, 8, 9};
    record.GetSecondaryProjectileOrientation(1, angles);
    // 90 degrees become 90 x 16384 / 360 = 4096. Just the third angle is written; 7 and 8 stay as
    // the caller set them.
    EXPECT_EQ(angles, (std::array<int32_t, 3>{7, 8, 4096}));
    // An index past the end leaves the angles alone, so 4096 is still there from the call before.
    record.GetSecondaryProjectileOrientation(7, angles);
    EXPECT_EQ(angles[2], 4096);
    // The keys are kept as text as well.
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("secondary_projectile_info2_distance"), text));
    // Negative and unbounded numbers are rejected.
    Apply(record, "secondary_projectile_info-1_distance", "3");
    Apply(record, "secondary_projectile_info5000_distance", "3");
    EXPECT_EQ(record.secondaryProjectiles.size(), 3u);
}

TEST(ProjectileProperties, RandomOrientationStaysBetweenEntriesZeroAndOne) {
    ProjectileProperties record;
    Apply(record, "secondary_projectile_info0_orientation", "10");
    Apply(record, "secondary_projectile_info1_orientation", "20");
    // With -1 on entry 2 its direction is drawn between those of entries 0 and 1: 10 degrees give
    // 455 and 20 give 910, the upper end excluded.
    Apply(record, "secondary_projectile_info2_orientation", "-1");
    // Repeated because a single draw could fall inside the range by luck.
    for (int i = 0; i < 50; ++i) {
        std::array<int32_t, 3> angles{0, 0, 0};
        record.GetSecondaryProjectileOrientation(2, angles);
        EXPECT_GE(angles[2], 455);
        EXPECT_LT(angles[2], 910);
    }
    // Without a range (entry 1 not above entry 0) entry 0's direction is used.
    Apply(record, "secondary_projectile_info1_orientation", "10");
    std::array<int32_t, 3> angles{0, 0, 0};
    record.GetSecondaryProjectileOrientation(2, angles);
    EXPECT_EQ(angles[2], 455);
    ProjectileProperties lone;
    Apply(lone, "secondary_projectile_info0_orientation", "-5");
    lone.GetSecondaryProjectileOrientation(0, angles);
    // A negative orientation on entry 0 is an ordinary angle: -5 x 16384 / 360 is -227.6, cut
    // toward zero to -227.
    EXPECT_EQ(angles[2], -227);
}

}  // namespace projectileprops_test
