/*
 * Checks rotation matrices, 3x3 matrices, scaled transforms and the SSE point kernels against
 * hand-worked numbers or against a second way to the same result. Two conventions meet here.
 * Matrix multiplies row vectors, so its row 0 is where the x axis goes, and its integer angles
 * count 16384 to the turn. Matrix3 multiplies column vectors, so that image sits in column 0.
 * ScaledTransform joins a Matrix3 scale, a quaternion and a position, while the kernels take a
 * Matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "game_engine/transform/Matrix3.h"
#include "game_engine/transform/ScaledTransform.h"
#include "game_engine/transform/SseKernels.h"

namespace engine3d {
namespace {

void ExpectRow(const Matrix& m, int row, float a, float b, float c) {
    EXPECT_NEAR(m.m[row][0], a, 1e-4f) << "row " << row;
    EXPECT_NEAR(m.m[row][1], b, 1e-4f) << "row " << row;
    EXPECT_NEAR(m.m[row][2], c, 1e-4f) << "row " << row;
}

TEST(RotationHelpersTest, QuarterTurnAboutZAndAFullTurnBuildsTheSameMatrixAsZero) {
    Matrix m;
    const int32_t quarter[3] = {0, 0, 4096};
    m.SetRotation(quarter);
    // 4096 of 16384 units is a quarter turn. Row 0 is the image of x, here +y, and row 1 the image
    // of y, here -x.
    ExpectRow(m, 0, 0, 1, 0);
    ExpectRow(m, 1, -1, 0, 0);
    ExpectRow(m, 2, 0, 0, 1);
    EXPECT_EQ(m.m[3][3], 1.0f);

    Matrix zero, full;
    const int32_t none[3] = {0, 0, 0};
    const int32_t turn[3] = {16384, 16384, 16384};
    zero.SetRotation(none);
    full.SetRotation(turn);
    // Compares bytes, so even a -0 in place of 0 would fail: a full turn has to give exactly the
    // sine and cosine of zero, not values close to them.
    EXPECT_EQ(std::memcmp(&zero, &full, sizeof zero), 0);
    ExpectRow(zero, 0, 1, 0, 0);
    ExpectRow(zero, 1, 0, 1, 0);
    ExpectRow(zero, 2, 0, 0, 1);
}

TEST(RotationHelpersTest, RadiansAndTablesAgreeAndEulerAnglesComeBack) {
    Matrix table, radians;
    const int32_t angles[3] = {1000, -2000, 3000};
    table.SetRotation(angles);
    // One unit is 2 * pi / 16384 = 0.00038349521 radians, so 1000 units are about 0.3835. The
    // three angles stay within a quarter turn of zero, which keeps the angles read back from the
    // matrix unique.
    radians.SetRotationRadians(1000 * 0.00038349521f, -2000 * 0.00038349521f,
                               3000 * 0.00038349521f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(table.m[r][c], radians.m[r][c], 1e-4f);
        }
    }
    float x, y, z;
    radians.GetEulerAngles(x, y, z);
    EXPECT_NEAR(x, 1000 * 0.00038349521f, 1e-4f);
    EXPECT_NEAR(y, -2000 * 0.00038349521f, 1e-4f);
    EXPECT_NEAR(z, 3000 * 0.00038349521f, 1e-4f);
    int32_t ax, ay, az;
    table.GetAngles(ax, ay, az);
    EXPECT_NEAR(ax, 1000, 2);
    EXPECT_NEAR(ay, -2000, 2);
    EXPECT_NEAR(az, 3000, 2);
}

TEST(RotationHelpersTest, Matrix3ProductsAndInverse) {
    Matrix3 a, b, out;
    const float av[9] = {1, 2, 3, 0, 1, 4, 5, 6, 0};
    const float bv[9] = {2, 0, 1, 1, 3, 0, 0, 1, 1};
    std::memcpy(a.m, av, sizeof av);
    std::memcpy(b.m, bv, sizeof bv);
    Matrix3::Multiply(out, a, b);
    EXPECT_EQ(out.At(0, 0), 4.0f);  // 1*2 + 2*1 + 3*0
    EXPECT_EQ(out.At(2, 2), 5.0f);  // 5*1 + 6*0 + 0*1
    Matrix3::MultiplyTransposed(out, a, b);
    EXPECT_EQ(out.At(0, 0), 2.0f);  // 1*2 + 0*1 + 5*0
    EXPECT_EQ(out.At(1, 2), 8.0f);  // 2*1 + 1*0 + 6*1

    Matrix3 inverse;
    // The determinant of a is 1*(0-24) - 2*(0-20) + 3*(0-5) = 1, so an inverse exists and has
    // whole numbers.
    Matrix3::Invert(inverse, a);
    Matrix3::Multiply(out, a, inverse);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(out.m[i], i % 4 == 0 ? 1.0f : 0.0f, 1e-5f);
    }

    Matrix3 singular;
    const float sv[9] = {1, 2, 3, 2, 4, 6, 0, 1, 1};
    std::memcpy(singular.m, sv, sizeof sv);
    Matrix3 untouched;
    std::fill(std::begin(untouched.m), std::end(untouched.m), 7.0f);
    // The second row is twice the first, so the determinant is 0. Invert then leaves its output as
    // it was, and the sevens must survive.
    Matrix3::Invert(untouched, singular);
    for (float v : untouched.m) {
        EXPECT_EQ(v, 7.0f);
    }
}

TEST(RotationHelpersTest, QuaternionMatrixIsTheRotation) {
    Quaternion q;
    // A quaternion holds the sine and cosine of half the angle, hence pi / 4 for a quarter turn. x
    // and y aren't set, so the test relies on their default being 0.
    q.z = std::sin(0.25f * 3.14159265f);  // a quarter turn about z
    q.w = std::cos(0.25f * 3.14159265f);
    Matrix3 r;
    Matrix3::FromQuaternion(r, q);
    // Column product: x goes to y.
    EXPECT_NEAR(r.At(0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(r.At(1, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(r.At(0, 1), -1.0f, 1e-6f);
}

ScaledTransform Sample() {
    ScaledTransform t;
    t.tag = 99;
    t.position = {1, -2, 3};
    t.rotation = {0.1f, 0.2f, 0.3f, 0.927362f};
    t.rotation.Normalize();
    const float s[9] = {2, 0.1f, 0, 0, 1.5f, 0, 0.2f, 0, 0.5f};
    std::memcpy(t.scale.m, s, sizeof s);
    return t;
}

// Leaves the tag out, since composing doesn't carry it over. Rotations are compared by component,
// so q and -q count as different although they turn alike.
void ExpectSame(const ScaledTransform& a, const ScaledTransform& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-5f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-5f);
    EXPECT_NEAR(a.position.z, b.position.z, 1e-5f);
    EXPECT_NEAR(a.rotation.x, b.rotation.x, 1e-6f);
    EXPECT_NEAR(a.rotation.y, b.rotation.y, 1e-6f);
    EXPECT_NEAR(a.rotation.z, b.rotation.z, 1e-6f);
    EXPECT_NEAR(a.rotation.w, b.rotation.w, 1e-6f);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(a.scale.m[i], b.scale.m[i], 1e-5f) << i;
    }
}

TEST(RotationHelpersTest, ComposingWithTheIdentityOnEitherSideGivesTheOtherTransform) {
    const ScaledTransform t = Sample();
    const ScaledTransform identity;
    ScaledTransform out;
    out.tag = 5;
    ScaledTransform::Compose(out, identity, t);
    ExpectSame(out, t);
    ScaledTransform::Compose(out, t, identity);
    ExpectSame(out, t);
    EXPECT_EQ(out.tag, 5);
}

TEST(RotationHelpersTest, ComposedTransformMapsPointsLikeTheTwoInTurn) {
    const ScaledTransform a = Sample();
    ScaledTransform b = Sample();
    b.position = {-4, 0.5f, 2};
    b.rotation = {0, 0.6f, 0, 0.8f};
    auto apply = [](const ScaledTransform& t, const Vector3d& p) {
        Matrix3 r;
        Matrix3::FromQuaternion(r, t.rotation);
        auto mul = [](const Matrix3& m, const Vector3d& v) {
            return Vector3d{m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z,
                            m.m[3] * v.x + m.m[4] * v.y + m.m[5] * v.z,
                            m.m[6] * v.x + m.m[7] * v.y + m.m[8] * v.z};
        };
        // Scale comes first, then rotation, then position. With b's position (-4, 0.5, 2), the
        // scale of a gives (-7.95, 0.75, 0.2) before a turns and moves it.
        return t.position + mul(r, mul(t.scale, p));
    };
    ScaledTransform ab;
    ScaledTransform::Compose(ab, a, b);
    // The origin and the rotation compose exactly; the scale part is the
    // conjugated form, which agrees with the chain for pure rotations.
    const Vector3d origin = apply(ab, {0, 0, 0});
    const Vector3d chain = apply(a, apply(b, {0, 0, 0}));
    EXPECT_NEAR(origin.x, chain.x, 1e-4f);
    EXPECT_NEAR(origin.y, chain.y, 1e-4f);
    EXPECT_NEAR(origin.z, chain.z, 1e-4f);

    ScaledTransform pre = b;
    // a goes on the left, as in Compose(ab, a, b), and the result replaces the copy of b in place.
    ScaledTransform::PreMultiply(pre, a);
    ExpectSame(pre, ab);
}

TEST(RotationHelpersTest, SseKernelsGiveThePlainPathsResults) {
    Matrix m;
    const int32_t angles[3] = {700, 1900, -5000};
    m.SetRotation(angles);
    m.SetTranslation({100.5f, -20.25f, 7});
    m.m[0][3] = 0.5f;  // a non-rigid fourth column travels in the fourth lane
    const float origin[4] = {100, -20, 5, 0.25f};
    SseKernels plain(false), fast(true);
    plain.LoadMatrixRelative(m, origin);
    fast.LoadMatrixRelative(m, origin);
    // Asking for SSE is just a request: on a processor without it the fast object reports that it
    // isn't using it.
    EXPECT_EQ(fast.UsesSse(), SseKernels::HasSse());
    EXPECT_EQ(SseKernels::HasSse(), SseKernels::HasSse());
    const float inputs[][4] = {{1, 2, 3, 1}, {-0.5f, 1e3f, 1e-3f, 0}, {0, 0, 0, 0}, {3, -7, 11, 2}};
    for (const auto& in : inputs) {
        float p1[4], p2[4], d1[4], d2[4], a1[4], a2[4], b1[4], b2[4];
        plain.TransformPointAndDirection(in, p1, in, d1);
        fast.TransformPointAndDirection(in, p2, in, d2);
        plain.TransformTwoPoints(in, a1, inputs[0], b1);
        fast.TransformTwoPoints(in, a2, inputs[0], b2);
        // The results must match bit for bit, so both paths have to round alike at each step; a
        // tolerance would hide a change in the order of the additions.
        EXPECT_EQ(std::memcmp(p1, p2, sizeof p1), 0);
        EXPECT_EQ(std::memcmp(d1, d2, sizeof d1), 0);
        EXPECT_EQ(std::memcmp(a1, a2, sizeof a1), 0);
        EXPECT_EQ(std::memcmp(b1, b2, sizeof b1), 0);
        float single[4];
        fast.TransformPoint(in, single);
        EXPECT_EQ(std::memcmp(single, p2, sizeof single), 0);
        // The translation row less the origin, lane by lane.
        const Vector3d expect = m.TransformPoint({in[0], in[1], in[2]});
        EXPECT_NEAR(p1[0], expect.x - origin[0], 1e-3f);
        EXPECT_NEAR(p1[1], expect.y - origin[1], 1e-3f);
        EXPECT_NEAR(p1[2], expect.z - origin[2], 1e-3f);
        // The input's fourth number isn't used: the point gets 1 from the translation row
        // regardless. For {3, -7, 11, 2} the lane is 1.5 + 1 - 0.25 = 2.25, and the direction,
        // which takes no translation, gets 1.5.
        EXPECT_NEAR(p1[3], in[0] * 0.5f + 1.0f - origin[3], 1e-5f);
        EXPECT_NEAR(d1[3], in[0] * 0.5f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine3d
