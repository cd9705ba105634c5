/*
 * Answers what lies at a grid position: two surface types with their heights, the water depth and
 * a marker. Loading only copies each tile's compressed streams; a Query that finds a tile without
 * cells expands them through Decode, and later queries read the cells directly. The cache lists
 * the tiles that hold cells, and once it is full the least recently queried one gives up its cells
 * but keeps its streams, so it can be decoded again.
 */
#include "core/SurfaceMap.h"

#include <algorithm>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/ChunkFile.h"
#include "core/files/RunLength.h"
#include "core/text/StringRef.h"

namespace {
namespace FILE_LOCAL {
// Stamps tiles on each query, process-wide.
uint32_t g_useCounter = 0;

// Little-endian, put together byte by byte, so p needs no alignment: 02 00 00 00 gives 2. Query
// relies on this when it reads from the second byte of a cell.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace FILE_LOCAL
}  // namespace

SurfaceMap::SurfaceMap() : tiles_(size_t(kTableSide) * kTableSide) {}

SurfaceMap::~SurfaceMap() = default;

// A tile whose streams are all empty is never decoded, and Query returns 0 for it.
bool SurfaceMap::Tile::HasStreams() const {
    for (const std::vector<uint8_t>& stream : streams) {
        if (!stream.empty()) {
            return true;
        }
    }
    return false;
}

void SurfaceMap::Clear() {
    // The cache holds plain pointers into tiles_. It is emptied together with the tiles, or a
    // later eviction would compare and reset tiles that no longer hold cells.
    cache_.fill(nullptr);
    cacheCount_ = 0;
    for (Tile& tile : tiles_) {
        tile = Tile{};
    }
}

bool SurfaceMap::Load(const char* fileName) {
    Clear();
    // The old map is already gone here, so a refused name leaves an empty map.
    if (fileName == nullptr || std::strlen(fileName) > kMaxNameLength) {
        return false;
    }
    // Stored before parsing, because the warnings in LoadFromMemory name the file by it.
    fileName_ = fileName;
    // The map's surface file comes through the engine's file services.
    ChunkFile file(InternName(fileName), false);
    if (!file.IsLoaded()) {
        return false;
    }
    return LoadFromMemory(file.GetData(), file.GetSize());
}

bool SurfaceMap::LoadFromMemory(const uint8_t* data, size_t size) {
    Clear();
    // A damaged file loads nothing and says once what was wrong and where.
    if (!data || size < 4) {
        klog::Warning("SurfaceMap", "Load",
                      "%s: %zu bytes, too short for the 4-byte version expected at offset 0",
                      fileName_.c_str(), data ? size : size_t(0));
        return false;
    }
    if (FILE_LOCAL::ReadU32(data) != kVersion) {
        klog::Warning("SurfaceMap", "Load", "%s: version %u at offset 0, version 2 expected",
                      fileName_.c_str(), FILE_LOCAL::ReadU32(data));
        return false;
    }
    size_t pos = 4;
    // Tile records row by row; a record the data does not complete makes the
    // whole file bad (a half-read map would answer wrong heights).
    for (int row = 0; row < kTilesPerSide; ++row) {
        for (int column = 0; column < kTilesPerSide; ++column) {
            const int record = row * kTilesPerSide + column;
            // pos never passes size, as every advance is checked against the bytes left, so this
            // unsigned subtraction cannot wrap.
            if (size - pos < 4 * kStreamCount) {
                klog::Warning("SurfaceMap", "Load",
                              "%s: the file ends at offset %zu inside tile record %d of 2304, "
                              "where 20 bytes of stream lengths were expected",
                              fileName_.c_str(), size, record + 1);
                Clear();
                return false;
            }
            uint32_t lengths[kStreamCount];
            // 64 bits wide, because a sum of 32-bit lengths could wrap and slip past the check
            // below.
            uint64_t total = 0;
            for (int k = 0; k < kStreamCount; ++k) {
                lengths[k] = FILE_LOCAL::ReadU32(data + pos + 4 * k);
                total += lengths[k];
            }
            pos += 4 * kStreamCount;
            if (total > size - pos) {
                klog::Warning("SurfaceMap", "Load",
                              "%s: tile record %d of 2304 claims %llu stream bytes at offset %zu, "
                              "but only %zu are left",
                              fileName_.c_str(), record + 1, static_cast<unsigned long long>(total),
                              pos, size - pos);
                Clear();
                return false;
            }
            // Records are packed kTilesPerSide to a row in the file, but stored with the table's
            // stride of kTableSide, the same one Query uses.
            Tile& tile = tiles_[size_t(row) * kTableSide + column];
            for (int k = 0; k < kStreamCount; ++k) {
                tile.streams[k].assign(data + pos, data + pos + lengths[k]);
                pos += lengths[k];
            }
        }
    }
    return true;
}

size_t SurfaceMap::DecodeRuns(const uint8_t* in, size_t inSize, uint8_t* out) {
    // Output past the plane is cut at the plane's end; what the stream leaves
    // unwritten reads as zero.
    int produced = int(kPlaneSize);
    if (!DecodeRunLength(in, int(std::min<size_t>(inSize, INT32_MAX)), out, produced)) {
        // On failure the whole plane counts as produced, so the memset clears nothing and the
        // bytes already written stay.
        produced = int(kPlaneSize);
    }
    std::memset(out + produced, 0, kPlaneSize - size_t(produced));
    return size_t(produced);
}

// Expands each stream into its own plane, then interleaves the planes so that the bytes of one
// cell lie side by side. The streams are left as they are for a later decode.
bool SurfaceMap::Decode(Tile& tile) {
    if (!tile.HasStreams()) {
        return false;
    }
    std::vector<uint8_t> planes(kPlaneSize * kStreamCount);
    for (int k = 0; k < kStreamCount; ++k) {
        DecodeRuns(tile.streams[k].data(), tile.streams[k].size(), planes.data() + kPlaneSize * k);
    }
    tile.cells = std::make_unique<uint8_t[]>(kPlaneSize * kStreamCount);
    for (size_t cell = 0; cell < kPlaneSize; ++cell) {
        for (int k = 0; k < kStreamCount; ++k) {
            // With the 5 streams of a record, byte 2 of cell 7 lands at 7 * 5 + 2 = 37.
            tile.cells[cell * kStreamCount + k] = planes[kPlaneSize * k + cell];
        }
    }
    return true;
}

bool SurfaceMap::IsTileDecoded(int column, int row) const {
    if (column < 0 || row < 0 || column >= kTableSide || row >= kTableSide) {
        return false;
    }
    return tiles_[size_t(row) * kTableSide + column].cells != nullptr;
}

// Returns the flags of what the cell holds and fills whichever outputs are not null. Outside the
// grid or on a tile without streams it returns 0 and leaves the outputs untouched; a cell with no
// water, types or marker also gives 0, but with the outputs written. Each successful call updates
// the tile's stamp, and a decode changes the cache too.
uint32_t SurfaceMap::Query(int x, int y, int* firstType, int* secondType, float* groundHeight,
                           float* secondHeight, float* waterDepth, bool* marker) {
    if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize) {
        return 0;
    }
    Tile& tile = tiles_[size_t(y / kTileSize) * kTableSide + x / kTileSize];
    bool newlyDecoded = false;
    if (!tile.cells) {
        newlyDecoded = Decode(tile);
        if (!newlyDecoded) {
            return 0;
        }
    }
    tile.stamp = FILE_LOCAL::g_useCounter++;

