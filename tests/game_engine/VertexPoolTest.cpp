/*
 * Follows vertices through the pools: added one by one and compiled into a vertex buffer, decoded
 * from the shared streams of an UberMesh, or loaded from a mesh chunk. The streams hold positions
 * in one list and packed items (normals, texture pair indices, bone weights) in another, each with
 * its own read cursor. Attaching a pool records its range and moves the cursors on; decoding waits
 * until the vertices are first asked for. Chunk tests write a real pack, so the database manager
 * singleton must be torn down after each of them.
 */
#include "game_engine/render/VertexPool.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>

#include "core/files/ChunkFile.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/render/VertexBuffer.h"
#include "meshchunkwriter/MeshChunkWriter.h"
#include "packwriter/PackWriter.h"
#include "support/AssetTestFolder.h"

namespace engine3d {
namespace {

// Pools are locals of the test bodies, so they are gone before the buffer manager they refer to.
class VertexPoolTest : public ::testing::Test {
protected:
    VertexBufferManager buffers;
    AssetTestFolder folder;

    // Runs before the members are destroyed, so the manager lets go of the pack while its folder
    // still exists. Tests that never created an instance pass through here as well.
    void TearDown() override { DataBaseManager::DestroyInstance(); }

    // Serves one chunk file from a pack, as the game reads mesh files.
    void Serve(const std::string& name, const ChunkWriter& writer) {
        // The pack must be on disk before the manager opens it; OpenPack takes the name without
        // the .pak ending.
        PackWriter pack(1);
        pack.AddFile(name, writer.Build());
        ASSERT_TRUE(pack.Write(folder / "data.pak"));
        DataBaseManager::CreateInstance(folder.Path()).OpenPack("data");
    }
};

TEST_F(VertexPoolTest, CompileShiftsByTheOriginAndAnswersTheBytes) {
    RawVertexPool pool(buffers);
    EXPECT_EQ(pool.AddVertex({15, 25, 3}), 0);
    // The origin is subtracted from x and y but not z: (15, 25, 3) becomes (5, 5, 3). The answer
    // is one vertex of 12 bytes, and the build list is empty afterwards.
    EXPECT_EQ(pool.Compile(10, 20), 12);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.GetBuildSize(), 0u);
    ASSERT_NE(pool.GetVertexBuffer(), nullptr);
    Vector3d p;
    pool.GetPosition(0, p);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, 3.0f);

    // With nothing added, Compile answers 0 bytes and makes no vertex buffer.
    RawVertexPool empty(buffers);
    EXPECT_EQ(empty.Compile(0, 0), 0);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetVertexBuffer(), nullptr);
}

TEST_F(VertexPoolTest, AddVertexFindsEqualVertices) {
    UnlitVertexPool pool(buffers);
    const UnlitVertex a{1, 2, 3, 0, 0, 1, 0.5f, 0.5f};
    UnlitVertex negativeZero = a;
    negativeZero.nx = -0.0f;
    UnlitVertex nextFloat = a;
    // The closest float above 0.5 already counts as another vertex: matching has no tolerance,
    // though -0 and 0 are equal. Two vertices of 32 bytes give the 64 below.
    nextFloat.v = std::nextafter(0.5f, 1.0f);
    EXPECT_EQ(pool.AddVertex(a), 0);
    EXPECT_EQ(pool.AddVertex(a), 0);
    EXPECT_EQ(pool.AddVertex(negativeZero), 0);
    EXPECT_EQ(pool.AddVertex(nextFloat), 1);
    EXPECT_EQ(pool.GetBuildSize(), 2u);
    // Before compiling, readers see the build list.
    EXPECT_EQ(pool.GetVertex(1)->v, nextFloat.v);
    EXPECT_EQ(pool.Compile(0, 0), 64);

    // The lit kind compares its colour word last.
    LitVertexPool lit(buffers);
    EXPECT_EQ(lit.AddVertex({0, 0, 0, 0xFF00FF00u, 0, 0}), 0);
    EXPECT_EQ(lit.AddVertex({0, 0, 0, 0x00FF00FFu, 0, 0}), 1);
    EXPECT_EQ(lit.AddVertex({0, 0, 0, 0xFF00FF00u, 0, 0}), 0);
}

