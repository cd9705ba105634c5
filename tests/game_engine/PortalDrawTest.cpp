/*
 * Checks how an interior is drawn through its portals, from outside and from within. A test
 * describes rooms, portals and items as a PortalFile, loads them into a PortalSystem, places the
 * camera with Eye and calls a render method. The render context carries a list that collects the
 * locations reached and an item drawer that records its calls as strings, and results are read
 * from both. Cases of a test share these, so loops clear what they compare. A second fixture
 * removes the drawer and lets mesh items draw into a recording renderer.
 */
#include <gtest/gtest.h>

#include "MeshItemTestSupport.h"
#include "PortalTestSupport.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/resources/LODCurve.h"

namespace engine3d {
namespace {

constexpr int32_t kLeaf = 3;
// A location holds the leaf above its low ten bits and the region id in them. Leaf 3 gives 3 *
// 1024 = 3072, so region 1 is 3073, region 2 is 3074 and the exterior, which goes by id 14, is
// 3086.
constexpr uint32_t kRegion1 = (3u << 10) | 1, kRegion2 = (3u << 10) | 2,
                   kExterior = (3u << 10) | 14;

// Region 1 spans z 0..20 behind an outside portal in the plane z = 0
// (facing +z, so n.p + d is the eye's z); region 2 lies beyond a portal at
// z = 20.
class PortalDrawTest : public ::testing::Test, public test::PortalFixture {
protected:
    PortalDrawTest() {
        identity.SetIdentity();
        context.core = core.get();
        context.locations = &locations;
        context.items = &drawer;
        locations.Clear(1);
    }
    static PortalFile TwoRooms() {
        PortalFile p = Empty();
        PortalFileRegion one = BoxRegion(1, {-10, -10, 0, 10, 10, 20});
        one.portals.push_back(SquarePortal(1, 2, 20));
        p.regions.push_back(one);
        p.regions.push_back(BoxRegion(2, {-10, -10, 20, 10, 10, 40}));
        p.outsidePortals.push_back(SquarePortal(14, 1, 0));
        // An item with number 5 and group 14 links to this portal, which is how the tests below
        // hang a door or a frame on it.
        p.outsidePortals[0].group = 5;
        return p;
    }
    // The camera at the eye, looking along +z.
    void Eye(float z, float fov = 1.5707964f) {
        // The eye is kept here and in the core's camera, and both must move together: the render
        // methods take it as an argument, while ChooseLevel gets no eye and depends on the core.
        eye = {0, 0, z};
        core->SetCamera(0, 0, z, 0, 0, z + 10, 0, 1, 0);
        core->SetProjection(fov, 0.75f, 1.0f, 1000.0f);
    }
    bool RegionDrawn(uint32_t location) const {
        return drawer.Has("region " + std::to_string(location & 1023) + " at " +
                          std::to_string(location));
    }

