/*
 * Turns the fixed-offset fields of a DDS description into a DdsInfo and decodes single levels to
 * RGBA8. Format 0 is the shared sign for unreadable or unknown: the header reader leaves it in
 * place, and callers test it before using the sizes. Level sizes come from one function, which the
 * decoder uses for its length check and the whole-file path uses to hold the header against the
 * bytes present.
 */
#include "game_engine/textures/DdsHeader.h"

#include <cstring>

#include "core/ByteReader.h"
#include "platform/device/DeviceTypes.h"
#include "platform/device/DxtDecoder.h"

namespace engine3d {

using platform::device::DecodeDxtSurface;
using platform::device::DxtSurfaceBytes;

namespace {

namespace fmt = platform::device::fmt;

// Assembles a little-endian value byte by byte, so p needs no alignment and the result does not
// depend on the host's byte order.
uint32_t DdsU32At(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kFlagsRgbAlpha = 0x41, kFlagsRgb = 0x40;

// The offsets count from the description, after the magic. A known four-character code decides at
// once without a look at the flags; otherwise flags, bit count and one mask must match exactly,
// and anything else gives 0.
uint32_t DdsFormatOf(const uint8_t* d) {
    const uint32_t flags = DdsU32At(d + 76), fourCc = DdsU32At(d + 80), bits = DdsU32At(d + 84);
    const uint32_t green = DdsU32At(d + 92), alpha = DdsU32At(d + 100);
    switch (fourCc) {
        case fmt::kDxt1:
        case 0x32545844:  // DXT2
        case fmt::kDxt3:
        case 0x34545844:  // DXT4
        case fmt::kDxt5:
            return fourCc;
        default:
            break;
    }
    if (flags == kFlagsRgbAlpha) {
        if (bits == 32 && alpha == 0xFF000000u) {
            return fmt::kA8R8G8B8;
        }
        if (bits == 16 && alpha == 0x8000) {
            return fmt::kA1R5G5B5;
        }
        if (bits == 16 && alpha == 0xF000) {
            return fmt::kA4R4G4B4;
        }
    } else if (flags == kFlagsRgb) {
        if (bits == 24) {
            return fmt::kR8G8B8;
        }
        if (bits == 16 && green == 0x7E0) {
            return fmt::kR5G6B5;
        }
    }
    return 0;
}

// Maps 0..max onto 0..255, rounding to nearest through the added max / 2. For 5 bits, 16 gives
// (4080 + 15) / 31 = 132 and 31 gives 255.
uint8_t ScaleBits(uint32_t value, uint32_t bits) {
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

}  // namespace

DdsInfo ReadDdsInfo(ByteReader& reader) {
    DdsInfo info;
    uint32_t magic = 0;
    uint8_t d[kDdsDescriptionSize];
    // The checks run in file order and stop at the first failure, which returns the default info
    // with format 0. A good header with an unknown layout also has format 0, but its sizes are
    // filled in.
    if (!reader.ReadU32(magic) || magic != kDdsMagic || !reader.Read(d, sizeof d) ||
        DdsU32At(d) != kDdsDescriptionSize) {
        return info;
    }
    info.height = DdsU32At(d + 8);
    info.width = DdsU32At(d + 12);
    info.levels = DdsU32At(d + 24) + 1;
    info.format = DdsFormatOf(d);
    info.cubeMap = (DdsU32At(d + 108) & kDdsCaps2CubeMap) != 0;
    return info;
}

uint32_t ParseDdsHeader(ByteReader& reader, uint32_t& width, uint32_t& height, uint32_t& levels) {
    const DdsInfo info = ReadDdsInfo(reader);
    width = info.width;
    height = info.height;
    levels = info.levels;
    return info.format;
}

TextureKind GetDdsTextureKind(ByteReader& reader) {
    const DdsInfo info = ReadDdsInfo(reader);
    switch (info.format) {
        case fmt::kDxt1:
        case fmt::kDxt3:
        case fmt::kDxt5:
        case fmt::kA8R8G8B8:
            // The bound comes before the casts to int32_t, so a huge unsigned size cannot turn
            // negative on its way into the kind lookup.
            if (info.width > 1024 || info.height > 1024) {
                return 0;
            }
            return FindTextureKind(info.format, int32_t(info.width), int32_t(info.height));
        default:
            return 0;
    }
}

uint32_t DdsLevelBytes(uint32_t format, uint32_t width, uint32_t height) {
    // Block-compressed formats are measured by the decoder's own rule; a result of 0 sends the
    // format on to the plain bytes-per-pixel product below.
    if (const uint32_t dxt = DxtSurfaceBytes(format, width, height); dxt != 0) {
        return dxt;
    }
    const uint64_t bytes = uint64_t(fmt::BytesPerPixel(format)) * width * height;
    // A product too large for the 32-bit result becomes 0, which DecodeDdsLevel treats as a
    // failure, instead of a small wrapped number.
    return bytes > 0xFFFFFFFFu ? 0 : uint32_t(bytes);
}

// rgba must already have room for width * height * 4 bytes. Output rows are packed, with no
// padding between them.
bool DecodeDdsLevel(uint32_t format, const uint8_t* bytes, size_t size, uint32_t width,
                    uint32_t height, uint8_t* rgba) {
    if (DxtSurfaceBytes(format, width, height) != 0) {
        return DecodeDxtSurface(format, bytes, size, width, height, rgba);
    }
    const uint32_t need = DdsLevelBytes(format, width, height);
    if (need == 0 || bytes == nullptr || size < need) {
        return false;
    }
    const size_t texels = size_t(width) * height;
    for (size_t i = 0; i < texels; ++i) {
        uint8_t* out = rgba + 4 * i;
        switch (format) {
            case fmt::kA8R8G8B8: {
                const uint8_t* p = bytes + 4 * i;  // B, G, R, A in memory
                out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = p[3];
                break;
            }
            case fmt::kR8G8B8: {
                const uint8_t* p = bytes + 3 * i;
                out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = 255;
                break;
            }
            default: {
                // The 16-bit formats share one little-endian fetch and differ only in their
                // shifts. An R5G6B5 value of 0xF800 has 31 in the red field and 0 elsewhere, so it
                // becomes 255, 0, 0, 255.
                const uint32_t v = uint32_t(bytes[2 * i]) | uint32_t(bytes[2 * i + 1]) << 8;
                if (format == fmt::kR5G6B5) {
                    out[0] = ScaleBits(v >> 11 & 0x1f, 5), out[1] = ScaleBits(v >> 5 & 0x3f, 6);
                    out[2] = ScaleBits(v & 0x1f, 5), out[3] = 255;
                } else if (format == fmt::kA1R5G5B5) {
                    out[0] = ScaleBits(v >> 10 & 0x1f, 5), out[1] = ScaleBits(v >> 5 & 0x1f, 5);
                    out[2] = ScaleBits(v & 0x1f, 5), out[3] = (v & 0x8000) ? 255 : 0;
                } else {  // A4R4G4B4
                    out[0] = ScaleBits(v >> 8 & 0xf, 4), out[1] = ScaleBits(v >> 4 & 0xf, 4);
                    out[2] = ScaleBits(v & 0xf, 4), out[3] = ScaleBits(v >> 12 & 0xf, 4);
                }
                break;
            }
        }
    }
    return true;
}

// info is filled even when the result is false, so a caller can still see what the header said.
bool DecodeDdsFile(const uint8_t* data, size_t size, DdsInfo& info, std::vector<uint8_t>& rgba) {
    ByteReader reader(data, size);
    info = ReadDdsInfo(reader);
    // The header is held against the bytes present before anything is
    // allocated, so a lying header cannot ask for a huge buffer.
    if (info.format == 0 || info.width == 0 || info.height == 0 || info.width > 16384 ||
        info.height > 16384 ||
        DdsLevelBytes(info.format, info.width, info.height) > reader.GetBytesLeft()) {
        return false;
    }
    rgba.assign(size_t(info.width) * info.height * 4, 0);
    return DecodeDdsLevel(info.format, reader.GetCursor(), reader.GetBytesLeft(), info.width,
                          info.height, rgba.data());
}

}  // namespace engine3d
