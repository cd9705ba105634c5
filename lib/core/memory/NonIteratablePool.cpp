/*
 * Hands out fixed-size elements, reusing given-back ones through freeHead before cutting new ones
 * from the newest chunk. Take calls Grow only when both sources are empty, so replacing the
 * untouched range there loses no element. Init has to come first, since a capacity of 0 keeps Grow
 * from adding anything.
 */
#include "core/memory/NonIteratablePool.h"

#include <cstring>

#include "core/memory/MyMem.h"

NonIteratablePool::NonIteratablePool(MemCategory category, int32_t elementSize, int32_t unitSize)
    : category_(category), elementSize_(elementSize), unitSize_(unitSize) {
    static_assert(sizeof(void*) == 8);
}

void NonIteratablePool::Init(int32_t newCapacity, int32_t newChunkSize) {
    capacity = newCapacity;
    chunkSize = newChunkSize == 0 ? newCapacity : newChunkSize;
}

void NonIteratablePool::Grow() {
    // used + free is the element count of the chunks so far, tested before a whole chunk is added:
    // capacity 10 with chunk size 4 grows at 0, 4 and 8 and ends with 12 elements.
    if (freeHead != nullptr || untouched_ != untouchedEnd_ ||
        static_cast<int64_t>(used) + free >= capacity || chunkSize <= 0) {
        return;
    }
    const int32_t perElement = elementSize_ / unitSize_;
    int32_t units = 0;
    // With 12-byte elements and 4-byte units, a chunk of 100 asks for 300 units; a product beyond
    // int32_t leaves the pool unchanged.
    if (__builtin_mul_overflow(chunkSize, perElement, &units)) {
        return;
    }
    auto* chunk = static_cast<uint8_t*>(MyMem::Instance()->Alloc(category_, unitSize_, units));
    if (chunk == nullptr) {
        return;
    }
    untouched_ = chunk;
    untouchedEnd_ = chunk + static_cast<size_t>(chunkSize) * elementSize_;
    chunks.push_back(Chunk{chunk, chunkSize});
    free += chunkSize;
}

void* NonIteratablePool::Take() {
    void* e = freeHead;
    if (e != nullptr) {
        std::memcpy(&freeHead, e, sizeof freeHead);
    } else {
        if (untouched_ == untouchedEnd_) {
            Grow();
            if (untouched_ == untouchedEnd_) {
                return nullptr;
            }
        }
        e = untouched_;
        untouched_ += elementSize_;
    }
    CountTaken();
    return e;
}

void NonIteratablePool::Give(void* element) {
    // The link overwrites the element's first bytes, so its contents must be finished with by now.
    std::memcpy(element, &freeHead, sizeof freeHead);
    freeHead = element;
    CountGiven();
}

void NonIteratablePool::Destroy() {
    freeHead = nullptr;
    untouched_ = nullptr;
    untouchedEnd_ = nullptr;
    MyMem* mem = MyMem::Instance();
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
        mem->Free(it->address);
    }
    used = 0;
    free = 0;
    maxUsed = 0;
    std::vector<Chunk>().swap(chunks);
}

void NonIteratablePool::Report(const char* name, int64_t& usedTotal, int64_t& freeTotal,
                               int64_t& reservedTotal) const {
    ReportCounts("NonIteratablePool", name, used + free, elementSize_, usedTotal, freeTotal,
                 reservedTotal);
}
