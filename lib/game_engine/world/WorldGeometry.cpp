/*
 * Stateless geometry tests for rays, spheres, lines, planes and triangles, with results returned
 * by value or through reference arguments. SegmentTriangle builds on RayTriangle, which checks its
 * plane hit with InsideEdge, and ClosestOnTriangle combines the line, segment and plane helpers.
 * Inputs without length or area mostly have an early return that avoids dividing by zero.
 */
#include "game_engine/world/WorldGeometry.h"

#include <cmath>

namespace engine3d::worldgeo {

namespace {
constexpr float kEdgeTolerance = 0.001f;

// Whether p lies on the inner side of edge (a, b) of a triangle with the
// given normal, within the tolerance.
bool InsideEdge(const Vector3d& a, const Vector3d& b, const Vector3d& normal, const Vector3d& p) {
    // Normal cross edge points into the triangle: normal +z and an edge along +x give +y. Dividing
    // by the length below makes the tolerance a true distance.
    const Vector3d edgeNormal = Vector3d::Cross(normal, b - a);
    const float length = edgeNormal.Length();
    // An edge without length excludes nothing.
    if (length <= 0.0f) {
        return true;
    }
    return edgeNormal.Dot(p - a) / length >= -kEdgeTolerance;
}
}  // namespace

// The direction must be unit length, since the quadratic leaves out its square. A start inside the
// sphere is its own entry.
bool RaySphere(const Vector3d& start, const Vector3d& direction, float length,
               const Vector3d& centre, float radiusSquared, Vector3d& entry) {
    const Vector3d toCentre = centre - start;
    const float c = toCentre.Dot(toCentre) - radiusSquared;
    if (c <= 0.0f) {
        entry = start;
        return true;
    }
    const float along = toCentre.Dot(direction);
    if (along <= 0.0f) {
        return false;
    }
    const float disc = along * along - c;
    if (disc < 0.0f) {
        return false;
    }
    // The nearer root. A centre 10 ahead with squared radius 9 gives c = 91, disc = 9 and t = 7, a
    // miss if length is 6.
    const float t = along - std::sqrt(disc);
    if (t > length) {
        return false;
    }
    entry = start + direction * t;
    return true;
}

Vector3d ClosestOnLine(const Vector3d& a, const Vector3d& b, const Vector3d& p) {
    const Vector3d ab = b - a;
    const float denom = ab.Dot(ab);
    if (denom <= 0.0f) {
        return a;
    }
    return a + ab * ((p - a).Dot(ab) / denom);
}

Vector3d ClosestOnSegment(const Vector3d& a, const Vector3d& b, const Vector3d& p) {
    const Vector3d ab = b - a;
    const float denom = ab.Dot(ab);
    if (denom <= 0.0f) {
        return a;
    }
    const float t = (p - a).Dot(ab) / denom;
    if (t <= 0.0f) {
        return a;
    }
    if (t >= 1.0f) {
        return b;
    }
    return a + ab * t;
}

Vector3d ProjectOnPlane(const Vector3d& origin, const Vector3d& normal, const Vector3d& p) {
    // Dividing by the squared length lets callers pass a normal that is not normalized.
    const float nn = normal.Dot(normal);
    if (nn <= 0.0f) {
        return p;
    }
    return p - normal * ((p - origin).Dot(normal) / nn);
}

Vector3d ClosestOnTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c,
                           const Vector3d& p, bool& onEdge) {
    const Vector3d corners[3] = {a, b, c};
    bool found = false;
    Vector3d best;
    float bestDistance = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vector3d& e0 = corners[i];
        const Vector3d& e1 = corners[(i + 1) % 3];
        const Vector3d& opposite = corners[(i + 2) % 3];
        // Outside this edge when p and the opposite corner lie on different
        // sides of the edge's line.
        const Vector3d onLine = ClosestOnLine(e0, e1, p);
        const Vector3d toOpposite = opposite - ClosestOnLine(e0, e1, opposite);
        if ((p - onLine).Dot(toOpposite) < -kEdgeTolerance) {
            const Vector3d q = ClosestOnSegment(e0, e1, p);
            const float d = LengthSquared(p - q);
            // Near a corner p can be outside two edges at once, so the closer of the two edge
            // points is kept.
            if (!found || d < bestDistance) {
                found = true;
                best = q;
                bestDistance = d;
            }
        }
    }
    onEdge = found;
    if (found) {
        return best;
    }
    return ProjectOnPlane(a, Vector3d::Cross(b - a, c - b), p);
}

// Hits from either side count, as denom may have either sign. s is measured in multiples of d and
// is written only on a hit.
bool RayTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& p,
                 const Vector3d& d, float& s) {
    const Vector3d normal = Vector3d::Cross(b - a, c - b);
    const float denom = normal.Dot(d);
    if (denom == 0.0f) {
        return false;
    }
    const float t = normal.Dot(a - p) / denom;
    if (t < 0.0f) {
        return false;
    }
    const Vector3d hit = p + d * t;
    if (!InsideEdge(a, b, normal, hit) || !InsideEdge(b, c, normal, hit) ||
        !InsideEdge(c, a, normal, hit)) {
        return false;
    }
    s = t;
    return true;
}

bool SegmentTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& start,
                     const Vector3d& end, float& t) {
    float s = 0.0f;
    // With the whole segment as direction, s is the fraction travelled, so anything above 1 lies
    // past the end.
    if (!RayTriangle(a, b, c, start, end - start, s) || s > 1.0f) {
        return false;
    }
    t = s;
    return true;
}

}  // namespace engine3d::worldgeo
