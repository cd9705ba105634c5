#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "core/memory/Arena.h"
#include "core/memory/BlockHeap.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemKind.h"
#include "core/memory/MemTrack.h"
#include "core/memory/MyPoolLimits.h"

class MyPool;
class StringRef;

// The engine's memory manager.  One region taken from the system at start (the
// arena) is carved by the block heap; when it has no room the general heap
// serves.  Every block carries a 16-byte header in front of the caller's memory
// and is counted in its memory category.  One instance exists for the process.
class MyMem {
public:
    static constexpr uint32_t kArenaTag = 0x1A98D0B4;
    static constexpr uint32_t kHeapTag = 0x60123486;
    static constexpr size_t kHeaderSize = 16;
    static constexpr int64_t kWarnStep = 200000;

    // The block header, four little-endian 32-bit words in front of the
    // caller's memory.
    struct BlockHeader {
        uint32_t tag;
        int32_t category;
        int32_t elementSize;
        int32_t count;
    };
    static_assert(sizeof(BlockHeader) == kHeaderSize);

    // Takes an arena of arenaSize bytes (fatal "REF109902" when refused),
    // registers itself as the process-wide instance and sets up the pools.
    explicit MyMem(int32_t arenaSize, const MyPoolLimits& limits = MyPoolLimits());
    // The engine keeps its manager to the end of the process; tearing one down
    // (tests) drops the pools and gives the arena back.
    ~MyMem();
    MyMem(const MyMem&) = delete;
    MyMem& operator=(const MyMem&) = delete;

    // The process-wide instance, null before the first is built.
    static MyMem* Instance();

    // elementSize x count uninitialised bytes in the category; never null.
    void* Alloc(MemCategory category, int32_t elementSize, int32_t count);
    // As Alloc, but reserves storageSize bytes per element while the header and
    // every counter record elementSize (for types that are wider on a 64-bit
    // build than the figures the reports show).
    void* AllocStorage(MemCategory category, int32_t elementSize, int32_t count,
                       size_t storageSize);
    void Free(void* pointer);
    void FreeArray(void* pointer) { Free(pointer); }
    // Ends the process with "REF109900" unless the header carries a block tag.
    void CheckTag(const void* header) const;

    static const char* CategoryName(int32_t category);

    // Committed read-write memory straight from the system, outside the arena
    // and every counter ("REF109902" when refused).
    void* AllocPages(size_t size);
    void FreePages(void* address, size_t size);

    // Typed creation and destruction.  Each object or array is one block whose
    // header records the kind's category and size and the element count; the
    // elements are constructed in place in ascending order and destroyed in the
    // same order.  Destruction checks the tag before any destructor runs.
    template <class T, class... Args>
    T* New(MemKind kind, Args&&... args);
    template <class T, class... Args>
    T* NewArray(MemKind kind, int32_t count, const Args&... args);
    template <class T>
    void Delete(T* object);
    template <class T>
    void DeleteArray(T* first) {
        Delete(first);
    }
    // A plain array of count uninitialised elements.
    template <class T>
    T* AllocArray(MemKind kind, int32_t count);
    // A buffer of bytes zero bytes (element size 1), by default in
    // "VertexBufferReference buffer".
    void* AllocZeroed(int32_t bytes, MemKind kind = memkind::VertexBufferReferenceBuffer);
    // Plain arrays whose elements the creation sets itself.
    int32_t* NewIntArray(int32_t count);          // "Int ", every element 0
    float* NewMatrixArray(int32_t count);         // "Matrix", 16 floats each, identity
    float* AllocFloatArray(int32_t count);        // "float", uninitialised
    uint16_t* AllocUShortArray(int32_t count);    // "unsigned short", uninitialised
    StringRef* NewStringrefArray(int32_t count);  // "Stringref", every element "null"

    // The full memory report to the engine log.
    void Report();
    // Writes the report around the pool-exhaustion lines and ends the process
    // with "REF109901: Engine3d used up memory pool (<name>)".
    [[noreturn]] void PoolShutdown(const char* poolName);

    std::unique_ptr<MyPool> pools;

    // Figures.
    const MemTrack& Track(MemCategory category) const {
        return tracks_[static_cast<int32_t>(category)];
    }
    int64_t LiveBlocks() const { return liveBlocks_; }
    int32_t ArenaSize() const { return arenaSize_; }
    int64_t ArenaBytes() const { return arenaBytes_; }
    int64_t HeapBytes() const { return heapBytes_; }
    size_t ArenaUsed() const { return arena_.ArenaUsed(); }
    const BlockHeap& Heap() const { return heap_; }

    static const BlockHeader* HeaderOf(const void* pointer) {
        return reinterpret_cast<const BlockHeader*>(static_cast<const uint8_t*>(pointer) -
                                                    kHeaderSize);
    }

private:
    void* AllocBlock(int32_t category, int32_t elementSize, int32_t count, size_t blockSize);
    void WarnHeapFallback();

    MemTrack tracks_[kMemCategoryCount];
    int64_t liveBlocks_ = 0;
    void* arenaBase_ = nullptr;
    int32_t arenaSize_ = 0;
    int64_t arenaBytes_ = 0;
    int64_t heapBytes_ = 0;
    int64_t lastWarnTotal_ = 0;
    void* region_ = nullptr;
    size_t regionSize_ = 0;
    Arena arena_;
    BlockHeap heap_{arena_};
};

template <class T, class... Args>
T* MyMem::New(MemKind kind, Args&&... args) {
    static_assert(alignof(T) <= kHeaderSize, "blocks are 16-byte aligned");
    void* p = AllocStorage(kind.category, kind.size, 1, sizeof(T));
    return ::new (p) T(std::forward<Args>(args)...);
}

template <class T, class... Args>
T* MyMem::NewArray(MemKind kind, int32_t count, const Args&... args) {
    static_assert(alignof(T) <= kHeaderSize, "blocks are 16-byte aligned");
    T* first = static_cast<T*>(AllocStorage(kind.category, kind.size, count, sizeof(T)));
    for (int32_t i = 0; i < count; ++i) {
        ::new (static_cast<void*>(first + i)) T(args...);
    }
    return first;
}

template <class T>
void MyMem::Delete(T* object) {
    if (object == nullptr) {
        return;
    }
    CheckTag(HeaderOf(object));
    const int32_t count = HeaderOf(object)->count;
    for (int32_t i = 0; i < count; ++i) {
        object[i].~T();
    }
    Free(object);
}

template <class T>
T* MyMem::AllocArray(MemKind kind, int32_t count) {
    static_assert(alignof(T) <= kHeaderSize, "blocks are 16-byte aligned");
    return static_cast<T*>(AllocStorage(kind.category, kind.size, count, sizeof(T)));
}
