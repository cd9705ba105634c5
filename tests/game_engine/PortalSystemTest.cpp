/*
 * Checks how a PortalSystem is loaded or built and what it answers afterwards. Tests describe an
 * interior as a PortalFile, wrap it in a mesh file and load it through the mesh factory or by
 * calling Load directly. Load also writes an echo, which LoadFromUberMesh can read back. Loading
 * turns names and ids into pointers to meshes and regions and into item indices, which the tests
 * compare. Later tests construct a PortalSystem without a file, set its owner's flags or links and
 * bind region states to it.
 */
#include "game_engine/portal/PortalSystem.h"

#include <gtest/gtest.h>

#include <cstring>

#include "MeshItemTestSupport.h"
#include "PortalTestSupport.h"
#include "core/files/AssetFile.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {
namespace {

class PortalSystemTest : public ::testing::Test, public test::PortalFixture {};

// Versions 6 and 7 load, 5 does not. The echo starts with a four-byte presence word in either
// outcome: 1 with the data behind it, or 0 and nothing more, so a reader of the combined copy can
// tell that there is no interior.
TEST_F(PortalSystemTest, ChunkBelowVersionSixLeavesNoPortalsAndEchoesOnlyTheWordZero) {
    const struct {
        const char* label;
        uint8_t major;
        bool withChunk;
        bool loads;
    } cases[] = {{"version 5", 5, true, false},
                 {"no chunk", 6, false, false},
                 {"version 6", 6, true, true},
                 {"version 7", 7, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PortalFile p = Empty();
        p.major = c.major;
        p.regions.push_back(BoxRegion(1, {0, 0, 0, 10, 10, 10}));
        MeshFile f = House(p);
        if (!c.withChunk) {
            f.portals.reset();
        }
        MeshSystem owner(InternName("house"));
        AssetFile file(InternName("house.msh"), BuildMeshFile(f), true);
        UberMesh echo(InternName("echo"));
        PortalSystem portals(&owner);
        EXPECT_EQ(portals.Load(file, owner, &echo), c.loads);
        ASSERT_GE(echo.GetBuild().size(), 4u);
        // Starts as 7, which is neither expected value, so only a real copy can satisfy the check.
        uint32_t presence = 7;
        std::memcpy(&presence, echo.GetBuild().data(), 4);
        EXPECT_EQ(presence, c.loads ? 1u : 0u);
        if (!c.loads) {
            EXPECT_EQ(echo.GetBuild().size(), 4u);
        }
    }

    // Through the mesh factory: the mesh system loads and carries no portals.
    PortalFile old = Empty();
    old.major = 5;
    MeshSystem* house = Load(old);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->IsOk());
    // Losing the interior does not fail the mesh system: it stays ok, and its portal flag is off
    // to match the null pointer.
    EXPECT_EQ(house->portalSystem, nullptr);
    EXPECT_EQ(house->flags & msf::MSF_PORTALS, 0u);
}

// The file is called house but the interior in it shed. Just the interior is rejected; the factory
// still returns the mesh system.
TEST_F(PortalSystemTest, NameOtherThanTheMeshSystemsFailsTheLoad) {
    PortalFile p = Empty();
    p.name = "shed";
    Write("house", House(p));
    Serve();
    MeshSystem* house = Factory().LocateMeshSystem(InternName("house"));
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->portalSystem, nullptr);
    EXPECT_EQ(house->flags & msf::MSF_PORTALS, 0u);
}

