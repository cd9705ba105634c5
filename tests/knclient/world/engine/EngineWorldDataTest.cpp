// The world data on the real engine: building paths from the named points of
// a mesh written by our mesh writer, hit spheres on a posed model.
#include "knclient/world/engine/EngineWorldData.h"

#include <gtest/gtest.h>

#include "../../../game_engine/world/WorldFacadeFixture.h"
#include "core/Services.h"
#include "core/text/CommandParser.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/WireTrianglePool.h"
#include "knclient/world/FrameHitDetectionManager.h"
#include "knclient/world/KorvanePathManager.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/buildings/Building.h"
#include "platform/device/RecordingDevice.h"
#include "support/ObjectTestFixture.h"

namespace {

// Checks the client's world data against the running engine, mostly through the managers that
// depend on it. The constructor writes the mesh, model and hit-sphere files; StartEngine then
// starts the engine, wraps it in an EngineWorldData and publishes that as the WorldDataThunk
// service. KorvanePathManager, FrameHitDetectionManager and ZipLineManager are constructed without
// a world or an engine, so they need that service in place before they are used. Expected values
// are either computed from the written content or read straight from the engine and compared with
// what comes back through the world data.
class EngineWorldDataTest : public engine3d::test::WorldFacadeFixture {
protected:
    EngineWorldDataTest() {
        objects.Initialize();
        MeshFile building;
        building.name = "bldg_a";
        building.flags |= MeshFile::kSkeletons;
        building.meshes.push_back(OneTriangle("bldg_a_body", "plain"));
        MeshFileSkeleton skeleton;
        skeleton.name = "Bip01";
        // The second argument is the parent's index: -1 for the root, 0 for a child of Bip01. The
        // third is the height, so the three path points stand at z = 1, 2 and 3 in the order of
        // their names.
        skeleton.bones = {Bone("Bip01", -1), Bone("pp_01_001", 0, 1), Bone("pp_01_002", 0, 2),
                          Bone("pp_01_003", 0, 3)};
        skeleton.skins = {{"bldg_a_body", 0}};
        building.skeletons.push_back(skeleton);
        WriteModel(building);
        WriteModel(Rigid("frame_a"));
        // Two spheres for the model written just above: "head" hangs on a bone the model has and
        // is raised by 0.5, "lost" names a bone it has not. The type name must stay equal to the
        // model's name.
        content.Write("frame_hit_detection.lst",
                      "frame_hit_detection_type frame_a\n"
                      "sphere_cookie head\n"
                      "sphere_bone_tie Bip01_Head\n"
                      "sphere_offset 0 0 0.5\n"
                      "sphere_cookie lost\n"
                      "sphere_bone_tie no_such_bone\n");
    }
    // Called by the tests and not by the constructor, so that a test can write more content first.
    // The order is fixed: Start makes the engine, the world takes it by reference, and the service
    // takes the world's pointer.
    void StartEngine() {
        Start();
        world = std::make_unique<EngineWorldData>(*engine);
        service = std::make_unique<ScopedService<WorldDataThunk>>(world.get());
        // If a global parser exists already it is left in place and `parser` stays null.
        if (CommandParser::GetGlobal() == nullptr) {
            parser = std::make_unique<CommandParser>();
        }
    }
    // The service was given the world's raw pointer, so it is withdrawn before the world is
    // destroyed.
    ~EngineWorldDataTest() override {
        service.reset();
        world.reset();
    }

