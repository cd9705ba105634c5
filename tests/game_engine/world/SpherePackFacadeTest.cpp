/*
 * Drives sphere packs, range listeners, collision zones and surface look-ups through the engine's
 * handles. Set-up writes a surface map, starts the engine and creates one sphere pack factory that
 * the tests share. Where the interface does not show a state, a test reads the object behind the
 * handle through its record. Refused calls are checked by their return value and, in places, by
 * the lines they log. Tests that rely on guid look-ups or range messages must first call
 * SetUniverse with the factory and then run the world's updates.
 */
#include <cfloat>

#include "WorldFacadeFixture.h"
#include "core/SurfaceMap.h"
#include "core/text/KorvaneSearch.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/SpherePackFactory.h"
#include "platform/os/File.h"
#include "surfacewriter/SurfaceWriter.h"

namespace engine3d::test {
namespace {

// Hears nothing; the range search only needs a listener to search for.
struct DeafListener : E3D_SpherePackMessageInterface {
    void Receive(int32_t, const SpherePackInfo*, int32_t) override {}
};

class SpherePackFacadeTest : public WorldFacadeFixture {
protected:
    void SetUp() override {
        // The asset database lists the content as it is at the start.
        WriteSurfaceMap("map01.srf");
        Start();
        factory = engine->CreateSpherePackFactory();
    }
    E3DHandle factory;
};

TEST_F(SpherePackFacadeTest, AMoveToTheSamePositionReFilesOnlyAfterACylinderChange) {
    const E3DHandle pack = engine->CreateSpherePack(factory, {10, 10, 0}, 2, nullptr, 5, "x");
    ASSERT_FALSE(pack.IsNull());
    ASSERT_TRUE(engine->SetSpherePackPos(pack, {20, 20, 0}));
    // The offset is taken in only by a move that is not skipped.
    ASSERT_TRUE(engine->SetSpherePackOffset(pack, {0, 0, 3}));
    // The position is unchanged, so the move is skipped and the new offset has no effect yet. That
    // is why the centre below still has z = 0.
    ASSERT_TRUE(engine->SetSpherePackPos(pack, {20, 20, 0}));
    Vector3d centre;
    // The return value is the pack's radius, the 2 it was created with; the centre comes back
    // through the second argument.
    EXPECT_EQ(engine->GetSpherePackPosition(pack, centre), 2.0f);
    EXPECT_EQ(centre, (Vector3d{20, 20, 0}));
    // Changing the cylinder makes the next move count even though the position is the same. That
    // move takes in the waiting offset, and z becomes 0 + 3.
    ASSERT_TRUE(engine->SetSpherePackCollisionCylinder(pack, 0.5f));
    ASSERT_TRUE(engine->SetSpherePackPos(pack, {20, 20, 0}));
    (void)engine->GetSpherePackPosition(pack, centre);
    EXPECT_EQ(centre, (Vector3d{20, 20, 3}));
    EXPECT_EQ(engine->GetSpherePackCylinderRadius(pack), 0.5f);
    // The unchecked twin moves the same way.
    engine->GetThunk()->FastSetSpherePackPos(pack, {200, 20, 0});
    (void)engine->GetSpherePackPosition(pack, centre);
    EXPECT_EQ(centre, (Vector3d{200, 20, 3}));
    const auto* packs = static_cast<SpherePackFactory*>(factory.record->object);
    // The cell is worked out from the centre with its offset, not from the position passed in. A
    // pack that has just moved stands at the head of its cell's list.
    EXPECT_EQ(packs->CellHead(SpherePackFactory::CellOf({200, 20, 3})),
              static_cast<SpherePack*>(pack.record->object));
}

// A row pairs a setter with the flag bit it must change, and the test reads the bit from the
// sphere pack itself.
TEST_F(SpherePackFacadeTest, FlagRowsSetAndClearTheirBits) {
    const E3DHandle pack = engine->CreateSpherePack(factory, {10, 10, 0}, 2, nullptr, 5, "x");
    auto* raw = static_cast<SpherePack*>(pack.record->object);
    struct Row {
        const char* what;
        std::function<bool(bool)> set;
        uint32_t bit;
        // False for flags stored the other way round: making a pack visible clears the hidden bit,
        // and turning ray tracing on clears the bit that forbids it.
        bool setsOnTrue;
    };
    const Row rows[] = {
        {"always visible", [&](bool on) { return aliases::SetSpherePackFlag40(*engine, pack, on); },
         spflag::kAlwaysPartly, true},
        {"visible", [&](bool on) { return engine->SetSpherePackVisible(pack, on); },
         spflag::kHidden, false},
        {"outside", [&](bool on) { return engine->SetSpherePackOutside(pack, on); },
         spflag::kOutside, true},
        {"ray traced", [&](bool on) { return engine->SetSpherePackRaytrace(pack, on); },
         spflag::kNoRayTrace, false},
    };
    for (const Row& row : rows) {
        // True first and then false, so both directions are seen for each bit, whatever its state
        // was before.
        for (bool on : {true, false}) {
            ASSERT_TRUE(row.set(on)) << row.what;
            // The bit must be set exactly when the two booleans agree. For the visible row, on =
            // true and setsOnTrue = false, so the hidden bit has to be clear.
            EXPECT_EQ((raw->flags & row.bit) != 0, on == row.setsOnTrue) << row.what << " " << on;
        }
    }
}

TEST_F(SpherePackFacadeTest, WithoutMembershipOutsideIsTheFlag) {
    const E3DHandle pack = engine->CreateSpherePack(factory, {10, 10, 0}, 2, nullptr, 5, "x");
    // Switching the portal state on gives the pack a membership, which then answers IsOutside;
    // switching it off takes the membership away again.
    ASSERT_TRUE(engine->SetSpherePackPortalState(pack, true));
    // No objects tree: the membership finds the outside.
    EXPECT_TRUE(engine->IsOutside(pack));
    ASSERT_TRUE(engine->SetSpherePackPortalState(pack, false));
    EXPECT_EQ(static_cast<SpherePack*>(pack.record->object)->membership, nullptr);
    // With the membership gone the pack's own outside flag decides, and it has not been set so
    // far. What the membership had found is not carried over.
    EXPECT_FALSE(engine->IsOutside(pack));
    ASSERT_TRUE(engine->SetSpherePackOutside(pack, true));
    EXPECT_TRUE(engine->IsOutside(pack));

    const E3DHandle membership = engine->CreatePortalMembership();
    // IsOutside accepts a membership handle as well as a pack. A new membership has no location
    // until the first NewPortalPos, so it is not outside yet.
    EXPECT_FALSE(engine->IsOutside(membership));
    EXPECT_EQ(engine->NewPortalPos(membership, {1, 1, 1}), location::kOutside);
    EXPECT_TRUE(engine->IsOutside(membership));
    EXPECT_TRUE(engine->ReleasePortalMembership(membership));
    // The handle is used after its release on purpose: the call is refused and reports no
    // location.
    EXPECT_EQ(engine->NewPortalPos(membership, {1, 1, 1}), location::kNone);
}

TEST_F(SpherePackFacadeTest, ReleasingRefusesANullPackAndAPackOfAnotherFactory) {
    const E3DHandle pack = engine->CreateSpherePack(factory, {10, 10, 0}, 2, nullptr, 5, "x");
    // Marks the current end of the log, so that only lines written by the next call are compared.
    size_t before = LinesNow();
    EXPECT_FALSE(engine->ReleaseSpherePack(factory, {}));
    EXPECT_EQ(LinesSince(before),
              std::vector<std::string>{"Validate::Get: Null SpherePack Pointer Passed to "
                                       "ReleaseSpherePack : (get spherepack)"});
    const E3DHandle other = engine->CreateSpherePackFactory();
    // The refusal must leave the pack intact, which the successful release by its own factory then
    // shows.
    EXPECT_FALSE(engine->ReleaseSpherePack(other, pack));
    EXPECT_TRUE(engine->ReleaseSpherePack(factory, pack));
    before = LinesNow();
    // The handle is not null here, but its object is gone. This is told apart from a null handle
    // and logs a different line.
    EXPECT_FALSE(engine->SetSpherePackPos(pack, {1, 1, 1}));
    EXPECT_EQ(LinesSince(before),
              std::vector<std::string>{
                  "Validate::Get: SpherePack Pointer Has Empty Contents. SetSpherePackPos."});
}

TEST_F(SpherePackFacadeTest, SearchesAndGuidLookUps) {
    int32_t count = -1;
    // Before SetUniverse there is no world to search. The call still writes the count, turning the
    // -1 into 0.
    EXPECT_EQ(engine->FindSpherePacksInRadius({0, 0, 0}, 50, ~0u, count, false), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine->GetSpherePackFromGuid(5), nullptr);
    // Joins the factory to the world, after which its packs can be found by guid.
    ASSERT_TRUE(engine->SetUniverse("map01", factory, {}, {}, {}));
    const E3DHandle pack = engine->CreateSpherePack(factory, {10, 12, 0}, 2, nullptr, 5, "x");
    const SpherePackInfo* info = engine->GetSpherePackFromGuid(5);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->spherePack, pack.record->object);
    EXPECT_FLOAT_EQ(info->y, 12.0f);
    EXPECT_EQ(engine->GetSpherePackFromGuid(6), nullptr);
    DeafListener listener;
    // Category 1 and mask 1. The radius search below sees the pack only once it listens and an
    // update has filed it in the search tree.
    ASSERT_TRUE(engine->SetSpherePackListener(pack, &listener, listenflag::kEnterLeave, 1, 1));
    ASSERT_TRUE(engine->SetSpherePackRangeSearch(pack, 1, 50, 1));
    (void)aliases::UpdateWorld(*engine, 0.1f);
    // The update rebuilt the search tree with the listening sphere pack.
    const SpherePackInfo* found = engine->FindSpherePacksInRadius({0, 0, 0}, 50, 1, count, false);
    ASSERT_EQ(count, 1);
    // The result is the world state's own buffer, not a copy for the caller.
    EXPECT_EQ(found, engine->GetWorldState().results.data());
    EXPECT_EQ(found[0].guid, 5);
}

// Hears its sphere pack's messages as a client object's search part does.
struct SearchingOwner : KorvaneSearch {
    // Keeps the message and the guid of the object it concerns; the middle argument is ignored.
    int OnSpherePackMessage(int32_t message, int32_t, int32_t guid) override {
        heard.emplace_back(message, guid);
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> heard;
};

// Follows one turret and one soldier through entering, leaving, switching the range off and
// releasing the pack. They start 10 apart with a range of 30.
TEST_F(SpherePackFacadeTest, ARegisteredObjectHearsWhoEntersAndLeavesItsRange) {
    ASSERT_TRUE(engine->SetUniverse("map01", factory, {}, {}, {}));
    const E3DHandle turret = engine->CreateSpherePack(factory, {10, 10, 0}, 2, nullptr, 5, "t");
    const E3DHandle soldier = engine->CreateSpherePack(factory, {20, 10, 0}, 1, nullptr, 6, "s");
    SearchingOwner turretOwner, soldierOwner;
    // A vehicle (type 80) and a soldier (type 7): avatars are category bit 0.
    ASSERT_EQ(turretOwner.RegisterListener(turret.record, 80, 0, StringRef("spitfire_turret"), 0),
              1);
    ASSERT_EQ(soldierOwner.RegisterListener(soldier.record, 7, 1, StringRef("soldier"), 0), 1);
    EXPECT_FALSE(engine->ListenToRange({}, 1, 30));
    // Mask 1 selects avatars, so the soldier matches by its category and not by its name.
    ASSERT_TRUE(engine->ListenToRange(turret, 1, 30));
    (void)aliases::UpdateWorld(*engine, 0.1f);
    // The first update runs the search and queues the message, the second delivers it.
    EXPECT_TRUE(turretOwner.heard.empty()) << "messages wait for the next update";
    (void)aliases::UpdateWorld(*engine, 0.1f);
    EXPECT_EQ(turretOwner.heard,
              (std::vector<std::pair<int32_t, int32_t>>{{KorvaneSearch::kObjectEntered, 6}}));

    // Registering again (the empire changed) keeps the range; the soldier walks off.
    ASSERT_EQ(turretOwner.RegisterListener(turret.record, 80, 1, StringRef("spitfire_turret"), 0),
              1);
    // Now 90 away and out of range. Again one update finds the change and the next one tells of
    // it.
    ASSERT_TRUE(engine->SetSpherePackPos(soldier, {100, 10, 0}));
    (void)aliases::UpdateWorld(*engine, 1.0f);
    (void)aliases::UpdateWorld(*engine, 0.1f);
    // Only one entered message is present, so registering again did not announce the soldier a
    // second time.
    EXPECT_EQ(turretOwner.heard,
              (std::vector<std::pair<int32_t, int32_t>>{{KorvaneSearch::kObjectEntered, 6},
                                                        {KorvaneSearch::kObjectLeft, 6}}));
    EXPECT_TRUE(soldierOwner.heard.empty()) << "an object without a range hears nothing";

    // Range off: the soldier coming back is not told.
    ASSERT_TRUE(engine->ListenToRange(turret, 0, 0));
    ASSERT_TRUE(engine->SetSpherePackPos(soldier, {20, 10, 0}));
    (void)aliases::UpdateWorld(*engine, 1.0f);
    (void)aliases::UpdateWorld(*engine, 0.1f);
    // Still the two messages from before, although the soldier is back at 10 from the turret.
    EXPECT_EQ(turretOwner.heard.size(), 2u);

    // The listener goes with the sphere pack it listens through.
    EXPECT_NE(engine->FindSearchListener(&turretOwner), nullptr);
    EXPECT_TRUE(engine->ReleaseSpherePack(factory, turret));
    EXPECT_EQ(engine->FindSearchListener(&turretOwner), nullptr);
    EXPECT_NE(engine->FindSearchListener(&soldierOwner), nullptr);
}

TEST_F(SpherePackFacadeTest, CollisionZoneRows) {
    const E3DHandle zone = engine->CreateCollisionZone();
    // Pairs of asked and stored: requests above 8192 are cut to it, the limit itself and smaller
    // values are kept as they are.
    for (const auto& [asked, stored] :
         std::vector<std::pair<int32_t, int32_t>>{{10000, 8192}, {8192, 8192}, {100, 100}}) {
        ASSERT_TRUE(engine->SetMaxTriangles(zone, asked));
        EXPECT_EQ(static_cast<CollisionZone*>(zone.record->object)->GetMaxTriangles(), stored);
    }
    int32_t count = -1;
    // An empty list is reported as null together with a count of 0, so the count must be read
    // before the pointer is used.
    EXPECT_EQ(engine->GetCylinders(zone, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine->GetOBBs(zone, count), nullptr);
    EXPECT_EQ(count, 0);

    // A gather with nothing to gather (no generic ground, no static world).
    const auto* raw = static_cast<CollisionZone*>(zone.record->object);
    ASSERT_TRUE(engine->SetCollisionZoneState(zone, 0x21));
    ASSERT_TRUE(engine->SetAcquireRegion(zone, {-5, -5, -5}, {5, 5, 5}, 1, 1));
    // Acquiring succeeds even when there is nothing to gather, and it marks the zone dirty.
    EXPECT_TRUE(engine->Acquire(zone, {100, 100, 0}, __FILE__, __LINE__));
    EXPECT_TRUE(engine->IsDirty(zone));
    // Reading the world triangles clears the dirty mark, also when the result is empty: IsDirty is
    // true before this call and false after it.
    EXPECT_EQ(engine->GetWorld(zone, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(engine->IsDirty(zone));
    // The same state again keeps the gather centre; another one forces a gather.
    ASSERT_TRUE(engine->SetCollisionZoneState(zone, 0x21));
    EXPECT_EQ(raw->GetGatherCentre(), (Vector3d{100, 100, 0}));
    ASSERT_TRUE(engine->SetCollisionZoneState(zone, 0x23));
    // So far out that a position in the world will not be taken for the current gather centre.
    EXPECT_EQ(raw->GetGatherCentre(), (Vector3d{1e9f, 1e9f, 1e9f}));
    Vector3d last;
    // Kept apart from the gather centre: the reset above has not touched it.
    ASSERT_TRUE(engine->GetLastQueryLocation(zone, last));
    EXPECT_EQ(last, (Vector3d{100, 100, 0}));
    // The gathered shapes are drawn as debug wires (a sphere is 32 triangles).
    static_cast<CollisionZone*>(zone.record->object)->OnSphere({0, 0, 0}, 2, 1, 2);
    WireTrianglePool& wires = engine->GetRenderCore().GetWireTriangles();
    // The pool may already hold wires, so the check is on the 32 that Render adds and not on the
    // total.
    const int32_t drawn = wires.GetActiveCount();
    EXPECT_TRUE(engine->Render(zone));
    EXPECT_EQ(wires.GetActiveCount(), drawn + 32);
    EXPECT_TRUE(engine->ReleaseCollisionZone(zone));
    // After the release the handle no longer leads to a zone, and the answer is false.
    EXPECT_FALSE(engine->IsDirty(zone));
}

// Compares the engine's answers with those of a second SurfaceMap loaded from the same file, so
// the test needs no fixed heights or types of its own.
TEST_F(SpherePackFacadeTest, SurfaceInfoComesFromTheLoadedSurfaceMap) {
    // Preset to -1 so that an output left unwritten can be recognised.
    int first = -1, second = -1;
    float ground = -1, upper = -1, water = -1;
    bool marker = true, wet = true;
    EXPECT_FALSE(
        engine->GetSurfaceInfo(5, 2, &first, &second, &ground, &upper, &water, marker, wet));
    EXPECT_EQ(first, -1) << "nothing is written without a surface map";

    EXPECT_FALSE(aliases::LoadSurface(*engine, "../map01.srf"));
    ASSERT_TRUE(aliases::LoadSurface(*engine, "map01.srf"));

    SurfaceMap reference;
    ASSERT_TRUE(reference.Load("map01.srf"));
    struct Case {
        int32_t x, y;
    };
    // Includes a negative coordinate and a large one. Whatever the map itself answers there, the
    // engine has to pass on the same.
    for (const Case c : {Case{64 + 5, 2}, Case{3, 3}, Case{-1, 0}, Case{3072, 5}}) {
        int rFirst = -1, rSecond = -1;
        float rGround = -1, rUpper = -1, rWater = -1;
        bool rMarker = false;
        const uint32_t answer =
            reference.Query(c.x, c.y, &rFirst, &rSecond, &rGround, &rUpper, &rWater, &rMarker);
        // Put back to -1 like the reference values. When neither side writes an output, both stay
        // at -1 and compare equal, and nothing remains from the case before.
        first = second = -1;
        ground = upper = water = -1;
        const bool floor = aliases::GetTerrainCell(*engine, c.x, c.y, &first, &second, &ground,
                                                   &upper, &water, &marker, &wet);
        // The return value and the wet flag are single bits of the map's answer turned into
        // booleans.
        EXPECT_EQ(floor, (answer & SurfaceMap::kFirstType) != 0) << c.x;
        EXPECT_EQ(wet, (answer & SurfaceMap::kWater) != 0) << c.x;
        EXPECT_EQ(marker, rMarker) << c.x;
        EXPECT_EQ(first, rFirst) << c.x;
        EXPECT_EQ(ground, rGround) << c.x;
        EXPECT_EQ(water, rWater) << c.x;
    }
    // The world renderer names the kinds it reports.
    EXPECT_STREQ(Engine3d::GetKindName(1), "terrain");
    EXPECT_STREQ(Engine3d::GetKindName(20), "water");
    // A number that is no known kind gets the default name and not a null pointer.
    EXPECT_STREQ(Engine3d::GetKindName(-1), "default");
}

}  // namespace
}  // namespace engine3d::test