    // The tile is stored row by row, so the remainders of y and x pick the cell inside it.
    const uint8_t* cell =
        tile.cells.get() + (size_t(y % kTileSize) * kTileSize + x % kTileSize) * kStreamCount;
    // From the low end: 6 bits first type, 6 bits second type, 10 bits ground height, 10 bits
    // second height, heights in half units. 0x0A014143 gives types 3 and 5 and raw heights 20 and
    // 40, so 10.0 and 20.0 when neither type is kNoSurface.
    const uint32_t bits = FILE_LOCAL::ReadU32(cell + 1);
    // The low 7 bits are the water depth in half units, the top bit the marker: 0x85 means depth
    // 2.5 with the marker set.
    const int water = cell[0] & 0x7F;
    const bool mark = (cell[0] & 0x80) != 0;
    const int first = static_cast<int>(bits & 0x3F);
    const int second = static_cast<int>((bits >> 6) & 0x3F);
    const float ground = first != kNoSurface ? float((bits >> 12) & 0x3FF) * 0.5f : 0.0f;
    const float upper = second != kNoSurface ? float((bits >> 22) & 0x3FF) * 0.5f : 0.0f;
    if (firstType) {
        *firstType = first;
    }
    if (secondType) {
        *secondType = second;
    }
    if (groundHeight) {
        *groundHeight = ground;
    }
    if (secondHeight) {
        *secondHeight = upper;
    }
    if (waterDepth) {
        *waterDepth = float(water) * 0.5f;
    }
    if (marker) {
        *marker = mark;
    }
    uint32_t flags = 0;
    if (water > 0) {
        flags |= kWater;
    }
    if (second != kNoSurface) {
        flags |= kSecondType;
    }
    if (first != kNoSurface) {
        flags |= kFirstType;
    }
    if (mark) {
        flags |= kMarker;
    }

    // Only a fresh decode enters the cache, so a tile is never listed twice.
    if (newlyDecoded) {
        if (cacheCount_ < kCacheCapacity) {
            cache_[cacheCount_++] = &tile;
        } else {
            size_t oldest = 0;
            for (size_t i = 1; i < cacheCount_; ++i) {
                if (cache_[i]->stamp < cache_[oldest]->stamp) {
                    oldest = i;
                }
            }
            // The new tile is not listed yet, so it cannot be picked for eviction itself. Only the
            // cells are freed; the slot then passes to the new tile and the count stays at
            // capacity.
            cache_[oldest]->cells.reset();
            cache_[oldest] = &tile;
        }
    }
    return flags;
}