TEST_F(VertexPoolTest, NormalsAndBonesPackIntoItems) {
    UberMesh uber("combined");
    uber.AddNormal({0, 0, 1});
    uber.AddBoneWeights(3, 7, 1.0f);
    uber.SetCursors(0, 0);
    const uint32_t normal = uber.ReadInt();
    // Each component n is packed as (n + 1) * 512 in ten bits: 0 gives 512, while 1 would give
    // 1024 and is held at 1023. Decoding 1023 / 512 - 1 therefore yields 0.998046875 rather than
    // 1.
    EXPECT_EQ(normal, (512u << 20) | (512u << 10) | 1023u);
    const Vector3d n = UberMeshStreams::DecodeNormal(normal);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.998046875f);
    const uint32_t bones = uber.ReadInt();
    // The weight is scaled by 16384 into the upper half; the first bone sits in bits 8 to 15 and
    // the second in the low byte.
    EXPECT_EQ(bones, (16384u << 16) | (3u << 8) | 7u);
    uint8_t b0, b1;
    float weight;
    UberMeshStreams::DecodeBoneWeights(bones, b0, b1, weight);
    EXPECT_EQ(b0, 3);
    EXPECT_EQ(b1, 7);
    EXPECT_EQ(weight, 1.0f);
}

// A mesh file's floats may be anything: a value no integer holds packs as
// the float unit's conversion made it (a normal component at the top of its
// field, a weight of 0), with no undefined conversion on the way.
TEST_F(VertexPoolTest, UnrepresentableNormalsAndWeightsPackAsTheFloatUnitDid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    UberMesh uber("combined");
    uber.AddNormal({nan, inf, -1e30f});
    uber.AddNormal({1e9f, -inf, 0.5f});
    for (const float weight : {nan, inf, -inf, 3e9f, -0.5f}) {
        uber.AddBoneWeights(1, 2, weight);
    }
    uber.SetCursors(0, 0);
    // Even -inf and -1e30 end at 1023, not at 0. In the second normal, 0.5 still packs as usual:
    // 1.5 * 512 = 768.
    EXPECT_EQ(uber.ReadInt(), (1023u << 20) | (1023u << 10) | 1023u);
    EXPECT_EQ(uber.ReadInt(), (1023u << 20) | (1023u << 10) | 768u);
    // The first four weights do not fit an integer once scaled and give 0. The last does: -0.5 *
    // 16384 = -8192, which is 0xE000 in sixteen bits.
    for (const uint32_t scaled : {0u, 0u, 0u, 0u, 0xE000u}) {
        EXPECT_EQ(uber.ReadInt(), (scaled << 16) | (1u << 8) | 2u);
    }
}

TEST_F(VertexPoolTest, PendingPoolDecodesOnFirstUse) {
    UberMesh uber("combined");
    for (int i = 0; i < 3; ++i) {
        const FatVertex v{float(i), 1, 2, 0, 1, 0, 0.25f, 0.5f, float(i), 1};
        v.WriteToUber(uber);
    }
    uber.AddPosition({99, 99, 99});  // belongs to the next pool
    uber.SetCursors(0, 0);
    FatVertexPool pool(buffers);
    pool.AttachToUber(uber, 3);
    // Attaching steps over the pool's range, three positions and three items per vertex (a normal
    // and two texture pairs), so the next pool starts in the right place.
    EXPECT_EQ(uber.GetPositionCursor(), 3);
    EXPECT_EQ(uber.GetItemCursor(), 9);
    uber.SetCursors(3, 9);

    const FatVertex* v = pool.GetVertices();
    ASSERT_NE(v, nullptr);
    // These totals equal one decode, so attaching itself read nothing. The cursors are back at 3
    // and 9 afterwards, as a late decode must not disturb whoever reads the streams next.
    EXPECT_EQ(uber.GetPositionReads(), 3);
    EXPECT_EQ(uber.GetItemReads(), 9);
    EXPECT_EQ(uber.GetPositionCursor(), 3);
    EXPECT_EQ(uber.GetItemCursor(), 9);
    EXPECT_EQ(v[2].x, 2.0f);
    // A normal component of 1 loses 1/512 in packing, while texture coordinates come back exactly.
    EXPECT_EQ(v[2].ny, 1.0f - 1.0f / 512.0f);
    EXPECT_EQ(v[2].u1, 2.0f);
    EXPECT_EQ(pool.GetSource(), &uber);

    // Unpack decodes again into any array and changes nothing else.
    FatVertex copy[3] = {};
    pool.Unpack(copy);
    EXPECT_EQ(copy[1].x, 1.0f);
    EXPECT_EQ(uber.GetPositionReads(), 6);
}

