/*
 * Queues sections in a mesh render and reads back from a recording device what was drawn and in
 * which order. QueueSection picks a queue from the material's pipeline, its variant, its render
 * state and the override: buckets by material, a late list sorted by key, or a second list that
 * must be enabled first. FlushMeshQueues draws the buckets, the second list and the triangle
 * batches and starts a new frame, while FlushLateMeshQueue draws the late list. A full bucket
 * queue, a full batch list or a ring that comes round draws early.
 */
#include "game_engine/mesh/MeshRender.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MaterialTestSupport.h"
#include "MeshSectionTestSupport.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/render/RenderState.h"
#include "game_engine/render/TriangleBatch.h"

namespace engine3d {
namespace {

// A material factory on a recording device and a mesh render drawing through
// its core.  Each section has its own triangle count, so the recorded draws
// tell which section drew.
class MeshRenderTest : public test::MaterialFixture, public ::testing::Test {
protected:
    // core belongs to the MaterialFixture base, which is constructed before the members, so render
    // can take it before Make has run.
    MeshRenderTest() : render(core.get()) { Make(); }

    Material* Mat(const char* name, MaterialPipeline pipeline = MaterialPipeline::Opaque) {
        Material* m = materials->LocateMaterial(InternName(name));
        m->pipeline = pipeline;
        return m;
    }

    // Each section is owned through a unique_ptr, so the returned pointer stays good when the
    // vector grows, and queued sections live until the test is over.
    MeshSection* Section(int triangles) {
        auto section = test::TriangleSection(*core, triangles);
        sections.push_back(std::move(section));
        return sections.back().get();
    }

    // Triangle counts of the recorded section draws, in order.
    std::vector<int> Drawn() const {
        std::vector<int> out;
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitive")) {
            // Argument 4, counted from 0, is the triangle count, which identifies the section.
            out.push_back(int(call.args[4]));
        }
        return out;
    }

    MeshRender render;
    std::vector<std::unique_ptr<MeshSection>> sections;
};

// 510 entries of a and one of b leave 511 waiting with nothing drawn. The 512th is drawn together
// with the rest, and the entry after that starts an empty queue at 1.
TEST_F(MeshRenderTest, The512thBucketEntryDrawsEveryBucketAtOnce) {
    Material* a = Mat("bucket_a");
    Material* b = Mat("bucket_b");
    MeshSection* one = Section(1);
    MeshSection* two = Section(2);
    for (int i = 0; i < 510; ++i) {
        render.QueueSection(one, nullptr, a, nullptr);
    }
    render.QueueSection(two, nullptr, b, nullptr);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(render.GetBucketCount(), 511);
    render.QueueSection(two, nullptr, b, nullptr);
    EXPECT_EQ(Drawn().size(), 512u);
    EXPECT_EQ(render.GetBucketCount(), 0);
    EXPECT_EQ(render.GetMaterialCount(), 0);
    EXPECT_EQ(render.GetFlushCount(), 1);
    render.QueueSection(one, nullptr, a, nullptr);
    EXPECT_EQ(render.GetBucketCount(), 1);
    EXPECT_EQ(Drawn().size(), 512u);
}

TEST_F(MeshRenderTest, SectionsOfOneMaterialShareASlotAndTheLaterDrawsFirst) {
    Material* a = Mat("share_a");
    Material* b = Mat("share_b", MaterialPipeline::Dynamesh);
    render.QueueSection(Section(1), nullptr, a, nullptr);
    render.QueueSection(Section(2), nullptr, a, nullptr);
    render.QueueSection(Section(3), nullptr, b, nullptr);
    // The second section of a joins the slot taken by the first, so three entries need two slots.
    EXPECT_EQ(render.GetMaterialCount(), 2);
    EXPECT_EQ(render.GetBucketCount(), 3);
    render.FlushMeshQueues();
    // Within a material the newest entry comes first, so 1 then 2 is drawn as 2, 1; the section of
    // b follows as a group of its own.
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 1, 3}));
    // A new frame starts a new list for the material.
    recorder->ClearLog();
    render.QueueSection(Section(4), nullptr, a, nullptr);
    render.FlushMeshQueues();
    // If a had kept its chain from the frame before, sections 2 and 1 would be drawn again here.
    EXPECT_EQ(Drawn(), (std::vector<int>{4}));
}