// The planes give a slack of 0.1 on either side: z = 10.05 is inside and 10.2 is not, x = -0.1 is
// inside and -0.25 is not.
TEST_F(PortalSystemTest, HullsHoldPointsUpToATenthOutsideTheirPlanes) {
    PortalFile p = Empty();
    // Hull planes at 0 and 10 on every axis, bounds one unit wider.
    PortalFileRegion room = BoxRegion(1, {-1, -1, -1, 11, 11, 11});
    room.hulls[0] = BoxHull(5, {0, 0, 0, 10, 10, 10});
    // Widened like the region's bounds, so that a point at z = 10.2 passes the box checks and is
    // turned down by the planes.
    room.hulls[0].bounds = {-1, -1, -1, 11, 11, 11};
    p.regions.push_back(room);
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    const struct {
        Vector3d point;
        bool inside;
    } cases[] = {{{5, 5, 5}, true},      {{5, 5, 10}, true},    {{5, 5, 10.05f}, true},
                 {{5, 5, 10.2f}, false}, {{-0.1f, 5, 5}, true}, {{-0.25f, 5, 5}, false},
                 {{5, 11, 5}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        PortalRegion* found = portals->LocateRegion(c.point);
        EXPECT_EQ(found != nullptr, c.inside);
        if (found != nullptr) {
            ASSERT_NE(found->currentHull, nullptr);
            EXPECT_EQ(found->currentHull->id, 5);
        }
    }
}

TEST_F(PortalSystemTest, LocationGoesOnToTheNextRegionAndCountsBoundingFaces) {
    PortalFile p = Empty();
    // Region 1's bounds cover region 2, but its only hull is the lower half.
    PortalFileRegion wide = BoxRegion(1, {0, 0, 0, 10, 10, 10});
    wide.hulls[0] = BoxHull(1, {0, 0, 0, 10, 10, 5});
    p.regions.push_back(wide);
    p.regions.push_back(BoxRegion(2, {0, 0, 5, 10, 10, 10}));
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    // This point is within region 1's box but 3 units above its hull, so the search has to go on
    // to region 2 and not stop at the first box that fits.
    PortalRegion* upper = portals->LocateRegion({5, 5, 8});
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->id, 2);
    // Region 1 was examined: its current hull is cleared.
    EXPECT_EQ(portals->FindRegion(1)->currentHull, nullptr);
    // Here x and y lie exactly on the maximum faces of the box, which count as inside.
    PortalRegion* face = portals->LocateRegion({10, 10, 2});
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->id, 1);
    EXPECT_EQ(portals->LocateRegion({5, 5, 10.5f}), nullptr);
}

// The second region replaces the first under id 3, so one region remains while regionCount keeps
// the 2 read from the file. The state count is also 2, but for another reason: one for the
// exterior and one for the remaining region.
TEST_F(PortalSystemTest, RegionIdGivenTwiceKeepsTheLaterRegion) {
    PortalFile p = Empty();
    PortalFileRegion first = BoxRegion(3, {0, 0, 0, 1, 1, 1});
    first.name = "first";
    PortalFileRegion second = BoxRegion(3, {5, 5, 5, 6, 6, 6});
    second.name = "second";
    p.regions = {first, second};
    PortalSystem* portals = LoadPortals(p);
    ASSERT_NE(portals, nullptr);
    EXPECT_EQ(portals->regionCount, 2);
    EXPECT_EQ(portals->regions.size(), 1u);
    ASSERT_NE(portals->FindRegion(3), nullptr);
    EXPECT_STREQ(portals->FindRegion(3)->name.c_str(), "second");
    EXPECT_EQ(portals->GetRegionStateCount(), 2);
    EXPECT_EQ(portals->LocateRegion({0.5f, 0.5f, 0.5f}), nullptr);
}

