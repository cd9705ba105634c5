/*
 * Reads a creation pad's settings from text properties and tests points against a flat kill box
 * around the pad. PostCreate fills the offsets, viewpoint, radii and times through ReadNumber,
 * which leaves a field alone when its key is absent. BuildKillBox turns two extents into four
 * world corners, using the height offset read by PostCreate, so it belongs after that call.
 * IsPointInKillBox then works from the stored corners and extents.
 */
#include "knobjects/shared/VehicleCreationPad.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Matrix.h"
#include "knobjects/shared/GameObjectProperties.h"

namespace vehiclecreationpad_detail {
// Degrees to 1/16384 turn, as the two keys convert them.
constexpr double kOrientUnitsPerDegree = 45.51111111111111;
// Single precision, unlike the constant above, so a product close to a whole number may truncate
// differently; the two are not interchangeable.
constexpr float kViewpointUnitsPerDegree = 45.511112f;
constexpr float kPi = 3.14159265358979f;
}  // namespace vehiclecreationpad_detail

VehicleCreationPad::VehicleCreationPad(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

VehicleCreationPad::~VehicleCreationPad() = default;

bool VehicleCreationPad::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}

// Reads the number at the start of a text and ignores what follows: "12.5m" gives 12.5. Null, text
// without a leading number and values too large for a float ("1e99") all give 0.
float VehicleCreationPad::LeadingNumber(const char* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    // Only a plain decimal form: sign, digits, point, digits, exponent.
    const char* p = text;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    // Kept ahead of the sign so that strtof sees it; the digit test below keeps out words such as
    // "inf" and "nan", which strtof would accept.
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) {
        return 0.0f;
    }
    // "0x.." leads with the decimal number 0, not with a hexadecimal one.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return 0.0f;
    }
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    return end == start || !std::isfinite(value) ? 0.0f : value;
}

// An absent key leaves out untouched and returns false, so defaults survive. A key whose text
// holds no number still counts as read and stores 0.
bool VehicleCreationPad::ReadNumber(const char* key, float& out) const {
    StringRef value;
    if (!LookupProperty(InternName(key), value) || value.IsNull()) {
        return false;
    }
    out = LeadingNumber(value.c_str());
    return true;
}

bool VehicleCreationPad::PostCreate() {
    using vehiclecreationpad_detail::kOrientUnitsPerDegree;
    using vehiclecreationpad_detail::kViewpointUnitsPerDegree;
    // The base result is only returned at the end; the properties are read even when it is false.
    const bool created = MapObject::PostCreate();
    ReadNumber("desired_anim_open_duration", mOpenDuration);
    ReadNumber("desired_anim_close_duration", mCloseDuration);
    ReadNumber("vehiclecreationzoffset", mCreationZOffset);
    float degrees = 0.0f;
    if (ReadNumber("vehiclecreationzorientoffset", degrees)) {
        // Truncated toward zero: 10 degrees is 455.11 units and becomes 455, and -10 becomes -455.
        mCreationZOrientOffset = static_cast<int32_t>(std::trunc(degrees * kOrientUnitsPerDegree));
    }
    ReadNumber("vehiclecreationxoffset", mCreationXOffset);
    ReadNumber("vehiclecreationyoffset", mCreationYOffset);
    StringRef text;
    if (LookupProperty(InternName("vehiclecreationviewpointpos"), text) && !text.IsNull()) {
        float values[3] = {0.0f, 0.0f, 0.0f};
        const char* p = text.c_str();
        // Missing numbers become 0, since the scan stops at the terminator: "1, 2" gives (1, 2,
        // 0).
        for (float& value : values) {
            while (*p == ' ' || *p == '\t' || *p == ',') {
                ++p;
            }
            value = LeadingNumber(p);
            // Skips the rest of the token, including any tail LeadingNumber ignored, so "5m,6"
            // gives 5 and then 6.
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
        // Any other text that is present sets false; only an absent key keeps the default.
        mCleanupUpAndDown =
            strcasecmp(text.c_str(), "true") == 0 || strcasecmp(text.c_str(), "1") == 0;
    }
    return created;
}

// Without a viewpoint rotation of its own, the pad uses the creation orientation offset.
int32_t VehicleCreationPad::GetViewpointRotation() const {
    return mViewpointZRotation == kUnsetRotation ? mCreationZOrientOffset : mViewpointZRotation;
}

// Needs both extents; if either is missing, the earlier box stays as it was. The corners are fixed
// from the position and orientation at this moment, so a pad that moves needs a new call.
void VehicleCreationPad::BuildKillBox() {
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadNumber("kill_extents_x", x) || !ReadNumber("kill_extents_y", y)) {
        return;
    }
    mKillExtentX = x;
    mKillExtentY = y;
    // The corners run round the box, so edges alternate between x and y length, as
    // IsPointInKillBox expects. Extents 10 and 6 give (-5,-3), (5,-3), (5,3), (-5,3).
    const Vector3d local[4] = {
        {-x / 2.0f, -y / 2.0f, 0.0f},
        {x / 2.0f, -y / 2.0f, 0.0f},
        {x / 2.0f, y / 2.0f, 0.0f},
        {-x / 2.0f, y / 2.0f, 0.0f},
    };
    Matrix rotation;
    const auto& angles = GetOrientation();
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    for (size_t k = 0; k < 4; ++k) {
        mKillBoxCorners[k] = rotation.RotateVector(local[k]) + GetPosition();
        // One height for all corners keeps the box level even on a tilted pad, so the height test
        // can use corner 0 alone.
        mKillBoxCorners[k].z = GetPosition().z + mCreationZOffset;
    }
}

