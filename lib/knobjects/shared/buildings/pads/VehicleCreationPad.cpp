/*
 * Fills a vehicle pad's settings from the text keys of its record and tests points against its
 * kill box. PostCreate runs the base creation, then reads numbers through ReadNumber, which looks
 * a key up and passes its text to LeadingNumber. BuildKillBox uses the height offset read there,
 * and IsPointInKillBox needs the corners it stores, so the calls belong in that order.
 */
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "knobjects/shared/buildings/pads/PadRectangle.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

namespace {
namespace FILE_LOCAL {
// Degrees to 1/16384 turn, as the two keys convert them.
constexpr double kOrientUnitsPerDegree = 45.51111111111111;
constexpr float kViewpointUnitsPerDegree = 45.511112f;
}  // namespace FILE_LOCAL
}  // namespace

float VehicleCreationPad::LeadingNumber(const char* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    // Only a plain decimal form: sign, digits, point, digits, exponent.
    const char* p = text;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    // strtof alone would also accept words such as inf and nan, so a digit, or a point followed by
    // a digit, must come first.
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) {
        return 0.0f;
    }
    // "0x.." leads with the decimal number 0, not with a hexadecimal one.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return 0.0f;
    }
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    // Text such as 1e99 overflows to infinity and gives 0, while 12.5abc gives 12.5 because the
    // tail is ignored.
    return end == start || !std::isfinite(value) ? 0.0f : value;
}

// Leaves out untouched when the key is absent, which is how callers keep their defaults. A key
// that is present but has no leading number counts as read and stores 0.
bool VehicleCreationPad::ReadNumber(const char* key, float& out) const {
    StringRef value;
    if (!LookupProperty(InternName(key), value) || value.IsNull()) {
        return false;
    }
    out = LeadingNumber(value.c_str());
    return true;
}

bool VehicleCreationPad::PostCreate() {
    using FILE_LOCAL::kOrientUnitsPerDegree;
    using FILE_LOCAL::kViewpointUnitsPerDegree;
    const bool created = MapObject::PostCreate();
    ReadNumber("desired_anim_open_duration", mOpenDuration);
    ReadNumber("desired_anim_close_duration", mCloseDuration);
    ReadNumber("vehiclecreationzoffset", mCreationZOffset);
    float degrees = 0.0f;
    if (ReadNumber("vehiclecreationzorientoffset", degrees)) {
        // Truncation goes towards zero, so 10 degrees (455.11 units) becomes 455 and -10 becomes
        // -455.
        mCreationZOrientOffset = static_cast<int32_t>(std::trunc(degrees * kOrientUnitsPerDegree));
    }
    ReadNumber("vehiclecreationxoffset", mCreationXOffset);
    ReadNumber("vehiclecreationyoffset", mCreationYOffset);
    StringRef text;
    if (LookupProperty(InternName("vehiclecreationviewpointpos"), text) && !text.IsNull()) {
        float values[3] = {0.0f, 0.0f, 0.0f};
        const char* p = text.c_str();
        // Separators may repeat and a missing number becomes 0, so "5, 6" gives 5, 6, 0. The rest
        // of each word is skipped after its number, so "3m 4" gives 3 and then 4.
        for (float& value : values) {
            while (*p == ' ' || *p == '\t' || *p == ',') {
                ++p;
            }
            value = LeadingNumber(p);
            while (*p != '\0' && *p != ' ' && *p != '\t' && *p != ',') {
                ++p;
            }
        }
        mViewpointPosition = Vector3d(values[0], values[1], values[2]);
    }
    if (ReadNumber("vehiclecreationviewpoint_zrot", degrees)) {
        mViewpointZRotation = static_cast<int32_t>(std::trunc(degrees * kViewpointUnitsPerDegree));
    }
    ReadNumber("vehiclepadcleanupradiusXY", mCleanupRadiusXY);
    ReadNumber("vehiclepadcleanupheight", mCleanupHeight);
    ReadNumber("vehiclepadclearradiusXY", mClearRadiusXY);
    ReadNumber("vehiclepadclearheight", mClearHeight);
    ReadNumber("vehiclepaddeconstructiontime", mDeconstructionTime);
    ReadNumber("vehiclepadthrottleonceclearpercentage", mThrottleOnceClear);
    ReadNumber("vehiclepadavatarqueuedistance", mAvatarQueueDistance);
    if (LookupProperty(InternName("vehiclepadcleanupheight_useupanddown"), text) &&
        !text.IsNull()) {
        mCleanupUpAndDown =
            strcasecmp(text.c_str(), "true") == 0 || strcasecmp(text.c_str(), "1") == 0;
    }
    return created;
}

// The unset mark, 17000, lies above the 16384 units of a full turn, so no viewpoint angle from 0
// to 360 degrees can be mistaken for it.
int32_t VehicleCreationPad::GetViewpointRotation() const {
    return mViewpointZRotation == kUnsetRotation ? mCreationZOrientOffset : mViewpointZRotation;
}

void VehicleCreationPad::BuildKillBox() {
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadNumber("kill_extents_x", x) || !ReadNumber("kill_extents_y", y)) {
        return;
    }
    mKillExtentX = x;
    mKillExtentY = y;
    mKillBoxCorners =
        PadRectangle::BuildCorners(GetPosition(), GetOrientation(), x, y, mCreationZOffset);
}

// The corners date from the last BuildKillBox while the centre follows the pad's present position,
// so a pad that has moved needs its box built again.
bool VehicleCreationPad::IsPointInKillBox(const Vector3d& point) const {
    Vector3d centre = GetPosition();
    centre.z += mCreationZOffset;
    return PadRectangle::Contains(mKillBoxCorners, mKillExtentX, mKillExtentY, centre, point);
}
