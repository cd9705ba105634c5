/*
 * Tests the geometry behind ray hits and ground heights: surface normals, triangles carried into
 * world space, and the plane under a point. The hit tests fill a record by hand and call free
 * functions on it. The probe tests script one triangle in the engine, call Refresh for a point and
 * then read the height from the stored plane. The terrain tree is static state, so the probe
 * fixture clears it after its tests.
 */
#include "knclient/world/HitGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knclient/world/GroundTriangleProbe.h"

namespace hitgeometrytest {

void ExpectVector(const Vector3d& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Leaves the rest of the record at its defaults, so the hit is not a sphere hit and its matrices
// do not move the triangle.
RayTraceHit TriangleHit(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    RayTraceHit hit;
    hit.triangle[0] = a;
    hit.triangle[1] = b;
    hit.triangle[2] = c;
    return hit;
}

TEST(HitGeometryTest, NormalsOfTrianglesAndSpheres) {
    Vector3d normal(9, 9, 9);
    // The normal is (b - a) x (c - a), scaled to length 1: (1, 0, 0) x (1, 1, 0) gives +z.
    // Swapping b and c flips it.
    GetHitNormal(TriangleHit({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), normal);
    ExpectVector(normal, 0, 0, 1);
    GetHitNormal(TriangleHit({0, 0, 0}, {1, 1, 0}, {1, 0, 0}), normal);
    ExpectVector(normal, 0, 0, -1);
    // Two equal corners span no area; the result is a zero vector, not a division by zero.
    GetHitNormal(TriangleHit({2, 2, 2}, {2, 2, 2}, {5, 1, 0}), normal);
    ExpectVector(normal, 0, 0, 0);

    RayTraceHit sphere;
    sphere.sphereHit = true;
    sphere.sphereCentre = Vector3d(10, 0, 0);
    sphere.hitPosition = Vector3d(10, 0, 4);
    // A sphere hit ignores whatever triangle the record holds.
    sphere.triangle[1] = Vector3d(1, 0, 0);
    sphere.triangle[2] = Vector3d(1, 1, 0);
    GetHitNormal(sphere, normal);
    ExpectVector(normal, 0, 0, 1);
    // A hit at the centre has no direction outward, so this too gives zero.
    sphere.hitPosition = sphere.sphereCentre;
    GetHitNormal(sphere, normal);
    ExpectVector(normal, 0, 0, 0);
}

TEST(HitGeometryTest, TheTriangleGoesThroughThePartFrameThenTheObjectFrame) {
    RayTraceHit hit = TriangleHit({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    Vector3d a, b, c;
    GetHitTriangle(hit, a, b, c);
    ExpectVector(a, 1, 0, 0);

    // The part is shifted along x inside the object, which then turns a
    // quarter about z and moves: the shift turns with the object.
    hit.partMatrix.SetTranslation(Vector3d(5, 0, 0));
    hit.objectMatrix.SetRotationAngles(0, 0, 4096);
    hit.objectMatrix.SetTranslation(Vector3d(100, 0, 0));
    GetHitTriangle(hit, a, b, c);
    // The turned x axis is read back from the matrix, so the test holds for either sense of
    // rotation.
    const Vector3d turnedX = hit.objectMatrix.RotateVector(Vector3d(1, 0, 0));
    ASSERT_NEAR(std::fabs(turnedX.y), 1.0f, 1e-5f);
    // Corner a is (1, 0, 0), shifted to (6, 0, 0) before the turn; c is (0, 0, 1), shifted to (5,
    // 0, 1). Applying the object first would leave the 5 on the x axis.
    ExpectVector(a, 100 + 6 * turnedX.x, 6 * turnedX.y, 0);
    ExpectVector(c, 100 + 5 * turnedX.x, 5 * turnedX.y, 1);
}

class GroundTriangleProbeTest : public ::testing::Test {
protected:
    // Without this, a tree set by one test would still be there for the test that needs none.
    void TearDown() override { TerrainQuadTree::Set({}); }
    worldtest::ScriptedWorldEngine engine;
    GroundTriangleProbe probe;
};

TEST_F(GroundTriangleProbeTest, WithoutATerrainTreeRefreshChangesNothing) {
    // The engine has a triangle ready, so zero questions show that Refresh stops before asking.
    engine.hasTriangle = true;
    probe.triangleFound = true;
    probe.planeOffset = 3.0f;
    probe.Refresh(5.0f, 5.0f);
    EXPECT_EQ(engine.triangleQuestions, 0);
    EXPECT_TRUE(probe.triangleFound);
    EXPECT_FLOAT_EQ(probe.planeOffset, 3.0f);
}

TEST_F(GroundTriangleProbeTest, PlanesGiveHeightsAcrossTheirTriangle) {
    TerrainQuadTree::Set(worldtest::TestHandle(7));
    engine.hasTriangle = true;
    const struct {
        Vector3d corners[3];
        float x, y, height, nz;
    } cases[] = {
        {{{0, 0, 12}, {10, 0, 12}, {10, 10, 12}}, 3, 7, 12.0f, 1.0f},
        {{{0, 0, 12}, {10, 10, 12}, {10, 0, 12}}, 6, 1, 12.0f, -1.0f},
        // A slope rising 1 in 2 along x.
        {{{0, 0, 0}, {10, 0, 5}, {10, 10, 5}}, 4, 3, 2.0f, 0.894427f},
        // Collinear corners: no plane, height 0.
        {{{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}, 1, 1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            engine.triangle[i] = c.corners[i];
        }
        probe.Refresh(c.x, c.y);
        // Holds for the collinear case too: the flag says that the engine gave a triangle, not
        // that it has a usable plane.
        EXPECT_TRUE(probe.triangleFound);
        ExpectVector(engine.questionPoint, c.x, c.y, 0);
        // For the slope, (10, 0, 5) x (10, 10, 5) = (-50, 0, 100), so z is 100 / sqrt(12500) =
        // 0.894427, and the height at x = 4 is 2.
        EXPECT_NEAR(probe.planeNormal.z, c.nz, 1e-5f);
        EXPECT_NEAR(probe.HeightAt(c.x, c.y), c.height, 1e-4f);
    }
    engine.hasTriangle = false;
    probe.Refresh(1.0f, 1.0f);
    EXPECT_FALSE(probe.triangleFound);
    EXPECT_FLOAT_EQ(probe.HeightAt(1.0f, 1.0f), 0.0f);
}

TEST_F(GroundTriangleProbeTest, AHeldZoneIsGivenBackOnce) {
    // With a null zone nothing is released; after a release the handle is null, so the third call
    // does nothing either.
    probe.ReleaseZone();
    probe.collisionZone = worldtest::TestHandle(3);
    probe.ReleaseZone();
    probe.ReleaseZone();
    EXPECT_EQ(engine.Count("ReleaseCollisionZone"), 1);
    EXPECT_TRUE(probe.collisionZone.IsNull());
}

}  // namespace hitgeometrytest
