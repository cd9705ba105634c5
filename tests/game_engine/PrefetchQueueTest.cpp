#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TextureTestSupport.h"
#include "game_engine/PrefetchQueue.h"

namespace engine3d::test {
namespace {

// Adding one before scaling keeps index 0 from giving a null pointer: 0 becomes 16 and 7 becomes
// 128. The results serve as distinct keys and must not be dereferenced.
Material* FakePrefetchMaterial(uintptr_t i) {
    return reinterpret_cast<Material*>((i + 1) * 16);
}
MeshSection* FakeSection(uintptr_t i) {
    return reinterpret_cast<MeshSection*>((i + 1) * 16);
}

class RecordingPriming final : public MaterialPriming, public GeometryPriming {
public:
    std::map<Material*, uint32_t> flags;
    std::map<Material*, int> primed;
    std::vector<MeshSection*> sections;
    // Looks up with find because operator[] would insert an entry, and the capacity test counts
    // entries to see whether a material was ever marked.
    bool IsQueued(Material* m) const override {
        auto it = flags.find(m);
        return it != flags.end() && (it->second & kQueuedFlag) != 0;
    }
    void MarkQueued(Material* m) override { flags[m] |= kQueuedFlag; }
    // Clears the queued bit, so a primed material no longer reads as queued.
    void PrimeTextures(Material* m) override {
        flags[m] &= ~kQueuedFlag;
        ++primed[m];
    }
    void PrimeGeometry(MeshSection* s) override { sections.push_back(s); }
};

// The queue is declared last because its initializer needs the factory in fx; it is also destroyed
// first, while fx and priming still exist.
class PrefetchQueueTest : public ::testing::Test {
protected:
    PrefetchQueueTest() {
        queue.SetMaterialPriming(&priming);
        queue.SetGeometryPriming(&priming);
    }
    TextureFactoryFixture fx;
    RecordingPriming priming;
    PrefetchQueue queue{fx.factory.get()};
};

TEST_F(PrefetchQueueTest, HoldsEightThousandMaterials) {
    for (uintptr_t i = 0; i < 8001; ++i) {
        queue.AddMaterial(FakePrefetchMaterial(i));
    }
    EXPECT_EQ(queue.GetMaterialCount(), 8000u);
    EXPECT_FALSE(priming.IsQueued(FakePrefetchMaterial(8000)));
    // No entry at all means the 8001st material was turned away before MarkQueued ran.
    EXPECT_EQ(priming.flags.count(FakePrefetchMaterial(8000)), 0u);
    queue.AddMaterial(FakePrefetchMaterial(5));
    EXPECT_EQ(queue.GetMaterialCount(), 8000u);
}

TEST_F(PrefetchQueueTest, FlushPrimesEachQueuedMaterialOnce) {
    for (uintptr_t i = 0; i < 3; ++i) {
        queue.AddMaterial(FakePrefetchMaterial(i));
        queue.AddMaterial(FakePrefetchMaterial(i));  // already queued
    }
    EXPECT_EQ(queue.GetMaterialCount(), 3u);
    queue.Flush();
    EXPECT_EQ(queue.GetMaterialCount(), 0u);
    for (uintptr_t i = 0; i < 3; ++i) {
        EXPECT_EQ(priming.primed[FakePrefetchMaterial(i)], 1);
        EXPECT_FALSE(priming.IsQueued(FakePrefetchMaterial(i)));
    }
}

TEST_F(PrefetchQueueTest, ServicesTenSectionsFromTheEnd) {
    // Entry 20 is null. The first pass takes the ten entries 24 down to 15, which primes nine and
    // leaves 15; two more passes take the rest, for 24 primed in total.
    for (uintptr_t i = 0; i < 25; ++i) {
        EXPECT_TRUE(queue.AddSection(i == 20 ? nullptr : FakeSection(i)));
    }
    queue.ServicePending();
    ASSERT_EQ(priming.sections.size(), 9u) << "the null entry is taken and skipped";
    EXPECT_EQ(priming.sections.front(), FakeSection(24));
    EXPECT_EQ(priming.sections.back(), FakeSection(15));
    EXPECT_EQ(queue.GetSectionCount(), 15u);
    queue.ServicePending();
    queue.ServicePending();
    EXPECT_EQ(queue.GetSectionCount(), 0u);
    EXPECT_EQ(priming.sections.size(), 24u);
}

TEST_F(PrefetchQueueTest, RegisteredMaterialsReachTheQueueThroughTheRenderCore) {
    RenderCoreLinks links;
    // The core gets the queue as its residency link, so registering a material is enough to queue
    // it.
    links.residency = &queue;
    RenderCore core(links);
    core.RegisterMaterial(FakePrefetchMaterial(7), 0);
    EXPECT_EQ(queue.GetMaterialCount(), 1u);
    EXPECT_TRUE(priming.IsQueued(FakePrefetchMaterial(7)));
}

}  // namespace
}  // namespace engine3d::test
