/*
 * Serves requests from Alloc through Take, which rounds them up to a power-of-two fragment or to
 * whole blocks; MoreCore goes to the arena when no listed free memory fits. The info table holds
 * the state of the blocks, and its entry 0 is the sentinel of the circular free-run list, with
 * size 0 and links to the lowest and highest runs. Free reads the entry of an address's block to
 * choose between returning a fragment and merging a run. MoreCore can move the table, so entries
 * must be looked up afresh after any call that may reach it.
 */
#include "core/memory/BlockHeap.h"

#include "core/FileLocal.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BLOCKHEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define BLOCKHEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define BLOCKHEAP_POISON(p, n) ((void)(p), (void)(n))
#define BLOCKHEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Under AddressSanitizer the arena is poisoned except for the info tables, the
// caller's bytes of every block handed out and the link words of free
// fragments, so overruns and uses after release inside the arena are reported.

namespace {
namespace FILE_LOCAL {
// Word names of a free-run entry, a busy entry and a fragmented entry.
constexpr int kFreeSize = 0;
constexpr int kFreeNext = 1;
constexpr int kFreePrev = 2;
// Word 0 is a size in a free run but a type in a busy entry, so a 5 there can mean five free
// blocks or 32-byte fragments. The entry alone doesn't tell which; being on the free-run list
// does.
constexpr int kType = 0;
constexpr int kBusySize = 1;
constexpr int kFragFree = 1;
constexpr int kFragFirst = 2;
}  // namespace FILE_LOCAL
}  // namespace

// The link is copied as bytes because it lies in the fragment's own storage, which the caller used
// for other data before release.
uint32_t BlockHeap::NextOf(const uint8_t* fragment) const {
    uint32_t v;
    std::memcpy(&v, fragment, 4);
    return v;
}

uint32_t BlockHeap::PrevOf(const uint8_t* fragment) const {
    uint32_t v;
    std::memcpy(&v, fragment + 4, 4);
    return v;
}

void BlockHeap::SetNext(uint8_t* fragment, uint32_t link) {
    std::memcpy(fragment, &link, 4);
}

void BlockHeap::SetPrev(uint8_t* fragment, uint32_t link) {
    std::memcpy(fragment + 4, &link, 4);
}

void BlockHeap::SetNextOfPrev(int log, uint32_t prevLink, uint32_t link) {
    if (prevLink == 0) {
        fragmentLists_[log] = link;
    } else {
        SetNext(Address(prevLink), link);
    }
}

// The address must not lie below heapBase_, since the offset is unsigned. Offset 0 gives block 1
// and offset 2500 gives block 3; number 0 stays free for the sentinel.
uint32_t BlockHeap::BlockNumber(const void* address) const {
    const size_t offset = static_cast<size_t>(static_cast<const uint8_t*>(address) - heapBase_);
    return static_cast<uint32_t>(offset / kBlockSize + 1);
}

// Answers size bytes that start on a block boundary of the address itself, or null with the break
// where it was. If the old end is 100 bytes past a boundary, a second extension takes the 924-byte
// gap and the result moves up by as much.
uint8_t* BlockHeap::AlignedTake(size_t size) {
    if (size > static_cast<size_t>(PTRDIFF_MAX)) {
        return nullptr;
    }
    auto* r = static_cast<uint8_t*>(arena_.ArenaExtend(static_cast<ptrdiff_t>(size)));
    if (r == nullptr) {
        return nullptr;
    }
    const size_t adjust = reinterpret_cast<uintptr_t>(r) % kBlockSize;
    if (adjust != 0) {
        const size_t gap = kBlockSize - adjust;
        if (arena_.ArenaExtend(static_cast<ptrdiff_t>(gap)) == nullptr) {
            arena_.ArenaExtend(-static_cast<ptrdiff_t>(size));
            return nullptr;
        }
        r += gap;
    }
    return r;
}

