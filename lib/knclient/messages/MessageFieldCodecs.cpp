/*
 * Converts texts and short indexes between their members and special wire forms, and turns doubles
 * into integers without an out-of-range cast. The two field functions act by the mode of the field
 * list they are given, while the conversions depend on their arguments alone.
 */
#include "knclient/messages/MessageFieldCodecs.h"

#include <cmath>

void MessageFieldCodecs::BufferedText(NetMessageFields& fields, const char* name, std::string& text,
                                      int capacity) {
    // Capacity must be at least 1. The copy stops one byte short, so the last zero remains as
    // terminator.
    std::string buffer(static_cast<size_t>(capacity), '\0');
    text.copy(buffer.data(), static_cast<size_t>(capacity - 1));
    fields.CharString(name, buffer.data(), capacity);
    if (fields.IsReading()) {
        // Taken as a C string so that the zero padding does not become part of the text.
        text = buffer.c_str();
    }
}

void MessageFieldCodecs::ShortIndex(NetMessageFields& fields, const char* name, uint32_t& value) {
    if (fields.GetMode() == NetMessageFields::Mode::Describe) {
        fields.Unsigned(name, value, 16);
        return;
    }
    // Only the wire reader meets the one- or two-byte form.  A visitor that
    // fills the fields by name (the world script's) takes the value whole:
    // read in two parts, 252 once landed in the first byte's seven bits as 124.
    if (fields.IsReading() && dynamic_cast<NetMessageFieldReader*>(&fields) == nullptr) {
        fields.Unsigned(name, value, 15);
        value &= kMaxShortIndex;
        return;
    }
    // The top bit of the first byte tells the forms apart: 5 is sent as 0x85, 300 as 1 and 44. The
    // 15-bit mask keeps the high byte below 128, so it cannot look like the short form.
    if (fields.IsWriting()) {
        const uint32_t v = value & kMaxShortIndex;
        if (v < 128) {
            uint32_t one = 0x80 | v;
            fields.Unsigned(name, one, 8);
        } else {
            uint32_t high = v >> 8;
            uint32_t low = v & 0xFF;
            fields.Unsigned(name, high, 8);
            fields.Unsigned(name, low, 8);
        }
        return;
    }
    uint32_t first = 0;
    fields.Unsigned(name, first, 8);
    if (first & 0x80) {
        value = first & 0x7F;
        return;
    }
    uint32_t second = 0;
    fields.Unsigned(name, second, 8);
    value = (first << 8) | second;
}

int32_t MessageFieldCodecs::TruncateFinite(double value) {
    // NaN must be caught first, since it fails both comparisons below and would reach the cast.
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint32_t MessageFieldCodecs::TruncateToRange(double value, uint32_t limit) {
    if (!std::isfinite(value) || value <= 0.0) {
        return 0;
    }
    // With a limit of 100, 250.0 gives 100 and 99.9 gives 99.
    if (value >= static_cast<double>(limit)) {
        return limit;
    }
    return static_cast<uint32_t>(value);
}
