#pragma once
#include <cstddef>
#include <cstdint>

// The engine arena: one region taken from the system at start, handed out from
// its low end by moving a break pointer.  Only the block heap takes from it.
class Arena {
public:
    Arena() = default;
    // Lifts any sanitizer marks from the region; the region itself belongs to
    // whoever handed it over.
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Makes the region the arena (null: none); nothing of it is used afterwards.
    void ArenaSetRegion(void* base, size_t size);

    // Moves the end of the used part by delta bytes and answers the old end, or
    // null (changing nothing) when the move would leave the region.  A delta of
    // 0 answers the current end.
    void* ArenaExtend(ptrdiff_t delta);

    // Bytes handed out so far from the start of the region.
    size_t ArenaUsed() const { return used_; }

    uint8_t* Base() const { return base_; }
    size_t Size() const { return size_; }

private:
    // Keeps the sanitizer's poison a stretch ahead of the break.
    void PoisonAhead();

    uint8_t* base_ = nullptr;
    size_t size_ = 0;
    size_t used_ = 0;
    // Bytes from the start marked for the sanitizer (always at least used_).
    size_t poisoned_ = 0;
};
