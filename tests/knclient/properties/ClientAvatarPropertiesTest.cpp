/*
 * Tests the soldier record: its defaults, the fitting of cloak lists to three entries, the pairs
 * of skin and suit that are disabled in first person, and lookups of fade values and named sounds.
 * Records made through Build start from a set of keys and may name a parent, while the list and
 * lookup tests set keys straight on a local record. The lists matter most to a maintainer, because
 * input that is too short, too long or not numeric still has to leave three usable values.
 */
#include "knclient/properties/ClientAvatarProperties.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

namespace proptest {
namespace {

using Avatar = ClientAvatarProperties;

class ClientAvatarPropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientAvatarPropertiesTest, DefaultsIncludeThePlayerPhysicsModels) {
    auto r = Build<Avatar>("soldier", {{"type", "avatar"}});
    ASSERT_NE(r, nullptr);
    // The soldier's own model names must be in place even though no physics key was given.
    EXPECT_EQ(r->physicsModel, N("player"));
    EXPECT_EQ(r->destroyedPhysicsModel, N("deadplayer"));
    EXPECT_EQ(r->turnRate, 120);
    EXPECT_FLOAT_EQ(r->standViewHeight, 1.55f);
    EXPECT_FLOAT_EQ(r->viewHeightTransitionTime, 0.4f);
    EXPECT_EQ(r->cloakPenaltiesAreAdditive, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(r->cloakLists[Avatar::kDamagePenaltyPct],
              (std::vector<float>{0.175f, 0.175f, 0.175f}));
    EXPECT_EQ(r->cloakLists[Avatar::kAlphaFadeMaxRange],
              (std::vector<float>{1000.0f, 1000.0f, 1000.0f}));
    // 0x11 is bits 0 and 4, the two client flags that start true; the soldier leaves the base
    // flags as they are.
    EXPECT_EQ(r->clientFlags, 0x11u);
}

TEST_F(ClientAvatarPropertiesTest, CloakFloatListsAreMadeThreeLong) {
    struct Case {
        const char* value;
        std::vector<float> list;
    };
    // A short list repeats its last number, so "0.1 0.3" becomes 0.1, 0.3, 0.3, and a long one is
    // cut after the third. "fast" holds no number, so the list goes back to 0.2, the default of
    // this key.
    const Case cases[] = {
        {"0.1 0.3", {0.1f, 0.3f, 0.3f}},
        {"0.1 0.2 0.3 0.4", {0.1f, 0.2f, 0.3f}},
        {"fast", {0.2f, 0.2f, 0.2f}},
        {"0.7", {0.7f, 0.7f, 0.7f}},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps the list of one case from showing up in the next.
        Avatar r;
        (void)r.SetProperty(N("cloak_movement_penaltypct"), c.value);
        EXPECT_EQ(r.cloakLists[Avatar::kMovementPenaltyPct], c.list) << c.value;
    }
    // A value without a number resets the list, even over a parent's value.
    Add("soldier_base", {{"cloak_movement_penaltypct", "0.5"}});
    // The parent holds 0.5, so this tells a reset from a skipped key: skipping "fast" would leave
    // the inherited 0.5, while the reset gives 0.2.
    auto child =
        Build<Avatar>("soldier_fast", {{"cloak_movement_penaltypct", "fast"}}, "soldier_base");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->cloakLists[Avatar::kMovementPenaltyPct],
              (std::vector<float>{0.2f, 0.2f, 0.2f}));
}

TEST_F(ClientAvatarPropertiesTest, AdditivePenaltiesAreThreeBooleans) {
    struct Case {
        const char* value;
        std::vector<bool> list;
    };
    // The result is three long for short and long input: "false" fills all three entries, and
    // "false true true false false" keeps only its first three.
    const Case cases[] = {
        {"false", {false, false, false}},
        {"true false", {true, false, false}},
        {"false true true false false", {false, true, true}},
        {"", {true, true, true}},
    };
    for (const Case& c : cases) {
        Avatar r;
        (void)r.SetProperty(N("cloak_penalitesareadditive"), c.value);
        EXPECT_EQ(r.cloakPenaltiesAreAdditive, c.list) << "'" << c.value << "'";
    }
}

TEST_F(ClientAvatarPropertiesTest, DisabledFirstPersonSkinsArePairs) {
    // The number in the key is the skin and the value lists suits, each of which adds one pair.
    // med and hev become suits 1 and 2, and 'lite' becomes suit 0 once its quotes are removed.
    auto r = Build<Avatar>("soldier_skins", {{"disable_fp_skin2", "med hev"},
                                             {"disable_fp_skin", "'lite'"},
                                             {"disable_fp_skin7", "robot"}});
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsFirstPersonSkinDisabled(2, 1));
    EXPECT_TRUE(r->IsFirstPersonSkinDisabled(2, 2));
    EXPECT_FALSE(r->IsFirstPersonSkinDisabled(2, 0));
    EXPECT_FALSE(r->IsFirstPersonSkinDisabled(2, 3));
    EXPECT_TRUE(r->IsFirstPersonSkinDisabled(0, 0));  // no digits: skin 0
    EXPECT_TRUE(r->IsFirstPersonSkinDisabled(7, 4));  // an unknown suit counts as 4
    // Two pairs come from skin 2 and one each from skins 0 and 7.
    EXPECT_EQ(r->disabledFirstPersonSkins.size(), 4u);
}

