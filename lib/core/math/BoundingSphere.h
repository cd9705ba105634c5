#pragma once
#include "core/math/Vector3d.h"

// A sphere for the physics factory's sphere primitives; the squared radius is
// kept beside the radius.
struct BoundingSphere {
    Vector3d centre;
    float radius = 0;
    float radiusSq = 0;

    void Set(const Vector3d& centreIn, float radiusIn);
    // The point where the ray from `origin` along `direction` (unit length)
    // enters the sphere. A ray that starts inside is tested backwards, so the
    // hit is the entry point behind it.
    bool IntersectRay(const Vector3d& origin, const Vector3d& direction, Vector3d& hit) const;
    // As IntersectRay, but only hits ahead of the origin and within
    // sqrt(maxDistanceSq) of it; `hit` and `distanceSq` may be null.
    bool IntersectSegment(const Vector3d& origin, const Vector3d& direction, float maxDistanceSq,
                          Vector3d* hit, float* distanceSq) const;
};

// The point of the segment start..end closest to `point`: true when it lies
// strictly inside the segment; an end point (the start for a segment of
// length 0) and false otherwise.
bool ClosestPointOnSegment(const Vector3d& point, const Vector3d& start, const Vector3d& end,
                           Vector3d& out);
