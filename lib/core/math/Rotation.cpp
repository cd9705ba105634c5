/*
 * Converts between matrices, quaternions, axis-angle pairs, directions and Euler angles.
 * QuaternionFromEulerAngles and EulerAnglesFromMatrix do the general work, reading an order code
 * through UnpackOrder; EulerAngles carries that code in w. The extraction works on a column-vector
 * matrix, the transpose of Matrix, so MatrixToAngles transposes first while
 * EulerAnglesFromQuaternion builds that form directly. An angle triple only has meaning with its
 * order, so both directions of a conversion have to use the same one.
 */
#include "core/math/Rotation.h"

#include <cmath>

#include "core/math/Angle.h"

namespace {

// The order code unpacked: inner axis i, then j and k, parity, repetition
// and frame.
struct EulerOrder {
    int i, j, k;
    bool oddParity, repeated, rotatingFrame;
};

// Bit 0 is the frame, bit 1 repetition, bit 2 parity, bits 3 and 4 the inner axis. Code 0 gives
// axes 0, 1, 2; code 4 gives 0, 2, 1. An inner axis of 3 falls back to 0, and the fourth kNext
// entry is needed when i + 1 is 3.
EulerOrder UnpackOrder(int order) {
    static constexpr int kSafe[4] = {0, 1, 2, 0};
    static constexpr int kNext[4] = {1, 2, 0, 1};
    const unsigned o = static_cast<unsigned>(order);
    EulerOrder e{};
    e.rotatingFrame = (o & 1u) != 0;
    e.repeated = ((o >> 1) & 1u) != 0;
    e.oddParity = ((o >> 2) & 1u) != 0;
    e.i = kSafe[(o >> 3) & 3u];
    e.j = kNext[e.i + (e.oddParity ? 1 : 0)];
    e.k = kNext[e.i + (e.oddParity ? 0 : 1)];
    return e;
}

// The method's threshold below which the middle angle is taken as a pole.
constexpr double kPoleThreshold = 1.0 / 524288.0;  // 2^-19

}  // namespace

Matrix MatrixFromCosSin(float cx, float cy, float cz, float sx, float sy, float sz) {
    Matrix m;
    m.SetRotationFromSinCos(cx, cy, cz, sx, sy, sz);
    return m;
}

Matrix MatrixFromAngles(float ax, float ay, float az) {
    return MatrixFromCosSin(std::cos(ax), std::cos(ay), std::cos(az), std::sin(ax), std::sin(ay),
                            std::sin(az));
}

// Goes through the quaternion of the half angle, so the axis must have length 1. A half turn about
// z gives s = 1 and w about 0, hence a diagonal of -1, -1, 1.
Matrix MatrixFromAxisAngle(float angle, float ax, float ay, float az) {
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    const float w = std::cos(half);
    const float x = ax * s, y = ay * s, z = az * s;
    Matrix m;
    m.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m.m[0][1] = 2.0f * (x * y + w * z);
    m.m[0][2] = 2.0f * (x * z - w * y);
    m.m[1][0] = 2.0f * (x * y - w * z);
    m.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m.m[1][2] = 2.0f * (y * z + w * x);
    m.m[2][0] = 2.0f * (x * z + w * y);
    m.m[2][1] = 2.0f * (y * z - w * x);
    m.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    m.m[3][3] = 1.0f;
    return m;
}

EulerAngles MatrixToAngles(const Matrix& m) {
    float column[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            column[r][c] = m.m[c][r];
        }
    }
    return EulerAnglesFromMatrix(column, kEulerOrderXYZStatic);
}

// Row 2 is b, row 0 the direction of a with its part along b removed, and row 1 completes a
// right-handed frame. b must be a unit vector. For a = (1, 0, 0) and b = (0, 0, 1) the result is
// the identity; parallel a and b leave rows 0 and 1 zero.
Matrix MatrixFromTwoVectors(const Vector3d& a, const Vector3d& b) {
    Vector3d n = Vector3d::Cross(a, b);
    n.Normalize();  // a zero vector stays zero
    const Vector3d row0 = Vector3d::Cross(b, n);
    Vector3d row1 = Vector3d::Cross(b, row0);
    row1.Normalize();
    Matrix m;
    const Vector3d rows[3] = {row0, row1, b};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
    }
    m.m[3][3] = 1.0f;
    return m;
}

