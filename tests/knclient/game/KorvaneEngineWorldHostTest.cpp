// The world host hands the engine front's loaded map to the map-object step.
#include "knclient/engine/KorvaneEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/KorvaneEngineFixture.h"
#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "game_engine/render/RenderGlobals.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/game/links/EngineWorldHost.h"
#include "knclient/world/map/MapManager.h"
#include "samplecontent/SampleContent.h"

namespace {

using KorvaneEngineTest = knclient::test::KorvaneEngineTest;

TEST_F(KorvaneEngineTest, TheWorldHostHandsTheFrontsLoadedMapToTheMapObjectStep) {
    StartOnSample();
    EngineWorldHost world(*engine, nullptr);
    EXPECT_EQ(world.GetEngine(), engine.get());
    EXPECT_EQ(world.GetMapObjectSource(), nullptr);  // no front in the hub
    KorvaneEngine* previous = Services::Exchange<KorvaneEngine>(front.get());
    EXPECT_EQ(world.GetMapObjectSource(), nullptr);  // no map yet
    ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
    Frames();
    ASSERT_TRUE(front->IsMapLoaded());
    MapObjectSource* source = world.GetMapObjectSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetGenericTree().record, front->GetMapManager()->GetGenericTree().record);
    EXPECT_EQ(source->GetObjectTree().record, front->GetMapManager()->GetObjectTree().record);
    EXPECT_EQ(world.GetMapObjectSource(), source);
    Services::Exchange<KorvaneEngine>(previous);
}

// The world reset takes every waypoint marker off the front's renderer: the
// console's own, a squad's, a mission's.
TEST_F(KorvaneEngineTest, TheWorldHostRemovesEveryWaypointMarkerOfTheFront) {
    StartOnSample();
    EngineWorldHost world(*engine, nullptr);
    world.RemoveWaypointMarkers();  // no front in the hub: nothing to do
    KorvaneEngine* previous = Services::Exchange<KorvaneEngine>(front.get());
    WaypointRenderer* markers = front->GetWaypoints();
    ASSERT_NE(markers, nullptr);
    ASSERT_TRUE(Run({"wc_create", "mine", "au"}));
    ASSERT_TRUE(
        markers->AddMarker(InternName("SquadWaypoint1"), Vector3d(10, 10, 0), 0x48, 0xFFFFFF00));
    ASSERT_TRUE(markers->AddMarker(InternName("mission_goal"), Vector3d(20, 10, 0), 0x20, 0));
    ASSERT_EQ(markers->GetCount(), 3u);
    world.RemoveWaypointMarkers();
    EXPECT_EQ(markers->GetCount(), 0u);
    EXPECT_FALSE(markers->HasMarker(InternName("mine")));
    // A new world's markers come in as before.
    EXPECT_TRUE(
        markers->AddMarker(InternName("SquadWaypoint1"), Vector3d(10, 10, 0), 0x48, 0xFFFFFF00));
    Services::Exchange<KorvaneEngine>(previous);
}

}  // namespace
