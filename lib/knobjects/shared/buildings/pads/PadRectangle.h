#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"

// A flat rectangle over a pad (an aircraft's landing area, a vehicle pad's
// kill box).  Its corners are, in this order, (-w/2, -l/2), (w/2, -l/2),
// (w/2, l/2) and (-w/2, l/2) of the pad's frame, turned by the pad's
// orientation, moved to its position and set at one height.
class PadRectangle {
public:
    using Corners = std::array<Vector3d, 4>;

    // A point may lie this far above or below the rectangle.
    static constexpr float kHeightTolerance = 4.0f;
    // A point this close to a corner lies on the rectangle.
    static constexpr float kCornerTolerance = 0.01f;

    // The corners of a rectangle of the width and length, each at the
    // position's height plus the given height.
    static Corners BuildCorners(const Vector3d& position, const std::array<int32_t, 3>& angles,
                                float width, float length, float height);
    // Whether the point lies on the rectangle: within the height tolerance of
    // its corners, no farther than max(width, length) from the centre, and
    // on a corner or within a quarter turn of every edge at its corner.  A
    // rectangle without a positive width and length holds no point.
    static bool Contains(const Corners& corners, float width, float length, const Vector3d& centre,
                         const Vector3d& point);
};
