#pragma once

struct Matrix;

namespace engine3d {

// Transforms many points by one loaded matrix (row vectors, translation in
// the fourth row), four lanes each.  The SSE path and the plain path give
// the same results; callers use the SSE path only when HasSse says so.
class SseKernels {
public:
    // Whether the processor has SSE; asked once and remembered.
    static bool HasSse();

    explicit SseKernels(bool useSse = HasSse()) : useSse_(useSse && HasSse()) {}

    // Loads the four rows, the origin (all four lanes) taken off the
    // translation row.  Stays loaded for any number of transforms.
    void LoadMatrixRelative(const Matrix& m, const float origin[4]);
    // out = in.x row0 + in.y row1 + in.z row2 + row3.  Unaligned is fine.
    void TransformPoint(const float in[4], float out[4]) const;
    // The point as above; the direction without the translation row.
    void TransformPointAndDirection(const float point[4], float outPoint[4], const float dir[4],
                                    float outDir[4]) const;
    void TransformTwoPoints(const float a[4], float outA[4], const float b[4], float outB[4]) const;
    bool UsesSse() const { return useSse_; }

private:
    void Transform(const float in[4], float out[4], bool translate) const;

    alignas(16) float rows_[4][4] = {};
    bool useSse_;
};

}  // namespace engine3d
