/*
 * Builds "mesh_bsp" chunks in memory, loads them as box trees and puts segment, box and point
 * queries to the result. A chunk's triangle holds only a mesh, a section and three vertex indices;
 * positions and materials come from the sections of the fixture's MeshSystem, which are filled
 * before a test body runs. The trees of a test share that system and one face cache, so a tree
 * that fails to load must leave the others as they were. A second route goes through UberMesh:
 * Load echoes the tree in a flattened form, which another tree then reads.
 */
#include "game_engine/mesh/MeshSystemAABB.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MaterialTestSupport.h"
#include "core/files/AssetFile.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "meshchunkwriter/MeshChunkWriter.h"

namespace engine3d {
namespace {

// Records which of the three callbacks a box query chooses. The inherited call count is raised in
// each of them, because the query weighs it against walkLimit to decide whether to go on.
struct Collector : E3D_MeshCallback {
    std::vector<Vector3d> corners;
    std::vector<std::array<uint16_t, 3>> sectionTriangles;
    int itemTriangles = 0;
    void OnTriangle(Material*, const Vector3d& a, const Vector3d& b, const Vector3d& c) override {
        corners.insert(corners.end(), {a, b, c});
        ++calls;
    }
    void OnSectionTriangle(const void*, uint16_t a, uint16_t b, uint16_t c, const Matrix*,
                           const Matrix*) override {
        sectionTriangles.push_back({a, b, c});
        ++calls;
    }
    void OnItemTriangle(Material*, const Vector3d&, const Vector3d&, const Vector3d&, const Matrix*,
                        const Matrix*) override {
        ++itemTriangles;
        ++calls;
    }
};

// Mesh system "crate": mesh 1 holds section 0 (ground, a triangle at z = 0)
// and section 1 (a force dome, the same triangle at z = 5).  The tree's root
// splits into a leaf of both triangles and a leaf of the ground again.
class MeshSystemAABBTest : public test::MaterialFixture, public ::testing::Test {
protected:
    MeshSystemAABBTest() : system(InternName("crate")) {
        Make();
        // The system starts out empty, so passing true makes the mesh. As its first mesh it is the
        // one the triangles refer to as 1.
        Mesh* mesh = system.FindMesh(InternName("body"), true, meshkind::kBase);
        mesh->sections.resize(2);
        ground = materials->LocateMaterial(InternName("ground"));
        dome = materials->LocateMaterial(InternName("dome"));
        // This surface type makes the material a force dome, which queries pass over unless their
        // flags ask for domes.
        dome->surfaceType = 50;
        mesh->sections.reset(0, Section(0.0f, ground));
        mesh->sections.reset(1, Section(5.0f, dome));
    }

    // A right triangle with legs of 10 in the plane at height z. It gets vertices but no index
    // buffer, since the tree brings its own indices.
    std::unique_ptr<MeshSection> Section(float z, Material* material) {
        auto section = std::make_unique<MeshSection>(buffers, RawVertex::kFormat);
        auto& pool = std::get<std::unique_ptr<RawVertexPool>>(section->vertexPool);
        pool->AddVertex({0, 0, z});
        pool->AddVertex({10, 0, z});
        pool->AddVertex({0, 10, z});
        (void)pool->Compile(0, 0);
        section->vertexCount = 3;
        section->material = material;
        return section;
    }

    // Each entry is mesh, section and three vertex indices: triangle 0 is the ground in section 0,
    // triangle 1 the dome in section 1.
    static std::vector<MeshBspTriangle> Triangles() { return {{1, 0, 0, 1, 2}, {1, 1, 0, 1, 2}}; }
    // Boxes are minimum then maximum, one unit wider than the triangles. The root names its
    // children by node index, 1 and 2, and the leaves list triangle indices. Triangle 0 is in both
    // leaves on purpose; the last box ends at z = 1 because it holds only the ground.
    static std::vector<MeshBspNode> Nodes() {
        MeshBspNode root{false, {-1, -1, -1, 11, 11, 6}, {}, 1, 2};
        MeshBspNode both{true, {-1, -1, -1, 11, 11, 6}, {0, 1}};
        MeshBspNode again{true, {-1, -1, -1, 11, 11, 1}, {0}};
        return {root, both, again};
    }

