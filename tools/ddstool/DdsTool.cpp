/*
 * Builds DDS files from pixels or ready-made bodies, describes DDS files in a line of text, and
 * converts them to PNG. The builders all end in BuildDds, which fills in the header field by field
 * and appends the body as given. Reading DDS is left to the engine's header and decode functions,
 * and PNG goes through libpng's simplified interface. Uncompressed pixels are passed around as R,
 * G, B, A bytes and reordered only when a DDS body is made from them.
 */
#include "ddstool/DdsTool.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/ByteReader.h"
#include "game_engine/textures/DdsHeader.h"
#include "platform/device/DeviceTypes.h"

namespace ddstool {

namespace {

namespace fmt = platform::device::fmt;

// Overwrites four bytes in place, low byte first; out must already reach at + 4, as nothing is
// checked or grown here.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}

const char* FormatName(uint32_t format) {
    switch (format) {
        case fmt::kDxt1:
            return "DXT1";
        // These codes are the four characters read as a little-endian number: bytes 44 58 54 32
        // spell DXT2.
        case 0x32545844:
            return "DXT2";
        case fmt::kDxt3:
            return "DXT3";
        case 0x34545844:
            return "DXT4";
        case fmt::kDxt5:
            return "DXT5";
        case fmt::kA8R8G8B8:
            return "A8R8G8B8";
        case fmt::kR8G8B8:
            return "R8G8B8";
        case fmt::kR5G6B5:
            return "R5G6B5";
        case fmt::kA1R5G5B5:
            return "A1R5G5B5";
        case fmt::kA4R4G4B4:
            return "A4R4G4B4";
        default:
            return "unknown";
    }
}

// Appends `texels` texels of RGBA bytes in the file's B, G, R, A order; texels
// the bytes do not reach are written as zero.
void AppendBgra(std::vector<uint8_t>& body, const std::vector<uint8_t>& rgba, size_t texels) {
    for (size_t i = 0; i < texels * 4; i += 4) {
        // A texel counts as present only when all four of its bytes are; a partial one at the end
        // becomes zero as a whole.
        const bool held = i + 3 < rgba.size();
        body.push_back(held ? rgba[i + 2] : 0);
        body.push_back(held ? rgba[i + 1] : 0);
        body.push_back(held ? rgba[i] : 0);
        body.push_back(held ? rgba[i + 3] : 0);
    }
}

}  // namespace

// The body is copied without being checked, so the caller must supply data that fits the format,
// size and level count.
std::vector<uint8_t> BuildDds(uint32_t format, uint32_t width, uint32_t height, uint32_t levels,
                              const std::vector<uint8_t>& body, bool cubeMap) {
    // The header's 128 bytes, then the body in the same allocation.
    std::vector<uint8_t> out(128 + body.size(), 0);
    Put32(out, 0, engine3d::kDdsMagic);
    // Field offsets below count from the header structure, which follows the 4-byte magic; 4 + 124
    // makes up the 128 bytes.
    const size_t base = 4;
    Put32(out, base + 0, 124);
    Put32(out, base + 4, 0x1 | 0x2 | 0x4 | 0x1000 | (levels > 1 ? 0x20000 : 0));
    Put32(out, base + 8, height);
    Put32(out, base + 12, width);
    Put32(out, base + 24, levels > 0 ? levels - 1 : 0);
    Put32(out, base + 72, 32);  // pixel-format size
    uint32_t flags = 0, fourCc = 0, bits = 0, r = 0, g = 0, b = 0, a = 0;
    // Uncompressed formats are described by bit count and channel masks, where flag 0x40 means RGB
    // and 0x1 adds alpha. In R5G6B5 the masks 0xF800, 0x7E0 and 0x1F together cover all 16 bits.
    switch (format) {
        case fmt::kA8R8G8B8:
            flags = 0x41, bits = 32, r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0xFF000000u;
            break;
        case fmt::kR8G8B8:
            flags = 0x40, bits = 24, r = 0xFF0000, g = 0xFF00, b = 0xFF;
            break;
        case fmt::kR5G6B5:
            flags = 0x40, bits = 16, r = 0xF800, g = 0x7E0, b = 0x1F;
            break;
        case fmt::kA1R5G5B5:
            flags = 0x41, bits = 16, r = 0x7C00, g = 0x3E0, b = 0x1F, a = 0x8000;
            break;
        case fmt::kA4R4G4B4:
            flags = 0x41, bits = 16, r = 0xF00, g = 0xF0, b = 0xF, a = 0xF000;
            break;
        default:
            // Any other value is written as a four-character code, so a format this switch doesn't
            // list is not refused.
            flags = 0x4, fourCc = format;
            break;
    }
    Put32(out, base + 76, flags);
    Put32(out, base + 80, fourCc);
    Put32(out, base + 84, bits);
    Put32(out, base + 88, r);
    Put32(out, base + 92, g);
    Put32(out, base + 96, b);
    Put32(out, base + 100, a);
    // Mip levels and cube faces both need the 0x8 bit; combining with OR lets either or both set
    // it.
    Put32(out, base + 104, 0x1000 | (levels > 1 ? 0x400008 : 0) | (cubeMap ? 0x8 : 0));
    Put32(out, base + 108, cubeMap ? engine3d::kDdsCaps2CubeMap | engine3d::kDdsCaps2AllFaces : 0);
    std::copy(body.begin(), body.end(), out.begin() + 128);
    return out;
}

std::vector<uint8_t> BuildArgbDds(uint32_t width, uint32_t height,
                                  const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> body;
    // The cast makes the product size_t before multiplying, so large sizes don't wrap at 32 bits.
    AppendBgra(body, rgba, size_t(width) * height);
    return BuildDds(fmt::kA8R8G8B8, width, height, 1, body);
}

std::vector<uint8_t> BuildMippedArgbDds(uint32_t width, uint32_t height,
                                        const std::vector<uint8_t>& rgba) {
    // Averaging would read beyond a short buffer, so such input gets a single level with the
    // missing texels zeroed.
    if (width == 0 || height == 0 || rgba.size() < size_t(width) * height * 4) {
        return BuildArgbDds(width, height, rgba);
    }
    // Takes exactly one image's bytes and drops any excess, because the loop derives the texel
    // count from the size of level.
    std::vector<uint8_t> level(rgba.begin(), rgba.begin() + size_t(width) * height * 4);
    std::vector<uint8_t> body;
    uint32_t levels = 0;
    // Halves until both sides are 1. A 4 x 2 image gives 4 x 2, 2 x 1 and 1 x 1: three levels, 8 +
    // 2 + 1 texels, 44 bytes of body.
    for (uint32_t w = width, h = height;;) {
        ++levels;
        AppendBgra(body, level, level.size() / 4);
        if (w == 1 && h == 1) {
            break;
        }
        // The next level: each texel the mean of the 2 x 2 (or, along a side
        // of one texel, 2 x 1) texels it covers.
        const uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
        // A side already down to one texel is sampled once; a step of 2 there would read outside
        // the level.
        const uint32_t sx = w > 1 ? 2 : 1, sy = h > 1 ? 2 : 1;
        std::vector<uint8_t> next(size_t(nw) * nh * 4);
        for (uint32_t y = 0; y < nh; ++y) {
            for (uint32_t x = 0; x < nw; ++x) {
                for (uint32_t c = 0; c < 4; ++c) {
                    uint32_t sum = 0;
                    for (uint32_t j = 0; j < sy; ++j) {
                        for (uint32_t i = 0; i < sx; ++i) {
                            sum += level[((size_t(y) * sy + j) * w + size_t(x) * sx + i) * 4 + c];
                        }
                    }
                    const uint32_t n = sx * sy;
                    // Adding half the divisor rounds to nearest: 10, 11, 11 and 11 sum to 43, and
                    // (43 + 2) / 4 gives 11 where plain division gives 10. Four values of 255
                    // still give 255.
                    next[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + n / 2) / n);
                }
            }
        }
        level = std::move(next);
        w = nw;
        h = nh;
    }
    return BuildDds(fmt::kA8R8G8B8, width, height, levels, body);
}

