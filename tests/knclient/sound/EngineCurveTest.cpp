/*
 * Checks that EngineCurve joins three points with two straight lines, also when the crossover lies
 * at either end.
 */
#include <gtest/gtest.h>

#include "knclient/sound/EngineCurve.h"

TEST(EngineCurve, LineThroughItsThreePoints) {
    // The arguments are the crossover level, then the values at level 0, at the crossover and at
    // level 1. Level 0.25 is halfway from 0.2 to 0.6, giving 0.4.
    const EngineCurve curve(0.5f, 0.2f, 0.6f, 1.0f);
    const float levels[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float values[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(curve.Value(levels[i]), values[i], 1e-6f) << levels[i];
    }
}

TEST(EngineCurve, CrossoverAtTheEnds) {
    // With the crossover at 0 the lower value 9 is not used, even at level 0.
    const EngineCurve upperOnly(0.0f, 9.0f, 0.0f, 1.0f);
    EXPECT_NEAR(upperOnly.Value(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(upperOnly.Value(0.5f), 0.5f, 1e-6f);
    const EngineCurve lowerOnly(1.0f, 0.0f, 1.0f, 7.0f);
    EXPECT_NEAR(lowerOnly.Value(0.5f), 0.5f, 1e-6f);
    // At a crossover of 1 the last value wins over the crossover value.
    EXPECT_NEAR(lowerOnly.Value(1.0f), 7.0f, 1e-6f);
}
