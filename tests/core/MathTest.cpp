/*
 * Checks the angle tables, Vector3d, Matrix and Quaternion against hand-worked values and against
 * one another. Angles are integers with 16384 units to a full turn, so 4096 is a quarter and 8192
 * a half. Points are row vectors: the rows of a matrix are the images of the axes, and its last
 * row is the translation. The random tests turn angles into a matrix or a quaternion and back, and
 * Rotate is the independent reference for what a quaternion does to a vector.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"

namespace {

void ExpectMathNear(const Vector3d& a, const Vector3d& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Rotates v by the unit quaternion q (q v q*).
Vector3d Rotate(const Quaternion& q, const Vector3d& v) {
    // This is the product multiplied out: with u the vector part, t is 2(u x v) and the result is
    // v + w t + u x t. The short form holds for length 1 only; with another length the result is
    // no longer a pure rotation.
    const Vector3d u(q.x, q.y, q.z);
    const Vector3d t = Vector3d::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3d::Cross(u, t);
}

}  // namespace

TEST(Angle, TablesAndConversion) {
    EXPECT_FLOAT_EQ(gAngleTable[4096], 4096 * 0.00038349521f);
    EXPECT_NEAR(gSinTable[4096], 1.0f, 1e-6f);
    EXPECT_NEAR(gCosTable[8192], -1.0f, 1e-6f);
    EXPECT_EQ(&gSineTable[0], &gSinTable[0]);
    EXPECT_EQ(&AngleRadianTable[0], &gAngleTable[0]);
    // The fraction is dropped toward zero: 1 / 0.00038349521 is about 2607.6, which gives 2607,
    // and -1 gives -2607 rather than -2608. NaN becomes 0, and a value too large for the result
    // stops at INT32_MAX.
    EXPECT_EQ(RadiansToAngle(1.0), 2607);
    EXPECT_EQ(RadiansToAngle(-1.0), -2607);
    EXPECT_EQ(RadiansToAngle(std::nan("")), 0);
    EXPECT_EQ(RadiansToAngle(1e12), INT32_MAX);
}

// Headings keep their place in the turn for negative and far-out angles;
// differences and signed turns split the turn at its half.
TEST(Angle, HeadingsDifferencesAndSignedTurns) {
    struct Case {
        int32_t angle;
        int32_t masked;
        int32_t wrapped;
    };
    // MaskHeading yields 0 to 16383 and WrapHeading -8191 to 8192, so the half turn itself stays
    // positive: 8192 is kept, but 8193 becomes 8193 - 16384 = -8191. 40000 loses two turns, 40000
    // - 32768 = 7232. INT32_MIN is a whole number of turns and gives 0.
    const Case headings[] = {
        {0, 0, 0},           {-1, 16383, -1},     {16384, 0, 0},
        {8192, 8192, 8192},  {8193, 8193, -8191}, {-8192, 8192, 8192},
        {40000, 7232, 7232}, {INT32_MIN, 0, 0},   {INT32_MAX, 16383, -1},
    };
    for (const Case& c : headings) {
        EXPECT_EQ(MaskHeading(c.angle), c.masked) << c.angle;
        EXPECT_EQ(WrapHeading(c.angle), c.wrapped) << c.angle;
    }
    struct Difference {
        int32_t a, b, difference;
    };
    // Here the half turn comes out negative whichever way it is taken, unlike in WrapHeading.
    // 16383 - 1 = 16382 is past the half and becomes -2. The true difference of the last pair does
    // not fit in 32 bits, yet the result must still be right modulo one turn.
    const Difference differences[] = {
        {100, 50, 50},  {50, 100, -50}, {0, 8192, -8192},           {8192, 0, -8192},
        {16383, 1, -2}, {1, 16383, 2},  {INT32_MAX, INT32_MIN, -1},
    };
    for (const Difference& d : differences) {
        EXPECT_EQ(AngleDifference(d.a, d.b), d.difference) << d.a << " - " << d.b;
    }
}

TEST(Vector3d, LengthNormalizeAndOperators) {
    Vector3d v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    // Normalize returns the length from before the division; a zero vector returns 0 and stays
    // zero instead of filling with NaN.
    EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
    ExpectMathNear(v, {0.6f, 0, 0.8f}, 1e-6f);
    Vector3d zero;
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero, Vector3d(0, 0, 0));
    Vector3d a(1, 2, 3);
    a.Add(1, 1, 1);
    EXPECT_EQ(a, Vector3d(2, 3, 4));
    EXPECT_EQ(a - Vector3d(1, 1, 1), Vector3d(1, 2, 3));
    EXPECT_EQ(a * 2.0f / 4.0f, Vector3d(1, 1.5f, 2));
    EXPECT_FLOAT_EQ(a.Dot({1, 0, -1}), -2.0f);
    EXPECT_EQ(Vector3d::Cross({1, 0, 0}, {0, 1, 0}), Vector3d(0, 0, 1));
}

TEST(Matrix, RotationFromAngles) {
    Matrix m;
    m.SetRotationAngles(0, 0, 4096);  // a quarter turn about z: x becomes y
    ExpectMathNear({m.m[0][0], m.m[0][1], m.m[0][2]}, {0, 1, 0}, 1e-6f);
    ExpectMathNear(m.TransformPoint({1, 0, 0}), {0, 1, 0}, 1e-6f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);

    // Angles a whole turn apart must give equal matrices, not merely close ones: 16484 matches
    // 100, and -100 matches 16284.
    Matrix wrapped, same, negative, positive;
    wrapped.SetRotationAngles(16384 + 100, 0, 0);
    same.SetRotationAngles(100, 0, 0);
    negative.SetRotationAngles(0, -100, 0);
    positive.SetRotationAngles(0, 16284, 0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(wrapped.m[r][c], same.m[r][c]);
            EXPECT_EQ(negative.m[r][c], positive.m[r][c]);
        }
    }
}

TEST(Matrix, GetAnglesTruncates) {
    Matrix m;
    m.SetRotationAngles(0, 0, -1000);
    int32_t x, y, z;
    m.GetAngles(x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Rounding in the matrix can leave the recovered angle just short of 1000 units, and dropping
    // the fraction then gives -999.
    EXPECT_TRUE(z == -1000 || z == -999) << z;

    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        // x and z stay inside a half turn (8192) and y inside a quarter (4096). Beyond a quarter
        // turn of y the same rotation has another set of angles, and the round trip could return
        // that one.
        const int32_t a = static_cast<int32_t>(rng() % 16000) - 8000;
        const int32_t b = static_cast<int32_t>(rng() % 8000) - 4000;  // within a quarter turn
        const int32_t c = static_cast<int32_t>(rng() % 16000) - 8000;
        m.SetRotationAngles(a, b, c);
        m.GetAngles(x, y, z);
        EXPECT_NEAR(x, a, 2);
        EXPECT_NEAR(y, b, 2);
        EXPECT_NEAR(z, c, 2);
    }
}

TEST(Matrix, ProductTranslationAndTranspose) {
    Matrix turn, move;
    turn.SetRotationAngles(0, 0, 4096);
    move.SetIdentity();
    move.SetTranslation({10, 20, 30});
    // Turn, then move.
    ExpectMathNear(Matrix::Multiply(turn, move).TransformPoint({1, 0, 0}), {10, 21, 30});
    // Move, then turn.
    ExpectMathNear((move * turn).TransformPoint({1, 0, 0}), {-20, 11, 30});
    ExpectMathNear(move.RotateVector({1, 2, 3}), {1, 2, 3});
    Vector3d out;
    move.TransformPoint({1, 2, 3}, out);
    ExpectMathNear(out, {11, 22, 33});

    Matrix t = turn;
    t.Transpose();
    ExpectMathNear(Matrix::Multiply(turn, t).TransformPoint({1, 2, 3}), {1, 2, 3});
}

TEST(Matrix, LookAtBuildsTheViewOrLeavesTheMatrix) {
    // From above, looking down: the up direction lies along the view, so the
    // y axis of the view comes from (0, 1, 0) instead.
    Matrix view;
    view.SetIdentity();
    EXPECT_TRUE(view.LookAt({0, 0, 10}, {0, 0, 0}, {0, 0, 1}));
    const float expected[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 10, 1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(view.m[r][c], expected[r][c], 1e-6f) << r << "," << c;
        }
    }
    // The target seen from the eye lies straight ahead, at its distance.
    ExpectMathNear(view.TransformPoint({0, 0, 0}), {0, 0, 10});
    // A level view keeps the given up: x to the side, y up, z ahead.
    EXPECT_TRUE(view.LookAt({0, -5, 0}, {0, 0, 0}, {0, 0, 1}));
    ExpectMathNear(view.TransformPoint({0, 0, 0}), {0, 0, 5});
    ExpectMathNear(view.TransformPoint({0, -5, 2}), {0, 2, 0});
    ExpectMathNear(view.TransformPoint({1, -5, 0}), {-1, 0, 0});

    // An eye on the target changes nothing.
    Matrix kept;
    kept.SetIdentity();
    kept.SetTranslation({1, 2, 3});
    const Matrix before = kept;
    // 4.0000001f rounds to 4.0f, as floats just above 4 are about 4.8e-7 apart, so eye and target
    // are the same point and there is no direction to look in.
    EXPECT_FALSE(kept.LookAt({4, 4, 4}, {4, 4, 4.0000001f}, {0, 0, 1}));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(kept.m[r][c], before.m[r][c]);
        }
    }
}

TEST(Quaternion, EulerConversions) {
    Quaternion q;
    q.x = 5;
    EulerToQuaternionXYZ(0, 0, 0, q);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);

    // A quaternion holds half the angle: a half turn about z puts sin 90° = 1 in z and cos 90° = 0
    // in w.
    EulerToQuaternionXYZ(0, 0, 8192, q);
    EXPECT_NEAR(q.z, 1.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);

    // Quaternion and matrix describe the same rotation, and the angles come back.
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const int32_t angles[3] = {static_cast<int32_t>(rng() % 16000) - 8000,
                                   static_cast<int32_t>(rng() % 8000) - 4000,
                                   static_cast<int32_t>(rng() % 16000) - 8000};
        EulerToQuaternion(angles, q);
        Matrix m;
        m.SetRotationAngles(angles[0], angles[1], angles[2]);
        for (const Vector3d& v : {Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0.3f, -2, 5)}) {
            // The tolerance grows with the vector, as float error does: (0.3, -2, 5) is about 5.4
            // long and gets about 6.4e-4.
            ExpectMathNear(Rotate(q, v), m.RotateVector(v), 1e-4f * (1 + v.Length()));
        }
        int32_t back[3];
        QuaternionToEuler(q, back);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(back[k], angles[k], 2) << i << " axis " << k;
        }
    }
}

TEST(Quaternion, MultiplyAndNormalize) {
    Quaternion a, b;
    EulerToQuaternionXYZ(0, 0, 4096, a);  // quarter turn about z
    EulerToQuaternionXYZ(4096, 0, 0, b);  // quarter turn about x
    Quaternion product = a;
    product.Multiply(b);  // a * b: b first, then a
    // This vector tells the two orders apart: b carries y onto the z axis, which a leaves alone,
    // while a taken first would carry it onto the x axis, which b leaves alone.
    ExpectMathNear(Rotate(product, {0, 1, 0}), Rotate(a, Rotate(b, {0, 1, 0})));
    EXPECT_NEAR(product.x * product.x + product.y * product.y + product.z * product.z +
                    product.w * product.w,
                1.0f, 1e-6f);

    Quaternion zero;
    zero.x = zero.y = zero.z = zero.w = 0;
    zero.Normalize();
    EXPECT_EQ(zero.w, 0.0f);
    Quaternion big;
    big.w = 4;
    big.Normalize();
    EXPECT_EQ(big.w, 1.0f);
    big.SetIdentity();
    EXPECT_EQ(big.w, 1.0f);
}
