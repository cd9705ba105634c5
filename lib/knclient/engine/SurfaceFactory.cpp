/*
 * Answers what kind of ground lies at a map position, from surface files read on demand.
 * LoadForMap resets the state and reads the list of surface names, and until that succeeds every
 * texel lookup fails. GetSurfaceAt is the centre: it wraps the coordinates, gets the block through
 * FindBlock and decodes one texel, and the kind, shade and dominant-surface queries build on it.
 * Blocks stay in a bounded cache ordered by a use stamp, with the last one found remembered as a
 * shortcut. Neither the cache nor the stamp is locked.
 */
#include "knclient/engine/SurfaceFactory.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/Services.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "knshare/zones/MapName.h"

namespace {
namespace FILE_LOCAL {
// The process-wide use stamp of the blocks.
int32_t sUseCounter = 0;

bool Contains(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}
bool SameName(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}
// Truncates towards zero, so -0.5 lands on coordinate 0, not -1.
int32_t ToInt(float v) {
    return static_cast<int32_t>(v);
}
// Assembles a little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}
}  // namespace FILE_LOCAL
}  // namespace

SurfaceFactory& SurfaceFactory::Instance() {
    return Services::Require<SurfaceFactory>();
}

SurfaceFactory::SurfaceFactory() = default;
SurfaceFactory::~SurfaceFactory() = default;

// The first match wins, so the order of the tests matters: a name holding both "rock" and "shore"
// is rock, not sand. Names that match nothing, and null, are dirt.
int32_t SurfaceFactory::KindOfName(const char* name) {
    if (name == nullptr) {
        return kKindDirt;
    }
    if (FILE_LOCAL::Contains(name, "grass")) {
        return kKindGrass;
    }
    if (FILE_LOCAL::Contains(name, "lava")) {
        return kKindLava;
    }
    if (FILE_LOCAL::Contains(name, "rock")) {
        return kKindRock;
    }
    if (FILE_LOCAL::SameName(name, "desert_dirt") || FILE_LOCAL::Contains(name, "shore")) {
        return kKindSand;
    }
    if (FILE_LOCAL::SameName(name, "arctic_dirt") || FILE_LOCAL::Contains(name, "ice") ||
        FILE_LOCAL::Contains(name, "snow")) {
        return kKindSnow;
    }
    return kKindDirt;
}

// Column comes before row, two digits each: prefix "map01", column 3, row 12 gives
// "map010312.srf".
std::string SurfaceFactory::BlockFileName(const char* prefix, int32_t column, int32_t row) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%02d%02d.srf", prefix, column, row);
    return name;
}

void SurfaceFactory::Unload() {
    // The shortcut points into mBlocks, so it must be reset whenever the blocks go; otherwise
    // FindBlock could return a freed block.
    mLastKey = -1;
    mLastBlock = nullptr;
    mLoaded = false;
    mBlocks.clear();
    mKinds.clear();
}

void SurfaceFactory::SetCoordinateMask(int32_t mask) {
    // For 2^n - 1, adding 1 leaves no bit in common: 256 & 255 is 0, while 301 & 300 is not.
    // GetSurfaceAt wraps with a plain AND, which needs such a mask.
    const bool powerOfTwo = mask >= 255 && mask <= kDefaultMask && ((mask + 1) & mask) == 0;
    if (!powerOfTwo) {
        klog::Warning("SurfaceFactory", "SetCoordinateMask",
                      "Refused coordinate mask %d: not 2^n - 1 from 255 to 8191", mask);
        return;
    }
    // Setting the same mask again keeps the cached blocks; a different one drops them, and they
    // are read again on demand.
    if (mask != mMask) {
        mMask = mask;
        mLastKey = -1;
        mLastBlock = nullptr;
        mBlocks.clear();
    }
}

