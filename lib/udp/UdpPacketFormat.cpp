/*
 * Converts between plain values and the bytes of a datagram: variable-length integers, a seeded
 * checksum, and two reversible scramblings that keep the length unchanged. Both scramblings work
 * on four-byte words and chain each one to the encoded word before it, starting from the seed, so
 * both ends need the same seed. The keyed pair also mixes in bytes that MakeKeyStream derives from
 * a seed.
 */
#include "udp/UdpPacketFormat.h"

#include "core/FileLocal.h"
#include "udp/Crc32.h"

#include <array>
#include <cstring>

namespace UdpPacketFormat {

int WriteCompactNumber(uint8_t* buffer, uint32_t value) {
    if (value < 254) {
        buffer[0] = static_cast<uint8_t>(value);
        return 1;
    }
    // 65535 is left out because its two bytes would both be 0xFF, which the reader takes as the
    // start of the seven-byte form. So 254 takes three bytes and 65535 takes seven.
    if (value < 65535) {
        buffer[0] = 0xFF;
        Put16(buffer + 1, value);
        return 3;
    }
    buffer[0] = 0xFF;
    buffer[1] = 0xFF;
    buffer[2] = 0xFF;
    Put32(buffer + 3, value);
    return 7;
}

// Returns the bytes consumed, or 0 when the number is cut short, in which case *value is left
// untouched.
int ReadCompactNumber(const uint8_t* buffer, int available, uint32_t* value) {
    if (available < 1) {
        return 0;
    }
    if (buffer[0] != 0xFF) {
        *value = buffer[0];
        return 1;
    }
    if (available < 3) {
        return 0;
    }
    if (buffer[1] == 0xFF && buffer[2] == 0xFF) {
        if (available < 7) {
            return 0;
        }
        *value = Get32(buffer + 3);
        return 7;
    }
    *value = Get16(buffer + 1);
    return 3;
}

namespace {
namespace FILE_LOCAL {

// Assembling by shifts fixes little-endian order on any host and needs no alignment.
inline uint32_t LoadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreWord(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t ChecksumOf(const uint8_t* data, int length, uint32_t seed) {
    // Summed once on each side for every datagram: the seed's four bytes as
    // one word, then the data eight bytes a step.
    const uint32_t crc = Crc32UpdateWord(0, seed);
    return length > 0 ? Crc32Update(crc, data, static_cast<size_t>(length)) : crc;
}

void XorChainEncode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed) {
    uint32_t r = seed;
    const int words = length / 4;
    for (int i = 0; i < words; ++i) {
        r ^= FILE_LOCAL::LoadWord(source + 4 * i);
        FILE_LOCAL::StoreWord(dest + 4 * i, r);
    }
    // The one to three bytes left over all use the low byte of the last encoded word, or of the
    // seed when length is below 4.
    for (int i = words * 4; i < length; ++i) {
        dest[i] = static_cast<uint8_t>(source[i] ^ (r & 0xFF));
    }
}

void XorChainDecode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed) {
    uint32_t previous = seed;
    const int words = length / 4;
    for (int i = 0; i < words; ++i) {
        const uint32_t w = FILE_LOCAL::LoadWord(source + 4 * i);
        FILE_LOCAL::StoreWord(dest + 4 * i, w ^ previous);
        // Chains on the encoded word, saved before the store, so dest may equal source.
        previous = w;
    }
    for (int i = words * 4; i < length; ++i) {
        dest[i] = static_cast<uint8_t>(source[i] ^ (previous & 0xFF));
    }
}

std::vector<uint8_t> MakeKeyStream(uint32_t seed, int bytes) {
    std::vector<uint8_t> key(static_cast<size_t>(bytes > 0 ? bytes : 0));
    uint32_t x = seed & 0x7FFFFFFFu;
    for (auto& b : key) {
        // Keeps 31 bits of state, so the seed's top bit has no effect. Seed 0 gives state 12345
        // (0x3039) and first byte 0x39.
        x = (1103515245u * x + 12345u) & 0x7FFFFFFFu;
        b = static_cast<uint8_t>(x);
    }
    return key;
}

// The key must hold at least length bytes, since the tail reads it too.
void KeyStreamEncode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed,
                     const uint8_t* key) {
    uint32_t r = seed;
    const int words = length / 4;
    for (int i = 0; i < words; ++i) {
        r ^= FILE_LOCAL::LoadWord(source + 4 * i) ^ FILE_LOCAL::LoadWord(key + 4 * i);
        FILE_LOCAL::StoreWord(dest + 4 * i, r);
    }
    for (int i = words * 4; i < length; ++i) {
        dest[i] = static_cast<uint8_t>(source[i] ^ key[i]);
    }
}

void KeyStreamDecode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed,
                     const uint8_t* key) {
    uint32_t previous = seed;
    const int words = length / 4;
    for (int i = 0; i < words; ++i) {
        const uint32_t w = FILE_LOCAL::LoadWord(source + 4 * i);
        FILE_LOCAL::StoreWord(dest + 4 * i, w ^ FILE_LOCAL::LoadWord(key + 4 * i) ^ previous);
        previous = w;
    }
    // Tail bytes depend on the key alone, not the chain, matching the encoder.
    for (int i = words * 4; i < length; ++i) {
        dest[i] = static_cast<uint8_t>(source[i] ^ key[i]);
    }
}

}  // namespace UdpPacketFormat
