#pragma once

// Field helpers shared by the social, world-state and game-mode message families.

#include <cstdint>
#include <cstring>
#include <string>

#include "core/BitStream.h"
#include "knclient/net/NetMessageFields.h"

namespace socialfields {

// A value of up to 64 bits laid down from its little-endian storage: the low
// 32 bits first, then the remaining bits (bits - 32 of them).
inline void Unsigned64(NetMessageFields& fields, const char* name, uint64_t& member, int bits) {
    fields.Unsigned64(name, member, bits);
}

// A double as its 64 raw bits, low byte first.
inline void RawDouble(NetMessageFields& fields, const char* name, double& member) {
    uint64_t bits = 0;
    std::memcpy(&bits, &member, sizeof bits);
    Unsigned64(fields, name, bits, 64);
    if (fields.IsReading()) {
        std::memcpy(&member, &bits, sizeof bits);
    }
}

// A percentage in 7 bits: written as floor(v * 64 / 100 + 0.5) clamped to
// 0..64, read back as 100 * q / 64.
inline void Percent7(NetMessageFields& fields, const char* name, float& member) {
    uint32_t code = fields.IsReading() ? 0 : QuantizeSignedFloat(member, 0.0f, 100.0f, 7, true);
    fields.Unsigned(name, code, 7);
    if (fields.IsReading()) {
        member = 100.0f * static_cast<float>(code) / 64.0f;
    }
}

// A map coordinate in 20 bits over [0, 8192].
inline void MapCoordinate(NetMessageFields& fields, const char* name, float& member) {
    fields.Quantized(name, member, 0.0f, 8192.0f, 20);
}

// A presence flag, then the text only when the flag is 1; whether it was.  A
// text left out is not touched.
inline bool FlaggedWideString(NetMessageFields& fields, const char* flagName, uint8_t& flag,
                              const char* name, std::u16string& text) {
    fields.Flag(flagName, flag);
    if (flag != 1) {
        return false;
    }
    fields.WideString(name, text);
    return true;
}

}  // namespace socialfields
