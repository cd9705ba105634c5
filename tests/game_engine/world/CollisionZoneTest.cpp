/*
 * Checks a zone that collects world triangles around a query point and answers ground questions
 * from that collection. A test fills a triangle set the universe points at, gives the zone a
 * region with a radius and a tolerance, and calls Acquire; height, flatness and orientation
 * queries then work on what was gathered. Acquire returns true only when it gathered anew, so a
 * test that changes the world but not the point has to clear the zone first.
 */
#include <gtest/gtest.h>

#include <array>

#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"

using namespace engine3d;

namespace {

class CollisionZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The universe is given the set while it is still empty; triangles that the tests add to
        // objects later are found through the same address.
        universe.SetWorld("map01", nullptr, nullptr, &objects, nullptr);
        zone.SetState(0x22);  // the object structure, no generic ground
    }
    void Arm(float radius = 1.0f, float tolerance = 2.0f) {
        zone.SetAcquireRegion({-50, -50, -50}, {50, 50, 50}, radius, tolerance);
    }
    // n small upward triangles near the origin.
    void AddFloorTriangles(TriangleSet& set, int n) {
        for (int i = 0; i < n; ++i) {
            // Ten to a row, 2 apart: triangle 13 starts at (6, 2). The corners run
            // counterclockwise seen from above, which makes the normals point up.
            const float x = float(i % 10) * 2.0f, y = float(i / 10) * 2.0f;
            set.Add({x, y, 0}, {x + 1.5f, y, 0}, {x, y + 1.5f, 0});
        }
    }

    Universe universe{{}};
    TriangleSet objects;
    CollisionZone zone{&universe};
};

TEST_F(CollisionZoneTest, WithoutARegionItNeverGathers) {
    AddFloorTriangles(objects, 3);
    EXPECT_FALSE(zone.Acquire({0, 0, 0}));
    EXPECT_EQ(zone.GetTriangleCount(), 0);
    EXPECT_EQ(zone.GetLastQueryLocation(), (Vector3d{0, 0, 0}));
}

