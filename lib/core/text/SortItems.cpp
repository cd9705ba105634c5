#include "core/text/SortItems.h"

#include <algorithm>

void ItemSorter::SortItems(uint32_t* items, int32_t count) const {
    if (items == nullptr || count < 2) {
        return;
    }
    // A heap sort: it never reads outside the list, even when the owner's
    // compare is not a consistent order (an introsort may then run off the end).
    auto less = [this](uint32_t a, uint32_t b) { return CompareItems(a, b) < 0; };
    std::make_heap(items, items + count, less);
    std::sort_heap(items, items + count, less);
}
