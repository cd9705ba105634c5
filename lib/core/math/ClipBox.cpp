/*
 * Clips a segment to a box using a bit mask per end. Bit i of an outcode belongs to plane[i], so
 * one loop index serves both the mask and the array. ClipSegmentToBox settles what it can from the
 * two codes, then moves one outside end at a time with ClipToPlane and recodes it. On a miss q0
 * and q1 are left unwritten.
 */
#include "core/math/ClipBox.h"

// Comparisons are strict, so a point on a plane counts as inside. In a box from 0 to 10 on each
// axis, (12, -1, 5) gets kBelowY | kAboveX = 9.
int32_t ClipBox::OutCode(const ClipBox& box, const Vector3d& p, bool threeD) {
    int32_t code = 0;
    if (p.y < box.plane[0]) {
        code |= kBelowY;
    } else if (p.y > box.plane[1]) {
        code |= kAboveY;
    }
    if (p.x < box.plane[2]) {
        code |= kBelowX;
    } else if (p.x > box.plane[3]) {
        code |= kAboveX;
    }
    if (threeD) {
        if (p.z < box.plane[4]) {
            code |= kBelowZ;
        } else if (p.z > box.plane[5]) {
            code |= kAboveZ;
        }
    }
    return code;
}

// The ends must differ along the clipped axis, or s divides by zero; the clipper calls this only
// with exactly one end outside the plane.
ClipVertex ClipVertex::ClipToPlane(const ClipVertex& from, const ClipVertex& to, int index,
                                   float value) {
    const Vector3d& f = from.p;
    const Vector3d& t = to.p;
    ClipVertex out;
    if (index < 2) {
        const float s = (value - f.y) / (t.y - f.y);
        out.p = {f.x + (t.x - f.x) * s, value, f.z + (t.z - f.z) * s};
    } else if (index < 4) {
        const float s = (value - f.x) / (t.x - f.x);
        out.p = {value, f.y + (t.y - f.y) * s, f.z + (t.z - f.z) * s};
    } else {
        const float s = (value - f.z) / (t.z - f.z);
        out.p = {f.x + (t.x - f.x) * s, f.y + (t.y - f.y) * s, value};
    }
    return out;
}

int ClipSegmentToBox(const ClipBox& box, const Vector3d& p0, const Vector3d& p1, Vector3d& q0,
                     Vector3d& q1, bool threeD) {
    ClipVertex ends[2] = {{ClipBox::OutCode(box, p0, threeD), p0},
                          {ClipBox::OutCode(box, p1, threeD), p1}};
    if (ends[0].outcode & ends[1].outcode) {
        return kClipMissed;
    }
    if ((ends[0].outcode | ends[1].outcode) == 0) {
        q0 = p0;
        q1 = p1;
        return kClipInside;
    }
    const int32_t named = ends[0].outcode | ends[1].outcode;
    const int planes = threeD ? 6 : 4;
    for (int i = 0; i < planes; ++i) {
        const int32_t bit = 1 << i;
        if (!(named & bit)) {
            continue;
        }
        const bool out0 = (ends[0].outcode & bit) != 0;
        const bool out1 = (ends[1].outcode & bit) != 0;
        if (out0 == out1) {
            continue;
        }
        const int moved = out0 ? 0 : 1;
        ClipVertex& end = ends[moved];
        end = ClipVertex::ClipToPlane(ends[1 - moved], end, i, box.plane[i]);
        end.outcode = ClipBox::OutCode(box, end.p, threeD);
        // The point lies on the plane; rounding must not count it outside it.
        end.outcode &= ~bit;
        // Box 0 to 10, segment (-4, 8) to (4, 16): the y clip moves the second end to (-2, 10),
        // now below minimum x like the first, so it misses.
        if (end.outcode & ends[1 - moved].outcode) {
            return kClipMissed;
        }
    }
    if (ends[0].outcode | ends[1].outcode) {
        return kClipMissed;
    }
    q0 = ends[0].p;
    q1 = ends[1].p;
    return kClipClipped;
}
