#include "core/memory/Arena.h"

#include <gtest/gtest.h>

#include <vector>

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
