#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// 4x4 floats, row-major. The rotation is the upper-left 3x3, the translation
// the fourth row, and the fourth column is (0, 0, 0, 1) for rigid transforms.
// Points are row vectors multiplied from the left: p' = p * M.
struct Matrix {
    float m[4][4] = {};

    void SetIdentity();
    // Rotation from three angles (16384 units a turn, low 14 bits used): a
    // turns about x, b about y, c about z. Clears the fourth column and the
    // translation and sets the last element to 1.
    void SetRotationAngles(int32_t a, int32_t b, int32_t c);
    void SetRotation(int32_t a, int32_t b, int32_t c) { SetRotationAngles(a, b, c); }
    void SetRotation(const int32_t angles[3]) {
        SetRotationAngles(angles[0], angles[1], angles[2]);
    }
    // The same rotation from angles in radians (the library's sine and cosine).
    void SetRotationRadians(float x, float y, float z);
    // The same rotation from the cosines and sines of the three angles; the
    // products are grouped as the angle tables' callers have always had them.
    void SetRotationFromSinCos(float cx, float cy, float cz, float sx, float sy, float sz);
    // The static x-y-z Euler angles of the rotation part, in radians.
    void GetEulerAngles(float& x, float& y, float& z) const;
    // The three angles of the rotation part, truncated toward zero and not
    // reduced to one turn.
    void GetAngles(int32_t& x, int32_t& y, int32_t& z) const;
    void SetTranslation(const Vector3d& position);
    Vector3d GetTranslation() const { return GetRow(3); }
    // The first three elements of a row: rows 0 to 2 are the rotated x, y
    // and z axes, row 3 the translation.
    Vector3d GetRow(int row) const { return {m[row][0], m[row][1], m[row][2]}; }

    // Rotated and translated point.
    Vector3d TransformPoint(const Vector3d& p) const;
    void TransformPoint(const Vector3d& p, Vector3d& out) const { out = TransformPoint(p); }
    // Rotated only.
    Vector3d RotateVector(const Vector3d& v) const;
    void RotateVector(const Vector3d& v, Vector3d& out) const { out = RotateVector(v); }
    void Transpose();
    // The inverse of a rotation-and-translation matrix (a view or a bone's
    // bind pose): the rotation transposed, the translation rotated back.
    static Matrix InverseRigid(const Matrix& m);

    // The view from eye towards target (row vectors): the columns of the
    // rotation are the view's x, y and z axes, z along the view and y as
    // near to up as it can be (else to the y axis, else to the z axis).
    // False, the matrix unchanged, when eye and target meet or no up works.
    bool LookAt(const Vector3d& eye, const Vector3d& target, const Vector3d& up);

    // a * b: transforming by the product is transforming by a, then by b.
    static Matrix Multiply(const Matrix& a, const Matrix& b);
    Matrix operator*(const Matrix& other) const { return Multiply(*this, other); }
};

using Matrix4 = Matrix;
