/*
 * Converts between integer angle triples and quaternions, and multiplies and normalizes
 * quaternions. Angles become radians through gAngleTable on the way in and return through
 * RadiansToAngle. The way back goes through a rotation matrix, from which the three angles are
 * read.
 */
#include "core/Quaternion.h"

#include <cfloat>
#include <cmath>

#include "core/Angle.h"

// A zero quaternion has no direction to keep and stays as it is, which avoids dividing by zero.
void Quaternion::Normalize() {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length == 0.0f) {
        return;
    }
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    w *= inverse;
}

// Forms this times o, so o's rotation is applied first. The copy is needed because the assignments
// overwrite fields that later lines read, and normalizing stops rounding errors from building up
// over many products.
void Quaternion::Multiply(const Quaternion& o) {
    const Quaternion a = *this;
    w = a.w * o.w - a.x * o.x - a.y * o.y - a.z * o.z;
    x = a.w * o.x + a.x * o.w + a.y * o.z - a.z * o.y;
    y = a.w * o.y - a.x * o.z + a.y * o.w + a.z * o.x;
    z = a.w * o.z + a.x * o.y - a.y * o.x + a.z * o.w;
    Normalize();
}

// Rotates about x by a, then y by b, then z by c, on fixed axes. The mask wraps angles outside one
// turn into the table. With b and c zero, only x = sin(a/2) and w = cos(a/2) remain.
void EulerToQuaternionXYZ(int32_t a, int32_t b, int32_t c, Quaternion& out) {
    const double half0 = gAngleTable[a & kAngleMask] * 0.5;
    const double half1 = gAngleTable[b & kAngleMask] * 0.5;
    const double half2 = gAngleTable[c & kAngleMask] * 0.5;
    const double c0 = std::cos(half0), s0 = std::sin(half0);
    const double c1 = std::cos(half1), s1 = std::sin(half1);
    const double c2 = std::cos(half2), s2 = std::sin(half2);
    const double cc = c0 * c2, cs = c0 * s2, sc = s0 * c2, ss = s0 * s2;
    out.x = static_cast<float>(c1 * sc - s1 * cs);
    out.y = static_cast<float>(c1 * ss + s1 * cc);
    out.z = static_cast<float>(c1 * cs - s1 * sc);
    out.w = static_cast<float>(c1 * cc + s1 * ss);
}

void EulerToQuaternion(const int32_t angles[3], Quaternion& out) {
    EulerToQuaternionXYZ(angles[0], angles[1], angles[2], out);
}

void EulerAnglesFromColumnMatrix(const double m[3][3], double radians[3]) {
    const double cy = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
    // cy is the size of the middle angle's cosine. Near zero, the entries used in this branch
    // shrink with it, and atan2 would read angles out of rounding noise.
    if (cy > 16 * FLT_EPSILON) {
        radians[0] = std::atan2(m[2][1], m[2][2]);
        radians[1] = std::atan2(-m[2][0], cy);
        radians[2] = std::atan2(m[1][0], m[0][0]);
    } else {  // looking straight up or down: the first and third angles share one axis
        radians[0] = std::atan2(-m[1][2], m[1][1]);
        radians[1] = std::atan2(-m[2][0], cy);
        radians[2] = 0.0;
    }
}

// Dividing by the squared length accepts quaternions that are not unit length; a zero one gives
// the identity matrix and so zero angles. The triple may differ from the one put in, as the middle
// angle stays within a quarter turn either way: (0, 120, 0) degrees returns as half a turn, 60
// degrees, half a turn.
void QuaternionToEuler(const Quaternion& q, int32_t angles[3]) {
    const double n = double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w;
    const double s = n > 0.0 ? 2.0 / n : 0.0;
    const double xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const double wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const double xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const double yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    const double m[3][3] = {
        {1.0 - (yy + zz), xy - wz, xz + wy},
        {xy + wz, 1.0 - (xx + zz), yz - wx},
        {xz - wy, yz + wx, 1.0 - (xx + yy)},
    };
    double radians[3];
    EulerAnglesFromColumnMatrix(m, radians);
    for (int i = 0; i < 3; ++i) {
        angles[i] = RadiansToAngle(radians[i]);
    }
}
