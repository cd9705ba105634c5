#pragma once
#include "core/math/Vector3d.h"

namespace engine3d::worldgeo {

// Where a ray from start along the unit direction first meets the sphere,
// within length; a start inside the sphere meets it at the start.
bool RaySphere(const Vector3d& start, const Vector3d& direction, float length,
               const Vector3d& centre, float radiusSquared, Vector3d& entry);

// Closest point of the line through a and b (a degenerate line gives a).
Vector3d ClosestOnLine(const Vector3d& a, const Vector3d& b, const Vector3d& p);
// Closest point of the segment from a to b.
Vector3d ClosestOnSegment(const Vector3d& a, const Vector3d& b, const Vector3d& p);
// The point projected on the plane through origin with the given normal.
Vector3d ProjectOnPlane(const Vector3d& origin, const Vector3d& normal, const Vector3d& p);
// Closest point of the triangle; onEdge tells whether it lies on an edge or a
// corner rather than inside the face.
Vector3d ClosestOnTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c,
                           const Vector3d& p, bool& onEdge);
// A ray p + s d (s >= 0, unbounded) against the triangle's plane, the hit
// inside all three edges: s out.
bool RayTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& p,
                 const Vector3d& d, float& s);
// The segment from start to end against the triangle from either side: the
// fraction along the segment out.
bool SegmentTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& start,
                     const Vector3d& end, float& t);

inline float LengthSquared(const Vector3d& v) {
    return v.Dot(v);
}

}  // namespace engine3d::worldgeo
