/*
 * Measures vectors and scales them to unit length, testing for an exact zero length before taking
 * the reciprocal.
 */
#include "core/math/Vector3d.h"

#include <cmath>

float Vector3d::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

float Vector3d::Normalize() {
    const float length = Length();
    if (length == 0.0f) {
        x = y = z = 0.0f;
        return 0.0f;
    }
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return length;
}
