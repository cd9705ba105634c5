/*
 * Runs the block heap over a 16 MB region and checks what it hands out against the space the arena
 * reports as used. Each test gets a new arena and heap. The first request to the heap builds its
 * info table inside the arena, so the expected figures start from the table's size. Later
 * allocations cut 1024-byte blocks into fragments or take runs of whole blocks, and releases leave
 * free runs or shrink the arena. The last test mixes all of this at random and accounts for every
 * block at the end.
 */
#include "core/memory/BlockHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "platform/os/PageMemory.h"

namespace {

class BlockHeapTest : public ::testing::Test {
protected:
    static constexpr size_t kRegion = 16u << 20;

    void SetUp() override {
        region_ = platform::os::AllocatePages(kRegion);
        ASSERT_NE(region_, nullptr);
        // The assertion above ends SetUp and skips the test body when no pages were granted, so
        // the arena isn't given a null region.
        arena_.ArenaSetRegion(region_, kRegion);
    }
    void TearDown() override {
        // The arena lets go of the region before the pages are released, so it never refers to
        // memory already given back.
        arena_.ArenaSetRegion(nullptr, 0);
        platform::os::ReleasePages(region_, kRegion);
    }

    // The block-info entry of an address.
    const BlockHeap::BlockInfo& InfoOf(const void* p) { return heap_.Info(heap_.BlockNumber(p)); }

    void* region_ = nullptr;
    Arena arena_;
    // Declared after arena_ because members are built in that order: the heap is given the arena
    // and must also be destroyed before it.
    BlockHeap heap_{arena_};
};

// Bytes of the first info table: 4096 entries of 12 bytes, which is 49,152 bytes or 48 blocks.
constexpr size_t kTable = 4096 * 12;

// A one-byte request still costs a whole block, because the block is taken from the arena first
// and then cut into fragments.
TEST_F(BlockHeapTest, FirstAllocationTakesTheInfoTableThenOneBlock) {
    void* p = heap_.Alloc(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(arena_.ArenaUsed(), kTable + 1024);
    EXPECT_EQ(heap_.HeapSize(), 4096u);
    EXPECT_EQ(p, static_cast<uint8_t*>(region_) + kTable);
}

TEST_F(BlockHeapTest, ZeroBytesAnswerNull) {
    EXPECT_EQ(heap_.Alloc(0), nullptr);
    // Even a request for nothing sets the heap up, so the table is charged to the arena although
    // no block is taken.
    EXPECT_TRUE(heap_.Initialised());
    EXPECT_EQ(arena_.ArenaUsed(), kTable);
}

TEST_F(BlockHeapTest, RequestSizesPickFragmentsOrWholeBlocks) {
    struct Case {
        size_t size;
        uint32_t fragmentLog;  // 0: a busy run
        uint32_t blocks;
    };
    // The sizes sit on both sides of each change. 8 bytes fit a fragment of 2^3, 9 need 2^4; 512
    // is the largest fragment and 513 takes a whole block; 5000 rounds up to 5 blocks, or 5120
    // bytes.
    const Case cases[] = {{1, 3, 0},    {7, 3, 0},    {8, 3, 0},    {9, 4, 0},   {16, 4, 0},
                          {17, 5, 0},   {256, 8, 0},  {257, 9, 0},  {512, 9, 0}, {513, 0, 1},
                          {1024, 0, 1}, {1025, 0, 2}, {2048, 0, 2}, {5000, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* p = heap_.Alloc(c.size);
        ASSERT_NE(p, nullptr);
        const auto& info = InfoOf(p);
        EXPECT_EQ(info.word[0], c.fragmentLog);
        if (c.fragmentLog != 0) {
            // A fragment is aligned to its own size, so a 256-byte one starts at a multiple of
            // 256.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (uintptr_t{1} << c.fragmentLog), 0u);
        } else {
            // For a busy run, word[0] is 0 and word[1] holds its length in blocks.
            EXPECT_EQ(info.word[1], c.blocks);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 1024, 0u);
        }
    }
}

// Requests of 1, 8 and 5 bytes all use 8-byte fragments. A block holds 1024 / 8 = 128 of them, so
// 125 remain; fragment 127 lies at offset 1016 and fragment 126 at 1008.
TEST_F(BlockHeapTest, SmallRequestsShareTheSmallestFragment) {
    uint8_t* a = static_cast<uint8_t*>(heap_.Alloc(1));
    uint8_t* b = static_cast<uint8_t*>(heap_.Alloc(8));
    uint8_t* c = static_cast<uint8_t*>(heap_.Alloc(5));
    EXPECT_EQ(heap_.BlockNumber(a), heap_.BlockNumber(b));
    EXPECT_EQ(heap_.BlockNumber(a), heap_.BlockNumber(c));
    // A fresh block hands out fragment 0 first, then the highest fragments.
    EXPECT_EQ(b, a + 1016);
    EXPECT_EQ(c, a + 1008);
    EXPECT_EQ(heap_.FragmentBlocks(3), 1u);
    EXPECT_EQ(heap_.FreeFragments(3), 125u);
}

TEST_F(BlockHeapTest, SixteenFragmentsOfSixtyFourFillOneBlock) {
    std::vector<void*> taken;
    for (int i = 0; i < 16; ++i) {
        taken.push_back(heap_.Alloc(64));
    }
    EXPECT_EQ(heap_.FragmentBlocks(6), 1u);
    EXPECT_EQ(heap_.FreeFragments(6), 0u);
    // The first block is used up at 16 x 64 = 1024 bytes, so this request cuts a second one and
    // leaves 15 fragments in it.
    void* next = heap_.Alloc(64);
    EXPECT_EQ(heap_.FragmentBlocks(6), 2u);
    EXPECT_NE(heap_.BlockNumber(next), heap_.BlockNumber(taken[0]));
    EXPECT_EQ(heap_.FreeFragments(6), 15u);
}

// With all 16 fragments free again, the only block of this size is kept cut for later requests and
// doesn't become a free run.
TEST_F(BlockHeapTest, TheLastFragmentBlockOfASizeStaysCut) {
    std::vector<void*> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(heap_.Alloc(64));
    }
    for (void* p : first) {
        heap_.Free(p);
    }
    EXPECT_EQ(heap_.FragmentBlocks(6), 1u);
    EXPECT_EQ(heap_.FreeFragments(6), 16u);
    EXPECT_EQ(InfoOf(first[0]).word[0], 6u);
    EXPECT_TRUE(heap_.FreeRuns().empty());
}

TEST_F(BlockHeapTest, AnEmptiedSecondFragmentBlockReturnsAsAFreeRun) {
    std::vector<void*> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(heap_.Alloc(64));
    }
    void* second = heap_.Alloc(64);
    void* keep = heap_.Alloc(2048);  // keeps the freed block off the arena's end
    (void)keep;
    for (void* p : first) {
        heap_.Free(p);
    }
    EXPECT_EQ(heap_.FragmentBlocks(6), 1u);
    EXPECT_EQ(heap_.FreeFragments(6), 15u);  // only the second block's free fragments
    const auto runs = heap_.FreeRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, heap_.BlockNumber(first[0]));
    EXPECT_EQ(runs[0].second, 1u);
    // The run is reused for the next whole block.
    EXPECT_EQ(heap_.Alloc(1024), first[0]);
    // Now the second block is the only one of its size, so emptying it leaves it cut with 16 free
    // fragments.
    heap_.Free(second);
    EXPECT_EQ(heap_.FreeFragments(6), 16u);
}

