#pragma once
// The conversions every client class of the soldier and vehicle families
// shares: real to integer by truncation (the game loop runs with the FPU set
// to truncate).  The 14-bit angle arithmetic is core's (core/math/Angle.h).
#include <cstdint>

#include "core/math/Angle.h"
#include "knobjects/shared/registry/StreamTruncation.h"

namespace objmath {

// Truncated toward zero; values past the 32-bit range saturate, NaN gives 0.
inline int32_t Truncate(float value) {
    return stream_truncation::TruncateToInt32(value);
}

// Truncated to angle units and masked.
inline int32_t RadiansToHeading(float radians) {
    return MaskHeading(Truncate(radians * kAngleUnitsPerRadian));
}

}  // namespace objmath
