#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/memory/MemCategory.h"
#include "core/memory/PoolCounts.h"

// A pool without an in-use list.  It takes its memory from the memory manager
// in chunks whenever it runs dry, up to its capacity, and keeps every chunk.
// A given-back element holds the next given-back element's address in its
// first 8 bytes.  The newest chunk's elements not yet handed out are handed
// out in storage order once no given-back element is left, so a chunk is not
// walked when it is added.
class NonIteratablePool : public PoolCounts {
public:
    struct Chunk {
        void* address;
        int32_t count;
    };

    // Elements of elementSize bytes; each chunk is allocated as elements of
    // unitSize bytes (the element size, or a part of it for the pools whose
    // chunks count as arrays of floats).
    NonIteratablePool(MemCategory category, int32_t elementSize, int32_t unitSize);
    NonIteratablePool(const NonIteratablePool&) = delete;
    NonIteratablePool& operator=(const NonIteratablePool&) = delete;

    // A chunk size of 0 means the capacity.
    void Init(int32_t capacity, int32_t chunkSize);
    // Adds one chunk when no free element is left and the pool may grow.
    void Grow();
    // A free element, growing first when needed; null when the pool can't grow.
    void* Take();
    void Give(void* element);
    // Frees every chunk, the last taken first.
    void Destroy();
    void Report(const char* name, int64_t& usedTotal, int64_t& freeTotal,
                int64_t& reservedTotal) const;

    int32_t ElementSize() const { return elementSize_; }

    void* freeHead = nullptr;
    std::vector<Chunk> chunks;
    int32_t capacity = 0;
    int32_t chunkSize = 0;

private:
    MemCategory category_;
    int32_t elementSize_;
    int32_t unitSize_;
    // The newest chunk's part not yet handed out.
    uint8_t* untouched_ = nullptr;
    uint8_t* untouchedEnd_ = nullptr;
};
