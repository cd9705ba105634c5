/*
 * Cuts a screen quad to a rectangle using one out-code bit per edge. Clip codes the corners,
 * rejects a quad that lies wholly beyond one edge, and then cuts by each edge that some corner
 * crosses. Two local buffers take turns as input and output, and new vertices get their own codes
 * for the later edges.
 */
#include "game_engine/ScreenQuadClip.h"

#include <algorithm>

#include "core/FileLocal.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

struct Coded {
    ScreenVertex v;
    uint32_t code = 0;
};

// The point where the edge `bit` crosses from a to b; it keeps a's colour.
ScreenVertex Crossing(const ScreenVertex& a, const ScreenVertex& b, uint32_t bit,
                      const float rectangle[4]) {
    ScreenVertex r = a;
    const bool horizontal = bit == ScreenQuadClip::kAbove || bit == ScreenQuadClip::kBelow;
    const float edge = rectangle[bit == ScreenQuadClip::kAbove   ? 0
                                 : bit == ScreenQuadClip::kBelow ? 1
                                 : bit == ScreenQuadClip::kLeft  ? 2
                                                                 : 3];
    const float from = horizontal ? a.y : a.x;
    const float to = horizontal ? b.y : b.x;
    const float t = (edge - from) / (to - from);
    auto lerp = [t](float p, float q) { return p + (q - p) * t; };
    if (horizontal) {
        // The crossed coordinate is set to the edge exactly; an interpolated value could round to
        // just outside and keep its out-code bit.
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
    return r;
}

}  // namespace FILE_LOCAL
}  // namespace

// A vertex exactly on an edge counts as inside. With the rectangle {0, 480, 0, 640}, the point x =
// -5, y = 500 gets kBelow and kLeft, 0x6.
uint32_t ScreenQuadClip::OutCode(const ScreenVertex& v, const float rectangle[4]) {
    uint32_t code = 0;
    code |= v.y < rectangle[0] ? kAbove : 0u;
    code |= v.y > rectangle[1] ? kBelow : 0u;
    code |= v.x < rectangle[2] ? kLeft : 0u;
    code |= v.x > rectangle[3] ? kRight : 0u;
    return code;
}

int ScreenQuadClip::Clip(const ScreenVertex quad[4], const float rectangle[4],
                         ScreenVertex out[kMaxVertices]) {
    using FILE_LOCAL::Coded;
    Coded a[kMaxVertices], b[kMaxVertices];
    uint32_t all = ~0u, any = 0;
    for (int i = 0; i < 4; ++i) {
        a[i] = {quad[i], OutCode(quad[i], rectangle)};
        all &= a[i].code;
        any |= a[i].code;
    }
    if (all != 0) {
        return 0;
    }
    int n = 4;
    Coded* in = a;
    Coded* next = b;
    for (const uint32_t bit : {kAbove, kBelow, kLeft, kRight}) {
        // No corner is beyond this edge, and crossings lie between existing vertices, so there is
        // nothing to cut.
        if ((any & bit) == 0) {
            continue;
        }
        int m = 0;
        // Starting from the last vertex closes the polygon. For x from 0 to 10 and a left edge at
        // 4, the corners (0,0), (10,0), (10,10), (0,10) become (4,0), (10,0), (10,10), (4,10).
        const Coded* previous = &in[n - 1];
        for (int i = 0; i < n && m < kMaxVertices; ++i) {
            const Coded& current = in[i];
            const bool previousIn = (previous->code & bit) == 0;
            const bool currentIn = (current.code & bit) == 0;
            if (previousIn != currentIn) {
                const ScreenVertex v = FILE_LOCAL::Crossing(previous->v, current.v, bit, rectangle);
                next[m++] = {v, OutCode(v, rectangle)};
            }
            if (currentIn && m < kMaxVertices) {
                next[m++] = current;
            }
            previous = &current;
        }
        n = m;
        // From here on, in holds the newest polygon, which is also what the final copy reads.
        std::swap(in, next);
        uint32_t shared = ~0u;
        for (int i = 0; i < n; ++i) {
            shared &= in[i].code;
        }
        // A cut can leave a polygon that lies wholly beyond a later edge, so the shared bits are
        // tested again; out is not written in that case.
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
