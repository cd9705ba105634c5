#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// An axis-aligned box as the segment clipper reads it: plane i is value i, in
// the order min y, max y, min x, max x, min z, max z.
struct ClipBox {
    static constexpr int32_t kBelowY = 0x1, kAboveY = 0x2, kBelowX = 0x4, kAboveX = 0x8,
                             kBelowZ = 0x10, kAboveZ = 0x20;

    float plane[6] = {};

    static ClipBox FromCorners(const Vector3d& min, const Vector3d& max) {
        return ClipBox{{min.y, max.y, min.x, max.x, min.z, max.z}};
    }
    // Outcode bits of a point; the z bits only for 3-D tests.
    static int32_t OutCode(const ClipBox& box, const Vector3d& p, bool threeD);
};

struct ClipVertex {
    int32_t outcode = 0;
    Vector3d p;

    // The point where the segment from `from` to `to` meets plane `index`
    // (0-1 y, 2-3 x, 4-5 z) at `value`.
    static ClipVertex ClipToPlane(const ClipVertex& from, const ClipVertex& to, int index,
                                  float value);
};

enum ClipResult : int { kClipInside = 0, kClipMissed = 1, kClipClipped = 2 };

// Cohen-Sutherland clipping of the segment p0-p1: kClipInside with both ends
// inside (copied out), kClipMissed when it misses, kClipClipped with the
// clipped ends. A 2-D test uses the y and x planes only.
int ClipSegmentToBox(const ClipBox& box, const Vector3d& p0, const Vector3d& p1, Vector3d& q0,
                     Vector3d& q1, bool threeD);