bool VehicleCreationPad::IsPointInKillBox(const Vector3d& point) const {
    using vehiclecreationpad_detail::kPi;
    const float x = mKillExtentX;
    const float y = mKillExtentY;
    // A box never built (or built from extents that span nothing) holds no
    // point: its edges have no length to measure angles against.
    if (!(x > 0.0f) || !(y > 0.0f)) {
        return false;
    }
    const float dz = point.z - mKillBoxCorners[0].z;
    if (dz < -4.0f || dz > 4.0f) {
        return false;
    }
    Vector3d centre = GetPosition();
    centre.z += mCreationZOffset;
    const Vector3d fromCentre = point - centre;
    // Cheap rejection by distance before the angle tests: a 10 by 6 box has a reach of 10, while
    // its corners lie about 5.8 from the centre.
    const float reach = std::max(x, y);
    if (fromCentre.x * fromCentre.x + fromCentre.y * fromCentre.y + fromCentre.z * fromCentre.z >
        reach * reach) {
        return false;
    }
    for (const Vector3d& corner : mKillBoxCorners) {
        const Vector3d d = point - corner;
        // A point on a corner counts as inside; returning here also keeps a zero distance out of
        // the division below.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.01f * 0.01f) {
            return true;
        }
    }
    const float lengths[4] = {x, y, x, y};
    for (size_t k = 0; k < 4; ++k) {
        const Vector3d& corner = mKillBoxCorners[k];
        const Vector3d edge = mKillBoxCorners[(k + 1) % 4] - corner;
        const Vector3d d = point - corner;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        float cosine = (d.x * edge.x + d.y * edge.y + d.z * edge.z) / (distance * lengths[k]);
        cosine = std::clamp(cosine, -1.0f, 1.0f);
        // The angle between the edge and the line to the point, in 1/16384 turns; above 4096, a
        // quarter turn, the point lies behind the edge's start. Opposite edges run in opposite
        // directions, so the four tests bound all four sides. For an unrotated 10 by 6 box, a
        // point 6 along x from the centre gives about 4935 at corner (5,3) and is refused.
        auto angle = static_cast<int32_t>(std::trunc(std::acos(cosine) * 16384.0f / (2.0f * kPi)));
        if (angle > 8192) {
            angle -= 16384;
        }
        if (angle < 0 || angle > 4096) {
            return false;
        }
    }
    return true;
}