    Matrix identity;
    Vector3d eye;
    FrameLocationList locations;
    test::RecordingItemDrawer drawer;
    PortalDrawContext context;
};

TEST_F(PortalDrawTest, PortalsAreFollowedUpToAFifthOfAUnitOnTheirPositiveSide) {
    PortalSystem* portals = LoadPortals(TwoRooms());
    ASSERT_NE(portals, nullptr);
    const struct {
        float z;
        bool followed;
        bool screenTest;
    } cases[] = {{0.3f, false, false},
                 {0.1f, true, false},
                 {-0.1f, true, false},
                 {-2.0f, true, true},
                 {-5.0f, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        Eye(c.z);
        drawer.calls.clear();
        locations.Clear(2);
        const uint32_t tested = core->GetVisibilityTotals().portalsTested;
        portals->RenderFromOutside(context, eye, identity, kLeaf, nullptr);
        EXPECT_EQ(drawer.calls.front(), "exterior own at " + std::to_string(kExterior));
        EXPECT_EQ(RegionDrawn(kRegion1), c.followed);
        EXPECT_EQ(locations.Contains(kRegion1), c.followed);
        // Region 1's far portal, 20 units on, always takes the screen test.
        EXPECT_EQ(core->GetVisibilityTotals().portalsTested - tested,
                  (c.screenTest ? 1u : 0u) + (c.followed ? 1u : 0u));
        EXPECT_EQ(RegionDrawn(kRegion2), c.followed);
        if (c.screenTest) {
            // The opening's window is kept for deeper tests with its ids.
            const PortalWindow& w = core->GetFrustum().Window(0, 0);
            EXPECT_EQ(w.value, 14u);
            EXPECT_EQ(w.region, 1);
            EXPECT_EQ(w.leaf, kLeaf);
        }
    }
}

// The facade replaces the interior when the option is on, the door is open, an alternate model
// exists and the eye is far enough away. The first row meets all of these. In the later rows the
// interior is followed instead, except behind the closed door, which shows neither. A field of
// view of 0.5 makes even 100 units count as near.
TEST_F(PortalDrawTest, OpenDoorFarAwayDrawsItsFacadeInsteadOfTheInterior) {
    PortalFile p = TwoRooms();
    PortalFileItem door;
    door.number = 5;
    door.group = 14;
    door.kind = 1;
    door.meshSystem = "door_big";
    p.items.push_back(door);
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    ASSERT_EQ(portals->outsidePortals[0].doorItem, 0);
    const struct {
        const char* label;
        float z;
        bool facade, closed, alternate;
        float fov;
        bool followed, facadeDrawn;
    } cases[] = {
        {"100 units", -100, true, false, true, 1.5707964f, false, true},
        {"50 units", -50, true, false, true, 1.5707964f, true, false},
        {"option off", -100, false, false, true, 1.5707964f, true, false},
        {"no alternate model", -100, true, false, false, 1.5707964f, true, false},
        {"zoomed in", -100, true, false, true, 0.5f, true, false},
        {"closed door", -50, true, true, true, 1.5707964f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Eye(c.z, c.fov);
        drawer.calls.clear();
        drawer.doorsClosed = c.closed;
        drawer.alternates = c.alternate;
        context.facadeDoors = c.facade;
        // Negative like the eye's distance on the outer side: -100 lies beyond -75 and gives the
        // facade, -50 does not.
        context.facadeDoorRange = -75.0f;
        portals->RenderFromOutside(context, eye, identity, kLeaf, nullptr);
        EXPECT_TRUE(drawer.Has("item 0 mode 1 at 0"));
        EXPECT_EQ(drawer.Has("alternate 0"), c.facadeDrawn);
        EXPECT_EQ(RegionDrawn(kRegion1), c.followed);
    }
    // Without item states a door blocks its portal and is not drawn.
    Eye(-50);
    drawer.calls.clear();
    // With these settings the second row above goes through to region 1, so the missing item
    // states alone account for the block.
    drawer.doorsClosed = false;
    drawer.itemStates = false;
    portals->RenderFromOutside(context, eye, identity, kLeaf, nullptr);
    EXPECT_FALSE(drawer.Has("item 0 mode 1 at 0"));
    EXPECT_FALSE(RegionDrawn(kRegion1));
}

// Level 0 draws the interior's own exterior and level 1 takes the first lod slot, filled here with
// "house". Levels 4 and 5 draw nothing, as no other slot is given a mesh.
TEST_F(PortalDrawTest, DetailLevelFiveDrawsNothing) {
    PortalFile p = TwoRooms();
    p.lods[0].mesh = "house";
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    ASSERT_NE(portals->lodCurve, nullptr);
    Eye(-5);
    const struct {
        int32_t curveLevel;
        bool lodDraws;
        bool levelDraws;
    } cases[] = {{5, false, false}, {4, false, false}, {1, true, true}, {0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curveLevel);
        portals->lodCurve->levels.fill(c.curveLevel);
        // Has to be new for each case: the camera stays put in this loop, so a reused cache would
        // keep returning the first row's level 5.
        PortalLodCache cache;
        drawer.calls.clear();
        portals->RenderLod(context, identity, cache);
        EXPECT_EQ(cache.level, c.curveLevel);
        EXPECT_EQ(drawer.Has("mesh house"), c.lodDraws);
        drawer.calls.clear();
        portals->RenderLevel(context, eye, identity, kLeaf, nullptr, cache.level);
        EXPECT_EQ(!drawer.calls.empty(), c.levelDraws);
        if (c.levelDraws) {
            EXPECT_EQ(drawer.calls.front(), std::string("exterior ") +
                                                (c.curveLevel == 0 ? "own" : "house") + " at " +
                                                std::to_string(kExterior));
        }
    }
    // The cached level holds until the render core's epoch moves.
    PortalLodCache cache;
    portals->lodCurve->levels.fill(1);
    EXPECT_EQ(portals->ChooseLevel(identity, cache), 1);
    portals->lodCurve->levels.fill(5);
    EXPECT_EQ(portals->ChooseLevel(identity, cache), 1);
    // Setting the camera again moves the epoch, so the next call reads the curve afresh.
    Eye(-50);
    EXPECT_EQ(portals->ChooseLevel(identity, cache), 5);
    // Without an instance state nothing is drawn at all.
    drawer.calls.clear();
    portals->lodCurve->levels.fill(0);
    portals->Render(context, eye, identity, kLeaf, nullptr, &cache);
    EXPECT_TRUE(drawer.calls.empty());
}

// The list holds 32 locations, and drawing must not depend on getting a place in it. With 31
// taken, region 1 gets the last place and region 2 none. With 32 taken neither is listed, yet both
// are drawn.
TEST_F(PortalDrawTest, FullLocationListStillDrawsFurtherRegions) {
    PortalFile p = TwoRooms();
    p.regions[0].hulls[0].id = 1;
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    PortalRegion* start = portals->FindRegion(1);
    ASSERT_NE(start, nullptr);
    // 0.1 units before the portal at z = 20: followed without the screen test.
    Eye(19.9f);
    const struct { int listed; } cases[] = {{0}, {31}, {32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        locations.Clear(3);
        for (int i = 0; i < c.listed; ++i) {
            (void)locations.Append(uint32_t(100 + i));
        }
        drawer.calls.clear();
        // This count is global and the call leaves it raised by one, so each case has to start
        // from zero.
        gPortalItemSuppression = 0;
        bool outside = true;
        start->RenderFrom(context, eye, identity, outside, kLeaf, *portals, nullptr);
        EXPECT_FALSE(outside);
        EXPECT_EQ(gPortalItemSuppression, 1);
        EXPECT_TRUE(RegionDrawn(kRegion1));
        EXPECT_TRUE(RegionDrawn(kRegion2));
        EXPECT_EQ(locations.GetCount(), std::min(c.listed + 2, 32));
        EXPECT_EQ(locations.Contains(kRegion1), c.listed <= 31);
        EXPECT_EQ(locations.Contains(kRegion2), c.listed <= 30);
    }
    // Each region is drawn once, the start region first.
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"region 1 at " + std::to_string(kRegion1),
                                                      "region 2 at " + std::to_string(kRegion2)}));
}

TEST_F(PortalDrawTest, OutsideSeenFromInsideIsReported) {
    PortalSystem* portals = LoadPortals(TwoRooms());
    ASSERT_NE(portals, nullptr);
    // From region 1, 0.1 units inside the outside portal's plane: its
    // region B is 1 (back to the start), so the outside is not reached; a
    // portal of region 1 whose region B is 14 reports it.
    PortalRegion* start = portals->FindRegion(1);
    Portal out;
    out.regionA = 1;
    out.regionB = 14;
    // With this normal the eye at z = 0.1 has the distance -0.1, close enough for the portal to be
    // followed without a screen test. That matters because no corners are set on it here.
    out.plane.normal = {0, 0, -1};
    out.plane.d = 0;
    start->portals.push_back(out);
    Eye(0.1f);
    bool outside = false;
    start->RenderFrom(context, eye, identity, outside, kLeaf, *portals, nullptr);
    EXPECT_TRUE(outside);
}

// The frame's mesh name, compared without regard to case, seals the portal when it is linked. From
// the same eye at -5 the first test enters region 1, so the seal alone keeps it out here.
TEST_F(PortalDrawTest, SealedWindowDrawsItsFrameAndIsNeverFollowed) {
    PortalFile p = TwoRooms();
    PortalFileItem frame;
    frame.number = 5;
    frame.group = 14;
    frame.kind = 1;
    frame.meshSystem = "Ancient_Window_Frame";
    p.items.push_back(frame);
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    Eye(-5);
    portals->RenderFromOutside(context, eye, identity, kLeaf, nullptr);
    EXPECT_TRUE(drawer.Has("item 0 mode 2 at 0"));
    EXPECT_FALSE(RegionDrawn(kRegion1));
    EXPECT_EQ(locations.GetCount(), 0);
}

TEST_F(PortalDrawTest, TreesAreDrawnOutsideFirstAndRegionsDeferred) {
    PortalFile p = TwoRooms();
    PortalFileItem chair;
    chair.meshSystem = "chair";
    p.items.push_back(chair);
    PortalFileTree tree;
    tree.nodes = {{0x1, {0, 0, 0, 1, 1, 1}, {0}}};
    p.regionTrees =
        std::vector<std::pair<int32_t, std::optional<PortalFileTree>>>{{1, tree}, {2, {}}};
    p.outsideList = {1};
    p.outsideTree = tree;
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    Eye(-0.1f);
    portals->RenderFromOutside(context, eye, identity, kLeaf, nullptr);
    // The outside tree follows the exterior under the bare id 14, without leaf bits. Region 1's
    // tree waits until both regions are drawn and keeps the full location 3073. Region 2 has no
    // tree, so none is recorded.
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{
                                "exterior own at " + std::to_string(kExterior),
                                "tree outside at 14", "region 1 at " + std::to_string(kRegion1),
                                "region 2 at " + std::to_string(kRegion2),
                                "tree 1 at " + std::to_string(kRegion1)}));
    // From inside, the start region's tree is deferred under location 37.
    drawer.calls.clear();
    Eye(5);
    bool outside = false;
    portals->FindRegion(1)->RenderFrom(context, eye, identity, outside, kLeaf, *portals, nullptr);
    EXPECT_TRUE(drawer.Has("tree 1 at 37"));

