#include "core/math/RandomFraction.h"

#include <gtest/gtest.h>

#include "core/math/CRandom.h"

TEST(RandomFractionTest, StartsFromStateZeroAndDividesBy32767) {
    RandomFractionGenerator().Seed(0);
    // The runtime generator from state 0 gives 38, 7719, 21238.
    EXPECT_FLOAT_EQ(RandomFraction(), 38.0f / 32767.0f);
    EXPECT_FLOAT_EQ(RandomFraction(), 7719.0f / 32767.0f);
    EXPECT_FLOAT_EQ(NextRandom(), 21238.0f / 32767.0f);
}

TEST(RandomFractionTest, ReachesBothEndsInclusively) {
    // A full period of the 15-bit output holds both 0 and 32767.
    bool sawOne = false;
    bool sawZero = false;
    RandomFractionGenerator().Seed(0);
    for (int i = 0; i < 200000 && !(sawOne && sawZero); ++i) {
        const float f = RandomFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawOne = sawOne || f == 1.0f;
        sawZero = sawZero || f == 0.0f;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawZero);
}
