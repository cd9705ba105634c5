/*
 * Checks that a default-constructed generator starts as if seeded with 1, and that one seed, given
 * to the constructor or to Seed, replays the same values.
 */
#include "core/math/CRandom.h"

#include <gtest/gtest.h>

TEST(CRandomTest, SeedOneGivesTheRuntimeSequence) {
    CRandom random;
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected) {
        EXPECT_EQ(random.Next(), value);
    }
}

TEST(CRandomTest, ReseedingRepeatsTheSequenceAndValuesStayIn15Bits) {
    CRandom random(12345);
    int32_t first[64];
    for (int32_t& value : first) {
        value = random.Next();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, CRandom::kMax);
    }
    random.Seed(12345);
    for (int32_t value : first) {
        EXPECT_EQ(random.Next(), value);
    }
}
