#pragma once
#include <cstddef>
#include <cstdint>

#include "core/memory/MemCategory.h"
#include "core/memory/PoolCounts.h"

// An iteratable pool: a fixed array of elements allocated through the memory
// manager when the pool is set up, with the elements in use on a doubly linked
// list so they can be walked.  The two links live at fixed byte offsets inside
// each element, as 32-bit element numbers (1-based, 0 for none), so they keep
// their place and width on a 64-bit build.
class Pool : public PoolCounts {
public:
    using ElementHook = void (*)(void* element);

    Pool(MemCategory category, int32_t elementSize, uint32_t nextOffset, uint32_t prevOffset);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Runs on every element ever handed out when the array is dropped (Reset,
    // Destroy); the others were never touched.
    void SetCleanUp(ElementHook cleanUp) { cleanUp_ = cleanUp; }

    // (Re)builds the array for capacity elements, all free.  Elements never yet
    // handed out are not linked nor cleared until their first hand-out, so a
    // large pool costs nothing up front; the hand-out order is the same as if
    // they had been linked in storage order.
    void Reset(int32_t capacity);
    // Moves an element from the free list to the head of the in-use list; null
    // when none is free.
    void* Take();
    // Moves an element back to the free list.
    void Give(void* element);
    // One walking step over the in-use list (start with cursor = usedHead).
    void* Next();
    // Cleans up every element and frees the array.
    void Destroy();
    // Writes the pool's report line and adds its byte figures to the totals.
    void Report(const char* name, int64_t& usedTotal, int64_t& freeTotal,
                int64_t& reservedTotal) const;

    int32_t ElementSize() const { return elementSize_; }
    bool Owns(const void* element) const;

    int32_t capacity = 0;
    void* cursor = nullptr;
    void* elements = nullptr;
    void* usedHead = nullptr;
    void* freeHead = nullptr;

private:
    void DropArray();
    uint32_t LinkOf(const void* element) const;
    void* ElementOf(uint32_t link) const;
    void* NextOf(const void* element) const;
    void* PrevOf(const void* element) const;
    void SetNext(void* element, const void* next);
    void SetPrev(void* element, const void* prev);

    MemCategory category_;
    int32_t elementSize_;
    uint32_t nextOffset_;
    uint32_t prevOffset_;
    ElementHook cleanUp_ = nullptr;
    // Elements [0, touched_) have been handed out at least once; the rest are
    // free and handed out in storage order once the free list is empty.
    int32_t touched_ = 0;
};
