#pragma once
// The squared distance of two points seen from above (z ignored): what the
// world data's reach and arrival tests compare.
#include "core/Vector3d.h"

inline float HorizontalDistanceSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
