/*
 * Checks ItemSorter::SortItems through two small subclasses that supply the comparison, one
 * consistent and one random. The results are checked without relying on the order in which equal
 * items end up or on how many comparisons a sort takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/text/SortItems.h"

namespace {

// Orders items by their low byte only, so items that differ above it are equal.
class LowByteSorter : public ItemSorter {
public:
    // Mutable because CompareItems is const; a count of 0 proves that a call returned without
    // comparing.
    mutable int calls = 0;

protected:
    int CompareItems(uint32_t a, uint32_t b) const override {
        ++calls;
        // Both sides are masked to 0..255, so the subtraction can't overflow.
        return static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    }
};

// Answers at random: not an order at all.
class InconsistentSorter : public ItemSorter {
protected:
    int CompareItems(uint32_t a, uint32_t b) const override {
        // The remainder 0..2 less 1 gives -1, 0 or 1. round_ changes with each call, so the same
        // pair may get a different answer the next time.
        return static_cast<int>((a * 2654435761u ^ b * 40503u ^ ++round_) % 3) - 1;
    }
    mutable uint32_t round_ = 0;
};

}  // namespace

TEST(SortItems, OrdersByTheOwnersCompare) {
    LowByteSorter sorter;
    std::vector<uint32_t> items = {0x105, 0x2, 0x309, 0x1, 0x207, 0x3};
    sorter.SortItems(items.data(), static_cast<int32_t>(items.size()));
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_LE(items[i - 1] & 0xFF, items[i] & 0xFF);
    }
}

TEST(SortItems, EqualItemsEndOrderedWhateverTheirPlaces) {
    LowByteSorter sorter;
    std::vector<uint32_t> items = {0x304, 0x101, 0x204, 0x404, 0x201, 0x104};
    sorter.SortItems(items.data(), static_cast<int32_t>(items.size()));
    std::vector<uint32_t> low;
    for (uint32_t item : items) {
        low.push_back(item & 0xFF);
    }
    EXPECT_EQ(low, (std::vector<uint32_t>{1, 1, 4, 4, 4, 4}));
    // Sorting by full value shows that no item was lost or doubled, whatever order the equal ones
    // were left in.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<uint32_t>{0x101, 0x104, 0x201, 0x204, 0x304, 0x404}));
}

TEST(SortItems, FewerThanTwoItemsAreLeftAlone) {
    LowByteSorter sorter;
    uint32_t one = 0xABCD;
    sorter.SortItems(&one, 1);
    sorter.SortItems(&one, 0);
    sorter.SortItems(&one, -3);
    // A null list has to be caught before its count of 5 is believed.
    sorter.SortItems(nullptr, 5);
    EXPECT_EQ(one, 0xABCDu);
    EXPECT_EQ(sorter.calls, 0);
}

TEST(SortItems, AnInconsistentCompareStaysInsideTheList) {
    InconsistentSorter sorter;
    std::vector<uint32_t> items(200);
    for (uint32_t i = 0; i < items.size(); ++i) {
        items[i] = i;
    }
    sorter.SortItems(items.data(), static_cast<int32_t>(items.size()));
    std::sort(items.begin(), items.end());
    for (uint32_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i], i);  // a permutation of what went in
    }
}
