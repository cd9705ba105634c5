#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GameObject;

// Fixed-size chunks for a shared object (first half) and its client object
// (second half), handed out from a growing list of static pools.
class GameObjectPool {
public:
    // Each half holds the largest class stored in it.  The classes were laid
    // out for 32-bit pointers in 1,600 bytes; with 64-bit pointers they need
    // up to twice that, and a little more for the table pointers of the
    // interfaces the client families answer the session through.  Every
    // stored class checks itself against this with
    // static_assert(GameObjectPool::Fits<T>()).
    static constexpr size_t kHalfSize = 3264;
    static constexpr size_t kStorageSize = 2 * kHalfSize;

    template <class T>
    static constexpr bool Fits() {
        return sizeof(T) <= kHalfSize && alignof(T) <= 16;
    }

    struct alignas(16) Chunk {
        alignas(16) unsigned char storage[kStorageSize];
        int16_t poolId;
        uint16_t inUse;
        Chunk* next;

        void* GetObjectMemory() { return storage; }
        void* GetClientMemory() { return storage + kHalfSize; }
    };

    struct StaticPool {
        std::unique_ptr<Chunk[]> mChunks;
        int32_t mCount = 0;
        int32_t mMaxChunks = 0;
        int32_t mId = 0;
        // Released chunks, newest first.
        Chunk* mFreeHead = nullptr;
        // Chunks from this index on were never handed out; their bytes are
        // untouched (their pages not yet taken from the system).
        int32_t mFresh = 0;
    };

    // Each static pool holds the size class's count of chunks, or
    // `chunksPerPool` when that is above zero (small pools for tests).
    explicit GameObjectPool(int32_t sizeClass, int32_t chunksPerPool = 0);
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;
    ~GameObjectPool();

    static int32_t ChunksForSizeClass(int32_t sizeClass);

    Chunk* Allocate();
    // Destroys the object at the start of a chunk in use, then frees it.
    void Release(Chunk* chunk);
    // Frees a chunk whose object was never built (no destructor call).
    void ReleaseUnused(Chunk* chunk);
    void AddPool();
    void Clear();

    // The chunk whose first half holds `object`.
    static Chunk* ChunkOf(void* object) { return reinterpret_cast<Chunk*>(object); }

    int32_t GetPoolCount() const { return mPoolCount; }
    const StaticPool* GetPool(int32_t id) const;
    int32_t GetSizeClass() const { return mSizeClass; }
    int32_t GetChunksPerPool() const { return mChunksPerPool; }

private:
    // The pool that handed out `chunk` and has not had it back, or null
    // (logged).
    StaticPool* OwnerOf(const Chunk* chunk) const;
    void FreeChunk(StaticPool& pool, Chunk* chunk);

    // Owned through their pointers so that a pool stays where it is (chunks
    // point into it) while the list grows.
    std::vector<std::unique_ptr<StaticPool>> mPools;
    int32_t mPoolCount = 0;
    int32_t mSizeClass;
    int32_t mChunksPerPool;
};
