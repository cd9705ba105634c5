#pragma once
#include <cstdint>

// An owner of work lists of 32-bit items that orders them by a compare of
// its own (negative, zero or positive, as strcmp).
class ItemSorter {
public:
    // Sorts `count` items in place, ascending by CompareItems; equal items
    // may change places. Fewer than two items are left as they are.
    void SortItems(uint32_t* items, int32_t count) const;

protected:
    ~ItemSorter() = default;
    virtual int CompareItems(uint32_t a, uint32_t b) const = 0;
};
