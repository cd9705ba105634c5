/*
 * Exercises a path of points in which each point has a location and an offset, and their sum is
 * the effective location used for lengths and nearest-point searches. Segment i joins points i and
 * i + 1; its lengths read -1 until ComputeLengths has run. Lengths are cached, so moving a point
 * leaves them stale until they are computed again, and several tests use that staleness to see
 * which segments an operation touched.
 */
#include "knobjects/shared/registry/ObjectPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace objectpath_test {

// Points lie at x = 0, 10, 20 and so on, so each segment is 10 long and a path of n points totals
// (n - 1) * 10. Lengths are left uncomputed.
ObjectPath MakeStraightPath(int count) {
    ObjectPath path;
    for (int i = 0; i < count; ++i) {
        path.AddPoint(Vector3d(static_cast<float>(i) * 10.0f, 0.0f, 0.0f));
    }
    return path;
}

}  // namespace objectpath_test

using objectpath_test::MakeStraightPath;

TEST(ObjectPathTest, FreshPathAndNewPointsStartUncomputed) {
    ObjectPath path;
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.GetIndex(), -1);
    EXPECT_FALSE(path.AreLengthsComputed());
    Vector3d out(9, 9, 9);
    EXPECT_EQ(path.GetFirstPoint(out), nullptr);
    EXPECT_EQ(path.GetLastPoint(out), nullptr);
    // The offset getters return the point's index, or -1 when the path is empty.
    EXPECT_EQ(path.GetFirstOffset(out), -1);
    EXPECT_EQ(path.GetLastOffset(out), -1);
    EXPECT_EQ(path.GetSegmentLength(0), -1.0f);
    path.RemoveLastPoint();  // nothing to remove
    EXPECT_EQ(path.GetPointCount(), 0);

    path.AddPoint(Vector3d(1, 2, 3));
    path.AddPoint(Vector3d(4, 5, 6));
    ASSERT_NE(path.GetLastPoint(out), nullptr);
    EXPECT_EQ(out, Vector3d(4, 5, 6));
    EXPECT_EQ(path.GetLastOffset(out), 1);
    // The call above has overwritten the (4, 5, 6) left in out by the point's offset, which is
    // zero for a new point.
    EXPECT_EQ(out, Vector3d());
    EXPECT_EQ(path.GetFirstOffset(out), 0);
    EXPECT_EQ(path.GetSegmentLength(0), -1.0f);
    EXPECT_EQ(path.GetSegmentHorizontalLength(1), -1.0f);
}

TEST(ObjectPathTest, IndexChecksOfPointAccessors) {
    ObjectPath path = MakeStraightPath(3);
    Vector3d out;
    for (int32_t bad : {-1, 3, 100}) {
        EXPECT_FALSE(path.GetPoint(bad, out)) << bad;
        EXPECT_FALSE(path.GetPointOffset(bad, out)) << bad;
        EXPECT_EQ(path.GetSegmentLength(bad), -1.0f) << bad;
    }
    ASSERT_TRUE(path.GetPoint(2, out));
    EXPECT_EQ(out, Vector3d(20, 0, 0));
}

TEST(ObjectPathTest, LengthsUseEffectiveLocationsAndFloorShortSegments) {
    ObjectPath path;
    path.AddPoint(Vector3d(0, 0, 0));
    path.AddPoint(Vector3d(3, 4, 12));  // 13 long, 5 horizontally
    path.AddPoint(Vector3d(3, 4, 12));  // same place
    path.AddPoint(Vector3d(3, 4, 20));  // straight up
    ASSERT_TRUE(path.SetPointOffset(0, Vector3d(0, 0, 0)));
    path.ComputeLengths(true, 0);

    EXPECT_TRUE(path.AreLengthsComputed());
    EXPECT_FLOAT_EQ(path.GetSegmentLength(0), 13.0f);
    EXPECT_FLOAT_EQ(path.GetSegmentHorizontalLength(0), 5.0f);
    // Coincident points would give a length of 0; the stored value is raised to 0.01. The floor
    // applies to the horizontal length separately, as the vertical segment 2 shows with 8 and
    // 0.01.
    EXPECT_FLOAT_EQ(path.GetSegmentLength(1), 0.01f);
    EXPECT_FLOAT_EQ(path.GetSegmentHorizontalLength(1), 0.01f);
    EXPECT_FLOAT_EQ(path.GetSegmentLength(2), 8.0f);
    EXPECT_FLOAT_EQ(path.GetSegmentHorizontalLength(2), 0.01f);
    EXPECT_EQ(path.GetSegmentLength(3), -1.0f);  // no segment after the last point
    // The total adds the raw lengths: the coincident pair adds 0.
    EXPECT_FLOAT_EQ(path.GetTotalLength(), 21.0f);

    // An offset moves the effective location; a single segment recompute
    // leaves the total alone.
    ASSERT_TRUE(path.SetPointOffset(1, Vector3d(-3, -4, 0)));
    path.ComputeLengths(false, 0);
    EXPECT_FLOAT_EQ(path.GetSegmentLength(0), 12.0f);
    EXPECT_FLOAT_EQ(path.GetSegmentHorizontalLength(0), 0.01f);
    EXPECT_FLOAT_EQ(path.GetTotalLength(), 21.0f);
    // Out-of-range single segments are ignored.
    path.ComputeLengths(false, 3);
    path.ComputeLengths(false, -1);
    EXPECT_EQ(path.GetSegmentLength(3), -1.0f);
}