// Each key is also the section's triangle count, so the recorded draws read directly as the order
// of the keys.
TEST_F(MeshRenderTest, LateEntriesDrawLargestKeyFirstAndClearTheLateBit) {
    const int keys[] = {5, 9, 7};
    for (int key : keys) {
        Material* m = Mat(("late_" + std::to_string(key)).c_str(), MaterialPipeline::AlphaSort);
        // With this flag sortKey is the whole key and no distance is added.
        m->flags |= matflag::kExplicitSort;
        m->sortKey = key;
        render.QueueSection(Section(key), nullptr, m, nullptr);
    }
    EXPECT_TRUE(Drawn().empty());
    render.FlushLateMeshQueue();
    EXPECT_EQ(Drawn(), (std::vector<int>{9, 7, 5}));
    // A late bit or a pushed state left behind would carry over into whatever is drawn next.
    EXPECT_EQ(core->GetRenderContextFlags() & rcflag::kLateList, 0u);
    EXPECT_EQ(core->GetStackDepth(), 0);
    EXPECT_EQ(render.GetLateCount(), 0);
}

// A late key is sortKey plus the squared distance shifted left by 8. At (10, 0, 0) that is 3 +
// (100 << 8) = 25603; with no transform nothing is added and the key stays 3.
TEST_F(MeshRenderTest, LateKeysAddTheSquaredDistanceInSixtyFourBits) {
    Material* m = Mat("distance", MaterialPipeline::AlphaSort);
    m->sortKey = 3;
    Matrix near, far;
    near.SetIdentity();
    near.SetTranslation({10, 0, 0});
    far.SetIdentity();
    // 3000 squared, shifted left by 8, is 2,304,000,000, past the signed 32-bit limit of
    // 2,147,483,647. A signed 32-bit key would turn negative and draw the farthest section last.
    far.SetTranslation({0, 0, 3000});
    MeshSection* nearSection = Section(1);
    MeshSection* farSection = Section(2);
    render.QueueSection(nearSection, &near, m, nullptr);
    render.QueueSection(farSection, &far, m, nullptr);
    render.QueueSection(Section(3), nullptr, m, nullptr);
    EXPECT_EQ(render.GetLateEntry(0).sortKey, 25603);
    // 9,000,000 << 8 is beyond 32 bits and still sorts as the farthest.
    EXPECT_EQ(render.GetLateEntry(1).sortKey, 3 + (int64_t(9000000) << 8));
    EXPECT_EQ(render.GetLateEntry(2).sortKey, 3);
    render.FlushLateMeshQueue();
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 1, 3}));

    m->flags |= matflag::kExplicitSort;
    render.QueueSection(nearSection, &near, m, nullptr);
    // The flush emptied the list, so this entry is number 0 again.
    EXPECT_EQ(render.GetLateEntry(0).sortKey, 3);
}

TEST_F(MeshRenderTest, AnOpaqueMaterialWhoseStateBlendsIsQueuedLateForGood) {
    Material* m = Mat("blending");
    RenderState blending;
    blending.setMask |= 0x4;
    m->renderState = &blending;
    render.QueueSection(Section(1), nullptr, m, nullptr);
    EXPECT_EQ(render.GetLateCount(), 1);
    EXPECT_EQ(render.GetBucketCount(), 0);
    // Queueing changed the material itself, not just this entry: with the render state taken away
    // below, it still reports class 1.
    EXPECT_EQ(m->pipeline, MaterialPipeline::AlphaSort);
    m->renderState = nullptr;
    EXPECT_EQ(m->GetRenderClass(nullptr), 1);

    // An override that blends sends an opaque material late too.
    Material* plain = Mat("plain_opaque");
    CustomMaterial custom;
    custom.flags = 0x4;
    // Here the blending comes from the override, which goes with one section, so the material must
    // stay opaque for sections queued without it.
    render.QueueSection(Section(1), nullptr, plain, &custom);
    EXPECT_EQ(render.GetLateCount(), 2);
    EXPECT_EQ(plain->pipeline, MaterialPipeline::Opaque);
}

