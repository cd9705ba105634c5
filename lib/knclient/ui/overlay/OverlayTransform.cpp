/*
 * Builds up a 2-D transform step by step, maps points through it and inverts it. Translate, Rotate
 * and Scale change the matrix and the running totals together, so the order of calls matters.
 * SetElement, CopyMatrix and Invert write matrix elements alone and leave the totals as they were.
 */
#include "knclient/ui/overlay/OverlayTransform.h"

#include <cmath>
#include <cstring>

void OverlayTransform::Reset() {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = r == c ? 1.0f : 0.0f;
        }
    }
    mTranslation[0] = mTranslation[1] = 0.0f;
    mRotation = 0.0f;
    mRotated = false;
    mScale[0] = mScale[1] = 1.0f;
}

void OverlayTransform::Translate(float dx, float dy) {
    for (int r = 0; r < 3; ++r) {
        // The step follows the current axes: after a quarter turn, Translate(10, 0) moves the
        // origin to (0, 10), while the total records (10, 0).
        m[r][2] += dx * m[r][0] + dy * m[r][1];
    }
    mTranslation[0] += dx;
    mTranslation[1] += dy;
}

void OverlayTransform::Rotate(float turns) {
    float d = std::fmod(turns, 1.0f);
    // fmod keeps the sign, so -0.25 becomes 0.75. A tiny negative turn can round up to exactly 1,
    // hence the test for 1 below.
    if (d < 0.0f) {
        d += 1.0f;
    }
    float c = 0.0f;
    float s = 0.0f;
    // Quarter turns stay exact, so turning there and back restores the
    // matrix bit for bit.
    if (d == 0.0f || d == 1.0f) {
        c = 1.0f;
    } else if (d == 0.25f) {
        s = 1.0f;
    } else if (d == 0.5f) {
        c = -1.0f;
    } else if (d == 0.75f) {
        s = -1.0f;
    } else {
        const float angle = d * 6.2831855f;
        c = std::cos(angle);
        s = std::sin(angle);
    }
    for (int r = 0; r < 3; ++r) {
        const float a = m[r][0];
        const float b = m[r][1];
        m[r][0] = c * a + s * b;
        m[r][1] = c * b - s * a;
    }
    mRotation += d;
    mRotated = mRotation != 0.0f;
}

void OverlayTransform::Scale(float sx, float sy) {
    // Scales whole rows, so it acts after earlier turns, and column 2 keeps the earlier
    // translation unscaled.
    m[0][0] *= sx;
    m[0][1] *= sx;
    m[1][0] *= sy;
    m[1][1] *= sy;
    mScale[0] *= sx;
    mScale[1] *= sy;
}

void OverlayTransform::Apply(float& x, float& y) const {
    // Copied first, since x is overwritten before y is computed.
    const float px = x;
    const float py = y;
    x = m[0][0] * px + m[0][1] * py + m[0][2];
    y = m[1][0] * px + m[1][1] * py + m[1][2];
}

bool OverlayTransform::Invert(OverlayTransform& out) const {
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) +
                      m[1][0] * (m[0][2] * m[2][1] - m[0][1] * m[2][2]) +
                      m[2][0] * (m[0][1] * m[1][2] - m[0][2] * m[1][1]);
    // A zero determinant would spread infinities to every child drawn
    // through the inverse: refused, out kept.
    if (det == 0.0f || !std::isfinite(det)) {
        return false;
    }
    const float inv = 1.0f / det;
    // Collected apart from out, so a failure halfway leaves out untouched and out may be this same
    // object.
    float r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cofactor of (j, i): the minor without row j and column i.
            const int r0 = j == 0 ? 1 : 0;
            const int r1 = j == 2 ? 1 : 2;
            const int c0 = i == 0 ? 1 : 0;
            const int c1 = i == 2 ? 1 : 2;
            const float minor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
            r[i][j] = ((i + j) % 2 == 0 ? minor : -minor) * inv;
            // A tiny determinant can still overflow an element, so each one is tested.
            if (!std::isfinite(r[i][j])) {
                return false;
            }
        }
    }
    std::memcpy(out.m, r, sizeof(r));
    return true;
}

void OverlayTransform::SetElement(int32_t row, int32_t column, float value) {
    if (row >= 0 && row < 3 && column >= 0 && column < 3) {
        m[row][column] = value;
    }
}

void OverlayTransform::CopyMatrix(OverlayTransform& out) const {
    std::memcpy(out.m, m, sizeof(m));
}
