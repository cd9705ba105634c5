#include "core/memory/NonIteratablePool.h"

#include <cstring>

#include "core/memory/MemoryLog.h"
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
    if (freeHead != nullptr || static_cast<int64_t>(used) + free >= capacity || chunkSize <= 0) {
        return;
    }
    const int32_t perElement = elementSize_ / unitSize_;
    int32_t units = 0;
    if (__builtin_mul_overflow(chunkSize, perElement, &units)) {
        return;
    }
    auto* chunk = static_cast<uint8_t*>(MyMem::Instance()->Alloc(category_, unitSize_, units));
    if (chunk == nullptr) {
        return;
    }
    for (int32_t i = 0; i < chunkSize; ++i) {
        uint8_t* e = chunk + static_cast<size_t>(i) * elementSize_;
        void* next = i + 1 < chunkSize ? e + elementSize_ : nullptr;
        std::memcpy(e, &next, sizeof next);
    }
    freeHead = chunk;
    chunks.push_back(Chunk{chunk, chunkSize});
    free += chunkSize;
}

void* NonIteratablePool::Take() {
    if (freeHead == nullptr) {
        Grow();
        if (freeHead == nullptr) {
            return nullptr;
        }
    }
    void* e = freeHead;
    std::memcpy(&freeHead, e, sizeof freeHead);
    used += 1;
    if (used > maxUsed) {
        maxUsed = used;
    }
    free -= 1;
    return e;
}

void NonIteratablePool::Give(void* element) {
    std::memcpy(element, &freeHead, sizeof freeHead);
    freeHead = element;
    used -= 1;
    free += 1;
}

void NonIteratablePool::Destroy() {
    freeHead = nullptr;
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
    const int64_t z = elementSize_;
    const int32_t reserved = used + free;
    usedTotal += used * z;
    freeTotal += free * z;
    reservedTotal += reserved * z;
    memory_log::Printf(
        "NonIteratablePool::Report: %-30s : Used: %6d (%6lldk) MaxUsed: %6d Free: %6d (%6lldk) "
        "Reserved: %6d @ %4d = (%6lldk)\n",
        name, used, static_cast<long long>(used * z / 1000), maxUsed, free,
        static_cast<long long>(free * z / 1000), reserved, elementSize_,
        static_cast<long long>(reserved * z / 1000));
}