bool ReadPng(const std::string& path, uint32_t& width, uint32_t& height,
             std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it and
    // from the dimensions the first call read.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The dimensions are set only on success, but rgba has already been replaced by the time the
    // second step can fail.
    width = image.width;
    height = image.height;
    return true;
}

bool WritePng(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<uint8_t>& rgba) {
    // libpng gets only a pointer and the dimensions, so a buffer that is too short has to be
    // refused here.
    if (rgba.size() < size_t(width) * height * 4) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

std::string DescribeDds(const std::vector<uint8_t>& file) {
    ByteReader reader(file.data(), file.size());
    const engine3d::DdsInfo info = engine3d::ReadDdsInfo(reader);
    if (info.format == 0) {
        return "not a DDS file we read";
    }
    // The kind is also read from the start of the file, so it gets a fresh reader instead of the
    // one ReadDdsInfo has used.
    ByteReader again(file.data(), file.size());
    const engine3d::TextureKind kind = engine3d::GetDdsTextureKind(again);
    char line[160];
    std::snprintf(line, sizeof line, "format %s size %u x %u levels %u kind %d%s",
                  FormatName(info.format), info.width, info.height, info.levels, kind,
                  info.cubeMap ? " cube" : "");
    return line;
}

// False when either decoding or writing fails; no PNG is started unless the decode succeeded.
bool DecodeDdsToPng(const std::vector<uint8_t>& file, const std::string& pngPath) {
    engine3d::DdsInfo info;
    std::vector<uint8_t> rgba;
    if (!engine3d::DecodeDdsFile(file.data(), file.size(), info, rgba)) {
        return false;
    }
    return WritePng(pngPath, info.width, info.height, rgba);
}

// Leaves bytes alone when the file can't be opened. An empty file counts as success and clears
// them.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Replaces an existing file. A failed open leaves the stream in a failed state, so the result is
// false.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace ddstool
