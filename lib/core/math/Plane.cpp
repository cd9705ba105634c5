/*
 * Builds a plane from three points; a degenerate triangle gets zero normal and d, so Value gives 0
 * everywhere.
 */
#include "core/math/Plane.h"

Plane Plane::FromPoints(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    Plane plane;
    Vector3d n = Vector3d::Cross(b - c, a - b);
    if (n.Length() < 1e-6f) {
        n = {0, 0, 0};
    } else {
        n.Normalize();
    }
    plane.normal = n;
    plane.d = -n.Dot(a);
    plane.inverseZ = n.z != 0.0f ? -1.0f / n.z : 0.0f;
    return plane;
}
