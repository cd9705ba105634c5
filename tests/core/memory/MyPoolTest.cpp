/*
 * Exercises the element pools that sit on the memory manager, through the manager's own pools and
 * through Pool and NonIteratablePool objects built on the spot. Cases take and give elements, then
 * compare the pool's used, free and maxUsed figures with the manager's per-category tracks.
 * Iteratable pools hold their array from the start and can be walked through a cursor, while the
 * others add a chunk when a take finds nothing free. Cases in which running dry is fatal do so in
 * a child process, so the test program itself goes on.
 */
#include "core/memory/MyPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "core/memory/MemoryTestSupport.h"

namespace {

class MyPoolTest : public MyMemFixture {
protected:
    // Looked up through mem_ on each call, so a case that calls Rebuild reaches the new pools
    // afterwards.
    MyPool& pools() { return *mem_->pools; }
};

TEST_F(MyPoolTest, SetUpAllocatesOnlyTheThreeIteratableArrays) {
    ASSERT_NE(mem_->pools, nullptr);
    // The expected totals are element size times capacity, for example 108 * 10000 = 1080000 bytes
    // for textures.
    const struct {
        MemCategory category;
        int64_t total;
    } arrays[] = {{MemCategory::Custommaterial, 56 * 15000},
                  {MemCategory::Texture, 108 * 10000},
                  {MemCategory::Material, 164 * 18000}};
    for (const auto& a : arrays) {
        EXPECT_EQ(mem_->Track(a.category).allocations, 1);
        EXPECT_EQ(mem_->Track(a.category).total, a.total);
    }
    EXPECT_EQ(mem_->LiveBlocks(), 3);
    EXPECT_EQ(pools().texture.free, 10000);
    // The free figure counts elements in chunks that exist, not the capacity left, so a pool
    // without chunks shows 0 here.
    EXPECT_EQ(pools().meshSection.free, 0);
    EXPECT_TRUE(pools().meshSection.chunks.empty());
}

TEST_F(MyPoolTest, FirstMeshSectionTakeAllocatesTheWholeCapacity) {
    void* e = pools().AllocMeshSection();
    ASSERT_NE(e, nullptr);
    const MemTrack& t = mem_->Track(MemCategory::Meshsection);
    EXPECT_EQ(t.allocations, 1);
    // One chunk spans the whole capacity of this pool: 20000 elements of 124 bytes are 2480000
    // bytes, and after one take 19999 are free.
    EXPECT_EQ(t.total, 124 * 20000);
    EXPECT_EQ(pools().meshSection.used, 1);
    EXPECT_EQ(pools().meshSection.free, 19999);
    pools().FreeMeshSection(e);
    EXPECT_EQ(pools().meshSection.used, 0);
}

TEST_F(MyPoolTest, QuadTreeNodesGrowByChunksOf72) {
    std::vector<void*> taken;
    // 72 takes use up the first chunk exactly. The 73rd opens a second one, which leaves 2 * 72 -
    // 73 = 71 free.
    for (int i = 0; i < 72; ++i) {
        taken.push_back(pools().AllocQuadTreeNode());
    }
    EXPECT_EQ(mem_->Track(MemCategory::Quadtreenode).allocations, 1);
    EXPECT_EQ(mem_->Track(MemCategory::Quadtreenode).count, 72);
    taken.push_back(pools().AllocQuadTreeNode());
    EXPECT_EQ(mem_->Track(MemCategory::Quadtreenode).allocations, 2);
    EXPECT_EQ(pools().quadTreeNode.free, 71);
    // The set drops duplicates, so equal sizes mean that no element was handed out twice.
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (void* e : taken) {
        pools().FreeQuadTreeNode(e);
    }
    // Giving everything back releases no chunk: both stay with the pool, and 2 * 72 elements are
    // free again.
    EXPECT_EQ(pools().quadTreeNode.free, 144);
    EXPECT_EQ(pools().quadTreeNode.maxUsed, 73);  // the peak stays
}

TEST_F(MyPoolTest, FloatPoolsCountTheirChunksAsFloats) {
    float* v = pools().AllocFloat3();
    ASSERT_NE(v, nullptr);
    const MemTrack& t = mem_->Track(MemCategory::Float);
    EXPECT_EQ(t.allocations, 1);
    // The track counts single floats, not vectors. The first chunk adds 340 * 3 = 1020, and the
    // four-float chunk adds 255 * 4 = 1020 more.
    EXPECT_EQ(t.count, 340 * 3);
    // The header can be read from v only because v is the first element of its chunk and so starts
    // the block.
    EXPECT_EQ(MyMem::HeaderOf(v)->elementSize, 4);
    float* w = pools().AllocFloat4();
    EXPECT_EQ(t.allocations, 2);
    EXPECT_EQ(t.count, 340 * 3 + 255 * 4);
    v[0] = v[1] = v[2] = 1.5f;
    w[3] = 2.0f;
    pools().FreeFloat3(v);
    pools().FreeFloat4(w);
}

TEST_F(MyPoolTest, NonIteratableGiveAndTakeIsLastInFirstOut) {
    void* a = pools().AllocMesh();
    void* b = pools().AllocMesh();
    pools().FreeMesh(a);
    pools().FreeMesh(b);
    EXPECT_EQ(pools().AllocMesh(), b);
    EXPECT_EQ(pools().AllocMesh(), a);
}

// Elements are handed out given-back first (newest first), then the untouched
// ones in storage order; an element's first hand-out finds it cleared even when
// the array reuses dirty memory.
TEST_F(MyPoolTest, IteratableHandOutOrderAndClearedFirstHandOutOverDirtyMemory) {
    Pool pool(MemCategory::Texture, 16, 0, 4);
    // Bytes 0-7 hold the two links; the rest of a fresh element is cleared.
    const uint8_t cleared[8] = {};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Four elements of 16 bytes make the 64 bytes that the end of the round overwrites. The
        // base is read after this call because Reset sets up the array.
        pool.Reset(4);
        auto* base = static_cast<uint8_t*>(pool.elements);
        void* a = pool.Take();
        void* b = pool.Take();
        EXPECT_EQ(a, base);
        EXPECT_EQ(b, base + 16);
        pool.Give(a);
        pool.Give(b);
        EXPECT_EQ(pool.Take(), b);
        EXPECT_EQ(pool.Take(), a);
        void* c = pool.Take();
        void* d = pool.Take();
        EXPECT_EQ(c, base + 32);
        EXPECT_EQ(d, base + 48);
        // In the second round these bytes held 0xAB, so an element that was not cleared at its
        // first hand-out fails here.
        EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(c) + 8, cleared, 8), 0);
        EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(d) + 8, cleared, 8), 0);
        EXPECT_EQ(pool.Take(), nullptr);
        EXPECT_EQ(pool.used, 4);
        EXPECT_EQ(pool.free, 0);
        // Everything is in the walk, newest first.
        pool.cursor = pool.usedHead;
        // The second takes of b and a count for the order, not their first ones. The takes still
        // in use are b, a, c, d, which the walk reads backwards.
        std::vector<void*> walk;
        for (int32_t i = 0; i < pool.used; ++i) {
            walk.push_back(pool.Next());
        }
        EXPECT_EQ(walk, (std::vector<void*>{d, c, a, b}));
        // Dirty every element; the next round's array reuses this memory.
        std::memset(base, 0xAB, 64);
    }
    pool.Destroy();
}

