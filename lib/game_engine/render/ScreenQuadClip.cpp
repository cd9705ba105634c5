/*
 * Cuts a screen quad to a rectangle one edge at a time, in the manner of Sutherland-Hodgman. Each
 * vertex travels with an out-code telling which edges it lies beyond; Clip uses the codes to
 * reject the quad, skip a pass or cut, and Crossing builds the new vertices on an edge. The passes
 * alternate between two local arrays, while the rule decides edge order, first vertex and crossing
 * colour.
 */
#include "game_engine/render/ScreenQuadClip.h"

#include <algorithm>

#include "core/FileLocal.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

struct Coded {
    ScreenVertex v;
    uint32_t code = 0;
};

// The point where the edge `bit` crosses from a to b.  It lies on the edge
// exactly, so later edges never find it outside this one.
ScreenVertex Crossing(const ScreenVertex& a, const ScreenVertex& b, uint32_t bit,
                      const float rectangle[4], ScreenQuadClip::CrossingColour colour) {
    ScreenVertex r = a;
    const bool horizontal = bit == ScreenQuadClip::kAbove || bit == ScreenQuadClip::kBelow;
    const float edge = rectangle[bit == ScreenQuadClip::kAbove   ? 0
                                 : bit == ScreenQuadClip::kBelow ? 1
                                 : bit == ScreenQuadClip::kLeft  ? 2
                                                                 : 3];
    const float from = horizontal ? a.y : a.x;
    const float to = horizontal ? b.y : b.x;
    // Clip calls this when the two codes differ in this bit, so one end is beyond the edge and the
    // other is not, and the divisor is not zero. From x = -10 to x = 30 with the left edge at 0, t
    // is 0.25.
    const float t = (edge - from) / (to - from);
    auto lerp = [t](float p, float q) { return p + (q - p) * t; };
    if (horizontal) {
        r.y = edge;
        r.x = lerp(a.x, b.x);
    } else {
        r.x = edge;
        r.y = lerp(a.y, b.y);
    }
    r.z = lerp(a.z, b.z);
    r.rhw = lerp(a.rhw, b.rhw);
    r.u = lerp(a.u, b.u);
    r.v = lerp(a.v, b.v);
    if (colour == ScreenQuadClip::CrossingColour::kBlended) {
        r.colour = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float c =
                lerp(float((a.colour >> shift) & 0xFF), float((b.colour >> shift) & 0xFF));
            // The fraction is cut off: 0 to 255 at t = 0.25 gives 63.75, stored as 63.
            r.colour |= (uint32_t(c) & 0xFF) << shift;
        }
    }
    return r;
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t ScreenQuadClip::OutCode(const ScreenVertex& v, const float rectangle[4]) {
    // Strict comparisons count a vertex on an edge as inside. Above and left together give 0x5.
    uint32_t code = 0;
    code |= v.y < rectangle[0] ? kAbove : 0u;
    code |= v.y > rectangle[1] ? kBelow : 0u;
    code |= v.x < rectangle[2] ? kLeft : 0u;
    code |= v.x > rectangle[3] ? kRight : 0u;
    return code;
}

int ScreenQuadClip::Clip(const ScreenVertex quad[4], const float rectangle[4], const Rule& rule,
                         ScreenVertex out[kMaxVertices]) {
    using FILE_LOCAL::Coded;
    Coded a[kMaxVertices], b[kMaxVertices];
    uint32_t all = ~0u;
    for (int i = 0; i < 4; ++i) {
        a[i] = {quad[i], OutCode(quad[i], rectangle)};
        all &= a[i].code;
    }
    if (all != 0) {
        return 0;
    }
    int n = 4;
    Coded* in = a;
    Coded* next = b;
    for (const uint32_t bit : rule.edges) {
        uint32_t any = 0;
        for (int i = 0; i < n; ++i) {
            any |= in[i].code;
        }
        // With every vertex inside this edge its pass would copy the polygon.
        if ((any & bit) == 0) {
            continue;
        }
        int m = 0;
        auto crossing = [&](const Coded& from, const Coded& to) {
            if (((from.code ^ to.code) & bit) != 0 && m < kMaxVertices) {
                const ScreenVertex v =
                    FILE_LOCAL::Crossing(from.v, to.v, bit, rectangle, rule.colour);
                next[m++] = {v, OutCode(v, rectangle)};
            }
        };
        for (int i = 0; i < n; ++i) {
            const Coded& current = in[i];
            // Both starts yield the same ring of vertices, turned. With just A of A B C D outside,
            // kCrossing gives DA AB B C D and kCorner gives AB B C D DA. TriList::AddFan uses the
            // first vertex as its hub.
            if (rule.start == Start::kCrossing) {
                crossing(in[(i + n - 1) % n], current);
            }
            if ((current.code & bit) == 0 && m < kMaxVertices) {
                next[m++] = current;
            }
            if (rule.start == Start::kCorner) {
                crossing(current, in[(i + 1) % n]);
            }
        }
        n = m;
        std::swap(in, next);
        // A quad passing diagonally by a rectangle corner can survive the first test, yet after a
        // cut the rest may lie wholly beyond another edge.
        uint32_t shared = ~0u;
        for (int i = 0; i < n; ++i) {
            shared &= in[i].code;
        }
        if (n < 3 || shared != 0) {
            return 0;
        }
    }
    for (int i = 0; i < n; ++i) {
        out[i] = in[i].v;
    }
    return n;
}

}  // namespace engine3d
