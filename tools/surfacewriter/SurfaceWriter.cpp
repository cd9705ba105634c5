#include "surfacewriter/SurfaceWriter.h"

#include "chunkwriter/ChunkWriter.h"

#include <algorithm>

void SurfacePutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

std::vector<uint8_t> SurfaceEncodeLiteral(const std::vector<uint8_t>& plane) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < plane.size(); i += 128) {
        const size_t n = std::min<size_t>(128, plane.size() - i);
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), plane.begin() + std::ptrdiff_t(i),
                   plane.begin() + std::ptrdiff_t(i + n));
    }
    return out;
}

std::vector<uint8_t> BuildSurfaceFile(const SurfaceStreams& common,
                                      const std::vector<std::pair<int, SurfaceStreams>>& special,
                                      uint32_t version) {
    std::vector<uint8_t> out;
    SurfacePutU32(out, version);
    for (int tile = 0; tile < 48 * 48; ++tile) {
        const SurfaceStreams* streams = &common;
        for (const auto& [index, s] : special) {
            if (index == tile) {
                streams = &s;
            }
        }
        for (const auto& stream : *streams) {
            SurfacePutU32(out, static_cast<uint32_t>(stream.size()));
        }
        for (const auto& stream : *streams) {
            out.insert(out.end(), stream.begin(), stream.end());
        }
    }
    return out;
}

SurfaceStreams SurfaceTileWithCell(size_t at, uint8_t byte0, uint32_t bits) {
    SurfaceStreams streams;
    for (size_t k = 0; k < 5; ++k) {
        std::vector<uint8_t> plane(4096, 0);
        plane[at] = k == 0 ? byte0 : static_cast<uint8_t>(bits >> (8 * (k - 1)));
        streams[k] = SurfaceEncodeLiteral(plane);
    }
    return streams;
}

uint32_t SurfaceCellBits(uint32_t first, uint32_t second, uint32_t ground, uint32_t upper) {
    return first | second << 6 | ground << 12 | upper << 22;
}

uint32_t SurfaceTexelWord(uint8_t surface, uint8_t soundSurface, uint8_t red, uint8_t green,
                          uint8_t blue, bool shade) {
    const uint32_t colour = uint32_t(blue & 31) | uint32_t(green & 31) << 5 |
                            uint32_t(red & 31) << 10 | (shade ? 0x8000u : 0u);
    return uint32_t(surface) | uint32_t(soundSurface) << 8 | colour << 16;
}

std::vector<uint8_t> BuildSurfaceBlock(int32_t originX, int32_t originY, uint32_t fill,
                                       const std::vector<std::pair<int, uint32_t>>& texels,
                                       size_t size) {
    constexpr int kTexels = 128 * 128;
    std::vector<uint32_t> words(kTexels, fill);
    for (const auto& [at, word] : texels) {
        if (at >= 0 && at < kTexels) {
            words[size_t(at)] = word;
        }
    }
    std::vector<uint8_t> out;
    out.reserve(8 + size_t(kTexels) * 4);
    SurfacePutU32(out, static_cast<uint32_t>(originX));
    SurfacePutU32(out, static_cast<uint32_t>(originY));
    for (uint32_t word : words) {
        SurfacePutU32(out, word);
    }
    if (size != 0) {
        out.resize(size, 0);
    }
    return out;
}

std::vector<uint8_t> BuildSurfaceNamesFile(const std::vector<std::string>& names,
                                           int32_t declaredCount, uint8_t major) {
    std::vector<uint8_t> payload;
    const int32_t count = declaredCount >= 0 ? declaredCount : static_cast<int32_t>(names.size());
    SurfacePutU32(payload, static_cast<uint32_t>(count));
    for (const std::string& name : names) {
        payload.insert(payload.end(), name.begin(), name.end());
        payload.push_back('\r');
        payload.push_back('\n');
    }
    ChunkWriter writer;
    (void)writer.AddChunk("groundcover", major, 0, std::move(payload));
    return writer.Build();
}
