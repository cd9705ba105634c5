/*
 * Checks two property records against tables of text keys: a row pairs a key with a getter, the
 * text expected from an untouched record, a value to set and the text expected afterwards. Both
 * tests run the same way. They fill the table, build one record that carries nothing but its type
 * key, stop if that build gave null, then hand the rows, that record and an EntryReader made from
 * the same rows to CheckKeyRows. Expected values are text, so a row depends on how a field is
 * printed as well as on how its key is parsed.
 */
#include <gtest/gtest.h>

#include "DefaultTableSupport.h"
#include "RecordTestSupport.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientGameObjectProperties.h"

namespace proptest {
namespace {

// RecordBuilder supplies Build, and the fixture is also passed as *this to EntryReader, so the
// reader works with the same builder that made the default record.
class BaseAvatarKeyTableTest : public ::testing::Test, public RecordBuilder {};

using Base = ClientGameObjectProperties;

// Two fields are reached by two keys each: ambient_sound and ambient_noise both write
// ambientSound, while ambient_sound_maxrange and ambient_noise_rad both write
// ambientSoundMaxRange. The paired rows set different values, such as 12 and 14, so neither row
// can pass on what the other key left behind.
TEST_F(BaseAvatarKeyTableTest, EveryKeyOfTheClientRecordBase) {
    // A set value has to differ from the default, or a key that is ignored would still pass; the
    // flags that start true, bits 0 and 4, are therefore set to false. Digits work as booleans:
    // "1" turns bit 2 on and "0" turns bit 4 off. The text tells <null> from <empty>, so a default
    // name that changes from one to the other fails its row. The soundkey_thud row uses a lambda
    // because its value is looked up by name through GetSoundEntry instead of being read from a
    // field.
    const std::vector<KeyRow<Base>> rows = {
        {"getsspherepack", KEY_BIT(Base, clientFlags, 0), "true", "false", "false"},
        {"usesphysics", KEY_BIT(Base, clientFlags, 1), "false", "true", "true"},
        {"multmeshsequences_singleeffects", KEY_BIT(Base, clientFlags, 2), "false", "1", "true"},
        {"usealternateattachbonenameifavailable", KEY_BIT(Base, clientFlags, 3), "false", "true",
         "true"},
        {"ambient_sound_indoor_test", KEY_BIT(Base, clientFlags, 4), "true", "0", "false"},
        {"namevisiblebynamedisplaymanager", KEY_BIT(Base, clientFlags, 5), "false", "true", "true"},
        {"isadeployableobject", KEY_BIT(Base, clientFlags, 6), "false", "true", "true"},
        {"render_in_debug_only", KEY_BIT(Base, clientFlags, 7), "false", "true", "true"},
        {"needs_power", KEY_BIT(Base, clientFlags, 8), "false", "true", "true"},
        {"uses_full_skeleton", KEY_BIT(Base, clientFlags, 9), "false", "true", "true"},
        {"meshsequence", KEY_FIELD(Base, meshSequences), "[]", "m_one m_two", "[m_one m_two]"},
        {"destroyedmeshsequence", KEY_FIELD(Base, destroyedMeshSequence), "<empty>", "m_dead",
         "m_dead"},
        {"physics", KEY_FIELD(Base, physicsModel), "<empty>", "p_crate", "p_crate"},
        {"destroyedphysics", KEY_FIELD(Base, destroyedPhysicsModel), "<empty>", "p_dead", "p_dead"},
        {"animationpackage", KEY_FIELD(Base, animationPackage), "<null>", "a_pack", "a_pack"},
        {"parent_bone_attachment", KEY_FIELD(Base, parentAttachmentBone), "<null>", "b_parent",
         "b_parent"},
        {"child_bone_attachment", KEY_FIELD(Base, childAttachmentBone), "<null>", "b_child",
         "b_child"},
        {"displayname", KEY_FIELD(Base, displayName), "<empty>", "n_crate", "n_crate"},
        {"animattachbonename", KEY_FIELD(Base, attachBone), "<empty>", "b_attach", "b_attach"},
        {"altanimattachbonename", KEY_FIELD(Base, alternativeAttachBone), "<null>", "b_alt",
         "b_alt"},
        {"targetpos_bone", KEY_FIELD(Base, targetPositionBone), "<empty>", "b_target", "b_target"},
        {"targetpos_offset", KEY_FIELD(Base, targetPositionOffset), "0 0 0", "1 2.5 -3",
         "1 2.5 -3"},
        {"cloak_max_perc", KEY_FIELD(Base, cloakMaxPercent), "20", "35.5", "35.5"},
        {"cloak_effect", KEY_FIELD(Base, cloakEffect), "cool_stealth", "e_cloak", "e_cloak"},
        {"impact_effect", KEY_FIELD(Base, impactEffect), "cool_stealth", "e_impact", "e_impact"},
        {"ambient_sound", KEY_FIELD(Base, ambientSound), "<empty>", "s_hum", "s_hum"},
        {"ambient_noise", KEY_FIELD(Base, ambientSound), "<empty>", "s_noise", "s_noise"},
        {"ambient_sound_minrange", KEY_FIELD(Base, ambientSoundMinRange), "2", "4.5", "4.5"},
        {"ambient_sound_maxrange", KEY_FIELD(Base, ambientSoundMaxRange), "10", "12", "12"},
        {"ambient_noise_rad", KEY_FIELD(Base, ambientSoundMaxRange), "10", "14", "14"},
        {"ambient_sound_volume", KEY_FIELD(Base, ambientSoundVolume), "0.8", "0.25", "0.25"},
        {"secondary_physics_aggregate_names", KEY_FIELD(Base, secondaryPhysicsAggregateNames), "[]",
         "agg_a agg_b", "[agg_a agg_b]"},
        {"jolt_damage_trigger_value", KEY_FIELD(Base, joltDamageTriggerValue), "50", "75", "75"},
        {"jolt_damage_turbulence", KEY_FIELD(Base, joltTurbulence), "0.25", "0.5", "0.5"},
        {"jolt_damage_turbulence_duration", KEY_FIELD(Base, joltTurbulenceDuration), "0.25", "0.75",
         "0.75"},
        {"jolt_damage_frequency", KEY_FIELD(Base, joltFrequency), "33.33", "20", "20"},
        {"soundkey_thud", [](const Base& r) { return Show(r.GetSoundEntry(N("thud"))); },
         "{<empty> 0.5 30}", "thud.wav 0.3 12", "{thud.wav 0.3 12}"},
    };
    // Only the type key is given, so this record shows the defaults that the third column expects.
    auto defaults = Build<Base>("base_defaults", {{"type", "generic"}});
    // The pointer is dereferenced below, so a failed build has to end the test here; an EXPECT
    // would report it and then go on to use null.
    ASSERT_NE(defaults, nullptr);
    // The check and the reader take the same rows, so covering a new key needs only a new row in
    // the table.
    CheckKeyRows(rows, *defaults, EntryReader(*this, rows, "base_key"));
}

using Avatar = ClientAvatarProperties;

// cloakLists is indexed by bare numbers 0 to 17 here, so its order must stay in step with these
// rows: index 2 is the list behind cloak_movement_penaltypct and index 9 the one behind
// cloak_damage_penaltypct. If the lists are renumbered, a row reads the list of another key and
// fails.
TEST_F(BaseAvatarKeyTableTest, EveryKeyOfTheSoldierRecord) {
    // The cloak float lists end up three long whatever the input length: "2" gives [2 2 2], "0.1
    // 0.3" repeats its last value to give [0.1 0.3 0.3], and "100 200 300 400" loses the 400.
    // turn_rate is converted from degrees to units of 16384 per full turn, so 90 / 360 * 16384 is
    // stored as 4096. The default column shows the stored number, 120, which has not been through
    // that conversion.
    const std::vector<KeyRow<Avatar>> rows = {
        {"speedchange", KEY_FIELD(Avatar, speedChange), "40", "55", "55"},
        {"turn_rate", KEY_FIELD(Avatar, turnRate), "120", "90", "4096"},
        {"mouse_sensitivity", KEY_FIELD(Avatar, mouseSensitivity), "2", "3.5", "3.5"},
        {"stand_view_height", KEY_FIELD(Avatar, standViewHeight), "1.55", "1.7", "1.7"},
        {"crouch_view_height", KEY_FIELD(Avatar, crouchViewHeight), "1.1", "0.9", "0.9"},
        {"anchored_view_height", KEY_FIELD(Avatar, anchoredViewHeight), "1.4", "1.2", "1.2"},
        {"sound_death_cry_range", KEY_FIELD(Avatar, deathCryRange), "40", "45", "45"},
        {"sound_death_cry_volume", KEY_FIELD(Avatar, deathCryVolume), "0.9", "0.6", "0.6"},
        {"sound_pain_grunt_range", KEY_FIELD(Avatar, painGruntRange), "20", "25", "25"},
        {"sound_pain_grunt_volume", KEY_FIELD(Avatar, painGruntVolume), "0.8", "0.6", "0.6"},
        {"sound_jump_grunt_range", KEY_FIELD(Avatar, jumpGruntRange), "20", "22", "22"},
        {"sound_jump_grunt_volume", KEY_FIELD(Avatar, jumpGruntVolume), "0.5", "0.4", "0.4"},
        {"sound_fatigue_range", KEY_FIELD(Avatar, fatigueRange), "10", "11", "11"},
        {"sound_fatigue_volume", KEY_FIELD(Avatar, fatigueVolume), "0.5", "0.3", "0.3"},
        {"invalid_position_cookies", KEY_FIELD(Avatar, invalidPositionCookies), "[]", "c_one c_two",
         "[c_one c_two]"},
        {"cloak_penalitesareadditive", KEY_FIELD(Avatar, cloakPenaltiesAreAdditive),
         "[true true true]", "true false", "[true false false]"},
        {"cloak_transition_fadeinrate", KEY_FIELD(Avatar, cloakLists[0]), "[1 1 1]", "2",
         "[2 2 2]"},
        {"cloak_transition_fadeoutrate", KEY_FIELD(Avatar, cloakLists[1]), "[1 1 1]", "2",
         "[2 2 2]"},
        {"cloak_movement_penaltypct", KEY_FIELD(Avatar, cloakLists[2]), "[0.2 0.2 0.2]", "0.1 0.3",
         "[0.1 0.3 0.3]"},
        {"cloak_movement_speedformaxpenalty", KEY_FIELD(Avatar, cloakLists[3]), "[8 8 8]", "9",
         "[9 9 9]"},
        {"cloak_movement_recoverytime", KEY_FIELD(Avatar, cloakLists[4]), "[1 1 1]", "2",
         "[2 2 2]"},
        {"cloak_movement_postpenaltyduration", KEY_FIELD(Avatar, cloakLists[5]), "[0.25 0.25 0.25]",
         "0.5", "[0.5 0.5 0.5]"},
        {"cloak_jumping_penaltypct", KEY_FIELD(Avatar, cloakLists[6]), "[0.2 0.2 0.2]", "0.3",
         "[0.3 0.3 0.3]"},
        {"cloak_jumping_recoverytime", KEY_FIELD(Avatar, cloakLists[7]), "[1 1 1]", "2", "[2 2 2]"},
        {"cloak_jumping_postpenaltyduration", KEY_FIELD(Avatar, cloakLists[8]), "[0.25 0.25 0.25]",
         "0.5", "[0.5 0.5 0.5]"},
        {"cloak_damage_penaltypct", KEY_FIELD(Avatar, cloakLists[9]), "[0.175 0.175 0.175]", "0.3",
         "[0.3 0.3 0.3]"},
        {"cloak_damage_recoverytime", KEY_FIELD(Avatar, cloakLists[10]), "[1 1 1]", "2", "[2 2 2]"},
        {"cloak_damage_postpenaltyduration", KEY_FIELD(Avatar, cloakLists[11]), "[0.25 0.25 0.25]",
         "0.5", "[0.5 0.5 0.5]"},
        {"cloak_useobject_penaltypct", KEY_FIELD(Avatar, cloakLists[12]), "[0.25 0.25 0.25]", "0.5",
         "[0.5 0.5 0.5]"},
        {"cloak_useobject_recoverytime", KEY_FIELD(Avatar, cloakLists[13]), "[1 1 1]", "2",
         "[2 2 2]"},
        {"cloak_useobject_postpenaltyduration", KEY_FIELD(Avatar, cloakLists[14]), "[0.2 0.2 0.2]",
         "0.5", "[0.5 0.5 0.5]"},
        {"cloak_alphafade_minrange", KEY_FIELD(Avatar, cloakLists[15]), "[900 900 900]",
         "100 200 300 400", "[100 200 300]"},
        {"cloak_alphafade_maxrange", KEY_FIELD(Avatar, cloakLists[16]), "[1000 1000 1000]", "500",
         "[500 500 500]"},
        {"cloak_alphafade_zoom", KEY_FIELD(Avatar, cloakLists[17]), "[1 1 1]", "2", "[2 2 2]"},
        // The base's physics models are replaced by the soldier's.
        {"physics", KEY_FIELD(Avatar, physicsModel), "player", "p_soldier", "p_soldier"},
        {"destroyedphysics", KEY_FIELD(Avatar, destroyedPhysicsModel), "deadplayer", "p_corpse",
         "p_corpse"},
    };
    // The base table expects <empty> for physics and destroyedphysics, while this record must show
    // player and deadplayer, so the soldier's defaults have to win over those of the base.
    auto defaults = Build<Avatar>("avatar_defaults", {{"type", "avatar"}});
    ASSERT_NE(defaults, nullptr);
    // These two fields have no row above, so their defaults are checked by hand.
    EXPECT_FLOAT_EQ(defaults->viewHeightTransitionTime, 0.4f);
    EXPECT_TRUE(defaults->disabledFirstPersonSkins.empty());
    CheckKeyRows(rows, *defaults, EntryReader(*this, rows, "avatar_key"));
}

}  // namespace
}  // namespace proptest
