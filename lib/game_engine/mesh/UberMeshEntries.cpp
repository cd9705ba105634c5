/*
 * Switches the reader from one entry to another and hands out data from the open one. BeginEntry
 * reads the new entry's blocks into local buffers, pushes the current reader state on stack_ and
 * then points the cursors at the new data. EndEntry pops that state, so each successful BeginEntry
 * needs one EndEntry, in reverse order of opening. Main bytes belong to the open entry and go away
 * with it, while bulk bytes stay in the directory entry for the mesh system built from them.
 */
#include "core/diagnostics/Log.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/mesh/UberMeshManager.h"

// Reading the entries of a combined file: opening and closing one (entries
// nest), the checked cursors over its main and bulk blocks, and the timed
// load steps.
namespace engine3d {

void UberMesh::SaveState(ReaderState& state) {
    state.entry = entry_;
    // Moving the vector keeps its buffer in place, so the reader copied on the next line still
    // refers to the same bytes.
    state.mainBytes = std::move(mainBytes_);
    state.main = main_;
    state.bulk = bulk_;
    state.bulkCursor = bulkCursor_;
    state.positionCursor = GetPositionCursor();
    state.itemCursor = GetItemCursor();
    // Preloaded records are one table shared by the whole file and must stay in items_. Otherwise
    // items_ is the outer entry's own block and has to be set aside.
    if (!recordsPreloaded_) {
        state.recordBlock = std::move(items_);
        items_ = {};
    }
    state.limited = limited_;
    state.positionLimit[0] = positionLimit_[0], state.positionLimit[1] = positionLimit_[1];
    state.itemLimit[0] = itemLimit_[0], state.itemLimit[1] = itemLimit_[1];
}

void UberMesh::RestoreState(ReaderState& state) {
    entry_ = state.entry;
    mainBytes_ = std::move(state.mainBytes);
    main_ = state.main;
    bulk_ = state.bulk;
    bulkCursor_ = state.bulkCursor;
    SetCursors(state.positionCursor, state.itemCursor);
    // This test must give the same answer as it did in SaveState, or the outer entry would lose
    // its records. UnloadOptionalParts leaves the flag alone while an entry is open.
    if (!recordsPreloaded_) {
        items_ = std::move(state.recordBlock);
    }
    limited_ = state.limited;
    positionLimit_[0] = state.positionLimit[0], positionLimit_[1] = state.positionLimit[1];
    itemLimit_[0] = state.itemLimit[0], itemLimit_[1] = state.itemLimit[1];
}

bool UberMesh::BeginEntry(StringRef name) {
    const auto it = directory_.find(name);
    // The end entry is in the directory too, but it only marks the totals and has nothing to read.
    if (it == directory_.end() || name == InternName(".")) {
        return false;
    }
    if (!AreTablesLoaded()) {
        // The shared tables were freed at the end of a map load: decoding
        // now would read nothing that belongs to the entry.
        klog::Warning("UberMesh", "BeginEntry", "%s.ubr: tables are not loaded for %s",
                      name_.c_str(), name.c_str());
        return false;
    }
    UberMeshEntry& entry = entries_[it->second];
    bool open = entry_ == &entry;
    for (const ReaderState& state : stack_) {
        open = open || state.entry == &entry;
    }
    if (open) {
        // Its kept block is being read: a second opening would replace it.
        klog::Warning("UberMesh", "BeginEntry", "%s.ubr: entry %s is already open", name_.c_str(),
                      name.c_str());
        return false;
    }
    const UberMeshEntry& next = NextOf(entry);
    // ReadDirectory refused starts that go back, so these differences can't wrap below zero.
    // Offsets 100 and 460 give 360 bytes.
    const size_t bulkBytes = next.bulkOffset - entry.bulkOffset;
    const size_t mainBytes = next.mainOffset - entry.mainOffset;
    const size_t records = next.firstRecord - entry.firstRecord;

    // Everything is read into locals first, so a failed read leaves the current entry and the kept
    // block untouched.
    std::vector<uint8_t> bulk(bulkBytes);
    std::vector<uint8_t> main(mainBytes);
    std::vector<uint32_t> block;
    bool ok = ReadAt(regions_.bulk + entry.bulkOffset, bulk.data(), bulk.size()) &&
              ReadAt(regions_.main + entry.mainOffset, main.data(), main.size());
    if (ok && !recordsPreloaded_) {
        block.resize(records);
        ok = ReadAt(regions_.records + uint64_t(entry.firstRecord) * 4, block.data(), records * 4);
    }
    if (!ok) {
        klog::Error("UberMesh", "BeginEntry", "%s.ubr: entry %s can't be read", name_.c_str(),
                    name.c_str());
        return false;
    }

    stack_.emplace_back();
    SaveState(stack_.back());
    entry_ = &entry;
    // A new block replaces one kept from an earlier load of the entry.
    entry.keptBulk = std::move(bulk);
    bulk_ = &entry.keptBulk;
    bulkCursor_ = 0;
    mainBytes_ = std::move(main);
    main_.Reset(mainBytes_.data(), mainBytes_.size());
    int32_t itemCursor = 0;
    // Records are counted from the start of whichever table holds them. For an entry with records
    // 500 to 620, the cursor starts at 500 with limits 500 and 620 in the preloaded table, but at
    // 0 with limits 0 and 120 in its own block.
    if (recordsPreloaded_) {
        itemCursor = int32_t(entry.firstRecord);
        SetLimits(entry.firstPositionIndex, next.firstPositionIndex, entry.firstRecord,
                  next.firstRecord);
    } else {
        items_ = std::move(block);
        SetLimits(entry.firstPositionIndex, next.firstPositionIndex, 0, int64_t(records));
    }
    SetCursors(int32_t(entry.firstPositionIndex), itemCursor);
    return true;
}

void UberMesh::EndEntry() {
    if (stack_.empty()) {
        return;
    }
    if (entry_ != nullptr) {
        // What is left stays with the entry; skinned sections point into the
        // front of the block, so it only ever shrinks in place.
        if (entry_->keptBulk.empty()) {
            // DropBulk can bring the size to zero with the capacity still allocated; the swap
            // returns that memory.
            std::vector<uint8_t>().swap(entry_->keptBulk);
        }
    }
    RestoreState(stack_.back());
    stack_.pop_back();
}

void UberMesh::LoadStep(int32_t& progress) {
    // The size includes the end entry, which the loop passes without loading but still counts.
    const int32_t size = int32_t(directory_.size());
    if (manager_ != nullptr && loadProgress_ < size) {
        MeshFactory* factory = manager_->GetFactory();
        const uint32_t start = manager_->Now();
        auto it = directory_.begin();
        std::advance(it, loadProgress_);
        const StringRef end = InternName(".");
        // The clock is read before an entry is loaded, so one slow load can overrun the 50 ms. The
        // unsigned subtraction survives a tick wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        while (it != directory_.end() && manager_->Now() - start < kStepMilliseconds) {
            if (it->first != end && (factory == nullptr || !factory->Contains(it->first))) {
                (void)manager_->DemandLoad(it->first);
            }
            ++it;
            // Advances whether or not the load succeeded, so a failing entry is not tried again by
            // later steps.
            ++loadProgress_;
        }
    }
    // Takes off the end entry: with 4 entries the map holds 5 names, and a finished walk reports
    // 4, the value the manager compares with GetEntryCount.
    progress = loadProgress_ > 0 ? loadProgress_ - 1 : 0;
}

