#pragma once
#include <cstdint>

#include "game_engine/render/ScreenBatches.h"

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

    // The colour a crossing vertex takes: that of the corner it leaves, or
    // the blend of both corners at the crossing, channel by channel.
    enum class CrossingColour { kEarlier, kBlended };
    // Where an edge's pass starts its polygon: with the crossing that reaches
    // the first corner, or with the first corner and the crossing leaving it.
    enum class Start { kCrossing, kCorner };
    // How a caller clips: the colour and start rules and the edge order.
    struct Rule {
        CrossingColour colour;
        Start start;
        uint32_t edges[4];
    };
    // The facade's screen quads.
    static constexpr Rule kFacadeRule{
        CrossingColour::kEarlier, Start::kCrossing, {kAbove, kBelow, kLeft, kRight}};
    // The screen batches' own clipped quads.
    static constexpr Rule kBatchRule{
        CrossingColour::kBlended, Start::kCorner, {kLeft, kRight, kAbove, kBelow}};

    static int Clip(const ScreenVertex quad[4], const float rectangle[4],
                    ScreenVertex out[kMaxVertices]) {
        return Clip(quad, rectangle, kFacadeRule, out);
    }
    static int Clip(const ScreenVertex quad[4], const float rectangle[4], const Rule& rule,
                    ScreenVertex out[kMaxVertices]);
    static uint32_t OutCode(const ScreenVertex& v, const float rectangle[4]);
};

}  // namespace engine3d
