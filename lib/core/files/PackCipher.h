#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The checks and the keystream of scrambled packs (versions 0 and 1), shared
// by the reader and the pack writer.
class PackCipher {
public:
    static constexpr uint32_t kMultiplier = 1664525u;
    static constexpr uint32_t kIncrement = 1013904223u;
    static constexpr uint32_t kCheckMask = 0x7FFFFFFFu;

    // Table-driven CRC-32, reflected polynomial 0xEDB88320, no final inversion.
    static uint32_t Crc(uint32_t start, const uint8_t* data, size_t length);

    // XORs each byte with bits 16-23 of the generator state, advanced once
    // per byte (state = state * kMultiplier + kIncrement). Its own inverse.
    static void Scramble(uint32_t seed, uint8_t* data, size_t length);

    // Seeds and CRC start values; names are folded to lower case first, so a
    // pack opened under any mix of cases checks the same.
    static uint32_t HeaderCrcStart(std::string_view packFileName);
    static uint32_t HeaderSeed(std::string_view packFileName, uint32_t headerCheck);
    static uint32_t IndexCrcStart(uint32_t storedIndexSize, uint32_t indexSize,
                                  uint32_t entryCount);
    static uint32_t EntryCrcStart(std::string_view entryName, uint32_t offset, uint32_t storedSize);

    // CRC over data from start, masked to the low 31 bits.
    static uint32_t Check(uint32_t start, const uint8_t* data, size_t length) {
        return Crc(start, data, length) & kCheckMask;
    }

private:
    static uint32_t FoldedCrc(uint32_t start, std::string_view name);
};
