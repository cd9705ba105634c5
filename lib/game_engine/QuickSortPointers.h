#pragma once
#include <cstdint>

namespace engine3d {

// Base of every object that sorts pointer arrays by an order of its own.  The
// sort is iterative with a fixed stack of 30 ranges (the larger part is always
// the one pushed), so it neither recurses nor allocates.
class QuickSortPointers {
public:
    virtual ~QuickSortPointers() = default;
    // Receives the addresses of two slots; negative when the first goes before
    // the second, 0 when neither goes first, positive when it goes after.
    virtual int32_t Compare(void* const* a, void* const* b) = 0;
    // Sorts in place into ascending order; nothing for fewer than two slots.
    void Sort(void** array, int count);
};

}  // namespace engine3d
