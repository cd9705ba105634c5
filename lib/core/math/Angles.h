#pragma once
#include <cstdint>

// Operations on three integer angles (16384 units a turn).
struct Angles {
    // The angles of a model tilted by `tilt` ({0, pitch, yaw}) and then
    // turned by `spin` about its tilted up axis.
    static void SpinAboutTilt(const int32_t tilt[3], int32_t spin, int32_t out[3]);
};
