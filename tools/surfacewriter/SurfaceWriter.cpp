#include "surfacewriter/SurfaceWriter.h"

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
