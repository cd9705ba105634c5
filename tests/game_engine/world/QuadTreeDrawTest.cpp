#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../MaterialTestSupport.h"
#include "../MeshItemTestSupport.h"
#include "../MeshSectionTestSupport.h"
#include "../PortalTestSupport.h"
#include "core/Services.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshItemPortalDrawer.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/resources/LODCurve.h"
#include "game_engine/world/QuadTree.h"

namespace engine3d {
namespace {

// Placed mesh systems drawn by their quad tree through the mesh renderer's
// queues and the recording device.  The camera sits at the origin looking
// down +z; the tree spreads over x and y, so leaves stand at some z.
class QuadTreeDrawTest : public test::MaterialFixture, public ::testing::Test {
protected:
    QuadTreeDrawTest() : render(core.get()), registered(&render) {
        Make();
        render.SetOptions(&options);
        AddSystem("crate", 1);
        AddSystem("house", 40);
    }

    // A mesh of one section of the given triangles, in the system's detail slot.
    Mesh& AddMesh(MeshSystem& system, const std::string& name, int slot, int triangles) {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = InternName(name.c_str());
        mesh->kind = meshkind::kBase;
        auto section = test::TriangleSection(*core, triangles);
        section->material = materials->LocateMaterial(InternName("crate_wood"));
        section->materialName = section->material->name;
        mesh->sections.push_back(std::move(section));
        system.lodMeshes[size_t(slot)] = mesh.get();
        Mesh& kept = *mesh;
        system.meshes[mesh->name] = std::move(mesh);
        return kept;
    }

    // A mesh system of one two-triangle section, its box from -size/2 to
    // size/2 in x and y and 1 high.
    MeshSystem& AddSystem(const std::string& name, float size) {
        auto system = std::make_unique<MeshSystem>(InternName(name.c_str()));
        AddMesh(*system, name, 0, 2);
        system->bounds.min[0] = system->bounds.min[1] = -size / 2;
        system->bounds.max[0] = system->bounds.max[1] = size / 2;
        system->bounds.min[2] = 0;
        system->bounds.max[2] = 1;
        MeshSystem& kept = *system;
        systems[name] = std::move(system);
        return kept;
    }

    QuadTree::MeshLocator Locator() {
        return [this](const std::string& name) -> MeshSystem* {
            auto it = systems.find(name);
            return it != systems.end() ? it->second.get() : nullptr;
        };
    }

    // The tree drawn in a new frame (or again in this one); the sections the
    // device drew.
    size_t Draw(QuadTree& tree, bool newFrame = true) {
        if (newFrame) {
            ++gRenderFrameCount;
        }
        EXPECT_TRUE(tree.RenderQuadTree(*core, interiors));
        render.FlushMeshQueues();
        render.FlushLateMeshQueue();
        triangles.clear();
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitive")) {
            triangles.push_back(int(call.args[4]));
        }
        recorder->ClearLog();
        return triangles.size();
    }

    MeshRender render;
    ScopedService<MeshRender> registered;
    std::map<std::string, std::unique_ptr<MeshSystem>> systems;
    PortalDrawContext interiors;
    // The triangle counts of the last Draw's device draws.
    std::vector<int> triangles;
};

TEST_F(QuadTreeDrawTest, OnlyLeavesInTheViewAreDrawn) {
    struct Case {
        const char* name;
        Vector3d at;
        size_t drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1},
        {"behind", {0, 0, -10}, 0},
        {"beyond the far plane", {0, 0, 2000}, 0},
        {"off to the side", {100, 0, 10}, 0},
        // Outside the tree's ground square: filed in no bucket.
        {"outside the tree", {600, 0, 700}, 0},
    };
    for (const Case& c : cases) {
        QuadTree tree(-512, -512, 512, 512, 4, Locator());
        ASSERT_TRUE(tree.AddQuadTree("crate", 1, c.at, {1, 1, 1}, {0, 0, 0})) << c.name;
        EXPECT_EQ(Draw(tree), c.drawn) << c.name;
    }
}

