// The world host hands the engine front's loaded map to the map-object step.
#include "knclient/engine/KorvaneEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../game_engine/world/WorldFacadeFixture.h"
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

class KorvaneEngineTest : public engine3d::test::WorldFacadeFixture {
protected:
    KorvaneEngineTest() {
        if (CommandParser::GetGlobal() == nullptr) {
            parser_ = std::make_unique<CommandParser>();
        }
    }
    ~KorvaneEngineTest() override {
        // The front unloads its map on the engine it was given.
        front.reset();
        engine.reset();
    }

    void StartOnSample() {
        std::string error;
        ASSERT_TRUE(samplecontent::WriteSampleContent(content.Path(), error)) << error;
        Start();
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("startup")));
        front = std::make_unique<KorvaneEngine>();
        front->SetMapLoadedListener([this](StringRef name) { heard.push_back(name.c_str()); });
    }
    bool Run(const std::vector<const char*>& tokens) {
        return CommandParser::GetGlobal()->ExecuteTokens(StringRef(tokens[0]), int(tokens.size()),
                                                         tokens.data());
    }
    // Frames until the load ends (bounded).
    int Frames() {
        int frames = 0;
        for (; frames < 100 && front->IsLoading(); ++frames) {
            front->Update();
        }
        return frames;
    }

    std::unique_ptr<CommandParser> parser_;
    std::unique_ptr<KorvaneEngine> front;
    std::vector<std::string> heard;
};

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
