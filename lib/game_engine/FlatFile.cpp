/*
 * Lists the named entries of an archive and gives access to its bytes, whether the archive is a
 * file on disk or a block held in memory. Open must come first: it fills the list from a separate
 * index when there is one, else from the table inside the archive, and then sorts it for Find.
 * Size and ReadAt hide the difference between the two forms, so the parsing code serves both.
 * Entries keep only a name, an offset and a size.
 */
#include "game_engine/FlatFile.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/ByteReader.h"
#include "core/files/FileMemory.h"
#include "game_engine/Engine3dLog.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {

// Puts the low byte first whatever the machine's byte order, and needs no alignment: the bytes 0D
// 00 00 00 give 13.
uint32_t FlatU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A name read from the file: the null name for length 0.
StringRef EntryName(const uint8_t* text, uint32_t length) {
    if (length == 0) {
        return StringRef::NullName();
    }
    // The length bounds the copy, which also supplies the terminator that InternName's C string
    // needs.
    const std::string name(reinterpret_cast<const char*>(text), length);
    return InternName(name.c_str());
}

}  // namespace

FlatFile::FlatFile(StringRef name, std::string path) : name_(name), path_(std::move(path)) {
    handle_.Install(this, HandleTag::FlatFile);
}

// Takes over both buffers and parses nothing; the list stays empty until Open. An empty index
// buffer means the archive's own table is used.
FlatFile::FlatFile(StringRef name, std::vector<uint8_t> archive, std::vector<uint8_t> index)
    : name_(name), heldForm_(true), held_(std::move(archive)), heldIndex_(std::move(index)) {
    handle_.Install(this, HandleTag::FlatFile);
}

FlatFile::~FlatFile() {
    Close();
}

void FlatFile::Close() {
    memory_.reset();
    entries_.clear();
    // A held archive is closed once all it lists is loaded: its memory goes.
    std::vector<uint8_t>().swap(held_);
    // Swapping with a temporary frees the storage, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(heldIndex_);
}

// Replaces the last four characters whatever they are, so it expects a dot and three letters:
// "pack.dat" becomes "pack.fdx". A shorter name comes back unchanged.
std::string FlatFile::IndexNameOf(std::string archive) {
    if (archive.size() >= 4) {
        archive.replace(archive.size() - 4, 4, ".fdx");
    }
    return archive;
}

std::string FlatFile::GetIndexFileName() const {
    return IndexNameOf(path_);
}

// Returns the number of entries kept, 0 when nothing could be read. A held archive that has been
// closed also gives 0, since its bytes are gone.
uint32_t FlatFile::Open(int mode) {
    // Opening again starts from an empty list; a held archive is not closed,
    // since Close would free its bytes.
    entries_.clear();
    if (!heldForm_) {
        Close();
        memory_ = std::make_unique<FileMemory>(path_.c_str(), mode);
    }
    // An index that is found decides the list even when it is damaged or empty; the table is read
    // only when there is none.
    if (!ReadIndex()) {
        ReadTable();
    }
    Sort();
    return uint32_t(entries_.size());
}

bool FlatFile::ReadIndex() {
    if (heldForm_) {
        if (heldIndex_.empty()) {
            return false;
        }
        ReadIndexEntries(heldIndex_.data(), heldIndex_.size());
        return true;
    }
    // With under four characters the index name would equal the archive's own, and the archive
    // would be parsed as its index.
    if (path_.size() < 4) {
        return false;
    }
    platform::os::MappedFile index;
    const auto found = platform::os::FindPathNoCase(GetIndexFileName());
    if (!found || !index.Open(*found)) {
        return false;
    }
    ReadIndexEntries(index.Data(), index.Size());
    return true;
}

void FlatFile::ReadIndexEntries(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    const uint64_t archive = Size();
    uint32_t count = 0;
    (void)reader.ReadU32(count);
    // Each entry takes at least 13 bytes: a count beyond that is a lie.
    const char* fault = nullptr;
    // This only notes the fault. The loop still keeps the entries that are really there.
    if (uint64_t(count) * 13 > reader.GetBytesLeft()) {
        fault = "more entries than the index holds";
    }
    for (uint32_t i = 0; i < count && reader.GetBytesLeft() > 0; ++i) {
        uint32_t length = 0, offset = 0, size = 0;
        // After the length come the name, one terminator byte, and 4 bytes each for offset and
        // size. Checking them together means the two reads below cannot run short.
        if (!reader.ReadU32(length) || length > kMaxNameLength ||
            reader.GetBytesLeft() < size_t(length) + 1 + 8) {
            fault = "entry cut short or name too long";
            break;
        }
        const StringRef name = EntryName(reader.GetCursor(), length);
        ByteReader rest(reader.GetCursor() + length + 1, reader.GetBytesLeft() - length - 1);
        reader = rest;
        (void)reader.ReadU32(offset);
        (void)reader.ReadU32(size);
        // The sum is made in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32
        // bits and pass. A bad entry is skipped, not the rest, because the next one's place does
        // not depend on it.
        if (uint64_t(offset) + size > archive) {
            fault = "entry outside the archive";
            continue;
        }
        entries_.push_back({name, offset, size});
    }
    if (fault != nullptr) {
        Engine3dLog("FlatFile::Open: %s: index %s, %u entries kept\n", Label(), fault,
                    uint32_t(entries_.size()));
    }
}