// The old map is cleared before the prefix is checked, so a refused prefix leaves no surfaces
// instead of the previous map's.
void SurfaceFactory::LoadForMap(const char* prefix) {
    Unload();
    mNames.clear();
    mVersion = 0;
    mBaseIndex = mRoadIndex = mLakebedIndex = mVolcanicIndex = -1;
    mSpecialRegion = false;
    // The prefix becomes part of file names: only a plain map name may.
    if (prefix == nullptr || !IsValidMapName(prefix)) {
        klog::Warning("SurfaceFactory", "LoadForMap",
                      "Refused a map prefix that is not a plain map name; the map has no surfaces");
        mPrefix = "null";
        return;
    }
    mPrefix = prefix;
    if (mPrefix == "map09") {
        // The rectangle is min x, min y, max x, max y with the maxima excluded; GetDominantSurface
        // uses it to replace one surface number.
        mSpecialRegion = true;
        mRegion[0] = 3000;
        mRegion[1] = 3000;
        mRegion[2] = 5000;
        mRegion[3] = 5000;
    }
    const std::string fileName = mPrefix + ".srf";
    AssetFile file(InternName(fileName.c_str()), false);
    (void)ReadNames(file.TakeBytes(), fileName.c_str());
}

// Returns false without a groundcover chunk and leaves mLoaded unset, so lookups find nothing. A
// chunk with no readable names still counts as loaded.
bool SurfaceFactory::ReadNames(std::vector<uint8_t> bytes, const char* fileName) {
    mNames.clear();
    mBaseIndex = mRoadIndex = mLakebedIndex = mVolcanicIndex = -1;
    mLoaded = false;
    mKinds.clear();
    // The terrain's own surface map shares the name; only the chunk file
    // carries the names (it starts with the chunk container's header).
    AssetFile file(InternName(fileName), std::move(bytes), true);
    uint8_t major = 0, minor = 0;
    if (!file.IsChunked() || !file.FindChunk("groundcover", major, minor)) {
        return false;
    }
    mVersion = major;
    // Index 0 is no surface.
    mKinds.assign(1, kKindDirt);
    ByteReader& reader = file.Reader();
    int32_t count = 0;
    if (!reader.ReadI32(count)) {
        count = 0;
    }
    // A short chunk gives the names it holds.
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!reader.ReadString(name)) {
            break;
        }
        mNames.push_back(InternName(name.c_str()));
        // Atoms keep the first spelling the process saw; the kind follows
        // the file's own spelling (its containment tests mind case).
        mKinds.push_back(KindOfName(name.c_str()));
        // Taken after the push, so numbering starts at 1 as in the texels, where 0 means no
        // surface. mKinds has a filler at 0 and is indexed by this number directly. If a special
        // name occurs twice, the later one wins.
        const int32_t index = static_cast<int32_t>(mNames.size());
        if (FILE_LOCAL::SameName(name.c_str(), "base")) {
            mBaseIndex = index;
        } else if (FILE_LOCAL::SameName(name.c_str(), "road")) {
            mRoadIndex = index;
        } else if (FILE_LOCAL::SameName(name.c_str(), "lakebed")) {
            mLakebedIndex = index;
        } else if (FILE_LOCAL::SameName(name.c_str(), "volcanic_scorched")) {
            mVolcanicIndex = index;
        }
    }
    if (static_cast<int32_t>(mNames.size()) < count) {
        klog::Warning("SurfaceFactory", "ReadNames",
                      "%s: the groundcover chunk announces %d names but holds %zu", fileName, count,
                      mNames.size());
    }
    mLoaded = true;
    return true;
}