TEST_F(VertexPoolTest, PendingRangeBeyondTheStreamsLeavesThePoolEmpty) {
    UberMesh uber("combined");
    ThinVertex{1, 2, 3, 0, 0}.WriteToUber(uber);
    ThinVertexPool pool(buffers);
    // Two vertices are asked for where the streams hold one. The pool refuses the whole range
    // instead of taking the part that exists, and leaves the cursors where they were.
    pool.AttachToUber(uber, 2);
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(pool.GetSource(), nullptr);
    EXPECT_EQ(pool.GetVertices(), nullptr);
    EXPECT_EQ(uber.GetPositionCursor(), 0);
}

TEST_F(VertexPoolTest, DeformPoolLoadsItsChunkAndFeedsTheBuild) {
    ChunkWriter writer;
    writer.AddChunk("section", 1, 0, {});
    MeshChunkPayload vertices;
    vertices.Floats({11, 22, 3, 0, 0, 1, 0.5f, 0.25f}).U8(4).U8(5).F32(0.75f);
    vertices.Floats({1, 2, 3, 1, 0});  // the second vertex ends early
    MeshChunkWriter(writer).AddVertexPool(2, vertices.Take());
    Serve("mesh.msh", writer);

    ChunkFile file("mesh.msh", true);
    ASSERT_TRUE(file.IsChunked());
    UberMesh build("build");
    DeformVertexPool pool(buffers);
    // The origin (10, 20) is taken off x and y while loading: 11 and 22 become 1 and 2, and the
    // short second vertex gets 1 - 10 = -9. It still counts in the returned size.
    EXPECT_EQ(pool.Load(file, &build, 10, 20), 2 * int32_t(sizeof(DeformVertex)));
    ASSERT_EQ(pool.GetCount(), 2);
    const DeformVertex* v = pool.GetVertices();
    EXPECT_EQ(v[0].x, 1.0f);
    EXPECT_EQ(v[0].y, 2.0f);
    EXPECT_EQ(v[0].bone0, 4);
    EXPECT_EQ(v[0].bone1, 5);
    EXPECT_EQ(v[0].weight, 0.75f);
    EXPECT_EQ(v[1].x, -9.0f);
    EXPECT_EQ(v[1].nx, 1.0f);
    EXPECT_EQ(v[1].ny, 0.0f);  // unread fields stay zero
    EXPECT_EQ(v[1].weight, 0.0f);
    // The count, then position, normal, pair and bones for each vertex.
    EXPECT_EQ(build.GetPositionCount(), 2u);
    EXPECT_EQ(build.GetItemCount(), 1u + 2 * 3);
}

TEST_F(VertexPoolTest, VertexPoolChunkOfAnotherVersionOrOversizedCountIsRefused) {
    // The first case has a fitting count but another minor version; the second has the right
    // version but claims a million vertices over the bytes of one.
    for (const auto& [count, minor] :
         {std::pair{1u, uint8_t(1)}, std::pair{1000000u, uint8_t(0)}}) {
        ChunkWriter writer;
        MeshChunkPayload vertices;
        vertices.Floats({1, 2, 3, 0, 0, 1, 0, 0}).U8(0).U8(0).F32(1);
        MeshChunkWriter(writer).AddVertexPool(count, vertices.Take(), 1, minor);
        Serve("bad.msh", writer);
        ChunkFile file("bad.msh", true);
        FatDeformVertexPool pool(buffers);
        EXPECT_EQ(pool.Load(file, nullptr, 0, 0), 0);
        EXPECT_EQ(pool.GetCount(), 0);
        // The next round writes data.pak again and needs a new manager to open it.
        DataBaseManager::DestroyInstance();
    }
}

using VertexPoolDeathTest = VertexPoolTest;

TEST_F(VertexPoolDeathTest, TexturePairOutsideTheTableIsFatal) {
    // Attaching passes because one position and one item are present; the index is checked against
    // the table during the decode that GetVertices starts.
    EXPECT_DEATH(
        {
            UberMesh uber("combined");
            uber.AddPosition({0, 0, 0});
            uber.WriteInt(0);  // the table is empty: index 0 equals its size
            ThinVertexPool pool(buffers);
            pool.AttachToUber(uber, 1);
            pool.GetVertices();
        },
        "REF109100");
}

}  // namespace
}  // namespace engine3d
