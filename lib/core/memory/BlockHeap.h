#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/memory/Arena.h"

// Carves the arena into blocks.  Requests up to 512 bytes are served as
// power-of-two fragments (8 to 512 bytes) of 1024-byte blocks; larger requests
// as runs of whole blocks, first-fit from a roving start over an address-ordered
// circular list of free runs.  Freed neighbours merge, and a free tail of eight
// blocks or more goes back to the arena.
//
// Blocks are numbered from 1 upwards from the first info table.  Free fragments
// hold their list links in their first 8 bytes as two 32-bit offsets from that
// base (plus one, so 0 means none), which keeps the smallest fragment at 8 bytes
// on a 64-bit build.
class BlockHeap {
public:
    static constexpr size_t kBlockSize = 1024;
    static constexpr uint32_t kInitialHeapSize = 4096;
    static constexpr int kMinFragmentLog = 3;
    static constexpr int kMaxFragmentLog = 9;
    static constexpr uint32_t kFinalFreeBlocks = 8;

    // One entry of the info table: a busy run {0, blocks}, a fragmented block
    // {log2 size, free fragments, index of one free fragment} or the first
    // block of a free run {blocks, next run, previous run}.
    struct BlockInfo {
        uint32_t word[3];
    };

    explicit BlockHeap(Arena& arena) : arena_(arena) {}
    BlockHeap(const BlockHeap&) = delete;
    BlockHeap& operator=(const BlockHeap&) = delete;

    // At least size bytes of the arena, or null when it can't supply them.
    void* Alloc(size_t size);
    // Takes back an address answered by Alloc; null is ignored.
    void Free(void* address);
    // Takes size more bytes from the arena, growing the info table when the new
    // memory lies beyond it.
    void* MoreCore(size_t size);

    // Inspection.
    bool Initialised() const { return initialised_; }
    uint32_t HeapSize() const { return heapSize_; }
    uint32_t HeapLimit() const { return heapLimit_; }
    uint32_t HeapIndex() const { return heapIndex_; }
    uint32_t FragmentBlocks(int log) const { return fragmentBlocks_[log]; }
    size_t FreeFragments(int log) const;
    uint32_t BlockNumber(const void* address) const;
    const BlockInfo& Info(uint32_t block) const { return info_[block]; }
    // The free runs {first block, blocks} in list order.
    std::vector<std::pair<uint32_t, uint32_t>> FreeRuns() const;

private:
    void* Take(size_t size);
    uint8_t* AlignedTake(size_t size);
    bool Initialise();
    void* AllocFragment(int log);
    void* AllocBlocks(size_t blocks);
    void FreeBlocks(uint32_t block);
    void FreeFragment(uint8_t* address, uint32_t block, int log);

    uint8_t* BlockAddress(uint32_t block) const {
        return heapBase_ + static_cast<size_t>(block - 1) * kBlockSize;
    }
    uint32_t Link(const uint8_t* p) const {
        return p == nullptr ? 0 : static_cast<uint32_t>(p - heapBase_) + 1;
    }
    uint8_t* Address(uint32_t link) const { return link == 0 ? nullptr : heapBase_ + (link - 1); }
    uint32_t NextOf(const uint8_t* fragment) const;
    uint32_t PrevOf(const uint8_t* fragment) const;
    void SetNext(uint8_t* fragment, uint32_t link);
    void SetPrev(uint8_t* fragment, uint32_t link);
    // Sets the next link of the element that a prev link names (0: the list head).
    void SetNextOfPrev(int log, uint32_t prevLink, uint32_t link);

    Arena& arena_;
    bool initialised_ = false;
    uint8_t* heapBase_ = nullptr;
    BlockInfo* info_ = nullptr;
    uint32_t heapSize_ = 0;
    uint32_t heapIndex_ = 0;
    uint32_t heapLimit_ = 0;
    uint32_t fragmentLists_[kMaxFragmentLog + 1] = {};
    uint32_t fragmentBlocks_[kMaxFragmentLog + 1] = {};
};
