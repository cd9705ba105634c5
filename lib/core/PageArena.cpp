/*
 * Serves requests by advancing next_ through the current block and fetches a new block when the
 * rest is too small; that rest is then abandoned.
 */
#include "core/PageArena.h"

#include <bit>

#include "platform/os/PageMemory.h"

PageArena::PageArena(size_t firstBlockPages, size_t laterBlockPages)
    : firstBlockPages_(firstBlockPages), laterBlockPages_(laterBlockPages) {}

PageArena::~PageArena() {
    ReleaseAll();
}

void* PageArena::Allocate(size_t n) {
    if (static_cast<size_t>(blockEnd_ - next_) >= n && next_ != nullptr) {
        uint8_t* result = next_;
        next_ += n;
        return result;
    }
    size_t size = (blocks_.empty() ? firstBlockPages_ : laterBlockPages_) * kPageSize;
    // The power of two is strictly above n: with 4096-byte blocks, n = 5000 gets 8192 bytes, and
    // so does n = 4096.
    if (size < n + 1) {
        // An oversized request gets a block of its own.
        size = size_t{1} << std::bit_width(n);
    }
    auto* base = static_cast<uint8_t*>(platform::os::AllocatePages(size));
    if (base == nullptr) {
        // Clearing both pointers makes the next call ask the system again; earlier blocks stay
        // valid and listed.
        next_ = nullptr;
        blockEnd_ = nullptr;
        return nullptr;
    }
    blocks_.push_back({base, size});
    next_ = base + n;
    blockEnd_ = base + size;
    return base;
}

void PageArena::ReleaseAll() {
    for (const Block& block : blocks_) {
        platform::os::ReleasePages(block.base, block.size);
    }
    blocks_.clear();
    next_ = nullptr;
    blockEnd_ = nullptr;
}
