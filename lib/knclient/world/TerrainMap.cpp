/*
 * Turns a world position into a 16-bit sample that carries a height and a landing flag. Load cuts
 * the height map into 256 pages and puts them either all in the pool or all in the swap file;
 * ReadSample then finds the page of a position and has PageIn fetch it when it is not in memory.
 * The page entries, the recency list and the pool offset describe the same slots and must change
 * together. Maps named "ugd" skip all this and put their questions to the engine.
 */
#include "knclient/world/TerrainMap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/files/DataBaseManager.h"
#include "core/math/Matrix.h"
#include "knclient/world/WorldDataThunk.h"
#include "knshare/zones/MapName.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kSourceName = "lib/knshare/terrainmap";

// Only three characters are compared, whatever the prefix's length, and case is ignored, so
// "MAP04" matches "map".
bool HasPrefix(const char* name, const char* prefix) {
    return strncasecmp(name, prefix, 3) == 0;
}

// Column or row of a world coordinate: truncated, then divided toward zero,
// so -3.9 still reads column 0.
int SampleIndex(float coordinate) {
    return static_cast<int>(coordinate) / TerrainMap::kSampleSpacing;
}

}  // namespace FILE_LOCAL
}  // namespace

TerrainMap& TerrainMap::Get() {
    return Services::Require<TerrainMap>();
}

TerrainMap::TerrainMap() = default;

TerrainMap::~TerrainMap() {
    CloseSwapFile();
}

std::string TerrainMap::DefaultSwapFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return std::string(cache) + "/korvane";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.cache/korvane";
}

// A pool that already has the right size is kept, old samples included. Load calls ClearPages
// right after, because page entries may still point into a replaced pool and the fill offset is
// not reset here.
void TerrainMap::ResizePool(int pagesKept) {
    const size_t size = size_t(pagesKept) * kPageBytes;
    if (pool_ == nullptr || poolSize_ != size) {
        pool_ = std::make_unique<uint8_t[]>(size);
        poolSize_ = size;
    }
}

// Leaves the page entries alone, so it may run only when none of them points into the pool, that
// is after ClearPages or Reset.
void TerrainMap::FreePool() {
    pool_.reset();
    poolSize_ = 0;
    poolNext_ = 0;
}

void TerrainMap::ClearPages() {
    pages_.fill(PageEntry{});
    cache_.clear();
    poolNext_ = 0;
}

bool TerrainMap::Load(const char* mapName, int pagesKept) {
    // 256 pages of 32768 bytes are the whole map, 8 MiB; a larger pool would never be filled.
    if (pagesKept > kPageCount) {
        pagesKept = kPageCount;
    }
    if (pagesKept < 0) {
        pagesKept = 0;
    }
    ResizePool(pagesKept);
    ClearPages();
    mapName_ = mapName != nullptr ? mapName : "";
    engineTerrain_ = false;
    heightsLoaded_ = false;
    swapReads_ = 0;
    if (FILE_LOCAL::HasPrefix(mapName_.c_str(), "map")) {
        std::vector<uint8_t> bytes;
        if (IsValidMapName(mapName_)) {
            const std::string fileName = mapName_ + ".trn";
            bytes = DataBaseManager::GetInstance().GetFile(InternName(fileName.c_str()));
            if (!bytes.empty() && bytes.size() != kFileBytes) {
                klog::Warning("TerrainMap", "Load", "'%s' holds %zu bytes, not %zu; no heights",
                              fileName.c_str(), bytes.size(), kFileBytes);
            }
        }
        // The size test has to come first: StorePages reads at fixed offsets up to kFileBytes and
        // checks nothing itself.
        heightsLoaded_ = bytes.size() == kFileBytes && StorePages(bytes, pagesKept);
        if (!heightsLoaded_) {
            FreePool();
        }
        return true;
    }
    if (FILE_LOCAL::HasPrefix(mapName_.c_str(), "ugd")) {
        engineTerrain_ = true;
        return true;
    }
    // Reset drops the entries that point into the pool before FreePool releases it. It also
    // empties the name, so "Generic" is set last.
    Reset();
    FreePool();
    mapName_ = "Generic";
    return false;
}

