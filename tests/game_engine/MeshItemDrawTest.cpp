#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MaterialTestSupport.h"
#include "MeshItemTestSupport.h"
#include "MeshSectionTestSupport.h"
#include "core/Services.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshItemCoreRenderer.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"

namespace engine3d {
namespace {

// Items drawn by the engine's item renderer: the render core's view test,
// the mesh renderer's queues and the recording device behind them. The
// camera sits at the origin looking down +z.
class MeshItemDrawTest : public test::MaterialFixture, public ::testing::Test {
protected:
    MeshItemDrawTest()
        : render(core.get()),
          registered(&render),
          itemRenderer(*core, render),
          scope(&itemRenderer),
          system(InternName("crate")) {
        Make();
        render.SetOptions(&options);
        system.meshes[InternName("crate")] = MakeMesh("crate", 2);
        system.lodMeshes[0] = system.meshes[InternName("crate")].get();
        system.bounds.min[0] = system.bounds.min[1] = system.bounds.min[2] = 0;
        system.bounds.max[0] = system.bounds.max[1] = system.bounds.max[2] = 1;
        door = MakeMesh("door_swap", 1);
        item.name = InternName("crate_1");
        item.meshSystem = &system;
        binder.items = {&item};
        states = std::make_unique<PortalSystemState>(binder, &owner);
        Place(0, 0, 10);
    }

    std::unique_ptr<Mesh> MakeMesh(const char* name, int triangles) {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = InternName(name);
        mesh->kind = meshkind::kBase;
        auto section = test::TriangleSection(*core, triangles);
        section->material = materials->LocateMaterial(InternName("crate_wood"));
        section->materialName = section->material->name;
        mesh->sections.push_back(std::move(section));
        return mesh;
    }

    void Place(float x, float y, float z) {
        item.matrix.SetIdentity();
        item.matrix.SetTranslation({x, y, z});
        item.bounds.FromTransformedBox(item.matrix, system.bounds);
    }

    // Triangle counts of the device's indexed draws after the queues flush.
    std::vector<int> FlushAndDrawn() {
        render.FlushMeshQueues();
        render.FlushLateMeshQueue();
        std::vector<int> out;
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitive")) {
            out.push_back(int(call.args[4]));
        }
        recorder->ClearLog();
        return out;
    }

    MeshRender render;
    ScopedService<MeshRender> registered;
    MeshItemCoreRenderer itemRenderer;
    test::ItemRendererScope scope;
    MeshSystem system;
    std::unique_ptr<Mesh> door;
    MeshItem item;
    test::TestBinder binder;
    test::TestOwner owner;
    std::unique_ptr<PortalSystemState> states;
    Matrix identity = [] {
        Matrix m;
        m.SetIdentity();
        return m;
    }();
};

TEST_F(MeshItemDrawTest, ItemsReachTheDeviceThroughTheMeshQueues) {
    MeshItem::NewVisit();
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    EXPECT_EQ(render.GetSectionCount(), 1);
    EXPECT_EQ(FlushAndDrawn(), std::vector<int>{2});

    // The same item with another mesh in place of its own.
    MeshItem::NewVisit();
    item.DrawWithMesh(door.get(), identity, states.get(), MeshItem::kPassDraw);
    EXPECT_EQ(FlushAndDrawn(), std::vector<int>{1});
}

TEST_F(MeshItemDrawTest, PassTwoCullsAgainstTheCameraView) {
    struct Case {
        float z;
        int32_t pass;
        size_t draws;
    };
    // In front of the camera it draws; behind it only a pass without the
    // view test draws it.
    for (const Case& c : {Case{10, MeshItem::kPassCull, 1}, Case{-10, MeshItem::kPassCull, 0},
                          Case{-10, MeshItem::kPassDraw, 1}}) {
        Place(0, 0, c.z);
        MeshItem::NewVisit();
        item.Draw(identity, states.get(), c.pass);
        EXPECT_EQ(FlushAndDrawn().size(), c.draws) << c.z << " " << c.pass;
    }
}

TEST_F(MeshItemDrawTest, AnOccluderHidesTheItemsWhollyBehindIt) {
    // A wall 5 units ahead, 2 wide and high, seen from the eye: at 10 units
    // it hides 4 by 4.
    ASSERT_TRUE(core->AddOccluder({0, 0, 0}, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}));
    struct Case {
        float x, z;
        size_t draws;
    };
    // Behind the wall; beside it; in front of it.
    for (const Case& c : {Case{0, 10, 0}, Case{15, 40, 1}, Case{0, 3, 1}}) {
        Place(c.x, 0, c.z);
        MeshItem::NewVisit();
        item.Draw(identity, states.get(), MeshItem::kPassCull);
        EXPECT_EQ(FlushAndDrawn().size(), c.draws) << c.x << " " << c.z;
    }
}

TEST_F(MeshItemDrawTest, TreeNodesOutsideTheViewAreSkipped) {
    MeshItem behind;
    behind.name = InternName("crate_2");
    behind.meshSystem = &system;
    behind.matrix.SetIdentity();
    behind.matrix.SetTranslation({0, 0, -10});
    behind.bounds.FromTransformedBox(behind.matrix, system.bounds);
    behind.stateIndex = 1;
    binder.items = {&item, &behind};
    states = std::make_unique<PortalSystemState>(binder, &owner);
    std::unique_ptr<MeshItemAABV> cell = MeshItemAABV::CreateEmpty("cell");
    cell->AddLooseItem(&item);
    cell->AddLooseItem(&behind);
    MeshItem::NewVisit();
    cell->Draw(identity, states.get());
    EXPECT_EQ(FlushAndDrawn(), std::vector<int>{2});
}

}  // namespace
}  // namespace engine3d
