#pragma once

struct Quaternion;

namespace engine3d {

// A 3x3 float matrix, row-major: m[3 * row + column].  Products are column
// products (v' = M v), as the scaled transforms use them.
struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    float& At(int row, int column) { return m[3 * row + column]; }
    float At(int row, int column) const { return m[3 * row + column]; }

    // out = a b; out may be a or b.
    static void Multiply(Matrix3& out, const Matrix3& a, const Matrix3& b);
    // out = transpose(a) b; out may be a or b.
    static void MultiplyTransposed(Matrix3& out, const Matrix3& a, const Matrix3& b);
    // The rotation matrix of q (not normalised first).
    static void FromQuaternion(Matrix3& out, const Quaternion& q);
    // out = the inverse of m; a matrix whose determinant is exactly 0 leaves
    // out as it was.  out may be m.
    static void Invert(Matrix3& out, const Matrix3& m);
};

}  // namespace engine3d
