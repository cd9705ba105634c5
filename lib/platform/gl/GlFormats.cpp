/*
 * Maps a device format to the GL storage, upload layout and channel swizzle that hold it, through
 * one switch with no state. The texture code uses the result to allocate levels and to move texels
 * both ways.
 */
#include "platform/gl/GlFormats.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/device/DeviceTypes.h"

namespace platform::device {

GlFormat GlFormatOf(uint32_t f) {
    GlFormat g;
    auto set = [&g](GLenum internal, GLenum format, GLenum type) {
        g.internalFormat = internal;
        g.format = format;
        g.type = type;
    };
    auto swizzle = [&g](GLint r, GLint gr, GLint b, GLint a) {
        g.swizzle[0] = r;
        g.swizzle[1] = gr;
        g.swizzle[2] = b;
        g.swizzle[3] = a;
    };
    switch (f) {
        case fmt::kA8R8G8B8:
            set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
            break;
        // Stored just like A8R8G8B8, but the top byte holds no meaningful alpha, so sampling is
        // made to read 1 instead.
        case fmt::kX8R8G8B8:
            set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
            swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
            break;
        case fmt::kR8G8B8:
            set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE);
            break;
        case fmt::kR5G6B5:
            set(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
            break;
        // A REV type fills components from the lowest bits up, so with GL_BGRA blue takes bits 0
        // to 4 and alpha bit 15: 0x8000 is opaque black.
        case fmt::kA1R5G5B5:
            set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
            break;
        case fmt::kX1R5G5B5:
            set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
            swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
            break;
        case fmt::kA4R4G4B4:
            set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
            break;
        case fmt::kX4R4G4B4:
            set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
            swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
            break;
        case fmt::kA8:
            set(GL_R8, GL_RED, GL_UNSIGNED_BYTE);
            swizzle(GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
            break;
        case fmt::kL8:
            set(GL_R8, GL_RED, GL_UNSIGNED_BYTE);
            swizzle(GL_RED, GL_RED, GL_RED, GL_ONE);
            break;
        // Luminance is the low byte and alpha the high one: the word 0x80FF samples as 1, 1, 1 and
        // about 0.5.
        case fmt::kA8L8:
            set(GL_RG8, GL_RG, GL_UNSIGNED_BYTE);
            swizzle(GL_RED, GL_RED, GL_RED, GL_GREEN);
            break;
        // Block data is uploaded by internal format and byte count, so there is no upload format
        // or type to give.
        case fmt::kDxt1:
            set(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0);
            g.compressed = true;
            break;
        case fmt::kDxt3:
            set(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0);
            g.compressed = true;
            break;
        case fmt::kDxt5:
            set(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0);
            g.compressed = true;
            break;
        // Unlisted formats, the depth ones among them, keep internalFormat 0, which callers test
        // for.
        default:
            break;
    }
    return g;
}

}  // namespace platform::device