TEST_F(BlockHeapTest, FreedNeighboursMerge) {
    void* a = heap_.Alloc(2048);
    void* b = heap_.Alloc(3072);
    void* c = heap_.Alloc(1024);
    void* guard = heap_.Alloc(1024);
    (void)guard;
    // Blocks a and c aren't neighbours while b is in use, so their release gives two separate
    // runs; b then closes the gap, 2 + 3 + 1 = 6 blocks.
    heap_.Free(a);
    heap_.Free(c);
    ASSERT_EQ(heap_.FreeRuns().size(), 2u);
    heap_.Free(b);  // between two free runs: all three merge
    const auto runs = heap_.FreeRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, heap_.BlockNumber(a));
    EXPECT_EQ(runs[0].second, 6u);
}

TEST_F(BlockHeapTest, TwoAdjacentRunsMergeInEitherOrder) {
    void* a = heap_.Alloc(1024);
    void* b = heap_.Alloc(1024);
    void* guard = heap_.Alloc(1024);
    (void)guard;
    heap_.Free(b);
    // The higher block is already free, so releasing the lower one must join it to the run that
    // follows.
    heap_.Free(a);
    const auto runs = heap_.FreeRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second, 2u);
}

// A free run at the arena's end is given back once it reaches eight blocks; a shorter one, such as
// seven, stays listed for reuse.
TEST_F(BlockHeapTest, AFreeTailOfEightBlocksReturnsToTheArena) {
    void* head = heap_.Alloc(1024);
    (void)head;
    const size_t before = arena_.ArenaUsed();
    void* eight = heap_.Alloc(8 * 1024);
    EXPECT_EQ(arena_.ArenaUsed(), before + 8 * 1024);
    heap_.Free(eight);
    EXPECT_EQ(arena_.ArenaUsed(), before);
    EXPECT_TRUE(heap_.FreeRuns().empty());

    void* seven = heap_.Alloc(7 * 1024);
    heap_.Free(seven);
    EXPECT_EQ(arena_.ArenaUsed(), before + 7 * 1024);
    const auto runs = heap_.FreeRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second, 7u);
}

TEST_F(BlockHeapTest, TheLastFreeRunGrowsByTheMissingBlocksOnly) {
    void* head = heap_.Alloc(1024);
    (void)head;
    void* three = heap_.Alloc(3 * 1024);
    const size_t before = arena_.ArenaUsed();
    heap_.Free(three);  // a 3-block tail stays in the list
    // The free tail supplies three of the five blocks, so the arena grows by two and the address
    // stays that of the old run.
    void* five = heap_.Alloc(5 * 1024);
    EXPECT_EQ(five, three);
    EXPECT_EQ(arena_.ArenaUsed(), before + 2 * 1024);
    EXPECT_TRUE(heap_.FreeRuns().empty());
}

