#include "core/files/PackCipher.h"

#include "core/FileLocal.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cstring>

namespace {
namespace FILE_LOCAL {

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

constexpr uint32_t RotateLeft(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t PackCipher::Crc(uint32_t start, const uint8_t* data, size_t length) {
    // zlib's crc32 is the same CRC with the register inverted on entry and on
    // exit, so inverting both ways gives ours for every start value; it runs
    // several bytes per step instead of one.
    if (length == 0) {
        return start;
    }
    return ~static_cast<uint32_t>(crc32_z(~start & 0xFFFFFFFFu, data, length));
}

void PackCipher::Scramble(uint32_t seed, uint8_t* data, size_t length) {
    // Eight lanes, one per byte of a 64-bit word: lane k holds the state of
    // byte i + k and jumps eight steps per word (state * A^8 + C * (A^7 +
    // ... + 1)), so a word takes eight independent multiplies instead of a
    // chain of eight.
    constexpr uint32_t kA8 = [] {
        uint32_t a = 1;
        for (int k = 0; k < 8; ++k) {
            a *= kMultiplier;
        }
        return a;
    }();
    constexpr uint32_t kC8 = [] {
        uint32_t c = 0;
        for (int k = 0; k < 8; ++k) {
            c = c * kMultiplier + kIncrement;
        }
        return c;
    }();
    uint32_t state = seed;
    size_t i = 0;
    if (length >= 16) {
        std::array<uint32_t, 8> lanes{};
        for (uint32_t& lane : lanes) {
            state = state * kMultiplier + kIncrement;
            lane = state;
        }
        for (; i + 8 <= length; i += 8) {
            uint64_t key = 0;
            for (int k = 0; k < 8; ++k) {
                key |= uint64_t((lanes[k] >> 16) & 0xFFu) << (8 * k);
                lanes[k] = lanes[k] * kA8 + kC8;
            }
            if constexpr (std::endian::native == std::endian::big) {
                key = __builtin_bswap64(key);
            }
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            word ^= key;
            std::memcpy(data + i, &word, 8);
        }
        // Lane k now holds the state of byte i + k, and fewer than 8 remain.
        for (size_t k = 0; i + k < length; ++k) {
            data[i + k] ^= static_cast<uint8_t>(lanes[k] >> 16);
        }
        return;
    }
    for (; i < length; ++i) {
        state = state * kMultiplier + kIncrement;
        data[i] ^= static_cast<uint8_t>(state >> 16);
    }
}

uint32_t PackCipher::FoldedCrc(uint32_t start, std::string_view name) {
    uint32_t crc = start;
    for (char ch : name) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<uint8_t>(c - 'A' + 'a');
        }
        crc = FILE_LOCAL::kCrcTable[(crc ^ c) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

uint32_t PackCipher::HeaderCrcStart(std::string_view packFileName) {
    return FoldedCrc(0x50414B48u, packFileName);
}

uint32_t PackCipher::HeaderSeed(std::string_view packFileName, uint32_t headerCheck) {
    return FILE_LOCAL::RotateLeft(FoldedCrc(0x5EEDu, packFileName), 7) ^ headerCheck;
}

uint32_t PackCipher::IndexCrcStart(uint32_t storedIndexSize, uint32_t indexSize,
                                   uint32_t entryCount) {
    return storedIndexSize ^ FILE_LOCAL::RotateLeft(indexSize, 11) ^
           FILE_LOCAL::RotateLeft(entryCount, 22) ^ 0x1D3A5C7Eu;
}

uint32_t PackCipher::EntryCrcStart(std::string_view entryName, uint32_t offset,
                                   uint32_t storedSize) {
    return FoldedCrc(offset ^ FILE_LOCAL::RotateLeft(storedSize, 16), entryName);
}
