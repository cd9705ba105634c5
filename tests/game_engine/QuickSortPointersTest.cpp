/*
 * Checks a pointer sort whose order comes from an overridden Compare. Random arrays are compared
 * with std::sort, and small fixed cases cover empty, single, null, ordered and all-equal input.
 * Both the values and the set of pointers are checked, since a sort could get one right and lose
 * the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game_engine/QuickSortPointers.h"

namespace engine3d {
namespace {

// Sorts pointers to ints by the pointed-to value and counts comparisons.
class IntSorter : public QuickSortPointers {
public:
    int comparisons = 0;
    // The arguments are the addresses of array slots, hence the two dereferences. Comparing rather
    // than subtracting avoids overflow with values far apart.
    int32_t Compare(void* const* a, void* const* b) override {
        ++comparisons;
        const int x = *static_cast<int*>(*a);
        const int y = *static_cast<int*>(*b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

TEST(QuickSortPointersTest, RandomArraysEndSortedAndPermuted) {
    // The fixed seed gives the same arrays on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int count : {2, 3, 7, 64, 1000, 4097}) {
        // A range of 3 forces many duplicates, while a million leaves few.
        for (int range : {3, 1000000}) {
            SCOPED_TRACE(testing::Message() << count << "/" << range);
            std::vector<int> values(static_cast<size_t>(count));
            for (int& v : values) {
                v = static_cast<int>(random() % static_cast<unsigned>(range));
            }
            std::vector<void*> pointers;
            // Pointers are taken once values has its final size; growing the vector afterwards
            // would leave them dangling.
            for (int& v : values) {
                pointers.push_back(&v);
            }
            IntSorter sorter;
            sorter.Sort(pointers.data(), count);
            std::vector<int> sorted;
            for (void* p : pointers) {
                sorted.push_back(*static_cast<int*>(p));
            }
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sorted, expected);
            std::vector<void*> original;
            for (int& v : values) {
                original.push_back(&v);
            }
            // With duplicates, the value check alone would miss one pointer stored twice in place
            // of an equal one.
            EXPECT_TRUE(std::is_permutation(pointers.begin(), pointers.end(), original.begin()));
        }
    }
}

TEST(QuickSortPointersTest, EdgeCounts) {
    int a = 2, b = 1;
    void* slots[2] = {&a, &b};
    IntSorter sorter;
    sorter.Sort(slots, 0);
    sorter.Sort(slots, 1);
    // The count is above one here, so it is the null array that has to stop the sort before it
    // compares.
    sorter.Sort(nullptr, 5);
    EXPECT_EQ(sorter.comparisons, 0);
    EXPECT_EQ(slots[0], &a);
    sorter.Sort(slots, 2);
    EXPECT_EQ(slots[0], &b);
    EXPECT_EQ(slots[1], &a);
    sorter.Sort(slots, 2);  // already in order stays so
    EXPECT_EQ(slots[0], &b);

    std::vector<int> same(100, 7);
    std::vector<void*> pointers;
    for (int& v : same) {
        pointers.push_back(&v);
    }
    // Equal elements may change places, so just the set of pointers is compared and no stable
    // order is required.
    const std::vector<void*> before = pointers;
    sorter.Sort(pointers.data(), 100);
    EXPECT_TRUE(std::is_permutation(pointers.begin(), pointers.end(), before.begin()));
}

}  // namespace
}  // namespace engine3d