TEST(ObjectPathTest, RemovingAPointOfAComputedPathRecomputesOnlyTheSegmentBefore) {
    ObjectPath path = MakeStraightPath(6);
    path.ComputeLengths(true, 0);
    // Moving point 1 without recomputing leaves segment 0 stale, which shows
    // that removal touches segment 2 only.
    ASSERT_TRUE(path.SetPointOffset(1, Vector3d(0, 5, 0)));
    path.RemovePoint(3);

    ASSERT_EQ(path.GetPointCount(), 5);
    Vector3d out;
    ASSERT_TRUE(path.GetPoint(3, out));
    EXPECT_EQ(out, Vector3d(40, 0, 0));
    // With the point at x = 30 gone, segment 2 runs from 20 to 40. Segment 0 would be about 11.18
    // if it were recomputed with the offset, so the 10 below proves it was left alone.
    EXPECT_FLOAT_EQ(path.GetSegmentLength(2), 20.0f);
    EXPECT_FLOAT_EQ(path.GetSegmentLength(0), 10.0f);
    EXPECT_FLOAT_EQ(path.GetTotalLength(), 50.0f);

    path.RemovePoint(7);  // outside: nothing
    path.RemovePoint(-1);
    EXPECT_EQ(path.GetPointCount(), 5);
}

TEST(ObjectPathTest, RemovingTheLastPointLeavesNoSegmentBehind) {
    ObjectPath path = MakeStraightPath(3);
    path.ComputeLengths(true, 0);
    path.RemovePoint(2);
    EXPECT_EQ(path.GetPointCount(), 2);
    EXPECT_FLOAT_EQ(path.GetSegmentLength(0), 10.0f);
    // Point 1 is now the last one, and the length it held for its former segment must not remain
    // readable.
    EXPECT_EQ(path.GetSegmentLength(1), -1.0f);
    EXPECT_EQ(path.GetSegmentHorizontalLength(1), -1.0f);

    path.RemovePoint(0);
    path.RemoveLastPoint();
    EXPECT_EQ(path.GetPointCount(), 0);
}

TEST(ObjectPathTest, NearestPointPrefersTheLaterOnTies) {
    ObjectPath empty;
    float distance = 0.0f;
    // An empty path still answers index 0, which names no point there; kNoDistance is what tells
    // the caller that nothing was found.
    EXPECT_EQ(empty.FindNearestPoint(Vector3d(1, 1, 1), distance), 0);
    EXPECT_EQ(distance, ObjectPath::kNoDistance);

    ObjectPath path = MakeStraightPath(4);  // x = 0, 10, 20, 30
    EXPECT_EQ(path.FindNearestPoint(Vector3d(12, 0, 0), distance), 1);
    // Distances are squared: from 12 to 10 gives 4, not 2.
    EXPECT_FLOAT_EQ(distance, 4.0f);
    // 15 is equally far from points 1 and 2, 25 squared each, and the later one wins.
    EXPECT_EQ(path.FindNearestPoint(Vector3d(15, 0, 0), distance), 2);
    EXPECT_FLOAT_EQ(distance, 25.0f);
    // Offsets count: point 3 moved next to the query.
    ASSERT_TRUE(path.SetPointOffset(3, Vector3d(-29, 0, 1)));
    // Point 3 counts as (1, 0, 1), at squared distance 1. Point 0 is equally near, so this is a
    // tie as well, and the later index is returned.
    EXPECT_EQ(path.FindNearestPoint(Vector3d(1, 0, 0), distance), 3);
    EXPECT_FLOAT_EQ(distance, 1.0f);
}

TEST(ObjectPathTest, ClearEmptiesThePath) {
    ObjectPath path = MakeStraightPath(4);
    path.Clear();
    EXPECT_EQ(path.GetPointCount(), 0);
    Vector3d out;
    EXPECT_EQ(path.GetFirstPoint(out), nullptr);
    // A cleared path can be filled again from index 0.
    path.AddPoint(Vector3d(1, 0, 0));
    EXPECT_EQ(path.GetPointCount(), 1);
}
