/*
 * Checks how a curve lookup turns a scaled value into a table index.
 */
#include "game_engine/resources/LODCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine3d {
namespace {

TEST(LODCurveTest, LookupTruncatesAndHoldsToTheTable) {
    LODCurve curve;
    curve.scale = 0.5f;
    for (int i = 0; i < LODCurve::kEntries; ++i) {
        // Each entry holds its own index, so the result shows which was read: 509.8 * 0.5 = 254.9
        // gives 254, not 255.
        curve.levels[size_t(i)] = i;
    }
    const struct {
        float value;
        int32_t entry;
    } cases[] = {{-3.0f, 0}, {601.4f, 255}, {509.8f, 254}, {0.0f, 0},
                 {3.9f, 1},  {1e30f, 255},  {NAN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(curve.Lookup(c.value), c.entry) << c.value;
    }
}

}  // namespace
}  // namespace engine3d
