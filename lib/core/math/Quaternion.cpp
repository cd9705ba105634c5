/*
 * Converts between integer angles, quaternions and matrices, and blends quaternions.
 * EulerToQuaternionXYZ and ToMatrix follow the same turn order and row-vector layout as Matrix, so
 * mixed paths agree. Both GetAngles and QuaternionToEuler read the angles back through a matrix.
 * ToMatrix expects unit length, so blended results need Normalize first.
 */
#include "core/math/Quaternion.h"

#include <cmath>

#include "core/math/Angle.h"
#include "core/math/Rotation.h"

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

// As a rotation the product applies o first, then this, so its matrix is o's matrix times this
// one's. Normalising each time stops rounding drift from building up over repeated products.
void Quaternion::Multiply(const Quaternion& o) {
    const Quaternion a = *this;
    w = a.w * o.w - a.x * o.x - a.y * o.y - a.z * o.z;
    x = a.w * o.x + a.x * o.w + a.y * o.z - a.z * o.y;
    y = a.w * o.y - a.x * o.z + a.y * o.w + a.z * o.x;
    z = a.w * o.z + a.x * o.y - a.y * o.x + a.z * o.w;
    Normalize();
}

void EulerToQuaternionXYZ(int32_t a, int32_t b, int32_t c, Quaternion& out) {
    const double half0 = gAngleTable[a & kAngleMask] * 0.5;
    const double half1 = gAngleTable[b & kAngleMask] * 0.5;
    const double half2 = gAngleTable[c & kAngleMask] * 0.5;
    const double c0 = std::cos(half0), s0 = std::sin(half0);
    const double c1 = std::cos(half1), s1 = std::sin(half1);
    const double c2 = std::cos(half2), s2 = std::sin(half2);
    const double cc = c0 * c2, cs = c0 * s2, sc = s0 * c2, ss = s0 * s2;
    // The half-angle quaternions multiplied out as z turn * y turn * x turn. For c = 8192 alone,
    // half a turn, s2 is 1 and c2 about 0, giving (0, 0, 1, 0).
    out.x = static_cast<float>(c1 * sc - s1 * cs);
    out.y = static_cast<float>(c1 * ss + s1 * cc);
    out.z = static_cast<float>(c1 * cs - s1 * sc);
    out.w = static_cast<float>(c1 * cc + s1 * ss);
}

void EulerToQuaternion(const int32_t angles[3], Quaternion& out) {
    EulerToQuaternionXYZ(angles[0], angles[1], angles[2], out);
}

void QuaternionToEuler(const Quaternion& q, int32_t angles[3]) {
    const EulerAngles radians = EulerAnglesFromQuaternion(q, kEulerOrderXYZStatic);
    angles[0] = RadiansToAngle(radians.x);
    angles[1] = RadiansToAngle(radians.y);
    angles[2] = RadiansToAngle(radians.z);
}

Quaternion Quaternion::Slerp(const Quaternion& from, const Quaternion& to, float t) {
    Quaternion end = to;
    float cosine = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    if (cosine < 0.0f) {  // the shorter way round
        cosine = -cosine;
        end.x = -end.x, end.y = -end.y, end.z = -end.z, end.w = -end.w;
    }
    float wa = 1.0f - t;
    float wb = t;
    // sine nears zero for close ends, so they skip the division. Rounding that lifts cosine above
    // 1 also lands in the linear blend, where acos is not called.
    if (1.0f - cosine > 1e-6f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quaternion out;
    out.x = wa * from.x + wb * end.x;
    out.y = wa * from.y + wb * end.y;
    out.z = wa * from.z + wb * end.z;
    out.w = wa * from.w + wb * end.w;
    return out;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < 0.0f ? -1.0f : 1.0f;
    // Linear weights shorten the result between distant ends: unit quaternions with dot product 0
    // give length 0.7071 at t = 0.5, where Slerp keeps length 1.
    const float wa = 1.0f - t;
    const float wb = t * sign;
    Quaternion out;
    out.x = a.x * wa + b.x * wb;
    out.y = a.y * wa + b.y * wb;
    out.z = a.z * wa + b.z * wb;
    out.w = a.w * wa + b.w * wb;
    return out;
}

void Quaternion::GetAngles(int32_t& a0, int32_t& a1, int32_t& a2) const {
    Matrix m;
    ToMatrix(m);
    m.GetAngles(a0, a1, a2);
}

void Quaternion::ToMatrix(Matrix& m) const {
    m.SetIdentity();
    // For (0, 0, 0.7071, 0.7071), a quarter turn about z, row 0 comes to (0, 1, 0).
    m.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m.m[0][1] = 2.0f * (x * y + z * w);
    m.m[0][2] = 2.0f * (x * z - y * w);
    m.m[1][0] = 2.0f * (x * y - z * w);
    m.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m.m[1][2] = 2.0f * (y * z + x * w);
    m.m[2][0] = 2.0f * (x * z + y * w);
    m.m[2][1] = 2.0f * (y * z - x * w);
    m.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
}
