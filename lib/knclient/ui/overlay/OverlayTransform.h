#pragma once
#include <cstdint>

// A 2-D affine transform as a 3 x 3 row-major matrix, with the sums of the
// translations and rotations and the products of the scales applied to it
// kept beside the matrix.  A point (x, y) maps to
// (m00 x + m01 y + m02, m10 x + m11 y + m12).  A plain value, copied freely.
class OverlayTransform {
public:
    OverlayTransform() { Reset(); }

    void Reset();
    // Applied in the transform's own (rotated and scaled) frame.
    void Translate(float dx, float dy);
    // Turns: the remainder of division by 1, made non-negative; quarter
    // turns are exact.
    void Rotate(float turns);
    // Scales the first two columns of the first two rows only.
    void Scale(float sx, float sy);
    void Apply(float& x, float& y) const;
    void TransformPoint(float& x, float& y) const { Apply(x, y); }
    // Writes the inverse matrix into out's matrix (its other fields stay).
    // A singular or non-finite matrix has no inverse: false, out unchanged.
    [[nodiscard]] bool Invert(OverlayTransform& out) const;
    void GetTranslation(float& x, float& y) const {
        x = mTranslation[0];
        y = mTranslation[1];
    }
    float GetRotation() const { return mRotation; }
    bool IsRotated() const { return mRotated; }
    float GetScaleX() const { return mScale[0]; }
    float GetScaleY() const { return mScale[1]; }
    // Indices outside 0..2 change nothing.
    void SetElement(int32_t row, int32_t column, float value);
    float GetElement(int32_t row, int32_t column) const { return m[row][column]; }
    void CopyMatrix(OverlayTransform& out) const;
    const float (*GetMatrix() const)[3] { return m; }

private:
    float m[3][3];
    float mTranslation[2];
    float mRotation;
    bool mRotated;
    float mScale[2];
};

// The name the overlay objects use for it.
using UIOverlayTransform = OverlayTransform;
