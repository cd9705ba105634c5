// The object model on the real engine: its facade answered by the engine's
// ray-trace queues and universe.
#include "knclient/world/engine/WorldEngineThunk.h"

#include <gtest/gtest.h>

#include "../../../game_engine/world/WorldFacadeFixture.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "support/ObjectTestFixture.h"

namespace {

// Refuses one object id and lets the others through, so a test can choose which of several objects
// in line a ray reports.
class Filter : public E3D_RayTraceCallback {
public:
    // Left empty because the tests here call RayTrace directly and read the answer from its hit
    // argument.
    void OnRayTraceResult(bool, const RayTraceHit&) override {}
    bool FilterHit(uint32_t objectId, const Vector3d&) override { return objectId != refused; }
    uint32_t refused = 0;
};

// Joins the object model's manager to a real Universe and RayTraceFactory through the thunk, with
// one wall in the world. Tests can drive projectiles through the manager or trace directly through
// the thunk.
class WorldEngineThunkTest : public objtest::ObjectModelTest {
protected:
    WorldEngineThunkTest() {
        // A wall across x = 101 facing the projectiles.
        walls.AddQuad({101, 90, 0}, {101, 110, 0}, {101, 110, 20}, {101, 90, 20}, 0);
        universe.SetWorld("map01", &packs, &walls, nullptr, nullptr);
        traces.SetWorld(&universe);
        manager.SetEngine(&thunk);
        clock.Advance(10);
        // With gravity off the shot stays level at z = 10, halfway up a wall that spans z 0 to 20.
        manager.AddRecord("checked", {{"type", "projectile"},
                                      {"hasgravity", "false"},
                                      {"authoritative", "false"},
                                      {"lifespan", "2"},
                                      {"multi_stage_spawn_server_side", "true"}});
    }
    // The manager belongs to the base fixture and outlives the thunk member, so it must get its
    // own engine back before the thunk is destroyed.
    ~WorldEngineThunkTest() override { manager.SetEngine(&manager.engine); }

    // Launches from x = 100, one unit short of the wall and centred on its width. The static_cast
    // relies on the record's type being "projectile".
    Projectile* Shell(uint16_t guid) {
        auto* shell = static_cast<Projectile*>(manager.Create("checked", guid));
        EXPECT_NE(shell, nullptr);
        shell->SetPosition({100, 100, 10});
        shell->SetVelocity({90, 0, 0});
        shell->Launch(nullptr);
        return shell;
    }
    // The clock moves first so that the manager sees the elapsed time when it processes the frame.
    void Frame(uint32_t ms) {
        clock.Advance(ms);
        manager.ProcessFrame();
    }

