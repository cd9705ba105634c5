/*
 * Checks how placed mesh systems answer geometry questions through a quad tree: ray traces, box
 * walks, ground heights, location ids and the states of their interiors. Each test writes its mesh
 * files, serves them and places them by name in a local tree, whose leaves use the fixture's one
 * geometry object to answer. Questions go to the tree itself, or to the universe and the trace
 * factory after the tree has been set as part of the world. Meshes are described in their own
 * frame and queried in the world, so an expected position is mostly a local one, scaled and moved
 * by the placement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../PortalTestSupport.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/world/MeshLeafGeometry.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/Universe.h"

namespace engine3d {
namespace {

// Collects the triangles handed over as three corners each, so 6 corners mean two triangles. calls
// is inherited, and it is the callback's own job to advance it.
struct WorldTriangles : E3D_MeshCallback {
    std::vector<Vector3d> corners;
    void OnTriangle(Material*, const Vector3d& a, const Vector3d& b, const Vector3d& c) override {
        corners.insert(corners.end(), {a, b, c});
        ++calls;
    }
};

// Mesh systems written by our mesh writer and read through the mesh
// factory, placed in a quad tree whose leaves answer with their geometry.
class MeshLeafGeometryTest : public test::PortalFixture, public ::testing::Test {
protected:
    MeshLeafGeometryTest() {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder =
            std::filesystem::temp_directory_path() / ("leafgeometry_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        options = std::make_unique<Engine3dGlobals>(folder.string(), folder.string());
        universe =
            std::make_unique<Universe>(Universe::Links{options.get(), nullptr, nullptr, nullptr});
    }
    ~MeshLeafGeometryTest() override {
        // The universe holds a pointer to options, so it is dropped while options still exists;
        // the folder is removed after that.
        universe.reset();
        std::filesystem::remove_all(folder);
    }

    // A quad of two triangles over the four corners, with a box tree of one
    // leaf holding both; the mesh system's box is the quad's.
    static MeshFile Quad(const std::string& name, const std::array<Vector3d, 4>& corners,
                         bool withTree = true) {
        MeshFile f = OneSection(name);
        // The flag has to agree with boxTree: it is set exactly when no tree is written below.
        f.flags = withTree ? 0 : MeshFile::kNoBoxTree;
        MeshFileSection& s = f.meshes[0].sections[0];
        // Clears the vertices that came with the ready-made section. The count and the indices
        // have to be replaced with them, or they would describe the old triangle.
        s.vertices = MeshChunkPayload{};
        s.vertexCount = 4;
        // Both triangles share the diagonal from corner 0 to corner 2.
        s.indices = {0, 1, 2, 0, 2, 3};
        // Starts inside out, so the first corner sets the lower and the upper limits alike.
        std::array<float, 6> box{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
        for (const Vector3d& c : corners) {
            AppendLitVertex(s.vertices, c.x, c.y, c.z, 0xFFFFFFFFu, 0, 0);
            const float p[3] = {c.x, c.y, c.z};
            for (int i = 0; i < 3; ++i) {
                box[i] = std::min(box[i], p[i]);
                box[i + 3] = std::max(box[i + 3], p[i]);
            }
        }
        s.bounds = f.meshes[0].bounds = box;
        // The system's box has some depth, so a flat quad's box is never empty.
        for (int i = 0; i < 3; ++i) {
            // For a wall at x = 5 this gives 4.5 to 5.5; the leaf's box below is wider still, 4 to
            // 6.
            f.bounds[i] = box[i] - 0.5f;
            f.bounds[i + 3] = box[i + 3] + 0.5f;
        }
        if (withTree) {
            MeshBspNode leaf;
            leaf.leaf = true;
            for (int i = 0; i < 3; ++i) {
                leaf.box[i] = box[i] - 1;
                leaf.box[i + 3] = box[i + 3] + 1;
            }
            // These are positions in the triangle list passed to the writer below. The last three
            // numbers of each entry there are its corners, the same as in s.indices.
            leaf.triangles = {0, 1};
            f.boxTree =
                MeshChunkWriter::MeshBspPayload(name, {{1, 0, 0, 1, 2}, {1, 0, 0, 2, 3}}, {leaf});
        }
        return f;
    }
    // A wall across x = 5, 10 wide and 10 high, facing -x.
    static MeshFile Wall(const std::string& name, bool withTree = true) {
        return Quad(name, {Vector3d{5, 0, 0}, {5, 10, 0}, {5, 10, 10}, {5, 0, 10}}, withTree);
    }
    // A floor at z = 2 over (0, 0) .. (10, 10).
    static MeshFile Floor(const std::string& name) {
        return Quad(name, {Vector3d{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}});
    }

    // Box walks hand over only triangles with a material: every section of
    // the mesh system gets a plain one.
    MeshSystem* WithMaterial(const char* name) {
        // The mesh has to be written and served before this call, since the result is used without
        // a check. Sections are changed in place, so a tree that places the same mesh system
        // afterwards meets the material too.
        MeshSystem* system = Factory().LocateMeshSystem(InternName(name));
        for (auto& [meshName, mesh] : system->meshes) {
            for (MeshSection* section : mesh->sections) {
                // Sections keep the address of the one shared material, so a later change to
                // plain.surfaceType shows in each of them.
                section->material = &plain;
            }
        }
        return system;
    }

    // The interior "bunker", 4 by 4 by 8, with the regions and items given.
    // Its outside list gives each placement an interior state of its own.
    static PortalFile BunkerPortals() {
        PortalFile portals = Empty();
        portals.name = "bunker";
        portals.outsideList = {1};
        return portals;
    }
    static MeshFile Bunker(const PortalFile& portals) {
        MeshFile f = House(portals);
        // The file and its mesh are renamed together, to the name the portals carry as well.
        f.name = f.meshes[0].name = "bunker";
        f.bounds = {0, 0, 0, 4, 4, 8};
        return f;
    }

    QuadTree::MeshLocator Locator() {
        // Captures this, so a tree built with the locator must not be used after the fixture is
        // gone.
        return [this](const std::string& name) {
            return Factory().LocateMeshSystem(InternName(name.c_str()));
        };
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine3dGlobals> options;
    std::unique_ptr<Universe> universe;
    // Stands before packs, which is built with its address.
    RangeSearchManager search;
    SpherePackFactory packs{{nullptr, &search, nullptr}};
    RayTraceFactory traces{64, 256, 256, 32, 32, 8};
    // The trees in the tests are given this object's address; as a member it outlives those
    // locals.
    MeshLeafGeometry geometry;
    // Has to stand before plain, which is built from it.
    MaterialFactory materialFactory{
        MaterialLinks{core.get(), nullptr, nullptr, nullptr, nullptr, &files, nullptr, "."}};
    Material plain{materialFactory, InternName("plain")};
};

TEST_F(MeshLeafGeometryTest, AWallOfAPlacedMeshStopsATraceThroughTheUniverse) {
    Write("wall", Wall("wall"));
    Serve();
    struct Case {
        const char* name;
        Vector3d scale;
        Vector3d from, to;
        bool hit;
        float x;  // of the hit
    };
    // The wall's x = 5 lands at 100 + 5 = 105, or at 100 + 2 * 5 = 110 when stretched; it covers y
    // from 100 to 110 and z from 0 to 10. At y = 105 and z = 5 the ray meets the diagonal shared
    // by both triangles, so the hits also show that nothing slips through between them.
    const Case cases[] = {
        {"straight through", {1, 1, 1}, {90, 105, 5}, {130, 105, 5}, true, 105},
        {"from behind", {1, 1, 1}, {130, 105, 5}, {90, 105, 5}, true, 105},
        {"stretched placement", {2, 1, 1}, {90, 105, 5}, {130, 105, 5}, true, 110},
        {"beside the wall", {1, 1, 1}, {90, 115, 5}, {130, 115, 5}, false, 0},
        {"stopping short", {1, 1, 1}, {90, 105, 5}, {104, 105, 5}, false, 0},
        {"over the top", {1, 1, 1}, {90, 105, 11}, {130, 105, 11}, false, 0},
    };
    for (const Case& c : cases) {
        QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
        ASSERT_TRUE(tree.AddQuadTree("wall", 21, {100, 100, 0}, c.scale, {0, 0, 0})) << c.name;
        // The tree is a local of this round, so the universe has to be given the new one before
        // each trace.
        universe->SetWorld("map01", &packs, &tree, nullptr, nullptr);
        traces.SetWorld(universe.get());
        RayTraceTask* task = traces.RayTrace(c.from, c.to, 0, tracebit::kStatic, nullptr);
        // The immediate trace answers its task only when it hit.
        ASSERT_EQ(task != nullptr, c.hit) << c.name;
        if (!c.hit) {
            continue;
        }
        EXPECT_EQ(task->hitStructures, tracebit::kStatic) << c.name;
        EXPECT_NEAR(task->hitPoint.x, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(task->hitPoint.y, c.from.y, 1e-3f) << c.name;
        const RayTraceResultSlot& slot = task->slots[RayTraceTask::kStaticSlot];
        // The hit names the placement by the id given to AddQuadTree.
        EXPECT_EQ(slot.hitId, 21) << c.name;
        EXPECT_EQ(slot.mesh, tree.FindLeaf(21)->mesh) << c.name;
        // The hit triangle stays in the mesh's own frame.
        EXPECT_FLOAT_EQ(slot.vertices[0], 5.0f) << c.name;
    }
}

TEST_F(MeshLeafGeometryTest, ASurfaceIsHitOnlyWhenTheTraceAsksForItsKind) {
    Write("wall", Wall("wall"));
    Serve();
    MeshSystem* wall = WithMaterial("wall");
    ASSERT_NE(wall, nullptr);
    constexpr uint32_t kWater = 20, kLava = 42, kWarpgateDome = 38, kForceDome = 50;
    struct Case {
        int32_t surface;
        uint32_t flags;
        bool objectTree;  // the wall stands in the object tree, else the static one
        bool hit;
    };
    // Water, lava and the warpgate dome let a trace through unless its flags ask for that kind,
    // while a surface of 0 stops an ordinary trace. The flag for a kind is combined with the bit
    // that picks the tree; the dome-only flag stands alone.
    const Case cases[] = {
        {0, tracebit::kStatic, false, true},
        {kWater, tracebit::kStatic, false, false},
        {kWater, tracebit::kStatic | rayflag::kWaterAndLava, false, true},
        {kLava, tracebit::kStatic | rayflag::kWaterAndLava, false, true},
        {kLava, tracebit::kStatic, false, false},
        {kWarpgateDome, tracebit::kObjects, true, false},
        {kWarpgateDome, tracebit::kObjects | rayflag::kWarpgateDome, true, true},
        {kForceDome, tracebit::kObjects | rayflag::kForceDome, true, true},
        // Dome-only traces the object tree alone and hits nothing but a force dome.
        {kForceDome, rayflag::kForceDomeOnly, true, true},
        {0, rayflag::kForceDomeOnly, true, false},
        {kForceDome, rayflag::kForceDomeOnly, false, false},
    };
    for (const Case& c : cases) {
        // The wall's section points at plain, so this sets the surface the next trace will meet.
        plain.surfaceType = c.surface;
        QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
        ASSERT_TRUE(tree.AddQuadTree("wall", 21, {100, 100, 0}, {1, 1, 1}, {0, 0, 0}));
        // The third argument is the static tree and the fourth the object tree. The wall stands in
        // exactly one of them, so a trace that asks for the other finds nothing.
        universe->SetWorld("map01", &packs, c.objectTree ? nullptr : &tree,
                           c.objectTree ? &tree : nullptr, nullptr);
        traces.SetWorld(universe.get());
        RayTraceTask* task = traces.RayTrace({90, 105, 5}, {130, 105, 5}, 0, c.flags, nullptr);
        EXPECT_EQ(task != nullptr, c.hit) << c.surface << " flags 0x" << std::hex << c.flags;
    }
    plain.surfaceType = 0;
}

// A steep face is tested in the plane it spreads over, whichever ground
// axis it runs along.
TEST_F(MeshLeafGeometryTest, WallsAlongEitherGroundAxisStopRays) {
    Write("wall", Wall("wall"));
    Write("cross_wall",
          Quad("cross_wall", {Vector3d{0, 5, 0}, {10, 5, 0}, {10, 5, 10}, {0, 5, 10}}));
    Serve();
    struct Case {
        const char* mesh;
        Vector3d from, to, hit;
    };
    // Seen from above each wall is a line without area, so x and y alone cannot tell whether a ray
    // passes inside a triangle. The first two rays meet the lower triangle of their wall; the
    // third, at local x = 8 and z = 9, meets the upper one and comes from the other side.
    const Case cases[] = {
        {"wall", {90, 103, 2}, {130, 103, 2}, {105, 103, 2}},
        {"cross_wall", {103, 90, 2}, {103, 130, 2}, {103, 105, 2}},
        {"cross_wall", {108, 130, 9}, {108, 90, 9}, {108, 105, 9}},
    };
    for (const Case& c : cases) {
        QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
        ASSERT_TRUE(tree.AddQuadTree(c.mesh, 5, {100, 100, 0}, {1, 1, 1}, {0, 0, 0}));
        universe->SetWorld("map01", &packs, &tree, nullptr, nullptr);
        traces.SetWorld(universe.get());
        RayTraceTask* task = traces.RayTrace(c.from, c.to, 0, tracebit::kStatic, nullptr);
        ASSERT_NE(task, nullptr) << c.mesh << " " << c.from.x;
        EXPECT_NEAR(task->hitPoint.x, c.hit.x, 1e-3f) << c.mesh;
        EXPECT_NEAR(task->hitPoint.y, c.hit.y, 1e-3f) << c.mesh;
        EXPECT_NEAR(task->hitPoint.z, c.hit.z, 1e-3f) << c.mesh;
    }
}

TEST_F(MeshLeafGeometryTest, TheNearerOfTwoPlacedWallsWinsInEitherOrder) {
    Write("wall", Wall("wall"));
    Serve();
    for (bool nearFirst : {true, false}) {
        QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
        // The ray crosses both walls, at x = 105 and x = 305. Swapping the order of placement
        // shows that the distance decides, not the order in which the walls were added.
        const Vector3d nearAt{100, 100, 0}, farAt{300, 100, 0};
        ASSERT_TRUE(tree.AddQuadTree("wall", 1, nearFirst ? nearAt : farAt, {1, 1, 1}, {0, 0, 0}));
        ASSERT_TRUE(tree.AddQuadTree("wall", 2, nearFirst ? farAt : nearAt, {1, 1, 1}, {0, 0, 0}));
        universe->SetWorld("map01", &packs, &tree, nullptr, nullptr);
        traces.SetWorld(universe.get());
        RayTraceTask* task =
            traces.RayTrace({50, 105, 5}, {400, 105, 5}, 0, tracebit::kStatic, nullptr);
        ASSERT_NE(task, nullptr);
        EXPECT_NEAR(task->hitPoint.x, 105.0f, 1e-3f) << nearFirst;
        // Ids follow the order of placement, so the near wall has id 1 in the first round and 2 in
        // the second.
        EXPECT_EQ(task->slots[RayTraceTask::kStaticSlot].hitId, nearFirst ? 1 : 2);
    }
}

TEST_F(MeshLeafGeometryTest, BoxWalksHandOverWorldTrianglesWithOrWithoutABoxTree) {
    Write("wall", Wall("wall"));
    Write("bare_wall", Wall("bare_wall", false));
    Serve();
    WithMaterial("wall");
    WithMaterial("bare_wall");
    // Both meshes have the same corners and differ only in the box tree, so the answers must be
    // the same.
    for (const char* name : {"wall", "bare_wall"}) {
        QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
        ASSERT_TRUE(tree.AddQuadTree(name, 3, {100, 100, 0}, {1, 1, 1}, {0, 0, 0})) << name;
        WorldTriangles around;
        // Reaches across the wall at x = 105 and touches both of its triangles.
        const float box[6] = {103, 103, 1, 107, 107, 4};
        tree.GetMeshCallbacks(box, around, 0);
        // Triangles come whole and are not cut to the box: corners from y = 100 to 110 are
        // expected although the box spans only 103 to 107.
        ASSERT_EQ(around.corners.size(), 6u) << name;
        for (const Vector3d& corner : around.corners) {
            EXPECT_FLOAT_EQ(corner.x, 105.0f) << name;
            EXPECT_GE(corner.y, 100.0f) << name;
            EXPECT_LE(corner.y, 110.0f) << name;
        }
        WorldTriangles away;
        // Covers most of the wall in y and z but ends at x = 103, 2 units short of it, so x alone
        // keeps the wall out.
        const float elsewhere[6] = {101, 101, 1, 103, 109, 9};
        tree.GetMeshCallbacks(elsewhere, away, 0);
        EXPECT_TRUE(away.corners.empty()) << name;
    }
}

TEST_F(MeshLeafGeometryTest, TheTriangleUnderAPointGivesTheGroundHeight) {
    Write("floor", Floor("floor"));
    Serve();
    QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
    ASSERT_TRUE(tree.AddQuadTree("floor", 4, {300, 300, 10}, {1, 1, 1}, {0, 0, 0}));
    // z goes in as 0, below the floor, and comes back as the height found: the floor's own 2 plus
    // the 10 of the placement. The corners are returned in world terms too.
    Vector3d p{303, 302, 0}, a, b, c;
    ASSERT_TRUE(tree.GetQuadTreeTri(p, a, b, c));
    EXPECT_FLOAT_EQ(p.z, 12.0f);
    EXPECT_FLOAT_EQ(a.z, 12.0f);
    // The floor covers 300 to 310 in x and y, so this point has nothing above or below it.
    Vector3d outside{320, 320, 0};
    EXPECT_FALSE(tree.GetQuadTreeTri(outside, a, b, c));
}

TEST_F(MeshLeafGeometryTest, APointInAnInteriorRegionHasTheLeafsLocationId) {
    PortalFile portals = BunkerPortals();
    // The two regions split the bunker by height: region 5 from z = 0 to 4, region 6 from 4 to 8.
    portals.regions.push_back(BoxRegion(5, {0, 0, 0, 4, 4, 4}));
    portals.regions.push_back(BoxRegion(6, {0, 0, 4, 4, 4, 8}));
    MeshFile f = Bunker(portals);
    Write("bunker", f);
    Serve();
    MeshSystem* bunker = Factory().LocateMeshSystem(InternName("bunker"));
    ASSERT_NE(bunker, nullptr);
    ASSERT_NE(bunker->portalSystem, nullptr);
    QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
    ASSERT_TRUE(tree.AddQuadTree("bunker", 7, {500, 500, 0}, {1, 1, 1}, {0, 0, 0}));
    // Here the tree is passed as the object tree, not as the static one.
    universe->SetWorld("map01", &packs, nullptr, &tree, nullptr);
    struct Case {
        Vector3d point;
        int32_t id;
    };
    // An id holds the placement's id above the lowest 10 bits and the region's id in them:
    // placement 7 with region 5 gives 7 * 1024 + 5 = 7173. The second point has z = 6 and so falls
    // into the upper region. The third is 20 units off the bunker's corner in x and y, outside its
    // 4 by 4 ground.
    const Case cases[] = {
        {{501, 501, 1}, (7 << 10) | 5},
        {{502, 503, 6}, (7 << 10) | 6},
        {{520, 520, 1}, location::kOutside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(universe->GetLocationId(c.point), c.id) << c.point.x << " " << c.point.z;
    }
}

// Two handles are the same only if both parts match; the same record with another generation is a
// different handle.
bool SameHandle(E3DHandle a, E3DHandle b) {
    return a.record == b.record && a.generation == b.generation;
}

// Placements of a mesh system with an interior own its states; the tree
// lists them, finds them by leaf id and by the nearest placement's name.
TEST_F(MeshLeafGeometryTest, InteriorStatesAreListedAndFoundThroughTheirPlacements) {
    PortalFile portals = BunkerPortals();
    portals.regions.push_back(BoxRegion(5, {0, 0, 0, 4, 4, 4}));
    PortalFileItem hatch;
    hatch.name = "hatch";
    hatch.group = 3;
    hatch.kind = 1;
    // Elements 12 to 14 are the translation, so the hatch stands at (2, 2, 1) inside the bunker.
    hatch.matrix[12] = 2, hatch.matrix[13] = 2, hatch.matrix[14] = 1;
    portals.items.push_back(hatch);
    MeshFile f = Bunker(portals);
    Write("bunker", f);
    Write("wall", Wall("wall"));
    Serve();
    QuadTree tree(0, 0, 1024, 1024, 4, Locator(), &geometry);
    // The same mesh system is placed twice, so states have to be kept per placement. The wall
    // serves as a placement without an interior.
    ASSERT_TRUE(tree.AddQuadTree("bunker", 11, {100, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("bunker", 12, {200, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("wall", 13, {300, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    LeafNode* first = tree.FindLeaf(11);
    LeafNode* second = tree.FindLeaf(12);
    ASSERT_NE(first->portalState, nullptr);
    EXPECT_EQ(tree.FindLeaf(13)->portalState, nullptr);
    // The regions' states know their placement.
    EXPECT_EQ(first->GetPortalSystemState(), first->portalState.get());
    EXPECT_EQ(first->GetOwnerId(), 11);
    // Object state 0 is the one that lookups by leaf id and by the placement's name hand back
    // below, so its handle is kept for comparison.
    const E3DHandle firstRoot = first->portalState->GetObjectState(0)->GetHandle();
    const E3DHandle secondRoot = second->portalState->GetObjectState(0)->GetHandle();

    std::vector<E3DHandle> one, all;
    struct Collect : E3D_MeshStateInterface {
        // Has to be set before the walk, since each state is appended through it.
        std::vector<E3DHandle>* out;
        void OnMeshState(E3DHandle h) override { out->push_back(h); }
    } collect;
    collect.out = &one;
    first->portalState->ForEachState(collect);
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(tree.GetMeshStates(all));
    // The two bunkers list equally many states and the wall adds none. The loop then makes sure
    // that the first bunker's states are among them.
    EXPECT_EQ(all.size(), 2 * one.size());
    for (E3DHandle listed : one) {
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [&](E3DHandle h) { return SameHandle(h, listed); }));
    }

    EXPECT_TRUE(SameHandle(tree.GetMeshState(12), secondRoot));
    EXPECT_TRUE(tree.GetMeshState(13).IsNull());  // no interior
    // An unknown id gives the same null handle as a placement without an interior, so the result
    // does not tell the two apart.
    EXPECT_TRUE(tree.GetMeshState(99).IsNull());

    int32_t kind = 0;
    Vector3d at;
    int32_t angles[3] = {};
    // From x = 190 the bunker at 200 is 10 away and the one at 100 is 90 away, so the second is
    // found. From x = 90 it is the first; that call passes null for the position, which may be
    // left out.
    EXPECT_TRUE(SameHandle(
        tree.LocateObject(InternName("bunker"), {190, 100, 0}, &kind, &at, angles), secondRoot));
    EXPECT_EQ(kind, location::kOutside);
    EXPECT_FLOAT_EQ(at.x, 200.0f);
    EXPECT_TRUE(SameHandle(
        tree.LocateObject(InternName("bunker"), {90, 100, 0}, &kind, nullptr, angles), firstRoot));
    // An item of an interior holding the point: its state, kind its location.
    const E3DHandle inside =
        tree.LocateObject(InternName("hatch"), {201, 101, 1}, &kind, &at, angles);
    ASSERT_FALSE(inside.IsNull());
    // The low bits hold the item's group 3, not region 5 around it: 12 * 1024 + 3 = 12291. The
    // point (201, 101, 1) lies in placement 12, which covers x from 200 to 204.
    EXPECT_EQ(kind, (12 << 10) | 3);
    // x = 250 lies in neither bunker, so the hatch is not found although both have one.
    EXPECT_TRUE(tree.LocateObject(InternName("hatch"), {250, 101, 1}, &kind, &at, angles).IsNull());
    // A placement of the name without an interior ends the search.
    EXPECT_TRUE(tree.LocateObject(InternName("wall"), {300, 100, 0}, &kind, &at, angles).IsNull());
    EXPECT_TRUE(
        tree.LocateObject(InternName("nothing"), {100, 100, 0}, &kind, &at, angles).IsNull());
}

// An interior's items answer traces and box walks where it is placed: a
// door item showing the wall mesh stands inside the bunker, which has no
// geometry of its own there.
TEST_F(MeshLeafGeometryTest, TheItemsOfAPlacedInteriorAreTracedAndWalkedInWorldTerms) {
    PortalFile portals = BunkerPortals();
    portals.regions.push_back(BoxRegion(5, {0, 0, 0, 4, 4, 8}));
    PortalFileItem door;
    door.name = "door";
    door.meshSystem = "wall";
    door.group = 5;
    // The wall stands across its own x = 5: moved to the bunker's x = 2.
    door.matrix[12] = -3;
    portals.items.push_back(door);
    PortalFileTree tree;
    PortalFileTreeNode node;
    // The single node's box takes in the whole moved wall, which stands at x = 2 and reaches 10 in
    // y and z. Its item list refers to the door by its position in portals.items.
    node.box = {-1, -1, -1, 11, 11, 11};
    node.items = {0};
    tree.nodes.push_back(node);
    portals.allItemsTree = tree;
    MeshFile f = Bunker(portals);
    // The bunker's own box tree holds only its base triangle, along y = 1.
    f.flags &= ~MeshFile::kNoBoxTree;
    MeshBspNode leaf;
    leaf.leaf = true;
    // This leaf spans z from 1 to 3 only. The traces below run at z = 5 and z = 9, so what they
    // hit cannot be the bunker's own triangle.
    const float leafBox[6] = {-1, 0, 1, 3, 2, 3};
    std::copy(leafBox, leafBox + 6, leaf.box);
    leaf.triangles = {0};
    f.boxTree = MeshChunkWriter::MeshBspPayload("bunker", {{1, 0, 0, 1, 2}}, {leaf});
    Write("bunker", f);
    Write("wall", Wall("wall"));
    Serve();
    WithMaterial("wall");
    QuadTree world(0, 0, 1024, 1024, 4, Locator(), &geometry);
    ASSERT_TRUE(world.AddQuadTree("bunker", 8, {100, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_NE(world.FindLeaf(8)->portalState, nullptr);
    universe->SetWorld("map01", &packs, &world, nullptr, nullptr);
    traces.SetWorld(universe.get());

    struct Case {
        const char* name;
        Vector3d from, to;
        bool hit;
    };
    // At z = 9 the ray would still cross the wall shown by the door, which is 10 high. The
    // bunker's box ends at 8, however, so the trace passes over the placement and its items are
    // not hit.
    const Case cases[] = {
        {"through the door", {90, 102, 5}, {120, 102, 5}, true},
        {"from inside", {103, 102, 5}, {90, 102, 5}, true},
        {"over the bunker", {90, 102, 9}, {120, 102, 9}, false},
    };
    for (const Case& c : cases) {
        RayTraceTask* task = traces.RayTrace(c.from, c.to, 0, tracebit::kStatic, nullptr);
        ASSERT_EQ(task != nullptr, c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(task->hitPoint.x, 102.0f, 1e-3f) << c.name;
            // The hit names the placement in the tree, not the item inside it.
            EXPECT_EQ(task->slots[RayTraceTask::kStaticSlot].hitId, 8) << c.name;
        }
    }

    // The door's two triangles, in the world, to a box walk around it.
    WorldTriangles walked;
    // Set before the walk that is to reach an interior's items; the walks over plain walls earlier
    // leave it at its default.
    walked.walkLimit = 100;
    // In the bunker's terms this is x from 1 to 3 and y from 2.5 to 3: across the door at x = 2,
    // and clear of the bunker's own triangle along y = 1.
    const float box[6] = {101, 102.5f, 1, 103, 103, 4};
    world.GetMeshCallbacks(box, walked, 0);
    ASSERT_EQ(walked.corners.size(), 6u);
    for (const Vector3d& corner : walked.corners) {
        // The corner passes through two frames: 5 in the wall mesh, 5 - 3 = 2 in the bunker and
        // 100 + 2 = 102 in the world. Leaving out either step would give another x.
        EXPECT_FLOAT_EQ(corner.x, 102.0f);
    }
}

}  // namespace
}  // namespace engine3d