void FlatFile::ReadTable() {
    const uint32_t fileSize = Size();
    if (fileSize < kHeaderSize) {
        return;
    }
    // Without the "FLAT" mark and the words 1 and 0 after it, the list stays empty and nothing is
    // logged.
    const uint8_t* header = ReadAt(0, kHeaderSize);
    if (header == nullptr || std::memcmp(header, "FLAT", 4) != 0 || FlatU32(header + 4) != 1 ||
        FlatU32(header + 8) != 0) {
        return;
    }
    const uint32_t count = FlatU32(header + 12);
    const char* fault = nullptr;
    // The smallest entry is 8 bytes: a length of 0 and a size, with no name or terminator.
    if (uint64_t(count) * 8 > fileSize - kHeaderSize) {
        fault = "more entries than the file holds";
    }
    uint64_t position = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // The head is read by its own fields, so an entry near the end of the
        // file still reads.
        if (position + 4 > fileSize) {
            fault = "table cut short";
            break;
        }
        const uint32_t length = FlatU32(ReadAt(uint32_t(position), 4));
        // Unlike in the index, an empty name has no terminator here. A length of 3 takes 4 bytes,
        // so the head is 4 + 4 + 4 = 12 bytes and the data starts 12 past the entry.
        const uint64_t nameBytes = length == 0 ? 0 : uint64_t(length) + 1;
        if (length > kMaxNameLength || position + 4 + nameBytes + 4 > fileSize) {
            fault = "entry cut short or name too long";
            break;
        }
        const uint32_t headBytes = uint32_t(4 + nameBytes + 4);
        const uint8_t* head = ReadAt(uint32_t(position), headBytes);
        if (head == nullptr) {
            fault = "entry unreadable";
            break;
        }
        const StringRef name = EntryName(head + 4, length);
        const uint32_t size = FlatU32(head + 4 + nameBytes);
        const uint64_t data = position + headBytes;
        // Reading stops here, since the next entry is found by stepping over this one's data and a
        // bad size would lose the place.
        if (data + size > fileSize) {
            fault = "entry outside the archive";
            break;
        }
        entries_.push_back({name, uint32_t(data), size});
        position = data + size;
    }
    if (fault != nullptr) {
        Engine3dLog("FlatFile::Open: %s: table %s, %u entries kept\n", Label(), fault,
                    uint32_t(entries_.size()));
    }
}

// Orders by the address of the interned text, highest first, not by alphabet. Stability keeps
// entries of one name in file order, so Find returns the first listed.
void FlatFile::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return std::greater<const char*>()(a.name.c_str(), b.name.c_str());
    });
}

const FlatFile::Entry* FlatFile::Find(StringRef name) const {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), name, [](const Entry& e, StringRef n) {
            // Must stay the same comparison as in Sort, or the binary search misses entries.
            return std::greater<const char*>()(e.name.c_str(), n.c_str());
        });
    return it != entries_.end() && it->name == name ? &*it : nullptr;
}

uint32_t FlatFile::Size() const {
    if (heldForm_) {
        return uint32_t(held_.size());
    }
    return memory_ != nullptr ? memory_->GetSize() : 0;
}

const uint8_t* FlatFile::ReadAt(uint32_t offset, uint32_t size) {
    // Every read passes this range check, widened to 64 bits so that a large offset cannot wrap.
    if (uint64_t(offset) + size > Size()) {
        return nullptr;
    }
    if (heldForm_) {
        return held_.data() + offset;
    }
    // A read of 0 bytes at offset 0 passes the range check even with no file open.
    if (memory_ == nullptr) {
        return nullptr;
    }
    // A streamed file fetches just the range asked for; other modes point into the data already in
    // memory.
    if (memory_->GetMode() == FileMemory::kStreamed) {
        return memory_->ReadRange(offset, size);
    }
    return memory_->GetData() != nullptr ? memory_->GetData() + offset : nullptr;
}

// A held archive has no path, so log lines give its name.
const char* FlatFile::Label() const {
    return heldForm_ ? name_.c_str() : path_.c_str();
}

}  // namespace engine3d
