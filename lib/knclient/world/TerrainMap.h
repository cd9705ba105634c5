#pragma once
// Ground heights and landing flags of a continent from its "<map>.trn"
// height map (2048 x 2048 samples, 4 units apart), paged: only a few
// 128 x 128 pages stay in memory, the rest come back from a swap file that
// the load writes.  Underground maps ask the engine's terrain cells instead.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

struct Matrix;

class TerrainMap {
public:
    static constexpr int kSamplesPerSide = 2048;
    static constexpr int kPageSide = 128;
    static constexpr int kPagesPerSide = 16;
    static constexpr int kPageCount = kPagesPerSide * kPagesPerSide;
    static constexpr size_t kPageBytes = kPageSide * kPageSide * 2;
    static constexpr size_t kFileBytes = size_t(kSamplesPerSide) * kSamplesPerSide * 2;
    static constexpr int kSampleSpacing = 4;
    static constexpr uint16_t kHeightMask = 0x3FF;
    static constexpr uint16_t kLandingFlag = 0x8000;

    // The game session's map: 6 pages kept.
    static TerrainMap& Get();

    TerrainMap();
    ~TerrainMap();
    TerrainMap(const TerrainMap&) = delete;
    TerrainMap& operator=(const TerrainMap&) = delete;

    // False only for a name beginning with neither "map" nor "ugd" (the map
    // then becomes "Generic").  A height map that is missing or not exactly
    // kFileBytes long loads nothing: every height read fails.
    bool Load(const char* mapName, int pagesKept);
    void Reset();

    float GetHeight(const Vector3d& position);
    bool IsFlagged(const Vector3d& position, float z);
    // rectangle: min x, min y, max x, max y in the object's frame, walked in
    // steps of 4 through the object's transform.
    bool IsAreaFlagged(const float rectangle[4], const Vector3d& origin, const Matrix& transform);
    bool ReadSample(const Vector3d& position, uint16_t& sample);

    // Where the swap file is made; the user's cache folder unless set.
    void SetSwapFolder(std::string folder) { swapFolder_ = std::move(folder); }
    static std::string DefaultSwapFolder();

    const std::string& GetMapName() const { return mapName_; }
    bool IsEngineTerrain() const { return engineTerrain_; }
    // Whether heights can be read: a height map was stored by the last load,
    // or the map asks the engine's terrain cells.
    bool HasHeights() const { return engineTerrain_ || heightsLoaded_; }
    bool HasSwapFile() const { return swapFile_ >= 0; }
    bool IsPageResident(int page) const;
    // Pages read back from the swap file since the load.
    int GetSwapReads() const { return swapReads_; }

private:
    struct PageEntry {
        uint16_t* samples = nullptr;
        bool evictable = false;
        std::list<int>::iterator node;
    };

    void ResizePool(int pagesKept);
    void FreePool();
    void ClearPages();
    bool StorePages(const std::vector<uint8_t>& bytes, int pagesKept);
    void OpenSwapFile();
    void CloseSwapFile();
    uint16_t* PageIn(int page);

    std::string mapName_;
    bool engineTerrain_ = false;
    bool heightsLoaded_ = false;
    std::array<PageEntry, kPageCount> pages_{};
    std::list<int> cache_;  // most recently used first
    std::unique_ptr<uint8_t[]> pool_;
    size_t poolSize_ = 0;
    size_t poolNext_ = 0;
    int swapFile_ = -1;
    std::string swapFolder_;
    int swapReads_ = 0;
};
