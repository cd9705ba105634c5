/*
 * Turns a block of ARGB words into a complete PNG image in memory, then writes it to disk in one
 * call. WritePng drops the alpha, compresses the rows with zlib and passes header, pixels and end
 * mark to Chunk, which adds each one's length and checksum.
 */
#include "render_probe/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace render_probe {

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBig32(out, uint32_t(data.size()));
    // Taken after the length is written, because a PNG checksum covers the type and the data but
    // not the length. IEND, with no data, still gets a checksum of its four type bytes.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    PutBig32(out, uint32_t(crc));
}

}  // namespace

bool WritePng(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<uint32_t>& argb) {
    if (width == 0 || height == 0 || argb.size() < size_t(width) * height) {
        return false;
    }
    // Each row: filter byte 0, then R, G, B.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (1 + size_t(width) * 3));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = argb[size_t(y) * width + x];
            raw.push_back(uint8_t(p >> 16));
            raw.push_back(uint8_t(p >> 8));
            raw.push_back(uint8_t(p));
        }
    }
    // compressBound gives the worst case. compress2 then overwrites packedSize with the bytes
    // really used, and the resize below cuts the tail that would otherwise land in IDAT.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    return out != nullptr && std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
}

}  // namespace render_probe
