/*
 * Sets keys on implant records directly, with no database or manager, and reads back the typed
 * fields and accessors. The interval cases take a new record each. The effect data and flag tests
 * apply several keys to one record, so their later checks depend on the earlier keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/ImplantProperties.h"

namespace implantprops_test {

// Drops the answer of SetProperty, so a refused key shows up only as a record that did not change.
void Apply(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(ImplantProperties, FreshRecordDefaults) {
    ImplantProperties record;
    EXPECT_TRUE(record.TestImplantFlag(ImplantProperties::kHeavyArmorOk));
    EXPECT_TRUE(record.TestImplantFlag(ImplantProperties::kVehicleOk));
    EXPECT_TRUE(record.TestImplantFlag(ImplantProperties::kWeaponOk));
    EXPECT_TRUE(record.TestImplantFlag(ImplantProperties::kCloakOk));
    EXPECT_FALSE(record.TestImplantFlag(ImplantProperties::kAutomatic));
    EXPECT_FALSE(record.TestImplantFlag(ImplantProperties::kAutoactivate));
    // 0xB800 has bits 15, 13, 12 and 11 set: four bits, as many as the OK flags checked above, so
    // nothing else is on by default.
    EXPECT_EQ(record.implantFlags.to_ulong(), 0xB800u);
    EXPECT_EQ(record.initDelay, 60u);
    EXPECT_TRUE(record.effect.IsEmpty());
    EXPECT_TRUE(record.activateSound.name.IsEmpty());
    EXPECT_FLOAT_EQ(record.activateSound.first, 0.6f);
    EXPECT_EQ(record.activateSound.second, 20.0f);
    // The two sounds differ in this default: 15 here, 20 for the activate sound.
    EXPECT_EQ(record.loopingActiveSound.second, 15.0f);
    // The list is still empty, and reading past its end gives 0.
    EXPECT_EQ(record.GetEffectData(0), 0.0f);
}

TEST(ImplantProperties, StaminaIntervals) {
    struct Case {
        const char* key;
        std::vector<uint32_t> intervals;
    };
    // A key without a number means index 0. A higher index fills the gap with zeros, so interval2
    // gives {0, 0, 7}. Index 4 is the last one taken; 5, "x" and -1 leave the list empty.
    const Case cases[] = {
        {"stamina_consumption_interval", {7}},
        {"STAMINA_CONSUMPTION_INTERVAL", {7}},
        {"stamina_consumption_interval2", {0, 0, 7}},
        {"stamina_consumption_interval4", {0, 0, 0, 0, 7}},
        {"stamina_consumption_interval5", {}},
        {"stamina_consumption_intervalx", {}},
        {"stamina_consumption_interval-1", {}},
    };
    for (const Case& c : cases) {
        ImplantProperties record;
        Apply(record, c.key, "7");
        EXPECT_EQ(record.staminaConsumptionIntervals, c.intervals) << c.key;
        // The size is the first index past the list.
        EXPECT_EQ(record.GetStaminaConsumptionInterval(c.intervals.size()), 0u) << c.key;
        // A numbered key with a bad index is not kept as plain text either, unlike the unknown key
        // implant_icon further down.
        EXPECT_EQ(record.GetRawPropertyCount(), 0u) << c.key;
    }
}

TEST(ImplantProperties, EffectData) {
    ImplantProperties record;
    Apply(record, "effect_data2", "1.5");
    EXPECT_EQ(record.effectData, (std::vector<float>{0.0f, 0.0f, 1.5f}));
    EXPECT_EQ(record.GetEffectData(2), 1.5f);
    EXPECT_EQ(record.GetEffectData(3), 0.0f);
    Apply(record, "effect_data", "4");
    EXPECT_EQ(record.GetEffectData(0), 4.0f);
    // The index is bounded like every numbered key.
    Apply(record, "effect_data4096", "1");
    Apply(record, "effect_data4095", "1");
    // Index 4095 pads the list to 4096 entries. Had index 4096 been taken, the size would be 4097.
    EXPECT_EQ(record.effectData.size(), 4096u);
    Apply(record, "effect", "regen_glow");
    EXPECT_EQ(record.effect, InternName("regen_glow"));
}

TEST(ImplantProperties, FlagsSoundsAndInterference) {
    ImplantProperties record;
    Apply(record, "automatic", "true");
    Apply(record, "cloak_OK", "false");
    Apply(record, "weapon_ok", "0");
    // Not a boolean word, so the flag keeps its default of true.
    Apply(record, "vehicle_OK", "perhaps");
    EXPECT_TRUE(record.TestImplantFlag(ImplantProperties::kAutomatic));
    EXPECT_FALSE(record.TestImplantFlag(ImplantProperties::kCloakOk));
    EXPECT_FALSE(record.TestImplantFlag(ImplantProperties::kWeaponOk));
    EXPECT_TRUE(record.TestImplantFlag(ImplantProperties::kVehicleOk));
    Apply(record, "activate_sound", "implant_on.wav");
    EXPECT_EQ(record.activateSound.name, InternName("implant_on.wav"));
    // A sound given by name alone keeps both default numbers; "hum.wav 2 30" below replaces them.
    EXPECT_FLOAT_EQ(record.activateSound.first, 0.6f);
    EXPECT_EQ(record.activateSound.second, 20.0f);
    Apply(record, "looping_active_sound", "hum.wav 2 30");
    EXPECT_EQ(record.loopingActiveSound.first, 2.0f);
    EXPECT_EQ(record.loopingActiveSound.second, 30.0f);

    // The unknown name stands in the middle to show that it is skipped and that type 9 after it is
    // still read.
    const std::string first = std::string(ImplantNameFromType(0).c_str()) + " not_an_implant " +
                              ImplantNameFromType(9).c_str();
    Apply(record, "interferes_with", first.c_str());
    // A second line adds to the set: types 0 and 9 must still be there afterwards.
    Apply(record, "Interferes_With", ImplantNameFromType(3).c_str());
    EXPECT_TRUE(record.InterferesWith(0));
    EXPECT_TRUE(record.InterferesWith(3));
    EXPECT_TRUE(record.InterferesWith(9));
    EXPECT_FALSE(record.InterferesWith(1));
    EXPECT_FALSE(record.InterferesWith(-1));
    // Unknown keys are kept as text.
    Apply(record, "implant_icon", "icon_regen");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("implant_icon"), text));
    EXPECT_EQ(text, "icon_regen");
}

}  // namespace implantprops_test
