#include "game_engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine3d {
namespace {

// De Boor's algorithm for a B-spline of degree p, written out on its own:
// the value at x in [knots[k], knots[k+1]) from the p + 1 control points
// before it.  A key's value is the control point of the B-spline that starts
// one knot earlier than the key's time, so control point i is points[i + 1].
double DeBoor(int k, double x, const std::vector<double>& knots, const std::vector<double>& points,
              int p) {
    std::vector<double> d(size_t(p) + 1);
    for (int j = 0; j <= p; ++j) {
        d[size_t(j)] = points[size_t(j + k - p + 1)];
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const double alpha = (x - knots[size_t(j + k - p)]) /
                                 (knots[size_t(j + 1 + k - r)] - knots[size_t(j + k - p)]);
            d[size_t(j)] = (1.0 - alpha) * d[size_t(j - 1)] + alpha * d[size_t(j)];
        }
    }
    return d[size_t(p)];
}

TEST(AnimationCurveTest, QuadraticAndCubicKernelsAgreeWithDeBoor) {
    // Uneven knots and three components a key.
    const std::vector<double> knots = {0.0, 0.3, 0.45, 1.1, 1.6, 2.0, 2.9, 3.3};
    const float times[8] = {0.0f, 0.3f, 0.45f, 1.1f, 1.6f, 2.0f, 2.9f, 3.3f};
    float values[24];
    std::vector<double> points[3];
    for (int i = 0; i < 8; ++i) {
        for (int c = 0; c < 3; ++c) {
            const float v = std::sin(float(i) * 1.7f + float(c)) * 4.0f + float(c);
            values[3 * i + c] = v;
            points[c].push_back(v);
        }
    }
    for (int degree : {2, 3}) {
        // The kernel for x in (t[b-1], t[b]] reads keys around b; de Boor's
        // interval is [knots[b-1], knots[b]).
        for (int b = degree; b + degree - 1 < 8; ++b) {
            for (double f : {0.05, 0.3, 0.5, 0.77, 0.99}) {
                const double x =
                    knots[size_t(b - 1)] + f * (knots[size_t(b)] - knots[size_t(b - 1)]);
                float out[3] = {};
                InterpolateCurve(degree, 3, times + b, values + 3 * b, float(x), out);
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(out[c], DeBoor(b - 1, x, knots, points[c], degree), 1e-5)
                        << "degree " << degree << " key " << b << " at " << x;
                }
            }
        }
    }
}

TEST(AnimationCurveTest, OtherKindsAndDimensionsDoNothing) {
    const float t[2] = {0, 1};
    const float v[4] = {1, 2, 3, 4};
    float out[4] = {7, 7, 7, 7};
    InterpolateCurve(4, 3, t + 1, v, 0.5f, out);
    InterpolateCurve(1, 5, t + 1, v, 0.5f, out);
    EXPECT_EQ(out[0], 7.0f);
}

AnimationKeys Keys(int order, std::vector<float> times, std::vector<float> values, int dim = 3) {
    AnimationKeys k;
    k.order = order;
    k.components = dim;
    k.kind = dim == 4 ? 1 : 0;
    k.count = int32_t(times.size());
    k.times = std::move(times);
    k.values = std::move(values);
    return k;
}

