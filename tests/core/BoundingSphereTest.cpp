/*
 * Checks ray, segment and closest-point geometry on shapes whose answers can be worked out by
 * hand, such as a unit sphere centred at x = 10. A query returns whether it hit and writes the
 * point through an output argument, so the tests look at both. Points are compared with a
 * tolerance, stored sizes exactly.
 */
#include <gtest/gtest.h>

#include "core/math/BoundingSphere.h"
#include "core/math/RadiusLengthVolume.h"

namespace {

void ExpectSphereNear(const Vector3d& a, const Vector3d& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

BoundingSphere UnitSphereAt(const Vector3d& centre) {
    BoundingSphere s;
    s.Set(centre, 1.0f);
    return s;
}

}  // namespace

TEST(BoundingSphere, RayHitsTheNearSide) {
    const BoundingSphere s = UnitSphereAt({10, 0, 0});
    EXPECT_EQ(s.radiusSq, 1.0f);
    Vector3d hit;
    ASSERT_TRUE(s.IntersectRay({0, 0, 0}, {1, 0, 0}, hit));
    ExpectSphereNear(hit, {9, 0, 0});
    EXPECT_FALSE(s.IntersectRay({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_FALSE(s.IntersectRay({0, 1, 0}, {1, 0, 0}, hit));  // grazing: q = 0
}

TEST(BoundingSphere, RayFromInsideIsTestedBackwards) {
    const BoundingSphere s = UnitSphereAt({0, 0, 0});
    Vector3d hit;
    ASSERT_TRUE(s.IntersectRay({0.5f, 0, 0}, {1, 0, 0}, hit));
    // Along -x from 0.5 the ray enters the sphere at x = +1 behind it.
    ExpectSphereNear(hit, {1, 0, 0});
}

TEST(BoundingSphere, SegmentLimits) {
    const BoundingSphere s = UnitSphereAt({10, 0, 0});
    Vector3d hit;
    float distanceSq = -1;
    // The limit is a squared length: the near side is 9 away and 9 * 9 = 81, so a limit of 80
    // falls short while 81 itself still counts.
    EXPECT_FALSE(s.IntersectSegment({0, 0, 0}, {1, 0, 0}, 80.0f, &hit, &distanceSq));
    ASSERT_TRUE(s.IntersectSegment({0, 0, 0}, {1, 0, 0}, 81.0f, &hit, &distanceSq));
    ExpectSphereNear(hit, {9, 0, 0});
    EXPECT_NEAR(distanceSq, 81.0f, 1e-4f);
    // Both outputs are optional; null asks for the yes or no alone.
    EXPECT_TRUE(s.IntersectSegment({0, 0, 0}, {1, 0, 0}, 100.0f, nullptr, nullptr));
    // Behind the origin.
    EXPECT_FALSE(s.IntersectSegment({20, 0, 0}, {1, 0, 0}, 1000.0f, &hit, nullptr));
    // From inside, the backwards ray's entry point is where the segment leaves.
    ASSERT_TRUE(s.IntersectSegment({10.5f, 0, 0}, {1, 0, 0}, 1000.0f, &hit, &distanceSq));
    ExpectSphereNear(hit, {11, 0, 0});
    // Leaving at 11 from 10.5 is 0.5 of travel, squared 0.25.
    EXPECT_NEAR(distanceSq, 0.25f, 1e-5f);
    ASSERT_TRUE(s.IntersectSegment({10.5f, 0, 0}, {-1, 0, 0}, 1000.0f, &hit, nullptr));
    ExpectSphereNear(hit, {9, 0, 0});
}

TEST(ClosestPointOnSegment, Cases) {
    struct Case {
        Vector3d point, start, end, expected;
        bool inside;
    };
    // The result is true when the foot of the perpendicular lies strictly between the ends. (0, 3,
    // 0) projects exactly onto the start and gives false, like the points at x = -5 and x = 15
    // that are clamped to an end.
    const Case cases[] = {
        {{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, true},
        {{-5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, false},
        {{0, 3, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, false},
        {{15, 3, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, false},
        {{7, 7, 7}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, false},  // degenerate: its start
    };
    for (const Case& c : cases) {
        // No case expects 99, so a call that returned false without writing the clamped end would
        // show up.
        Vector3d out{99, 99, 99};
        EXPECT_EQ(ClosestPointOnSegment(c.point, c.start, c.end, out), c.inside);
        ExpectSphereNear(out, c.expected);
    }
}

TEST(RadiusLengthVolume, DefaultsAndAbsoluteValues) {
    RadiusLengthVolume v;
    EXPECT_EQ(v.radius, 1.0f);
    EXPECT_EQ(v.length, 1.0f);
    v.Set({1, 2, 3}, -2.0f, -5.0f);
    EXPECT_EQ(v.radius, 2.0f);
    EXPECT_EQ(v.length, 5.0f);
    EXPECT_EQ(v.centre, Vector3d(1, 2, 3));
    v.Reset();
    EXPECT_EQ(v.radius, 1.0f);
    EXPECT_EQ(v.centre, Vector3d(0, 0, 0));
}
