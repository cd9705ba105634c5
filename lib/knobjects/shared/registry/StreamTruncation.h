#pragma once
// Float-to-integer conversions for object state streams and for the times
// and counts scaled by streamed factors: no value outside the target's range
// (or NaN) is ever converted as is.
#include <cstdint>

namespace stream_truncation {

// One 8-bit step of a fraction written as a byte.
constexpr float kByteToFraction = 0.003921569f;

// Truncated toward zero and kept within an unsigned field of `bits` bits.
inline uint32_t TruncateToBits(float value, int bits) {
    const double limit = bits >= 32 ? 4294967295.0 : static_cast<double>((1u << bits) - 1u);
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= limit ? static_cast<uint32_t>(limit) : static_cast<uint32_t>(value);
}

// Truncated toward zero and kept within a signed 32-bit field; NaN gives 0.
inline int32_t TruncateToInt32(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483647.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

}  // namespace stream_truncation
