// The world host hands the engine front's loaded map to the map-object step.
#include "knclient/engine/KorvaneEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/KorvaneEngineFixture.h"
#include "core/CommandParser.h"
#include "core/DataBaseManager.h"
#include "core/Services.h"
#include "game_engine/RenderGlobals.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/EngineWorldHost.h"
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

}  // namespace
