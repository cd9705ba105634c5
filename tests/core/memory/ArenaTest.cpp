#include "core/memory/Arena.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

TEST(Arena, ExtendMovesTheBreakWithinTheRegion) {
    std::vector<uint8_t> region(4096);
    Arena arena;
    arena.ArenaSetRegion(region.data(), region.size());
    EXPECT_EQ(arena.ArenaUsed(), 0u);
    EXPECT_EQ(arena.ArenaExtend(0), region.data());
    EXPECT_EQ(arena.ArenaExtend(1000), region.data());
    EXPECT_EQ(arena.ArenaExtend(3096), region.data() + 1000);
    EXPECT_EQ(arena.ArenaUsed(), 4096u);
    EXPECT_EQ(arena.ArenaExtend(1), nullptr);  // past the end: refused, nothing changes
    EXPECT_EQ(arena.ArenaUsed(), 4096u);
    EXPECT_EQ(arena.ArenaExtend(-96), region.data() + 4096);
    EXPECT_EQ(arena.ArenaUsed(), 4000u);
    EXPECT_EQ(arena.ArenaExtend(-4001), nullptr);  // below the start: refused
    EXPECT_EQ(arena.ArenaUsed(), 4000u);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's marks follow the break: whatever a move takes in is
// poisoned until the block heap hands it out, however far the move goes
// past the marks made so far, and setting the region aside lifts them all.
TEST(Arena, EveryMoveOfTheBreakTakesInPoisonedBytes) {
    std::vector<uint8_t> region(size_t{6} << 20);
    uint8_t* const base = region.data();
    Arena arena;
    arena.ArenaSetRegion(base, region.size());
    EXPECT_TRUE(__asan_address_is_poisoned(base));
    EXPECT_TRUE(__asan_address_is_poisoned(base + 4095));
    const std::vector<size_t> moves = {16,
                                       4080,
                                       size_t{1} << 20,
                                       size_t{3} << 20,
                                       100,
                                       (size_t{6} << 20) - (size_t{4} << 20) - 4196};
    for (const size_t move : moves) {
        auto* from = static_cast<uint8_t*>(arena.ArenaExtend(static_cast<ptrdiff_t>(move)));
        ASSERT_NE(from, nullptr) << move;
        EXPECT_TRUE(__asan_address_is_poisoned(from)) << move;
        EXPECT_TRUE(__asan_address_is_poisoned(from + move / 2)) << move;
        EXPECT_TRUE(__asan_address_is_poisoned(from + move - 1)) << move;
        ASAN_UNPOISON_MEMORY_REGION(from, move);
    }
    EXPECT_EQ(arena.ArenaUsed(), region.size());
    arena.ArenaSetRegion(nullptr, 0);
    EXPECT_EQ(__asan_region_is_poisoned(base, region.size()), nullptr);
}
#endif