bool BlockHeap::Initialise() {
    uint8_t* table = AlignedTake(kInitialHeapSize * sizeof(BlockInfo));
    if (table == nullptr) {
        return false;
    }
    heapSize_ = kInitialHeapSize;
    BLOCKHEAP_UNPOISON(table, kInitialHeapSize * sizeof(BlockInfo));
    info_ = reinterpret_cast<BlockInfo*>(table);
    // Zeroing makes entry 0 an empty circular list: size 0, next and previous both 0.
    std::memset(info_, 0, heapSize_ * sizeof(BlockInfo));
    heapIndex_ = 0;
    // The table is itself the first memory of the heap, so it occupies blocks 1 to 48 (4096
    // entries of 12 bytes).
    heapBase_ = table;
    initialised_ = true;
    return true;
}

void* BlockHeap::Alloc(size_t size) {
    void* p = Take(size);
    if (p != nullptr) {
        // Only the bytes asked for are opened, not the rounded size, so a write to byte 100 of a
        // 100-byte request is reported although its fragment has 128.
        BLOCKHEAP_UNPOISON(p, size);
    }
    return p;
}

void* BlockHeap::Take(size_t size) {
    if (!initialised_ && !Initialise()) {
        return nullptr;
    }
    if (size == 0) {
        return nullptr;
    }
    // A free fragment must hold two 4-byte links. This also keeps the log at 3 or more, so a
    // fragmented block never carries type 0, which marks whole blocks.
    if (size < 8) {
        size = 8;
    }
    if (size <= (size_t{1} << kMaxFragmentLog)) {
        int log = 0;
        // Counts the bits of size - 1, which is the base-2 logarithm rounded up: 100 gives 7 (128
        // bytes), while 512 gives exactly 9.
        for (size_t s = size - 1; s != 0; s >>= 1) {
            ++log;
        }
        return AllocFragment(log);
    }
    // Dividing first avoids the overflow that adding kBlockSize - 1 to a huge size would cause.
    const size_t blocks = size / kBlockSize + (size % kBlockSize != 0 ? 1 : 0);
    if (blocks > arena_.Size() / kBlockSize + 1) {
        return nullptr;
    }
    return AllocBlocks(blocks);
}

// Pops the head of the size's list, or splits a new block when the list is empty. The free
// fragments of one block stay next to each other in the list, and word kFragFirst names the first
// of them; FreeFragment depends on both.
void* BlockHeap::AllocFragment(int log) {
    using namespace FILE_LOCAL;
    if (fragmentLists_[log] != 0) {
        uint8_t* f = Address(fragmentLists_[log]);
        const uint32_t next = NextOf(f);
        fragmentLists_[log] = next;
        if (next != 0) {
            SetPrev(Address(next), 0);
        }
        BlockInfo& entry = info_[BlockNumber(f)];
        // While the block still has free fragments, the next list element belongs to it and
        // becomes its first. At zero the index goes stale, and FreeFragment sets it again.
        if (--entry.word[kFragFree] != 0) {
            const size_t offset = static_cast<size_t>(Address(next) - heapBase_);
            entry.word[kFragFirst] = static_cast<uint32_t>((offset % kBlockSize) >> log);
        }
        return f;
    }
    auto* block = static_cast<uint8_t*>(Take(kBlockSize));
    if (block == nullptr) {
        return nullptr;
    }
    BLOCKHEAP_POISON(block, kBlockSize);
    ++fragmentBlocks_[log];
    const uint32_t perBlock = static_cast<uint32_t>(kBlockSize >> log);
    // Fragment 0 goes to the caller and the others are pushed one by one at the head. With
    // 128-byte fragments, 7 are listed in the order 7 to 1, so the block's first is perBlock - 1.
    for (uint32_t i = 1; i < perBlock; ++i) {
        uint8_t* f = block + (static_cast<size_t>(i) << log);
        BLOCKHEAP_UNPOISON(f, 8);
        const uint32_t head = fragmentLists_[log];
        SetNext(f, head);
        SetPrev(f, 0);
        fragmentLists_[log] = Link(f);
        if (head != 0) {
            SetPrev(Address(head), Link(f));
        }
    }
    // Looked up only now, because Take may have moved the table.
    BlockInfo& entry = info_[BlockNumber(block)];
    entry.word[kType] = static_cast<uint32_t>(log);
    entry.word[kFragFree] = perBlock - 1;
    entry.word[kFragFirst] = perBlock - 1;
    return block;
}

