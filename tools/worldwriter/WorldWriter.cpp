/*
 * Turns in-memory map data into the contents of three kinds of file; writing them to disk is left
 * to the caller. The terrain and water writers hold samples or layers until Build() serialises
 * them, lowest byte first through shifts, so integer output doesn't depend on the host's byte
 * order. The zip-line writer instead appends text on each AddPath() call, so blocks keep call
 * order.
 */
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

}  // namespace

TerrainMapWriter::TerrainMapWriter() : samples_(size_t(kSide) * kSide, 0) {}

void TerrainMapWriter::SetSample(int column, int row, uint16_t sample) {
    // Nothing is range-checked: both arguments must be 0 to 2047, and column 2048 would land on
    // the next row's first sample.
    samples_[size_t(row) * kSide + size_t(column)] = sample;
}

void TerrainMapWriter::FillPage(int page, uint16_t sample) {
    // Pages run 16 to a row, so page 17 starts at row 128, column 128.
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
    // No row or run counts are written, so row ends can be found only if each row's lengths add up
    // to the header-derived width.
    for (const std::vector<Run>& row : layer.rows) {
        for (const Run& run : row) {
            out.push_back(run.water ? 1 : 0);
            // Dry runs omit the index: 5 bytes, against 6 for water with a one-byte index.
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
    // Without a second layer the output simply ends here, with no zero flag.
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
        // %g keeps six significant digits, so 12345.678 is written as 12345.7.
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