TEST_F(MyPoolTest, NonIteratableHandsOutEachChunkInStorageOrderAfterTheGivenBack) {
    NonIteratablePool pool(MemCategory::Mesh, 16, 16);
    // Room for 6 elements in chunks of 3, so two chunks fill the pool.
    pool.Init(6, 3);
    std::vector<uint8_t*> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(static_cast<uint8_t*>(pool.Take()));
    }
    ASSERT_EQ(pool.chunks.size(), 1u);
    EXPECT_EQ(first[1], first[0] + 16);
    EXPECT_EQ(first[2], first[0] + 32);
    // With the first chunk fully used, a given element must satisfy the next take without a second
    // chunk being opened.
    pool.Give(first[1]);
    EXPECT_EQ(pool.Take(), first[1]);
    EXPECT_EQ(pool.chunks.size(), 1u);
    auto* second = static_cast<uint8_t*>(pool.Take());
    ASSERT_EQ(pool.chunks.size(), 2u);
    EXPECT_EQ(second, pool.chunks[1].address);
    // Elements of the older chunk go back while the second still has two untouched ones. The given
    // ones must come first, newest first, and only then offsets 16 and 32 of the second chunk.
    pool.Give(first[0]);
    pool.Give(first[2]);
    EXPECT_EQ(pool.Take(), first[2]);
    EXPECT_EQ(pool.Take(), first[0]);
    EXPECT_EQ(pool.Take(), second + 16);
    EXPECT_EQ(pool.Take(), second + 32);
    // All 6 are in use, so the take answers null instead of opening a third chunk.
    EXPECT_EQ(pool.Take(), nullptr);
    EXPECT_EQ(pool.used, 6);
    EXPECT_EQ(pool.free, 0);
    pool.Destroy();
}