TEST_F(ClientAvatarPropertiesTest, TuningValuesAndSharedKeys) {
    auto r = Build<Avatar>("soldier_tuned", {{"turn_rate", "90"},
                                             {"speedchange", "12.5"},
                                             {"crouch_view_height", "0.9"},
                                             {"sound_fatigue_volume", "0.1"},
                                             {"invalid_position_cookies", "c1 c2"},
                                             {"jump_speed", "9.5"},
                                             {"physics", "trooper"}});
    ASSERT_NE(r, nullptr);
    // 90 degrees is a quarter of the 16384 units in a full turn.
    EXPECT_EQ(r->turnRate, 4096);
    EXPECT_FLOAT_EQ(r->speedChange, 12.5f);
    EXPECT_FLOAT_EQ(r->crouchViewHeight, 0.9f);
    EXPECT_FLOAT_EQ(r->fatigueVolume, 0.1f);
    EXPECT_EQ(r->invalidPositionCookies, (std::vector<StringRef>{N("c1"), N("c2")}));
    EXPECT_FLOAT_EQ(r->jumpSpeed, 9.5f);  // the shared avatar record's key
    EXPECT_EQ(r->physicsModel, N("trooper"));
}

TEST_F(ClientAvatarPropertiesTest, CloakFadeQueriesAndNamedSounds) {
    Avatar r;
    EXPECT_FLOAT_EQ(r.GetCloakAlphaFadeMinRange(0), 900.0f);
    EXPECT_FLOAT_EQ(r.GetCloakAlphaFadeZoom(2), 1.0f);
    // The lists have three entries, so index 3 and index -1 are both outside them and give 0
    // instead of the nearest entry.
    EXPECT_FLOAT_EQ(r.GetCloakAlphaFadeZoom(3), 0.0f);
    EXPECT_FLOAT_EQ(r.GetCloakAlphaFadeMaxRange(-1), 0.0f);
    // Comparing addresses shows that a sound that was not set comes back as the shared default
    // entry itself, not as a copy of it.
    EXPECT_EQ(&r.GetBailingSound(), &ClientGameObjectProperties::DefaultSoundEntry());
    EXPECT_TRUE(r.SetProperty(N("soundkey_zipline_travel"), "zip.wav 0.4 10"));
    EXPECT_TRUE(r.SetProperty(N("soundkey_shield_phase"), "phase.wav"));
    EXPECT_EQ(r.GetZiplineTravelSound().name, N("zip.wav"));
    EXPECT_FLOAT_EQ(r.GetZiplineTravelSound().second, 10.0f);
    EXPECT_EQ(r.GetShieldPhaseSound().name, N("phase.wav"));
    // Setting two named sounds must not affect a third, which still has the empty name.
    EXPECT_EQ(r.GetTeleportArriveSound().name, StringRef::EmptyName());
}

}  // namespace
}  // namespace proptest
