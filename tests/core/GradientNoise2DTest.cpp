/*
 * The tests check properties of the noise field instead of stored sample values: zeros on the
 * lattice, a period of 1024, dependence on the seed and a zero result for unusable input. Noise
 * gives a single layer at a point, Sum adds the octaves and changes the point it is given, and
 * Evaluate takes plain coordinates and returns the same sum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/GradientNoise2D.h"

TEST(GradientNoise2D, ZeroAtLatticePoints) {
    GradientNoise2D noise(1, 1.0f, 1.0f, 1234);
    // At a whole-number point the offset to the nearest corner is zero, and so is its product with
    // the gradient there. The result is therefore exactly 0, whatever the seed.
    for (float x : {-3.0f, 0.0f, 1.0f, 17.0f, 1023.0f}) {
        for (float y : {-8.0f, 0.0f, 5.0f, 600.0f}) {
            const float p[2] = {x, y};
            EXPECT_EQ(noise.Noise(p), 0.0f) << x << "," << y;
        }
    }
}

TEST(GradientNoise2D, RepeatsEvery1024Units) {
    GradientNoise2D noise(1, 1.0f, 1.0f, 99);
    bool anyNonZero = false;
    // Quarter steps are exact in single precision at both places.
    for (float x = 0.25f; x < 8.0f; x += 1.75f) {
        for (float y = 0.5f; y < 8.0f; y += 2.25f) {
            const float here[2] = {x, y};
            const float right[2] = {x + 1024.0f, y};
            const float up[2] = {x, y + 1024.0f};
            const float value = noise.Noise(here);
            anyNonZero = anyNonZero || value != 0.0f;
            EXPECT_EQ(noise.Noise(right), value);
            EXPECT_EQ(noise.Noise(up), value);
            EXPECT_LE(std::fabs(value), 1.0f);
        }
    }
    // Guards against a field that is zero throughout, which would pass the comparisons above.
    // Single zeros are expected, as the sample (2, 5) lies on the lattice.
    EXPECT_TRUE(anyNonZero);
}

TEST(GradientNoise2D, SameSeedSameFieldOtherSeedOtherField) {
    GradientNoise2D a(4, 0.01f, 2.0f, 7), b(4, 0.01f, 2.0f, 7), c(4, 0.01f, 2.0f, 8);
    int differences = 0;
    for (int i = 0; i < 20; ++i) {
        const float x = 13.3f * static_cast<float>(i), y = 7.9f * static_cast<float>(i);
        EXPECT_EQ(a.Evaluate(x, y), b.Evaluate(x, y));
        // Adds 1 where the seeds disagree. One difference is enough, since at i = 0 the point is
        // the origin, where both fields are zero.
        differences += a.Evaluate(x, y) != c.Evaluate(x, y);
    }
    EXPECT_GT(differences, 0);
}

TEST(GradientNoise2D, SumScalesThePointInPlace) {
    GradientNoise2D noise(3, 0.5f, 1.0f, 5);
    // Sum writes to this array, so a second call would need fresh coordinates. Here 10 becomes 5
    // by the frequency and 40 after three doublings.
    float point[2] = {10.0f, 20.0f};
    const float sum = noise.Sum(point);
    // Scaled by the frequency, then doubled after each of the three octaves.
    EXPECT_EQ(point[0], 10.0f * 0.5f * 8.0f);
    EXPECT_EQ(point[1], 20.0f * 0.5f * 8.0f);
    EXPECT_EQ(noise.Evaluate(10.0f, 20.0f), sum);

    GradientNoise2D none(0, 1.0f, 1.0f, 5);
    EXPECT_EQ(none.Evaluate(0.3f, 0.7f), 0.0f);
}

TEST(GradientNoise2D, PointsOutsideTheIntegerRangeGiveZero) {
    GradientNoise2D noise(1, 1.0f, 1.0f, 5);
    // 3e9 lies above 2147483647, the largest 32-bit int. Converting such a float, or a NaN, to int
    // is undefined in C++, so the value has to be caught before that.
    const float huge[2] = {3e9f, 0.5f};
    const float nan[2] = {std::nanf(""), 0.5f};
    EXPECT_EQ(noise.Noise(huge), 0.0f);
    EXPECT_EQ(noise.Noise(nan), 0.0f);
}
