/*
 * Tests points against a landing rectangle that is built lazily from the pad's record.
 * ContainsPoint triggers BuildLandingRect once and then works from the stored size and corners.
 */
#include "knobjects/shared/buildings/pads/VehicleLandingPad.h"

#include <vector>

#include "knobjects/shared/buildings/pads/PadRectangle.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/Properties.h"

void VehicleLandingPad::BuildLandingRect() {
    StringRef text;
    if (!LookupProperty(InternName("landing_rect"), text) || text.c_str() == nullptr) {
        return;
    }
    std::vector<float> values;
    if (!Properties::ParseFloatVector(text.c_str(), values) || values.size() != 3) {
        return;
    }
    mRectSize = {values[0], values[1], values[2]};
    mCorners = PadRectangle::BuildCorners(GetPosition(), GetOrientation(), values[0], values[1],
                                          values[2]);
}

bool VehicleLandingPad::ContainsPoint(const Vector3d& point) {
    if (!mRectBuilt) {
        BuildLandingRect();
        // Set even when the record gave no usable rectangle, so a missing or malformed value is
        // not looked up and parsed again on every test.
        mRectBuilt = true;
    }
    const Vector3d centre(GetPosition().x, GetPosition().y, GetPosition().z + mRectSize[2]);
    return PadRectangle::Contains(mCorners, mRectSize[0], mRectSize[1], centre, point);
}