    objtest::LogCapture logs;
    objtest::ManualClock clock;
    std::vector<objtest::Heard> journal;
    // Takes the address of `journal`, which is therefore declared first: members are destroyed in
    // reverse order, so the manager goes before the list it points to.
    objtest::TestObjectManager objects{&journal};
    std::unique_ptr<CommandParser> parser;
    std::unique_ptr<EngineWorldData> world;
    std::unique_ptr<ScopedService<WorldDataThunk>> service;
};

TEST_F(EngineWorldDataTest, BuildingPathsFollowTheNamedPointsOfThePlacedMesh) {
    StartEngine();
    // The keys fit the bone names: prefix "pp", one path (01), points 001 to 003.
    objects.AddRecords(
        {{"bldg_a", {{"type", "building"}, {"numpaths", "1"}, {"substringforpath", "pp"}}}});
    // The static_cast checks nothing at run time; it holds because the record's type is
    // "building". A null result stays null and stops at the next line.
    auto* building = static_cast<Building*>(objects.Create("bldg_a", 21));
    ASSERT_NE(building, nullptr);
    building->SetPosition(Vector3d(100, 50, 0));
    bool loaded = false;
    const engine3d::E3DHandle mesh = engine->LoadMeshSystem(InternName("bldg_a"), loaded);
    ASSERT_FALSE(mesh.IsNull());
    // This link is how the path builder finds the building's mesh. The end of the test removes it
    // again and gets no paths.
    world->SetObjectMeshSystem(building, mesh);

    KorvanePathManager paths;
    paths.SetTraceFolder(writable.Path());
    paths.BuildBuildingPaths({building});
    ASSERT_EQ(paths.GetPathCount(), 1);
    // Three points in the mesh; a building that is no tech plant drops the last.
    ASSERT_EQ(paths.GetPointCount(0), 2);
    // Point 1 is the second one, bone pp_01_002. Its offset (0, 0, 2) plus the building's position
    // (100, 50, 0) gives (100, 50, 2).
    Vector3d second;
    ASSERT_TRUE(paths.GetPathPoint(0, 1, second));
    EXPECT_NEAR(second.x, 100.0f, 1e-4f);
    EXPECT_NEAR(second.y, 50.0f, 1e-4f);
    EXPECT_NEAR(second.z, 2.0f, 1e-4f);
    // The building holds the path's zero-based index in the manager, not the 01 from the bone
    // names.
    EXPECT_EQ(building->GetPathNumbers(), (std::vector<int32_t>{0}));

    // An unplaced building has no mesh and no paths.
    world->ForgetObject(building);
    // The same manager builds again. A count of 0 shows that a build starts afresh and does not
    // add to the path made before.
    paths.BuildBuildingPaths({building});
    EXPECT_EQ(paths.GetPathCount(), 0);
}

TEST_F(EngineWorldDataTest, HitSpheresSitOnTheBonesOfAnInstance) {
    StartEngine();
    FrameHitDetectionManager frames;
    frames.LoadDatabase();
    const auto* type = frames.FindType(InternName("frame_a"));
    ASSERT_NE(type, nullptr);
    // A sphere with an unknown bone is kept in the list and marked with bone index -1, so the
    // positions of the others don't shift.
    ASSERT_EQ(type->spheres.size(), 2u);
    EXPECT_EQ(type->spheres[0]->boneIndex, 2);
    EXPECT_EQ(type->spheres[1]->boneIndex, -1);

    const engine3d::E3DHandle instance = engine->CreateMeshSequence(InternName("frame_a"));
    ASSERT_FALSE(instance.IsNull());
    Vector3d head;
    // The engine's own bone position is the reference, so the expectation doesn't depend on how
    // tall the model is.
    ASSERT_TRUE(engine->GetBonePos(instance, 2, head));
    Vector3d centre;
    ASSERT_TRUE(frames.GetSphereWorldPosition(*type->spheres[0], instance, centre));
    EXPECT_NEAR(centre.x, head.x, 1e-4f);
    EXPECT_NEAR(centre.z, head.z + 0.5f, 1e-4f);
    // A sphere whose bone was not found has no position.
    EXPECT_FALSE(frames.GetSphereWorldPosition(*type->spheres[1], instance, centre));
    // Handles are checked: a null tree gives no triangle.
    Vector3d corners[3];
    EXPECT_FALSE(world->GetQuadTreeTri({}, Vector3d(), corners));
    EXPECT_FALSE(world->LocateMeshSystemPosition({}, InternName("pp_01_001"), corners[0]));
}

TEST_F(EngineWorldDataTest, TheZipLineDebugViewIsDrawnAsWireShapesForOneFrame) {
    StartEngine();
    ZipLineManager zip;
    auto path = std::make_unique<ObjectPath>();
    path->AddPoint(Vector3d(0, 0, 0));
    path->AddPoint(Vector3d(10, 0, 0));
    zip.AddPath(std::move(path));
    zip.SetSelection(0, 1);
    engine3d::RenderCore& core = engine->GetRenderCore();
    engine3d::WireTrianglePool& wires = core.GetWireTriangles();
    // An empty pool here means that the later count belongs to the zip line view alone.
    ASSERT_EQ(wires.GetActiveCount(), 0);
    // The position lies beside the middle of the path: the nearest point on the line is (5, 0, 0),
    // half a unit away, which leaves room for a foot line. The last argument asks for the debug
    // view.
    zip.UpdateVisuals(Vector3d(5, 0.5f, 0), 1.0f, true);
    const int32_t triangles = wires.GetActiveCount();
    // Two boxes, the line between the points, the mark and the foot line.
    EXPECT_GT(triangles, 3);
    auto* recorder = dynamic_cast<platform::device::RecordingDevice*>(device.get());
    ASSERT_NE(recorder, nullptr);
    // Drops the calls recorded so far, so that the single draw counted below is the one made by
    // DrawWireTriangles.
    recorder->ClearLog();
    core.DrawWireTriangles(0.1f);
    const auto draws = recorder->CallsOf("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    // The second argument of DrawPrimitiveUP is the primitive count. A wire triangle is drawn as
    // its three edges, so 4 triangles would give 12 lines, all in one call.
    EXPECT_EQ(draws[0].args[1], 3 * triangles);
    EXPECT_EQ(wires.GetActiveCount(), 0);  // gone after the frame
}

TEST_F(EngineWorldDataTest, CablesDrawThroughTheEnginesDeferredQueues) {
    StartEngine();
    engine->SetProjection(1.0f, 1.0f, 1.0f, 1000.0f);
    // Looks from the origin along +z, where the path's points lie at depths 10, 12 and 14.
    engine->SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    ZipLineManager zip;
    auto path = std::make_unique<ObjectPath>();
    path->AddPoint(Vector3d(0, 0, 10));
    path->AddPoint(Vector3d(1, 0, 12));
    path->AddPoint(Vector3d(2, 0, 14));
    zip.AddPath(std::move(path));
    engine3d::DeferredRenderQueues& queues = engine->GetRenderCore().GetDeferredQueues();
    queues.ResetCursors();
    zip.UpdateVisuals(Vector3d(0, 0, 0), 1.0f, false);
    using Q = engine3d::DeferredRenderQueues;
    // Two segments as bands; the joint sprite only where a segment meets the next.
    ASSERT_EQ(queues.GetCount(Q::kEndValueBeams), 2);
    EXPECT_EQ(queues.GetCount(Q::kSprites), 1);
    EXPECT_NE(queues.GetEndValueBeam(0).material, nullptr);
    EXPECT_STREQ(queues.GetEndValueBeam(0).material->name.c_str(), "ef_zipline");
    EXPECT_STREQ(queues.GetSprite(0).material->name.c_str(), "ef_zipline_joint");
    EXPECT_TRUE(queues.GetSprite(0).centred);
    // Empties the queues again; otherwise the two beams from above would still be counted in the
    // last check.
    queues.ResetCursors();
    // Behind the camera nothing is queued.
    engine->SetCamera({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    zip.UpdateVisuals(Vector3d(0, 0, 0), 1.0f, false);
    EXPECT_EQ(queues.GetCount(Q::kEndValueBeams), 0);
}

TEST_F(EngineWorldDataTest, TerrainCellsAreTheEnginesSurfaceMap) {
    WriteSurfaceMap("map01.srf");
    StartEngine();
    TerrainCell cell;
    // A marker value, to show that a failed query leaves the caller's cell alone.
    cell.lowerHeight = -7.0f;
    EXPECT_FALSE(world->HasTerrain());
    EXPECT_FALSE(world->GetTerrainCell(64 + 5, 2, cell));
    EXPECT_EQ(cell.lowerHeight, -7.0f) << "untouched without terrain";
    ASSERT_TRUE(engine3d::aliases::LoadSurface(*engine, "map01.srf"));
    EXPECT_TRUE(world->HasTerrain());
    struct Case {
        int32_t x, y;
    };
    // The cells include one with a negative coordinate. Results are compared with the engine's own
    // answer, so the test holds whatever the surface file contains.
    for (const Case c : {Case{64 + 5, 2}, Case{3, 3}, Case{-1, 0}}) {
        int first = -1, second = -1;
        float lower = 0, upper = 0, water = 0;
        bool marker = false, wet = false;
        const bool floor =
            engine->GetSurfaceInfo(c.x, c.y, &first, &second, &lower, &upper, &water, marker, wet);
        TerrainCell got;
        // Starts from the same -1 as the locals above, so both sides still agree where a query
        // leaves the surfaces unset.
        got.firstSurface = got.secondSurface = -1;
        EXPECT_EQ(world->GetTerrainCell(c.x, c.y, got), floor) << c.x;
        EXPECT_EQ(got.firstSurface, first) << c.x;
        EXPECT_EQ(got.secondSurface, second) << c.x;
        EXPECT_EQ(got.lowerHeight, lower) << c.x;
        EXPECT_EQ(got.upperHeight, upper) << c.x;
        EXPECT_EQ(got.waterLevel, water) << c.x;
        EXPECT_EQ(got.flag, marker) << c.x;
        EXPECT_EQ(got.waterPresent, wet) << c.x;
    }
}

TEST_F(EngineWorldDataTest, PlacedObjectsAndTheirKeyFadesAreTheEngines) {
    WriteBunker("zipline");
    StartEngine();
    const engine3d::E3DHandle tree = engine->CreateQuadTree(0, 0, 1024, 1024, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(
        engine->AddQuadTree(tree, InternName("zipline"), 7, {500, 500, 0}, {1, 1, 1}, still));
    // The world data searches the universe's trees, so the tree has to be announced before
    // LocateObject. The name given here is read back at the end.
    ASSERT_TRUE(engine->SetUniverse("map01", {}, {}, tree, {}));
    Vector3d found;
    // The search point is one unit off in x; `found` receives the object's true place, not the
    // point asked for.
    const engine3d::E3DHandle state =
        world->LocateObject(InternName("zipline"), Vector3d(501, 500, 0), found);
    ASSERT_FALSE(state.IsNull());
    EXPECT_EQ(found, Vector3d(500, 500, 0));
    EXPECT_TRUE(world->LocateObject(InternName("nothing"), Vector3d(501, 500, 0), found).IsNull());

    // The fades reach the engine's checked rows: a null state is refused there.
    const size_t before = LinesNow();
    // A valid state is accepted silently, while the null state below leaves exactly one log line
    // that names the refused call.
    world->FadeInKey(state, InternName("idle"), 0.0f, 9);
    EXPECT_TRUE(LinesSince(before).empty());
    world->FadeOutKey({}, InternName("idle"), 0.0f, 9);
    const std::vector<std::string> lines = LinesSince(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("FadeOutKey"), std::string::npos);
    EXPECT_STREQ(world->GetWorldName().c_str(), "map01");
}

}  // namespace
