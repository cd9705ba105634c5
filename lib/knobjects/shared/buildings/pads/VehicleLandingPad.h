#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A landing pad of flying vehicles: a rotated rectangle over the pad (the
// record's "landing_rect": width, length and height offset) against which
// aircraft test their landing points.  The test is the client's prediction;
// the server decides.
class VehicleLandingPad : public GameObjectKind<MapObject, ObjectClassId::VehicleLandingPad> {
public:
    using GameObjectKind::GameObjectKind;

    // Builds the rectangle on the first call.  A point up to 4 units above
    // or below the rectangle and over it, or within 0.01 of a corner, is on
    // the pad.  A pad without a rectangle of positive width and length
    // contains no point, its centre included.
    virtual bool ContainsPoint(const Vector3d& point);
    // Corners from the record and the pad's position and orientation; size
    // and corners stay zero without a list of exactly three values.
    virtual void BuildLandingRect();

    bool IsRectBuilt() const { return mRectBuilt; }
    const std::array<float, 3>& GetRectSize() const { return mRectSize; }
    const std::array<Vector3d, 4>& GetCorners() const { return mCorners; }

private:
    bool mRectBuilt = false;
    std::array<float, 3> mRectSize{0.0f, 0.0f, 0.0f};
    std::array<Vector3d, 4> mCorners{};
};