Quaternion QuaternionFromEulerAngles(const EulerAngles& angles) {
    // The order travels as a float in w, so it is rounded back to an integer.
    const EulerOrder o = UnpackOrder(static_cast<int>(std::lround(angles.w)));
    float ax = angles.x, ay = angles.y, az = angles.z;
    if (o.rotatingFrame) {
        // Turns about moving axes equal the same turns about fixed axes in reverse order;
        // EulerAnglesFromMatrix swaps back at its end.
        std::swap(ax, az);
    }
    if (o.oddParity) {
        ay = -ay;
    }
    const double ti = ax * 0.5, tj = ay * 0.5, th = az * 0.5;
    const double ci = std::cos(ti), cj = std::cos(tj), ch = std::cos(th);
    const double si = std::sin(ti), sj = std::sin(tj), sh = std::sin(th);
    const double cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    double a[3];
    double w;
    if (o.repeated) {
        a[o.i] = cj * (cs + sc);
        a[o.j] = sj * (cc + ss);
        a[o.k] = sj * (cs - sc);
        w = cj * (cc - ss);
    } else {
        a[o.i] = cj * sc - sj * cs;
        a[o.j] = cj * ss + sj * cc;
        a[o.k] = cj * cs - sj * sc;
        w = cj * cc + sj * ss;
    }
    if (o.oddParity) {
        a[o.j] = -a[o.j];
    }
    Quaternion q;
    q.x = static_cast<float>(a[0]);
    q.y = static_cast<float>(a[1]);
    q.z = static_cast<float>(a[2]);
    q.w = static_cast<float>(w);
    return q;
}

EulerAngles EulerAnglesFromMatrix(const ColumnMatrix& m, int order) {
    const EulerOrder o = UnpackOrder(order);
    const int i = o.i, j = o.j, k = o.k;
    double x, y, z;
    if (o.repeated) {
        // A repeated order uses axis i for the first and third turns; sy is the sine of the middle
        // one.
        const double sy = std::sqrt(double{m[i][j]} * m[i][j] + double{m[i][k]} * m[i][k]);
        if (sy > kPoleThreshold) {
            x = std::atan2(m[i][j], m[i][k]);
            y = std::atan2(sy, double{m[i][i]});
            z = std::atan2(m[j][i], -m[k][i]);
        } else {  // at the pole the outer angles share one axis
            x = std::atan2(-m[j][k], m[j][j]);
            y = std::atan2(sy, double{m[i][i]});
            z = 0.0;
        }
    } else {
        // cy is the cosine of the middle angle. Near zero it would leave the other two arctangents
        // with arguments that are mostly rounding noise.
        const double cy = std::sqrt(double{m[i][i]} * m[i][i] + double{m[j][i]} * m[j][i]);
        if (cy > kPoleThreshold) {
            x = std::atan2(m[k][j], m[k][k]);
            y = std::atan2(double{-m[k][i]}, cy);
            z = std::atan2(m[j][i], m[i][i]);
        } else {  // looking straight up or down: the first and third angles share one axis
            // Static x-y-z angles of 30, 90 and 10 degrees come back as 20, 90 and 0: only the
            // difference of the outer two can be measured, and the first angle takes it all.
            x = std::atan2(-m[j][k], m[j][j]);
            y = std::atan2(double{-m[k][i]}, cy);
            z = 0.0;
        }
    }
    if (o.oddParity) {
        x = -x, y = -y, z = -z;
    }
    if (o.rotatingFrame) {
        std::swap(x, z);
    }
    EulerAngles out;
    out.x = static_cast<float>(x);
    out.y = static_cast<float>(y);
    out.z = static_cast<float>(z);
    out.w = static_cast<float>(order);
    return out;
}

