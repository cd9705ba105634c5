/*
 * Decides whether a point lies on a rectangular landing pad. The first ContainsPoint call has
 * BuildLandingRect turn the landing_rect text, position and orientation into four world corners,
 * which later calls reuse. The test then goes from cheap to costly: height, distance from the
 * centre, closeness to a corner, and last the angle at each corner.
 */
#include "knobjects/shared/VehicleLandingPad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Matrix.h"
#include "knobjects/shared/GameObjectProperties.h"
#include "knobjects/shared/Properties.h"

VehicleLandingPad::VehicleLandingPad(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

VehicleLandingPad::~VehicleLandingPad() = default;

bool VehicleLandingPad::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}

void VehicleLandingPad::BuildLandingRect() {
    StringRef text;
    if (!LookupProperty(InternName("landing_rect"), text) || text.c_str() == nullptr) {
        return;
    }
    std::vector<float> values;
    // Exactly three numbers are needed: width, length and height. Anything else returns before the
    // size or corners are touched.
    if (!Properties::ParseFloatVector(text.c_str(), values) || values.size() != 3) {
        return;
    }
    const float width = values[0];
    const float length = values[1];
    const float height = values[2];
    mRectSize = {width, length, height};
    Matrix transform;
    const std::array<int32_t, 3>& angles = GetOrientation();
    transform.SetRotationAngles(angles[0], angles[1], angles[2]);
    transform.SetTranslation(GetPosition());
    const std::array<Vector3d, 4> local = {
        Vector3d(-width / 2.0f, -length / 2.0f, 0.0f), Vector3d(width / 2.0f, -length / 2.0f, 0.0f),
        Vector3d(width / 2.0f, length / 2.0f, 0.0f), Vector3d(-width / 2.0f, length / 2.0f, 0.0f)};
    for (size_t i = 0; i < local.size(); ++i) {
        mCorners[i] = transform.TransformPoint(local[i]);
        // Replaces the rotated height, so the rectangle is level even on a tilted pad and corner 0
        // gives the height of all.
        mCorners[i].z = GetPosition().z + height;
    }
}

bool VehicleLandingPad::ContainsPoint(const Vector3d& point) {
    if (!mRectBuilt) {
        BuildLandingRect();
        // Set even when no rectangle came out, so a missing or malformed text is not parsed again
        // on each call.
        mRectBuilt = true;
    }
    const float width = mRectSize[0];
    const float length = mRectSize[1];
    // Without a rectangle of positive width and length the pad has no area
    // (and its corners no meaning): no point lies on it.
    if (!(width > 0.0f && length > 0.0f)) {
        return false;
    }
    const float dz = point.z - mCorners[0].z;
    if (dz < -kHeightTolerance || dz > kHeightTolerance) {
        return false;
    }
    const Vector3d centre(GetPosition().x, GetPosition().y, GetPosition().z + mRectSize[2]);
    const float radius = std::max(width, length);
    const Vector3d fromCentre = point - centre;
    if (fromCentre.Dot(fromCentre) > radius * radius) {
        return false;
    }
    const std::array<Vector3d, 4> edges = {mCorners[1] - mCorners[0], mCorners[2] - mCorners[1],
                                           mCorners[3] - mCorners[2], mCorners[0] - mCorners[3]};
    std::array<Vector3d, 4> toPoint;
    std::array<float, 4> distances{};
    for (size_t i = 0; i < 4; ++i) {
        toPoint[i] = point - mCorners[i];
        distances[i] = toPoint[i].Length();
        // Besides accepting points at a corner, this keeps a zero distance out of the ratio below.
        if (distances[i] <= kCornerTolerance) {
            return true;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        // Edges 0 and 2 run along the width, 1 and 3 along the length, following the corner order.
        const float side = i % 2 == 0 ? width : length;
        const float scale = distances[i] * side;
        const float ratio = edges[i].Dot(toPoint[i]) / scale;
        if (!std::isfinite(ratio)) {
            return false;
        }
        // Converts radians to 1/16384 turns, where 4096 is a quarter turn; a larger angle puts the
        // point behind that edge's start. On an unrotated 20 by 10 pad, a point 12 along x from
        // the centre gives about 5088 at corner (10,5) and is refused.
        int32_t angle =
            static_cast<int32_t>(std::acos(std::clamp(ratio, -1.0f, 1.0f)) * 2607.5945f);
        if (angle > 8192) {
            angle -= 16384;
        }
        if (angle < 0 || angle > 4096) {
            return false;
        }
    }
    return true;
}
