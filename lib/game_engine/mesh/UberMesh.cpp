/*
 * Opens a combined mesh file, checks its header and directory against the real file size, and
 * loads the vertex tables that its entries share. Load works out the byte range of the regions
 * first, then runs the directory reader and the table loaders, which read through ReadAt. The file
 * stays open after a successful load, because entry blocks and freed tables are read from it
 * later. The has flags and recordsPreloaded_ tell which tables are in memory, so these can be
 * dropped and reloaded while the directory stays.
 */
#include "game_engine/mesh/UberMesh.h"

#include <cstring>

#include "core/diagnostics/Log.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {

// The engine's own names may carry folders ("./patch1/patch1"); every part
// must still be a plain content name, so no name climbs out of the root.
bool IsAcceptableName(const std::string& name) {
    // "./patch1/patch1" splits into ".", "patch1" and "patch1"; a lone "." passes as the first
    // part and is otherwise left to IsSafeContentName. The loop runs while from <= size, so an
    // empty name or the empty part after a trailing slash is tested too.
    size_t from = 0;
    bool first = true;
    while (from <= name.size()) {
        const size_t slash = name.find('/', from);
        const std::string part =
            name.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (!(first && part == ".") && !platform::os::IsSafeContentName(part)) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        from = slash + 1;
        first = false;
    }
    return true;
}

