/*
 * Products, quaternion conversion and inversion for 3x3 matrices, each written out element by
 * element. Those that read matrices build the result in a local and copy it last, which is what
 * lets the output be one of the inputs.
 */
#include "game_engine/transform/Matrix3.h"

#include "core/math/Quaternion.h"

namespace engine3d {

void Matrix3::Multiply(Matrix3& out, const Matrix3& a, const Matrix3& b) {
    Matrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.At(i, j) =
                a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j) + a.At(i, 2) * b.At(2, j);
        }
    }
    out = r;
}

// Swapping a's indices reads its columns as rows, which saves building the transpose. For a pure
// rotation this multiplies by the inverse.
void Matrix3::MultiplyTransposed(Matrix3& out, const Matrix3& a, const Matrix3& b) {
    Matrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.At(i, j) =
                a.At(0, i) * b.At(0, j) + a.At(1, i) * b.At(1, j) + a.At(2, i) * b.At(2, j);
        }
    }
    out = r;
}

// A true rotation needs a unit q. A quarter turn about z, z = w = 0.7071, gives m[1] = -1 and m[3]
// = 1, taking x to y.
void Matrix3::FromQuaternion(Matrix3& out, const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    out.m[0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[1] = 2.0f * (x * y - z * w);
    out.m[2] = 2.0f * (x * z + y * w);
    out.m[3] = 2.0f * (x * y + z * w);
    out.m[4] = 1.0f - 2.0f * (x * x + z * z);
    out.m[5] = 2.0f * (y * z - x * w);
    out.m[6] = 2.0f * (x * z - y * w);
    out.m[7] = 2.0f * (y * z + x * w);
    out.m[8] = 1.0f - 2.0f * (x * x + y * y);
}

void Matrix3::Invert(Matrix3& out, const Matrix3& a) {
    const float* m = a.m;
    const float c00 = m[4] * m[8] - m[5] * m[7];
    const float c01 = m[5] * m[6] - m[3] * m[8];
    const float c02 = m[3] * m[7] - m[4] * m[6];
    // The first row's cofactors serve twice: for the determinant and, transposed, as the first
    // column of the inverse. The diagonal matrix 2, 4, 5 has c00 = 20 and det = 40, so r.m[0] =
    // 0.5.
    const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    if (det == 0.0f) {
        return;
    }
    const float inv = 1.0f / det;
    Matrix3 r;
    r.m[0] = c00 * inv;
    r.m[1] = (m[2] * m[7] - m[1] * m[8]) * inv;
    r.m[2] = (m[1] * m[5] - m[2] * m[4]) * inv;
    r.m[3] = c01 * inv;
    r.m[4] = (m[0] * m[8] - m[2] * m[6]) * inv;
    r.m[5] = (m[2] * m[3] - m[0] * m[5]) * inv;
    r.m[6] = c02 * inv;
    r.m[7] = (m[1] * m[6] - m[0] * m[7]) * inv;
    r.m[8] = (m[0] * m[4] - m[1] * m[3]) * inv;
    out = r;
}

}  // namespace engine3d
