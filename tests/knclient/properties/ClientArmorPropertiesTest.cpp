/*
 * Tests the armor record in three ways: the defaults after a build with only a type key, the
 * parsing of several kinds of value, and the lookup of holster data by row and column. The first
 * two go through Build and must pass the null check before fields are read. The third uses a plain
 * local record, as the holster answers it expects need no key to be set.
 */
#include "knclient/properties/ClientArmorProperties.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

namespace proptest {
namespace {

class ClientArmorPropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientArmorPropertiesTest, DefaultsOfATypeWithoutClientKeys) {
    auto r = Build<ClientArmorProperties>("lite_armor", {{"type", "armor"}});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetName(), N("lite_armor"));
    // One of these names starts null and the other empty, so a check for an unset name has to use
    // the right one for its field.
    EXPECT_EQ(r->meshSequence, StringRef::NullName());
    EXPECT_EQ(r->awardMesh, StringRef::EmptyName());
    EXPECT_EQ(r->ambientSound.name, StringRef::EmptyName());
    EXPECT_FLOAT_EQ(r->ambientSound.first, 0.2f);
    EXPECT_FLOAT_EQ(r->ambientSound.second, 15.0f);
    EXPECT_FLOAT_EQ(r->activateSound.second, 50.0f);
    EXPECT_FLOAT_EQ(r->autorunEngageSound.first, 0.5f);
    EXPECT_FLOAT_EQ(r->footstepWalkVolume, 0.2f);
    EXPECT_FLOAT_EQ(r->footstepWalkRange, 25.0f);
    EXPECT_FLOAT_EQ(r->footstepRunVolume, 0.3f);
    EXPECT_FLOAT_EQ(r->footstepRunRange, 30.0f);
    EXPECT_FLOAT_EQ(r->landVolume, 0.4f);
    EXPECT_FLOAT_EQ(r->landRange, 40.0f);
    EXPECT_EQ(r->viewUpLimit, 3414);
    EXPECT_FLOAT_EQ(r->overdriveSpeedMultiplier, 1.0f);
}

TEST_F(ClientArmorPropertiesTest, KeysReadByTheirTypes) {
    auto r = Build<ClientArmorProperties>("heavy_armor", {{"view_up_limit", "60"},
                                                          {"meshsequence", "heavy_suit"},
                                                          {"sound_anchor", "anchor.wav 0.9 60"},
                                                          {"helmet_effects", "visor glow"},
                                                          {"overdrive_turn_rate_multiplier", "1.5"},
                                                          {"soundkey_step", "step.wav"},
                                                          {"armortype", "hev"}});
    ASSERT_NE(r, nullptr);
    // 60 degrees is 60 / 360 * 16384 = 2730.67 stored units, and the fraction is dropped.
    EXPECT_EQ(r->viewUpLimit, 2730);
    EXPECT_EQ(r->meshSequence, N("heavy_suit"));
    EXPECT_EQ(r->anchorSound.name, N("anchor.wav"));
    EXPECT_FLOAT_EQ(r->anchorSound.second, 60.0f);
    EXPECT_EQ(r->helmetEffects, (std::vector<StringRef>{N("visor"), N("glow")}));
    EXPECT_FLOAT_EQ(r->overdriveTurnRateMultiplier, 1.5f);
    // No sound table here: the key ends as plain text.
    std::string text;
    EXPECT_TRUE(r->GetPropertyText(N("soundkey_step"), text));
    EXPECT_EQ(text, "step.wav");
}

TEST_F(ClientArmorPropertiesTest, HolsterTable) {
    ClientArmorProperties r;
    struct Case {
        size_t row;
        size_t column;
        const char* point;  // null: the null name
        int32_t draw;
        int32_t putAway;
    };
    // Within the filled cases the attach point follows the row, while the animations can also
    // change with the column: {2, 1} and {2, 2} share hp_shoulder_right but draw with 179 and 251.
    // The put-away number cannot be derived from the draw number, since row 0 has 215 and 216 but
    // row 4 has 398 and 396. "none" is a real name that comes with animations; the last four cases
    // have no entry and give the null name and -1.
    const Case cases[] = {
        {0, 0, "hp_hip_right", 215, 216},
        {0, 5, "hp_hip_right", 215, 216},
        {1, 5, "hp_hip_left", 217, 218},
        {2, 1, "hp_shoulder_right", 179, 180},
        {2, 2, "hp_shoulder_right", 251, 252},
        {3, 3, "hp_shoulder_left", 253, 254},
        {4, 4, "none", 398, 396},
        {4, 5, "none", 262, 260},
        {5, 0, nullptr, -1, -1},
        {0, 6, nullptr, -1, -1},
        {4, 0, nullptr, -1, -1},
        {6, 0, nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        // A null point is turned into the null name here, so N is called only with real text.
        const StringRef expected = c.point != nullptr ? N(c.point) : StringRef::NullName();
        EXPECT_EQ(r.GetHolsterAttachPoint(c.row, c.column), expected) << c.row << "," << c.column;
        EXPECT_EQ(r.GetHolsterDrawAnimation(c.row, c.column), c.draw) << c.row << "," << c.column;
        EXPECT_EQ(r.GetHolsterPutAwayAnimation(c.row, c.column), c.putAway)
            << c.row << "," << c.column;
    }
}

}  // namespace
}  // namespace proptest