// Assembles the word lowest byte first whatever the host's byte order: 2C 01 00 00 gives 300.
uint32_t WordAt(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

UberMesh::UberMesh(StringRef name, UberMeshManager* manager, std::string contentRoot)
    : name_(name), manager_(manager), contentRoot_(std::move(contentRoot)) {
    handle_.Install(this, HandleTag::UberMesh);
}

// Unregisters first, so the manager's list holds no pointer to a file being torn down. The mesh
// systems loaded from this file are released before entries_ goes, because their skinned sections
// point into the kept bulk blocks there. The manager must outlive the file.
UberMesh::~UberMesh() {
    if (manager_ != nullptr) {
        manager_->Unregister(*this);
        if (MeshFactory* factory = manager_->GetFactory()) {
            for (StringRef loaded : loadedNames_) {
                (void)factory->ReleaseMeshSystemByName(loaded);
            }
        }
    }
    CloseFile();
    handle_.Release();
}

// Closes the file as well as logging, so ReadAt refuses later non-empty reads. It returns false so
// that callers can return its result directly.
bool UberMesh::Fail(const char* what, uint32_t value) {
    klog::Error("UberMesh", "Load", "%s.ubr: %s %u refused", name_.c_str(), what, value);
    CloseFile();
    return false;
}

void UberMesh::CloseFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

// An empty read succeeds even without an open file, which lets a table with a count of zero load
// normally.
bool UberMesh::ReadAt(uint64_t offset, void* out, size_t n) {
    if (n == 0) {
        return true;
    }
    if (file_ == nullptr || offset + n > regions_.end ||
        fseeko(file_, off_t(offset), SEEK_SET) != 0) {
        return false;
    }
    return std::fread(out, 1, n, file_) == n;
}

bool UberMesh::Load(bool withOptionalParts) {
    ++loads_;
    loadAttempted_ = true;
    // A repeated call still counts in loads_, but its withOptionalParts argument is ignored once
    // the file is loaded.
    if (loaded_) {
        return true;
    }
    withOptionalParts_ = withOptionalParts;
    const std::string relative = std::string(name_.c_str()) + ".ubr";
    std::optional<std::string> path;
    if (IsAcceptableName(name_.c_str())) {
        path = platform::os::FindContentPath(contentRoot_, relative);
    } else {
        klog::Warning("UberMesh", "LoadUberMesh", "refused combined mesh name %s", name_.c_str());
    }
    if (path) {
        file_ = std::fopen(path->c_str(), "rb");
    }
    if (file_ == nullptr) {
        klog::Error("UberMesh", "LoadUberMesh", "Unable to open %s", relative.c_str());
        return false;
    }
    fseeko(file_, 0, SEEK_END);
    const uint64_t size = uint64_t(ftello(file_));
    // A provisional limit: ReadAt checks against regions_.end, which must cover the header before
    // the real regions are known.
    regions_.end = size;

    uint8_t head[kHeaderBytes];
    if (!ReadAt(0, head, sizeof head) || std::memcmp(head, "uber", 4) != 0 ||
        WordAt(head + 4) != 1 || WordAt(head + 8) != 1) {
        // A file that is not ours, or of another version: refused quietly.
        CloseFile();
        return false;
    }
    header_.directoryCount = WordAt(head + 12);
    header_.positionCount = WordAt(head + 16);
    header_.uvCount = WordAt(head + 20);
    header_.positionIndexCount = WordAt(head + 24);
    header_.recordCount = WordAt(head + 28);
    header_.bulkSize = WordAt(head + 32);
    header_.mainSize = WordAt(head + 36);

    // The sums are 64-bit, since a 32-bit count times 80 can exceed 32 bits. With 2 entries, 100
    // positions and 50 uvs, the directory starts at 44, positions at 204, uvs at 1404 and indices
    // at 1804.
    Regions r;
    r.directory = kHeaderBytes;
    r.positions = r.directory + uint64_t(header_.directoryCount) * kEntryBytes;
    r.uvs = r.positions + uint64_t(header_.positionCount) * 12;
    r.indices = r.uvs + uint64_t(header_.uvCount) * 8;
    r.bulk = r.indices + uint64_t(header_.positionIndexCount) * 4;
    r.records = r.bulk + header_.bulkSize;
    r.main = r.records + uint64_t(header_.recordCount) * 4;
    r.end = r.main + header_.mainSize;
    // This bounds the table allocations below by the size of the file. A file longer than its
    // totals is accepted, and ReadAt then stops at r.end.
    if (r.end > size) {
        return Fail("header totals beyond the file's size, bytes", uint32_t(size));
    }
    // The packed indices take 20 bits each: more than 2^20 positions can't
    // be addressed.
    if (header_.positionCount > 0x100000u) {
        return Fail("position count", header_.positionCount);
    }
    regions_ = r;
    if (!ReadDirectory() || !LoadPositions() || !LoadUvs() || !LoadPositionIndices()) {
        // loaded_ is still false here, so a later Load starts again from opening the file.
        entries_.clear();
        directory_.clear();
        UnloadOptionalParts();
        CloseFile();
        return false;
    }
    // LoadRecords returns false without calling Fail, unlike the other loaders, so the message and
    // the closing of the file happen here.
    if (withOptionalParts_ && !LoadRecords()) {
        entries_.clear();
        directory_.clear();
        UnloadOptionalParts();
        return Fail("records", header_.recordCount);
    }
    // Registration waits until everything has been read, so a refused file does not reach the
    // manager's list.
    if (manager_ != nullptr) {
        manager_->Register(*this);
    }
    loaded_ = true;
    return true;
}

bool UberMesh::ReadDirectory() {
    std::vector<uint8_t> bytes(size_t(header_.directoryCount) * kEntryBytes);
    if (!ReadAt(regions_.directory, bytes.data(), bytes.size())) {
        return Fail("unreadable directory, entries", header_.directoryCount);
    }
    // The extra element is the end entry, which gives the last real entry a successor to measure
    // its extents against.
    std::vector<UberMeshEntry> entries(header_.directoryCount + 1u);
    UberMeshEntry previous;
    for (uint32_t i = 0; i < header_.directoryCount; ++i) {
        const uint8_t* p = bytes.data() + size_t(i) * kEntryBytes;
        // The name needs a NUL within its 64 bytes, so at most 63 characters fit. InternName below
        // relies on that NUL; a NUL in the first byte means an empty name and is refused.
        const void* nul = std::memchr(p, 0, kNameBytes);
        UberMeshEntry& e = entries[i];
        e.firstPositionIndex = WordAt(p + 64);
        e.firstRecord = WordAt(p + 68);
        e.bulkOffset = WordAt(p + 72);
        e.mainOffset = WordAt(p + 76);
        // Each extent runs to the next entry's start, so starts never go
        // back and never pass the header's totals.
        const bool ordered = e.firstPositionIndex >= previous.firstPositionIndex &&
                             e.firstRecord >= previous.firstRecord &&
                             e.bulkOffset >= previous.bulkOffset &&
                             e.mainOffset >= previous.mainOffset;
        // A start equal to the total is allowed: the entry then has nothing in that stream.
        const bool inside = e.firstPositionIndex <= header_.positionIndexCount &&
                            e.firstRecord <= header_.recordCount &&
                            e.bulkOffset <= header_.bulkSize && e.mainOffset <= header_.mainSize;
        if (nul == nullptr || nul == p || !ordered || !inside) {
            return Fail("directory entry", i);
        }
        e.name = InternName(reinterpret_cast<const char*>(p));
        e.next = i + 1;
        previous = e;
    }
    // Holds the header totals as its starts. With a bulkSize of 1000 and a last bulkOffset of 700,
    // the last entry gets 300 bulk bytes.
    UberMeshEntry& end = entries.back();
    end.name = InternName(".");
    end.firstPositionIndex = header_.positionIndexCount;
    end.firstRecord = header_.recordCount;
    end.bulkOffset = header_.bulkSize;
    end.mainOffset = header_.mainSize;
    // The end entry is its own successor, so NextOf stays inside the vector for it too.
    end.next = entries.size() - 1;
    entries_ = std::move(entries);
    directory_.clear();
    // With a repeated name the later entry wins. The count comes from the map, so names a, b, a
    // give 2 entries, with a found at index 2.
    for (size_t i = 0; i < entries_.size(); ++i) {
        directory_[entries_[i].name] = i;
    }
    entryCount_ = int32_t(directory_.size()) - 1;
    return true;
}

bool UberMesh::LoadPositions() {
    positions_.assign(header_.positionCount, Vector3d());
    // The file's bytes are read straight into the vector's memory, so the element size must match
    // the 12 bytes stored per position.
    static_assert(sizeof(Vector3d) == 12);
    if (!ReadAt(regions_.positions, positions_.data(), positions_.size() * 12)) {
        return Fail("unreadable positions", header_.positionCount);
    }
    hasPositions_ = true;
    return true;
}

bool UberMesh::LoadUvs() {
    texCoords_.assign(header_.uvCount, TexCoord());
    static_assert(sizeof(TexCoord) == 8);
    if (!ReadAt(regions_.uvs, texCoords_.data(), texCoords_.size() * 8)) {
        return Fail("unreadable texture coordinates", header_.uvCount);
    }
    hasUvs_ = true;
    return true;
}

bool UberMesh::LoadPositionIndices() {
    const uint32_t count = header_.positionIndexCount;
    // The packed form is held in 32-bit words, hence the division of the byte count by 4.
    packedIndices_.assign(PackedIndexBytes(count) / 4, 0);
    std::vector<uint32_t> batch;
    for (uint32_t done = 0; done < count;) {
        // Reading in batches avoids holding a full unpacked copy: 10000 indices arrive as 4096,
        // 4096 and 1808.
        const uint32_t n = count - done < 4096 ? count - done : 4096;
        batch.resize(n);
        if (!ReadAt(regions_.indices + uint64_t(done) * 4, batch.data(), size_t(n) * 4)) {
            return Fail("unreadable position indices", count);
        }
        for (uint32_t k = 0; k < n; ++k) {
            // The upper 12 bits are dropped before the range check, so 0x00500007 counts as index
            // 7.
            const uint32_t index = batch[k] & 0xFFFFF;
            // Checked once here, so a vertex never reads beyond the table.
            if (index >= header_.positionCount) {
                return Fail("position index beyond the positions, at", done + k);
            }
            PackIndex(packedIndices_, done + k, index);
        }
        done += n;
    }
    indexed_ = true;
    indexCount_ = count;
    hasIndices_ = true;
    return true;
}

// Reads the records of the whole file into items_. When this is not done, BeginEntry fills items_
// with the records of one entry instead.
bool UberMesh::LoadRecords() {
    items_.assign(header_.recordCount, 0);
    if (!ReadAt(regions_.records, items_.data(), items_.size() * 4)) {
        items_.clear();
        return false;
    }
    recordsPreloaded_ = true;
    return true;
}

// Missing records matter only if Load was asked for them; otherwise BeginEntry reads them per
// entry.
bool UberMesh::AreTablesLoaded() const {
    return loaded_ && hasPositions_ && hasUvs_ && hasIndices_ &&
           (recordsPreloaded_ || !withOptionalParts_);
}

bool UberMesh::LoadOptionalParts() {
    if (!loaded_ || file_ == nullptr) {
        return false;
    }
    bool any = false;
    if (!hasUvs_) {
        // The call stands left of || so that it runs even when any is already true. The result
        // tells that some table came back, not that all did.
        any = LoadUvs() || any;
    }
    if (withOptionalParts_ && !recordsPreloaded_) {
        any = LoadRecords() || any;
    }
    if (!hasPositions_) {
        any = LoadPositions() || any;
    }
    if (!hasIndices_) {
        any = LoadPositionIndices() || any;
    }
    return any;
}

void UberMesh::UnloadOptionalParts() {
    if (!stack_.empty() || entry_ != nullptr) {
        return;  // an open entry still reads them
    }
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity. Directory, open file and kept bulk stay, so LoadOptionalParts can refill the
    // tables.
    std::vector<uint32_t>().swap(items_);
    std::vector<TexCoord>().swap(texCoords_);
    std::vector<Vector3d>().swap(positions_);
    std::vector<uint32_t>().swap(packedIndices_);
    indexCount_ = 0;
    recordsPreloaded_ = false;
    hasPositions_ = hasUvs_ = hasIndices_ = false;
}

size_t UberMesh::GetKeptBulkSize(StringRef name) const {
    const auto it = directory_.find(name);
    return it == directory_.end() ? 0 : entries_[it->second].keptBulk.size();
}

// Call this after the mesh system has been released, as EndMapLoad does, because its skinned
// sections point into the block. Unknown names are ignored.
void UberMesh::FreeKeptBulk(StringRef name) {
    const auto it = directory_.find(name);
    if (it != directory_.end()) {
        std::vector<uint8_t>().swap(entries_[it->second].keptBulk);
    }
}

// Keeps names unique, so the destructor asks the factory to release each one once.
void UberMesh::AddLoadedName(StringRef name) {
    for (StringRef n : loadedNames_) {
        if (n == name) {
            return;
        }
    }
    loadedNames_.push_back(name);
}

}  // namespace engine3d
