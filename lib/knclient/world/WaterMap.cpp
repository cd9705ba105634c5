/*
 * Finds the water at a position by picking a row from y and walking that row's runs up to the
 * column from x. Load fetches the file and ReadBytes parses it through ReadLayer into local
 * layers, which replace the members only when the whole file was consistent. The first layer
 * decides whether there is water; the second can only replace the height where the first is wet.
 * Maps named "ugd" load no file and read the engine's cells.
 */
#include "knclient/world/WaterMap.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <utility>

#include "core/ByteReader.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/DataBaseManager.h"
#include "knclient/world/WorldDataThunk.h"
#include "knshare/zones/MapName.h"

WaterMap& WaterMap::Get() {
    return Services::Require<WaterMap>();
}

void WaterMap::Clear() {
    layer1_ = Layer{};
    layer2_ = Layer{};
    hasLayer2_ = false;
}

bool WaterMap::Load(StringRef mapName) {
    if (mapName.IsNull()) {
        return false;
    }
    if (std::strcmp(mapName.c_str(), mapName_.c_str()) == 0) {
        return true;
    }
    Clear();
    underground_ = false;
    mapName_ = mapName;
    if (strncasecmp(mapName.c_str(), "ugd", 3) == 0) {
        underground_ = true;
        return true;
    }
    // GetWaterLevel takes zero sizes as a map without water, so the early returns below leave it
    // dry.
    mapSize_ = cellSize_ = rowCount_ = 0;
    if (!IsValidMapName(mapName.c_str())) {
        return false;
    }
    const std::string fileName = std::string(mapName.c_str()) + ".water";
    const std::vector<uint8_t> bytes =
        DataBaseManager::GetInstance().GetFile(InternName(fileName.c_str()));
    if (bytes.empty()) {
        return false;
    }
    if (!ReadBytes(bytes.data(), bytes.size())) {
        klog::Warning("WaterMap", "Load", "'%s' is damaged; the map has no water",
                      fileName.c_str());
        return false;
    }
    return true;
}

bool WaterMap::ReadBytes(const uint8_t* data, size_t size) {
    Clear();
    mapSize_ = cellSize_ = rowCount_ = 0;
    ByteReader reader(data, size);
    int32_t mapSize = 0;
    int32_t cellSize = 0;
    const char* fault = nullptr;
    if (!reader.ReadI32(mapSize) || !reader.ReadI32(cellSize)) {
        fault = "the header is cut short";
    } else if (mapSize <= 0 || cellSize <= 0) {
        fault = "the map or cell size is not positive";
    } else if (mapSize / cellSize > kMaxRows) {
        fault = "it has too many rows";
    }
    Layer first;
    Layer second;
    bool hasSecond = false;
    if (fault == nullptr) {
        // The rows are read with the map's row count, so it is set first.
        rowCount_ = mapSize / cellSize;
        fault = ReadLayer(reader, first);
    }
    // The second layer is optional: bytes left after the first one announce it. The marker byte is
    // consumed but its value is not used.
    if (fault == nullptr && reader.GetBytesLeft() > 0) {
        uint8_t marker = 0;
        hasSecond = reader.ReadU8(marker);
        fault = hasSecond ? ReadLayer(reader, second) : "the second layer is cut short";
    }
    if (fault != nullptr) {
        klog::Warning("WaterMap", "ReadBytes", "Water map refused: %s", fault);
        // The map and cell size were not set yet on this path, so all three are zero again.
        rowCount_ = 0;
        return false;
    }
    mapSize_ = mapSize;
    cellSize_ = cellSize;
    layer1_ = std::move(first);
    layer2_ = std::move(second);
    hasLayer2_ = hasSecond;
    return true;
}

