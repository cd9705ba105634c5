#pragma once

#include <cstdint>
#include <string>

#include "knclient/net/NetMessageFields.h"

// Field forms shared by several message families that the generic field list
// does not offer, and the checked float conversions their writers use.
class MessageFieldCodecs {
public:
    // The largest value a short index can carry.
    static constexpr uint32_t kMaxShortIndex = 32767;

    // A short index at the current bit, unaligned: one byte 0x80 | v below 128,
    // else two bytes v >> 8 and v & 0xFF.  Values above 32767 are cut to 15 bits.
    static void ShortIndex(NetMessageFields& fields, const char* name, uint32_t& value);

    // A text that travels in a fixed character buffer of `capacity` bytes: a
    // longer one is cut to capacity - 1 characters on writing.
    static void BufferedText(NetMessageFields& fields, const char* name, std::string& text,
                             int capacity);

    // Truncation toward zero of a finite float within the 32-bit range; NaN and
    // infinities give 0, values beyond the range the nearest limit.
    static int32_t TruncateFinite(double value);
    // Truncation of a finite float to 0..limit (NaN and infinities give 0).
    static uint32_t TruncateToRange(double value, uint32_t limit);
};
