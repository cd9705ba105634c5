/*
 * Builds client projectile records from key and value text and checks the fields and look-ups that
 * come out. Keys given to Build pass through the same record that later SetProperty calls change,
 * so the cases cover both the first load and a key given again. Effect names are derived data: the
 * base effect, the empire flag and the charge count together decide which lists exist, and the
 * getters then choose from those lists or fall back to the base name. The sound look-up also
 * depends on the global random generator, which the test seeds first.
 */
#include "knclient/properties/ClientProjectileProperties.h"

#include <gtest/gtest.h>

#include <limits>

#include "RecordTestSupport.h"
#include "core/math/CRandom.h"

namespace proptest {
namespace {

class ClientProjectilePropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientProjectilePropertiesTest, AProjectileWithoutProjectileKeys) {
    auto p = Build<ClientProjectileProperties>("bullet", {{"type", "projectile"}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->spawnProjectileAt, ClientProjectileProperties::kSpawnAtMuzzle);
    // With no key given, the effect names still hold defaults, and the alternate hit effect starts
    // out the same as the hit effect.
    EXPECT_EQ(p->hitEffect, N("hit_effect"));
    EXPECT_EQ(p->alternateHitEffect, N("hit_effect"));
    EXPECT_EQ(p->bounceEffect, N("bounce_effect"));
    EXPECT_EQ(p->splashEffect, N("impact_waterbullet"));
    EXPECT_EQ(p->projectileFlags, 0u);
    // The name is filled beforehand with a marker, because a false result must also leave the
    // caller's name as it was.
    StringRef name = N("untouched");
    EXPECT_FALSE(p->GetProjectileEffect(name, 0, 0.0f));
    EXPECT_EQ(name, N("untouched"));
    EXPECT_FLOAT_EQ(p->soundMin, 1.0f);
    EXPECT_FLOAT_EQ(p->soundRange, 20.0f);
    EXPECT_FLOAT_EQ(p->soundVolume, 0.9f);
    EXPECT_EQ(p->convergenceThreshold, std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(p->lashSound.first, 0.8f);
    // No charge count is set here, so there is no list to index and the plain hit effect answers
    // for every charge.
    EXPECT_EQ(p->GetChargeHitEffect(0.5f), N("hit_effect"));
    // An empty sound list has to be answered before an index is drawn, since a remainder by a size
    // of 0 is undefined.
    EXPECT_EQ(p->GetRandomSound(), StringRef::EmptyName());
}

TEST_F(ClientProjectilePropertiesTest, EmpireVariantsOfTheProjectileEffect) {
    auto p = Build<ClientProjectileProperties>(
        "tracer", {{"projectile_effect", "tracer"}, {"empire_effect", "true"}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->empireEffects[0], N("tracer_AU"));
    EXPECT_EQ(p->empireEffects[1], N("tracer_OL"));
    EXPECT_EQ(p->empireEffects[2], N("tracer_ZU"));
    EXPECT_EQ(p->empireEffects[3], N("tracer_bo"));
    struct Case {
        int32_t empire;
        const char* effect;
    };
    // Empire numbers index the four built names: 1 gives tracer_OL and 3 gives tracer_bo. Numbers
    // outside 0 to 3, here 7 and -1, get the unsuffixed effect and still return true.
    for (const Case& c :
         {Case{1, "tracer_OL"}, Case{3, "tracer_bo"}, Case{7, "tracer"}, Case{-1, "tracer"}}) {
        StringRef name;
        EXPECT_TRUE(p->GetProjectileEffect(name, c.empire, 0.0f));
        EXPECT_EQ(name, N(c.effect)) << c.empire;
    }
    // The effect given later rebuilds the names; "null" clears the effect.
    auto later = Build<ClientProjectileProperties>(
        "later", {{"empire_effect", "true"}, {"projectile_effect", "beam"}});
    EXPECT_EQ(later->empireEffects[2], N("beam_ZU"));
    // A word that is no boolean fails and leaves the flag set, so the new effect given next still
    // gets its empire names.
    EXPECT_FALSE(later->SetProperty(N("empire_effect"), "maybe"));
    EXPECT_TRUE(later->TestProjectileFlag(ClientProjectileProperties::kEmpireEffect));
    (void)later->SetProperty(N("projectile_effect"), "ray");
    EXPECT_EQ(later->empireEffects[3], N("ray_bo"));
    auto none = Build<ClientProjectileProperties>("none", {{"projectile_effect", "null"}});
    EXPECT_FALSE(none->TestProjectileFlag(ClientProjectileProperties::kHasProjectileEffect));
}

TEST_F(ClientProjectilePropertiesTest, ChargeLevelsPickTheirNames) {
    // The count comes last here and names both lists. The suffixes start at 1 while the indexes
    // start at 0, so index 0 holds tracer_1 and spark_1.
    auto p = Build<ClientProjectileProperties>(
        "charged",
        {{"projectile_effect", "tracer"}, {"hiteffect", "spark"}, {"charge_effect_count", "3"}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->chargeProjectileEffects,
              (std::vector<StringRef>{N("tracer_1"), N("tracer_2"), N("tracer_3")}));
    EXPECT_EQ(p->chargeHitEffects,
              (std::vector<StringRef>{N("spark_1"), N("spark_2"), N("spark_3")}));
    struct Case {
        float charge;
        size_t index;
    };
    // With three levels, 0.2 x 3 = 0.6 already selects index 1, so the product isn't simply cut
    // down to a whole number. A full charge stays on the last index, 2, and so do a negative
    // charge and NaN, which keeps every look-up inside the list.
    for (const Case& c : {Case{0.0f, 0}, Case{0.2f, 1}, Case{0.5f, 2}, Case{1.0f, 2},
                          Case{-1.0f, 2}, Case{std::numeric_limits<float>::quiet_NaN(), 2}}) {
        StringRef name;
        EXPECT_TRUE(p->GetProjectileEffect(name, 0, c.charge));
        EXPECT_EQ(name, p->chargeProjectileEffects[c.index]) << c.charge;
        EXPECT_EQ(p->GetChargeHitEffect(c.charge), p->chargeHitEffects[c.index]) << c.charge;
    }
    // A count above 4,095 is refused and the earlier count stays.
    EXPECT_FALSE(p->SetProperty(N("charge_effect_count"), "5000"));
    EXPECT_EQ(p->chargeEffectCount, 3u);
    EXPECT_EQ(p->chargeHitEffects.size(), 3u);
    EXPECT_EQ(logs.log->CountContaining("charge_effect_count"), 1);
}

TEST_F(ClientProjectilePropertiesTest, SpawnWordsFlagsAndSounds) {
    auto p = Build<ClientProjectileProperties>("shell", {{"spawnprojectileat", "Eye"},
                                                         {"sound_loop", "true"},
                                                         {"suppress_melee_boost_effect", "yes"},
                                                         {"sound", "a.wav b.wav"},
                                                         {"sound_lash", "lash.wav 0.5 10"},
                                                         {"tail_effect", "smoke"},
                                                         {"maxhealth", "3"}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->spawnProjectileAt, ClientProjectileProperties::kSpawnAtEye);
    EXPECT_FALSE(p->SetProperty(N("spawnprojectileat"), "hand"));
    EXPECT_EQ(p->spawnProjectileAt, ClientProjectileProperties::kSpawnAtEye);
    // The whole word is compared, not one bit: "yes" for suppress_melee_boost_effect and the tail
    // effect must add no flag beside the sound loop.
    EXPECT_EQ(p->projectileFlags, 1u << ClientProjectileProperties::kSoundLoop);
    EXPECT_EQ(p->lashSound.name, N("lash.wav"));
    EXPECT_EQ(p->tailEffect, N("smoke"));
    EXPECT_FLOAT_EQ(p->maxHealth, 3.0f);
    // The global generator and a private one start from the same seed, so both give the same
    // sequence. GetRandomSound may take just one number per call and must reduce it by the list
    // size, 2 here; an extra draw would put the two out of step.
    CRandom::Global().Seed(11);
    CRandom expected(11);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->GetRandomSound(), p->sounds[static_cast<size_t>(expected.Next()) % 2]);
    }
}

// A flag of the shared record that is on by default is cleared by a false
// value read from the database, through the client record's key chain; a
// word that is no boolean leaves the default and fails.
TEST_F(ClientProjectilePropertiesTest, DefaultOnFlagsOfTheSharedRecordReadFalse) {
    struct Case {
        const char* value;
        bool on;
    };
    // A null value means that the key is left out, which shows the default. The words are read
    // without regard to case, and 0 and 1 count as booleans.
    const Case cases[] = {{nullptr, true}, {"false", false}, {"FALSE", false}, {"0", false},
                          {"true", true},  {"1", true},      {"maybe", true}};
    int n = 0;
    for (const Case& c : cases) {
        // The cases run from shell0 to shell6, so no two of them share a record name.
        const std::string name = "shell" + std::to_string(n++);
        Keys keys = {{"type", "projectile"}};
        if (c.value != nullptr) {
            keys.push_back({"splash_occluded_by_avatar", c.value});
        }
        // The record must be built even for "maybe": one failed key doesn't make the whole build
        // fail.
        auto p = Build<ClientProjectileProperties>(name, keys);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->TestObjectFlag(GameObjectProperties::kSplashOccludedByAvatar), c.on)
            << (c.value != nullptr ? c.value : "(no key)");
    }
    // Set on the record directly, the same.
    auto p = Build<ClientProjectileProperties>("direct", {{"type", "projectile"}});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->SetProperty(N("splash_occluded_by_avatar"), "false"));
    EXPECT_FALSE(p->TestObjectFlag(GameObjectProperties::kSplashOccludedByAvatar));
    // After a false value, a bad word keeps the false; it doesn't bring back the default of true.
    EXPECT_FALSE(p->SetProperty(N("splash_occluded_by_avatar"), "maybe"));
    EXPECT_FALSE(p->TestObjectFlag(GameObjectProperties::kSplashOccludedByAvatar));
}

}  // namespace
}  // namespace proptest
