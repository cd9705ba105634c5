/*
 * Interns names so that texts equal but for ASCII case share one pointer. Intern searches a sorted
 * array, then a tree of names added since the last compaction, and only then copies the text into
 * an arena. Compact merges the tree into the array without moving any text, so pointers already
 * handed out stay valid. InternName stands in front of the store and answers null and empty names
 * with two static texts of its own.
 */
#include "core/text/NamePool.h"

#include <cstring>
#include <iterator>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/text/StringRef.h"
#include "platform/os/PageMemory.h"
#include "platform/os/Process.h"

namespace {
namespace FILE_LOCAL {
// IsNull and IsEmpty compare addresses, not characters, so null and empty names must come from
// these two arrays.
const char kNullText[] = "null";
const char kEmptyText[] = "";

inline unsigned char FoldName(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
}  // namespace FILE_LOCAL
}  // namespace

int NameLess::Compare(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const unsigned char cx = FILE_LOCAL::FoldName(*x);
        const unsigned char cy = FILE_LOCAL::FoldName(*y);
        if (cx != cy) {
            return cx < cy ? -1 : 1;
        }
        if (cx == 0) {
            return 0;
        }
    }
}

NameStore::NameStore(size_t reservedEntries)
    : nodeArena_(kNodeFirstPages, kNodeLaterPages), textArena_(kTextFirstPages, kTextLaterPages) {
    // If the reservation is refused, all four table pointers are null; names then gather in the
    // set until Compact allocates a region.
    void* reservation = platform::os::ReservePages(reservedEntries * sizeof(const char*));
    begin_ = static_cast<const char**>(reservation);
    end_ = begin_;
    committed_ = begin_;
    reservedEnd_ = begin_ == nullptr ? nullptr : begin_ + reservedEntries;
    added_ = std::make_unique<AddedSet>(NameLess(), PageArenaAllocator<const char*>(&nodeArena_));
}

NameStore::~NameStore() {
    added_.reset();
    if (begin_ != nullptr) {
        platform::os::ReleasePages(
            begin_, static_cast<size_t>(reservedEnd_ - begin_) * sizeof(const char*));
    }
}

// Returns the pooled pointer, or null when memory runs out. The first spelling stays: after "Ams",
// interning "AMS" returns the pointer to "Ams".
const char* NameStore::Intern(const char* text) {
    // Lower bound in the sorted table.
    const char** first = begin_;
    size_t count = TableSize();
    while (count > 0) {
        const size_t half = count / 2;
        if (NameLess::Compare(first[half], text) < 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (first != end_ && NameLess::Compare(*first, text) == 0) {
        return *first;
    }
    auto found = added_->find(text);
    if (found != added_->end()) {
        return *found;
    }
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(textArena_.Allocate(length + 1));
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, text, length + 1);
    try {
        // The set keeps the arena copy, because the caller's text may not outlive the call.
        added_->insert(copy);
    } catch (const std::bad_alloc&) {
        // The node block was refused; the text stays unpooled in the arena.
        return nullptr;
    }
    return copy;
}

// At 1024 added names nothing happens; the 1025th makes the next call merge.
void NameStore::Compact() {
    const size_t added = added_->size();
    if (added <= kCompactThreshold) {
        return;
    }
    const size_t existing = TableSize();
    constexpr size_t kEntry = sizeof(const char*);
    if (begin_ != nullptr && end_ + added < reservedEnd_) {
        if (end_ + added > committed_) {
            const size_t missing = static_cast<size_t>(end_ + added - committed_);
            // Whole pages are committed, so committed_ can run ahead of the need: with 4096-byte
            // pages and 8-byte pointers, 1100 missing entries take three pages and commit 1536.
            const size_t bytes = platform::os::RoundUpToPages(missing * kEntry);
            if (!platform::os::CommitPages(committed_, bytes)) {
                platform::os::ExitProcess(80);
            }
            committed_ += bytes / kEntry;
        }
    } else {
        // The new region has no spare room, so the next merge ends up in this branch again.
        const size_t entries = existing + added;
        const size_t bytes = platform::os::RoundUpToPages(entries * kEntry);
        auto* region = static_cast<const char**>(platform::os::AllocatePages(bytes));
        if (region == nullptr) {
            platform::os::ExitProcess(80);
        }
        if (existing > 0) {
            std::memcpy(region, begin_, existing * kEntry);
        }
        if (begin_ != nullptr) {
            const size_t oldBytes = static_cast<size_t>(reservedEnd_ - begin_) * kEntry;
            platform::os::DecommitPages(begin_, oldBytes);
            platform::os::ReleasePages(begin_, oldBytes);
        }
        begin_ = region;
        end_ = region + existing;
        committed_ = region + entries;
        reservedEnd_ = region + entries;
    }

    // Merge from the back: the greater of the two remaining tails moves up.
    const char** tableTail = end_;  // one past the greatest unplaced table entry
    const char** slot = begin_ + existing + added;
    auto setTail = added_->end();
    // Filling from the back is safe in place, since slot stays ahead of tableTail by the number of
    // set entries left. Table {b, d} and set {a, c} are placed as d, c, b, a. Once the set is used
    // up, the remaining table entries already stand where they belong.
    while (setTail != added_->begin()) {
        auto previous = std::prev(setTail);
        if (tableTail != begin_ && NameLess::Compare(tableTail[-1], *previous) > 0) {
            *--slot = *--tableTail;
        } else {
            *--slot = *previous;
            setTail = previous;
        }
    }
    end_ = begin_ + existing + added;

    // The set's nodes live in nodeArena_, so the set must be destroyed before the arena is
    // released and built anew afterwards. The texts are in the other arena and stay.
    added_.reset();
    nodeArena_.ReleaseAll();
    added_ = std::make_unique<AddedSet>(NameLess(), PageArenaAllocator<const char*>(&nodeArena_));
}

NamePool::NamePool() : store_(std::make_unique<NameStore>()) {}

NamePool* NamePool::Instance() {
    if (NamePool* pool = Services::Get<NamePool>()) {
        return pool;
    }
    // Names are raw pointers into the pool, held by static objects too, which
    // outlive every service: the hub keeps the pool in its slot but never
    // destroys it, ShutDown included.
    auto* pool = std::make_unique<NamePool>().release();
    Services::Register(pool);
    return pool;
}

// Takes the static text directly, so a default name does not create the pool.
StringRef::StringRef() : text_(FILE_LOCAL::kNullText) {}

StringRef::StringRef(const char* text) : text_(InternName(text).text_) {}

bool StringRef::IsNull() const {
    return text_ == FILE_LOCAL::kNullText;
}

bool StringRef::IsEmpty() const {
    return text_ == FILE_LOCAL::kEmptyText;
}

StringRef StringRef::FromPooled(const char* pooled) {
    return StringRef(pooled, PooledTag{});
}

StringRef StringRef::NullName() {
    return StringRef(FILE_LOCAL::kNullText, PooledTag{});
}

StringRef StringRef::EmptyName() {
    return StringRef(FILE_LOCAL::kEmptyText, PooledTag{});
}

// The word "null" in any case counts as a null pointer: "NULL" gives a name whose IsNull is true.
StringRef InternName(const char* text) {
    NamePool* pool = NamePool::Instance();
    if (text == nullptr || NameLess::Compare(text, "null") == 0) {
        return StringRef::NullName();
    }
    if (text[0] == '\0') {
        return StringRef::EmptyName();
    }
    return StringRef::FromPooled(pool->Intern(text));
}
