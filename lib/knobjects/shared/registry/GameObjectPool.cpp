/*
 * Hands out fixed-size memory chunks for game objects from static pools that are added as the
 * earlier ones fill up. Allocate takes a released chunk if a pool has one, otherwise the next
 * untouched one; the caller then builds its object in that memory. Release destroys the object and
 * frees the chunk, while ReleaseUnused only frees it. Both go through OwnerOf, which relies on the
 * pool id that Allocate writes into the chunk and FreeChunk wipes.
 */
#include "knobjects/shared/registry/GameObjectPool.h"

#include <new>
#include <utility>

#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/registry/GameObject.h"

static_assert(GameObjectPool::Fits<GameObject>(), "GameObject outgrew its pool chunk");
// ChunkOf casts an object's address straight to its chunk, which holds only while the storage
// comes first.
static_assert(offsetof(GameObjectPool::Chunk, storage) == 0);
static_assert(sizeof(GameObjectPool::Chunk) % 16 == 0);

GameObjectPool::GameObjectPool(int32_t sizeClass, int32_t chunksPerPool)
    : mSizeClass(sizeClass),
      mChunksPerPool(chunksPerPool > 0 ? chunksPerPool : ChunksForSizeClass(sizeClass)) {
    // Room for 128 pools avoids early regrowth of the list; it is no upper limit.
    mPools.reserve(128);
    AddPool();
}

GameObjectPool::~GameObjectPool() {
    Clear();
}

int32_t GameObjectPool::ChunksForSizeClass(int32_t sizeClass) {
    switch (sizeClass) {
        case 0:
        case 2:
        case 3:
        case 4:
        case 6:
            return 521;
        case 5:
        case 7:
            return 1543;
        // Class 1, negative classes and those above 7 land here.
        default:
            return 6151;
    }
}

void GameObjectPool::AddPool() {
    std::unique_ptr<StaticPool> pool(new (std::nothrow) StaticPool);
    if (pool == nullptr) {
        klog::Error("GameObjectPool", "Exit", "%d Static Pools, %d Pool Count",
                    static_cast<int>(mPools.size()), static_cast<int>(mPoolCount));
        RaiseFatalError("Failed to allocate a new StaticPool");
    }
    // The id equals the pool's index in mPools, because the pool is appended below; OwnerOf and
    // GetPool index by it.
    pool->mId = mPoolCount++;
    pool->mMaxChunks = mChunksPerPool;
    pool->mChunks.reset(new (std::nothrow) Chunk[static_cast<size_t>(pool->mMaxChunks)]);
    if (pool->mChunks == nullptr) {
        klog::Error("StaticPool", "Exit", "%d Chunks, %d Max Chunks",
                    static_cast<int>(pool->mCount), static_cast<int>(pool->mMaxChunks));
        RaiseFatalError("StaticPool exceeded maximum chunks.");
    }
    // The chunks are left untouched until first handed out (see mFresh): a
    // pool is tens of megabytes, and marking every chunk free up front wrote
    // to every page of it at each start.
    mPools.push_back(std::move(pool));
}

GameObjectPool::Chunk* GameObjectPool::Allocate() {
    for (;;) {
        // The newest pool is tried first. With two chunks per pool, the third Allocate in a row
        // finds pool 0 full, adds pool 1 and returns its first chunk.
        for (size_t n = mPools.size(); n > 0; --n) {
            StaticPool* pool = mPools[n - 1].get();
            if (pool->mCount > pool->mMaxChunks) {
                klog::Error("StaticPool", "Exit", "%d Chunks, %d Max Chunks",
                            static_cast<int>(pool->mCount), static_cast<int>(pool->mMaxChunks));
                RaiseFatalError("StaticPool exceeded maximum chunks.");
            }
            if (pool->mCount == pool->mMaxChunks) {
                continue;
            }
            // Released chunks first (last released, first handed out), then
            // the ones never handed out, in order.
            Chunk* chunk = pool->mFreeHead;
            if (chunk != nullptr) {
                pool->mFreeHead = chunk->next;
            } else {
                // mFresh equals mCount plus the length of the free list. With that list empty and
                // mCount below mMaxChunks, this index is therefore in range.
                chunk = &pool->mChunks[pool->mFresh++];
            }
            chunk->next = nullptr;
            chunk->inUse = 1;
            chunk->poolId = static_cast<int16_t>(pool->mId);
            ++pool->mCount;
            return chunk;
        }
        AddPool();
    }
}

void GameObjectPool::Release(Chunk* chunk) {
    if (chunk == nullptr) {
        return;
    }
    StaticPool* pool = OwnerOf(chunk);
    if (pool == nullptr) {
        return;
    }
    // The object is destroyed before its chunk joins the free list, so an Allocate made from the
    // destructor cannot get this memory. A chunk whose object was never built must go to
    // ReleaseUnused instead.
    if (chunk->inUse != 0) {
        static_cast<GameObject*>(chunk->GetObjectMemory())->~GameObject();
    }
    FreeChunk(*pool, chunk);
}

void GameObjectPool::ReleaseUnused(Chunk* chunk) {
    if (chunk == nullptr) {
        return;
    }
    if (StaticPool* pool = OwnerOf(chunk); pool != nullptr) {
        FreeChunk(*pool, chunk);
    }
}

GameObjectPool::StaticPool* GameObjectPool::OwnerOf(const Chunk* chunk) const {
    // A chunk that is already free (or not ours) is left alone: freeing it
    // twice would hand it out twice.  One never handed out holds no marks
    // yet, so the chunk must also lie in the handed-out part of its pool.
    const int16_t id = chunk->poolId;
    if (id >= 0 && static_cast<size_t>(id) < mPools.size()) {
        StaticPool* pool = mPools[static_cast<size_t>(id)].get();
        const auto first = reinterpret_cast<uintptr_t>(pool->mChunks.get());
        const auto at = reinterpret_cast<uintptr_t>(chunk);
        // With 64-bit pointers a chunk takes 6,544 bytes, so an address 13,088 past the first is
        // index 2 and passes only if mFresh is at least 3.
        if (at >= first && (at - first) % sizeof(Chunk) == 0 &&
            (at - first) / sizeof(Chunk) < static_cast<size_t>(pool->mFresh)) {
            return pool;
        }
    }
    klog::Error("GameObjectPool", "Release", "Chunk is not in use (pool id %d)",
                static_cast<int>(id));
    return nullptr;
}

void GameObjectPool::FreeChunk(StaticPool& pool, Chunk* chunk) {
    if (pool.mCount <= 0) {
        klog::Error("StaticPool", "Exit", "%d Chunks, %d Max Chunks", static_cast<int>(pool.mCount),
                    static_cast<int>(pool.mMaxChunks));
        RaiseFatalError("StaticPool exceeded maximum chunks.");
    }
    chunk->inUse = 0;
    // An id of -1 makes OwnerOf refuse a second release of the same chunk.
    chunk->poolId = -1;
    chunk->next = pool.mFreeHead;
    pool.mFreeHead = chunk;
    --pool.mCount;
}

void GameObjectPool::Clear() {
    // Frees the memory without running the destructors of objects still in it, so those must be
    // released beforehand. Afterwards Allocate starts again with pool 0.
    mPools.clear();
    mPoolCount = 0;
}

const GameObjectPool::StaticPool* GameObjectPool::GetPool(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < mPools.size()
               ? mPools[static_cast<size_t>(id)].get()
               : nullptr;
}