    // Order matters: packs points at search, and thunk is built from traces and universe.
    // Destruction runs in reverse, so each user goes before what it uses.
    engine3d::TriangleSet walls;
    engine3d::RangeSearchManager search;
    engine3d::SpherePackFactory packs{{nullptr, &search, nullptr}};
    engine3d::Universe universe{{}};
    engine3d::RayTraceFactory traces{64, 256, 256, 32, 32, 8};
    WorldEngineThunk thunk{traces, universe};
};

TEST_F(WorldEngineThunkTest, AQueuedTraceReportsTheWallAfterOneService) {
    Projectile* shell = Shell(10);
    // Reading the velocity as units per second, 33 ms covers 2.97 units, from x = 100 to 102.97,
    // which crosses the wall at 101.
    Frame(33);
    ASSERT_EQ(traces.GetPendingCount(), 1);
    ASSERT_TRUE(shell->TestProjectileFlag(Projectile::kFlagTraceOutstanding));
    traces.ServiceRayTraces();
    EXPECT_EQ(traces.GetPendingCount(), 0);
    EXPECT_FALSE(shell->TestProjectileFlag(Projectile::kFlagTraceOutstanding));
    // Detonated at the wall, backed off along the flight.
    EXPECT_NEAR(shell->GetPosition().x, 100.99f, 1e-3f);
}

TEST_F(WorldEngineThunkTest, AProjectileDestroyedFirstHearsNothing) {
    Projectile* shell = Shell(10);
    Frame(33);
    ASSERT_EQ(traces.GetPendingCount(), 1);
    manager.DestroyGameObject(shell, false);
    Frame(1);
    // The count is zero before any service call, so the request was withdrawn with its projectile
    // and not answered.
    EXPECT_EQ(traces.GetPendingCount(), 0);
    traces.ServiceRayTraces();
}

TEST_F(WorldEngineThunkTest, ImmediateTracesPassObjectsTheFilterRefuses) {
    packs.CreateSpherePack({50, 0, 0}, 2, nullptr, 4, "x");
    packs.CreateSpherePack({60, 0, 0}, 2, nullptr, 5, "x");
    Filter filter;
    filter.refused = 4;
    RayTraceHit hit;
    ASSERT_TRUE(
        thunk.RayTrace({0, 0, 0}, {90, 0, 0}, 0, engine3d::tracebit::kSpherePacks, &filter, hit));
    EXPECT_EQ(hit.objectId, 5u);
    // The ray enters the sphere at its near side: centre 60 minus radius 2 gives 58.
    EXPECT_NEAR(hit.hitPosition.x, 58.0f, 1e-3f);
    EXPECT_TRUE(hit.sphereHit);
    EXPECT_EQ(hit.sphereCentre, (Vector3d{60, 0, 0}));
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    // A bare sphere has no surface to place anything on.
    EXPECT_TRUE(hit.noMaterial);
    // With the far sphere refused instead, the nearer one answers, so the filter decides by id and
    // not by distance.
    filter.refused = 5;
    ASSERT_TRUE(
        thunk.RayTrace({0, 0, 0}, {90, 0, 0}, 0, engine3d::tracebit::kSpherePacks, &filter, hit));
    EXPECT_EQ(hit.objectId, 4u);
}

TEST_F(WorldEngineThunkTest, AHitCarriesItsMaterialsSurfaceTypeOrSaysItHasNone) {
    RayTraceHit hit;
    ASSERT_TRUE(thunk.RayTrace({100, 100, 10}, {110, 100, 10}, 0, engine3d::tracebit::kStatic,
                               nullptr, hit));
    EXPECT_NEAR(hit.hitPosition.x, 101.0f, 1e-3f);
    EXPECT_TRUE(hit.noMaterial);
    EXPECT_EQ(hit.surfaceKind, 0);
    // A miss is no surface at all, not a surface without material.
    ASSERT_FALSE(thunk.RayTrace({100, 100, 30}, {110, 100, 30}, 0, engine3d::tracebit::kStatic,
                                nullptr, hit));
    // The same hit still held true from the first trace, so this also shows that a miss overwrites
    // the flag. The ray at z = 30 passes above the wall's top at 20.
    EXPECT_FALSE(hit.noMaterial);
}

// A separate fixture, because a material has to come from a running engine's factory.
class WorldEngineThunkMaterialTest : public engine3d::test::WorldFacadeFixture {};

TEST_F(WorldEngineThunkMaterialTest, AWallOfAMaterialReportsItsSurfaceType) {
    Start();
    engine3d::Material* stone = engine->GetMaterialFactory().LocateMaterial(InternName("stone"));
    ASSERT_NE(stone, nullptr);
    // Setting the value here keeps the test independent of whatever the material's own definition
    // says.
    stone->surfaceType = 42;
    engine3d::TriangleSet walls;
    walls.AddQuad({101, 90, 0}, {101, 110, 0}, {101, 110, 20}, {101, 90, 20}, 0, stone);
    engine3d::Universe universe{{}};
    universe.SetWorld("map01", nullptr, &walls, nullptr, nullptr);
    engine3d::RayTraceFactory traces{64, 256, 256, 32, 32, 8};
    traces.SetWorld(&universe);
    WorldEngineThunk thunk{traces, universe};
    RayTraceHit hit;
    ASSERT_TRUE(thunk.RayTrace({100, 100, 10}, {110, 100, 10}, 0, engine3d::tracebit::kStatic,
                               nullptr, hit));
    EXPECT_FALSE(hit.noMaterial);
    EXPECT_EQ(hit.surfaceKind, 42);
}

// The fixture's world holds only a wall, so no interior can claim the point.
TEST_F(WorldEngineThunkTest, APointOutsideEveryInteriorHasNoLocation) {
    EXPECT_EQ(thunk.GetLocationId({5, 5, 5}), MyThunk::kNoLocation);
    EXPECT_FLOAT_EQ(thunk.GetTimeScale(), 1.0f);
}

}  // namespace
