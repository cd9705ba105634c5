/*
 * Turns plain bytes into checked, optionally compressed blocks and back again. Encode settles the
 * payload first and computes the check last, over the finished payload. Decode goes the other way
 * and sizes its output only after the mark, the check and the claimed length have passed. Both use
 * the same Check, so a change to it makes blocks already written unreadable. The state kept
 * between calls is the result of starting LZO and one compressor work buffer per thread.
 */
#include "core/files/CompressedBlock.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/PackCipher.h"

namespace {
namespace FILE_LOCAL {

// Built byte by byte, so p needs no alignment and the host's byte order doesn't matter: 10 27 00
// 00 (hex) reads as 0x2710, which is 10000.
uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The library is started once, even when several threads arrive together, and the result is kept:
// after a failure Decode refuses compressed blocks and Encode stores its data as is.
bool InitLzoOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = lzo_init() == LZO_E_OK; });
    return ok;
}

constexpr char kMagic[4] = {'L', 'Z', 'O', '1'};

}  // namespace FILE_LOCAL
}  // namespace

uint32_t CompressedBlock::Check(const uint8_t* payload, size_t length) {
    return PackCipher::Crc(static_cast<uint32_t>(length), payload, length) & kCheckMask;
}

bool CompressedBlock::Decode(const uint8_t* block, size_t length, std::vector<uint8_t>& out,
                             uint32_t expectedLength, const char* source, uint64_t offset) {
    namespace d = FILE_LOCAL;
    // Since out is cleared before block is read, block must not point into out.
    out.clear();
    // Every refusal below is one line naming the file, the block's offset
    // and what the block should have held.
    const char* file = source != nullptr ? source : "(memory)";
    const unsigned long long at = offset;
    if (block == nullptr || length < kHeaderSize) {
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu has %zu bytes, at least 12 expected", file, at,
                      block == nullptr ? size_t(0) : length);
        return false;
    }
    if (std::memcmp(block + 8, d::kMagic, 4) != 0) {
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu lacks the mark \"LZO1\" expected at its byte 8",
                      file, at);
        return false;
    }
    const uint8_t* payload = block + kHeaderSize;
    const size_t payloadLength = length - kHeaderSize;
    // The check covers the payload and its length but not the length word, which is why that word
    // is tested separately below.
    const uint32_t check = Check(payload, payloadLength);
    const uint32_t stored = d::LoadU32(block + 4) & kCheckMask;
    if (check != stored) {
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu fails its check: 0x%08x expected, its %zu payload "
                      "bytes give 0x%08x",
                      file, at, stored, payloadLength, check);
        return false;
    }
    const uint32_t word = d::LoadU32(block);
    const uint32_t decodedLength = word & ~kRawFlag;
    // A decoded length has at most 31 bits, so it can't be mistaken for kAnyLength, which has bit
    // 31 set.
    if (expectedLength != kAnyLength && decodedLength != expectedLength) {
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu holds %u bytes, %u expected", file, at,
                      decodedLength, expectedLength);
        return false;
    }
    if (word & kRawFlag) {
        // A stored block can't give more than it holds.
        if (decodedLength > payloadLength) {
            klog::Warning("CompressedBlock", "Decode",
                          "%s: stored block at offset %llu claims %u bytes but holds %zu", file, at,
                          decodedLength, payloadLength);
            return false;
        }
        out.assign(payload, payload + decodedLength);
        return true;
    }
    // The product is taken in 64 bits so that it can't wrap. A payload of 10 bytes may claim up to
    // 10240 decoded bytes; 10241 is refused.
    if (uint64_t(decodedLength) > uint64_t(payloadLength) * kMaxExpansion) {
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu claims %u decoded bytes from %zu, more than LZO1X "
                      "can expand to",
                      file, at, decodedLength, payloadLength);
        return false;
    }
    if (!d::InitLzoOnce()) {
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu not decoded: the LZO library did not start", file,
                      at);
        return false;
    }
    out.resize(decodedLength);
    // On entry produced is the room in out, on return the count written. Both it and the result
    // are tested, because a shorter stream would leave zero bytes at the end of out.
    lzo_uint produced = decodedLength;
    int result = lzo1x_decompress_safe(payload, payloadLength, out.data(), &produced, nullptr);
    if (result != LZO_E_OK || produced != decodedLength) {
        out.clear();
        klog::Warning("CompressedBlock", "Decode",
                      "%s: block at offset %llu is not LZO1X data of %u bytes (error %d)", file, at,
                      decodedLength, result);
        return false;
    }
    return true;
}

std::vector<uint8_t> CompressedBlock::Encode(const uint8_t* data, size_t length, bool raw) {
    namespace d = FILE_LOCAL;
    std::vector<uint8_t> block(kHeaderSize);
    // Empty data is stored too, giving a block of just the 12 header bytes with the length word
    // 0x80000000.
    bool stored = raw || length == 0 || !d::InitLzoOnce();
    if (!stored) {
        // The compressor clears its own dictionary, so its work memory is
        // kept per thread instead of being allocated and zeroed per block
        // (a pack writes one block per file).
        static thread_local std::unique_ptr<uint8_t[]> work(new uint8_t[LZO1X_1_MEM_COMPRESS]);
        // Incompressible data grows, so the buffer has room for LZO's worst case: 1600 input bytes
        // get 12 + 1600 + 100 + 64 + 3 = 1779.
        block.resize(kHeaderSize + length + length / 16 + 64 + 3);
        lzo_uint packed = 0;
        int result =
            lzo1x_1_compress(data, length, block.data() + kHeaderSize, &packed, work.get());
        if (result == LZO_E_OK && packed < length) {
            block.resize(kHeaderSize + packed);
            d::StoreU32(block.data(), static_cast<uint32_t>(length));
        } else {
            stored = true;
        }
    }
    if (stored) {
        // Cutting back to the header drops anything a failed or useless compression left behind
        // before the plain data is appended.
        block.resize(kHeaderSize);
        block.insert(block.end(), data, data + length);
        d::StoreU32(block.data(), static_cast<uint32_t>(length) | kRawFlag);
    }
    std::memcpy(block.data() + 8, d::kMagic, 4);
    // This relies on the block having been trimmed to its final size above, since the payload
    // length is taken from block.size().
    d::StoreU32(block.data() + 4, Check(block.data() + kHeaderSize, block.size() - kHeaderSize));
    return block;
}
