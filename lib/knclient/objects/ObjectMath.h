#pragma once
// The conversions every client class of the soldier and vehicle families
// shares: real to integer by truncation (the game loop runs with the FPU set
// to truncate), and the 14-bit angle arithmetic.
#include <cstdint>

#include "core/Angle.h"
#include "knobjects/shared/registry/StreamTruncation.h"

namespace objmath {

// Truncated toward zero; values past the 32-bit range saturate, NaN gives 0.
inline int32_t Truncate(float value) {
    return stream_truncation::TruncateToInt32(value);
}

// The difference a - b of two angles, in -8192..8191.
inline int32_t AngleDifference(int32_t a, int32_t b) {
    const uint32_t raw =
        (static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) & static_cast<uint32_t>(kAngleMask);
    return raw >= 8192u ? static_cast<int32_t>(raw) - 16384 : static_cast<int32_t>(raw);
}

// A stored heading, 0..16383.
inline int32_t MaskHeading(int32_t angle) {
    return static_cast<int32_t>(static_cast<uint32_t>(angle) & static_cast<uint32_t>(kAngleMask));
}

// Truncated to angle units and masked.
inline int32_t RadiansToHeading(float radians) {
    return MaskHeading(Truncate(radians * kAngleUnitsPerRadian));
}

inline float Clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace objmath
