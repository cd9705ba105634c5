/*
 * Draws a made-up pattern in place of real glyphs, with cell sides of at least 1, so measuring and
 * drawing need no font.
 */
#include <algorithm>

#include "platform/font/GlyphRasterizer.h"

namespace platform::font {

FixedRasterizer::FixedRasterizer(int32_t cellWidth, int32_t cellHeight, std::string face)
    : mWidth(std::max(cellWidth, 1)), mHeight(std::max(cellHeight, 1)), mFace(std::move(face)) {}

bool FixedRasterizer::MeasureChar(char16_t, int32_t& width) {
    width = mWidth;
    return true;
}

uint8_t FixedRasterizer::PatternBlue(char16_t code, int32_t x, int32_t y) {
    // Sixteen levels that differ between neighbouring codes and texels.
    return static_cast<uint8_t>(
        ((code * 7u + static_cast<uint32_t>(x) * 3u + static_cast<uint32_t>(y)) & 0xFu) << 4);
}

void FixedRasterizer::DrawChar(char16_t code, uint32_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr) {
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t level = (x < mWidth && y < mHeight) ? PatternBlue(code, x, y) : 0;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                level | (level << 8) | (level << 16);
        }
    }
}

}  // namespace platform::font
