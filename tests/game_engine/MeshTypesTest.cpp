#include "game_engine/mesh/MeshSystem.h"

#include <gtest/gtest.h>

#include "game_engine/PrefetchQueue.h"
#include "game_engine/render/VertexBuffer.h"
#include "game_engine/resources/Addendum.h"
#include "game_engine/resources/AddendumFactory.h"

namespace engine3d {
namespace {

TEST(MeshTypesTest, FindMeshCreatesOneBasedMeshesAndCachesTheLastFound) {
    MeshSystem system(InternName("crate"));
    EXPECT_EQ(system.FindMesh(InternName("body")), nullptr);
    Mesh* body = system.FindMesh(InternName("body"), true, meshkind::kBase);
    Mesh* lod = system.FindMesh(InternName("lod1"), true, meshkind::kFirstLod);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(lod, nullptr);
    EXPECT_EQ(body->meshIndex, 1);
    EXPECT_EQ(lod->meshIndex, 2);
    EXPECT_EQ(lod->kind, 1001);
    EXPECT_EQ(system.FindMesh(InternName("body")), body);
    EXPECT_EQ(system.lastMesh, body);
    EXPECT_EQ(system.FindMeshByIndex(2), lod);
    EXPECT_EQ(system.FindMeshByIndex(3), nullptr);
}

TEST(MeshTypesTest, AddendumMaterialSwapsKeepTheSectionNameWithoutAMatch) {
    MeshSection section;
    section.materialName = InternName("rock");
    Addendum addendum(InternName("crate"));
    StringRef out;
    EXPECT_FALSE(addendum.SwapSectionMaterial(section, out));
    EXPECT_EQ(out, InternName("rock"));

    addendum.materials.push_back({InternName("sand"), InternName("dust")});
    addendum.materials.push_back({InternName("rock"), InternName("stone")});
    addendum.materials.push_back({InternName("rock"), InternName("gravel")});
    EXPECT_TRUE(addendum.SwapSectionMaterial(section, out));
    EXPECT_EQ(out, InternName("stone"));

    AddendumFactory factory;
    EXPECT_EQ(factory.FindAddendum(InternName("crate")), nullptr);
}

TEST(MeshTypesTest, PrefetchQueuePrimesSectionGeometry) {
    VertexBufferManager buffers;
    MeshSection section(buffers, RawVertex::kFormat);
    EXPECT_EQ(section.flags, 0x41u);
    auto& pool = std::get<std::unique_ptr<RawVertexPool>>(section.vertexPool);
    pool->AddVertex({1, 2, 3});
    ASSERT_EQ(pool->Compile(0, 0), 12);
    section.vertexCount = pool->GetCount();
    EXPECT_EQ(section.vertexBuffer, nullptr);

    PrefetchQueue queue;
    ASSERT_TRUE(queue.AddSection(&section));
    queue.ServicePending();
    EXPECT_NE(section.vertexBuffer, nullptr);
    EXPECT_EQ(queue.GetSectionCount(), 0u);

    MeshSection none(buffers, 8);
    EXPECT_FALSE(none.HasVertexPool());
    none.PrimeGeometry();
    Vector3d p;
    EXPECT_FALSE(none.GetPosition(0, p));
}

TEST(MeshTypesTest, AllocatorKeepsAnEntryForEveryRequest) {
    Allocator blocks(64);
    EXPECT_EQ(blocks.Allocate(0), nullptr);
    EXPECT_NE(blocks.Allocate(16), nullptr);
    EXPECT_EQ(blocks.GetBlockCount(), 2u);
}

}  // namespace
}  // namespace engine3d
