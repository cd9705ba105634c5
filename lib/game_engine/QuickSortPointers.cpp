/*
 * Sorts pointers in place by partitioning around a middle element, in the order the derived
 * class's Compare gives. Each pass splits one range, parks the larger part on a local stack and
 * goes on with the smaller, until no range is left. Equal elements may change their relative
 * order.
 */
#include "game_engine/QuickSortPointers.h"

#include <utility>

namespace engine3d {

void QuickSortPointers::Sort(void** array, int count) {
    if (array == nullptr || count < 2) {
        return;
    }
    struct Range {
        int lo, hi;
    };
    // Going on with the smaller part at least halves the range each time, so 30 entries are enough
    // for any int count.
    Range stack[30];
    int top = 0;
    int lo = 0;
    int hi = count - 1;
    for (;;) {
        const int n = hi - lo + 1;
        if (n >= 2) {
            // The pivot waits at lo while both scans compare against it; for five slots it comes
            // from index 2.
            std::swap(array[lo], array[lo + n / 2]);
        }
        int l = lo;
        int u = hi + 1;
        for (;;) {
            do {
                ++l;
            } while (l <= hi && Compare(&array[l], &array[lo]) <= 0);
            do {
                --u;
            } while (u > lo && Compare(&array[u], &array[lo]) >= 0);
            if (u < l) {
                break;
            }
            if (l != u) {
                std::swap(array[l], array[u]);
            }
        }
        if (u != lo) {
            std::swap(array[lo], array[u]);
        }
        // Slots between u and l equal the pivot and belong to neither part, so an array of equal
        // elements ends after one pass.
        const int lowerSize = u - lo;      // [lo, u - 1]
        const int upperSize = hi - l + 1;  // [l, hi]
        bool next = false;
        if (lowerSize < upperSize) {
            if (upperSize >= 2) {
                stack[top++] = {l, hi};
            }
            if (lowerSize >= 2) {
                hi = u - 1;
                next = true;
            }
        } else {
            if (lowerSize >= 2) {
                stack[top++] = {lo, u - 1};
            }
            if (upperSize >= 2) {
                lo = l;
                next = true;
            }
        }
        if (!next) {
            if (top == 0) {
                return;
            }
            --top;
            lo = stack[top].lo;
            hi = stack[top].hi;
        }
    }
}

}  // namespace engine3d