    // Without regions only the exterior and the outside tree are drawn.
    PortalFile bare = Empty();
    bare.name = "shed";
    bare.items.push_back(chair);
    bare.outsideList = {1};
    bare.outsideTree = tree;
    PortalSystem* shed = LoadPortals(bare);
    ASSERT_NE(shed, nullptr);
    drawer.calls.clear();
    shed->RenderFromOutside(context, eye, identity, kLeaf, nullptr);
    EXPECT_EQ(drawer.calls,
              (std::vector<std::string>{"exterior own at " + std::to_string(kExterior),
                                        "tree outside at 14"}));
}

}  // namespace
}  // namespace engine3d

namespace engine3d {
namespace {

// The walk through the mesh items themselves: a placement's states, items
// drawing their meshes to a recording item renderer.
class PortalItemDrawTest : public PortalDrawTest {
protected:
    // With items null the walk draws the mesh items of the states passed to it. The scope takes
    // the renderer's address, so the renderer must stay declared before it and thereby outlive it.
    PortalItemDrawTest() : scope(&renderer) { context.items = nullptr; }

    // The house with meshes named like its two regions.
    PortalSystem* LoadRooms(PortalFile p) {
        // A region finds its mesh by name, so the file gets two copies of the house mesh under
        // these names. The PortalFile must have at least two regions.
        p.regions[0].name = "room1";
        p.regions[1].name = "room2";
        MeshFile f = House(p);
        for (const char* extra : {"room1", "room2"}) {
            MeshFileMesh m = f.meshes[0];
            m.name = extra;
            f.meshes.push_back(m);
        }
        Write("house", f);
        Serve();
        MeshSystem* house = Factory().LocateMeshSystem(InternName("house"));
        return house != nullptr ? house->portalSystem.get() : nullptr;
    }
    std::vector<std::string> QueuedMeshes() const {
        std::vector<std::string> names;
        for (const auto& q : renderer.queued) {
            names.push_back(q.mesh != nullptr ? q.mesh->name.c_str() : "?");
        }
        return names;
    }

