/*
 * Loads a map's table of landing points and answers lookups by position. Load picks the file and
 * ReadFile checks it in full before storing anything, so a grid is either complete or cleared. A
 * nonzero mCellSize marks a loaded grid, and the queries test it before they divide by it. Cells
 * are stored row by row, with y choosing the row and x the column.
 */
#include "knshare/zones/DroppodLandingGrid.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "core/ByteReader.h"
#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"

namespace {
namespace FILE_LOCAL {
float ClampCoordinate(float value) {
    // Written as a negated comparison because NaN fails every comparison; a plain value < 0 would
    // let it through to the integer conversion, where the result is undefined.
    if (!(value >= 0.0f)) {
        return 0.0f;  // negative or NaN
    }
    return std::min(value, DroppodLandingGrid::kMaxCoordinate);
}

void LogRefused(const char* fileName, const char* why) {
    klog::Error("DroppodLandingGrid", "Load", "Refused drop-pod file %s: %s", fileName, why);
}
}  // namespace FILE_LOCAL
}  // namespace

DroppodLandingGrid& DroppodLandingGrid::Get() {
    return Services::Require<DroppodLandingGrid>();
}

// Resets the map name too, so that a later Load of the same map reads the file again. The
// server-file preference and the count of files read are kept.
void DroppodLandingGrid::Clear() {
    mCells.clear();
    mCells.shrink_to_fit();
    mMapSize = 0;
    mCellSize = 0;
    mCellsPerSide = 0;
    mZone = 0;
    mMapName = StringRef::EmptyName();
}

bool DroppodLandingGrid::ReadFile(const char* fileName) {
    AssetFile file(InternName(fileName), false);
    if (!file.IsLoaded()) {
        return false;
    }
    ++mFilesRead;
    const uint64_t size = file.GetSize();
    ByteReader reader(file.GetData(), file.GetSize());
    int32_t mapSize = 0;
    int32_t cellSize = 0;
    if (!reader.ReadI32(mapSize) || !reader.ReadI32(cellSize)) {
        FILE_LOCAL::LogRefused(fileName, "shorter than its header");
        return false;
    }
    // Rules out a division by zero below and ensures at least one cell per side.
    if (cellSize <= 0 || mapSize < cellSize || mapSize > kMaxMapSize) {
        FILE_LOCAL::LogRefused(fileName, "map or cell size out of range");
        return false;
    }
    const int32_t perSide = mapSize / cellSize;
    const uint64_t cellCount = static_cast<uint64_t>(perSide) * static_cast<uint64_t>(perSide);
    // The header takes 8 bytes and each cell two 4-byte floats. A map size of 8192 with cell size
    // 32 gives 256 cells per side, 65536 in all, and a file of 524296 bytes. Checking this before
    // the resize means memory is reserved only for cells the file really holds.
    if (size != 8 + cellCount * 8) {
        FILE_LOCAL::LogRefused(fileName, "length does not match its header");
        return false;
    }
    // The length was checked against the header, so every read succeeds.
    mCells.resize(cellCount);
    for (Point& cell : mCells) {
        reader.ReadFloat(cell.x);
        reader.ReadFloat(cell.y);
    }
    mMapSize = mapSize;
    mCellSize = cellSize;
    mCellsPerSide = perSide;
    return true;
}

bool DroppodLandingGrid::Load(const char* mapName, int32_t zone) {
    if (mapName == nullptr) {
        return false;
    }
    // A repeated load returns before zone is used, so mZone keeps the value from the load that
    // read the file.
    if (std::strcmp(mMapName.c_str(), mapName) == 0) {
        return true;
    }
    Clear();
    bool loaded = false;
    if (mPreferServerFile) {
        loaded = ReadFile((std::string(mapName) + ".server.droppod").c_str());
    }
    // A server file that is refused falls back to the plain one just like a server file that is
    // missing.
    if (!loaded) {
        Clear();
        loaded = ReadFile((std::string(mapName) + ".droppod").c_str());
    }
    if (!loaded) {
        Clear();
        return false;
    }
    mZone = zone;
    // The name is stored only on success, so a failed map is tried again on the next call.
    mMapName = InternName(mapName);
    return true;
}

bool DroppodLandingGrid::GetLandingPoint(float x, float y, Point& out) const {
    if (!IsLoaded()) {
        return false;
    }
    // With cell size 32 and 256 cells per side, the position (100, 70) is column 3, row 2, and so
    // entry 2 * 256 + 3 = 515. A position left of the map counts as column 0, while one past the
    // far edge of a small map fails the range test.
    const int32_t column = static_cast<int32_t>(FILE_LOCAL::ClampCoordinate(x)) / mCellSize;
    const int32_t row = static_cast<int32_t>(FILE_LOCAL::ClampCoordinate(y)) / mCellSize;
    if (column < 0 || row < 0 || column >= mCellsPerSide || row >= mCellsPerSide) {
        return false;
    }
    out = mCells[static_cast<size_t>(row) * mCellsPerSide + column];
    return true;
}

int32_t DroppodLandingGrid::GatherLandingPoints(int32_t radius, float x, float y,
                                                std::vector<Point>& out) const {
    out.clear();
    if (!IsLoaded()) {
        return 0;
    }
    const float cx = FILE_LOCAL::ClampCoordinate(x);
    const float cy = FILE_LOCAL::ClampCoordinate(y);
    const auto cell = [this](float value) {
        return static_cast<int32_t>(value) / mCellSize;  // truncation, as the grid's files assume
    };
    // For cell size 32, centre 100 and radius 64 the bounds are 36 / 32 = 1 and 164 / 32 = 5, so
    // cells 1 to 4 are visited. A radius of 0 makes both bounds equal and finds nothing.
    const int32_t rowFrom = cell(cy - radius);
    const int32_t rowTo = cell(cy + radius);
    const int32_t columnFrom = cell(cx - radius);
    const int32_t columnTo = cell(cx + radius);
    std::map<float, Point> points;
    for (int32_t row = std::max(rowFrom, 0); row < std::min(rowTo, mCellsPerSide); ++row) {
        for (int32_t column = std::max(columnFrom, 0); column < std::min(columnTo, mCellsPerSide);
             ++column) {
            const Point& point = mCells[static_cast<size_t>(row) * mCellsPerSide + column];
            // The map does the sorting, and emplace keeps the first point for a key, so cells that
            // share a landing point add it once.
            points.emplace(8192.0f * point.x + point.y, point);
        }
    }
    for (const auto& entry : points) {
        out.push_back(entry.second);
    }
    return static_cast<int32_t>(out.size());
}