// The file holds origin x, origin y (4 bytes each), then the texels; bytes beyond those are
// ignored. Null tells FindBlock to record the block as missing.
std::unique_ptr<SurfaceFactory::Block> SurfaceFactory::ReadBlock(const std::vector<uint8_t>& bytes,
                                                                 const std::string& fileName) {
    if (bytes.size() < kBlockFileBytes) {
        klog::Warning("SurfaceFactory", "ReadBlock",
                      "%s: %zu bytes, a surface block needs %zu; treated as missing",
                      fileName.c_str(), bytes.size(), kBlockFileBytes);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->originX = FILE_LOCAL::ReadI32(bytes.data());
    block->originY = FILE_LOCAL::ReadI32(bytes.data() + 4);
    block->texels = std::make_unique<uint8_t[]>(kTexelBytes);
    std::memcpy(block->texels.get(), bytes.data() + 8, kTexelBytes);
    return block;
}

size_t SurfaceFactory::GetBlocksHeld() const {
    size_t n = 0;
    // Null entries record blocks that could not be read, so they are not counted.
    for (const auto& [key, block] : mBlocks) {
        n += block != nullptr ? 1 : 0;
    }
    return n;
}

// Removes the block with the smallest stamp, the one least recently used. `keep` protects the
// block just read, which GetSurfaceAt has not stamped yet. Null entries stay, so their files are
// not tried again.
void SurfaceFactory::EvictOne(int32_t keep) {
    auto victim = mBlocks.end();
    for (auto it = mBlocks.begin(); it != mBlocks.end(); ++it) {
        if (it->first == keep || it->second == nullptr) {
            continue;
        }
        if (victim == mBlocks.end() || it->second->stamp < victim->second->stamp) {
            victim = it;
        }
    }
    if (victim != mBlocks.end()) {
        // The victim may be the remembered block; forgetting it first avoids a dangling pointer.
        if (victim->second.get() == mLastBlock) {
            mLastBlock = nullptr;
            mLastKey = -1;
        }
        mBlocks.erase(victim);
    }
}

// Returns null both for a missing block and for one outside the map. A missing one is cached under
// its key, so its file is tried only once until the blocks are cleared.
SurfaceFactory::Block* SurfaceFactory::FindBlock(int32_t column, int32_t row) {
    // The shift binds tighter than the OR: column 3, row 2 gives 3 | 512 = 515. The two can't
    // collide while column stays below 256.
    const int32_t key = column | row << 8;
    if (key == mLastKey) {
        return mLastBlock;
    }
    auto it = mBlocks.find(key);
    if (it == mBlocks.end()) {
        const int32_t perSide = (mMask + 1) / kBlockSpan;
        if (column < 0 || row < 0 || column >= perSide || row >= perSide) {
            return nullptr;
        }
        const std::string name = BlockFileName(mPrefix.c_str(), column, row);
        ++mBlockFileReads;
        AssetFile file(InternName(name.c_str()), false);
        std::unique_ptr<Block> block;
        if (file.IsLoaded()) {
            block = ReadBlock(file.TakeBytes(), name);
        }
        it = mBlocks.emplace(key, std::move(block)).first;
        if (mBlocks.size() > size_t(kMaxBlocks)) {
            EvictOne(key);
        }
    }
    mLastKey = key;
    mLastBlock = it->second.get();
    return mLastBlock;
}

// `texel` is written only on success; on failure the caller's value stays and `special` is
// kOrdinary.
bool SurfaceFactory::GetSurfaceAt(int32_t x, int32_t y, SurfaceTexel& texel, int32_t& special) {
    special = kOrdinary;
    if (!mLoaded) {
        return false;
    }
    // Coordinates wrap round instead of leaving the map: with mask 8191, 8192 becomes 0 and -1
    // becomes 8191.
    const int32_t mx = x & mMask;
    const int32_t my = y & mMask;
    Block* block = FindBlock(mx / kBlockSpan, my / kBlockSpan);
    if (block == nullptr) {
        return false;
    }
    // Stamped before the texel is checked, so a lookup that hits an empty spot still keeps the
    // block fresh.
    block->stamp = ++FILE_LOCAL::sUseCounter;
    // Negative offsets count as outside (integer division would send -1 to 0).
    const int32_t dx = mx - block->originX;
    const int32_t dy = my - block->originY;
    if (dx < 0 || dy < 0) {
        return false;
    }
    // A texel covers 2 by 2 units: offsets 4 and 5 both fall in column 2.
    const int32_t column = dx / 2;
    const int32_t row = dy / 2;
    if (column >= kTexelsPerSide || row >= kTexelsPerSide) {
        return false;
    }
    // Texels lie row by row, four bytes each: surface, sound surface, then the colour with its low
    // byte first.
    const uint8_t* p = block->texels.get() + (size_t(row) * kTexelsPerSide + column) * 4;
    if (p[0] == 0) {
        return false;
    }
    texel.surface = p[0];
    texel.soundSurface = p[1];
    texel.colour = static_cast<uint16_t>(p[2] | p[3] << 8);
    const int32_t index = texel.surface;
    // A special surface the map does not name has index -1, which can't equal a texel's number of
    // 1 or more.
    special = index == mBaseIndex      ? kBase
              : index == mRoadIndex    ? kRoad
              : index == mLakebedIndex ? kLakebed
                                       : kOrdinary;
    return true;
}

// Takes a zero-based position in mNames, whereas texel numbers start at 1, so the name of surface
// 1 is at position 0. Out of range gives an empty StringRef.
StringRef SurfaceFactory::GetSurfaceName(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(mNames.size())) {
        return StringRef();
    }
    return mNames[size_t(index)];
}

