/*
 * Exercises the client game object record in two ways: built from entries, with or without a
 * parent, and as a bare object that receives SetProperty calls directly. The direct calls also
 * show the return value, which tells whether the text could be read for that key. Entries with a
 * parent show what a child inherits, what it overrides and what it leaves in the log. The record's
 * defaults are pinned first, since the later tests measure changes against them.
 */
#include "knclient/properties/ClientGameObjectProperties.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "core/diagnostics/Log.h"

namespace proptest {
namespace {

// GoogleTest constructs a new fixture object for each test, so entries a test adds through its own
// RecordBuilder members do not reach the next one.
class ClientGameObjectPropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientGameObjectPropertiesTest, TypeWithoutClientKeysHasTheDefaults) {
    auto r = Build<ClientGameObjectProperties>("crate", {{"type", "generic"}});
    ASSERT_NE(r, nullptr);
    // 0x11 is bits 0x1 and 0x10, the starting point for the flag cases further down.
    EXPECT_EQ(r->clientFlags, 0x11u);
    EXPECT_EQ(r->cloakEffect, N("cool_stealth"));
    EXPECT_EQ(r->impactEffect, N("cool_stealth"));
    EXPECT_FLOAT_EQ(r->ambientSoundMinRange, 2.0f);
    EXPECT_FLOAT_EQ(r->ambientSoundMaxRange, 10.0f);
    EXPECT_FLOAT_EQ(r->ambientSoundVolume, 0.8f);
    EXPECT_FLOAT_EQ(r->joltDamageTriggerValue, 50.0f);
    EXPECT_FLOAT_EQ(r->joltTurbulence, 0.25f);
    EXPECT_FLOAT_EQ(r->joltTurbulenceDuration, 0.25f);
    EXPECT_FLOAT_EQ(r->joltFrequency, 33.33f);
    EXPECT_FLOAT_EQ(r->cloakMaxPercent, 20.0f);
    // Two distinct "no name" defaults.
    EXPECT_EQ(r->animationPackage, StringRef::NullName());
    EXPECT_EQ(r->displayName, StringRef::EmptyName());
    // Since the two names differ, a field's default must be compared with the right one; code that
    // tests for just one of them misses the other.
    EXPECT_NE(StringRef::NullName(), StringRef::EmptyName());
    EXPECT_EQ(r->physicsModel, StringRef::EmptyName());
    EXPECT_EQ(r->parentAttachmentBone, StringRef::NullName());
    EXPECT_TRUE(r->meshSequences.empty());
    // The record's type name is the name of the entry, "crate", not the "generic" given under the
    // "type" key.
    EXPECT_EQ(r->typeName, N("crate"));
}

// The part of the key after soundkey_ names the sound. Parent and child spell it differently, yet
// both write one entry, and the child's text overwrites only the parts it contains.
TEST_F(ClientGameObjectPropertiesTest, SoundKeysIgnoreCaseAndChildNamesKeepParentValues) {
    Add("base_sounds", {{"soundkey_Foo", "a.wav 0.3 12"}});
    auto r = Build<ClientGameObjectProperties>("child_sounds", {{"SOUNDKEY_foo", "Child_Foo.wav"}},
                                               "base_sounds");
    ASSERT_NE(r, nullptr);
    // One entry, not two: a lookup sensitive to case would have left the parent's sound beside the
    // child's.
    ASSERT_EQ(r->sounds.size(), 1u);
    const SoundEntry& e = r->GetSoundEntry(N("foo"));
    // EXPECT_STREQ compares the letters exactly, so the file name must keep its capitals even
    // though the key ignores case.
    EXPECT_STREQ(e.name.c_str(), "Child_Foo.wav");
    // The child gave a name and no numbers, so 0.3 and 12 come from the parent instead of the
    // defaults 0.5 and 30.
    EXPECT_FLOAT_EQ(e.first, 0.3f);
    EXPECT_FLOAT_EQ(e.second, 12.0f);
    // Two spellings on one record fill one entry too.
    ClientGameObjectProperties direct;
    EXPECT_TRUE(direct.SetProperty(N("soundkey_Bar"), "x.wav"));
    EXPECT_TRUE(direct.SetProperty(N("SOUNDKEY_bar"), "y.wav 0.9"));
    ASSERT_EQ(direct.sounds.size(), 1u);
    EXPECT_STREQ(direct.GetSoundEntry(N("BAR")).name.c_str(), "y.wav");
    EXPECT_FLOAT_EQ(direct.GetSoundEntry(N("bar")).first, 0.9f);
    // Neither text had a second number, so the default of 30 survives both writes.
    EXPECT_FLOAT_EQ(direct.GetSoundEntry(N("bar")).second, 30.0f);
}

TEST_F(ClientGameObjectPropertiesTest, AbsentSoundGivesTheSharedDefaultEntry) {
    ClientGameObjectProperties r;
    const SoundEntry& e = r.GetSoundEntry(N("nothing_here"));
    // Addresses are compared because a missing sound must give the one shared entry, not a copy
    // and not a new element added to the record.
    EXPECT_EQ(&e, &ClientGameObjectProperties::DefaultSoundEntry());
    EXPECT_EQ(e.name, StringRef::EmptyName());
    EXPECT_FLOAT_EQ(e.first, 0.5f);
    EXPECT_FLOAT_EQ(e.second, 30.0f);
    // The deployed accessor is a lookup of the sound named "deployed": it gives the shared entry
    // until soundkey_deployed is set.
    EXPECT_EQ(&r.GetDeployedSoundEntry(), &e);
    EXPECT_TRUE(r.SetProperty(N("soundkey_deployed"), "deploy.wav 0.7 20"));
    EXPECT_STREQ(r.GetDeployedSoundEntry().name.c_str(), "deploy.wav");
}

TEST_F(ClientGameObjectPropertiesTest, FlagKeysReadBooleansOnly) {
    struct Case {
        const char* key;
        const char* value;
        bool result;
        uint32_t flags;
    };
    // Starting from 0x11, "false" clears bit 0x1 and leaves 0x10, "0" clears 0x10 and leaves 0x01,
    // and "TRUE" for usesphysics adds 0x2 to make 0x13. "yes" and "on" are refused: the call
    // returns false and the flags stay at 0x11.
    const Case cases[] = {
        {"getsspherepack", "false", true, 0x10},     {"usesphysics", "yes", false, 0x11},
        {"usesphysics", "TRUE", true, 0x13},         {"needs_power", "1", true, 0x111},
        {"uses_full_skeleton", "true", true, 0x211}, {"ambient_sound_indoor_test", "0", true, 0x01},
        {"render_in_debug_only", "on", false, 0x11},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the bits changed by one case out of the next.
        ClientGameObjectProperties r;
        EXPECT_EQ(r.SetProperty(N(c.key), c.value), c.result) << c.key << " " << c.value;
        EXPECT_EQ(r.clientFlags, c.flags) << c.key << " " << c.value;
    }
}

TEST_F(ClientGameObjectPropertiesTest, ValuesReadByTheirTypes) {
    auto r =
        Build<ClientGameObjectProperties>("lamp", {{"physics", "Lamp_Phys"},
                                                   {"destroyedphysics", "lamp_dead"},
                                                   {"animationpackage", "lamp_anims"},
                                                   {"displayname", "@lamp"},
                                                   {"cloak_max_perc", "35.5"},
                                                   {"ambient_sound", "hum.wav"},
                                                   {"ambient_sound_minrange", "3"},
                                                   {"ambient_sound_volume", "0.25"},
                                                   {"jolt_damage_frequency", "12"},
                                                   {"secondary_physics_aggregate_names", "a 'b c'"},
                                                   {"radius", "4.5"}});
    ASSERT_NE(r, nullptr);
    // The name keeps the capitals of the text, which an exact string comparison can show.
    EXPECT_STREQ(r->physicsModel.c_str(), "Lamp_Phys");
    EXPECT_EQ(r->destroyedPhysicsModel, N("lamp_dead"));
    EXPECT_EQ(r->animationPackage, N("lamp_anims"));
    EXPECT_EQ(r->displayName, N("@lamp"));
    EXPECT_FLOAT_EQ(r->cloakMaxPercent, 35.5f);
    EXPECT_EQ(r->ambientSound, N("hum.wav"));
    EXPECT_FLOAT_EQ(r->ambientSoundMinRange, 3.0f);
    EXPECT_FLOAT_EQ(r->ambientSoundVolume, 0.25f);
    EXPECT_FLOAT_EQ(r->joltFrequency, 12.0f);
    // Quotes hold words together, so "a 'b c'" is two names and not three.
    EXPECT_EQ(r->secondaryPhysicsAggregateNames, (std::vector<StringRef>{N("a"), N("b c")}));
    // A shared key reaches the shared record.
    EXPECT_FLOAT_EQ(r->radius, 4.5f);
}

// Two families of keys share their fields, so the later call wins. An entry that uses both
// spellings depends on the order in which its keys are applied.
TEST_F(ClientGameObjectPropertiesTest, AmbientNoiseSpellingsWriteTheSameFields) {
    ClientGameObjectProperties r;
    EXPECT_TRUE(r.SetProperty(N("ambient_sound"), "one.wav"));
    EXPECT_TRUE(r.SetProperty(N("ambient_noise"), "two.wav"));
    EXPECT_EQ(r.ambientSound, N("two.wav"));
    EXPECT_TRUE(r.SetProperty(N("ambient_noise_rad"), "50"));
    // ambient_noise_rad is the other spelling of the maximum range, not of the minimum.
    EXPECT_FLOAT_EQ(r.ambientSoundMaxRange, 50.0f);
    EXPECT_TRUE(r.SetProperty(N("ambient_sound_maxrange"), "60"));
    EXPECT_FLOAT_EQ(r.ambientSoundMaxRange, 60.0f);
}

TEST_F(ClientGameObjectPropertiesTest, TargetOffsetNeedsThreeNumbers) {
    ClientGameObjectProperties r;
    // Three words pass the count, then the parts are stored one by one until a word is not a
    // number. So 1 is kept, "x" stops the reading and the 3 is never reached. A false result does
    // not mean the field is untouched.
    EXPECT_FALSE(r.SetProperty(N("targetpos_offset"), "1 x 3"));
    EXPECT_FLOAT_EQ(r.targetPositionOffset[0], 1.0f);
    EXPECT_FLOAT_EQ(r.targetPositionOffset[1], 0.0f);
    EXPECT_FLOAT_EQ(r.targetPositionOffset[2], 0.0f);
    // Two words fail the count before anything is stored, so the first part stays 1 and does not
    // become 7.
    EXPECT_FALSE(r.SetProperty(N("targetpos_offset"), "7 8"));
    EXPECT_FLOAT_EQ(r.targetPositionOffset[0], 1.0f);
    EXPECT_TRUE(r.SetProperty(N("targetpos_offset"), "4 5 6"));
    EXPECT_FLOAT_EQ(r.targetPositionOffset[2], 6.0f);
    // A malformed float keeps its field.
    EXPECT_FALSE(r.SetProperty(N("cloak_max_perc"), "lots"));
    EXPECT_FLOAT_EQ(r.cloakMaxPercent, 20.0f);
}

// Inheritance applies the parent's keys before the child's, so the child's list finds the vector
// already filled. It then replaces the content, unlike the constraint bone names of battle frames,
// which are added to.
TEST_F(ClientGameObjectPropertiesTest, ChildMeshSequenceReplacesTheParentsWithADebugLine) {
    Add("tower_base", {{"meshsequence", "tower_a tower_b"}});
    auto r =
        Build<ClientGameObjectProperties>("tower", {{"meshsequence", "tower_c"}}, "tower_base");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->meshSequences, (std::vector<StringRef>{N("tower_c")}));
    int found = 0;
    for (const auto& line : logs.log->lines) {
        // Comparing with 0 requires the message to begin with this text. Naming 'tower_c' picks
        // out the child's parse.
        if (line.text.find("Vector not empty before parse.  Parsing string 'tower_c'") == 0) {
            EXPECT_EQ(line.level, LogLevel::Debug);
            EXPECT_NE(line.text.find(ClientGameObjectProperties::kSourceName), std::string::npos);
            ++found;
        }
    }
    // Exactly one such line: the replacement is reported, but once only.
    EXPECT_EQ(found, 1);
}

// SetProperty returns true here too, so a true result does not prove that the record has a field
// for the key.
TEST_F(ClientGameObjectPropertiesTest, UnknownKeysAreKeptAsText) {
    ClientGameObjectProperties r;
    EXPECT_TRUE(r.SetProperty(N("some_future_key"), "value words"));
    std::string text;
    EXPECT_TRUE(r.GetPropertyText(N("some_future_key"), text));
    EXPECT_EQ(text, "value words");
}

}  // namespace
}  // namespace proptest
