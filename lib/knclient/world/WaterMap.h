#pragma once
// Water at a horizontal position of the current continent, from the map's
// run-length coded "<map>.water" file; underground maps ask the engine's
// terrain cells.
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class ByteReader;

class WaterMap {
public:
    // Rows are clamped to this many units before they are divided.
    static constexpr int kMapLimit = 8191;
    static constexpr int32_t kMaxRows = 8192;
    static constexpr float kDryLevel = -1.0f;

    struct Run {
        float level = kDryLevel;
        bool water = false;
        uint32_t length = 0;
    };
    struct Layer {
        std::vector<float> levels;
        std::vector<std::vector<Run>> rows;
    };

    static WaterMap& Get();

    // False for a null name, a missing file or a file refused as damaged
    // (logged; the map is then dry).  The loaded name again does nothing.
    bool Load(StringRef mapName);
    // True in water, with the surface height; secondLayer tells whether the
    // height came from the second layer.
    bool GetWaterLevel(const Vector3d& position, float& height, bool& secondLayer) const;
    bool IsUnderground() const { return underground_; }

    // Reads a whole file's bytes into the two layers; false (and nothing
    // kept) when the bytes do not hold a whole, consistent map.
    bool ReadBytes(const uint8_t* data, size_t size);

    int32_t GetMapSize() const { return mapSize_; }
    int32_t GetCellSize() const { return cellSize_; }
    int32_t GetRowCount() const { return rowCount_; }
    bool HasSecondLayer() const { return hasLayer2_; }
    StringRef GetMapName() const { return mapName_; }

private:
    // Failure text for the log, null when the layer was read.
    const char* ReadLayer(ByteReader& reader, Layer& layer) const;
    static int RowOrColumn(float coordinate, int32_t cellSize);
    static const Run* FindRun(const std::vector<Run>& row, int column);
    void Clear();

    int32_t mapSize_ = 0;
    int32_t cellSize_ = 0;
    int32_t rowCount_ = 0;
    StringRef mapName_ = StringRef::EmptyName();
    bool underground_ = false;
    Layer layer1_;
    bool hasLayer2_ = false;
    Layer layer2_;
};
