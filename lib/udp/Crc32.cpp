#include "udp/Crc32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

using Tables = std::array<std::array<uint32_t, 256>, 8>;

// Table k holds the CRC step of a byte followed by k zero bytes, so eight
// bytes fold into the state with one lookup each.
constexpr Tables MakeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? (c >> 1) ^ kPolynomial : c >> 1;
        }
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t previous = t[k - 1][i];
            t[k][i] = (previous >> 8) ^ t[0][previous & 0xFFu];
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

inline uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The state after four bytes whose little-endian word, XORed into the state,
// is `x`.
inline uint32_t FoldWord(uint32_t x) {
    return kTables[3][x & 0xFFu] ^ kTables[2][(x >> 8) & 0xFFu] ^ kTables[1][(x >> 16) & 0xFFu] ^
           kTables[0][x >> 24];
}

}  // namespace

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t length) {
    uint32_t c = ~crc;
    while (length >= 8) {
        const uint32_t low = Load32(data) ^ c;
        const uint32_t high = Load32(data + 4);
        c = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^
            kTables[5][(low >> 16) & 0xFFu] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xFFu] ^
            kTables[2][(high >> 8) & 0xFFu] ^ kTables[1][(high >> 16) & 0xFFu] ^
            kTables[0][high >> 24];
        data += 8;
        length -= 8;
    }
    if (length >= 4) {
        c = FoldWord(Load32(data) ^ c);
        data += 4;
        length -= 4;
    }
    while (length-- > 0) {
        c = kTables[0][(c ^ *data++) & 0xFFu] ^ (c >> 8);
    }
    return ~c;
}

uint32_t Crc32UpdateWord(uint32_t crc, uint32_t word) {
    return ~FoldWord(~crc ^ word);
}
