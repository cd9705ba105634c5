#pragma once
#include "core/math/Vector3d.h"

// The plane through three points: its unit normal, the distance term of
// normal . p + d = 0, and -1 / normal.z, which turns the plane's value at a
// point into the height above or below it (0 for an upright plane).
struct Plane {
    Vector3d normal;
    float d = 0;
    float inverseZ = 0;

    // The normal is the unit vector of (b - c) x (a - b); a triangle whose
    // cross product is shorter than 1e-6 gives a zero normal.
    static Plane FromPoints(const Vector3d& a, const Vector3d& b, const Vector3d& c);
    float Value(const Vector3d& p) const { return normal.Dot(p) + d; }
};
