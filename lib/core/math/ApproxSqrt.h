#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// Square roots of distance tests, taken on the float's bit pattern.  The
// thresholds and level-of-detail choices were tuned with these values, so they
// are kept rather than replaced by std::sqrt.
namespace engine3d {

// Halves the exponent: bits >> 1 plus 0x1fc00000 (exact for even powers of 4).
float ApproxSqrt(float squared);
// The table-refined form: exact at the lowest value of each of 32 buckets
// (lowest exponent bit and top four mantissa bits).
float RefinedSqrt(float squared);
// The 32-entry correction table of RefinedSqrt.
uint32_t RefinedSqrtTable(int index);

inline float ApproxLength(const Vector3d& v) {
    return ApproxSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline float RefinedLength(const Vector3d& v) {
    return RefinedSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace engine3d
