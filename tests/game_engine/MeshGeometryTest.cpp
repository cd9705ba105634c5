/*
 * Covers the geometry side of mesh systems: reading triangles out of index lists and strips,
 * building sections triangle by triangle, and finding meshes by level and sections by index.
 * AddQuickTri creates the mesh and section for a material on first use and adds to them
 * afterwards, sharing vertices that are already there.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "MeshSystemTestSupport.h"
#include "game_engine/mesh/MeshSystem.h"

namespace engine3d::test {
namespace {

using Triangles = std::vector<std::array<uint16_t, 3>>;

TEST(MeshGeometryTest, TrianglesOfListsAndStrips) {
    struct Case {
        std::vector<uint16_t> indices;
        bool strip;
        Triangles expected;
    };
    // Every second strip triangle has its ends swapped to keep the winding, hence {3, 2, 1}. In 0,
    // 1, 1, 2 both triangles repeat an index and are dropped. A list ignores the leftover index 9.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, true, {{0, 1, 2}, {3, 2, 1}, {2, 3, 4}}},
        {{0, 1, 1, 2}, true, {}},
        {{0, 1}, true, {}},
        {{0, 1, 2, 2, 1, 3, 9}, false, {{0, 1, 2}, {2, 1, 3}}},
    };
    for (const Case& c : cases) {
        MeshSection section;
        section.indices = c.indices.data();
        section.indexCount = int32_t(c.indices.size());
        section.strip = c.strip;
        Triangles out;
        section.CollectTriangles(out);
        EXPECT_EQ(out, c.expected) << c.indices.size();
    }
    // A section without indices is valid input and yields nothing.
    MeshSection empty;
    Triangles none;
    empty.CollectTriangles(none);
    EXPECT_TRUE(none.empty());
}

class QuickTriTest : public MeshSystemFixture, public ::testing::Test {};

TEST_F(QuickTriTest, TheSameTriangleTwiceAddsSixIndicesAndNoVertex) {
    auto system = Factory().CreateEmptyMeshSystem(InternName("built"), false);
    UnlitVertex v[3] = {};
    for (int i = 0; i < 3; ++i) {
        v[i].x = float(i);
        v[i].y = float(2 * i);
        v[i].z = 1;
    }
    const void* corners[3] = {&v[0], &v[1], &v[2]};
    ASSERT_TRUE(system->AddQuickTri(InternName("rock"), UnlitVertex::kFormat, corners));
    ASSERT_TRUE(system->AddQuickTri(InternName("rock"), UnlitVertex::kFormat, corners));
    MeshSection* section = system->FindSection(1, 0);
    ASSERT_NE(section, nullptr);
    // The second call finds its three corners in the pool and refers to them again, so the indices
    // double while the pool stays at 3.
    EXPECT_EQ(section->buildIndices, (std::vector<uint16_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(std::get<std::unique_ptr<UnlitVertexPool>>(section->vertexPool)->GetBuildSize(), 3u);
    EXPECT_EQ(system->FindMeshByIndex(1)->kind, 37);
    EXPECT_EQ(system->bounds.max[1], 4.0f);  // unlit vertices grow the system's box
    EXPECT_EQ(section->bounds.max[0], 2.0f);
}

TEST_F(QuickTriTest, ThinTrianglesLeaveTheBoundsEmptyAndNoTreeIsNeverHit) {
    auto system = Factory().CreateEmptyMeshSystem(InternName("thin"), false);
    ThinVertex v[3] = {{0, 0, 0, 0, 0}, {5, 0, 0, 1, 0}, {0, 5, 0, 0, 1}};
    const void* corners[3] = {&v[0], &v[1], &v[2]};
    ASSERT_TRUE(system->AddQuickTri(InternName("glass"), ThinVertex::kFormat, corners));
    // Thin vertices do not grow the system's box, so it still equals a freshly emptied one,
    // although a corner lies at x = 5.
    BoundingBox empty;
    empty.SetEmpty();
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(system->bounds.min[a], empty.min[a]);
        EXPECT_EQ(system->bounds.max[a], empty.max[a]);
    }
    system->flags |= msf::MSF_NO_ABB;
    Vector3d found[3];
    EXPECT_FALSE(system->FindTriangleAt(1, 1, found));
    // A section of another format under the same material is found by name.
    RawVertex raw[3] = {};
    const void* rawCorners[3] = {&raw[0], &raw[1], &raw[2]};
    // The section found under glass holds thin vertices, and a raw triangle cannot join it, so the
    // call is refused.
    EXPECT_FALSE(system->AddQuickTri(InternName("glass"), RawVertex::kFormat, rawCorners));
}

TEST_F(QuickTriTest, MeshesForLevelsAndSectionsByIndex) {
    Write("levels", [] {
        MeshFile f = OneSection("levels", 4);
        // The detail mesh is a copy of the base under another name; kind 1002 marks it as level 2.
        MeshFileMesh lod = f.meshes[0];
        lod.name = "levels_lod2";
        lod.kind = 1002;
        lod.meshIndex = 2;
        f.meshes.push_back(lod);
        return f;
    }());
    Serve();
    MeshSystem* system = Factory().LocateMeshSystem(InternName("levels"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->FindMeshForLevel(2)->kind, 1002);
    EXPECT_EQ(system->FindMeshForLevel(0)->kind, 14);
    EXPECT_EQ(system->FindMeshForLevel(3), nullptr);
    EXPECT_NE(system->FindSection(1, 0), nullptr);
    EXPECT_EQ(system->FindSection(7, 0), nullptr);
    // Starts away from zero, so that the 0 below proves GetOrigin wrote it.
    float x = 1, y = 1;
    EXPECT_TRUE(system->GetOrigin(x, y));
    EXPECT_EQ(x, 0.0f);
}

}  // namespace
}  // namespace engine3d::test