// Samples every second unit, the width of a texel, and counts surfaces 1 to 15. Returns 0 if none
// of them qualifies, as for an empty area.
int32_t SurfaceFactory::GetDominantSurface(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t counts[16] = {};
    for (int32_t i = x; i < x + width; i += 2) {
        for (int32_t j = y; j < y + height; j += 2) {
            SurfaceTexel texel;
            int32_t special = 0;
            if (!GetSurfaceAt(i, j, texel, special)) {
                continue;
            }
            int32_t index = texel.surface;
            // Number 16 has no counter, so it is counted only where it is replaced inside the
            // special region; elsewhere it is skipped.
            if (index == 16 && mSpecialRegion && mVolcanicIndex > 0 && i >= mRegion[0] &&
                i < mRegion[2] && j >= mRegion[1] && j < mRegion[3]) {
                index = mVolcanicIndex;
            }
            if (index >= 1 && index <= 15) {
                ++counts[index];
            }
        }
    }
    int32_t best = 0;
    for (int32_t index = 1; index <= 15; ++index) {
        if (index == mBaseIndex || index == mRoadIndex || index == mLakebedIndex) {
            continue;
        }
        // The strict comparison lets the lower number win a tie: with 5 samples each, surface 3
        // beats surface 7.
        if (counts[index] > 0 && (best == 0 || counts[index] > counts[best])) {
            best = index;
        }
    }
    return best;
}

int32_t SurfaceFactory::GetGroundClass(const Vector3d& position) {
    switch (GetSurfaceKind(position)) {
        case kKindGrass:
            return 1;
        case kKindLava:
            return 2;
        case kKindSnow:
            return 6;
        case kKindSand:
            return 5;
        case kKindRock:
            return 4;
        // Dirt lands here, and so does a position without a surface, since GetSurfaceKind reports
        // that as dirt.
        default:
            return 0;
    }
}

// The size check covers texels whose number exceeds the names read, for example after a short
// chunk; they count as dirt.
int32_t SurfaceFactory::GetSurfaceKind(const Vector3d& position) {
    SurfaceTexel texel;
    int32_t special = 0;
    if (!GetSurfaceAt(FILE_LOCAL::ToInt(position.x), FILE_LOCAL::ToInt(position.y), texel,
                      special) ||
        texel.surface >= mKinds.size()) {
        return kKindDirt;
    }
    return mKinds[texel.surface];
}

bool SurfaceFactory::IsBaseSurface(const Vector3d& position) {
    SurfaceTexel texel;
    int32_t special = 0;
    return GetSurfaceAt(FILE_LOCAL::ToInt(position.x), FILE_LOCAL::ToInt(position.y), texel,
                        special) &&
           texel.surface == mBaseIndex;
}

// `colours` is filled with opaque mid grey only when the texel has the shade bit; otherwise it
// stays untouched.
bool SurfaceFactory::IsShaded(const Vector3d& position, uint32_t colours[3]) {
    SurfaceTexel texel;
    int32_t special = 0;
    if (!GetSurfaceAt(FILE_LOCAL::ToInt(position.x), FILE_LOCAL::ToInt(position.y), texel,
                      special) ||
        (texel.colour & SurfaceTexel::kShadeBit) == 0) {
        return false;
    }
    colours[0] = colours[1] = colours[2] = 0xff808080u;
    return true;
}

// Appends to what the caller passes in, so calls for several maps can collect one list. Each push
// is seen by the next check, so names repeated within this map are added once too.
void SurfaceFactory::GetSurfaceNamesInUse(std::vector<StringRef>& names) const {
    for (StringRef name : mNames) {
        bool present = false;
        for (StringRef have : names) {
            present = present || have == name;
        }
        if (!present) {
            names.push_back(name);
        }
    }
}