TEST_F(CollisionZoneTest, GathersOnlyAfterLeavingTheReacquireCylinder) {
    AddFloorTriangles(objects, 3);
    Arm(1.0f, 2.0f);
    EXPECT_TRUE(zone.Acquire({0, 0, 0}));
    EXPECT_TRUE(zone.IsDirty());
    int32_t count = 0;
    EXPECT_NE(zone.GetWorld(count), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(zone.IsDirty());
    // 0.5 sideways is inside the radius of 1, and 1.5 upwards is inside the tolerance of 2, so
    // neither gathers. A sideways distance of exactly the radius already counts as outside.
    EXPECT_FALSE(zone.Acquire({0.5f, 0, 0}));
    EXPECT_FALSE(zone.Acquire({0, 0, 1.5f}));
    EXPECT_TRUE(zone.Acquire({1.0f, 0, 0}));
    zone.Clear();
    EXPECT_TRUE(zone.Acquire({1.0f, 0, 0}));
}

TEST_F(CollisionZoneTest, OwnedArraysGrowInStepsOf64) {
    struct Case {
        int triangles;
        int32_t capacity;
    };
    // 100 triangles would fit into 128, but 192 is expected, so the arrays grow before they are
    // full. The smallest count comes last to show that capacity is not carried over from a larger
    // gathering.
    const Case cases[] = {{100, 192}, {120, 192}, {90, 128}};
    Arm();
    for (const Case& c : cases) {
        TriangleSet set;
        AddFloorTriangles(set, c.triangles);
        universe.SetWorld("map01", nullptr, nullptr, &set, nullptr);
        // The query point is the same in each case; without Clear it would still be inside the
        // cylinder and the old triangles would stay.
        zone.Clear();
        ASSERT_TRUE(zone.Acquire({0, 0, 0}));
        EXPECT_EQ(zone.GetTriangleCount(), c.triangles);
        EXPECT_EQ(zone.GetCapacity(), c.capacity) << c.triangles;
    }
}

TEST_F(CollisionZoneTest, SmallEdgesDropOnlyWithTheirBit) {
    objects.Add({0, 0, 0}, {0.9f, 0, 0}, {0, 2, 0});
    Arm();
    ASSERT_TRUE(zone.Acquire({0, 0, 0}));
    EXPECT_EQ(zone.GetTriangleCount(), 1);
    // A change of state makes the next Acquire gather again although the point has not moved.
    zone.SetState(0x22 | zoneflag::kNoSmall);
    ASSERT_TRUE(zone.Acquire({0, 0, 0}));
    EXPECT_EQ(zone.GetTriangleCount(), 0);
}

TEST_F(CollisionZoneTest, GroundIsTheFloorNearestTheQueryHeight) {
    objects.AddQuad({-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0});
    objects.AddQuad({-5, -5, 10}, {5, -5, 10}, {5, 5, 10}, {-5, 5, 10});
    Arm();
    ASSERT_TRUE(zone.Acquire({0, 0, 0}));
    // The nearest floor may lie above the point: from 9 the upper one is 1 away and the lower one
    // 9. From 3 the lower one wins, 3 against 7. Off both quads the answer is 0, which looks the
    // same as a floor at that height.
    EXPECT_EQ(zone.GetGroundZ({1, 1, 9}), 10.0f);
    EXPECT_EQ(zone.GetGroundZ({1, 1, 3}), 0.0f);
    EXPECT_EQ(zone.GetGroundZ({20, 1, 3}), 0.0f);
    int32_t count = 0;
    EXPECT_TRUE(zone.IsFlatSurface({1, 1, 0.2f}, 0.5f, count, 0.01f));
    EXPECT_EQ(count, 2);  // the quad's two triangles
}

TEST(CollisionZoneGround, NormalsOfFivePercentOrLessAreNotGround) {
    struct Case {
        float z;
        bool ground;
    };
    const Case cases[] = {
        {0.05f, false}, {0.0501f, true}, {0.0f, false}, {-1.0f, false}, {1.0f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CollisionZone::CountsAsGround({0, 0, c.z}), c.ground) << c.z;
    }
}

TEST_F(CollisionZoneTest, AWallUnderThePointIsNotGround) {
    objects.Add({0, -5, 0}, {0.01f, -5, 10}, {0.01f, 5, 10});  // nearly vertical
    Arm();
    ASSERT_TRUE(zone.Acquire({0, 0, 0}));
    // The wall is gathered, so it is FindGround that turns it down: its normal has a z of only
    // about 0.001.
    ASSERT_EQ(zone.GetTriangleCount(), 1);
    float h = 0;
    Vector3d n;
    EXPECT_FALSE(zone.FindGround({0.005f, 0, 20}, h, n));
}

TEST_F(CollisionZoneTest, TheGroundTurnsABodyStandingOnIt) {
    // A flat floor, and a slope of 45 degrees rising towards +x.
    objects.AddQuad({-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0});
    objects.AddQuad({15, -5, -5}, {25, -5, 5}, {25, 5, 5}, {15, 5, -5});
    zone.SetAcquireRegion({-50, -50, -50}, {50, 50, 50}, 1.0f, 2.0f);
    ASSERT_TRUE(zone.Acquire({0, 0, 0}));
    struct Case {
        const char* name;
        Vector3d at;
        int32_t yaw;
        float height;
        std::array<int32_t, 3> angles;
    };
    // A full turn is 16384, so 45 degrees are 2048 and a yaw of 4096 is a quarter turn. Facing
    // across the slope gives 4096 + 16384 = 20480 and moves the tilt from the second angle to the
    // first.
    const Case cases[] = {
        {"flat keeps the yaw", {1, 1, 0.5f}, 1000, 0, {0, 0, 1000}},
        // Up the slope the body pitches; the facing is measured from the
        // slope's direction, so it is not wrapped back into one turn.
        {"facing up the slope", {20, 0, 1}, 0, 0, {0, -2048, 16384}},
        {"across the slope", {20, 0, 1}, 4096, 0, {-2048, 0, 20480}},
        {"nothing under it", {40, 0, 1}, 0, 0, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        // The 7s show whether the angles were written; with nothing underneath they must come back
        // untouched.
        int32_t angles[3] = {7, 7, 7};
        EXPECT_NEAR(zone.GetGroundZAndOrientation(c.at, angles, c.yaw), c.height, 1e-4f) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(angles[i], c.angles[size_t(i)]) << c.name << " angle " << i;
        }
    }
}

TEST_F(CollisionZoneTest, DebugDrawingShowsEveryKeptShape) {
    AddFloorTriangles(objects, 3);
    Arm();
    ASSERT_TRUE(zone.Acquire({0, 0, 0}));
    WireTrianglePool wires;
    zone.Render(wires, 0.001f);
    EXPECT_EQ(wires.GetActiveCount(), 3);

    // A sphere is 32 triangles and a box 12; a cylinder as the pool draws it.
    WireTrianglePool cylinderAlone;
    // The same five numbers go to OnCylinder below, so the pool itself supplies the expected
    // count.
    const float cylinder[5] = {1, 2, 3, 4, 0.5f};
    cylinderAlone.DrawWireCylinder(cylinder, 0xFFFFFF00u, 1.0f);
    zone.OnSphere({0, 0, 0}, 2, 1, 2);
    zone.OnCylinder({1, 2, 3}, 4, 0.5f, 1, 2);
    Matrix frame;
    frame.SetIdentity();
    zone.OnOrientedBox(frame, {0, 0, 0}, {1, 1, 1}, 1, 2);
    WireTrianglePool all;
    zone.Render(all, 0.001f);
    EXPECT_EQ(all.GetActiveCount(), 3 + 32 + 12 + cylinderAlone.GetActiveCount());
}

}  // namespace