TEST_F(QuadTreeDrawTest, ALeafInSeveralBucketsIsDrawnOncePerFrame) {
    // 40 wide at the centre of a depth-3 tree: it crosses both mid lines.
    QuadTree tree(-512, -512, 512, 512, 3, Locator());
    ASSERT_TRUE(tree.AddQuadTree("house", 1, {0, 0, 30}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("crate", 2, {200, 200, 400}, {1, 1, 1}, {0, 0, 0}));
    EXPECT_EQ(tree.CollectVisible(*core, int32_t(gRenderFrameCount) + 100).size(), 2u);
    EXPECT_EQ(Draw(tree), 2u);
    EXPECT_EQ(Draw(tree, false), 0u);  // the same frame again
    EXPECT_EQ(Draw(tree), 2u);
}

TEST_F(QuadTreeDrawTest, OccludedAndCulledLeavesAreNotDrawn) {
    QuadTree tree(-512, -512, 512, 512, 4, Locator());
    ASSERT_TRUE(tree.AddQuadTree("crate", 1, {0, 0, 10}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("crate", 2, {30, 0, 40}, {1, 1, 1}, {0, 0, 0}));
    // A wall 5 ahead, 2 by 2: the first crate lies wholly behind it.
    ASSERT_TRUE(core->AddOccluder({0, 0, 0}, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}));
    EXPECT_EQ(Draw(tree), 1u);
    // A mesh system culled from drawing is skipped wherever it stands.
    systems["crate"]->flags |= msf::MSF_CULL_RENDERING;
    EXPECT_EQ(Draw(tree), 0u);
}

// A placement of a mesh system with an interior draws through its portal
// system, with its own states, as the leaf's location.
class QuadTreeInteriorDrawTest : public test::PortalFixture, public ::testing::Test {};

TEST_F(QuadTreeInteriorDrawTest, InteriorsDrawThroughTheirPortalSystems) {
    PortalFile portals = Empty();
    portals.regions.push_back(BoxRegion(5, {0, 0, 0, 4, 4, 4}));
    MeshSystem* house = Load(portals);
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->portalSystem, nullptr);
    // Animated, so each placement keeps a state of its own.
    house->flags |= msf::MSF_ANIMATED;
    QuadTree tree(-512, -512, 512, 512, 4,
                  [house](const std::string& name) { return name == "house" ? house : nullptr; });
    ASSERT_TRUE(tree.AddQuadTree("house", 3, {0, 0, 10}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("house", 4, {0, 0, -10}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_NE(tree.FindLeaf(3)->portalState, nullptr);
    test::RecordingItemDrawer items;
    PortalDrawContext context;
    context.core = core.get();
    context.items = &items;
    ++gRenderFrameCount;
    EXPECT_TRUE(tree.RenderQuadTree(*core, context));
    // Only the placement ahead, its exterior at (3 << 10) | 14.
    EXPECT_EQ(items.calls, std::vector<std::string>{"exterior own at 3086"});
}

TEST_F(QuadTreeInteriorDrawTest, EveryPlacementDrawsItsSharedItemsInEveryFrame) {
    // Two placements of one house share its exterior item; items draw once
    // per draw stamp, so each placement's draw must start a stamp of its own.
    MeshSystem* house = Load(Empty());
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->portalSystem, nullptr);
    house->flags |= msf::MSF_ANIMATED;
    QuadTree tree(-512, -512, 512, 512, 4,
                  [house](const std::string& name) { return name == "house" ? house : nullptr; });
    ASSERT_TRUE(tree.AddQuadTree("house", 3, {0, 0, 10}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("house", 4, {2, 0, 20}, {1, 1, 1}, {0, 0, 0}));
    test::RecordingItemRenderer renderer;
    test::ItemRendererScope scope(&renderer);
    MeshItemPortalDrawer items;
    PortalDrawContext context;
    context.core = core.get();
    context.items = &items;
    for (int frame = 0; frame < 3; ++frame) {
        renderer.queued.clear();
        ++gRenderFrameCount;
        EXPECT_TRUE(tree.RenderQuadTree(*core, context));
        ASSERT_EQ(renderer.queued.size(), 2u) << "frame " << frame;
        EXPECT_FLOAT_EQ(renderer.queued[0].world.GetTranslation().z, 10.0f);
        EXPECT_FLOAT_EQ(renderer.queued[1].world.GetTranslation().z, 20.0f);
    }
}

TEST_F(QuadTreeDrawTest, PlacementsDrawAtTheirLevelOfDetailScaledByTheirSize) {
    // Level 2 from 50 units on; the tower has a base and a level-2 mesh.
    LODCurve curve;
    for (size_t i = 0; i < curve.levels.size(); ++i) {
        curve.levels[i] = i >= 50 ? 2 : 0;
    }
    MeshSystem& tower = AddSystem("tower", 2);
    AddMesh(tower, "tower_far", 2, 1);
    tower.lodCurve = &curve;
    struct Case {
        const char* name;
        float z;
        float scale;
        int triangles;
    };
    const Case cases[] = {
        {"near", 20, 1, 2},
        {"far", 100, 1, 1},
        // Four times the size keeps its detail four times as far.
        {"far but large", 100, 4, 2},
    };
    for (const Case& c : cases) {
        QuadTree tree(-512, -512, 512, 512, 4, Locator());
        ASSERT_TRUE(
            tree.AddQuadTree("tower", 1, {0, 0, c.z}, {c.scale, c.scale, c.scale}, {0, 0, 0}));
        ASSERT_EQ(Draw(tree), 1u) << c.name;
        EXPECT_EQ(triangles.front(), c.triangles) << c.name;
    }
}

}  // namespace
}  // namespace engine3d
