/*
 * Fills, inverts and combines row-vector transforms. Both angle setters feed
 * SetRotationFromSinCos, and the angle getters hand the matrix to the conversions of Rotation.h.
 * The rotation setters wipe the translation, so SetTranslation has to come after them.
 */
#include "core/math/Matrix.h"

#include <cmath>

#include "core/math/Angle.h"
#include "core/math/Rotation.h"

void Matrix::SetIdentity() {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = r == c ? 1.0f : 0.0f;
        }
    }
}

// Masking turns any angle, negative ones included, into a table index: -1 reads the same entry as
// 16383.
void Matrix::SetRotationAngles(int32_t a, int32_t b, int32_t c) {
    SetRotationFromSinCos(gCosTable[a & kAngleMask], gCosTable[b & kAngleMask],
                          gCosTable[c & kAngleMask], gSinTable[a & kAngleMask],
                          gSinTable[b & kAngleMask], gSinTable[c & kAngleMask]);
}

void Matrix::SetRotationRadians(float x, float y, float z) {
    SetRotationFromSinCos(std::cos(x), std::cos(y), std::cos(z), std::sin(x), std::sin(y),
                          std::sin(z));
}

// The product of the x, y and z turns in that order, so a point turns about x first. With only a
// quarter turn about z (cz = 0, sz = 1) row 0 is (0, 1, 0): the x axis goes to y.
void Matrix::SetRotationFromSinCos(float cx, float cy, float cz, float sx, float sy, float sz) {
    m[0][0] = cy * cz;
    m[0][1] = cy * sz;
    m[0][2] = -sy;
    m[1][0] = sy * (cz * sx) - sz * cx;
    m[1][1] = cz * cx + sz * (sy * sx);
    m[1][2] = cy * sx;
    m[2][0] = sy * (cz * cx) + sz * sx;
    m[2][1] = sz * (sy * cx) - cz * sx;
    m[2][2] = cy * cx;
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

void Matrix::GetEulerAngles(float& x, float& y, float& z) const {
    const EulerAngles angles = MatrixToAngles(*this);
    x = angles.x, y = angles.y, z = angles.z;
}

void Matrix::GetAngles(int32_t& x, int32_t& y, int32_t& z) const {
    int32_t angles[3];
    MatrixToEuler(*this, angles);
    x = angles[0], y = angles[1], z = angles[2];
}

void Matrix::SetTranslation(const Vector3d& position) {
    m[3][0] = position.x;
    m[3][1] = position.y;
    m[3][2] = position.z;
}

Vector3d Matrix::TransformPoint(const Vector3d& p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

Vector3d Matrix::RotateVector(const Vector3d& v) const {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

void Matrix::Transpose() {
    for (int r = 0; r < 4; ++r) {
        // Starting past the diagonal swaps each pair once; a full sweep would swap everything
        // back.
        for (int c = r + 1; c < 4; ++c) {
            const float keep = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = keep;
        }
    }
}

// Needs unit, mutually perpendicular rotation rows; scale is not undone. A quarter turn about z
// with translation (5, 0, 0) gets the inverse translation (0, 5, 0), which takes (5, 0, 0) back to
// the origin.
Matrix Matrix::InverseRigid(const Matrix& m) {
    Matrix out = m;
    out.m[3][0] = out.m[3][1] = out.m[3][2] = 0.0f;
    out.Transpose();
    out.m[0][3] = out.m[1][3] = out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
    const Vector3d t = out.RotateVector(m.GetTranslation());
    out.m[3][0] = -t.x, out.m[3][1] = -t.y, out.m[3][2] = -t.z;
    return out;
}

bool Matrix::LookAt(const Vector3d& eye, const Vector3d& target, const Vector3d& up) {
    Vector3d z = target - eye;
    const float length = z.Length();
    if (length < 1e-6f) {
        return false;
    }
    z /= length;
    Vector3d y;
    bool found = false;
    for (const Vector3d& candidate : {up, Vector3d{0, 1, 0}, Vector3d{0, 0, 1}}) {
        // Removes the candidate's part along z. Nothing is left when the candidate is parallel to
        // the view, and then the next axis is tried.
        y = candidate - z * candidate.Dot(z);
        const float l = y.Length();
        if (l >= 1e-6f) {
            y /= l;
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    const Vector3d x = Vector3d::Cross(y, z);
    const Vector3d axes[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        m[0][c] = axes[c].x;
        m[1][c] = axes[c].y;
        m[2][c] = axes[c].z;
        // Sends the eye to the origin. For eye (0, 0, -5), target (0, 0, 0) and up (0, 1, 0), row
        // 3 is (0, 0, 5): the target lies five units along view z.
        m[3][c] = -eye.Dot(axes[c]);
    }
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    m[3][3] = 1.0f;
    return true;
}

Matrix Matrix::Multiply(const Matrix& a, const Matrix& b) {
    Matrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                          a.m[r][3] * b.m[3][c];
        }
    }
    return out;
}