TEST_F(MyPoolTest, NullGivesChangeNothing) {
    pools().FreeTexture(nullptr);
    pools().FreeMesh(nullptr);
    pools().FreeFloat3(nullptr);
    // A null give must not raise the free figure, nor make the mesh pool allocate its first chunk.
    EXPECT_EQ(pools().texture.free, 10000);
    EXPECT_EQ(pools().mesh.free, 0);
}

TEST_F(MyPoolTest, IteratableWalkIsNewestFirstAndFollowsAGivenCursor) {
    Pool& pool = pools().texture;
    void* e1 = pools().AllocTexture();
    void* e2 = pools().AllocTexture();
    void* e3 = pools().AllocTexture();
    // A walk starts by putting the cursor on usedHead. Next returns the element under the cursor
    // and moves on, and leaves the cursor null after the oldest one.
    pool.cursor = pool.usedHead;
    EXPECT_EQ(pool.Next(), e3);
    EXPECT_EQ(pool.Next(), e2);
    EXPECT_EQ(pool.Next(), e1);
    EXPECT_EQ(pool.cursor, nullptr);
    // The element under the cursor is given back in mid-walk. The cursor must step to e1, the next
    // in the walk, or Next would continue from an element that is no longer in use.
    pool.cursor = e2;
    pools().FreeTexture(e2);
    EXPECT_EQ(pool.cursor, e1);
    pool.cursor = pool.usedHead;
    EXPECT_EQ(pool.Next(), e3);
    EXPECT_EQ(pool.Next(), e1);
    EXPECT_EQ(pool.used, 2);
    EXPECT_EQ(pool.maxUsed, 3);
    // The given element is the next one taken.
    EXPECT_EQ(pools().AllocTexture(), e2);
}

TEST_F(MyPoolTest, ElementsStayInsideTheArrayAndApart) {
    Pool& pool = pools().material;
    std::set<void*> seen;
    for (int i = 0; i < 500; ++i) {
        void* e = pools().AllocMaterial();
        ASSERT_TRUE(pool.Owns(e));
        // insert reports false for an address already in the set, so a repeated element stops the
        // test at once.
        ASSERT_TRUE(seen.insert(e).second);
    }
}

TEST_F(MyPoolTest, PointTrailAnswersNullWhenDry) {
    std::vector<void*> trails;
    for (int i = 0; i < 200; ++i) {
        trails.push_back(pools().AllocPointTrail());
        ASSERT_NE(trails.back(), nullptr);
    }
    // The 200 takes above drain this pool. It answers null where the texture and mesh section
    // pools end the process, and one give makes a take work again.
    EXPECT_EQ(pools().AllocPointTrail(), nullptr);
    pools().FreePointTrail(trails.back());
    EXPECT_NE(pools().AllocPointTrail(), nullptr);
}

TEST_F(MyPoolTest, UberAnimSplineOvershootsItsCapacityByLessThanAChunk) {
    // The limit is 90000, but chunks are added whole: 90035 elements in 55 chunks are 1637 each.
    // After 54 chunks only 88398 exist, so one more is opened and the pool ends 35 over the limit.
    for (int i = 0; i < 90035; ++i) {
        ASSERT_NE(pools().AllocUberAnimSpline(), nullptr);
    }
    EXPECT_EQ(mem_->Track(MemCategory::UberAnimSpline).allocations, 55);
    EXPECT_EQ(pools().uberAnimSpline.free, 0);
}

