/*
 * Sets up a wheel from its type record, working out its corner once from the constraint name, and
 * turns a ground normal into a clamped bone tilt; both helpers are static and touch no wheel
 * state.
 */
#include "knclient/objects/vehicles/ground/ClientWheel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "knclient/properties/ClientWheelProperties.h"

ClientWheel::ClientWheel(const ClientWheelProperties* record) : properties(record) {
    if (record == nullptr) {
        return;
    }
    // A wheel lacking a model or physics gets no corner, even if its constraint names one.
    const bool physical = !record->model.IsNull() && record->hasPhysics;
    positionCode =
        physical ? CornerOf(record->constraint.IsNull() ? nullptr : record->constraint.c_str())
                 : kNoCorner;
}

ClientWheel::~ClientWheel() = default;

int32_t ClientWheel::CornerOf(const char* constraint) {
    if (constraint == nullptr) {
        return kNoCorner;
    }
    const size_t length = std::strlen(constraint);
    // The length is unsigned, so without this check length - 2 would wrap and read out of bounds.
    if (length < 2) {
        return kNoCorner;
    }
    // Only the last two characters count, so "_f_l" endings have no corner.
    const char end[2] = {char(std::tolower(static_cast<unsigned char>(constraint[length - 2]))),
                         char(std::tolower(static_cast<unsigned char>(constraint[length - 1])))};
    if (end[0] == 'f' && end[1] == 'l') {
        return kFrontLeft;
    }
    if (end[0] == 'f' && end[1] == 'r') {
        return kFrontRight;
    }
    if (end[0] == 'r' && end[1] == 'l') {
        return kRearLeft;
    }
    if (end[0] == 'r' && end[1] == 'r') {
        return kRearRight;
    }
    return kNoCorner;
}

int32_t ClientWheel::TiltFor(const Vector3d& vehicleXAxis, const Vector3d& normal) {
    // Rounding can push the dot product of two unit vectors past 1, where
    // acos has no value.
    const float d = std::clamp(vehicleXAxis.Dot(normal), -1.0f, 1.0f);
    // A full turn is 16384 units, so perpendicular vectors give 4096 - 4096 = 0; a dot product of
    // 0.1 gives 4096 - 3835 = 261.
    const int32_t tilt = 4096 - int32_t(std::lround(std::acos(d) * 2607.5945f));
    return std::clamp(tilt, -kMaxTilt, kMaxTilt);
}
