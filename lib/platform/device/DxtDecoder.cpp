/*
 * Expands a compressed surface one 4 × 4 block at a time, left to right and top to bottom, through
 * a single scratch block that is then copied to the output. Colour has to be decoded first: it
 * writes all four channels, and the DXT3 or DXT5 alpha then replaces the fourth.
 */
#include "platform/device/DxtDecoder.h"

#include <array>
#include <cstring>

#include "platform/device/DeviceTypes.h"

namespace platform::device {

namespace {

using Block = std::array<uint8_t, 64>;  // 16 texels × RGBA

uint32_t BlockBytes(uint32_t format) {
    switch (format) {
        case fmt::kDxt1:
            return 8;
        case fmt::kDxt3:
        case fmt::kDxt5:
            return 16;
        default:
            return 0;
    }
}

void Expand565(uint16_t packed, uint8_t* rgb) {
    const uint32_t r = (packed >> 11) & 0x1f, g = (packed >> 5) & 0x3f, b = packed & 0x1f;
    // Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 | 7 = 255,
    // where a plain shift would stop at 248.
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// The colour half of a block: two 5:6:5 end points and sixteen 2-bit indices.
void DecodeColours(const uint8_t* in, bool dxt1, Block& out) {
    const uint16_t a = static_cast<uint16_t>(in[0] | (in[1] << 8));
    const uint16_t b = static_cast<uint16_t>(in[2] | (in[3] << 8));
    uint8_t codes[16];
    Expand565(a, codes);
    Expand565(b, codes + 4);
    codes[3] = codes[7] = 255;
    for (int c = 0; c < 3; ++c) {
        const int c0 = codes[c], c1 = codes[4 + c];
        // The packed values are compared, not the expanded ones. In the four-colour case, end
        // points 255 and 0 give 170 and 85.
        if (dxt1 && a <= b) {
            codes[8 + c] = static_cast<uint8_t>((c0 + c1) / 2);
            codes[12 + c] = 0;
        } else {
            codes[8 + c] = static_cast<uint8_t>((2 * c0 + c1) / 3);
            codes[12 + c] = static_cast<uint8_t>((c0 + 2 * c1) / 3);
        }
    }
    codes[11] = 255;
    codes[15] = (dxt1 && a <= b) ? 0 : 255;
    for (int i = 0; i < 16; ++i) {
        // Texel 6 is found in byte 4 + 1 = 5, at bits 4 and 5.
        const int index = (in[4 + i / 4] >> (2 * (i % 4))) & 0x3;
        std::memcpy(&out[size_t(4 * i)], &codes[4 * index], 4);
    }
}

// Explicit 4-bit alpha, low nibble first.
void DecodeAlpha3(const uint8_t* in, Block& out) {
    for (int i = 0; i < 8; ++i) {
        const uint8_t q = in[i];
        // Doubling the nibble multiplies it by 17, so 0xA becomes 0xAA and 15 becomes 255.
        out[size_t(8 * i + 3)] = static_cast<uint8_t>((q & 0x0f) | ((q & 0x0f) << 4));
        out[size_t(8 * i + 7)] = static_cast<uint8_t>((q & 0xf0) | ((q & 0xf0) >> 4));
    }
}

// Interpolated alpha: two end points and sixteen 3-bit indices.
void DecodeAlpha5(const uint8_t* in, Block& out) {
    const int a0 = in[0], a1 = in[1];
    uint8_t codes[8];
    codes[0] = static_cast<uint8_t>(a0);
    codes[1] = static_cast<uint8_t>(a1);
    // The order of the end points selects the table: four steps between them plus fixed 0 and 255,
    // or six steps. For 0 and 100 the four are 20, 40, 60 and 80.
    if (a0 <= a1) {
        for (int i = 1; i < 5; ++i) {
            codes[1 + i] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
        }
        codes[6] = 0;
        codes[7] = 255;
    } else {
        for (int i = 1; i < 7; ++i) {
            codes[1 + i] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
        }
    }
    for (int half = 0; half < 2; ++half) {
        const uint8_t* bits = in + 2 + 3 * half;
        // Three-bit indices cross byte borders, so each half block of eight texels is read as one
        // 24-bit word.
        const uint32_t word = bits[0] | (bits[1] << 8) | (bits[2] << 16);
        for (int j = 0; j < 8; ++j) {
            out[size_t(4 * (8 * half + j) + 3)] = codes[(word >> (3 * j)) & 0x7];
        }
    }
}

}  // namespace

uint32_t DxtSurfaceBytes(uint32_t format, uint32_t width, uint32_t height) {
    return BlockBytes(format) * ((width + 3) / 4) * ((height + 3) / 4);
}

bool DecodeDxtSurface(uint32_t format, const uint8_t* blocks, size_t size, uint32_t width,
                      uint32_t height, uint8_t* rgba) {
    const uint32_t blockBytes = BlockBytes(format);
    // An empty surface needs no bytes and succeeds without writing. The output size is not passed
    // in, so the caller must provide width × height × 4 bytes.
    if (blockBytes == 0 || blocks == nullptr || rgba == nullptr ||
        size < DxtSurfaceBytes(format, width, height)) {
        return false;
    }
    const uint8_t* in = blocks;
    Block texels{};
    for (uint32_t by = 0; by < height; by += 4) {
        for (uint32_t bx = 0; bx < width; bx += 4, in += blockBytes) {
            // DXT3 and DXT5 blocks hold eight bytes of alpha ahead of the colour half.
            const uint8_t* colour = format == fmt::kDxt1 ? in : in + 8;
            DecodeColours(colour, format == fmt::kDxt1, texels);
            if (format == fmt::kDxt3) {
                DecodeAlpha3(in, texels);
            } else if (format == fmt::kDxt5) {
                DecodeAlpha5(in, texels);
            }
            // Only the texels inside the surface are written (edges of sizes
            // that are not multiples of 4).
            for (uint32_t y = 0; y < 4 && by + y < height; ++y) {
                // At width 6 the second block starts at 4 and contributes two texels per row.
                const uint32_t count = (width - bx < 4 ? width - bx : 4);
                std::memcpy(rgba + (size_t(by + y) * width + bx) * 4, &texels[4 * 4 * y],
                            size_t(count) * 4);
            }
        }
    }
    return true;
}

}  // namespace platform::device