TEST_F(MyPoolTest, ExhaustedMeshSectionPoolEndsTheProcessAfterTheReport) {
    MyPoolLimits limits;
    ASSERT_TRUE(limits.Set("max_mesh_sections", 1000));
    // The rebuild happens inside the child process, so the fixture's own manager keeps its pools.
    // The log is echoed because the exit check matches what the child writes to stderr.
    EXPECT_EXIT(
        {
            CapturedMemoryLog echo(true);
            Rebuild(limits);
            for (int i = 0; i < 1000; ++i) {
                // The marker printed after this loop shows that all 1000 takes succeeded and that
                // the next one ended the process. 1000 elements of 124 bytes give the 124k in the
                // report.
                mem_->pools->AllocMeshSection();
            }
            std::fputs("taken\n", stderr);
            mem_->pools->AllocMeshSection();
        },
        EndedByFatalError,
        "taken\nMyMem::PoolShutdown: ============ OUT OF POOL MEMORY FOR POOL: MeshSection "
        "====================\nMemTrack::Report: (.|\n)*"
        "NonIteratablePool::Report: MeshSection +: Used:   1000 \\(   124k\\) MaxUsed:   1000 "
        "(.|\n)*MaxHide: 0 MaxSwap: 0\n"
        "MyMem::PoolShutdown: ============ OUT OF POOL MEMORY FOR POOL: MeshSection "
        "====================\n"
        "Fatal error: REF109901: Engine3d used up memory pool \\(MeshSection\\)\n");
}

TEST_F(MyPoolTest, ExhaustedIteratablePoolIsFatalToo) {
    MyPoolLimits limits;
    // Assigned directly, which bypasses the range check in Set. With two textures allowed, the
    // third take is the fatal one.
    limits.max_textures = 2;
    EXPECT_EXIT(
        {
            Rebuild(limits);
            mem_->pools->AllocTexture();
            mem_->pools->AllocTexture();
            mem_->pools->AllocTexture();
        },
        EndedByFatalError, "REF109901: Engine3d used up memory pool \\(Texture\\)");
}

TEST_F(MyPoolTest, PoolShutdownFlushesTheLog) {
    EXPECT_EXIT(
        {
            struct FlushEcho : MemoryLogSink {
                void Write(const char*) override {}
                // The expected text has this line directly before the fatal error, so the flush
                // must come before the process ends.
                void Flush() override { std::fputs("flushed\n", stderr); }
            } sink;
            memory_log::Install(&sink);
            mem_->PoolShutdown("Mesh");
        },
        EndedByFatalError,
        "flushed\nFatal error: REF109901: Engine3d used up memory pool \\(Mesh\\)");
}

TEST(MyPoolLimits, OptionRangesAndDefaults) {
    MyPoolLimits limits;
    EXPECT_EQ(limits.max_meshes, 12000);
    EXPECT_TRUE(limits.Set("max_meshes", 5000));
    EXPECT_EQ(limits.max_meshes, 5000);
    // The result of Set tells whether the name is known, not whether the value was taken, so a
    // refused value still answers true.
    EXPECT_TRUE(limits.Set("max_meshes", 500));  // out of range: unchanged
    EXPECT_EQ(limits.max_meshes, 5000);
    EXPECT_TRUE(limits.Set("max_meshes", 100001));
    EXPECT_EQ(limits.max_meshes, 5000);
    EXPECT_TRUE(limits.Set("max_point_trail", 10));
    EXPECT_EQ(limits.max_point_trail, 10);
    EXPECT_TRUE(limits.Set("max_point_trail", 1001));
    EXPECT_EQ(limits.max_point_trail, 10);
    EXPECT_EQ(limits.max_uber_anim_spline, 90000);
    // The number passed does not end up in this limit: both 1000 and 999999 give 120000.
    EXPECT_TRUE(limits.Set("max_uber_anim_spline", 1000));
    EXPECT_EQ(limits.max_uber_anim_spline, 120000);
    MyPoolLimits other;
    EXPECT_TRUE(other.Set("max_uber_anim_spline", 999999));
    EXPECT_EQ(other.max_uber_anim_spline, 120000);
    EXPECT_FALSE(other.Set("max_widgets", 5000));
    EXPECT_FALSE(other.Set("edit_mode", 1));
}

TEST_F(MyPoolTest, LimitsSizeThePools) {
    MyPoolLimits limits;
    limits.Set("max_textures", 2000);
    limits.Set("max_custom_allocations", 1000);
    // Pools take their capacity when they are built, so the limits must be set before this call.
    Rebuild(limits);
    EXPECT_EQ(pools().texture.capacity, 2000);
    EXPECT_EQ(pools().customMaterial.capacity, 1000);
    EXPECT_EQ(mem_->Track(MemCategory::Texture).total, 108 * 2000);
}