// Leaves stack_ and entry_ alone, so it pairs with CloseEntry and not with EndEntry.
void UberMesh::OpenEntry(std::vector<uint8_t> main, std::vector<uint8_t> bulk) {
    mainBytes_ = std::move(main);
    main_.Reset(mainBytes_.data(), mainBytes_.size());
    looseBulk_ = std::move(bulk);
    bulk_ = &looseBulk_;
    bulkCursor_ = 0;
}

void UberMesh::CloseEntry() {
    OpenEntry({}, {});
}

bool UberMesh::ReadString(std::string& value) {
    uint8_t length = 0;
    if (!main_.ReadU8(length)) {
        return false;
    }
    // The NUL is read along with the characters to move past it, then cut off: a length of 5 takes
    // 6 bytes. On failure value keeps its old content.
    std::string text(length + 1u, '\0');
    if (!main_.Read(text.data(), text.size())) {
        return false;
    }
    text.resize(length);
    value = std::move(text);
    return true;
}

const uint8_t* UberMesh::TakeBulk(size_t n) {
    const uint8_t* at = PeekBulk(n);
    if (at != nullptr) {
        bulkCursor_ += n;
    }
    return at;
}

const uint8_t* UberMesh::PeekBulk(size_t n) const {
    // Comparing with what is left, not adding n to the cursor, keeps a huge n from overflowing. An
    // empty block gives null even for n of 0.
    if (bulk_->empty() || n > bulk_->size() - bulkCursor_) {
        return nullptr;
    }
    return bulk_->data() + bulkCursor_;
}

bool UberMesh::DropBulk(size_t n) {
    if (n > bulk_->size() - bulkCursor_) {
        return false;
    }
    // Only bytes behind the cursor move, so pointers from earlier TakeBulk calls stay valid. With
    // 100 bytes and the cursor at 40, dropping 20 moves bytes 60 to 99 down to 40.
    const auto at = bulk_->begin() + std::ptrdiff_t(bulkCursor_);
    bulk_->erase(at, at + std::ptrdiff_t(n));
    return true;
}

size_t UberMesh::GetBulkLeft() const {
    return bulk_->size() - bulkCursor_;
}

void UberMesh::WriteU32(uint32_t value) {
    // Lowest byte first, so 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) {
        build_.push_back(uint8_t(value >> (8 * i)));
    }
}

void UberMesh::WriteBytes(const void* bytes, size_t n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    build_.insert(build_.end(), p, p + n);
}

void UberMesh::WriteString(const std::string& text) {
    // The length has to fit one byte, so longer text is cut: 300 characters become 255, stored in
    // 257 bytes with the length and the NUL. ReadString reads this layout.
    const size_t length = text.size() < 255 ? text.size() : 255;
    build_.push_back(uint8_t(length));
    build_.insert(build_.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    build_.push_back(0);
}

}  // namespace engine3d
