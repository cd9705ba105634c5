#pragma once
// A stable merge sort for lists ordered by the map-object comparisons.
// Those comparisons treat positions within 0.1 of each other as equal on
// one axis and go on to the next, so they are not strict weak orderings
// and std::sort over them is undefined (it may read outside the list).
// This sort only ever compares two elements of the list, never reads
// outside it, and keeps the comparison's order wherever that order is
// consistent; equal elements keep their order.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T, class Less>
void MergeSortMapObjects(std::vector<T>& items, Less less) {
    const size_t count = items.size();
    if (count < 2) {
        return;
    }
    std::vector<T> scratch;
    scratch.reserve(count);
    // Bottom-up: runs of width 1, 2, 4, ... merged pairwise into scratch,
    // then moved back.
    for (size_t width = 1; width < count; width *= 2) {
        scratch.clear();
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = std::min(left + width, count);
            const size_t right = std::min(left + 2 * width, count);
            size_t i = left;
            size_t j = middle;
            while (i < middle && j < right) {
                // The right element goes first only when it is strictly less,
                // so ties keep their order.
                if (less(items[j], items[i])) {
                    scratch.push_back(std::move(items[j++]));
                } else {
                    scratch.push_back(std::move(items[i++]));
                }
            }
            while (i < middle) {
                scratch.push_back(std::move(items[i++]));
            }
            while (j < right) {
                scratch.push_back(std::move(items[j++]));
            }
        }
        for (size_t k = 0; k < count; ++k) {
            items[k] = std::move(scratch[k]);
        }
    }
}
