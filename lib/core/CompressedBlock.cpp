/*
 * Packs a byte buffer into a block with a header and unpacks it again, using LZO1X where that
 * saves space. The header holds a little-endian length word whose raw flag marks a stored payload,
 * then a masked check value, then four magic bytes. Encode fills the header once the payload is
 * final. Decode tests the header before it allocates or decompresses, so a block it refuses yields
 * false and an empty output.
 */
#include "core/CompressedBlock.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <mutex>

#include "core/PackCipher.h"

namespace compressedblock_detail {

uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// lzo_init must succeed before LZO is used. call_once lets several threads arrive together, and a
// failure is remembered rather than retried.
bool InitLzoOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = lzo_init() == LZO_E_OK; });
    return ok;
}

constexpr char kMagic[4] = {'L', 'Z', 'O', '1'};

}  // namespace compressedblock_detail

uint32_t CompressedBlock::Check(const uint8_t* payload, size_t length) {
    // The length goes into the CRC along with the bytes. Encode and Decode must both compute the
    // check here, or blocks would stop matching.
    return PackCipher::Crc(static_cast<uint32_t>(length), payload, length) & kCheckMask;
}

bool CompressedBlock::Decode(const uint8_t* block, size_t length, std::vector<uint8_t>& out,
                             uint32_t expectedLength) {
    namespace d = compressedblock_detail;
    out.clear();
    if (block == nullptr || length < kHeaderSize) {
        return false;
    }
    if (std::memcmp(block + 8, d::kMagic, 4) != 0) {
        return false;
    }
    const uint8_t* payload = block + kHeaderSize;
    const size_t payloadLength = length - kHeaderSize;
    if (Check(payload, payloadLength) != (d::LoadU32(block + 4) & kCheckMask)) {
        return false;
    }
    const uint32_t word = d::LoadU32(block);
    const uint32_t decodedLength = word & ~kRawFlag;
    if (expectedLength != kAnyLength && decodedLength != expectedLength) {
        return false;
    }
    if (word & kRawFlag) {
        // A stored block can't give more than it holds.
        if (decodedLength > payloadLength) {
            return false;
        }
        out.assign(payload, payload + decodedLength);
        return true;
    }
    // The claimed length is held to a multiple of the payload before the resize, so a damaged
    // header can't cause a huge allocation.
    if (uint64_t(decodedLength) > uint64_t(payloadLength) * kMaxExpansion) {
        return false;
    }
    if (!d::InitLzoOnce()) {
        return false;
    }
    out.resize(decodedLength);
    lzo_uint produced = decodedLength;
    int result = lzo1x_decompress_safe(payload, payloadLength, out.data(), &produced, nullptr);
    if (result != LZO_E_OK || produced != decodedLength) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<uint8_t> CompressedBlock::Encode(const uint8_t* data, size_t length, bool raw) {
    namespace d = compressedblock_detail;
    std::vector<uint8_t> block(kHeaderSize);
    bool stored = raw || length == 0 || !d::InitLzoOnce();
    if (!stored) {
        std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
        // LZO1X may enlarge data that doesn't compress, by at most length / 16 + 64 + 3 bytes: 160
        // input bytes need room for 237.
        block.resize(kHeaderSize + length + length / 16 + 64 + 3);
        lzo_uint packed = 0;
        int result =
            lzo1x_1_compress(data, length, block.data() + kHeaderSize, &packed, work.data());
        if (result == LZO_E_OK && packed < length) {
            block.resize(kHeaderSize + packed);
            d::StoreU32(block.data(), static_cast<uint32_t>(length));
        } else {
            stored = true;
        }
    }
    if (stored) {
        // Cuts off the output of a failed or useless compression before the original bytes are
        // appended.
        block.resize(kHeaderSize);
        block.insert(block.end(), data, data + length);
        d::StoreU32(block.data(), static_cast<uint32_t>(length) | kRawFlag);
    }
    std::memcpy(block.data() + 8, d::kMagic, 4);
    d::StoreU32(block.data() + 4, Check(block.data() + kHeaderSize, block.size() - kHeaderSize));
    return block;
}