// Searches once round the list from heapIndex_. The sentinel's size 0 never satisfies a request,
// so the search passes over it like a run that is too small.
void* BlockHeap::AllocBlocks(size_t wanted) {
    using namespace FILE_LOCAL;
    const auto blocks = static_cast<uint32_t>(wanted);
    uint32_t start = heapIndex_;
    uint32_t block = start;
    while (info_[block].word[kFreeSize] < blocks) {
        block = info_[block].word[kFreeNext];
        if (block != start) {
            continue;
        }
        // No free run fits.  When the last free run ends at the arena's end,
        // extend it by the missing blocks only; otherwise take fresh memory.
        block = info_[0].word[kFreePrev];
        const uint32_t lastBlocks = info_[block].word[kFreeSize];
        // The break must stand exactly at the run's end for the new blocks to join it. With an
        // empty list block and lastBlocks are both 0, which the heapLimit_ test keeps from
        // matching before any memory was taken.
        if (heapLimit_ != 0 && block + lastBlocks == heapLimit_ &&
            arena_.ArenaExtend(0) == BlockAddress(block + lastBlocks) &&
            MoreCore(static_cast<size_t>(blocks - lastBlocks) * kBlockSize) != nullptr) {
            // The table may have moved and its old space merged into the last run.
            block = info_[0].word[kFreePrev];
            info_[block].word[kFreeSize] += blocks - lastBlocks;
            start = block;
            continue;
        }
        auto* fresh = static_cast<uint8_t*>(MoreCore(static_cast<size_t>(blocks) * kBlockSize));
        if (fresh == nullptr) {
            return nullptr;
        }
        BlockInfo& entry = info_[BlockNumber(fresh)];
        entry.word[kType] = 0;
        entry.word[kBusySize] = blocks;
        return fresh;
    }
    BlockInfo& run = info_[block];
    // Both links are read before the entry is rewritten as busy, since the busy size shares word 1
    // with the next link.
    const uint32_t next = run.word[kFreeNext];
    const uint32_t prev = run.word[kFreePrev];
    // The front is handed out and the remainder takes over the run's place in the list. Taking 3
    // blocks from a run of 10 at block 50 leaves 7 at block 53, where the next search starts.
    if (run.word[kFreeSize] > blocks) {
        const uint32_t rest = block + blocks;
        info_[rest].word[kFreeSize] = run.word[kFreeSize] - blocks;
        info_[rest].word[kFreeNext] = next;
        info_[rest].word[kFreePrev] = prev;
        info_[prev].word[kFreeNext] = rest;
        info_[next].word[kFreePrev] = rest;
        heapIndex_ = rest;
    } else {
        info_[next].word[kFreePrev] = prev;
        info_[prev].word[kFreeNext] = next;
        heapIndex_ = next;
    }
    run.word[kType] = 0;
    run.word[kBusySize] = blocks;
    return BlockAddress(block);
}

void BlockHeap::Free(void* address) {
    using namespace FILE_LOCAL;
    if (address == nullptr) {
        return;
    }
    auto* p = static_cast<uint8_t*>(address);
    // Only the first entry of a busy run is filled in, so the address must be the one that Alloc
    // answered.
    const uint32_t block = BlockNumber(p);
    const uint32_t type = info_[block].word[kType];
    if (type == 0) {
        FreeBlocks(block);
    } else {
        FreeFragment(p, block, static_cast<int>(type));
    }
}

