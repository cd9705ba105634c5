#pragma once
#include <cmath>
#include <cstdint>

// Whole degrees to 16384ths of a turn, truncated toward zero.  False when the
// result does not fit 32 bits; the angle is then unchanged.
inline bool VehicleMountDegreesToAngle(double degrees, int32_t& angle) {
    const float units = static_cast<float>(degrees) * 45.511112f;
    if (!std::isfinite(units) || units >= 2147483648.0f || units < -2147483648.0f) {
        return false;
    }
    angle = static_cast<int32_t>(units);
    return true;
}
