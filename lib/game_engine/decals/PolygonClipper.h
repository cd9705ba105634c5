#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"

namespace engine3d {

// A vertex as the clipper carries it: which bounds it lies beyond, where it
// is (in the space of the geometry it came from) and its texture place.
struct ClipVertex {
    uint32_t outcode = 0;
    Vector3d position;
    Vector3d normal;
    float u = 0, v = 0;
};

// Cuts triangles to a rectangle of texture space.
class PolygonClipper {
public:
    enum Result : int { kInside = 0, kOutside = 1, kClipped = 2 };
    // Outcode bits, in the order the bounds are cut.
    static constexpr uint32_t kBelowV = 0x1, kAboveV = 0x2, kBelowU = 0x4, kAboveU = 0x8;

    // The rectangle from (u0, v0) to (u1, v1).
    void SetBounds(float u0, float v0, float u1, float v1);
    uint32_t Outcode(float u, float v) const;
    // kInside: the triangle is used as it is; kClipped: out holds the
    // polygon of the part inside (at least three vertices); kOutside: none.
    [[nodiscard]] Result ClipTriangle(ClipVertex a, ClipVertex b, ClipVertex c,
                                      std::vector<ClipVertex>& out) const;

    uint8_t mode = 1;  // texture space
    float minimumV = 0, maximumV = 1, minimumU = 0, maximumU = 1;
};

// Unit normal of (b - a) x (c - b); zero when that is shorter than 1e-6.
Vector3d FaceNormal(const Vector3d& a, const Vector3d& b, const Vector3d& c);

}  // namespace engine3d