    // A chunk file of one "mesh_bsp" chunk, as the mesh loader hands it over.
    std::unique_ptr<AssetFile> File(MeshChunkPayload payload, uint8_t minor = 0) {
        ChunkWriter writer;
        MeshChunkWriter(writer).AddChunk("mesh_bsp", std::move(payload), 1, minor);
        return std::make_unique<AssetFile>(InternName("crate.msh"), writer.Build(), true);
    }
    std::unique_ptr<AssetFile> GoodFile(const char* name = "crate") {
        return File(MeshChunkWriter::MeshBspPayload(name, Triangles(), Nodes()));
    }

    VertexBufferManager buffers;
    MeshFaceCache cache;
    MeshSystem system;
    Material* ground = nullptr;
    Material* dome = nullptr;
};

TEST_F(MeshSystemAABBTest, ReadsTheTreeOfItsOwnMeshInAnyLetterCase) {
    MeshSystemAABB tree(system, cache);
    // The null argument means that no flattened copy is wanted, and the two zeros are the origin
    // in x and y.
    EXPECT_TRUE(tree.Load(*GoodFile("CRATE"), nullptr, 0, 0));
    EXPECT_TRUE(tree.HasTree());
    EXPECT_EQ(tree.GetTriangleCount(), 2);
    EXPECT_EQ(tree.GetNodeCount(), 3);

    MeshSystemAABB other(system, cache);
    EXPECT_FALSE(other.Load(*GoodFile("barrel"), nullptr, 0, 0));
    EXPECT_FALSE(other.HasTree());
    // The payload is the one accepted above; only the minor version of the chunk, 1 instead of 0,
    // gets it refused.
    MeshSystemAABB wrongVersion(system, cache);
    EXPECT_FALSE(wrongVersion.Load(
        *File(MeshChunkWriter::MeshBspPayload("crate", Triangles(), Nodes()), 1), nullptr, 0, 0));
}

TEST_F(MeshSystemAABBTest, SegmentsCrossingThePlaneHitAndSegmentsInItMiss) {
    MeshSystemAABB tree(system, cache);
    ASSERT_TRUE(tree.Load(*GoodFile(), nullptr, 0, 0));
    // Both ends have z = 0, so the segment never changes sides of the ground plane, although it
    // runs right across the triangle.
    RayTraceRequest inPlane;
    EXPECT_FALSE(tree.SegmentQuery(inPlane, {1, 1, 0}, {5, 1, 0}, nullptr, nullptr, nullptr));
    EXPECT_EQ(inPlane.hitCount, 0);

    // Starting on the plane and leaving it does count, with the hit at the starting point.
    RayTraceRequest fromPlane;
    EXPECT_TRUE(tree.SegmentQuery(fromPlane, {1, 1, 0}, {1, 1, 3}, nullptr, nullptr, nullptr));
    EXPECT_EQ(fromPlane.hitCount, 1);
    EXPECT_EQ(fromPlane.surface, ground);
    EXPECT_FLOAT_EQ(fromPlane.hitPoint.z, 0.0f);

    RayTraceRequest down;
    EXPECT_TRUE(tree.SegmentQuery(down, {1, 1, 3}, {1, 1, -3}, nullptr, nullptr, nullptr));
    // The distance is measured from the start of the segment and squared: from z = 3 down to 0
    // gives 9.
    EXPECT_FLOAT_EQ(down.bestDistanceSquared, 9.0f);
}

// Coming down from z = 10, the dome at 5 is nearer than the ground at 0. Without a flag the dome
// is skipped and the ground is hit; kForceDome lets both count and the nearer one wins;
// kForceDomeOnly leaves the ground out.
TEST_F(MeshSystemAABBTest, ForceDomeFlagsChooseWhichTrianglesAreHit) {
    MeshSystemAABB tree(system, cache);
    ASSERT_TRUE(tree.Load(*GoodFile(), nullptr, 0, 0));
    struct Case {
        uint32_t flags;
        Material* expected;
    } cases[] = {{0, ground},
                 {rayflag::kForceDome, dome},
                 {rayflag::kForceDomeOnly, dome},
                 {rayflag::kForceDomeOnly | rayflag::kForceDome, dome}};
    for (const Case& c : cases) {
        RayTraceRequest request;
        request.filterFlags = c.flags;
        EXPECT_TRUE(tree.SegmentQuery(request, {1, 1, 10}, {1, 1, -10}, nullptr, nullptr, nullptr));
        EXPECT_EQ(request.surface, c.expected) << c.flags;
    }
    // Only domes: from below the dome nothing else is hit either.
    RayTraceRequest onlyDomes;
    onlyDomes.filterFlags = rayflag::kForceDomeOnly;
    // This segment starts below the dome and crosses only the ground, which the flag excludes.
    EXPECT_FALSE(tree.SegmentQuery(onlyDomes, {1, 1, 2}, {1, 1, -2}, nullptr, nullptr, nullptr));
}

TEST_F(MeshSystemAABBTest, ATriangleInTwoLeavesIsReportedOncePerQuery) {
    MeshSystemAABB tree(system, cache);
    ASSERT_TRUE(tree.Load(*GoodFile(), nullptr, 0, 0));
    BoundingBox everything;
    everything.min[0] = everything.min[1] = everything.min[2] = -100;
    everything.max[0] = everything.max[1] = everything.max[2] = 100;
    // Asked twice, since whatever marks a triangle as reported during the first query must not
    // hide it from the second.
    for (int query = 0; query < 2; ++query) {
        Collector collector;
        tree.BoxQuery(everything, collector, nullptr, nullptr, 0);
        // The ground triangle is in two leaves that both meet the box. Three corners mean one
        // report; six would mean it came from each leaf.
        EXPECT_EQ(collector.corners.size(), 3u);  // the ground; the dome needs its flag
    }
    Collector withDomes;
    tree.BoxQuery(everything, withDomes, nullptr, nullptr, rayflag::kForceDome);
    EXPECT_EQ(withDomes.corners.size(), 6u);

    Matrix moved;
    moved.SetIdentity();
    moved.SetTranslation({100, 0, 0});
    Collector transformed;
    tree.BoxQuery(everything, transformed, &moved, nullptr, 0);
    ASSERT_EQ(transformed.corners.size(), 3u);
    // The second corner is at x = 10 in its section, and the matrix adds 100.
    EXPECT_FLOAT_EQ(transformed.corners[1].x, 110.0f);

    Collector sections;
    // The flag 0x100 switches the report to section vertex indices, and 0x400 below switches it to
    // the item callback.
    tree.BoxQuery(everything, sections, nullptr, nullptr, 0x100);
    ASSERT_EQ(sections.sectionTriangles.size(), 1u);
    EXPECT_EQ(sections.sectionTriangles[0], (std::array<uint16_t, 3>{0, 1, 2}));
    Collector items;
    tree.BoxQuery(everything, items, nullptr, nullptr, 0x400);
    EXPECT_EQ(items.itemTriangles, 1);

    Collector full;
    // A callback whose count already stands at its limit gets nothing, even though the box covers
    // the whole tree.
    full.calls = full.walkLimit;
    tree.BoxQuery(everything, full, nullptr, nullptr, 0);
    EXPECT_TRUE(full.corners.empty());
}

TEST_F(MeshSystemAABBTest, PointQueryFindsTheFirstTriangleUnderThePoint) {
    MeshSystemAABB tree(system, cache);
    ASSERT_TRUE(tree.Load(*GoodFile(), nullptr, 0, 0));
    Vector3d a, b, c;
    ASSERT_TRUE(tree.PointQuery(1, 1, a, b, c));
    // Both triangles lie over (1, 1); the one returned is the ground at z = 0, which comes first
    // in the leaf, and not the dome at 5.
    EXPECT_FLOAT_EQ(a.z, 0.0f);
    EXPECT_FLOAT_EQ(b.x, 10.0f);
    // The point is inside the node boxes, which reach to 11, but 9 + 9 is beyond the slanted edge
    // where x + y = 10. The triangle itself must be tested, not just its box.
    EXPECT_FALSE(tree.PointQuery(9, 9, a, b, c));
}

TEST_F(MeshSystemAABBTest, CountsAndIndicesBeyondTheChunkOrTreeLeaveNoTree) {
    // Loaded first over the same system and cache, so that the last check can show the refused
    // trees did not disturb it.
    MeshSystemAABB good(system, cache);
    ASSERT_TRUE(good.Load(*GoodFile(), nullptr, 0, 0));

    std::vector<MeshBspNode> badLeaf = Nodes();
    // The chunk has triangles 0 and 1 only, so 2 is the first index out of range.
    badLeaf[2].triangles = {2};
    std::vector<MeshBspNode> extraNode = Nodes();
    // Turns the second leaf into an inner node whose first child is node 1, which the root already
    // has as a child.
    extraNode[2].leaf = false;
    extraNode[2].first = 1;
    MeshChunkPayload hugeTriangles;
    // Announces 0x10000000 triangles, over 268 million, with a single 16-bit value behind the
    // count.
    hugeTriangles.Text("crate").U32(0x10000000).U16(1);
    MeshChunkPayload hugeLeaf;
    // A leaf that claims 0x40000000 triangles and ends there. At four bytes an entry that size
    // would wrap to 0 in 32 bits, so the count has to be held against what is left of the chunk.
    hugeLeaf.Text("crate").U32(0).U32(0).U8(0x1).Floats({0, 0, 0, 1, 1, 1}).U32(0x40000000);
    std::vector<std::unique_ptr<AssetFile>> bad;
    bad.push_back(File(std::move(hugeTriangles)));
    bad.push_back(File(MeshChunkWriter::MeshBspPayload("crate", Triangles(), Nodes(), 100000)));
    bad.push_back(File(MeshChunkWriter::MeshBspPayload("crate", Triangles(), badLeaf)));
    bad.push_back(File(MeshChunkWriter::MeshBspPayload("crate", Triangles(), extraNode)));
    bad.push_back(File(std::move(hugeLeaf)));
    for (auto& file : bad) {
        MeshSystemAABB tree(system, cache);
        EXPECT_FALSE(tree.Load(*file, nullptr, 0, 0));
        EXPECT_FALSE(tree.HasTree());
        // A refused load must not keep the part it had read: the count is 0, and a point query
        // simply answers false.
        EXPECT_EQ(tree.GetTriangleCount(), 0);
        Vector3d a, b, c;
        EXPECT_FALSE(tree.PointQuery(1, 1, a, b, c));
    }
    // The tree read before is untouched.
    Vector3d a, b, c;
    EXPECT_TRUE(good.PointQuery(1, 1, a, b, c));
}

TEST_F(MeshSystemAABBTest, TheEchoedFlattenedFormAnswersTheSame) {
    MeshSystemAABB tree(system, cache);
    UberMesh echo(InternName("echo"));
    // Load fills this second form while it reads the chunk; its bytes are then opened by a reader
    // as if they had been stored.
    ASSERT_TRUE(tree.Load(*GoodFile(), &echo, 0, 0));
    UberMesh reader(InternName("reader"));
    reader.OpenEntry(echo.GetBuild(), {});
    MeshSystemAABB flat(system, cache);
    ASSERT_TRUE(flat.LoadFlattened(reader));
    EXPECT_TRUE(flat.IsFlattened());
    RayTraceRequest request;
    EXPECT_TRUE(flat.SegmentQuery(request, {1, 1, 3}, {1, 1, -3}, nullptr, nullptr, nullptr));
    EXPECT_EQ(request.surface, ground);

    // A child that points back at its parent would loop: refused.
    std::vector<uint8_t> looping = echo.GetBuild();
    // Byte 100 of the build: 4 + 20 + 4 bytes lie ahead of the nodes, node 0 takes 40, and the
    // link is 32 bytes into node 1. A change to the flattened layout has to be followed here.
    const size_t firstChildOfNode1 = 4 + 20 + 4 + 40 + 32;
    looping[firstChildOfNode1] = 1;
    // Only one link differs from the bytes accepted above, so the refusal can be put down to that
    // link.
    UberMesh loopReader(InternName("loop"));
    loopReader.OpenEntry(looping, {});
    MeshSystemAABB refused(system, cache);
    EXPECT_FALSE(refused.LoadFlattened(loopReader));
    EXPECT_FALSE(refused.HasTree());
}

TEST_F(MeshSystemAABBTest, TheOriginMovesNodeBoxesInXAndY) {
    MeshSystemAABB tree(system, cache);
    // The boxes span -1 to 11 in x and y; moved by 100 and 200 in either direction they no longer
    // contain (1, 1), and the search ends before it reaches a triangle.
    ASSERT_TRUE(tree.Load(*GoodFile(), nullptr, 100, 200));
    Vector3d a, b, c;
    // The triangles stay where their sections hold them; the boxes moved away.
    EXPECT_FALSE(tree.PointQuery(1, 1, a, b, c));
}

TEST(MeshBoxNodeTest, ReleaseDropsChildrenAndTriangles) {
    MeshBoxNode child;
    MeshBoxNode node;
    node.flags = MeshBoxNode::kInner;
    // The same local serves as both children, so Release may only drop the pointers; deleting
    // through them would break here.
    node.first = &child;
    node.second = &child;
    node.triangles = {1, 2, 3};
    node.Release();
    EXPECT_EQ(node.first, nullptr);
    EXPECT_EQ(node.second, nullptr);
    EXPECT_TRUE(node.triangles.empty());
}

}  // namespace
}  // namespace engine3d
