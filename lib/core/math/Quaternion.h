#pragma once
#include <cstdint>

struct Matrix;

// Rotation quaternion (x, y, z, w).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    void SetIdentity() { x = y = z = 0.0f, w = 1.0f; }
    // Scales to length 1; a zero quaternion stays as it is.
    void Normalize();
    // Replaces this by the product this * other (this on the left), normalised.
    void Multiply(const Quaternion& other);
    // Spherical interpolation along the shorter arc, t from 0 (from) to 1
    // (to); nearly equal ends blend linearly. Not normalised.
    static Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
    // Component blend a (1 - t) + b t, b flipped first when it points the
    // other way (so q and -q blend to q). Not normalised.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // The three integer angles of this rotation, as Matrix::GetAngles gives
    // them for the rotation matrix of the (unit) quaternion.
    void GetAngles(int32_t& a0, int32_t& a1, int32_t& a2) const;
    // The rotation rows of the (unit) quaternion in out's upper 3x3; the rest
    // of out is the identity's.
    void ToMatrix(Matrix& out) const;
};

// Euler angles follow the static x-y-z convention: the first angle turns
// about x, the second about y, the third about z, about fixed axes.

// Quaternion of three integer angles (16384 units a turn; each taken modulo a
// turn through the start-up angle table).
void EulerToQuaternion(const int32_t angles[3], Quaternion& out);
void EulerToQuaternionXYZ(int32_t a, int32_t b, int32_t c, Quaternion& out);
// The three integer angles of a quaternion's rotation, truncated toward zero
// (order 0 of the Euler-angle conversions in core/math/Rotation.h).
void QuaternionToEuler(const Quaternion& q, int32_t angles[3]);
