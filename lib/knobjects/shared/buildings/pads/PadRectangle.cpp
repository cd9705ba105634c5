/*
 * Builds the four corners of a level rectangle over a pad and tests whether a point lies on it.
 * Contains runs cheap rejections first (size, height, distance from the centre), then compares
 * angles at each corner. It relies on the corner order BuildCorners produces, since edges are
 * matched to width or length by index.
 */
#include "knobjects/shared/buildings/pads/PadRectangle.h"

#include <algorithm>
#include <cmath>

#include "core/math/Angle.h"
#include "core/math/Matrix.h"

PadRectangle::Corners PadRectangle::BuildCorners(const Vector3d& position,
                                                 const std::array<int32_t, 3>& angles, float width,
                                                 float length, float height) {
    Matrix transform;
    transform.SetRotationAngles(angles[0], angles[1], angles[2]);
    transform.SetTranslation(position);
    const Corners local = {
        Vector3d(-width / 2.0f, -length / 2.0f, 0.0f), Vector3d(width / 2.0f, -length / 2.0f, 0.0f),
        Vector3d(width / 2.0f, length / 2.0f, 0.0f), Vector3d(-width / 2.0f, length / 2.0f, 0.0f)};
    Corners corners;
    for (size_t i = 0; i < local.size(); ++i) {
        corners[i] = transform.TransformPoint(local[i]);
        // Replacing the turned z keeps the rectangle level even when the pad is tilted: position z
        // 50 and height 2 put every corner at 52.
        corners[i].z = position.z + height;
    }
    return corners;
}

bool PadRectangle::Contains(const Corners& corners, float width, float length,
                            const Vector3d& centre, const Vector3d& point) {
    // Without a positive width and length the rectangle has no area (and its
    // corners no meaning).
    if (!(width > 0.0f && length > 0.0f)) {
        // The negated test also lands here for a NaN size, which a plain "<= 0" test would let
        // through.
        return false;
    }
    const float dz = point.z - corners[0].z;
    if (dz < -kHeightTolerance || dz > kHeightTolerance) {
        return false;
    }
    const float radius = std::max(width, length);
    const Vector3d fromCentre = point - centre;
    if (fromCentre.Dot(fromCentre) > radius * radius) {
        return false;
    }
    const Corners edges = {corners[1] - corners[0], corners[2] - corners[1],
                           corners[3] - corners[2], corners[0] - corners[3]};
    Corners toPoint;
    std::array<float, 4> distances{};
    for (size_t i = 0; i < 4; ++i) {
        toPoint[i] = point - corners[i];
        distances[i] = toPoint[i].Length();
        // Returning here also keeps a near-zero distance out of the division below.
        if (distances[i] <= kCornerTolerance) {
            return true;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        // Edges 0 and 2 run along the width, 1 and 3 along the length, so their lengths need no
        // square root.
        const float side = i % 2 == 0 ? width : length;
        const float ratio = edges[i].Dot(toPoint[i]) / (distances[i] * side);
        if (!std::isfinite(ratio)) {
            return false;
        }
        // Rounding can push the cosine just past 1, where acos would give NaN; the clamp prevents
        // that.
        int32_t angle =
            static_cast<int32_t>(std::acos(std::clamp(ratio, -1.0f, 1.0f)) * kAngleUnitsPerRadian);
        if (angle > kAngleUnitsPerTurn / 2) {
            angle -= kAngleUnitsPerTurn;
        }
        // For width 10 and length 20, the centre seen from corner 0 is (5, 10): cosine 0.447,
        // about 63 degrees, accepted. A point one unit outside the left side gives (-1, 10), more
        // than 90 degrees, rejected.
        if (angle < 0 || angle > kAngleUnitsPerTurn / 4) {
            return false;
        }
    }
    return true;
}