// A flush moves both frame ids on even with nothing queued, but the flush count rises only when
// there were bucket entries to draw.
TEST_F(MeshRenderTest, AFrameWithoutBucketEntriesRaisesBothFrameIdsOnly) {
    const int32_t frame = render.GetFrameId();
    const int32_t batchFrame = render.GetBatchFrameId();
    render.FlushMeshQueues();
    EXPECT_EQ(render.GetFlushCount(), 0);
    EXPECT_EQ(render.GetFrameId(), frame + 1);
    EXPECT_EQ(render.GetBatchFrameId(), batchFrame + 1);
    render.QueueSection(Section(1), nullptr, Mat("counted"), nullptr);
    render.FlushMeshQueues();
    EXPECT_EQ(render.GetFlushCount(), 1);
    render.ClearFrameCount();
    EXPECT_EQ(render.GetFlushCount(), 0);
}

// A section queued while the list is off is not kept for later: after enabling, only section 2 is
// drawn.
TEST_F(MeshRenderTest, TheSecondListTakesSectionsOnlyWhileEnabled) {
    Material* m = Mat("second", MaterialPipeline::AlphaBlend);
    render.QueueSection(Section(1), nullptr, m, nullptr);
    EXPECT_EQ(render.GetSecondCount(), 0);
    render.SetSecondListEnabled(true);
    render.QueueSection(Section(2), nullptr, m, nullptr);
    EXPECT_EQ(render.GetSecondCount(), 1);
    render.FlushMeshQueues();
    EXPECT_EQ(Drawn(), (std::vector<int>{2}));
    EXPECT_EQ(core->GetStackDepth(), 0);
    EXPECT_EQ(render.GetSecondCount(), 0);
}

// The section queued while the switch is off is dropped, so the count afterwards is 1 and not 2.
TEST_F(MeshRenderTest, LandingZoneSectionsNeedTheSwitch) {
    Material* m = Mat("landing");
    m->surfaceType = MeshRender::kLandingZoneSurface;
    render.QueueSection(Section(1), nullptr, m, nullptr);
    EXPECT_EQ(render.GetBucketCount(), 0);
    render.SetLandingZone(true);
    render.QueueSection(Section(1), nullptr, m, nullptr);
    EXPECT_EQ(render.GetBucketCount(), 1);
}

// Transforms and overrides come from rings of fixed size. Handing out a slot whose entry still
// waits would change how that section is drawn, so the queues are drawn before a ring starts over.
TEST_F(MeshRenderTest, RingsNeverHandOutASlotStillQueued) {
    Material* m = Mat("ring", MaterialPipeline::AlphaSort);
    Matrix* first = render.TakeTransform();
    first->SetIdentity();
    render.QueueSection(Section(7), first, m, nullptr);
    // Counts from 1 because first already holds slot 0.
    for (int i = 1; i < MeshRender::kTransforms; ++i) {
        (void)render.TakeTransform();
    }
    EXPECT_TRUE(Drawn().empty());
    // Every slot is in use: the queues are drawn before slot 0 comes again.
    EXPECT_EQ(render.TakeTransform(), first);
    EXPECT_EQ(Drawn(), (std::vector<int>{7}));
    EXPECT_EQ(render.GetLateCount(), 0);

    recorder->ClearLog();
    CustomMaterial* state = render.TakeOverride();
    // This section uses no override, yet it is drawn when the override ring comes round: the ring
    // goes by its own count, not by which entries use its slots.
    render.QueueSection(Section(8), nullptr, Mat("ring_opaque"), nullptr);
    for (int i = 1; i < MeshRender::kOverrides; ++i) {
        (void)render.TakeOverride();
    }
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(render.TakeOverride(), state);
    EXPECT_EQ(Drawn(), (std::vector<int>{8}));
}

// The entry holds the address of the reference, not the light behind it, so it is set even though
// held is null.
TEST_F(MeshRenderTest, TheLightReferenceInEffectGoesWithEachEntry) {
    LightRecord* held = nullptr;
    render.SetCurrentLightReference(&held);
    Material* m = Mat("lit", MaterialPipeline::AlphaSort);
    render.QueueSection(Section(1), nullptr, m, nullptr);
    EXPECT_EQ(render.GetLateEntry(0).light, &held);
}

