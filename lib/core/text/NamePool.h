#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

#include "core/PageArena.h"

// Case-insensitive order of pooled names: ASCII A-Z fold to lower case, bytes
// compare unsigned, a prefix sorts first.
struct NameLess {
    static int Compare(const char* a, const char* b);
    bool operator()(const char* a, const char* b) const { return Compare(a, b) < 0; }
};

// The storage behind the name pool: a sorted table of text pointers in a
// large page reservation, a set of names added since the last compaction and
// the arena that holds every text.
class NameStore {
public:
    // reservedEntries: size of the table's address-space reservation.
    explicit NameStore(size_t reservedEntries = kReservedEntries);
    ~NameStore();
    NameStore(const NameStore&) = delete;
    NameStore& operator=(const NameStore&) = delete;

    const char* Intern(const char* text);
    void Compact();

    const char* const* TableBegin() const { return begin_; }
    size_t TableSize() const { return static_cast<size_t>(end_ - begin_); }
    size_t AddedCount() const { return added_->size(); }

    // 262,144 entries of the table are reserved at creation.
    static constexpr size_t kReservedEntries = 262144;
    static constexpr size_t kCompactThreshold = 1024;
    static constexpr size_t kTextFirstPages = 760;
    static constexpr size_t kTextLaterPages = 16;
    static constexpr size_t kNodeFirstPages = 16;
    static constexpr size_t kNodeLaterPages = 4;

private:
    using AddedSet = std::set<const char*, NameLess, PageArenaAllocator<const char*>>;

    const char** begin_ = nullptr;
    const char** end_ = nullptr;
    const char** committed_ = nullptr;
    const char** reservedEnd_ = nullptr;
    PageArena nodeArena_;
    PageArena textArena_;
    std::unique_ptr<AddedSet> added_;
};

// The process-wide name pool, created by the first interning (its slot in
// the services hub is filled then) and never destroyed.
class NamePool {
public:
    NamePool();
    static NamePool* Instance();

    const char* Intern(const char* text) { return store_->Intern(text); }
    void Compact() { store_->Compact(); }
    NameStore* GetStore() { return store_.get(); }

    // Saved, cleared and restored around interning by some callers; read by
    // nothing.
    uint8_t flag = 0;

private:
    std::unique_ptr<NameStore> store_;
};
