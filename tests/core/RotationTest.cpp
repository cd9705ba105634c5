/*
 * Checks the conversions between angles, matrices and quaternions by round trips and by comparing
 * separate routes to the same rotation, then checks the launch solver by putting its answers back
 * into the flight equations. Integer angles count 16384 units to a full turn, while float angles
 * are radians. Random inputs come from generators with fixed seeds, so a failing index can be
 * reproduced. The cases share two comparison helpers and no state that changes, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Rotation.h"
#include "core/math/Trajectory.h"

// Named, so its helpers never meet another test file's in a unity batch.
namespace rotationtest {
namespace {

constexpr float kPi = 3.14159265f;

void ExpectRotationNear(const Vector3d& a, const Vector3d& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation. The slerp case relies on this to pin down the sign of the result.
void ExpectSame(const Quaternion& a, const Quaternion& b, float tolerance = 1e-6f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

}  // namespace

TEST(Rotation, MatrixFromZeroAnglesIsIdentity) {
    const Matrix m = MatrixFromAngles(0.0f, 0.0f, 0.0f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
        }
    }
}

TEST(Rotation, FloatAnglesAgreeWithTheIntegerMatrix) {
    std::mt19937 rng(3);
    for (int i = 0; i < 50; ++i) {
        // The draws stay in 0..16383, one full turn, because they also index gAngleTable directly
        // below.
        const int32_t a = static_cast<int32_t>(rng() % 16384);
        const int32_t b = static_cast<int32_t>(rng() % 16384);
        const int32_t c = static_cast<int32_t>(rng() % 16384);
        Matrix expected;
        expected.SetRotationAngles(a, b, c);
        const Matrix m = MatrixFromAngles(gAngleTable[a], gAngleTable[b], gAngleTable[c]);
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(m.m[r][k], expected.m[r][k], 1e-5f);
            }
        }
    }
}

TEST(Rotation, AxisAngleMatchesTheAngleMatrix) {
    const Matrix axis = MatrixFromAxisAngle(0.7f, 0.0f, 0.0f, 1.0f);
    const Matrix angles = MatrixFromAngles(0.0f, 0.0f, 0.7f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(axis.m[r][c], angles.m[r][c], 1e-6f);
        }
    }
}

TEST(Rotation, AnglesComeBackInBothOrders) {
    std::mt19937 rng(7);
    // The second angle stays inside a quarter turn (1.5 < 1.5708) and the outer two inside a half
    // turn. There a rotation has a single angle triple; with wider ranges the way back could give
    // another triple for the same rotation and the direct comparison would fail.
    std::uniform_real_distribution<float> turn(-3.0f, 3.0f), half(-1.5f, 1.5f);
    for (int order : {kEulerOrderXYZStatic, kEulerOrderYXZRotating}) {
        for (int i = 0; i < 100; ++i) {
            EulerAngles in;
            in.x = turn(rng), in.y = half(rng), in.z = turn(rng);
            // The order travels in w as a float, since QuaternionFromEulerAngles takes no separate
            // argument for it. The way back gets the order as an argument and must store it in w
            // again.
            in.w = static_cast<float>(order);
            const Quaternion q = QuaternionFromEulerAngles(in);
            const EulerAngles out = EulerAnglesFromQuaternion(q, order);
            EXPECT_NEAR(out.x, in.x, 1e-4f) << order;
            EXPECT_NEAR(out.y, in.y, 1e-4f) << order;
            EXPECT_NEAR(out.z, in.z, 1e-4f) << order;
            EXPECT_EQ(out.w, static_cast<float>(order));
        }
    }
}

TEST(Rotation, MatrixToAnglesInvertsMatrixFromAngles) {
    const EulerAngles e = MatrixToAngles(MatrixFromAngles(0.3f, -0.4f, 1.2f));
    EXPECT_NEAR(e.x, 0.3f, 1e-5f);
    EXPECT_NEAR(e.y, -0.4f, 1e-5f);
    EXPECT_NEAR(e.z, 1.2f, 1e-5f);
}

TEST(Rotation, PoleKeepsTheSharedAxisInTheFirstAngle) {
    // Straight up: the middle angle is a quarter turn and the third is 0.
    const EulerAngles e = MatrixToAngles(MatrixFromAngles(0.5f, kPi / 2, 0.0f));
    EXPECT_NEAR(e.y, kPi / 2, 1e-3f);
    // Compared exactly: at the pole the third angle has to be a plain 0, not a small remainder of
    // the arithmetic.
    EXPECT_EQ(e.z, 0.0f);
}

TEST(Rotation, TwoVectorsBuildAnOrthonormalFrame) {
    const Matrix m = MatrixFromTwoVectors({1, 0, 0}, {0, 0, 1});
    ExpectRotationNear(m.GetRow(2), {0, 0, 1});
    ExpectRotationNear(m.GetRow(0), {1, 0, 0});
    // Row 1 is row 2 crossed with row 0: (0,0,1) x (1,0,0) = (0,1,0). Swapping the factors would
    // turn the sign and mirror the frame.
    ExpectRotationNear(m.GetRow(1), {0, 1, 0});
    // Parallel vectors give no normal: rows 0 and 1 stay zero.
    const Matrix parallel = MatrixFromTwoVectors({0, 0, 2}, {0, 0, 1});
    ExpectRotationNear(parallel.GetRow(0), {0, 0, 0});
    ExpectRotationNear(parallel.GetRow(1), {0, 0, 0});
    EXPECT_EQ(parallel.m[3][3], 1.0f);
}

TEST(Rotation, FullTurnOfUnitsGivesTheQuaternionOfZero) {
    const int32_t zero[3] = {0, 0, 0};
    const int32_t turn[3] = {16384, 16384, -16384};
    Quaternion a, b;
    EulerToQuaternionYXZ(zero, a);
    EulerToQuaternionYXZ(turn, b);
    // Tolerance 0 asks for the very same floats. Quaternions use half angles, so a full turn put
    // straight into the formula would give cos(pi) = -1 three times and end near w = -1, the
    // negated quaternion.
    ExpectSame(a, b, 0.0f);
    ExpectSame(a, Quaternion{});
}

TEST(Rotation, IntegerAnglesComeBackWithinHalfATurn) {
    std::mt19937 rng(19);
    // Half a turn in units, about 8192.
    const float limit = kPi * kAngleUnitsPerRadian;
    for (int i = 0; i < 100; ++i) {
        const int32_t angles[3] = {static_cast<int32_t>(rng() % 16384) - 8192,
                                   static_cast<int32_t>(rng() % 7000) - 3500,
                                   static_cast<int32_t>(rng() % 16384) - 8192};
        Quaternion q;
        EulerToQuaternionYXZ(angles, q);
        int32_t back[3];
        QuaternionToEulerYXZ(q, back);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::abs(back[k]), limit);
            // Takes the difference around the circle, so both ends of the range count as
            // neighbours. For back = 8191 and angle = -8192 the plain difference is 16383, and the
            // wrapped one is 40959 % 16384 - 8192 = -1. The added 16384 keeps the left side of the
            // second % from being negative.
            const int32_t diff = ((back[k] - angles[k]) % 16384 + 16384 + 8192) % 16384 - 8192;
            EXPECT_LE(std::abs(diff), 2) << i << " axis " << k;
        }
    }
    int32_t x, y, z;
    Quaternion q;
    EulerToQuaternionXYZ(100, -200, 300, q);
    QuaternionToEulerParts(q, x, y, z);
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, -200, 1);
    EXPECT_NEAR(z, 300, 1);
}

TEST(Rotation, AQuarterTurnHeldAsAFloatIsExactly4096Units) {
    // The client's conversion works in single precision; in double the
    // product falls just short and truncates to 4095.
    const float quarter = kPi / 2;
    EXPECT_EQ(RadiansToAngle(quarter), 4096);
    EXPECT_EQ(static_cast<int32_t>(static_cast<double>(quarter) * 2607.5945), 4095);
    int32_t angles[3];
    MatrixToEuler(MatrixFromAngles(0.0f, 0.0f, quarter), angles);
    EXPECT_NEAR(angles[2], 4096, 1);
}

TEST(Slerp, EndsHalfwayAndOppositeSigns) {
    Quaternion a, b;
    EulerToQuaternionXYZ(0, 0, 0, a);
    EulerToQuaternionXYZ(0, 0, 4096, b);
    ExpectSame(Quaternion::Slerp(a, b, 0.0f), a);
    ExpectSame(Quaternion::Slerp(a, b, 1.0f), b);
    Quaternion mid;
    EulerToQuaternionXYZ(0, 0, 2048, mid);
    // Both ends turn about one axis only, so the midpoint is known: half of 4096 units is 2048.
    ExpectSame(Quaternion::Slerp(a, b, 0.5f), mid, 1e-5f);

    Quaternion q;
    EulerToQuaternionXYZ(1000, 2000, 3000, q);
    // Both ends are the same rotation with opposite signs, so blending them as they stand would
    // pass through zero. The result has to keep the sign of the first argument, even at t = 0.9,
    // close to the second.
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.25f, 0.9f}) {
        ExpectSame(Quaternion::Slerp(q, negated, t), q);
        // Equal ends have no angle between them, where the plain slerp formula would divide by
        // sin(0).
        ExpectSame(Quaternion::Slerp(q, q, t), q);
    }
}

TEST(Trajectory, LaunchSolutions) {
    Vector3d flat{9, 9, 9}, high{9, 9, 9};
    struct Case {
        const char* what;
        Vector3d target;
        float speed, gravity;
        int solutions;
    };
    // On level ground the reach is speed squared over gravity, 100 / 9.8 = 10.2, so a target at 5
    // has two arcs and one at 100 has none. A target straight above gives no horizontal direction,
    // and it counts as 0 solutions just like missing gravity.
    const Case cases[] = {
        {"straight above", {0, 0, 5}, 10.0f, 9.8f, 0},
        {"beyond reach", {100, 0, 0}, 10.0f, 9.8f, 0},
        {"no gravity", {5, 0, 0}, 10.0f, 0.0f, 0},
        {"in reach", {5, 0, 0}, 10.0f, 9.8f, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolveLaunchVelocities({0, 0, 0}, c.target, c.speed, c.gravity, flat, high),
                  c.solutions)
            << c.what;
    }
    ASSERT_EQ(SolveLaunchVelocities({0, 0, 0}, {5, 0, 0}, 10.0f, 9.8f, flat, high), 2);
    EXPECT_NEAR(flat.Length(), 10.0f, 1e-4f);
    EXPECT_NEAR(high.Length(), 10.0f, 1e-4f);
    EXPECT_LT(flat.z, high.z);
    // Both arcs land on the target: x(t) = vx t, z(t) = vz t - g t^2 / 2.
    for (const Vector3d& v : {flat, high}) {
        const float t = 5.0f / v.x;
        EXPECT_NEAR(v.z * t - 9.8f * t * t / 2, 0.0f, 1e-3f);
    }
}

TEST(Trajectory, GreatestRangeGivesTwoEqualArcs) {
    // Speed 1 and gravity 1 reach at most 1 on level ground, at 45 degrees.
    Vector3d flat, high;
    // The target is 1 away along y, exactly the reach, so the root in the solution is 0 and both
    // arcs coincide; the count still has to be 2. Starting away from the origin shows that only
    // the difference of the points matters.
    ASSERT_EQ(SolveLaunchVelocities({2, 3, 0}, {2, 4, 0}, 1.0f, 1.0f, flat, high), 2);
    EXPECT_EQ(flat, high);
    EXPECT_NEAR(flat.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(flat.z, std::sqrt(0.5f), 1e-6f);
}

}  // namespace rotationtest
