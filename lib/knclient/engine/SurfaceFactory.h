#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/decals/DecalFactory.h"

// One 2 x 2 world-unit cell of a surface map: the surface index (1-based
// into the map's names, 0 none), the sound surface index, and a colour of
// five bits each (blue 0..4, green 5..9, red 10..14) with the shade bit 15.
struct SurfaceTexel {
    static constexpr uint16_t kShadeBit = 0x8000;
    uint8_t surface = 0;
    uint8_t soundSurface = 0;
    uint16_t colour = 0;
};

// The terrain surfaces of the current map: the names from "<map>.srf"'s
// "groundcover" chunk, and the texels read on demand from block files of 256
// x 256 world units ("<map><column><row>.srf", two digits each), at most 32
// kept, the least recently used going first; a missing block is remembered
// until the next map. It is the engine's decal surface interface: the decal
// factory asks it for a surface kind. One process-wide object; main thread
// only.
class SurfaceFactory final : public engine3d::DecalSurfaceCallback {
public:
    enum SpecialClass : int32_t { kOrdinary = 0, kBase = 1, kRoad = 2, kLakebed = 3 };
    // The engine's material surface kinds.
    enum Kind : int32_t {
        kKindRock = 19,
        kKindDirt = 40,
        kKindGrass = 41,
        kKindLava = 42,
        kKindSnow = 43,
        kKindSand = 44,
    };
    static constexpr int32_t kMaxBlocks = 32;
    static constexpr int32_t kBlockSpan = 256;
    static constexpr int32_t kTexelsPerSide = 128;
    static constexpr size_t kTexelBytes = size_t(kTexelsPerSide) * kTexelsPerSide * 4;
    static constexpr size_t kBlockFileBytes = 8 + kTexelBytes;
    static constexpr int32_t kDefaultMask = 8191;

    static SurfaceFactory& Instance();
    SurfaceFactory();
    ~SurfaceFactory() override;
    SurfaceFactory(const SurfaceFactory&) = delete;
    SurfaceFactory& operator=(const SurfaceFactory&) = delete;

    // Forgets the previous map and reads the names of this one. A prefix
    // that is not a plain map name is refused (logged; no surfaces).
    void LoadForMap(const char* prefix);
    void Unload();
    bool IsLoaded() const { return mLoaded; }
    // The map loader's terrain size minus 1 (8191 without one); queries wrap
    // at it. Refused (kept) unless it is 2^n - 1 from 255 to 8191.
    void SetCoordinateMask(int32_t mask);

    // The texel at integer world coordinates (callers truncate toward zero)
    // and its special class; false for no surface there.
    bool GetSurfaceAt(int32_t x, int32_t y, SurfaceTexel& texel, int32_t& special);
    // The name of a zero-based name index (the texel's index minus 1); null
    // outside the list.
    StringRef GetSurfaceName(int32_t index) const;
    // The most frequent ordinary surface index (1..15, not base, road or
    // lakebed) over the area in steps of 2; ties to the lowest; 0 for none.
    int32_t GetDominantSurface(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t GetSurfaceKind(const Vector3d& position);
    int32_t GetSurfaceType(const Vector3d& position) override { return GetSurfaceKind(position); }
    // The ground class the vehicles' and soldiers' surfaces read from the
    // terrain's kind: grass 1, lava 2, rock 4, sand 5, snow 6, anything else 0.
    int32_t GetGroundClass(const Vector3d& position);
    bool IsBaseSurface(const Vector3d& position);
    // With the shade bit: the three colours become 0xff808080 and true.
    bool IsShaded(const Vector3d& position, uint32_t colours[3]);
    void GetSurfaceNamesInUse(std::vector<StringRef>& names) const;

    // The kind code of a surface name (a containment test is case-sensitive,
    // an equality test ignores case).
    static int32_t KindOfName(const char* name);
    // The block file name of a prefix, column and row.
    static std::string BlockFileName(const char* prefix, int32_t column, int32_t row);

    int32_t GetVersion() const { return mVersion; }
    const std::vector<StringRef>& GetNames() const { return mNames; }
    // How many block files were read since start (a remembered missing file
    // is not asked for again).
    uint64_t GetBlockFileReads() const { return mBlockFileReads; }
    size_t GetBlocksHeld() const;

    // Decodes names from the bytes of a "<map>.srf" chunk file; false when
    // it has no "groundcover" chunk (tests and the fuzz target use these).
    bool ReadNames(std::vector<uint8_t> bytes, const char* fileName);

    struct Block {
        int32_t originX = 0;
        int32_t originY = 0;
        int32_t stamp = 0;
        std::unique_ptr<uint8_t[]> texels;
    };
    // A block from a file's bytes; null (logged once) when it is short.
    static std::unique_ptr<Block> ReadBlock(const std::vector<uint8_t>& bytes,
                                            const std::string& fileName);

private:
    Block* FindBlock(int32_t column, int32_t row);
    void EvictOne(int32_t keep);

    std::string mPrefix = "null";
    int32_t mVersion = 0;
    int32_t mLastKey = -1;
    Block* mLastBlock = nullptr;
    std::map<int32_t, std::unique_ptr<Block>> mBlocks;
    std::vector<StringRef> mNames;
    std::vector<int32_t> mKinds;  // by surface index
    bool mLoaded = false;
    bool mSpecialRegion = false;
    int32_t mRegion[4] = {0, 0, 0, 0};
    int32_t mVolcanicIndex = -1;
    int32_t mBaseIndex = -1;
    int32_t mRoadIndex = -1;
    int32_t mLakebedIndex = -1;
    int32_t mMask = kDefaultMask;
    uint64_t mBlockFileReads = 0;
};
