#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

// For every cell of the current map, the point where a drop pod aimed into
// that cell lands.  Loaded from "<map>.droppod" (or "<map>.server.droppod"
// first when the server variant is preferred) through the asset database.
class DroppodLandingGrid {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    // Positions are clamped into [0, kMaxCoordinate] before they become cells.
    static constexpr float kMaxCoordinate = 8191.0f;
    static constexpr int32_t kMaxMapSize = 8192;

    static DroppodLandingGrid& Get();

    // True when the map's grid is loaded (at once when it already is).  Any
    // other name clears the grid first; a missing or malformed file leaves it
    // cleared and answers false.
    bool Load(const char* mapName, int32_t zone);
    // False when no grid is loaded or the cell is outside the grid.
    bool GetLandingPoint(float x, float y, Point& out) const;
    // The distinct landing points of the cells of the square of the radius
    // around the centre (the far row and column excluded), ordered by
    // 8192 x + y.  Returns their number.
    int32_t GatherLandingPoints(int32_t radius, float x, float y, std::vector<Point>& out) const;

    void SetPreferServerFile(bool prefer) { mPreferServerFile = prefer; }
    bool IsLoaded() const { return mCellSize != 0; }
    int32_t GetMapSize() const { return mMapSize; }
    int32_t GetCellSize() const { return mCellSize; }
    int32_t GetCellsPerSide() const { return mCellsPerSide; }
    int32_t GetZone() const { return mZone; }
    StringRef GetMapName() const { return mMapName; }
    // Files read so far (each successful or failed attempt that found a file).
    uint32_t GetFilesRead() const { return mFilesRead; }

private:
    void Clear();
    bool ReadFile(const char* fileName);

    int32_t mMapSize = 0;
    int32_t mCellSize = 0;
    int32_t mCellsPerSide = 0;
    int32_t mZone = 0;
    StringRef mMapName = StringRef::EmptyName();
    bool mPreferServerFile = false;
    std::vector<Point> mCells;
    uint32_t mFilesRead = 0;
};