// The first table covers 4096 blocks. Its own 48 and the 4000 of the first request make 4048;
// another 200 would reach 4248, so the table is replaced by one of 8192 entries.
TEST_F(BlockHeapTest, TheInfoTableDoublesPastFourMegabytes) {
    void* big = heap_.Alloc(4000 * 1024);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(heap_.HeapSize(), 4096u);
    void* more = heap_.Alloc(200 * 1024);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(heap_.HeapSize(), 8192u);
    // The first table's 48 blocks came back as a free run at block 1.
    const auto runs = heap_.FreeRuns();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].first, 1u);
    EXPECT_EQ(runs[0].second, 48u);
    void* small = heap_.Alloc(1024);
    EXPECT_EQ(small, region_);
}

TEST_F(BlockHeapTest, AnExhaustedArenaAnswersNullAndStaysUsable) {
    EXPECT_EQ(heap_.Alloc(kRegion), nullptr);
    void* p = heap_.Alloc(kRegion / 2);
    ASSERT_NE(p, nullptr);
    // Two halves would fill the region exactly, but the info table also lives there, so the second
    // half can't fit.
    EXPECT_EQ(heap_.Alloc(kRegion / 2), nullptr);
    heap_.Free(p);
    EXPECT_NE(heap_.Alloc(kRegion / 2), nullptr);
    // Rounding this size up to blocks with plain arithmetic would wrap: SIZE_MAX + 1023 gives
    // 1022, which is no block at all. The answer must still be null.
    EXPECT_EQ(heap_.Alloc(SIZE_MAX), nullptr);
}

// A long random run of allocations and releases: every live block keeps its
// own fill pattern intact, so no two blocks ever overlap, and once all are
// released the arena is back to the table, the kept fragment blocks and the
// free runs below the end.
TEST_F(BlockHeapTest, RandomRunKeepsBlocksDisjoint) {
    std::mt19937 rng(12345);
    std::map<uint8_t*, std::pair<size_t, uint8_t>> live;
    auto check = [](uint8_t* p, size_t size, uint8_t fill) {
        // Large blocks are sampled, not read in full. For 1000 bytes the step is 63 and the last
        // probe is byte 945, which is why the final byte is compared separately.
        for (size_t i = 0; i < size; i += 1 + size / 16) {
            if (p[i] != fill) {
                return false;
            }
        }
        return p[size - 1] == fill;
    };
    for (int step = 0; step < 25000; ++step) {
        // An empty map forces an allocation, which also keeps the modulo by live.size() below from
        // dividing by zero.
        const bool allocate = live.empty() || rng() % 100 < 55;
        if (allocate) {
            const uint32_t kind = rng() % 10;
            // Seven kinds in ten ask for 1 to 512 bytes and get fragments; two ask for 513 to 4512
            // and one for 513 to 40,512, so they get whole blocks.
            size_t size = kind < 7 ? 1 + rng() % 512 : 513 + rng() % (kind == 9 ? 40000 : 4000);
            auto* p = static_cast<uint8_t*>(heap_.Alloc(size));
            if (p == nullptr) {
                continue;
            }
            const auto fill = static_cast<uint8_t>(rng());
            std::memset(p, fill, size);
            auto [it, inserted] = live.emplace(p, std::make_pair(size, fill));
            ASSERT_TRUE(inserted);
            // The map is ordered by address and its entries are already disjoint, so comparing
            // with the two neighbours is enough to find an overlap.
            if (it != live.begin()) {
                auto prev = std::prev(it);
                ASSERT_LE(prev->first + prev->second.first, p);
            }
            auto next = std::next(it);
            if (next != live.end()) {
                ASSERT_LE(p + size, next->first);
            }
        } else {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            ASSERT_TRUE(check(it->first, it->second.first, it->second.second));
            heap_.Free(it->first);
            live.erase(it);
        }
    }
    for (auto& [p, info] : live) {
        ASSERT_TRUE(check(p, info.first, info.second));
        heap_.Free(p);
    }
    uint32_t fragmentBlocks = 0;
    for (int k = 3; k <= 9; ++k) {
        fragmentBlocks += heap_.FragmentBlocks(k);
        // Every fragment of a kept block must be free: for k = 6 that is 16 per block.
        EXPECT_EQ(heap_.FreeFragments(k), heap_.FragmentBlocks(k) * (1024u >> k));
    }
    uint32_t freeBlocks = 0;
    uint32_t previous = 0;
    for (auto [block, size] : heap_.FreeRuns()) {
        // previous is the first block after the last run, so a run starting right there fails the
        // check: the two should have been merged.
        EXPECT_GT(block, previous);  // ascending, never touching
        previous = block + size;
        freeBlocks += size;
    }
    const size_t tableBlocks = heap_.HeapSize() * 12 / 1024;
    // Table, kept fragment blocks and free runs must add up to the arena's use, so a lost block
    // shows here.
    EXPECT_EQ(arena_.ArenaUsed(), (tableBlocks + fragmentBlocks + freeBlocks) * 1024);
}

}  // namespace
