/*
 * Covers the ways texture data arrives apart from a plain load: prefetches queued to the loader
 * thread, batched low-resolution reads while loading mode is on, the factory's pending list, and
 * the named policies that alter loading. Queued reads wait until a test calls StartWorker, which
 * lets the tests count or cancel them first. A finished read reaches its texture when a frame
 * runs, so a test waits for the loader and then calls fx.Frames. Policies and the detail level are
 * set before the archive is listed, because listing consults them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TextureTestSupport.h"
#include "game_engine/FlatFile.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureLoader.h"

namespace engine3d::test {
namespace {

using fatwriter::FatEntry;

class TextureReadsTest : public ::testing::Test {
protected:
    TextureFactoryFixture fx{true};
    TextureFactory& tf = *fx.factory;
};

TEST_F(TextureReadsTest, MutuallyExclusiveGroupKeepsOneMemberLoaded) {
    fx.WriteFile("g1.dds", DdsChain(fmt::kDxt1, 64, 64));
    fx.WriteFile("g2.dds", DdsChain(fmt::kDxt1, 64, 64));
    tf.SetTextureLoader(TextureLoader::kMutuallyExclusive, {InternName("g1"), InternName("g2")});
    ASSERT_TRUE(tf.LoadTexture(InternName("g1")));
    Texture* g1 = tf.FindTexture(InternName("g1"));
    ASSERT_NE(g1->fullCopy, nullptr);
    ASSERT_TRUE(tf.LoadTexture(InternName("g2")));
    Texture* g2 = tf.FindTexture(InternName("g2"));
    EXPECT_EQ(g1->fullCopy, nullptr) << "the first member is unloaded";
    EXPECT_NE(g2->fullCopy, nullptr);
    // Remembered to show that loading a member already present keeps its device copy instead of
    // replacing it, and does not bring g1 back.
    const platform::device::Texture* copy = g2->fullCopy.get();
    ASSERT_TRUE(tf.LoadTexture(InternName("g2")));
    EXPECT_EQ(g2->fullCopy.get(), copy);
    EXPECT_EQ(g1->fullCopy, nullptr);
    EXPECT_EQ(g1->referenceCount, 1) << "held only around the unload";
    // Other kinds: 9 changes nothing; a later kind replaces a name's policy.
    tf.SetTextureLoader(9, {InternName("g1")});
    tf.SetTextureLoader(TextureLoader::kDoNotLoad, {InternName("g1")});
    EXPECT_NE(dynamic_cast<DoNotLoadTextureLoader*>(tf.PolicyOf(InternName("g1"))), nullptr);
}

TEST_F(TextureReadsTest, BatchReadsTheLowerAddressFileFirstInOffsetOrder) {
    std::vector<FatEntry> one, two;
    for (int i = 0; i < 4; ++i) {
        one.push_back({"a" + std::to_string(i) + ".dds", DdsChain(fmt::kDxt1, 32, 32)});
        two.push_back({"b" + std::to_string(i) + ".dds", DdsChain(fmt::kDxt1, 32, 32)});
    }
    fx.WriteArchive("one.fat", one, false);
    fx.WriteArchive("two.fat", two, true);
    tf.SetTextureFlatFile(InternName("one.fat"), 0x1, 0, false);
    tf.SetTextureFlatFile(InternName("two.fat"), 0x1, 0, false);
    tf.SetLoadingMode(true);
    // Asked for in mixed order and from both files, so that neither the order of requests nor of
    // names can pass for the sorted one. In loading mode a prefetch joins the batch instead of
    // being read.
    for (const char* name : {"b2", "a3", "b0", "a1", "b3", "a0", "b1", "a2"}) {
        tf.FindTexture(InternName(name))->Prefetch();
    }
    EXPECT_EQ(tf.GetBatchCount(), 8);
    tf.FlushLowResBatch();
    EXPECT_EQ(tf.GetBatchCount(), 0);
    // Pairs of file and offset. The requests a3, a1, a0, a2 come out in rising offset, and a file
    // is finished before the other begins. Which file leads depends on where its object lies in
    // memory, so the test names neither.
    const auto& order = tf.GetLastBatchOrder();
    ASSERT_EQ(order.size(), 8u);
    for (size_t i = 1; i < order.size(); ++i) {
        const bool sameFile = order[i].first == order[i - 1].first;
        // std::less gives a total order over pointers to unrelated objects, which the built-in
        // operator does not promise.
        EXPECT_TRUE(std::less<const FlatFile*>()(order[i - 1].first, order[i].first) ||
                    (sameFile && order[i - 1].second < order[i].second))
            << i;
    }
    for (const char* name : {"a0", "b3"}) {
        Texture* t = tf.FindTexture(InternName(name));
        EXPECT_NE(t->lowCopy, nullptr) << name;
        EXPECT_EQ(t->flags & texflag::kReadInFlight, 0u);
    }
    // Each 32 x 32 DXT1 copy is of kind 4, and the eight are charged and listed as low-resolution
    // copies.
    EXPECT_EQ(tf.memoryInUse, 8 * TextureKindMemorySize(4));
    EXPECT_EQ(tf.GetLowList().size(), 8u);
}

TEST_F(TextureReadsTest, CancelledReadDeliversNothing) {
    fx.WriteArchive("c.fat", {{"c.dds", DdsChain(fmt::kDxt1, 32, 32)}}, false);
    tf.SetTextureFlatFile(InternName("c.fat"), 0x1, 0, false);
    Texture* t = tf.FindTexture(InternName("c"));
    t->Prefetch();
    ASSERT_NE(t->flags & texflag::kReadInFlight, 0u);
    // The worker has not been started, so the read is certain to be still queued when EnsureLoaded
    // cancels it.
    EXPECT_EQ(fx.loader->GetPendingCount(), 1);
    // First use: the queued read is cancelled and the copy read at once.
    ASSERT_TRUE(t->EnsureLoaded());
    EXPECT_NE(t->lowCopy, nullptr);
    EXPECT_EQ(fx.loader->GetPendingCount(), 0);
    // The worker and a frame run after the cancellation to bring out a late delivery: the texture
    // no longer has a read in flight, so NotifyAvailable would log it.
    fx.loader->StartWorker();
    testing::internal::CaptureStdout();
    fx.Frames(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("NotifyAvailable"), std::string::npos);
}

TEST_F(TextureReadsTest, ReleasedTextureCancelsItsRead) {
    fx.WriteArchive("r.fat", {{"r.dds", DdsChain(fmt::kDxt1, 32, 32)}}, false);
    tf.SetTextureFlatFile(InternName("r.fat"), 0x1, 0, false);
    tf.FindTexture(InternName("r"))->Prefetch();
    // Deleting has to cancel the queued read first, or the loader would later deliver to a texture
    // that is gone. The worker and the frame afterwards give such a delivery the chance to happen.
    EXPECT_TRUE(tf.DeleteTexture(InternName("r")));
    EXPECT_EQ(fx.loader->GetPendingCount(), 0);
    fx.loader->StartWorker();
    fx.Frames(1);
}

TEST_F(TextureReadsTest, ThreadReadBringsTheLowResolutionCopy) {
    fx.WriteArchive("p.fat", {{"p.dds", DdsChain(fmt::kDxt1, 64, 64)}}, true);
    tf.SetTextureFlatFile(InternName("p.fat"), 0x1, 0, false);
    Texture* t = tf.FindTexture(InternName("p"));
    t->Prefetch();
    fx.loader->StartWorker();
    // Waits for both conditions: no read left in the queue and at least one result finished. The
    // result is not applied here; the frame below hands it to the texture on this thread.
    while (fx.loader->GetPendingCount() > 0 || fx.loader->GetFinishedCount() == 0) {
        std::this_thread::yield();
    }
    fx.Frames(1);
    ASSERT_NE(t->lowCopy, nullptr);
    EXPECT_EQ(t->lowKind, 5);
    // The low copy is 64 x 64, but the reported size is that of the full texture, twice as large
    // on each side.
    EXPECT_EQ(t->width, 128);
    EXPECT_EQ(tf.memoryInUse, TextureKindMemorySize(5));
    // A result for a texture without a read in flight is logged and dropped.
    testing::internal::CaptureStdout();
    t->NotifyAvailable(nullptr, 0, true);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("prefetch flag wasn't set"),
              std::string::npos);
}

TEST_F(TextureReadsTest, PolicyNamedTextureSkipsLoadNow) {
    fx.WriteArchive(
        "pol.fat",
        {{"named.dds", DdsChain(fmt::kDxt1, 32, 32)}, {"plain.dds", DdsChain(fmt::kDxt1, 32, 32)}},
        false);
    // The policy must exist before the archive is set, since the load-now argument (the final
    // true) is acted on during that call. plain is loaded there, while named is merely listed.
    tf.SetTextureLoader(TextureLoader::kOnDemand, {InternName("named")});
    tf.SetTextureFlatFile(InternName("pol.fat"), 0x1, 0, true);
    Texture* named = tf.FindTexture(InternName("named"));
    EXPECT_EQ(named->lowCopy, nullptr);
    EXPECT_NE(named->flags & texflag::kListedLowRes, 0u);
    EXPECT_NE(tf.FindTexture(InternName("plain"))->lowCopy, nullptr);
    ASSERT_TRUE(named->EnsureLoaded()) << "it loads on first use";
    EXPECT_NE(named->lowCopy, nullptr);
}

TEST_F(TextureReadsTest, OverheadFontNeverGetsReducedDetail) {
    fx.WriteArchive("font.fat",
                    {{"overheadfont_0.dds", DdsChain(fmt::kDxt1, 64, 64)},
                     {"other.dds", DdsChain(fmt::kDxt1, 64, 64)}},
                    false);
    // Set before the archive is listed: the flags checked below are given to the textures at that
    // point.
    tf.SetReducedDetail(true);
    ASSERT_TRUE(tf.IsReducedDetail());
    tf.SetTextureFlatFile(InternName("font.fat"), 0x1, 0, false);
    Texture* font = tf.FindTexture(InternName("OverheadFont_0"));
    Texture* other = tf.FindTexture(InternName("other"));
    // The font, found here in different case, is marked as a source for a full copy and not listed
    // as low resolution, so its glyphs keep their size. The other texture goes from kind 5 (64 x
    // 64) to kind 4 (32 x 32).
    EXPECT_EQ(font->flags & texflag::kReducedDetail, 0u);
    EXPECT_NE(font->flags & texflag::kMayLoadFull, 0u);
    EXPECT_EQ(font->flags & texflag::kListedLowRes, 0u);
    EXPECT_NE(other->flags & texflag::kReducedDetail, 0u);
    ASSERT_TRUE(other->EnsureLoaded());
    EXPECT_EQ(other->lowKind, 4) << "one level smaller";
    // Without DXT5 on the device reduced detail stays off.
    fx.render.core->SetRenderContextFlags(rcflag::kNoDxt5);
    // Reduced detail was already on; asking for it again with the flag raised turns it off.
    tf.SetReducedDetail(true);
    EXPECT_FALSE(tf.IsReducedDetail());
}

TEST_F(TextureReadsTest, ZoneChangeMakesAndUnloadsNamedTextures) {
    fx.WriteFile("zone.dds", DdsChain(fmt::kDxt1, 32, 32));
    // never has no file and is not located by the test, so finding it afterwards shows that the
    // zone change itself makes the named textures, without taking a reference.
    tf.SetTextureLoader(TextureLoader::kUnloadOnZone, {InternName("zone"), InternName("never")});
    ASSERT_TRUE(tf.LoadTexture(InternName("zone")));
    tf.OnZoneChange();
    EXPECT_EQ(tf.FindTexture(InternName("zone"))->fullCopy, nullptr);
    ASSERT_NE(tf.FindTexture(InternName("never")), nullptr);
    EXPECT_EQ(tf.FindTexture(InternName("never"))->referenceCount, 0);
}

TEST_F(TextureReadsTest, FullReadThroughTheLoaderAndThePendingList) {
    fx.WriteArchive(
        "lo.fat",
        {{"f.dds", DdsChain(fmt::kDxt1, 32, 32)}, {"q.dds", DdsChain(fmt::kDxt1, 32, 32)}}, false);
    fx.WriteArchive("hi.fat", {{"f.dds", DdsChain(fmt::kDxt1, 64, 64)}}, true);
    fx.WriteFile("q.dds", DdsChain(fmt::kDxt1, 64, 64));
    ASSERT_TRUE(tf.RegisterFlatFile(0x1, InternName("hi.fat"), 0));
    // The final true loads both low copies at once, so the EnsureLoaded calls below have something
    // to draw with and merely queue the full copies.
    tf.SetTextureFlatFile(InternName("lo.fat"), 0x1, 0x1, true);
    Texture* f = tf.FindTexture(InternName("f"));
    Texture* q = tf.FindTexture(InternName("q"));
    ASSERT_TRUE(f->EnsureLoaded());
    ASSERT_TRUE(q->EnsureLoaded());
    // Two separate queues: the loader's holds f's read from hi.fat, the factory's pending list
    // holds q, whose file is read during a frame. Both are counted before the worker starts.
    EXPECT_EQ(fx.loader->GetPendingCount(), 1) << "f's full copy lies in a flat file";
    EXPECT_EQ(tf.GetPendingCount(), 1u) << "q's is a loose file";
    fx.loader->StartWorker();
    while (fx.loader->GetPendingCount() > 0 || fx.loader->GetFinishedCount() == 0) {
        std::this_thread::yield();
    }
    // These frames do two jobs: they deliver f's finished read and work off the pending list,
    // which brings in q. Kind 5 shows that f came from the 64 x 64 entry in hi.fat, as the low
    // entry would give kind 4.
    fx.Frames(5);
    EXPECT_EQ(f->fullKind, 5);
    EXPECT_NE(f->fullCopy, nullptr);
    EXPECT_NE(q->fullCopy, nullptr);
    EXPECT_EQ(tf.GetPendingCount(), 0u);
}

// Reduced detail: every copy one level smaller.  A 128 x 128 texture whose
// low-resolution entry is 64 x 64 gets a 64 x 64 full copy and reported size
// (half) and a 32 x 32 low-resolution copy (a quarter), whether the full copy
// comes from a flat file through the loader or from a loose file through the
// pending list.
TEST(TextureReducedDetailTest, ReducedDetailHalvesTheFullCopy) {
    // One row per detail level. Kinds 4, 5 and 6 are DXT1 with sides of 32, 64 and 128, so the
    // reduced row is the full row with each kind one lower and the side halved.
    struct Case {
        bool reduced;
        TextureKind full, low;
        int32_t side;
    };
    const Case cases[] = {{false, 6, 5, 128}, {true, 5, 4, 64}};
    for (const Case& c : cases) {
        // A new fixture for each row, so that textures, archives and the detail level of the first
        // cannot leak into the second.
        TextureFactoryFixture fx{true};
        TextureFactory& tf = *fx.factory;
        fx.WriteArchive(
            "lo.fat",
            {{"f.dds", DdsChain(fmt::kDxt1, 64, 64)}, {"q.dds", DdsChain(fmt::kDxt1, 64, 64)}},
            false);
        fx.WriteArchive("hi.fat", {{"f.dds", DdsChain(fmt::kDxt1, 128, 128)}}, true);
        fx.WriteFile("q.dds", DdsChain(fmt::kDxt1, 128, 128));
        // Comes before the archives are registered, as the reduced flag is given to textures when
        // they are listed.
        tf.SetReducedDetail(c.reduced);
        ASSERT_TRUE(tf.RegisterFlatFile(0x1, InternName("hi.fat"), 0));
        // Listed, not loaded: the low-resolution file stays open for the
        // reduced synchronous load, which reads the low-resolution entry.
        tf.SetTextureFlatFile(InternName("lo.fat"), 0x1, 0x1, false);
        for (const char* name : {"f", "q"}) {
            ASSERT_TRUE(tf.FindTexture(InternName(name))->EnsureLoaded()) << name;
        }
        fx.loader->StartWorker();
        // Only f passes through the loader, so one finished result is enough; q is read from the
        // pending list in the frames that follow.
        while (fx.loader->GetPendingCount() > 0 || fx.loader->GetFinishedCount() == 0) {
            std::this_thread::yield();
        }
        fx.Frames(5);
        for (const char* name : {"f", "q"}) {
            SCOPED_TRACE(std::string(name) + (c.reduced ? " reduced" : " full detail"));
            Texture* t = tf.FindTexture(InternName(name));
            ASSERT_NE(t->fullCopy, nullptr);
            EXPECT_EQ(t->fullKind, c.full);
            EXPECT_EQ(t->lowKind, c.low);
            int32_t width = 0, height = 0;
            t->GetSize(width, height);
            // The reported size follows the full copy: 128 at full detail and 64 when reduced, for
            // both sources alike.
            EXPECT_EQ(width, c.side);
            EXPECT_EQ(height, c.side);
        }
    }
}

}  // namespace
}  // namespace engine3d::test
