/*
 * Checks the solver that finds the launch velocities for hitting a point at a given speed under
 * gravity. It returns the number of solutions and fills a low and a high arc. Results are judged
 * by independent physics: the closed form for level ground, or the height of the flight path above
 * the target's horizontal position. Inputs without a solution must return 0 and leave both outputs
 * as they were.
 */
#include "core/math/BallisticAim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// Angle above the horizontal in degrees, negative when pointing down. Using atan2 keeps it defined
// for a vertical vector, where the horizontal part is 0.
double Elevation(const Vector3d& v) {
    return std::atan2(v.z, std::hypot(v.x, v.y)) * kDegrees;
}

// Where a shot fired at velocity v from start is after covering the
// horizontal distance to target: its height there must be the target's.
double HeightAtTarget(const Vector3d& start, const Vector3d& target, const Vector3d& v, double g) {
    const double d = std::hypot(target.x - start.x, target.y - start.y);
    // Horizontal speed is constant in flight, so it alone gives the time. It must not be 0, which
    // rules out vertical shots.
    const double t = d / std::hypot(v.x, v.y);
    return start.z + v.z * t - 0.5 * g * t * t;
}

TEST(BallisticAim, LevelTargetMatchesTheClosedForm) {
    const Vector3d start(10.0f, -20.0f, 5.0f);
    const Vector3d target(10.0f, 480.0f, 5.0f);  // 500 north, same height
    Vector3d low;
    Vector3d high;
    ASSERT_EQ(SolveBallisticAim(start, target, 100.0f, 9.8f, low, high), 2);
    // Range on level ground: sin(2 theta) = g d / v^2.
    const double flat = 0.5 * std::asin(9.8 * 500.0 / (100.0 * 100.0)) * kDegrees;
    EXPECT_NEAR(Elevation(low), flat, 1e-3);
    // A fixed number beside the formula: 9.8 * 500 / 10000 = 0.49, whose arcsine is 29.34 degrees,
    // and half of that is 14.67. The high arc is the complement, 75.33.
    EXPECT_NEAR(Elevation(low), 14.67, 0.01);
    EXPECT_NEAR(Elevation(high), 90.0 - flat, 1e-3);
    for (const Vector3d& v : {low, high}) {
        EXPECT_NEAR(v.Length(), 100.0f, 1e-3f);
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);  // heading straight at the target
        EXPECT_GT(v.y, 0.0f);
    }
}

TEST(BallisticAim, RaisedAndLoweredTargetsAreHitByBothArcs) {
    // The horizontal distances are 500, about 206 and 5, with targets both above and below the
    // start and in different quadrants.
    const struct {
        Vector3d target;
        float speed;
        float gravity;
    } cases[] = {
        {{300.0f, 400.0f, 60.0f}, 120.0f, 9.8f},
        {{-200.0f, 50.0f, -80.0f}, 70.0f, 9.8f},
        {{3.0f, -4.0f, 1.0f}, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        Vector3d low;
        Vector3d high;
        ASSERT_EQ(SolveBallisticAim(Vector3d(), c.target, c.speed, c.gravity, low, high), 2)
            << c.target.x;
        EXPECT_LT(Elevation(low), Elevation(high));
        // The allowance grows with the height to absorb single precision rounding: 0.07 for a
        // target at 60, and 0.01 as the floor near 0.
        const double tolerance = 1e-3 * std::fabs(c.target.z) + 1e-2;
        EXPECT_NEAR(HeightAtTarget(Vector3d(), c.target, low, c.gravity), c.target.z, tolerance);
        EXPECT_NEAR(HeightAtTarget(Vector3d(), c.target, high, c.gravity), c.target.z, tolerance);
    }
}

// At speed 100 the level reach is 10000 / 9.8, about 1020, so 2000 is too far. Targets straight
// above or at the start have no horizontal distance to give a heading. NaN needs its own cases
// because every ordered comparison with it is false, so a test such as speed <= 0 does not catch
// it.
TEST(BallisticAim, NoSolutionLeavesTheOutputsAlone) {
    const Vector3d level(500.0f, 0.0f, 0.0f);
    const struct {
        const char* why;
        Vector3d target;
        float speed;
        float gravity;
    } cases[] = {
        {"out of reach", {2000.0f, 0.0f, 0.0f}, 100.0f, 9.8f},
        {"speed 0", level, 0.0f, 9.8f},
        {"no gravity", level, 100.0f, 0.0f},
        {"negative gravity", level, 100.0f, -9.8f},
        {"straight above", {0.0f, 0.0f, 50.0f}, 100.0f, 9.8f},
        {"the start itself", {0.0f, 0.0f, 0.0f}, 100.0f, 9.8f},
        {"NaN speed", level, NAN, 9.8f},
        {"NaN gravity", level, 100.0f, NAN},
        {"NaN target", {NAN, 0.0f, 0.0f}, 100.0f, 9.8f},
    };
    for (const auto& c : cases) {
        // Different marks in the two vectors also reveal a swap or a write to only one of them.
        Vector3d low(7.0f, 7.0f, 7.0f);
        Vector3d high(8.0f, 8.0f, 8.0f);
        EXPECT_EQ(SolveBallisticAim(Vector3d(), c.target, c.speed, c.gravity, low, high), 0)
            << c.why;
        EXPECT_EQ(low, Vector3d(7.0f, 7.0f, 7.0f)) << c.why;
        EXPECT_EQ(high, Vector3d(8.0f, 8.0f, 8.0f)) << c.why;
    }
}

TEST(BallisticAim, AtTheEdgeOfReachBothArcsMeetAt45Degrees) {
    // v^2 / g is the greatest level range.
    Vector3d low;
    Vector3d high;
    // Here 100 * 100 / 10 is exactly 1000, the distance asked for, so the root in the solution is
    // 0. The count is still 2, with both arcs equal.
    ASSERT_EQ(
        SolveBallisticAim(Vector3d(), Vector3d(1000.0f, 0.0f, 0.0f), 100.0f, 10.0f, low, high), 2);
    EXPECT_NEAR(Elevation(low), 45.0, 0.01);
    EXPECT_NEAR(Elevation(high), 45.0, 0.01);
}

}  // namespace
