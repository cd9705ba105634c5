/*
 * Checks the order in which a factory hands out 16-bit identifiers: released ones first, oldest
 * release first, then fresh ones upward from the start of the range, then 0 once none is left. The
 * remaining tests cover the top of the 16-bit range, reserving a given identifier, and releases
 * that must change nothing.
 */
#include "core/LocalGuidFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the zeros too, so asking for one more than the range holds shows that it ran out.
std::vector<uint16_t> Drain(LocalGuidFactory& f, int n) {
    std::vector<uint16_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(f.Allocate());
    }
    return out;
}

}  // namespace

TEST(LocalGuidFactory, HandsOutTheRangeThenZeroAndReusesFirstInFirstOut) {
    LocalGuidFactory f(1, 3);
    EXPECT_EQ(f.CountFree(), 3);
    EXPECT_EQ(Drain(f, 4), (std::vector<uint16_t>{1, 2, 3, 0}));
    EXPECT_FALSE(f.HasFree());
    uint16_t guid = 77;
    EXPECT_FALSE(f.TryAllocate(guid));
    f.Release(2);
    f.Release(1);
    EXPECT_EQ(f.CountFree(), 2);
    EXPECT_TRUE(f.HasFree());
    EXPECT_EQ(Drain(f, 3), (std::vector<uint16_t>{2, 1, 0}));
}

TEST(LocalGuidFactory, ReleasedBeforeFresh) {
    LocalGuidFactory f(100, 10);
    EXPECT_EQ(Drain(f, 3), (std::vector<uint16_t>{100, 101, 102}));
    f.Release(101);
    EXPECT_EQ(Drain(f, 3), (std::vector<uint16_t>{101, 103, 104}));
}

TEST(LocalGuidFactory, TopRangeEndsBelowTheLastValue) {
    // 64535 + 1000 is 65535, an exclusive end: the last identifier is 65534, and releasing 65535
    // adds nothing.
    LocalGuidFactory f(64535, 1000);
    EXPECT_EQ(f.GetEnd(), 65535u);
    uint16_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        last = f.Allocate();
        ASSERT_EQ(last, 64535 + i);
    }
    EXPECT_EQ(f.Allocate(), 0);
    f.Release(65535);
    EXPECT_EQ(f.CountFree(), 0);
}

TEST(LocalGuidFactory, RangePastTheTopStopsThereInsteadOfWrapping) {
    LocalGuidFactory f(65530, 100);
    EXPECT_EQ(f.CountFree(), 5);
    EXPECT_EQ(Drain(f, 6), (std::vector<uint16_t>{65530, 65531, 65532, 65533, 65534, 0}));
}

TEST(LocalGuidFactory, FilledFactoryReserves) {
    LocalGuidFactory f(10, 5, true);
    EXPECT_EQ(f.CountFree(), 5);
    EXPECT_TRUE(f.Reserve(12));
    EXPECT_FALSE(f.Reserve(12));
    EXPECT_EQ(Drain(f, 5), (std::vector<uint16_t>{10, 11, 13, 14, 0}));
    f.Release(12);
    EXPECT_EQ(f.Allocate(), 12);
}

TEST(LocalGuidFactory, UnfilledFactoryCannotReserveFreshIdentifiers) {
    LocalGuidFactory f(1, 50000);
    // 5 is free but was never handed out, so it can't be reserved here. A released 1 can, and
    // Allocate then goes on to 3.
    EXPECT_FALSE(f.Reserve(5));
    EXPECT_EQ(f.CountFree(), 50000);
    f.Allocate();
    f.Allocate();
    f.Release(1);
    EXPECT_TRUE(f.Reserve(1));
    EXPECT_EQ(f.Allocate(), 3);
}

TEST(LocalGuidFactory, ReleasesThatWouldDuplicateAreIgnored) {
    LocalGuidFactory f(5600, 10000);
    EXPECT_EQ(Drain(f, 2), (std::vector<uint16_t>{5600, 5601}));
    f.Release(5600);
    f.Release(5600);   // twice
    f.Release(9000);   // never handed out
    f.Release(100);    // below the range
    f.Release(15600);  // at the end
    // Two handed out and one accepted back: 9999 remain free.
    EXPECT_EQ(f.CountFree(), 10000 - 2 + 1);
    EXPECT_EQ(Drain(f, 2), (std::vector<uint16_t>{5600, 5602}));
}
