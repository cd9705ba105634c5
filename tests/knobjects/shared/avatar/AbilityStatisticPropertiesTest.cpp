/*
 * Checks how ability and statistic records take in pairs of key and text. An ability record parses
 * the keys it knows into typed fields and keeps others as raw text, while a statistic record keeps
 * them as text throughout. The first tests set keys on bare records; the parameterized one fills a
 * database, opens it and looks the records up by name, which also covers values inherited from a
 * base entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/avatar/AdvancedAbilityProperties.h"
#include "knobjects/shared/avatar/AwardStatisticProperties.h"
#include "support/GameObjectsFixture.h"

namespace {

void SetAbilityKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(AdvancedAbilityProperties, FreshRecordDefaults) {
    AdvancedAbilityProperties record;
    EXPECT_EQ(record.lifespan, 15u);
    EXPECT_EQ(record.timeBetweenUses, 1800u);
    EXPECT_TRUE(record.IsPassive());
    EXPECT_TRUE(record.effectData.empty());
    EXPECT_TRUE(record.effect.IsEmpty());
    for (const SoundEntry* sound : {&record.activateSound, &record.deactivateSound}) {
        EXPECT_TRUE(sound->name.IsEmpty());
        // 0.6 has no exact binary form and is compared with tolerance, whereas 20 is exact.
        EXPECT_FLOAT_EQ(sound->first, 0.6f);
        EXPECT_EQ(sound->second, 20.0f);
    }
    EXPECT_TRUE(record.loopingActiveSound.name.IsEmpty());
    EXPECT_FLOAT_EQ(record.loopingActiveSound.first, 0.6f);
    EXPECT_EQ(record.loopingActiveSound.second, 15.0f);
}

TEST(AdvancedAbilityProperties, KeysParseIntoTheirFields) {
    AdvancedAbilityProperties record;
    SetAbilityKey(record, "lifespan", "30");
    SetAbilityKey(record, "time_between_uses", "soon");
    SetAbilityKey(record, "is_passive", "false");
    // Text that does not parse leaves the field alone. Setting "false" first shows this, since a
    // fall back to the default would give true again. In the same way "soon" leaves 1800 in place.
    SetAbilityKey(record, "is_passive", "sometimes");
    SetAbilityKey(record, "effect", "shield_glow");
    SetAbilityKey(record, "activate_sound", "zap.wav 2 40");
    EXPECT_EQ(record.lifespan, 30u);
    EXPECT_EQ(record.timeBetweenUses, 1800u);
    EXPECT_FALSE(record.IsPassive());
    EXPECT_EQ(record.effect, InternName("shield_glow"));
    EXPECT_EQ(record.activateSound.name, InternName("zap.wav"));
    EXPECT_EQ(record.activateSound.first, 2.0f);
    EXPECT_EQ(record.activateSound.second, 40.0f);
    // An unknown key stays readable as text, but a key parsed into a field, like lifespan, does
    // not.
    SetAbilityKey(record, "cooldown_text", "later");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("cooldown_text"), text));
    EXPECT_FALSE(record.GetPropertyText(InternName("lifespan"), text));
}

TEST(AdvancedAbilityProperties, EffectDataByIndex) {
    AdvancedAbilityProperties record;
    // The list grows to fit the index and fills the gap with zeros, so index 3 on an empty list
    // makes four elements. The key without a number means index 0.
    SetAbilityKey(record, "effect_data3", "2.5");
    EXPECT_EQ(record.effectData, (std::vector<float>{0, 0, 0, 2.5f}));
    SetAbilityKey(record, "effect_data", "1.0");
    EXPECT_EQ(record.effectData, (std::vector<float>{1, 0, 0, 2.5f}));
    SetAbilityKey(record, "EFFECT_DATA1", "4");
    // Text that is no number leaves index 2 at 0, while the upper case key before it is accepted
    // as index 1.
    SetAbilityKey(record, "effect_data2", "strong");
    EXPECT_EQ(record.effectData, (std::vector<float>{1, 4, 0, 2.5f}));
    // Negative indices and indices beyond the bound of numbered keys are
    // consumed without growing the list.
    for (const char* key :
         {"effect_data-1", "effect_data4096", "effect_data99999999999999999999"}) {
        // The last key's twenty digits exceed 64 bits, so its index must be refused without
        // wrapping into range. Finding no raw text shows that the key was consumed.
        SetAbilityKey(record, key, "7");
        std::string text;
        EXPECT_FALSE(record.GetPropertyText(InternName(key), text)) << key;
    }
    EXPECT_EQ(record.effectData.size(), 4u);

    AdvancedAbilityProperties fresh;
    SetAbilityKey(fresh, "effect_data", "0.25");
    EXPECT_EQ(fresh.effectData, (std::vector<float>{0.25f}));
}

TEST(AwardStatisticProperties, EveryKeyStaysText) {
    AwardStatisticProperties record;
    // An ability record would parse this key into a number; here it remains text and counts as a
    // raw property.
    SetAbilityKey(record, "lifespan", "30");
    SetAbilityKey(record, "statistic_kind", "kills by 'heavy weapons'");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("lifespan"), text));
    EXPECT_EQ(text, "30");
    EXPECT_TRUE(record.GetPropertyText(InternName("statistic_kind"), text));
    EXPECT_EQ(text, "kills by 'heavy weapons'");
    EXPECT_EQ(record.GetRawPropertyCount(), 2u);
}

using Entry = GameObjectsDatabase::Entry;

class AbilityStatisticRecordTest : public PropertiesTestBase {};

TEST_P(AbilityStatisticRecordTest, RecordsBuiltFromTheDatabase) {
    database.Add("ability_base", Entry{"", {{"type", "advanced_ability"}, {"effect_data2", "3"}}});
    // The first string names the parent entry, which also supplies the missing type key. The
    // parent's index 2 and the entry's own index 0 merge into 1.5, 0, 3.
    database.Add("surge", Entry{"ability_base", {{"effect_data", "1.5"}, {"lifespan", "20"}}});
    database.Add("kills_stat", Entry{"", {{"type", "award_statistic"}, {"threshold", "100"}}});
    // The entries have to be added before the database is opened and the manager is asked for
    // records.
    Open();
    AdvancedAbilityProperties* surge = manager->FindAdvancedAbilityProperties(InternName("surge"));
    ASSERT_NE(surge, nullptr);
    EXPECT_EQ(surge->effectData, (std::vector<float>{1.5f, 0, 3}));
    EXPECT_EQ(surge->lifespan, 20u);
    AwardStatisticProperties* kills =
        manager->FindAwardStatisticProperties(InternName("kills_stat"));
    ASSERT_NE(kills, nullptr);
    std::string text;
    EXPECT_TRUE(kills->GetPropertyText(InternName("threshold"), text));
    EXPECT_EQ(text, "100");
    // The lookup goes by class as well as name: the entry exists but is no ability, so the result
    // is null.
    EXPECT_EQ(manager->FindAdvancedAbilityProperties(InternName("kills_stat")), nullptr);
}

// Runs the test once with true, named Loose, and once with false, named Compiled, so both ways
// must yield the same records.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, AbilityStatisticRecordTest,
                         ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
