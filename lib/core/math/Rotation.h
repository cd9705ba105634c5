#pragma once
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"

// Conversions between rotation matrices, quaternions and Euler angles, by
// Shoemake's Euler-angle method (Graphics Gems IV). An order code packs bit 0
// frame (0 static, 1 rotating axes), bit 1 repetition, bit 2 parity and bits 3
// and 4 the inner axis (0 x, 1 y, 2 z). Angles here are float radians.

// Three angles in radians and the order code they belong to (as a float).
struct EulerAngles {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

// The two orders the client converts with: static x, y, z, and the rotating
// order of the object code's y-x-z angles.
inline constexpr int kEulerOrderXYZStatic = 0;
inline constexpr int kEulerOrderYXZRotating = 21;

// A homogeneous matrix in column form (v' = M v), as the method reads it.
using ColumnMatrix = float[4][4];

// Row-form rotation of three angles from their cosines and sines (x, then y,
// then z about fixed axes); translation zero, last element 1.
Matrix MatrixFromCosSin(float cx, float cy, float cz, float sx, float sy, float sz);
Matrix MatrixFromAngles(float ax, float ay, float az);
// Rotation by `angle` radians about the axis (x, y, z), which should be unit.
Matrix MatrixFromAxisAngle(float angle, float x, float y, float z);
// The order-0 angles of a row-form matrix.
EulerAngles MatrixToAngles(const Matrix& m);
// Rows: B x n, normalise(B x row 0), B, with n = normalise(A x B); a zero cross
// product leaves its row zero.
Matrix MatrixFromTwoVectors(const Vector3d& a, const Vector3d& b);

// The order code travels as a float beside the angles; it is rounded.
Quaternion QuaternionFromEulerAngles(const EulerAngles& angles);
EulerAngles EulerAnglesFromMatrix(const ColumnMatrix& m, int order);
EulerAngles EulerAnglesFromQuaternion(const Quaternion& q, int order);

// Integer angles (16384 units a turn) through the forms above.
void MatrixToEuler(const Matrix& m, int32_t angles[3]);
void EulerToQuaternionYXZ(const int32_t angles[3], Quaternion& out);
void QuaternionToEulerYXZ(const Quaternion& q, int32_t angles[3]);
void QuaternionToEulerParts(const Quaternion& q, int32_t& x, int32_t& y, int32_t& z);

// Quaternion of the upper 3x3 of a row-form matrix (largest-diagonal method).
void MatrixToQuaternion(Quaternion& out, const Matrix& m);
// Integer angles (0, pitch, heading) that face along (x, y, z): the pitch is
// -asin(z) and the heading atan2(y, x) masked to one turn, both truncated. A
// zero direction is taken as (1, 1, 1).
void DirectionToAngles(float x, float y, float z, int32_t angles[3]);
