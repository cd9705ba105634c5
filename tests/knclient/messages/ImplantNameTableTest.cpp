/*
 * Checks that implant numbers and names convert both ways, that battle frame numbers give their
 * names, and that numbers outside either table give a null name.
 */
#include "knclient/messages/ImplantNameTable.h"

#include <gtest/gtest.h>

TEST(ImplantNameTableTest, NumbersAndNamesBothWays) {
    EXPECT_EQ(ImplantTypeFromName(InternName("surge")), 9);
    EXPECT_EQ(ImplantTypeFromName(InternName("ADVANCED_REGEN")), 0);
    // Type 0 is a real implant, so an unknown name has to give -1; the text "null" counts as
    // unknown too.
    EXPECT_EQ(ImplantTypeFromName(InternName("null")), -1);
    EXPECT_EQ(ImplantTypeFromName(InternName("aphelion")), -1);
    for (int type = 0; type < 10; ++type) {
        EXPECT_EQ(ImplantTypeFromName(ImplantNameFromType(type)), type);
    }
    EXPECT_STREQ(ImplantNameFromType(3).c_str(), "shadowsight_vision");
    EXPECT_TRUE(ImplantNameFromType(10).IsNull());
    EXPECT_TRUE(ImplantNameFromType(-1).IsNull());
}

TEST(ImplantNameTableTest, BattleFrameVariants) {
    EXPECT_EQ(BattleFrameNameFromType(0), InternName("aphelion"));
    EXPECT_STREQ(BattleFrameNameFromType(8).c_str(), "peregrine_gunner");
    EXPECT_TRUE(BattleFrameNameFromType(9).IsNull());
    EXPECT_TRUE(BattleFrameNameFromType(-1).IsNull());
}
