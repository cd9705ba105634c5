/*
 * Cuts a triangle to a rectangle in texture space, carrying position and normal along with u and
 * v. Outcodes settle the plain cases first; otherwise the polygon goes through one pass per
 * crossed bound, each pass reading the last one's result. Bit i of an outcode must belong to entry
 * i of the bounds table, since the passes pair them by index.
 */
#include "game_engine/decals/PolygonClipper.h"

#include "core/FileLocal.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The point where the edge from p to q meets the boundary.
ClipVertex Cut(const ClipVertex& p, const ClipVertex& q, bool onV, float bound) {
    const float from = onV ? p.v : p.u, to = onV ? q.v : q.u;
    // Callers pass only edges whose ends lie on different sides of the bound, so the divisor is
    // not zero. The blended normal is not made unit length again.
    const float t = (bound - from) / (to - from);
    ClipVertex r;
    r.position = p.position + (q.position - p.position) * t;
    r.normal = p.normal + (q.normal - p.normal) * t;
    if (onV) {
        r.v = bound;
        r.u = p.u + (q.u - p.u) * t;
    } else {
        r.u = bound;
        r.v = p.v + (q.v - p.v) * t;
    }
    return r;
}

}  // namespace FILE_LOCAL
}  // namespace

void PolygonClipper::SetBounds(float u0, float v0, float u1, float v1) {
    minimumU = u0, minimumV = v0, maximumU = u1, maximumV = v1;
}

uint32_t PolygonClipper::Outcode(float u, float v) const {
    uint32_t code = 0;
    if (v < minimumV) {
        code |= kBelowV;
    }
    if (v > maximumV) {
        code |= kAboveV;
    }
    if (u < minimumU) {
        code |= kBelowU;
    }
    if (u > maximumU) {
        code |= kAboveU;
    }
    return code;
}

PolygonClipper::Result PolygonClipper::ClipTriangle(ClipVertex a, ClipVertex b, ClipVertex c,
                                                    std::vector<ClipVertex>& out) const {
    a.outcode = Outcode(a.u, a.v);
    b.outcode = Outcode(b.u, b.v);
    c.outcode = Outcode(c.u, c.v);
    // All three corners lie beyond one same bound. A triangle beyond different bounds can still
    // miss the rectangle; the passes below find that.
    if ((a.outcode & b.outcode & c.outcode) != 0) {
        return kOutside;
    }
    const uint32_t crossing = a.outcode | b.outcode | c.outcode;
    if (crossing == 0) {
        return kInside;
    }
    out.assign({a, b, c});
    std::vector<ClipVertex> next;
    const float bounds[4] = {minimumV, maximumV, minimumU, maximumU};
    for (int i = 0; i < 4; ++i) {
        const uint32_t bit = 1u << i;
        if ((crossing & bit) == 0) {
            continue;
        }
        next.clear();
        const bool onV = i < 2;
        for (size_t k = 0; k < out.size(); ++k) {
            const ClipVertex& p = out[k];
            // Walks the edges in order, keeping the winding. With v at most 1, the corners (0,0),
            // (1,0), (0,2) give (1,0), the cuts (0.5,1) and (0,1), then (0,0): four vertices.
            const ClipVertex& q = out[(k + 1) % out.size()];
            if (((p.outcode ^ q.outcode) & bit) != 0) {
                ClipVertex cut = FILE_LOCAL::Cut(p, q, onV, bounds[i]);
                cut.outcode = Outcode(cut.u, cut.v);
                // The cut lies on this boundary: it counts as inside it.
                cut.outcode &= ~bit;
                next.push_back(cut);
            }
            if ((q.outcode & bit) == 0) {
                next.push_back(q);
            }
        }
        uint32_t shared = ~0u;
        for (const ClipVertex& v : next) {
            shared &= v.outcode;
        }
        // What is left has no area to draw or lies wholly beyond one bound. The out vector may
        // then hold a half-cut polygon, so it is meaningful only with kClipped.
        if (next.size() < 3 || shared != 0) {
            return kOutside;
        }
        out.swap(next);
    }
    return kClipped;
}

Vector3d FaceNormal(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    // The cross product's length is twice the triangle's area, so slivers under about 5e-7 in area
    // get the zero normal.
    Vector3d n = Vector3d::Cross(b - a, c - b);
    if (n.Length() < 1e-6f) {
        return {0, 0, 0};
    }
    n.Normalize();
    return n;
}

}  // namespace engine3d
