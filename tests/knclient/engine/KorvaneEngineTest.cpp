// The engine front over the real engine and the sample content: "kne_map"
// through the console loads the map step by step and reports it once; names
// the map check refuses load nothing and never count as loaded.
#include "knclient/engine/KorvaneEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KorvaneEngineFixture.h"
#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "game_engine/render/RenderGlobals.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/world/map/MapManager.h"
#include "samplecontent/SampleContent.h"

namespace {

using KorvaneEngineTest = knclient::test::KorvaneEngineTest;

TEST_F(KorvaneEngineTest, TheMapCommandLoadsTheSampleAndReportsItOnce) {
    StartOnSample();
    EXPECT_EQ(front->GetMapManager(), nullptr);
    ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
    ASSERT_NE(front->GetMapManager(), nullptr);
    EXPECT_FALSE(front->IsMapLoaded());
    EXPECT_GE(Frames(), 1);
    EXPECT_TRUE(front->IsMapLoaded());
    EXPECT_EQ(heard, std::vector<std::string>{samplecontent::kMapName});
    EXPECT_FALSE(front->GetSingleQuadTree().IsNull());
    EXPECT_EQ(front->GetMapManager()->GetStage(), MapManager::kComplete);

    // Later frames and the session's clearing of the flag report nothing more.
    front->Update();
    front->ClearLoadFlags();
    front->Update();
    EXPECT_FALSE(front->IsMapLoaded());
    EXPECT_EQ(heard.size(), 1u);

    // The same map again: unloaded, loaded and reported afresh.
    ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
    Frames();
    EXPECT_TRUE(front->IsMapLoaded());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(KorvaneEngineTest, TheLoadedMapsTreeGivesTheGroundAndTheGroundCoverIsRead) {
    StartOnSample();
    ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
    Frames();
    ASSERT_TRUE(front->IsMapLoaded());
    // The sample is untiled: its one tree is the collision system's.
    CollisionSystem& collision = CollisionSystem::Instance();
    EXPECT_EQ(collision.GetSingleTree().record, front->GetSingleQuadTree().record);
    int32_t angles[3];
    // The sample's ground mesh stands at height 100 round (1024, 1024).
    EXPECT_FLOAT_EQ(collision.GetGroundZ({1030, 1040, 150}, angles), 100.0f);
    // Untiled maps have no surfaces.
    EXPECT_FALSE(SurfaceFactory::Instance().IsLoaded());

    front->CreateGroundCover(nullptr);
    ASSERT_NE(front->GetGroundCover(), nullptr);
    EXPECT_NE(front->GetGroundCover()->FindSpec(InternName("jungle_grass")), nullptr);
    front.reset();
    EXPECT_TRUE(collision.GetSingleTree().IsNull());
}

TEST_F(KorvaneEngineTest, TheWorldDrawShowsTheMapOnlyOnceItIsLoaded) {
    StartOnSample();
    platform::device::RecordingDevice* recorder = d3d.LastDevice();
    ASSERT_NE(recorder, nullptr);
    auto drawn = [&] {
        recorder->ClearLog();
        ++engine3d::gRenderFrameCount;  // a new frame, as the engine's frame starts one
        const bool loadingPage = front->DrawWorld(0.016f);
        EXPECT_EQ(loadingPage, !front->IsMapLoaded());
        (void)front->FinishWorldDraw(0.016f);
        engine->FlushMeshQueues();
        engine->FlushLateMeshQueue();
        return recorder->CallsOf("DrawIndexedPrimitive").size();
    };
    EXPECT_EQ(drawn(), 0u);
    ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
    EXPECT_EQ(drawn(), 0u);  // loading, not yet in place
    Frames();
    ASSERT_TRUE(front->IsMapLoaded());
    EXPECT_GT(drawn(), 0u);
}

TEST_F(KorvaneEngineTest, RefusedMapNamesLoadNothingAndNeverCountAsLoaded) {
    StartOnSample();
    const std::vector<std::vector<const char*>> lines = {
        {"kne_map"},        {"kne_map", ""}, {"kne_map", "../sample"}, {"kne_map", "sample\nquit"},
        {"kne_map", "a/b"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.size() > 1 ? line[1] : "(none)");
        // The console reaches the front; the refusal is the front's.
        (void)Run(line);
        EXPECT_FALSE(front->IsLoading());
        int32_t percent = -1;
        std::string caption;
        EXPECT_FALSE(front->LoadStep(percent, caption));
        EXPECT_FALSE(front->IsMapLoaded());
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(KorvaneEngineTest, ARefusedNameAfterALoadedMapClearsTheLoadedFlag) {
    StartOnSample();
    ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
    Frames();
    ASSERT_TRUE(front->IsMapLoaded());
    EXPECT_FALSE(front->LoadMap(InternName("no such map")));
    int32_t percent = -1;
    std::string caption;
    EXPECT_FALSE(front->LoadStep(percent, caption));
    EXPECT_FALSE(front->IsMapLoaded());
}

TEST_F(KorvaneEngineTest, TheFakeServerCommandIsAcceptedAndDoesNothing) {
    StartOnSample();
    EXPECT_TRUE(Run({"kne_fakeserver"}));
    EXPECT_EQ(front->GetMapManager(), nullptr);
    EXPECT_FALSE(front->IsMapLoaded());
}

TEST(KorvaneEngineNoEngineTest, WithoutAnEngineNoLoadStarts) {
    std::unique_ptr<CommandParser> parser;
    if (CommandParser::GetGlobal() == nullptr) {
        parser = std::make_unique<CommandParser>();
    }
    ASSERT_EQ(engine3d::Engine3d::Instance(), nullptr);
    KorvaneEngine front;
    EXPECT_FALSE(front.LoadMap(InternName(samplecontent::kMapName)));
    EXPECT_FALSE(front.IsLoading());
    front.Update();
    EXPECT_FALSE(front.IsMapLoaded());
}

TEST(KorvaneEngineInstanceTest, GetInstanceMakesOneFrontInTheHub) {
    EXPECT_EQ(KorvaneEngine::Instance(), nullptr);
    KorvaneEngine* made = KorvaneEngine::GetInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(KorvaneEngine::GetInstance(), made);
    EXPECT_EQ(KorvaneEngine::Instance(), made);
    Services::Destroy<KorvaneEngine>();
    EXPECT_EQ(KorvaneEngine::Instance(), nullptr);
}

}  // namespace