// An item links to a portal whose group equals the item's number, so number 6 misses the portals
// of group 5. The mesh name then decides the role: arch_frame or a name starting with AU_ makes a
// frame, door_big a door, and -1 means no link. The ancient window frame, in either case, also
// changes the outside portal's region B from 1 to 39, which seals it.
TEST_F(PortalSystemTest, FramesAndDoorsLinkToTheirPortals) {
    const struct {
        const char* label;
        const char* shows;
        int32_t fileDoor;
        int32_t group;
        int32_t frame, door, regionB;
    } cases[] = {
        {"sealed window, other case", "ANCIENT_WINDOW_FRAME", -1, 5, 0, -1, 39},
        {"sealed window", "ancient_window_frame", -1, 5, 0, -1, 39},
        {"plain frame", "arch_frame", -1, 5, 0, -1, 1},
        {"frame by prefix", "AU_arch", -1, 5, 0, -1, 1},
        {"door", "door_big", -1, 5, -1, 0, 1},
        {"frame and door", "arch_frame", 0, 5, 0, -1, 1},
        {"other group", "door_big", -1, 6, -1, -1, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PortalFile p = Empty();
        // The names run from house0 to house6, so no case can be answered with a mesh system that
        // an earlier one loaded.
        p.name = "house" + std::to_string(n++);
        PortalFileRegion room = BoxRegion(1, {0, 0, 0, 10, 10, 10});
        PortalFilePortal inner = SquarePortal(1, 14, 0);
        inner.group = 5;
        // In the row where the file names door 0 the frame wins: the portal ends with frame 0 and
        // door -1.
        inner.door = c.fileDoor;
        room.portals.push_back(inner);
        p.regions.push_back(room);
        PortalFilePortal opening = SquarePortal(14, 1, 0);
        opening.group = 5;
        opening.door = c.fileDoor;
        p.outsidePortals.push_back(opening);
        PortalFileItem item;
        item.number = c.group;
        item.group = 14;
        item.kind = 1;
        item.meshSystem = c.shows;
        p.items.push_back(item);
        PortalSystem* portals = LoadPortals(p);
        ASSERT_NE(portals, nullptr);
        const Portal& outside = portals->outsidePortals.at(0);
        EXPECT_EQ(outside.frameItem, c.frame);
        EXPECT_EQ(outside.doorItem, c.door);
        EXPECT_EQ(outside.regionB, c.regionB);
        // The region's own portal (region A 1) is never sealed.
        const Portal& own = portals->FindRegion(1)->portals.at(0);
        EXPECT_EQ(own.frameItem, c.frame);
        EXPECT_EQ(own.doorItem, c.door);
        EXPECT_EQ(own.regionB, 14);
    }
}

TEST_F(PortalSystemTest, ChunkFillsSlotsMeshesAndFarRegions) {
    PortalFile p = Empty();
    p.bounds = {-1, -2, -3, 4, 5, 6};
    p.lods[0].mesh = "house";
    // No mesh has this name. The slot keeps the name with a null pointer, and the load goes on.
    p.lods[1].mesh = "missing";
    PortalFileRegion hall = BoxRegion(2, {0, 0, 0, 10, 10, 10});
    // Named after the house mesh, so the region shares one Mesh object with baseMesh. Setting the
    // region's id as that mesh's kind therefore shows through both pointers.
    hall.name = "house";
    // Region 9 does not exist, so this portal's far region stays null, while the outside portal's
    // region 2 is resolved to the hall.
    hall.portals.push_back(SquarePortal(2, 9, 10));
    hall.extra = {4, 5};
    hall.occluders.resize(2);
    p.regions.push_back(hall);
    p.outsidePortals.push_back(SquarePortal(14, 2, 0));
    p.names = {"wood", "stone"};
    p.outsideList = {1};
    p.occluders.resize(1);
    MeshSystem* house = Load(p);
    ASSERT_NE(house, nullptr);
    PortalSystem* portals = house->portalSystem.get();
    ASSERT_NE(portals, nullptr);
    EXPECT_EQ(portals->bounds.min[2], -3.0f);
    EXPECT_EQ(portals->bounds.max[1], 5.0f);
    Mesh* base = house->FindMesh(InternName("house"));
    EXPECT_EQ(portals->baseMesh, base);
    EXPECT_EQ(portals->lods[0].mesh, base);
    EXPECT_EQ(portals->lods[1].mesh, nullptr);
    EXPECT_STREQ(portals->lods[1].meshName.c_str(), "missing");
    EXPECT_EQ(portals->lods[2].meshName, StringRef());
    // The region's mesh takes the region's id as its kind.
    PortalRegion* region = portals->FindRegion(2);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->mesh, base);
    EXPECT_EQ(base->kind, 2);
    EXPECT_EQ(region->extraList, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(region->occluders.size(), 2u);
    EXPECT_EQ(portals->outsidePortals.at(0).farRegion, region);
    EXPECT_EQ(region->portals.at(0).farRegion, nullptr);
    ASSERT_EQ(portals->names.size(), 2u);
    EXPECT_STREQ(portals->names[1].c_str(), "stone");
    EXPECT_EQ(portals->occluders.size(), 1u);
    EXPECT_NE(portals->lodCurve, nullptr);
    EXPECT_TRUE(portals->NeedsState());
    EXPECT_EQ(portals->owner, house);
}

// Load writes the echo while reading the chunk, and the copy is then loaded from that echo alone.
// The same checks run on both systems, so a field that one path reads or writes differently shows
// up here.
TEST_F(PortalSystemTest, CombinedCopyReadsBackWhatTheChunkHeld) {
    PortalFile p = Empty();
    PortalFileRegion hall = BoxRegion(2, {0, 0, 0, 10, 10, 10});
    hall.name = "hall";
    hall.portals.push_back(SquarePortal(2, 3, 10));
    hall.hulls[0].links = {{1, 2, 3}};
    p.regions.push_back(hall);
    p.regions.push_back(BoxRegion(3, {0, 0, 10, 10, 10, 20}));
    p.outsidePortals.push_back(SquarePortal(14, 2, 0));
    p.names = {"wood"};
    PortalFileItem door;
    door.number = 0;
    door.group = 14;
    door.kind = 2;
    door.meshSystem = "door_big";
    door.materials = {0};
    p.items.push_back(door);
    PortalFileTree tree;
    // The last node names item 0 again and an item 7 that the one-item list lacks, which is why a
    // single referenced item is expected below.
    tree.nodes = {{0x30, {0, 0, 0, 1, 1, 1}, {}},
                  {0x1, {0, 0, 0, 1, 1, 1}, {0}},
                  {0x1, {0, 0, 0, 1, 1, 1}, {0, 7}}};
    p.allItemsTree = tree;
    p.regionTrees =
        std::vector<std::pair<int32_t, std::optional<PortalFileTree>>>{{2, tree}, {3, {}}};
    p.outsideList = {7, 8};
    p.outsideTree = tree;
    p.occluders.resize(3);

    MeshSystem owner(InternName("house"));
    AssetFile file(InternName("house.msh"), BuildMeshFile(House(p)), true);
    UberMesh echo(InternName("echo"));
    PortalSystem fromChunk(&owner);
    ASSERT_TRUE(fromChunk.Load(file, owner, &echo));

    UberMesh combined(InternName("combined"));
    combined.OpenEntry(echo.GetBuild(), {});
    PortalSystem copy(&owner);
    ASSERT_TRUE(copy.LoadFromUberMesh(combined, owner));
    // The reader must use up exactly what Load wrote; bytes left over would mean that the two
    // disagree on the layout.
    EXPECT_EQ(combined.GetMainLeft(), 0u);
    for (const PortalSystem* s : {&fromChunk, &copy}) {
        ASSERT_EQ(s->regions.size(), 2u);
        EXPECT_STREQ(s->FindRegion(2)->name.c_str(), "hall");
        // Compared with the system's own region 3, since a copy has to link its portals among its
        // own regions and not to those of the system it was read from.
        EXPECT_EQ(s->FindRegion(2)->portals.at(0).farRegion, s->FindRegion(3));
        EXPECT_EQ(s->FindRegion(2)->hulls.at(0)->links.size(), 1u);
        EXPECT_EQ(s->outsidePortals.at(0).doorItem, 0);
        ASSERT_NE(s->allItemsTree, nullptr);
        EXPECT_EQ(s->allItemsTree->GetReferencedItems().size(), 1u);
        ASSERT_NE(s->FindRegion(2)->itemTree, nullptr);
        EXPECT_STREQ(s->FindRegion(2)->itemTree->GetName().c_str(), "hall");
        EXPECT_EQ(s->FindRegion(3)->itemTree, nullptr);
        ASSERT_NE(s->outsideTree, nullptr);
        // The outside tree is named after the interior with "_o" added, whereas a region's tree
        // takes the region's name.
        EXPECT_STREQ(s->outsideTree->GetName().c_str(), "house_o");
        EXPECT_EQ(s->outsideList, (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(s->occluders.size(), 3u);
        ASSERT_EQ(s->itemCount, 1);
        EXPECT_STREQ(s->items[0].meshSystemName.c_str(), "door_big");
        EXPECT_EQ(s->items[0].kind, 2);
    }

    // A presence word of 0 is no portal system.
    UberMesh none(InternName("none"));
    none.OpenEntry(std::vector<uint8_t>(4, 0), {});
    PortalSystem empty(&owner);
    EXPECT_FALSE(empty.LoadFromUberMesh(none, owner));
}

TEST_F(PortalSystemTest, CountsBeyondTheChunkAreCutAndShortDataKeepsDefaults) {
    PortalFile p = Empty();
    MeshChunkPayload chunk = BuildPortalSystem(p);
    std::vector<uint8_t> bytes = chunk.Take();
    // The outside-portal count of an empty file sits after the name, the
    // bounds and five slots; claim a billion and end the chunk there.
    const size_t at = 6 + 24 + 5 * (5 + 8);
    ASSERT_GT(bytes.size(), at + 4);
    bytes.resize(at);
    MeshChunkPayload cut;
    for (uint8_t b : bytes) {
        cut.U8(b);
    }
    // Taking the count at its word would mean a billion times 84 bytes, about 84 GB. The loader
    // limits it by the 12 bytes that follow, which leaves 0 portals, and the later lists find no
    // data and stay empty.
    cut.U32(1000000000u).I32(7).I32(14).I32(1);
    ChunkWriter writer;
    MeshChunkWriter mesh(writer);
    MeshChunkPayload header;
    header.Text("house").U32(MeshFile::kPortals | MeshFile::kNoBoxTree);
    for (float v : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f}) {
        header.F32(v);
    }
    header.U32(0);
    mesh.AddChunk("meshsystem", std::move(header), 2, 0);
    mesh.AddChunk("portal_system", std::move(cut), 6, 0);
    Content("house.msh", writer.Build());
    Serve();
    MeshSystem* house = Factory().LocateMeshSystem(InternName("house"));
    ASSERT_NE(house, nullptr);
    // A chunk that ends early still counts as loaded; what could not be read keeps its defaults.
    ASSERT_NE(house->portalSystem, nullptr);
    // Twelve bytes can hold no 84-byte portal.
    EXPECT_TRUE(house->portalSystem->outsidePortals.empty());
    EXPECT_TRUE(house->portalSystem->regions.empty());
    EXPECT_TRUE(house->portalSystem->occluders.empty());
}

// An outside list, effect bones, animation or an effect package each call for a state on their
// own. Skeletons do not.
TEST_F(PortalSystemTest, StateIsNeededForAnOutsideListOrAnimatedOwners) {
    const struct {
        uint32_t flags;
        bool outsideList;
        bool needs;
    } cases[] = {{0, false, false},
                 {0, true, true},
                 {msf::MSF_EFFECT_BONES, false, true},
                 {msf::MSF_ANIMATED, false, true},
                 {msf::MSF_EFFECT_PACKAGE, false, true},
                 {msf::MSF_SKELETONS, false, false}};
    for (const auto& c : cases) {
        MeshSystem owner(InternName("house"));
        owner.flags = c.flags;
        PortalSystem portals(&owner);
        if (c.outsideList) {
            portals.outsideList = {1};
        }
        EXPECT_EQ(portals.NeedsState(), c.needs) << c.flags;
    }
    // A null owner is allowed: there are no flags to read, and the one state counted is the
    // exterior's.
    PortalSystem orphan(nullptr);
    EXPECT_FALSE(orphan.NeedsState());
    EXPECT_EQ(orphan.GetRegionStateCount(), 1);
}

TEST_F(PortalSystemTest, TheExteriorStartsThePackageNamedLikeTheInteriorWhenItHasEffects) {
    EffectPackageFactory effectPackages;
    links.effectPackages = &effectPackages;
    // Of the three names tried below, tower alone gets its package started: silo has a package
    // without effects, and shed has none.
    Record("epackage", "tower", "efp_begin tower\nefp_effect lamp glow\nefp_end\n");
    Record("epackage", "silo", "efp_begin silo\nefp_end\n");
    const struct {
        const char* name;
        std::vector<std::string> calls;
    } cases[] = {{"tower", {"tower AttachEffectPackage tower"}}, {"silo", {}}, {"shed", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingActionMaker maker;
        MeshSystem owner(InternName(c.name));
        owner.links = &links;
        PortalSystem portals(&owner);
        // BindRegionStates receives a bare pointer without a length, so the array has to be as
        // long as GetRegionStateCount says, here 1 for the exterior.
        std::vector<MeshState> states(size_t(portals.GetRegionStateCount()));
        test::TestOwner leaf;
        portals.BindRegionStates(states.data(), &leaf);
        EXPECT_EQ(maker.shared.calls, c.calls);
        EXPECT_EQ((portals.exteriorItem.flags & MeshItem::kEffectPackage) != 0, !c.calls.empty());
    }
}

TEST_F(PortalSystemTest, AnInteriorWithAnAnimationPackageOfItsNameAnimatesItsExterior) {
    for (const char* name : {"house", "hut"}) {
        PortalFile p = Empty();
        p.name = name;
        MeshFile f = House(p);
        f.name = name;
        f.meshes[0].name = name;
        Write(name, f);
    }
    Record("apackage", "house", "ap_begin house\nap_add sway sway false 0 loop\nap_end\n");
    Serve();
    // Supplies an address for a sequence pointer that is not null; the test itself never reads
    // through it.
    static char token;
    const struct {
        const char* name;
        bool animated;
    } cases[] = {{"house", true}, {"hut", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshSystem* loaded = Factory().LocateMeshSystem(InternName(c.name));
        ASSERT_NE(loaded, nullptr);
        test::RecordingActionMaker maker;
        maker.shared.sequence = reinterpret_cast<MeshSequence*>(&token);
        // Bound through a stand-in owner: the animated exterior takes the
        // factory's mesh system of the name as the interior's owner.
        MeshSystem standIn(InternName(c.name));
        standIn.links = loaded->links;
        PortalSystem portals(&standIn);
        std::vector<MeshState> states(size_t(portals.GetRegionStateCount()));
        test::TestOwner leaf;
        portals.BindRegionStates(states.data(), &leaf);
        const MeshItem& exterior = portals.exteriorItem;
        EXPECT_EQ((exterior.flags & MeshItem::kAnimated) != 0, c.animated);
        EXPECT_EQ((states[0].GetFlags() & MeshState::kHasSequence) != 0, c.animated);
        EXPECT_EQ(exterior.meshSystem, c.animated ? loaded : nullptr);
        // Binding can replace the owner. For house it moves from standIn to the factory's mesh
        // system, so an owner read before the call may be out of date after it.
        EXPECT_EQ(portals.owner, c.animated ? loaded : &standIn);
        EXPECT_EQ(states[0].GetItem(), &exterior);
        if (c.animated) {
            EXPECT_EQ(maker.shared.calls, std::vector<std::string>{"house GetSequence house"});
        }
    }
}

TEST_F(PortalSystemTest, BuiltInCodeAndFromDetailLevels) {
    std::unique_ptr<MeshSystem> built = Factory().CreateEmptyMeshSystem(InternName("shed"), true);
    ASSERT_NE(built->portalSystem, nullptr);
    EXPECT_STREQ(built->portalSystem->name.c_str(), "shed");
    EXPECT_EQ(built->portalSystem->editGeneration, -1);
    // The minimum of an empty box starts very high, so the first real point to extend the box
    // becomes its minimum.
    EXPECT_EQ(built->portalSystem->bounds.min[0], 1e9f);
    EXPECT_NE(built->portalSystem->handle.Record(), nullptr);
    EXPECT_EQ(built->portalSystem->handle.Record()->tag, HandleTag::PortalSystem);
    EXPECT_EQ(Factory().CreateEmptyMeshSystem(InternName("yard"), false)->portalSystem, nullptr);

    Write("barn", OneSection("barn"));
    Serve();
    MeshSystem* barn = Factory().LocateMeshSystem(InternName("barn"));
    ASSERT_NE(barn, nullptr);
    PortalSystem levels(*barn, true);
    EXPECT_EQ(levels.baseMesh, barn->FindMeshForLevel(0));
    EXPECT_NE(levels.baseMesh, nullptr);
    // The base mesh covers level 0 and the slots hold the levels after it. The barn has just the
    // one level, so its first slot stays empty.
    EXPECT_EQ(levels.lods[0].mesh, nullptr);
    EXPECT_EQ(levels.owner, barn);
}

}  // namespace
}  // namespace engine3d
