#pragma once
// The squared distance of two points seen from above (z ignored): what the
// world data's reach and arrival tests compare.
#include "core/math/Vector3d.h"

// The same against a map point that has only x and y.
inline float HorizontalDistanceSquared(const Vector3d& a, float x, float y) {
    const float dx = a.x - x;
    const float dy = a.y - y;
    return dx * dx + dy * dy;
}

inline float HorizontalDistanceSquared(const Vector3d& a, const Vector3d& b) {
    return HorizontalDistanceSquared(a, b.x, b.y);
}
