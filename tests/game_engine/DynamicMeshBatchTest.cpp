/*
 * Checks how dynamic mesh instances are skinned and joined into draw calls. Most tests add
 * sections to a DynamicMeshUnlitVertex batch, directly or by deferring into a DynamicMeshQueue,
 * and read the vertex counts of the draws back from the recorder. Instances wait in the batch
 * until it fills up, is flushed or meets an override. The skinning test calls AppendInstance
 * itself and looks at the vertices; the two bones move along different axes, so a position tells
 * which bone made it.
 */
#include "game_engine/mesh/DynamicMeshBatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MaterialTestSupport.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSection.h"

namespace engine3d {
namespace {

class DynamicMeshBatchTest : public test::MaterialFixture, public ::testing::Test {
protected:
    DynamicMeshBatchTest() {
        Make();
        material = materials->LocateMaterial(InternName("skinned"));
        bone[0].SetIdentity();
        bone[0].SetTranslation({10, 0, 0});
        bone[1].SetIdentity();
        bone[1].SetTranslation({0, 20, 0});
        pose.palette = bone;
        pose.boneCount = 2;
        // The skinning budget is a global that outlives a test, so each test starts with it
        // restored.
        ResetSkinningBudget();
    }

    // A skinned section of `count` vertices at (i, 0, 0), bones 0 and 1,
    // weight `weight`, and one triangle.
    MeshSection* Mesh(int count, float weight = 1.0f) {
        auto section =
            std::make_unique<MeshSection>(core->GetVertexBufferManager(), DeformVertex::kFormat);
        auto& pool = std::get<std::unique_ptr<DeformVertexPool>>(section->vertexPool);
        for (int i = 0; i < count; ++i) {
            pool->AddVertex({float(i), 0, 0, 0, 0, 1, 0.25f, 0.75f, 0, 1, weight});
        }
        (void)pool->Compile(0, 0);
        section->vertexCount = pool->GetCount();
        // The array is static and outlives the sections. One-vertex meshes get these three indices
        // too; the tests read their vertices but do not draw them.
        section->indices = triangle;
        section->indexCount = 3;
        // The vector owns the sections through pointers, so the raw pointer returned stays valid
        // while the vector grows.
        meshes.push_back(std::move(section));
        return meshes.back().get();
    }

    DynamicMeshItem Item(MeshSection* mesh, CustomMaterial* override = nullptr, bool full = false) {
        return {bone, mesh, full, override, &pose};
    }

    // Vertex counts of the recorded draws.
    std::vector<int> Draws() const {
        std::vector<int> out;
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitive")) {
            // Argument 2 is the vertex count. The log grows until ClearLog, so an expected list
            // also holds the draws made earlier in the test.
            out.push_back(int(call.args[2]));
        }
        return out;
    }

    static constexpr uint16_t triangle[3] = {0, 1, 2};
    Material* material = nullptr;
    Matrix bone[2];
    SkinPose pose;
    std::vector<std::unique_ptr<MeshSection>> meshes;
};

TEST_F(DynamicMeshBatchTest, ThirtyThreeInstancesDrawThirtyTwoThenOne) {
    DynamicMeshUnlitVertex batch(1, material);
    MeshSection* mesh = Mesh(3);
    for (int i = 0; i < 32; ++i) {
        batch.AddInstance(*core, Item(mesh));
    }
    // The 32nd instance triggers the draw without a Flush: 32 × 3 = 96 vertices. The 33rd then
    // waits alone.
    EXPECT_EQ(Draws(), (std::vector<int>{96}));
    batch.AddInstance(*core, Item(mesh));
    EXPECT_EQ(batch.GetInstanceCount(), 1);
    batch.Flush(*core);
    EXPECT_EQ(Draws(), (std::vector<int>{96, 3}));
    EXPECT_EQ(core->GetBatchCounters().draws, 2u);
    EXPECT_EQ(core->GetBatchCounters().entries, 33u);
}

TEST_F(DynamicMeshBatchTest, AnInstanceWithAnOverrideDrawsAloneEvenFirst) {
    DynamicMeshUnlitVertex batch(1, material);
    MeshSection* mesh = Mesh(3);
    CustomMaterial custom;
    DynamicMeshQueue queue;
    batch.Defer(queue, Item(mesh, &custom));
    batch.Defer(queue, Item(mesh));
    batch.Defer(queue, Item(mesh));
    batch.Defer(queue, Item(mesh, &custom));
    batch.Defer(queue, Item(mesh));
    EXPECT_EQ(queue.GetCount(), 1);
    queue.FlushAll(*core);
    // The two plain instances between the overrides share a draw of 6 vertices; an override ends
    // the group before it and shares its own draw with nothing.
    EXPECT_EQ(Draws(), (std::vector<int>{3, 6, 3, 3}));
    EXPECT_EQ(core->GetStackDepth(), 0);
    EXPECT_EQ(batch.GetPendingCount(), 0);
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.GetFrameId(), 2);
}

TEST_F(DynamicMeshBatchTest, MoreThan4096VerticesSplitIntoTwoDraws) {
    DynamicMeshUnlitVertex batch(1, material);
    MeshSection* big = Mesh(2000);
    MeshSection* small = Mesh(97);
    batch.AddInstance(*core, Item(big));
    batch.AddInstance(*core, Item(big));
    batch.AddInstance(*core, Item(small));
    batch.Flush(*core);
    // 2000 + 2000 + 97 = 4097, one vertex too many, so the third instance goes into a draw of its
    // own.
    EXPECT_EQ(Draws(), (std::vector<int>{4000, 97}));

    // The same split when groups are drawn one by one.
    recorder->ClearLog();
    core->SetRenderContextFlags(rcflag::kGroupedDynamicMeshes);
    batch.AddInstance(*core, Item(big));
    batch.AddInstance(*core, Item(big));
    batch.AddInstance(*core, Item(small));
    batch.Flush(*core);
    EXPECT_EQ(Draws(), (std::vector<int>{4000, 97}));
}

