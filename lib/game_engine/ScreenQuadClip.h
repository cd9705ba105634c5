#pragma once
#include <cstdint>

#include "game_engine/ScreenBatches.h"

namespace engine3d {

// Clips a screen quad to a rectangle given as {top, bottom, left, right}
// (the render core's clip rectangle) and writes the polygon that remains:
// the four corners as they are when all lie inside, else the corners and
// edge crossings in order.  Answers the vertex count, 0 when nothing is
// left (fewer than three vertices, or all beyond one edge).
class ScreenQuadClip {
public:
    static constexpr int kMaxVertices = 16;
    // Out-code bits against the rectangle.
    static constexpr uint32_t kAbove = 0x1, kBelow = 0x2, kLeft = 0x4, kRight = 0x8;

    static int Clip(const ScreenVertex quad[4], const float rectangle[4],
                    ScreenVertex out[kMaxVertices]);
    static uint32_t OutCode(const ScreenVertex& v, const float rectangle[4]);
};

}  // namespace engine3d
