/*
 * Checks the overlay's 3 x 3 transform: how turns, scales and moves combine, and when an inverse
 * exists. Translate, Rotate and Scale change the matrix in place, and the call made last acts on a
 * point first. Angles are in turns, and their sum is kept beside the matrix, so equal matrices can
 * still have different rotations.
 */
#include "knclient/ui/overlay/OverlayTransform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compares bits, not values: even 0.0 and -0.0 differ, so a rounding error of any size fails the
// test.
bool SameMatrix(const OverlayTransform& a, const OverlayTransform& b) {
    return std::memcmp(a.GetMatrix(), b.GetMatrix(), sizeof(float) * 9) == 0;
}

TEST(OverlayTransform, AQuarterTurnThereAndBackIsExactAndStaysRotated) {
    OverlayTransform start;
    start.Translate(3.0f, -7.0f);
    start.Scale(2.0f, 0.5f);
    OverlayTransform t = start;
    t.Rotate(0.25f);
    EXPECT_FALSE(SameMatrix(t, start));
    t.Rotate(-0.25f);
    EXPECT_TRUE(SameMatrix(t, start));
    // -0.25 counts as 0.75: the sum is 1, so the flag stays set.
    EXPECT_FLOAT_EQ(t.GetRotation(), 1.0f);
    EXPECT_TRUE(t.IsRotated());
}

TEST(OverlayTransform, MoreThanATurnActsAsItsRemainder) {
    OverlayTransform a;
    OverlayTransform b;
    // The whole turn is taken off the argument before it is added. The sum itself is not reduced,
    // which is why 0.25 + 0.75 stays 1 in the test above.
    a.Rotate(1.25f);
    b.Rotate(0.25f);
    EXPECT_TRUE(SameMatrix(a, b));
    EXPECT_FLOAT_EQ(a.GetRotation(), 0.25f);
    float x = 1.0f, y = 0.0f;
    a.Apply(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST(OverlayTransform, ScaleLeavesTheTranslationColumn) {
    OverlayTransform t;
    t.Translate(5.0f, 0.0f);
    t.Scale(2.0f, 3.0f);
    EXPECT_EQ(t.GetElement(0, 2), 5.0f);
    EXPECT_EQ(t.GetScaleX(), 2.0f);
    EXPECT_EQ(t.GetScaleY(), 3.0f);
    float x = 1.0f, y = 1.0f;
    t.Apply(x, y);
    // The point is scaled before it is moved: 1 * 2 + 5 = 7.
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 3.0f);
}

TEST(OverlayTransform, ASingularMatrixHasNoInverseAndLeavesTheTargetAlone) {
    OverlayTransform singular;
    singular.Scale(0.0f, 1.0f);
    OverlayTransform target;
    target.Translate(4.0f, 4.0f);
    const OverlayTransform before = target;
    // The caller must check the result: on false the target still holds its old matrix.
    EXPECT_FALSE(singular.Invert(target));
    EXPECT_TRUE(SameMatrix(target, before));
    // Out-of-range elements change nothing either.
    target.SetElement(3, 0, 9.0f);
    target.SetElement(0, -1, 9.0f);
    EXPECT_TRUE(SameMatrix(target, before));
}

TEST(OverlayTransform, TheInverseUndoesTheTransform) {
    OverlayTransform t;
    t.Translate(120.0f, -40.0f);
    t.Rotate(0.1f);
    t.Scale(1.5f, 0.75f);
    OverlayTransform inverse;
    ASSERT_TRUE(t.Invert(inverse));
    const float points[][2] = {{0, 0}, {10, 20}, {-333.5f, 812.25f}};
    for (const auto& p : points) {
        float x = p[0], y = p[1];
        t.Apply(x, y);
        inverse.Apply(x, y);
        // Both passes round in float with values in the hundreds, so an exact match cannot be
        // expected.
        EXPECT_NEAR(x, p[0], 1e-3f);
        EXPECT_NEAR(y, p[1], 1e-3f);
    }
}

}  // namespace