TEST(AnimationCurveTest, OutsideItsKeysANonLoopingCurveGivesTheEndKeysExactly) {
    AnimationKeys k =
        Keys(2, {0.2f, 0.5f, 0.9f, 1.4f}, {1.25f, 2, 3, 7, 8, 9, -1, -2, -3, 4, 5, 6});
    float out[3];
    for (float x : {-3.0f, 0.0f, 0.2f}) {
        k.Evaluate(x, false, out);
        EXPECT_EQ(out[0], 1.25f);
        EXPECT_EQ(out[2], 3.0f);
    }
    for (float x : {1.41f, 9.0f}) {
        k.Evaluate(x, false, out);
        EXPECT_EQ(out[0], 4.0f);
        EXPECT_EQ(out[2], 6.0f);
    }
    // Sampling right at a key with duplicate times divides by nothing.
    AnimationKeys same = Keys(2, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    same.Evaluate(0.5f, false, out);
    EXPECT_TRUE(std::isfinite(out[0]));
}

TEST(AnimationCurveTest, AStepCurveGivesTheFirstKeyAtOrAfterTheTime) {
    AnimationKeys k = Keys(0, {0.0f, 1.0f, 2.0f}, {10, 0, 0, 20, 0, 0, 30, 0, 0});
    float out[3];
    const std::pair<float, float> cases[] = {{0.5f, 20}, {1.0f, 20}, {1.01f, 30}, {2.0f, 30}};
    for (auto [x, expect] : cases) {
        k.Evaluate(x, false, out);
        EXPECT_EQ(out[0], expect) << x;
    }
}

TEST(AnimationCurveTest, ALoopingCurveNearItsEndBlendsIntoItsFirstKeys) {
    // The last key repeats the first: one cycle of 0 -> 10 -> 0 over 2 s.
    const std::vector<float> times = {0, 0.5f, 1.0f, 1.5f, 2.0f};
    const std::vector<float> values = {0, 0, 0, 5, 0, 0, 10, 0, 0, 5, 0, 0, 0, 0, 0};
    AnimationKeys looped = Keys(2, times, values);
    AnimationKeys clamped = Keys(2, times, values);
    float a[3], b[3];
    looped.Evaluate(1.95f, true, a);
    clamped.Evaluate(1.95f, false, b);
    EXPECT_NE(a[0], b[0]);
    // Across the seam the curve is continuous: just before the end and just
    // after the start agree.
    float start[3];
    AnimationKeys fresh = Keys(2, times, values);
    fresh.Evaluate(0.0001f, true, start);
    looped.Evaluate(1.9999f, true, a);
    EXPECT_NEAR(a[0], start[0], 1e-2f);
    // The window past the end takes the first keys raised by the period.
    CurveView view{2, 5, 3, times.data(), values.data()};
    CurveWindow window;
    GatherCurveWindow(view, 4, &view, &view, window);
    ASSERT_TRUE(window.copied);
    EXPECT_FLOAT_EQ(window.times[0], 2.0f);  // key 0 + 2.0
    EXPECT_FLOAT_EQ(window.times[1], 2.5f);  // key 1 + 2.0
    EXPECT_FLOAT_EQ(window.values[3], 5.0f);
    EXPECT_FLOAT_EQ(window.times[-2], 1.0f);
    // A window inside the curve is used in place.
    GatherCurveWindow(view, 2, nullptr, nullptr, window);
    EXPECT_FALSE(window.copied);
    EXPECT_EQ(window.times, times.data() + 2);
}

TEST(AnimationCurveTest, OppositeRotationKeysEvaluateToTheSameRotation) {
    const float s = std::sqrt(0.5f);
    AnimationKeys k = Keys(2, {0, 0.5f, 1.0f}, {0, 0, s, s, 0, 0, -s, -s, 0, 0, s, s}, 4);
    for (float x : {0.1f, 0.3f, 0.5f, 0.75f, 0.95f}) {
        float q[4];
        k.Evaluate(x, false, q);
        EXPECT_NEAR(q[2], s, 1e-5f) << x;
        EXPECT_NEAR(q[3], s, 1e-5f) << x;
    }
}

TEST(AnimationCurveTest, GoingBackInTimeSearchesFromTheFirstKeyAgain) {
    const std::vector<float> times = {0, 0.25f, 0.5f, 0.75f, 1.0f};
    const std::vector<float> values = {0, 0, 0, 1, 2, 3, 4, 1, 0, 2, 2, 2, 9, 9, 9};
    AnimationKeys used = Keys(2, times, values);
    AnimationKeys fresh = Keys(2, times, values);
    float a[3], b[3];
    used.Evaluate(0.9f, false, a);
    used.Evaluate(0.1f, false, a);
    fresh.Evaluate(0.1f, false, b);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
    EXPECT_EQ(used.cursor, fresh.cursor);
}

TEST(AnimationCurveTest, KeysWithoutTimesStandForTheirFirstValue) {
    AnimationKeys k = Keys(2, {}, {3, 4, 5, 6, 7, 8});
    k.count = 2;
    float out[3];
    k.Evaluate(0.7f, true, out);
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[2], 5.0f);
}

}  // namespace
}  // namespace engine3d
