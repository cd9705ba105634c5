/*
 * Multiplies points and directions by a matrix loaded beforehand, with SSE where it is available
 * and in plain floats otherwise. LoadMatrixRelative must come first; the public transforms then
 * all go through Transform, which differs only in whether the translation row is added.
 */
#include "game_engine/transform/SseKernels.h"

#include "core/math/Matrix.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define KORVANE_KERNELS_SSE 1
#endif

namespace engine3d {

bool SseKernels::HasSse() {
#if KORVANE_KERNELS_SSE
    static const bool has = __builtin_cpu_supports("sse");
    return has;
#else
    return false;
#endif
}

void SseKernels::LoadMatrixRelative(const Matrix& m, const float origin[4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            rows_[r][c] = m.m[r][c];
        }
    }
    // Results come out relative to the origin: a translation of 100 with an origin of 90 leaves
    // 10.
    for (int c = 0; c < 4; ++c) {
        rows_[3][c] -= origin[c];
    }
}

// The input's fourth lane is never read; translate stands in for it. All input is read before out
// is written, so the two may be the same array.
void SseKernels::Transform(const float in[4], float out[4], bool translate) const {
#if KORVANE_KERNELS_SSE
    if (useSse_) {
        // The aligned loads depend on rows_ being aligned to 16 bytes; out carries no such
        // promise, hence the unaligned store.
        __m128 sum = _mm_mul_ps(_mm_set1_ps(in[0]), _mm_load_ps(rows_[0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[1]), _mm_load_ps(rows_[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[2]), _mm_load_ps(rows_[2])));
        if (translate) {
            sum = _mm_add_ps(sum, _mm_load_ps(rows_[3]));
        }
        _mm_storeu_ps(out, sum);
        return;
    }
#endif
    float r[4];
    for (int c = 0; c < 4; ++c) {
        // The same order of operations as the four lanes above.
        float sum = in[0] * rows_[0][c];
        sum += in[1] * rows_[1][c];
        sum += in[2] * rows_[2][c];
        if (translate) {
            sum += rows_[3][c];
        }
        r[c] = sum;
    }
    for (int c = 0; c < 4; ++c) {
        out[c] = r[c];
    }
}

void SseKernels::TransformPoint(const float in[4], float out[4]) const {
    Transform(in, out, true);
}

void SseKernels::TransformPointAndDirection(const float point[4], float outPoint[4],
                                            const float dir[4], float outDir[4]) const {
    // The point is stored before the direction is read, so outPoint must not overlap dir.
    Transform(point, outPoint, true);
    Transform(dir, outDir, false);
}

void SseKernels::TransformTwoPoints(const float a[4], float outA[4], const float b[4],
                                    float outB[4]) const {
    Transform(a, outA, true);
    Transform(b, outB, true);
}

}  // namespace engine3d