const char* WaterMap::ReadLayer(ByteReader& reader, Layer& layer) const {
    int32_t levelCount = 0;
    if (!reader.ReadI32(levelCount)) {
        return "a level count is cut short";
    }
    // Checked before the resize, so a damaged count can't ask for a huge allocation; dividing the
    // bytes left avoids an overflow in the product.
    if (levelCount < 0 || size_t(levelCount) > reader.GetBytesLeft() / 4) {
        return "a level count needs more bytes than are left";
    }
    layer.levels.resize(size_t(levelCount));
    for (float& level : layer.levels) {
        if (!reader.ReadFloat(level)) {
            return "the levels are cut short";
        }
    }
    // The width of a level index follows from the level count and is not stored: 127 levels use
    // one byte, 128 use two, 32768 use four.
    const size_t indexBytes = levelCount <= 127 ? 1 : levelCount <= 32767 ? 2 : 4;
    layer.rows.resize(size_t(rowCount_));
    for (std::vector<Run>& row : layer.rows) {
        // 64 bits wide, so that a run length near the 32-bit limit can't wrap the sum past the
        // overshoot test.
        uint64_t sum = 0;
        // A row ends only on the exact sum. With 1024 columns, runs of 1000 and 24 complete it,
        // while 1000 and 25 are refused.
        while (sum != uint64_t(rowCount_)) {
            uint8_t flag = 0;
            if (!reader.ReadU8(flag)) {
                return "the file ends inside a row";
            }
            Run run;
            // A dry run has no index bytes; its length follows the flag directly and its level
            // stays kDryLevel.
            if (flag != 0) {
                uint32_t index = 0;
                uint8_t byte = 0;
                for (size_t i = 0; i < indexBytes; ++i) {
                    if (!reader.ReadU8(byte)) {
                        return "the file ends inside a row";
                    }
                    index |= uint32_t(byte) << (8 * i);
                }
                if (index >= uint32_t(levelCount)) {
                    return "a level index is not below the level count";
                }
                run.water = true;
                run.level = layer.levels[index];
            }
            if (!reader.ReadU32(run.length)) {
                return "the file ends inside a row";
            }
            sum += run.length;
            if (sum > uint64_t(rowCount_)) {
                return "the runs overshoot the row";
            }
            row.push_back(run);
        }
    }
    return nullptr;
}

// Rounds to the nearest unit before dividing: with cells of 8, 15.4 gives 1 and 15.5 gives 2.
// Negative coordinates land in cell 0. Anything far beyond the limit becomes 8192, so the caller
// must still check the result against the row count.
int WaterMap::RowOrColumn(float coordinate, int32_t cellSize) {
    int value = static_cast<int>(coordinate);
    value = value < 0 ? 0 : value > kMapLimit ? kMapLimit : value;
    if (coordinate - float(value) >= 0.5f) {
        ++value;
    }
    return value / cellSize;
}

// A run also takes the column equal to its running sum: with lengths 10 and 5, column 10 is in the
// first run and 11 in the second. Null when the column exceeds the row's total.
const WaterMap::Run* WaterMap::FindRun(const std::vector<Run>& row, int column) {
    uint32_t sum = 0;
    for (const Run& run : row) {
        sum += run.length;
        if (sum >= uint32_t(column)) {
            return &run;
        }
    }
    return nullptr;
}

// The height is meaningful only with a true result: a dry run still writes -1 to it, and other
// failures leave it as it was.
bool WaterMap::GetWaterLevel(const Vector3d& position, float& height, bool& secondLayer) const {
    secondLayer = false;
    if (underground_) {
        WorldDataThunk* engine = WorldDataThunk::Get();
        TerrainCell cell;
        if (engine == nullptr || !engine->GetTerrainCell(static_cast<int32_t>(position.x),
                                                         static_cast<int32_t>(position.y), cell)) {
            return false;
        }
        height = cell.lowerHeight + cell.waterLevel;
        return cell.waterPresent;
    }
    if (mapSize_ == 0 || cellSize_ == 0) {
        return false;
    }
    const int row = RowOrColumn(position.y, cellSize_);
    if (row >= rowCount_) {
        return false;
    }
    const int column = RowOrColumn(position.x, cellSize_);
    const Run* run = FindRun(layer1_.rows[size_t(row)], column);
    if (run == nullptr) {
        return false;
    }
    height = run->level;
    if (!run->water || !hasLayer2_) {
        return run->water;
    }
    // A dry or absent run in the second layer keeps the first layer's height, and the position
    // still counts as water.
    if (const Run* inner = FindRun(layer2_.rows[size_t(row)], column)) {
        secondLayer = inner->water;
        if (inner->water) {
            height = inner->level;
        }
    }
    return true;
}
