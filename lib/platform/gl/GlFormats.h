#pragma once
#include <cstdint>

// How a device format lives in GL: the internal format, the upload format and
// type, and the swizzle that makes GL answer what Direct3D would (missing
// alpha reads 1, luminance fills red, green and blue).  Colour words are ARGB
// in a little-endian word, so 32-bit texels are BGRA bytes.
namespace platform::device {

struct GlFormat {
    uint32_t internalFormat = 0;  // 0: the format cannot be a GL texture
    uint32_t format = 0;
    uint32_t type = 0;
    int swizzle[4] = {};  // GL_RED … GL_ONE; 0 keeps the default
    bool compressed = false;
};

GlFormat GlFormatOf(uint32_t deviceFormat);

}  // namespace platform::device
