#pragma once
// Writers of a map's world files: the "<map>.trn" height map, the
// "<map>.water" run-length water map and the "<map>.zpl" zip-line batch file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace worldwriter {

// A 2048 x 2048 height map of 16-bit samples (height in bits 0..9, the
// landing flag in bit 15), all 0 until set.
class TerrainMapWriter {
public:
    static constexpr int kSide = 2048;

    TerrainMapWriter();
    void SetSample(int column, int row, uint16_t sample);
    // Every sample of a 128 x 128 page set to one value.
    void FillPage(int page, uint16_t sample);
    // Little-endian rows, row 0 first: 8,388,608 bytes.
    std::vector<uint8_t> Build() const;

private:
    std::vector<uint16_t> samples_;
};

// A water map: a header, then one or two layers of levels and run-length rows.
class WaterMapWriter {
public:
    struct Run {
        bool water = false;
        uint32_t levelIndex = 0;
        uint32_t length = 0;
    };
    struct Layer {
        std::vector<float> levels;
        std::vector<std::vector<Run>> rows;  // one per row
    };

    WaterMapWriter(int32_t mapSize, int32_t cellSize) : mapSize_(mapSize), cellSize_(cellSize) {}
    int32_t RowCount() const { return cellSize_ > 0 ? mapSize_ / cellSize_ : 0; }

    // A layer whose rows are all one dry run of the full width.
    Layer DryLayer(std::vector<float> levels) const;
    void SetFirstLayer(Layer layer) { first_ = std::move(layer); }
    void SetSecondLayer(Layer layer) {
        second_ = std::move(layer);
        hasSecond_ = true;
    }
    // Index bytes: 1 up to 127 levels, 2 up to 32767, else 4.
    static int IndexWidth(size_t levelCount);
    std::vector<uint8_t> Build() const;

private:
    void WriteLayer(const Layer& layer, std::vector<uint8_t>& out) const;

    int32_t mapSize_;
    int32_t cellSize_;
    Layer first_;
    bool hasSecond_ = false;
    Layer second_;
};

// A zip-line batch file: one block of commands per line or pad pair.
class ZipLineWriter {
public:
    struct Point {
        float x, y, z;
    };
    // teleporterValue: the word after zip_is_teleporter, empty for none.
    void AddPath(const std::vector<Point>& points, const std::string& teleporterValue = {});
    // A line written as it stands (for damaged files).
    void AddLine(const std::string& line) { text_ += line + "\n"; }
    const std::string& Build() const { return text_; }

private:
    std::string text_;
};

}  // namespace worldwriter
