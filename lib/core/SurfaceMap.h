#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The surface map of the current map: for every point of a 3072 x 3072 grid
// the ground height, water depth, two surface types and a second height,
// stored as 48 x 48 run-length coded tiles of 64 x 64 cells. Tiles are
// decoded on first use; at most 512 decoded tiles are kept, the least
// recently queried one going first.
class SurfaceMap {
public:
    static constexpr int kGridSize = 3072;
    static constexpr int kTileSize = 64;
    static constexpr int kTilesPerSide = 48;
    static constexpr int kTableSide = 64;
    static constexpr size_t kCacheCapacity = 512;
    static constexpr size_t kPlaneSize = 4096;
    static constexpr int kStreamCount = 5;
    static constexpr uint32_t kVersion = 2;
    static constexpr int kNoSurface = 52;
    static constexpr size_t kMaxNameLength = 511;

    enum Flags : uint32_t { kWater = 1, kSecondType = 2, kFirstType = 4, kMarker = 8 };

    SurfaceMap();
    ~SurfaceMap();
    SurfaceMap(const SurfaceMap&) = delete;
    SurfaceMap& operator=(const SurfaceMap&) = delete;

    // Forgets every tile, then reads fileName; true when it was read, its
    // version is 2 and it holds all 2304 tile records. A wrong version or a
    // file that ends inside a record loads nothing, logs one Warning line
    // (file, offset, what was expected) and gives false.
    [[nodiscard]] bool Load(const char* fileName);
    // The same over bytes already in memory (named by the last Load's name).
    [[nodiscard]] bool LoadFromMemory(const uint8_t* data, size_t size);

    // The flags of the point (0 outside the grid or without data); each
    // output may be null. An absent type gives a height of 0.
    uint32_t Query(int x, int y, int* firstType, int* secondType, float* groundHeight,
                   float* secondHeight, float* waterDepth, bool* marker);

    // Decodes one run-length stream into out (kPlaneSize bytes): a control
    // byte c with bit 7 set repeats the next byte (c & 0x7F) + 2 times,
    // otherwise the next c + 1 bytes are copied. Stops when the input is used
    // up or the plane is full; never writes past the plane or reads past the
    // input. Returns the bytes produced; the rest of the plane is zeroed.
    static size_t DecodeRuns(const uint8_t* in, size_t inSize, uint8_t* out);

    const std::string& GetFileName() const { return fileName_; }
    size_t GetCacheCount() const { return cacheCount_; }
    bool IsTileDecoded(int column, int row) const;

private:
    struct Tile {
        uint32_t stamp = 0;
        std::array<std::vector<uint8_t>, kStreamCount> streams;
        std::unique_ptr<uint8_t[]> cells;  // 4096 five-byte cells once decoded
        bool HasStreams() const;
    };

    void Clear();
    bool Decode(Tile& tile);

    std::string fileName_ = "unknown";
    std::vector<Tile> tiles_;  // kTableSide x kTableSide, row by row
    std::array<Tile*, kCacheCapacity> cache_{};
    size_t cacheCount_ = 0;
};