// A long random run over the manager and its pools; every live block keeps its
// own fill, and AddressSanitizer watches the arena.
TEST_F(MyPoolTest, RandomRunOverManagerAndPools) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(777);
    struct Live {
        uint8_t* p;
        // The number of bytes filled and checked, which for textures is less than the element
        // size.
        size_t size;
        uint8_t fill;
        int pool;  // -1: MyMem block
    };
    std::vector<Live> live;
    auto release = [&](const Live& l) {
        // Checked while the block is still held, since the fill is only promised until it is given
        // back. A failed assertion leaves just this lambda: the block is then not freed and the
        // run goes on.
        ASSERT_TRUE(std::all_of(l.p, l.p + l.size, [&](uint8_t b) { return b == l.fill; }));
        switch (l.pool) {
            case 0:
                pools().FreeMesh(l.p);
                break;
            case 1:
                pools().FreeTexture(l.p);
                break;
            case 2:
                pools().FreeQuadTreeNode(l.p);
                break;
            case 3:
                pools().FreeFloat4(reinterpret_cast<float*>(l.p));
                break;
            default:
                mem_->Free(l.p);
                break;
        }
    };
    for (int step = 0; step < 20000; ++step) {
        // 52 steps in 100 take and 48 release, so the live set grows by about 800 blocks over the
        // 20000 steps.
        if (live.empty() || rng() % 100 < 52) {
            Live l{};
            l.fill = static_cast<uint8_t>(rng());
            // Values 0 to 5 take a manager block, the first four of them at most 600 bytes per
            // element. Values 6 to 9 select pools 0 to 3, so 8 means a quad tree node.
            const uint32_t what = rng() % 10;
            if (what < 6) {
                const int32_t size = what < 4 ? 1 + rng() % 600 : 1 + rng() % 20000;
                const int32_t count = 1 + rng() % 3;
                l.p = static_cast<uint8_t*>(
                    mem_->Alloc(static_cast<MemCategory>(rng() % 152), size, count));
                l.size = static_cast<size_t>(size) * count;
                l.pool = -1;
            } else {
                l.pool = static_cast<int>(what - 6);
                // Element sizes in the order of the pool numbers: mesh, texture, quad tree node,
                // four floats.
                static const size_t sizes[] = {76, 108, 56, 16};
                l.size = sizes[l.pool];
                switch (l.pool) {
                    case 0:
                        l.p = static_cast<uint8_t*>(pools().AllocMesh());
                        break;
                    case 1:
                        l.p = static_cast<uint8_t*>(pools().AllocTexture());
                        break;
                    case 2:
                        l.p = static_cast<uint8_t*>(pools().AllocQuadTreeNode());
                        break;
                    default:
                        l.p = reinterpret_cast<uint8_t*>(pools().AllocFloat4());
                        break;
                }
                if (l.pool == 1) {
                    l.size = 12;  // the in-use links live at bytes 12 to 19
                }
            }
            std::memset(l.p, l.fill, l.size);
            live.push_back(l);
        } else {
            const size_t i = rng() % live.size();
            release(live[i]);
            // The last entry fills the gap, which avoids shifting the rest. Order in the list does
            // not matter, as the victim is picked at random.
            live[i] = live.back();
            live.pop_back();
        }
    }
    for (const Live& l : live) {
        release(l);
    }
    for (int32_t c = 0; c < kMemCategoryCount; ++c) {
        const auto category = static_cast<MemCategory>(c);
        if (category == MemCategory::Mesh || category == MemCategory::Quadtreenode ||
            category == MemCategory::Float || category == MemCategory::Texture ||
            category == MemCategory::Material || category == MemCategory::Custommaterial) {
            continue;  // pool memory stays with its pool
        }
        EXPECT_EQ(mem_->Track(category).allocations, 0) << c;
    }
    EXPECT_EQ(mem_->HeapBytes(), 0);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(MyPoolTest, OverrunInsideTheArenaIsReported) {
    auto* p = static_cast<uint8_t*>(mem_->Alloc(MemCategory::Char, 1, 40));
    // The write is one past the 40 bytes asked for. It happens in the child process, so p is still
    // intact here and can be freed.
    EXPECT_DEATH(p[40] = 1, "use-after-poison");
    mem_->Free(p);
}
#endif

}  // namespace
