// The game's frame over the engine's world: what the frame's objects queued
// for the engine is performed once, at the flush of that frame.
#include "knclient/game/EngineWorldHost.h"

#include <gtest/gtest.h>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "core/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGame.h"
#include "support/ObjectTestFixture.h"

namespace {

class EngineWorldHostTest : public engine3d::test::WorldFacadeFixture {
protected:
    EngineWorldHostTest() { ClientSettings::Instance().debugFlags = 0; }

    objtest::ManualClock clock;
    CommandParser parser;
};

TEST_F(EngineWorldHostTest, TheGamesFrameFlushesTheQueueItsObjectsFilled) {
    Start();
    EngineWorldHost world(*engine, nullptr);
    KorvaneGame game;
    game.SetWorld(&world);
    DeferredCommandQueue& queue = world.GetDeferredCommandQueue();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(queue.QueueSoundRequest(InternName("boom"), 1, Vector3d(), 10.0f, 1.0f, 0));
        const Vector3d at(1.0f, 2.0f, 3.0f);
        ASSERT_TRUE(queue.QueueEffectCreate(InternName("flash"), nullptr, &at, nullptr, 0));
        EXPECT_EQ(queue.GetSoundCount(), 1u);
        EXPECT_EQ(queue.GetCreationCount(), 1u);
        clock.Advance(16);
        game.Update(0.016f);
        // Without a sound system the sound is dropped; the unknown effect
        // makes nothing; either way the frame's requests are gone.
        EXPECT_EQ(queue.GetSoundCount(), 0u);
        EXPECT_EQ(queue.GetCreationCount(), 0u);
    }
    game.SetWorld(nullptr);
}

}  // namespace