TEST_F(DynamicMeshBatchTest, WeightsPickTheBonesAndTheBudgetEndsFullSkinning) {
    DynamicMeshUnlitVertex batch(1, material);
    std::vector<UnlitVertex> out(3000);
    std::vector<uint16_t> indices(3);
    const Vector3d origin{0, 0, 0};
    auto append = [&](MeshSection* mesh, bool full) {
        uint16_t* at = indices.data();
        int32_t base = 0;
        // AppendInstance must advance base by the mesh's vertices, as base is added to the indices
        // of whatever comes next. Each call here writes from out[0] again, over the previous
        // result.
        DynamicMeshInstance instance{full, bone, mesh, mesh->vertexCount, nullptr, &pose};
        EXPECT_TRUE(batch.AppendInstance(instance, out.data(), at, base, origin));
        EXPECT_EQ(base, mesh->vertexCount);
    };
    // The weight is bone 0's share and bone 1 gets the rest: 1 gives (10, 0), 0 gives (0, 20) and
    // 0.5 gives (5, 10).
    append(Mesh(1, 1.0f), true);
    EXPECT_FLOAT_EQ(out[0].x, 10.0f);
    EXPECT_FLOAT_EQ(out[0].y, 0.0f);
    append(Mesh(1, 0.0f), true);
    EXPECT_FLOAT_EQ(out[0].x, 0.0f);
    EXPECT_FLOAT_EQ(out[0].y, 20.0f);
    EXPECT_FLOAT_EQ(out[0].u, 0.25f);

    ResetSkinningBudget();
    append(Mesh(3000, 0.5f), true);
    EXPECT_FLOAT_EQ(out[0].x, 5.0f);
    EXPECT_FLOAT_EQ(out[0].y, 10.0f);
    // Those 3000 vertices use up the budget. The next instance asks for full skinning but follows
    // bone 0 alone, which gives (10, 0) in place of (5, 10).
    EXPECT_FALSE(gSkinningBudget.on);
    append(Mesh(1, 0.5f), true);
    EXPECT_FLOAT_EQ(out[0].x, 10.0f);
    EXPECT_FLOAT_EQ(out[0].y, 0.0f);

    // Positions are relative to the origin; a pose that does not hold the
    // palette appends nothing.
    uint16_t* at = indices.data();
    int32_t base = 5;
    SkinPose other;
    DynamicMeshInstance stale{false, bone, meshes[0].get(), 1, nullptr, &other};
    // A refusal must leave base and the index cursor as they were, or the next instance would
    // start after a gap.
    EXPECT_FALSE(batch.AppendInstance(stale, out.data(), at, base, origin));
    EXPECT_EQ(base, 5);
    EXPECT_EQ(at, indices.data());
    DynamicMeshInstance moved{false, bone, meshes[0].get(), 1, nullptr, &pose};
    EXPECT_TRUE(batch.AppendInstance(moved, out.data(), at, base, {1, 1, 1}));
    // Bone 0 puts the vertex at x 10 and the origin takes off 1. Through base 5, the indices 0 and
    // 2 become 5 and 7.
    EXPECT_FLOAT_EQ(out[0].x, 9.0f);
    EXPECT_EQ(indices[0], 5);
    EXPECT_EQ(indices[2], 7);
}

TEST_F(DynamicMeshBatchTest, TheMeshRenderDrawsDeferredBatchesAtItsLateStage) {
    DynamicMeshUnlitVertex batch(1, material);
    DynamicMeshQueue queue;
    MeshRender render(core.get());
    render.SetDynamicMeshQueue(&queue);
    batch.Defer(queue, Item(Mesh(3)));
    render.FlushMeshQueues();
    EXPECT_TRUE(Draws().empty());
    render.FlushLateMeshQueue();
    EXPECT_EQ(Draws(), (std::vector<int>{3}));

    // With the deformation layer off, deferred batches are dropped undrawn.
    recorder->ClearLog();
    render.SetSkipFlags(MeshRenderList::kSkipDeformation, true);
    batch.Defer(queue, Item(Mesh(3)));
    render.FlushLateMeshQueue();
    EXPECT_TRUE(Draws().empty());
    // Dropping has to empty the batch as well, or these instances would turn up in a later flush.
    EXPECT_EQ(batch.GetPendingCount(), 0);
}

TEST_F(DynamicMeshBatchTest, AnInstanceNoDrawCanHoldIsLeftOut) {
    DynamicMeshUnlitVertex batch(1, material);
    batch.AddInstance(*core, Item(Mesh(3)));
    batch.AddInstance(*core, Item(Mesh(4097)));
    batch.AddInstance(*core, Item(Mesh(5)));
    batch.Flush(*core);
    // The refused instance still ends the group in progress, hence draws of 3 and 5 and not one of
    // 8.
    EXPECT_EQ(Draws(), (std::vector<int>{3, 5}));
}

TEST_F(DynamicMeshBatchTest, ABatchPushedTwiceInAFrameIsQueuedOnce) {
    DynamicMeshUnlitVertex a(1, material), b(2, material);
    DynamicMeshQueue queue;
    queue.Push(&a);
    queue.Push(&a);
    queue.Push(&b);
    EXPECT_EQ(queue.GetCount(), 2);
    queue.FlushAll(*core);
    // The flush ends the frame for the queue, so the same batch can be queued again.
    queue.Push(&a);
    EXPECT_EQ(queue.GetCount(), 1);
}

}  // namespace
}  // namespace engine3d
