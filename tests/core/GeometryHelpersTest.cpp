#include <gtest/gtest.h>

#include "core/math/BoundingVolume.h"
#include "core/math/Plane.h"
#include "core/math/Quaternion.h"
#include "core/math/Rotation.h"

namespace {

void ExpectQuaternion(const Quaternion& q, float x, float y, float z, float w) {
    EXPECT_NEAR(q.x, x, 1e-6f);
    EXPECT_NEAR(q.y, y, 1e-6f);
    EXPECT_NEAR(q.z, z, 1e-6f);
    EXPECT_NEAR(q.w, w, 1e-6f);
}

BoundingBox GeometryTestBox(float x0, float y0, float z0, float x1, float y1, float z1) {
    BoundingBox b;
    b.min[0] = x0, b.min[1] = y0, b.min[2] = z0;
    b.max[0] = x1, b.max[1] = y1, b.max[2] = z1;
    return b;
}

TEST(GeometryHelpersTest, PlaneThroughThreePoints) {
    // The normal is the unit vector of (b - c) x (a - b).
    const Plane down = Plane::FromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_EQ(down.normal.x, 0.0f);
    EXPECT_EQ(down.normal.y, 0.0f);
    EXPECT_EQ(down.normal.z, -1.0f);
    EXPECT_EQ(down.d, 2.0f);
    EXPECT_EQ(down.inverseZ, 1.0f);
    EXPECT_EQ(down.Value({5, 5, 2}), 0.0f);
    // The same corners the other way round face up.
    const Plane up = Plane::FromPoints({0, 1, 2}, {1, 0, 2}, {0, 0, 2});
    EXPECT_EQ(up.normal.z, 1.0f);
    EXPECT_EQ(up.d, -2.0f);
    EXPECT_EQ(up.inverseZ, -1.0f);
    // A height over the plane: its value times -1 / normal z.
    const Plane slope = Plane::FromPoints({0, 0, 0}, {0, 1, 0}, {1, 0, 1});
    EXPECT_NEAR(slope.normal.Length(), 1.0f, 1e-6f);
    EXPECT_GT(slope.normal.z, 0.0f);
    EXPECT_NEAR(slope.Value({3, 7, 0}) * slope.inverseZ, 3.0f, 1e-5f);
    // An upright plane has no height term; three points on a line, no normal.
    EXPECT_EQ(Plane::FromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1}).inverseZ, 0.0f);
    const Plane line = Plane::FromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(line.normal.x, 0.0f);
    EXPECT_EQ(line.normal.y, 0.0f);
    EXPECT_EQ(line.normal.z, 0.0f);
    EXPECT_EQ(line.d, 0.0f);
    EXPECT_EQ(line.inverseZ, 0.0f);
}

TEST(GeometryHelpersTest, MatrixToQuaternionTakesBothPaths) {
    Matrix m;
    m.SetIdentity();
    Quaternion q;
    MatrixToQuaternion(q, m);
    ExpectQuaternion(q, 0, 0, 0, 1);
    // Half a turn about z: the trace is -1, so the largest diagonal (z) leads.
    m.m[0][0] = -1, m.m[1][1] = -1, m.m[2][2] = 1;
    MatrixToQuaternion(q, m);
    ExpectQuaternion(q, 0, 0, 1, 0);
}

TEST(GeometryHelpersTest, LerpFlipsTheOppositeQuaternion) {
    const Quaternion q{0.5f, 0.5f, 0.5f, 0.5f};
    const Quaternion minus{-0.5f, -0.5f, -0.5f, -0.5f};
    ExpectQuaternion(Quaternion::Lerp(q, minus, 0.5f), 0.5f, 0.5f, 0.5f, 0.5f);
    // Not normalised: two quarter turns blend to a shorter quaternion.
    const Quaternion a{0, 0, 0, 1};
    const Quaternion b{0, 0, 1, 0};
    ExpectQuaternion(Quaternion::Lerp(a, b, 0.5f), 0, 0, 0.5f, 0.5f);
}

TEST(GeometryHelpersTest, QuaternionAnglesMatchTheMatrixAngles) {
    Matrix m;
    m.SetRotationAngles(1000, 2000, 3000);
    Quaternion q;
    MatrixToQuaternion(q, m);
    int32_t a0, a1, a2, b0, b1, b2;
    q.GetAngles(a0, a1, a2);
    m.GetAngles(b0, b1, b2);
    EXPECT_NEAR(a0, b0, 2);
    EXPECT_NEAR(a1, b1, 2);
    EXPECT_NEAR(a2, b2, 2);
}

TEST(GeometryHelpersTest, DirectionToAnglesTruncates) {
    int32_t angles[3];
    DirectionToAngles(0, 0, 0, angles);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], -4095);
    EXPECT_EQ(angles[2], 2047);
    // Facing -y: -4095.9998 truncates to -4095, one unit short of the
    // three-quarter turn once masked.
    DirectionToAngles(0, -2, 0, angles);
    EXPECT_EQ(angles[1], 0);
    EXPECT_EQ(angles[2], 12289);
}

TEST(GeometryHelpersTest, BoxesGrowAndOverlap) {
    BoundingBox box;
    box.SetEmpty();
    box.Extend(1, 2, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.min[i], float(i + 1));
        EXPECT_EQ(box.max[i], float(i + 1));
    }
    const BoundingBox unit = GeometryTestBox(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(unit.Overlaps(GeometryTestBox(1, 0, 0, 2, 1, 1)));
    EXPECT_FALSE(unit.Overlaps(GeometryTestBox(1.001f, 0, 0, 2, 1, 1)));
    EXPECT_FALSE(unit.Overlaps(GeometryTestBox(0, 0, -2, 1, 1, -0.001f)));

    Matrix m;
    m.SetRotationAngles(0, 0, 4096);  // a quarter turn about z
    m.SetTranslation({10, 0, 0});
    BoundingBox moved;
    moved.FromTransformedBox(m, GeometryTestBox(0, 0, 0, 2, 1, 1));
    EXPECT_NEAR(moved.max[0] - moved.min[0], 1.0f, 1e-5f);
    EXPECT_NEAR(moved.max[1] - moved.min[1], 2.0f, 1e-5f);
    EXPECT_NEAR(moved.max[2], 1.0f, 1e-5f);
}

}  // namespace
