/*
 * Walks the chunks of a RIFF file in memory, checks and stores the format, then copies the samples
 * of the first "data" chunk and stops there. The format has to come before the data, because the
 * frame size is needed to trim it.
 */
#include "platform/sound/WavReader.h"

#include <cstring>

namespace platform::sound {
namespace {

// Built byte by byte, so p needs no alignment and the host's byte order doesn't matter.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kPcmFormatSize = 16;
constexpr uint16_t kFormatPcm = 1;

}  // namespace

// out is reset first and its data is filled only on success; after a failure its format fields may
// already be set.
bool ReadWav(const uint8_t* data, size_t size, PcmSound& out, std::string& error) {
    out = PcmSound{};
    if (data == nullptr || size < kRiffHeaderSize || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t pos = kRiffHeaderSize;
    // pos never passes size, so the subtraction can't wrap. Fewer than 8 trailing bytes can't hold
    // a chunk header and end the walk.
    while (size - pos >= kChunkHeaderSize) {
        const uint8_t* chunk = data + pos;
        const uint32_t chunkSize = ReadU32(chunk + 4);
        pos += kChunkHeaderSize;
        // Compared with the bytes left instead of adding to pos, which could overflow with a huge
        // chunk size.
        if (chunkSize > size - pos) {
            error = "truncated chunk";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < kPcmFormatSize) {
                error = "short format chunk";
                return false;
            }
            const uint8_t* f = data + pos;
            if (ReadU16(f) != kFormatPcm) {
                error = "not PCM";
                return false;
            }
            out.channels = ReadU16(f + 2);
            out.rate = ReadU32(f + 4);
            out.bits = ReadU16(f + 14);
            if (out.channels != 1 && out.channels != 2) {
                error = "not mono or stereo";
                return false;
            }
            if (out.bits != 8 && out.bits != 16) {
                error = "not 8 or 16 bits";
                return false;
            }
            if (out.rate == 0 || out.rate > 1000000) {
                error = "bad sample rate";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before format";
                return false;
            }
            // Never zero, as the format checks allow only 1 or 2 channels and 8 or 16 bits. A
            // partial last frame is cut: 10 bytes of 16-bit stereo have a frame of 4 and keep 8.
            const size_t frame = static_cast<size_t>(out.channels) * (out.bits / 8u);
            const size_t usable = chunkSize - chunkSize % frame;
            if (usable == 0) {
                error = "no sound data";
                return false;
            }
            out.data.assign(data + pos, data + pos + usable);
            return true;
        }
        // Chunks are padded to even sizes; a missing pad byte at the very end
        // is tolerated.
        pos += chunkSize;
        // A 5-byte chunk thus advances pos by 6, and the pos < size test keeps pos within the
        // buffer.
        if ((chunkSize & 1u) != 0 && pos < size) {
            ++pos;
        }
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace platform::sound
