#include "worldwriter/WorldWriter.h"

#include <cstdio>
#include <cstring>

namespace worldwriter {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

// Codes a plane as runs: equal bytes as repeats of up to 129, others one
// literal byte each.
void PutPlane(std::vector<uint8_t>& out, const std::vector<uint8_t>& plane) {
    for (size_t i = 0; i < plane.size();) {
        size_t n = 1;
        while (i + n < plane.size() && n < 129 && plane[i + n] == plane[i]) {
            ++n;
        }
        if (n >= 2) {
            out.push_back(static_cast<uint8_t>(0x80 | (n - 2)));
        } else {
            out.push_back(0);
        }
        out.push_back(plane[i]);
        i += n;
    }
}

}  // namespace

void SurfaceMapWriter::SetCell(int x, int y, bool flag, float waterLevel, int firstSurface,
                               int secondSurface, float lowerHeight, float upperHeight) {
    const auto half = [](float value) { return uint32_t(value * 2.0f); };
    Cell cell;
    cell.index = (y % 64) * 64 + x % 64;
    cell.byte0 = static_cast<uint8_t>((flag ? 0x80 : 0) | (half(waterLevel) & 0x7F));
    cell.word = uint32_t(firstSurface & 0x3F) | uint32_t(secondSurface & 0x3F) << 6 |
                (half(lowerHeight) & 0x3FF) << 12 | (half(upperHeight) & 0x3FF) << 22;
    cells_.push_back({(y / 64) * 48 + x / 64, cell});
}

std::vector<uint8_t> SurfaceMapWriter::Build() const {
    // Cells not set have no floor and no ceiling.
    const uint32_t none = uint32_t(kNoSurface) | uint32_t(kNoSurface) << 6;
    std::vector<std::vector<uint8_t>> emptyPlanes(5, std::vector<uint8_t>(4096, 0));
    for (int k = 1; k < 5; ++k) {
        emptyPlanes[size_t(k)].assign(4096, static_cast<uint8_t>(none >> (8 * (k - 1))));
    }
    std::vector<uint8_t> out;
    PutU32(out, 2);
    std::vector<uint8_t> emptyTile;
    for (int tile = 0; tile < 48 * 48; ++tile) {
        std::vector<std::vector<uint8_t>> planes;
        for (const auto& [number, cell] : cells_) {
            if (number != tile) {
                continue;
            }
            if (planes.empty()) {
                planes = emptyPlanes;
            }
            planes[0][size_t(cell.index)] = cell.byte0;
            for (int k = 1; k < 5; ++k) {
                planes[size_t(k)][size_t(cell.index)] =
                    static_cast<uint8_t>(cell.word >> (8 * (k - 1)));
            }
        }
        if (planes.empty() && !emptyTile.empty()) {
            out.insert(out.end(), emptyTile.begin(), emptyTile.end());
            continue;
        }
        std::vector<std::vector<uint8_t>> streams;
        for (const auto& plane : planes.empty() ? emptyPlanes : planes) {
            streams.emplace_back();
            PutPlane(streams.back(), plane);
        }
        std::vector<uint8_t> record;
        for (const auto& stream : streams) {
            PutU32(record, uint32_t(stream.size()));
        }
        for (const auto& stream : streams) {
            record.insert(record.end(), stream.begin(), stream.end());
        }
        if (planes.empty()) {
            emptyTile = record;
        }
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

TerrainMapWriter::TerrainMapWriter() : samples_(size_t(kSide) * kSide, 0) {}

void TerrainMapWriter::SetSample(int column, int row, uint16_t sample) {
    samples_[size_t(row) * kSide + size_t(column)] = sample;
}

void TerrainMapWriter::FillPage(int page, uint16_t sample) {
    const int top = (page / 16) * 128;
    const int left = (page % 16) * 128;
    for (int r = top; r < top + 128; ++r) {
        for (int c = left; c < left + 128; ++c) {
            SetSample(c, r, sample);
        }
    }
}

std::vector<uint8_t> TerrainMapWriter::Build() const {
    std::vector<uint8_t> out;
    out.reserve(samples_.size() * 2);
    for (uint16_t s : samples_) {
        out.push_back(static_cast<uint8_t>(s));
        out.push_back(static_cast<uint8_t>(s >> 8));
    }
    return out;
}

WaterMapWriter::Layer WaterMapWriter::DryLayer(std::vector<float> levels) const {
    Layer layer;
    layer.levels = std::move(levels);
    layer.rows.assign(size_t(RowCount()), {Run{false, 0, uint32_t(RowCount())}});
    return layer;
}

int WaterMapWriter::IndexWidth(size_t levelCount) {
    return levelCount <= 127 ? 1 : levelCount <= 32767 ? 2 : 4;
}

void WaterMapWriter::WriteLayer(const Layer& layer, std::vector<uint8_t>& out) const {
    PutU32(out, uint32_t(layer.levels.size()));
    for (float level : layer.levels) {
        PutFloat(out, level);
    }
    const int width = IndexWidth(layer.levels.size());
    for (const std::vector<Run>& row : layer.rows) {
        for (const Run& run : row) {
            out.push_back(run.water ? 1 : 0);
            if (run.water) {
                for (int i = 0; i < width; ++i) {
                    out.push_back(static_cast<uint8_t>(run.levelIndex >> (8 * i)));
                }
            }
            PutU32(out, run.length);
        }
    }
}

std::vector<uint8_t> WaterMapWriter::Build() const {
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(mapSize_));
    PutU32(out, uint32_t(cellSize_));
    WriteLayer(first_, out);
    if (hasSecond_) {
        out.push_back(1);
        WriteLayer(second_, out);
    }
    return out;
}

void ZipLineWriter::AddPath(const std::vector<Point>& points, const std::string& teleporterValue) {
    text_ += "zip_begin_path\n";
    char line[128];
    for (const Point& p : points) {
        std::snprintf(line, sizeof line, "zip_path_point %g %g %g\n", double(p.x), double(p.y),
                      double(p.z));
        text_ += line;
    }
    if (!teleporterValue.empty()) {
        text_ += "zip_is_teleporter " + teleporterValue + "\n";
    }
    text_ += "zip_end_path\n";
}

}  // namespace worldwriter