// Puts a busy run back into the address-ordered list, joins it with free neighbours on either side
// and may hand the tail to the arena. The entry must hold type 0 and its block count beforehand.
void BlockHeap::FreeBlocks(uint32_t block) {
    using namespace FILE_LOCAL;
    BLOCKHEAP_POISON(BlockAddress(block),
                     static_cast<size_t>(info_[block].word[kBusySize]) * kBlockSize);
    // Find the free run in front of the block (0 when there is none).
    uint32_t i = heapIndex_;
    // Both walks stop at the sentinel at the latest. Running forward off the end gives i = 0,
    // whose previous link is the highest run, so the step back is right there too.
    if (i > block) {
        while (i > block) {
            i = info_[i].word[kFreePrev];
        }
    } else {
        do {
            i = info_[i].word[kFreeNext];
        } while (i > 0 && i < block);
        i = info_[i].word[kFreePrev];
    }
    if (i != 0 && block == i + info_[i].word[kFreeSize]) {
        info_[i].word[kFreeSize] += info_[block].word[kBusySize];
        block = i;
    } else {
        BlockInfo& entry = info_[block];
        // The size moves to word 0 first, because the next link then overwrites the word it came
        // from.
        entry.word[kFreeSize] = entry.word[kBusySize];
        entry.word[kFreeNext] = info_[i].word[kFreeNext];
        entry.word[kFreePrev] = i;
        info_[i].word[kFreeNext] = block;
        info_[entry.word[kFreeNext]].word[kFreePrev] = block;
    }
    BlockInfo& run = info_[block];
    const uint32_t next = run.word[kFreeNext];
    if (next != 0 && block + run.word[kFreeSize] == next) {
        run.word[kFreeSize] += info_[next].word[kFreeSize];
        run.word[kFreeNext] = info_[next].word[kFreeNext];
        info_[run.word[kFreeNext]].word[kFreePrev] = block;
    }
    const uint32_t blocks = run.word[kFreeSize];
    // Comparing the break as well matters after the table has grown: the new table lies beyond
    // heapLimit_, and lowering the break would then cut into it.
    if (blocks >= kFinalFreeBlocks && block + blocks == heapLimit_ &&
        arena_.ArenaExtend(0) == BlockAddress(block + blocks)) {
        heapLimit_ -= blocks;
        arena_.ArenaExtend(-static_cast<ptrdiff_t>(static_cast<size_t>(blocks) * kBlockSize));
        info_[run.word[kFreePrev]].word[kFreeNext] = run.word[kFreeNext];
        info_[run.word[kFreeNext]].word[kFreePrev] = run.word[kFreePrev];
        // The run has left the list, so the search start moves to its predecessor, possibly the
        // sentinel.
        block = run.word[kFreePrev];
    }
    heapIndex_ = block;
}

