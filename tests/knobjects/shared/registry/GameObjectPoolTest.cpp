#include <gtest/gtest.h>

#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/GameObjectPool.h"

TEST(GameObjectPoolTest, ChunksPerSizeClass) {
    const std::vector<std::pair<int32_t, int32_t>> table = {{0, 521}, {1, 6151}, {2, 521},
                                                            {3, 521}, {4, 521},  {5, 1543},
                                                            {6, 521}, {7, 1543}, {8, 6151}};
    for (const auto& [sizeClass, chunks] : table) {
        EXPECT_EQ(GameObjectPool::ChunksForSizeClass(sizeClass), chunks) << sizeClass;
    }
    // A count of its own overrides the class's count for every static pool.
    GameObjectPool small(5, 2);
    EXPECT_EQ(small.GetSizeClass(), 5);
    EXPECT_EQ(small.GetChunksPerPool(), 2);
    EXPECT_EQ(small.GetPool(0)->mMaxChunks, 2);
    small.Allocate();
    small.Allocate();
    GameObjectPool::Chunk* third = small.Allocate();
    ASSERT_EQ(small.GetPoolCount(), 2);
    EXPECT_EQ(third, &small.GetPool(1)->mChunks[0]);
    EXPECT_EQ(small.GetPool(1)->mMaxChunks, 2);
    EXPECT_EQ(GameObjectPool(5, 0).GetChunksPerPool(), 1543);
}

TEST(GameObjectPoolTest, SizeClassFiveFillsPoolZeroThenOpensPoolOne) {
    GameObjectPool pool(5);
    const GameObjectPool::StaticPool* first = pool.GetPool(0);
    GameObjectPool::Chunk* chunk = nullptr;
    for (int i = 0; i < 1543; ++i) {
        chunk = pool.Allocate();
        if (i == 0) {
            EXPECT_EQ(chunk, &first->mChunks[0]);
        }
    }
    EXPECT_EQ(chunk, &first->mChunks[1542]);
    EXPECT_EQ(pool.GetPoolCount(), 1);
    GameObjectPool::Chunk* opening = pool.Allocate();
    ASSERT_EQ(pool.GetPoolCount(), 2);
    EXPECT_EQ(opening, &pool.GetPool(1)->mChunks[0]);
    EXPECT_EQ(opening->poolId, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(opening) % 16, 0u);
    // Last released, first handed out (the newest pool is searched first).
    pool.ReleaseUnused(opening);
    EXPECT_EQ(opening->poolId, -1);
    EXPECT_EQ(opening->inUse, 0);
    EXPECT_EQ(pool.Allocate(), opening);
    GameObjectPool::Chunk* middle = &first->mChunks[700];
    pool.ReleaseUnused(middle);
    EXPECT_EQ(first->mCount, 1542);
    // A chunk freed twice is refused, not handed out twice.
    pool.ReleaseUnused(middle);
    EXPECT_EQ(first->mCount, 1542);
    pool.ReleaseUnused(opening);
    EXPECT_EQ(pool.Allocate(), opening);
}

TEST(GameObjectPoolTest, ClearStartsAFreshPoolZero) {
    GameObjectPool pool(0);
    pool.Allocate();
    pool.Clear();
    EXPECT_EQ(pool.GetPoolCount(), 0);
    GameObjectPool::Chunk* chunk = pool.Allocate();
    EXPECT_EQ(pool.GetPoolCount(), 1);
    EXPECT_EQ(chunk, &pool.GetPool(0)->mChunks[0]);
}

TEST(GameObjectPoolTest, AChunkNeverHandedOutIsRefused) {
    GameObjectPool pool(0);
    GameObjectPool::Chunk* first = pool.Allocate();
    const GameObjectPool::StaticPool* zero = pool.GetPool(0);
    // Its marks were never written; whatever its bytes hold, it is not ours
    // to free.
    GameObjectPool::Chunk* untouched = &zero->mChunks[5];
    untouched->poolId = 0;
    untouched->inUse = 1;
    pool.ReleaseUnused(untouched);
    pool.Release(untouched);
    EXPECT_EQ(zero->mCount, 1);
    // Chunks are still handed out in order, then the released ones first.
    EXPECT_EQ(pool.Allocate(), &zero->mChunks[1]);
    pool.ReleaseUnused(first);
    EXPECT_EQ(zero->mCount, 1);
    EXPECT_EQ(pool.Allocate(), first);
    EXPECT_EQ(pool.Allocate(), &zero->mChunks[2]);
}

TEST(GameObjectMessageCodeTest, NamedCodes) {
    int named = 0;
    for (uint32_t code = 0; code <= 400; ++code) {
        named += GetGameObjectMessageCodeName(code) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(named, static_cast<int>(kGameObjectMessageCodeCount));
    EXPECT_STREQ(GetGameObjectMessageCodeName(GameObject_Deleting), "GameObject_Deleting");
    EXPECT_EQ(GameObject_Deleting, 58u);
    EXPECT_EQ(Game_DuplicateGuid, 20u);
    EXPECT_EQ(GetGameObjectMessageCodeName(5), nullptr);
}