EulerAngles EulerAnglesFromQuaternion(const Quaternion& q, int order) {
    const double n = double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w;
    // Dividing by the squared length accepts quaternions of any non-zero length; a zero quaternion
    // gives the identity matrix and zero angles.
    const double s = n > 0.0 ? 2.0 / n : 0.0;
    const double xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const double wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const double xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const double yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    const double rows[3][3] = {
        {1.0 - (yy + zz), xy - wz, xz + wy},
        {xy + wz, 1.0 - (xx + zz), yz - wx},
        {xz - wy, yz + wx, 1.0 - (xx + yy)},
    };
    float m[4][4] = {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = static_cast<float>(rows[r][c]);
        }
    }
    m[3][3] = 1.0f;
    return EulerAnglesFromMatrix(m, order);
}

namespace {

void ToUnits(const EulerAngles& e, int32_t angles[3]) {
    angles[0] = RadiansToAngle(e.x);
    angles[1] = RadiansToAngle(e.y);
    angles[2] = RadiansToAngle(e.z);
}

}  // namespace

void MatrixToEuler(const Matrix& m, int32_t angles[3]) {
    ToUnits(MatrixToAngles(m), angles);
}

void EulerToQuaternionYXZ(const int32_t angles[3], Quaternion& out) {
    EulerAngles e;
    e.x = gAngleTable[angles[0] & kAngleMask];
    e.y = gAngleTable[angles[1] & kAngleMask];
    e.z = gAngleTable[angles[2] & kAngleMask];
    e.w = static_cast<float>(kEulerOrderYXZRotating);
    out = QuaternionFromEulerAngles(e);
}

void QuaternionToEulerYXZ(const Quaternion& q, int32_t angles[3]) {
    ToUnits(EulerAnglesFromQuaternion(q, kEulerOrderYXZRotating), angles);
}

void QuaternionToEulerParts(const Quaternion& q, int32_t& x, int32_t& y, int32_t& z) {
    int32_t angles[3];
    QuaternionToEuler(q, angles);
    x = angles[0], y = angles[1], z = angles[2];
}

void MatrixToQuaternion(Quaternion& out, const Matrix& matrix) {
    const auto& m = matrix.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        // For a pure rotation the trace is 4w^2 - 1, so s is 2w and each off-diagonal difference
        // is 4w times one component.
        const float s = std::sqrt(trace + 1.0f);
        const float f = 0.5f / s;
        out.w = s * 0.5f;
        out.x = (m[1][2] - m[2][1]) * f;
        out.y = (m[2][0] - m[0][2]) * f;
        out.z = (m[0][1] - m[1][0]) * f;
        return;
    }
    static constexpr int kNext[3] = {1, 2, 0};
    // The largest diagonal element marks the largest of x, y and z, which keeps the divisor s well
    // above zero for a rotation. A half turn about x has diagonal 1, -1, -1: i = 0, s = 2 and the
    // result is (1, 0, 0, 0).
    int i = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i]) {
        i = 2;
    }
    const int j = kNext[i];
    const int k = kNext[j];
    const float s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
    const float f = s != 0.0f ? 0.5f / s : 0.0f;
    float q[3];
    q[i] = s * 0.5f;
    q[j] = (m[i][j] + m[j][i]) * f;
    q[k] = (m[i][k] + m[k][i]) * f;
    out.x = q[0], out.y = q[1], out.z = q[2];
    out.w = (m[j][k] - m[k][j]) * f;
}

void DirectionToAngles(float x, float y, float z, int32_t angles[3]) {
    const float d = std::sqrt(x * x + y * y + z * z);
    if (d > 0.0f) {
        x /= d, y /= d, z /= d;
    } else {
        // A zero vector is read as (1, 1, 1), not normalised, and ends as angles 0, -4095, 2047.
        x = y = z = 1.0f;
    }
    // Slightly under 16384 / (2 pi), so truncation turns a quarter turn into 4095, not 4096:
    // direction (0, 0, 1) yields angles[1] = -4095.
    constexpr double kUnitsPerRadian = 2607.5945;
    angles[0] = 0;
    // Truncation toward zero, as the program's float unit converts.
    angles[1] = int32_t(-(std::asin(double{z}) * kUnitsPerRadian));
    // Masked to one turn, unlike angles[1], which keeps its sign: direction (0, -1, 0) gives
    // -4095, stored as 12289.
    angles[2] = int32_t(std::atan2(double{y}, double{x}) * kUnitsPerRadian) & kAngleMask;
}