void BlockHeap::FreeFragment(uint8_t* address, uint32_t block, int log) {
    using namespace FILE_LOCAL;
    BlockInfo& entry = info_[block];
    const uint32_t perBlock = static_cast<uint32_t>(kBlockSize >> log);
    uint8_t* first = BlockAddress(block) + (static_cast<size_t>(entry.word[kFragFirst]) << log);
    // The last block of a size stays split even when wholly free; its fragment then takes the next
    // branch.
    if (entry.word[kFragFree] == perBlock - 1 && fragmentBlocks_[log] >= 2) {
        // Every other fragment of the block is free: drop the block's run of
        // free fragments from the list and give the whole block back.
        --fragmentBlocks_[log];
        // Walks past the block's listed fragments, 7 steps for 128-byte ones, to the first element
        // of another block. The address being freed isn't in the list, hence perBlock - 1.
        uint32_t after = Link(first);
        for (uint32_t n = 0; n < perBlock - 1; ++n) {
            after = NextOf(Address(after));
        }
        const uint32_t before = PrevOf(first);
        SetNextOfPrev(log, before, after);
        if (after != 0) {
            SetPrev(Address(after), before);
        }
        entry.word[kType] = 0;
        entry.word[kBusySize] = 1;
        FreeBlocks(block);
    } else if (entry.word[kFragFree] != 0) {
        BLOCKHEAP_POISON(address, size_t{1} << log);
        BLOCKHEAP_UNPOISON(address, 8);
        // Inserting right behind the block's first fragment keeps its run unbroken and kFragFirst
        // valid.
        const uint32_t next = NextOf(first);
        SetNext(address, next);
        SetPrev(address, Link(first));
        SetNext(first, Link(address));
        if (next != 0) {
            SetPrev(Address(next), Link(address));
        }
        ++entry.word[kFragFree];
    } else {
        BLOCKHEAP_POISON(address, size_t{1} << log);
        BLOCKHEAP_UNPOISON(address, 8);
        // The block was fully used and had nothing in the list, so it starts a new run at the
        // head.
        entry.word[kFragFree] = 1;
        const size_t offset = static_cast<size_t>(address - heapBase_);
        entry.word[kFragFirst] = static_cast<uint32_t>((offset % kBlockSize) >> log);
        const uint32_t head = fragmentLists_[log];
        SetNext(address, head);
        SetPrev(address, 0);
        fragmentLists_[log] = Link(address);
        if (head != 0) {
            SetPrev(Address(head), Link(address));
        }
    }
}

void* BlockHeap::MoreCore(size_t size) {
    using namespace FILE_LOCAL;
    uint8_t* r = AlignedTake(size);
    if (r == nullptr) {
        return nullptr;
    }
    const uint32_t end = BlockNumber(r + size);
    // The table doubles until it covers the new end: an end of 5000 takes 4096 entries to 8192.
    if (end > heapSize_) {
        uint32_t newSize = heapSize_;
        do {
            newSize *= 2;
        } while (end > newSize);
        auto* table = reinterpret_cast<BlockInfo*>(AlignedTake(newSize * sizeof(BlockInfo)));
        if (table == nullptr) {
            arena_.ArenaExtend(-static_cast<ptrdiff_t>(size));
            return nullptr;
        }
        BLOCKHEAP_UNPOISON(table, newSize * sizeof(BlockInfo));
        std::memset(table, 0, newSize * sizeof(BlockInfo));
        std::memcpy(table, info_, heapSize_ * sizeof(BlockInfo));
        BlockInfo* old = info_;
        const size_t oldBytes = heapSize_ * sizeof(BlockInfo);
        // The old table becomes an ordinary busy run (48 blocks for 4096 entries) so that
        // FreeBlocks can recycle it. The copy must come first, as freeing poisons the old space,
        // and info_ must already name the new table, where FreeBlocks makes its changes.
        BlockInfo& oldEntry = table[BlockNumber(old)];
        oldEntry.word[kType] = 0;
        oldEntry.word[kBusySize] = static_cast<uint32_t>((oldBytes + kBlockSize - 1) / kBlockSize);
        info_ = table;
        FreeBlocks(BlockNumber(old));
        heapSize_ = newSize;
    }
    heapLimit_ = end;
    return r;
}

size_t BlockHeap::FreeFragments(int log) const {
    size_t n = 0;
    for (uint32_t link = fragmentLists_[log]; link != 0; link = NextOf(Address(link))) {
        ++n;
    }
    return n;
}

std::vector<std::pair<uint32_t, uint32_t>> BlockHeap::FreeRuns() const {
    using namespace FILE_LOCAL;
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    // Before the first request there is no table to read, so the answer is empty.
    if (!initialised_) {
        return runs;
    }
    for (uint32_t b = info_[0].word[kFreeNext]; b != 0; b = info_[b].word[kFreeNext]) {
        runs.emplace_back(b, info_[b].word[kFreeSize]);
    }
    return runs;
}