    test::RecordingItemRenderer renderer;
    test::ItemRendererScope scope;
    test::TestOwner owner;
};

TEST_F(PortalItemDrawTest, RegionsSeenThroughOpeningsDrawTheirMeshesUnderTheirLocations) {
    PortalSystem* portals = LoadRooms(TwoRooms());
    ASSERT_NE(portals, nullptr);
    PortalSystemState states(*portals, &owner);
    owner.states = &states;
    ASSERT_EQ(states.GetObjectStateCount(), 3);
    // The guid is the location with the top bit set: 3086 is 0xC0E, so the exterior has
    // 0x80000C0E. The exterior's state comes first, then the regions'.
    EXPECT_EQ(uint32_t(states.GetObjectState(0)->GetGuid()), 0x80000000u | kExterior);
    EXPECT_EQ(uint32_t(states.GetObjectState(1)->GetGuid()), 0x80000000u | kRegion1);
    EXPECT_EQ(uint32_t(states.GetObjectState(2)->GetGuid()), 0x80000000u | kRegion2);
    Eye(-5);
    MeshItem::NextDrawStamp();
    portals->RenderFromOutside(context, eye, identity, kLeaf, &states);
    EXPECT_EQ(QueuedMeshes(), (std::vector<std::string>{"house", "room1", "room2"}));
    // Drawn once per draw stamp.
    renderer.queued.clear();
    portals->RenderFromOutside(context, eye, identity, kLeaf, &states);
    EXPECT_TRUE(renderer.queued.empty());
    MeshItem::NextDrawStamp();
    EXPECT_TRUE(states.GetObjectState(1)->IsVisible());
    // Without a placement's states nothing is drawn.
    renderer.queued.clear();
    // The stamp was moved on above, so items could draw again; the empty queue comes from the null
    // states.
    portals->Render(context, eye, identity, kLeaf, nullptr, nullptr);
    EXPECT_TRUE(renderer.queued.empty());
}

// The door has no animation to open it, and the walk treats it as shut. From the same eye at -5
// the test above, which has no door, draws both rooms.
TEST_F(PortalItemDrawTest, DoorWithoutAnimationIsClosed) {
    PortalFile p = TwoRooms();
    PortalFileItem door;
    door.number = 5;
    door.group = 14;
    door.kind = 1;
    door.meshSystem = "door_big";
    p.items.push_back(door);
    PortalSystem* portals = LoadRooms(p);
    ASSERT_NE(portals, nullptr);
    ASSERT_EQ(portals->outsidePortals[0].doorItem, 0);
    PortalSystemState states(*portals, &owner);
    owner.states = &states;
    Eye(-5);
    MeshItem::NextDrawStamp();
    portals->RenderFromOutside(context, eye, identity, kLeaf, &states);
    EXPECT_EQ(QueuedMeshes(), (std::vector<std::string>{"house"}));
    EXPECT_FALSE(locations.Contains(kRegion1));
}

}  // namespace
}  // namespace engine3d