// With every page kept, the entries point straight into the pool and stay out of the recency list,
// so they are never evicted. Otherwise no page is resident afterwards and the first read of each
// one goes through PageIn.
bool TerrainMap::StorePages(const std::vector<uint8_t>& bytes, int pagesKept) {
    const bool allKept = pagesKept == kPageCount;
    if (!allKept) {
        OpenSwapFile();
    }
    std::vector<uint16_t> page(kPageSide * kPageSide);
    for (int pr = 0; pr < kPagesPerSide; ++pr) {
        for (int pc = 0; pc < kPagesPerSide; ++pc) {
            // The file's samples are little-endian rows of the whole map.
            for (int r = 0; r < kPageSide; ++r) {
                const size_t row = size_t(pr) * kPageSide + r;
                const uint8_t* in =
                    bytes.data() + (row * kSamplesPerSide + size_t(pc) * kPageSide) * 2;
                for (int c = 0; c < kPageSide; ++c) {
                    // Joining the bytes by hand gives the right number on any host: 0x34, 0x92
                    // becomes 0x9234, which has the landing flag set and the height 0x234 = 564.
                    page[size_t(r) * kPageSide + c] = uint16_t(in[2 * c] | (in[2 * c + 1] << 8));
                }
            }
            const int number = pr * kPagesPerSide + pc;
            if (allKept) {
                auto* samples = reinterpret_cast<uint16_t*>(pool_.get() + poolNext_);
                std::memcpy(samples, page.data(), kPageBytes);
                pages_[size_t(number)].samples = samples;
                poolNext_ += kPageBytes;
                continue;
            }
            // Pages lie in the swap file by number, page 17 at byte 557056. PageIn computes the
            // same offset, so the two must change together.
            const off_t offset = off_t(number) * off_t(kPageBytes);
            if (pwrite(swapFile_, page.data(), kPageBytes, offset) != ssize_t(kPageBytes)) {
                ShowFatalError("Could not write terrain map paging file", FILE_LOCAL::kSourceName,
                               182);
            }
        }
    }
    return true;
}

void TerrainMap::OpenSwapFile() {
    if (swapFile_ >= 0) {
        // Every page is written again over the old ones.
        return;
    }
    // An unnamed file in the user's cache folder: nothing is left behind and
    // nobody can place a link where it is made.
    const std::string folder = swapFolder_.empty() ? DefaultSwapFolder() : swapFolder_;
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed open below.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    swapFile_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Just these two errors mean that unnamed files are unsupported. Others, such as a missing
    // permission, go straight to the fatal error.
    if (swapFile_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a fresh private file, unlinked
        // at once, pages the same way.
        std::string pattern = folder + "/terrainmap-XXXXXX";
        // The call writes the chosen name over the X's in the string, so the unlink below removes
        // the file that was really made. The descriptor keeps it usable until it is closed.
        swapFile_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (swapFile_ >= 0) {
            ::unlink(pattern.c_str());
        }
    }
    if (swapFile_ < 0) {
        klog::Error("TerrainMap", "Load", "No paging file in '%s': %s", folder.c_str(),
                    std::strerror(errno));
        ShowFatalError("Could not create terrain map paging file", FILE_LOCAL::kSourceName, 196);
    }
}

void TerrainMap::CloseSwapFile() {
    if (swapFile_ >= 0) {
        ::close(swapFile_);
        // The -1 lets Reset and the destructor both close without closing a descriptor twice.
        swapFile_ = -1;
    }
}

// Keeps the pool's memory, which a later Load of the same size uses again; the swap file is
// closed.
void TerrainMap::Reset() {
    cache_.clear();
    mapName_.clear();
    pages_.fill(PageEntry{});
    poolNext_ = 0;
    engineTerrain_ = false;
    heightsLoaded_ = false;
    CloseSwapFile();
}

bool TerrainMap::IsPageResident(int page) const {
    return page >= 0 && page < kPageCount && pages_[size_t(page)].samples != nullptr;
}

// Expects a page that is not resident. Unused pool slots go first, then the slot of the least
// recently used page; null means there was neither. With 6 pages kept, the seventh different page
// finds the offset at 196608, the pool's end, and evicts.
uint16_t* TerrainMap::PageIn(int page) {
    uint16_t* samples = nullptr;
    if (pool_ == nullptr || poolNext_ + kPageBytes > poolSize_) {
        if (cache_.empty()) {
            return nullptr;
        }
        PageEntry& oldest = pages_[size_t(cache_.back())];
        // The slot's address is taken before the entry is wiped. Wiping it makes the evicted page
        // read as absent and drops its list iterator, which the pop invalidates.
        samples = oldest.samples;
        oldest = PageEntry{};
        cache_.pop_back();
    } else {
        samples = reinterpret_cast<uint16_t*>(pool_.get() + poolNext_);
        poolNext_ += kPageBytes;
    }
    const off_t offset = off_t(page) * off_t(kPageBytes);
    if (swapFile_ < 0 || pread(swapFile_, samples, kPageBytes, offset) != ssize_t(kPageBytes)) {
        ShowFatalError("Could not read terrain map paging file", FILE_LOCAL::kSourceName, 630);
    }
    ++swapReads_;
    cache_.push_front(page);
    PageEntry& entry = pages_[size_t(page)];
    entry.samples = samples;
    entry.evictable = true;
    // A list iterator stays valid while other pages come and go, so ReadSample can move this page
    // without searching for it.
    entry.node = cache_.begin();
    return samples;
}

