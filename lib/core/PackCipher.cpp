/*
 * Computes the checksums of a pack file's header, index and entries and applies the byte
 * scrambling. The start values are derived from names, sizes and offsets, which ties a checksum to
 * its place as well as to its bytes. Crc and FoldedCrc share one table built at compile time.
 */
#include "core/PackCipher.h"

#include <array>

namespace packcipher_detail {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// n must lie in 1 to 31, since a shift by 32 is undefined. Example: 0x80000001 rotated by 7 gives
// 0xC0.
constexpr uint32_t RotateLeft(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

}  // namespace packcipher_detail

// No inversion at either end, so a result can be passed as the next start to continue over data
// split into pieces.
uint32_t PackCipher::Crc(uint32_t start, const uint8_t* data, size_t length) {
    uint32_t crc = start;
    for (size_t i = 0; i < length; ++i) {
        crc = packcipher_detail::kCrcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

// XOR with a generated byte stream, so a second call with the same seed restores the data. The
// stream restarts with each call, so a block cannot be split between calls.
void PackCipher::Scramble(uint32_t seed, uint8_t* data, size_t length) {
    uint32_t state = seed;
    for (size_t i = 0; i < length; ++i) {
        state = state * kMultiplier + kIncrement;
        data[i] ^= static_cast<uint8_t>(state >> 16);
    }
}

// Only ASCII capitals are folded, so "Data.PAK" and "data.pak" give the same value.
uint32_t PackCipher::FoldedCrc(uint32_t start, std::string_view name) {
    uint32_t crc = start;
    for (char ch : name) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<uint8_t>(c - 'A' + 'a');
        }
        crc = packcipher_detail::kCrcTable[(crc ^ c) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

uint32_t PackCipher::HeaderCrcStart(std::string_view packFileName) {
    return FoldedCrc(0x50414B48u, packFileName);
}

uint32_t PackCipher::HeaderSeed(std::string_view packFileName, uint32_t headerCheck) {
    return packcipher_detail::RotateLeft(FoldedCrc(0x5EEDu, packFileName), 7) ^ headerCheck;
}

// The different rotations keep the three numbers from cancelling out when two are equal or
// swapped.
uint32_t PackCipher::IndexCrcStart(uint32_t storedIndexSize, uint32_t indexSize,
                                   uint32_t entryCount) {
    return storedIndexSize ^ packcipher_detail::RotateLeft(indexSize, 11) ^
           packcipher_detail::RotateLeft(entryCount, 22) ^ 0x1D3A5C7Eu;
}

uint32_t PackCipher::EntryCrcStart(std::string_view entryName, uint32_t offset,
                                   uint32_t storedSize) {
    return FoldedCrc(offset ^ packcipher_detail::RotateLeft(storedSize, 16), entryName);
}