// A material outlives the queue but carries its bookkeeping. A MeshRender destroyed with entries
// still waiting has to clear it, or bucketHead would point at entries that are gone.
TEST_F(MeshRenderTest, AQueueGoneLeavesNoBucketBehind) {
    Material* m = Mat("outlives");
    {
        MeshRender first(core.get());
        first.QueueSection(Section(1), nullptr, m, nullptr);
    }
    EXPECT_EQ(m->bucketHead, nullptr);
    EXPECT_EQ(m->bucketFrame, -1);
    render.QueueSection(Section(2), nullptr, m, nullptr);
    render.FlushMeshQueues();
    EXPECT_EQ(Drawn(), (std::vector<int>{2}));
}

// The class and the sort key of 11 come from the variant, although base alone is class 0. The
// entry still names base as its material.
TEST_F(MeshRenderTest, TheVariantDecidesTheQueue) {
    Material* base = Mat("with_variant");
    Material* variant = Mat("with_variant_lo", MaterialPipeline::AlphaSort);
    variant->sortKey = 11;
    variant->flags |= matflag::kExplicitSort;
    base->variant = variant;
    EXPECT_EQ(base->GetVariantRenderClass(nullptr), 1);
    EXPECT_EQ(base->GetRenderClass(nullptr), 0);
    render.QueueSection(Section(1), nullptr, base, nullptr);
    ASSERT_EQ(render.GetLateCount(), 1);
    EXPECT_EQ(render.GetLateEntry(0).sortKey, 11);
    EXPECT_EQ(render.GetLateEntry(0).material, base);
}

TEST_F(MeshRenderTest, TriangleBatchEntriesTakeTheSectionsVertexCount) {
    MeshSection* section = Section(1);
    Matrix world;
    CustomMaterial custom;
    TriangleBatchEntry entry;
    entry.Set(&world, section, 9, &custom, this);
    EXPECT_EQ(entry.vertexCount, 3);
    EXPECT_EQ(entry.value, 9);
    EXPECT_EQ(entry.override, &custom);
    // 0x1FF is 511, more than the late entry's value keeps; it comes back as 255.
    LateTriangleBatchEntry late;
    late.Set(&world, section, 0x1FF, nullptr, nullptr);
    EXPECT_EQ(late.value, 0xFF);
    EXPECT_EQ(late.section, section);

    struct Counting : TriangleBatch {
        int draws = 0;
        void Draw() override { ++draws; }
    } batch;
    // The same batch is registered again and again without being merged, so draws counts
    // registrations. One short of full nothing happens; the next call draws them all.
    for (int i = 0; i < MeshRender::kTriangleBatches - 1; ++i) {
        render.RegisterTriangleBatch(&batch);
    }
    EXPECT_EQ(batch.draws, 0);
    const int32_t batchFrame = render.GetBatchFrameId();
    render.RegisterTriangleBatch(&batch);
    EXPECT_EQ(batch.draws, MeshRender::kTriangleBatches);
    EXPECT_EQ(render.GetBatchFrameId(), batchFrame + 1);
    // This one waits for the flush, which draws it without any bucket entry. batch is local and
    // render outlives it, so it must not stay registered.
    render.RegisterTriangleBatch(&batch);
    render.FlushMeshQueues();
    EXPECT_EQ(batch.draws, MeshRender::kTriangleBatches + 1);
}

TEST_F(MeshRenderTest, SpherePacksOfTypesNotDrawnAreNotDrawn) {
    // A pack carries two types and one listed type is enough: 4 and 9 pass, 4 and 6 do not. The
    // pair is not a range, or the 5 between 4 and 6 would count.
    core->SetDrawnTypes({5, 9});
    // The camera sits at the origin looking down +z.
    EXPECT_EQ(core->ClassifySpherePack({0, 0, 50}, 1, 4, 6, 0), 3);
    EXPECT_EQ(core->ClassifySpherePack({0, 0, 50}, 1, 4, 9, 0), 1);
    EXPECT_EQ(core->ClassifySpherePack({0, 0, -50}, 1, 5, 5, 0), 3);
    EXPECT_EQ(core->ClassifySpherePack({0, 0, -50}, 1, 5, 5, 2501), 2);
    // Landing zones pass the type list.
    EXPECT_EQ(core->ClassifySpherePack({0, 0, 50}, 1, 37, 37, 0), 1);
}

}  // namespace
}  // namespace engine3d