bool TerrainMap::ReadSample(const Vector3d& position, uint16_t& sample) {
    const int column = FILE_LOCAL::SampleIndex(position.x);
    const int row = FILE_LOCAL::SampleIndex(position.y);
    if (column < 0 || column >= kSamplesPerSide || row < 0 || row >= kSamplesPerSide) {
        return false;
    }
    const int page = (row / kPageSide) * kPagesPerSide + column / kPageSide;
    const size_t index = size_t(row % kPageSide) * kPageSide + size_t(column % kPageSide);
    PageEntry& entry = pages_[size_t(page)];
    if (entry.samples != nullptr) {
        // Pages stored by a full load have no place in the list, so the evictable test must come
        // before the iterator is used.
        if (entry.evictable && entry.node != cache_.begin()) {
            cache_.splice(cache_.begin(), cache_, entry.node);
        }
        sample = entry.samples[index];
        return true;
    }
    const uint16_t* samples = PageIn(page);
    if (samples == nullptr) {
        return false;
    }
    sample = samples[index];
    return true;
}

// Every failure gives 0, which a caller can't tell from a real height of 0. Stored heights are the
// sample's low ten bits, 0 to 1023.
float TerrainMap::GetHeight(const Vector3d& position) {
    if (engineTerrain_) {
        TerrainCell cell;
        WorldDataThunk* engine = WorldDataThunk::Get();
        if (engine != nullptr && engine->GetTerrainCell(static_cast<int32_t>(position.x),
                                                        static_cast<int32_t>(position.y), cell)) {
            return cell.lowerHeight;
        }
        return 0.0f;
    }
    uint16_t sample = 0;
    return ReadSample(position, sample) ? float(sample & kHeightMask) : 0.0f;
}

// Without an engine, its terrain or a readable sample the answer is true. The z counts only for an
// engine cell with a floor, where it must lie below the upper height; the height map ignores it.
bool TerrainMap::IsFlagged(const Vector3d& position, float z) {
    if (engineTerrain_) {
        WorldDataThunk* engine = WorldDataThunk::Get();
        if (engine == nullptr || !engine->HasTerrain()) {
            return true;
        }
        TerrainCell cell;
        if (!engine->GetTerrainCell(static_cast<int32_t>(position.x),
                                    static_cast<int32_t>(position.y), cell)) {
            return cell.flag;
        }
        return cell.flag && z < cell.upperHeight;
    }
    uint16_t sample = 0;
    return !ReadSample(position, sample) || (sample & kLandingFlag) != 0;
}

// True while each sampled point is flagged; the first one that is not, or can't be read, ends both
// loops with false, unlike IsFlagged. A side from 0 to 10 is sampled at 0, 4 and 8, so the far
// edge is met only at multiples of 4. A rectangle with its minimum above its maximum samples
// nothing and gives true.
bool TerrainMap::IsAreaFlagged(const float rectangle[4], const Vector3d& origin,
                               const Matrix& transform) {
    WorldDataThunk* engine = engineTerrain_ ? WorldDataThunk::Get() : nullptr;
    bool result = true;
    for (float v = rectangle[1]; v <= rectangle[3] && result; v += kSampleSpacing) {
        for (float u = rectangle[0]; u <= rectangle[2] && result; u += kSampleSpacing) {
            const Vector3d point = origin + transform.TransformPoint(Vector3d(u, v, 0.0f));
            if (!engineTerrain_) {
                uint16_t sample = 0;
                result = ReadSample(point, sample) && (sample & kLandingFlag) != 0;
                continue;
            }
            TerrainCell cell;
            // The ceiling is compared with the origin's z, not with the height of the transformed
            // point.
            result = engine != nullptr &&
                     engine->GetTerrainCell(static_cast<int32_t>(point.x),
                                            static_cast<int32_t>(point.y), cell) &&
                     cell.flag && origin.z < cell.upperHeight;
        }
    }
    return result;
}
