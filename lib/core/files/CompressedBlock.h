#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The unit stored for a pack's index and for each of its entries:
//   u32 length word  bit 31 set: payload stored as is, bits 0-30 its length;
//                    bit 31 clear: payload is LZO1X data, the word its decoded length
//   u32 check        low 31 bits of the block CRC over the payload
//   "LZO1"
//   payload
// All numbers little-endian.
class CompressedBlock {
public:
    static constexpr size_t kHeaderSize = 12;
    static constexpr uint32_t kRawFlag = 0x80000000u;
    static constexpr uint32_t kCheckMask = 0x7FFFFFFFu;
    // LZO1X cannot expand data by more than about 255 to 1, so a length word
    // claiming more than this many bytes per payload byte is refused before
    // anything is allocated.
    static constexpr uint64_t kMaxExpansion = 1024;
    static constexpr uint32_t kAnyLength = 0xFFFFFFFFu;

    // The block check: CRC-32 (reflected polynomial 0xEDB88320, no final
    // inversion) started from the payload's length, low 31 bits.
    static uint32_t Check(const uint8_t* payload, size_t length);

    // Decodes a block. False (out left empty) when the block is too short,
    // lacks "LZO1", fails its check, claims more than its payload can hold,
    // does not decode, or decodes to a length other than expectedLength (when
    // one is given); each refusal logs one Warning line naming source (the
    // file the block came from) and the block's offset in it.
    [[nodiscard]] static bool Decode(const uint8_t* block, size_t length, std::vector<uint8_t>& out,
                                     uint32_t expectedLength = kAnyLength,
                                     const char* source = nullptr, uint64_t offset = 0);

    // Builds a block holding data; compressed with LZO1X-1 unless raw is set
    // or compression does not make it smaller. Data must be below 2 GiB.
    static std::vector<uint8_t> Encode(const uint8_t* data, size_t length, bool raw);
};
