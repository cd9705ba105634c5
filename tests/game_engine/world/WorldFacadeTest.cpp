/*
 * Exercises the engine's world calls as a caller sees them, through handles instead of pointers.
 * Models are written before Start; then BunkerWorld places one at (500, 500, 0) as leaf 7 and
 * makes its tree the universe's objects tree, and the tests query, draw, hide or release it. A bad
 * handle leads to a failure value and one log line, which is compared word for word. Drawing tests
 * read back the recorded draw calls and the frame's list of locations. Some tests also reach
 * through a handle's record to the object, to check state the calls do not return.
 */
#include <algorithm>
#include <functional>

#include "WorldFacadeFixture.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/world/LeafNodeInfo.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/Universe.h"

namespace engine3d::test {
namespace {

class WorldFacadeTest : public WorldFacadeFixture {};

// One row per checked operation: called with a null handle it answers its
// failure value and logs the null line with its own text.
TEST_F(WorldFacadeTest, NullHandlesAreRefusedWithTheOperationsText) {
    Start();
    Engine3d& e = *engine;
    Vector3d v;
    int32_t angles[3] = {};
    // Starts at -1 so that the rows expecting 0 show that a refused call writes the count.
    int32_t count = -1;
    struct Row {
        const char* line;
        // Answers true when the call gave its failure value. The lambdas capture by reference, so
        // they see the values that the loop sets just before each row.
        std::function<bool()> refused;
    };
    // The logged text is not always the name of the call: IsMeshStateOutside reports
    // GetMeshStateName, and SetSpherePackOffset reports SetSpherePackCollisionCylinder. Each
    // expected line has to follow the text the operation really logs.
    const Row rows[] = {
        {"Null QuadTree Pointer Passed to ReleaseQuadTree", [&] { return !e.ReleaseQuadTree({}); }},
        {"Null QuadTree Pointer Passed to AddQuadTree",
         [&] { return !e.AddQuadTree({}, InternName("bunker"), 1, v, v, angles); }},
        {"Null QuadTree Pointer Passed to DeleteFromQuadTree",
         [&] { return !e.DeleteFromQuadTree({}, 1); }},
        {"Null QuadTree Pointer Passed to RenderQuadTree", [&] { return !e.RenderQuadTree({}); }},
        {"Null QuadTree Pointer Passed to GetQuadTreeTri",
         [&] { return !e.GetQuadTreeTri({}, v, v, v, v); }},
        {"Null QuadTree Pointer Passed to SetProperName",
         [&] { return !e.SetProperName({}, 1, InternName("x")); }},
        {"Null LeafNode Pointer Passed to RenderFromPortalLocation",
         [&] { return !e.RenderFromPortalLocation({}, v); }},
        {"Null LeafNode Pointer Passed to GetLeafNodeInfo",
         [&] {
             LeafNodeInfo info;
             return !e.GetLeafNodeInfo({}, info);
         }},
        {"Null MeshState Pointer Passed to SetMeshStateGuid",
         [&] { return !e.SetMeshStateGuid({}, 3); }},
        {"Null MeshState Pointer Passed to GetMeshStateLocation:int",
         [&] { return !e.GetMeshStateLocation({}, v, angles); }},
        {"Null MeshState Pointer Passed to GetMeshStateName",
         [&] { return !e.IsMeshStateOutside({}); }},
        {"Null MeshState Pointer Passed to meshstate",
         [&] { return !e.SendMeshStateCommand({}, 9, InternName("x")); }},
        {"Null MeshState Pointer Passed to IsVisible", [&] { return !e.IsVisible({}); }},
        {"Null MeshState Pointer Passed to PE_IsEditable", [&] { return !e.PE_IsEditable({}); }},
        {"Null SpherePack Pointer Passed to blah",
         [&] { return !aliases::SetSpherePackFlag40(e, {}, true); }},
        {"Null SpherePack Pointer Passed to SetSpherePackCollisionCylinder",
         [&] { return !e.SetSpherePackOffset({}, v); }},
        {"Null SpherePack Pointer Passed to GetSpherePackPosition",
         [&] {
             // A refused position query returns 0 and also clears the vector, which is why the
             // loop fills it with 1, 2, 3 beforehand.
             return e.GetSpherePackPosition({}, v) == 0.0f && v == Vector3d{0, 0, 0};
         }},
        {"Null PortalMembership Pointer Passed to NewPortalPos",
         [&] { return e.NewPortalPos({}, v) == location::kNone; }},
        {"Null SpherePackFactory Pointer Passed to CreateSpherePack",
         [&] { return e.CreateSpherePack({}, v, 1, nullptr, 5, "x").IsNull(); }},
        {"Null CollisionZone Pointer Passed to SetMaxTriangles",
         [&] { return !e.SetMaxTriangles({}, 10); }},
        {"Null CollisionZone Pointer Passed to GetCylinders",
         [&] { return e.GetCylinders({}, count) == nullptr && count == 0; }},
        {"Null CollisionZone Pointer Passed to GetWorld",
         [&] { return e.GetWorld({}, count) == nullptr && count == 0; }},
        {"Null BoundingVolumeSystem Pointer Passed to RenderBoundingVolumeSystem",
         [&] { return !e.RenderBoundingVolumeSystem({}); }},
    };
    for (const Row& row : rows) {
        v = {1, 2, 3};
        // Counting the lines first limits the comparison to what this row logs, and shows that it
        // logs exactly one line.
        const size_t before = LinesNow();
        EXPECT_TRUE(row.refused()) << row.line;
        EXPECT_EQ(LinesSince(before),
                  std::vector<std::string>{std::string("Validate::Get: ") + row.line});
    }
}

TEST_F(WorldFacadeTest, LocatePortalWithoutATreeListsOnlyTheOutside) {
    Start();
    (void)engine->GetWorldState().locations.Append(99);
    const size_t before = LinesNow();
    // Location 99 was put in the list beforehand, so finding 14 alone afterwards shows that the
    // list is emptied even when the tree is refused.
    EXPECT_TRUE(engine->LocatePortal({}, {1, 1, 1}).IsNull());
    EXPECT_EQ(
        LinesSince(before),
        std::vector<std::string>{"Validate::Get: Null QuadTree Pointer Passed to LocatePortal"});
    EXPECT_EQ(FrameLocations(), std::vector<uint32_t>{14});
}

TEST_F(WorldFacadeTest, LocationsBeforeAndAfterAUniverse) {
    WriteBunker();
    Start();
    // With no universe set, the point that will later be inside the bunker still counts as
    // outside.
    EXPECT_EQ(engine->GetLocationId({501, 501, 1}), 14);
    const E3DHandle tree = BunkerWorld();
    // A location code is the leaf id shifted left by 10 bits plus the region: (7 << 10) | 5 is
    // 7173. The point is 1 unit above the floor, so it falls in the lower region.
    EXPECT_EQ(engine->GetLocationId({501, 501, 1}), (7 << 10) | 5);
    EXPECT_EQ(engine->GetLocationId({501, 501, 6}), (7 << 10) | 6);
    // The bunker covers 500 to 504 in x and y, so 520 is outside it.
    EXPECT_EQ(engine->GetLocationId({520, 520, 1}), 14);
    int32_t region = 0;
    LeafNode* leaf = nullptr;
    // This form also hands back the two parts separately, the region number and the leaf that
    // holds it.
    EXPECT_EQ(engine->GetUniverse().GetLocation({501, 501, 6}, region, leaf), (7 << 10) | 6);
    EXPECT_EQ(region, 6);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->id, 7);
    // The tree's lookup answers with the leaf holding the point.
    const E3DHandle found = engine->LocatePortal(tree, {501, 501, 1});
    ASSERT_FALSE(found.IsNull());
    LeafNodeInfo info;
    ASSERT_TRUE(engine->GetLeafNodeInfo(found, info));
    EXPECT_EQ(info.id, 7);
    EXPECT_STREQ(info.meshSystemName.c_str(), "bunker");
    // Index 3 is the upper x of the box: the placement at 500 plus the model's width of 4.
    EXPECT_FLOAT_EQ(info.worldBox[3], 504.0f);
    EXPECT_FALSE(info.state.IsNull());
}

// Sets up a pending trace, a range search and two shields, then loads a world and unloads it, to
// tell apart what a load keeps and what an unload clears.
TEST_F(WorldFacadeTest, UnloadingTheWorldCancelsTracesAndResetsTheSearch) {
    Start();
    struct Quiet : E3D_RayTraceCallback {
        void OnRayTraceResult(bool, RayTraceTask&) override {}
    } quiet;
    ASSERT_TRUE(engine->QueueRayTrace({0, 0, 10}, {0, 0, -10}, &quiet, nullptr, 0, 2, 1));
    EXPECT_EQ(aliases::GetRayTraceQueueLoad(*engine), 1);
    const E3DHandle factory = engine->CreateSpherePackFactory();
    const E3DHandle pack = engine->CreateSpherePack(factory, {10, 10, 0}, 1, nullptr, 5, "x");
    // A listener that does nothing; the test needs one registered but looks only at the number of
    // active messengers.
    struct Deaf : E3D_SpherePackMessageInterface {
        void Receive(int32_t, const SpherePackInfo*, int32_t) override {}
    } deaf;
    ASSERT_TRUE(engine->SetSpherePackListener(pack, &deaf, listenflag::kEnterLeave, 1, 1));
    ASSERT_TRUE(engine->SetSpherePackRangeSearch(pack, 1, 50, 1));
    EXPECT_EQ(engine->GetRangeSearch().ActiveMessengers(), 1);

    ASSERT_TRUE(engine->AddShieldSphere({10, 10, 0}, 20, 31, 1));
    ASSERT_TRUE(engine->AddShieldSphere({90, 10, 0}, 20, 32, 1));
    // Remembered because setting a universe moves the global frame number on by 1000, both when
    // loading and when unloading.
    const uint32_t frame = gRenderFrameCount;
    EXPECT_TRUE(engine->SetUniverse("map01", factory, {}, {}, {}));
    EXPECT_EQ(gRenderFrameCount, frame + 1000);
    EXPECT_EQ(engine->GetPendingRayTraceCount(), 1);
    // Removing shield 32 proves it survived the load. Shield 31 stays in the table so that the
    // unload has something to clear.
    EXPECT_TRUE(engine->RemoveShieldSphere(32)) << "a loaded world keeps its shields";
    // A null world name means unload.
    EXPECT_TRUE(engine->SetUniverse(nullptr, {}, {}, {}, {}));
    EXPECT_FALSE(engine->RemoveShieldSphere(31)) << "unloading empties the shield table";
    EXPECT_EQ(gRenderFrameCount, frame + 2000);
    EXPECT_EQ(engine->GetPendingRayTraceCount(), 0);
    EXPECT_EQ(engine->GetRangeSearch().ActiveMessengers(), 0);
    EXPECT_EQ(engine->GetUniverse().GetSpherePackFactory(), nullptr);
    // The universe no longer has a factory to search, so the guid finds nothing.
    EXPECT_EQ(engine->GetSpherePackFromGuid(5), nullptr);
}

TEST_F(WorldFacadeTest, DomeRulesStayWithTheUniverseUntilTheWorldIsUnloaded) {
    Start();
    const E3DHandle factory = engine->CreateSpherePackFactory();
    EXPECT_TRUE(engine->SetUniverse("map01", factory, {}, {}, {}));
    // Added after the load, because the rule belongs to the universe's current world and goes when
    // that is unloaded.
    engine->AddDomeRule("warpgate", 3, "hst_dome");
    ASSERT_EQ(engine->GetUniverse().GetDomeRules().size(), 1u);
    EXPECT_EQ(engine->GetUniverse().GetDomeRules()[0].dome, "hst_dome");
    EXPECT_TRUE(engine->SetUniverse(nullptr, {}, {}, {}, {}));
    EXPECT_TRUE(engine->GetUniverse().GetDomeRules().empty());
}

TEST_F(WorldFacadeTest, MeshStatesOfAPlacedInterior) {
    WriteBunker();
    Start();
    const E3DHandle tree = BunkerWorld();
    // The lookup takes the leaf id given at placement; 8 was never placed and yields a null
    // handle.
    const E3DHandle root = engine->GetMeshState(7);
    ASSERT_FALSE(root.IsNull());
    EXPECT_TRUE(engine->GetMeshState(8).IsNull());
    // The parent of the root state is the leaf itself, so the handle can be passed on to the leaf
    // calls.
    const E3DHandle parent = engine->GetMeshStateParent(root);
    LeafNodeInfo info;
    ASSERT_TRUE(engine->GetLeafNodeInfo(parent, info));
    EXPECT_EQ(info.id, 7);

    std::vector<E3DHandle> states;
    ASSERT_TRUE(engine->GetMeshStates(tree, states));
    ASSERT_FALSE(states.empty());
    // The first state listed for the tree is the model's loaded item, not the root state fetched
    // above.
    const E3DHandle hatch = states[0];
    EXPECT_STREQ(engine->GetMeshStateName(hatch).c_str(), "hatch");
    // A refused call leaves the slot with the last good name.
    EXPECT_STREQ(engine->GetMeshStateName({}).c_str(), "hatch");
    Vector3d where;
    // Filled with ones so that a zero afterwards must have been written by the call.
    int32_t angles[3] = {1, 1, 1};
    ASSERT_TRUE(engine->GetMeshStateLocation(hatch, where, angles));
    // The item sits at (2, 2, 1) within the model, so adding the placement gives x 502 and z 1.
    EXPECT_FLOAT_EQ(where.x, 502.0f);
    EXPECT_FLOAT_EQ(where.z, 1.0f);
    EXPECT_EQ(angles[2], 0);
    EXPECT_FALSE(engine->PE_IsEditable(hatch));
    EXPECT_TRUE(engine->HideMeshState(hatch));
    // The cast is unchecked: it is right only because this handle came from a call that returns
    // mesh states.
    auto* state = static_cast<MeshState*>(hatch.record->object);
    EXPECT_TRUE(state->IsHidden());

    // Drawn two frames ago counts as visible, three frames ago not.
    state->MarkDrawn(int32_t(gRenderFrameCount) - 2);
    EXPECT_TRUE(engine->IsVisible(hatch));
    state->MarkDrawn(int32_t(gRenderFrameCount) - 3);
    EXPECT_FALSE(engine->IsVisible(hatch));

    // The placement's exclusion flags through the state.
    engine->CullMeshRaytracing(hatch, true);
    engine->CullMeshRendering(hatch, true);
    // The info holds a pointer to the leaf's own matrix, not a copy, so it can be used only while
    // the leaf exists.
    EXPECT_EQ(info.world, &static_cast<LeafNode*>(parent.record->object)->Transform().world);
    const uint32_t flags = static_cast<LeafNode*>(parent.record->object)->flags;
    EXPECT_EQ(flags & (leafflag::kNoDraw | leafflag::kNoRayTrace),
              leafflag::kNoDraw | leafflag::kNoRayTrace);
    // Clearing is done per flag, so the drawing exclusion is not part of this call.
    engine->CullMeshRaytracing(hatch, false);
    EXPECT_EQ(static_cast<LeafNode*>(parent.record->object)->flags & leafflag::kNoRayTrace, 0u);
}

TEST_F(WorldFacadeTest, DrawingFromAPortalLocationListsTheLocationsSeen) {
    WriteBunker();
    Start();
    const E3DHandle tree = BunkerWorld();
    RecordingItemDrawer drawer;
    // The engine keeps a plain pointer to this local drawer, so it must be set back to null before
    // the test returns.
    engine->GetWorldState().drawer = &drawer;
    const E3DHandle leaf = engine->LocatePortal(tree, {501, 501, 1});
    ASSERT_FALSE(leaf.IsNull());

    // Inside region 5, which has no opening: only it is listed and drawn.
    EXPECT_FALSE(engine->RenderFromPortalLocation(leaf, {501, 501, 1}));
    EXPECT_EQ(FrameLocations(), std::vector<uint32_t>{(7u << 10) | 5});
    EXPECT_TRUE(drawer.Has("region 5 at " + std::to_string((7 << 10) | 5)));
    // The leaf is stamped with the current frame number when it is drawn from.
    EXPECT_EQ(static_cast<LeafNode*>(leaf.record->object)->visitStamp, int32_t(gRenderFrameCount));

    // From outside every region the outside is drawn and listed.
    drawer.calls.clear();
    // x and y of 520 lie in none of the leaf's regions, though the leaf handle is still the
    // bunker's.
    EXPECT_TRUE(engine->RenderFromPortalLocation(leaf, {520, 520, 1}));
    EXPECT_EQ(FrameLocations(), std::vector<uint32_t>{14});

    // With the edit-mode flag the outside counts as seen from inside too.
    engine->GetOptions().SetFlags(e3dflag::kEditModeActive);
    EXPECT_TRUE(engine->RenderFromPortalLocation(leaf, {501, 501, 1}));
    // The order matters: the camera's own region comes first and the outside is appended after it.
    EXPECT_EQ(FrameLocations(), (std::vector<uint32_t>{(7u << 10) | 5, 14}));
    engine->GetOptions().ClearFlags(e3dflag::kEditModeActive);
    engine->GetWorldState().drawer = nullptr;
}

TEST_F(WorldFacadeTest, ATreeDrawsTheInteriorsItsCameraSees) {
    WriteBunker();
    Start();
    const E3DHandle tree = BunkerWorld();
    RecordingItemDrawer drawer;
    engine->GetWorldState().drawer = &drawer;
    // Fixes the view volume before the camera is placed; the far distance of 1000 easily reaches
    // the bunker 20 units away.
    engine->SetProjection(1.0f, 1.0f, 1.0f, 1000.0f);
    struct Case {
        const char* name;
        Vector3d target;
        bool drawn;
    };
    // From outside the bunker, at its mid height, west of it.
    const Case cases[] = {
        {"facing the bunker", {502, 502, 4}, true},
        {"facing away", {400, 502, 4}, false},
    };
    for (const Case& c : cases) {
        drawer.calls.clear();
        // Each case gets a new frame number, so stamps left by the previous case are out of date.
        ++gRenderFrameCount;
        // The camera stays at x 480 and only the target changes: 502 looks east at the bunker, 400
        // looks west, away from it.
        engine->SetCamera({480, 502, 4}, c.target, {0, 0, 1});
        // True is expected in both cases; it says the tree was accepted, not that something was
        // visible.
        EXPECT_TRUE(engine->RenderQuadTree(tree)) << c.name;
        EXPECT_EQ(!drawer.calls.empty(), c.drawn) << c.name;
    }
    engine->GetWorldState().drawer = nullptr;
}

TEST_F(WorldFacadeTest, QuadTreeRowsAndAReleasedTree) {
    WriteBunker();
    Start();
    const E3DHandle tree = BunkerWorld();
    const int32_t still[3] = {0, 0, 0};
    // An unknown model name makes the placement fail, so id 8 must be missing from the traversal
    // below.
    EXPECT_FALSE(
        engine->AddQuadTree(tree, InternName("no_such_mesh"), 8, {10, 10, 0}, {1, 1, 1}, still));
    ASSERT_TRUE(
        engine->AddQuadTree(tree, InternName("bunker"), 9, {100, 100, 0}, {1, 1, 1}, still));
    struct Leaves : E3D_LeafNodeInterface {
        std::vector<int32_t> ids;
        void OnLeafNode(E3DHandle leaf) override {
            ids.push_back(static_cast<LeafNode*>(leaf.record->object)->id);
        }
    } leaves;
    ASSERT_TRUE(engine->TraverseQuadTree(tree, leaves));
    // Sorted because the order in which leaves are visited is not part of what is being checked.
    std::sort(leaves.ids.begin(), leaves.ids.end());
    EXPECT_EQ(leaves.ids, (std::vector<int32_t>{7, 9}));
    EXPECT_TRUE(engine->DeleteFromQuadTree(tree, 9));
    EXPECT_TRUE(engine->SetProperName(tree, 7, InternName("north bunker")));

    // The box walk wants both corners and a callback; none is logged.
    const Vector3d low{0, 0, -10}, high{1024, 1024, 10};
    // The callback base can be used as it is, since the test cares about the return value and not
    // the triangles.
    E3D_MeshCallback counter;
    const size_t before = LinesNow();
    EXPECT_FALSE(engine->GetMeshCallbacks(tree, &low, nullptr, &counter, 0));
    EXPECT_FALSE(engine->GetMeshCallbacks(tree, &low, &high, nullptr, 0));
    EXPECT_TRUE(engine->GetMeshCallbacks(tree, &low, &high, &counter, 0));
    EXPECT_EQ(LinesSince(before).size(), 0u);

    // A released tree leaves the universe; its handle reads as empty.
    ASSERT_TRUE(engine->ReleaseQuadTree(tree));
    EXPECT_EQ(engine->GetUniverse().GetObjects(), nullptr);
    EXPECT_EQ(engine->GetLocationId({501, 501, 1}), 14);
    EXPECT_TRUE(engine->GetMeshState(7).IsNull());
    const size_t after = LinesNow();
    // The handle itself is not null but its contents are gone, which gives a different log line
    // from the null case.
    EXPECT_FALSE(engine->DeleteFromQuadTree(tree, 7));
    EXPECT_EQ(LinesSince(after),
              std::vector<std::string>{
                  "Validate::Get: QuadTree Pointer Has Empty Contents. DeleteFromQuadTree."});
}

TEST_F(WorldFacadeTest, PrefetchingARegionQueuesThePlacementsInIt) {
    WriteBunker();
    Start();
    (void)BunkerWorld();
    // Set for the prefetch calls below and cleared at the end of the test.
    engine->GetOptions().SetFlags(e3dflag::kNewTexture);
    PrefetchQueue& queue = engine->GetPrefetchQueue();
    // A baseline is needed because the queue may already hold sections at this point.
    const uint32_t before = queue.GetSectionCount();
    // Far from the bunker, or in a tree the flags leave out: nothing.
    engine->PrefetchRegion({100, 100, 0}, 50, 2);
    // The flags choose the trees: 2 picks the objects tree, where the bunker is, and 1 | 8 leaves
    // it out even though the position is right.
    engine->PrefetchRegion({500, 500, 0}, 50, 1 | 8);
    EXPECT_EQ(queue.GetSectionCount(), before);
    engine->PrefetchRegion({500, 500, 0}, 50, 2);
    // Only growth is checked, since the number of sections queued depends on the model.
    EXPECT_GT(queue.GetSectionCount(), before);
    engine->GetOptions().ClearFlags(e3dflag::kNewTexture);
}

TEST_F(WorldFacadeTest, BoundingVolumeSystemsAreMadeDrawnAndReleased) {
    Start();
    const E3DHandle system = engine->CreateBoundingVolumeSystem(InternName("towers"), {});
    ASSERT_FALSE(system.IsNull());
    EXPECT_TRUE(engine->RenderBoundingVolumeSystem(system));
    EXPECT_TRUE(engine->ReleaseBoundingVolumeSystem(system));
    // A released handle is refused instead of drawn, so the same call that succeeded above now
    // answers false.
    EXPECT_FALSE(engine->RenderBoundingVolumeSystem(system));
}

}  // namespace
}  // namespace engine3d::test
