#pragma once
// The triangle and normal of a ray-trace hit, in world terms.
#include "core/math/Vector3d.h"

struct RayTraceHit;

// The hit triangle's corners carried through the part's and then the
// object's frame.
void GetHitTriangle(const RayTraceHit& hit, Vector3d& a, Vector3d& b, Vector3d& c);
// The unit normal of the hit surface: away from the centre for a sphere hit,
// else (B - A) x (C - B) of the world triangle; (0, 0, 0) when degenerate.
void GetHitNormal(const RayTraceHit& hit, Vector3d& normal);
// The unit normal of (B - A) x (C - B); (0, 0, 0) when its length is below
// 0.000001.
Vector3d TriangleNormal(const Vector3d& a, const Vector3d& b, const Vector3d& c);
