/*
 * Intersects rays and bounded segments with a sphere and finds the nearest point on a segment.
 * IntersectSegment takes its point from IntersectRay and then filters it by side and distance. Set
 * must be used to change the radius, because the tests read the stored square.
 */
#include "core/math/BoundingSphere.h"

#include <cmath>

void BoundingSphere::Set(const Vector3d& centreIn, float radiusIn) {
    centre = centreIn;
    radius = radiusIn;
    radiusSq = radiusIn * radiusIn;
}

bool BoundingSphere::IntersectRay(const Vector3d& origin, const Vector3d& direction,
                                  Vector3d& hit) const {
    const Vector3d toCentre = centre - origin;
    const float distanceSq = toCentre.Dot(toCentre);
    // From inside, the reversed direction makes the step below negative, so the hit lies ahead.
    // With radius 2 around 0, a start at x = 1 heading +x gives along 1, q 4 and a hit at x = 2.
    const Vector3d d = distanceSq < radiusSq ? -direction : direction;
    const float along = d.Dot(toCentre);
    const float q = radiusSq - (distanceSq - along * along);
    // The bracket above is the squared distance from centre to line, so a ray that just touches
    // the sphere misses.
    if (q <= 0.0f) {
        return false;
    }
    hit = origin + d * (along - std::sqrt(q));
    return true;
}

bool BoundingSphere::IntersectSegment(const Vector3d& origin, const Vector3d& direction,
                                      float maxDistanceSq, Vector3d* hit, float* distanceSq) const {
    Vector3d point;
    if (!IntersectRay(origin, direction, point)) {
        return false;
    }
    const Vector3d offset = point - origin;
    // IntersectRay works on the whole line and also reports spheres behind the origin.
    if (offset.Dot(direction) < 0.0f) {
        return false;
    }
    const float lengthSq = offset.Dot(offset);
    if (lengthSq > maxDistanceSq) {
        return false;
    }
    if (hit != nullptr) {
        *hit = point;
    }
    if (distanceSq != nullptr) {
        *distanceSq = lengthSq;
    }
    return true;
}

bool ClosestPointOnSegment(const Vector3d& point, const Vector3d& start, const Vector3d& end,
                           Vector3d& out) {
    const Vector3d d = end - start;
    const float lengthSq = d.Dot(d);
    // Avoids dividing by zero below.
    if (lengthSq == 0.0f) {
        out = start;
        return false;
    }
    const float t = (point - start).Dot(d) / lengthSq;
    if (t <= 0.0f) {
        out = start;
        return false;
    }
    if (t >= 1.0f) {
        out = end;
        return false;
    }
    out = start + d * t;
    return true;
}
