// The program's frame end to end on the recording device: the window shell's
// step runs the engine's frame, the application's frame and the client UI
// module's driver, whose steps (and the game session's inside its game step)
// run once each and in their order, told to the frame's observers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/render/RenderCore.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/shell/ShellFixture.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/FrameObserver.h"
#include "knclient/ui/KorvaneUI.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

// The sessions as the program runs them, with what the test reads of the
// game's step and the world's draw.
class WatchedSessions : public ClientSessions {
public:
    void UpdateGame(float dt) override {
        gameSteps.push_back(dt);
        ClientSessions::UpdateGame(dt);
    }
    bool DrawWorld(float dt) override {
        const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
        worldInScene.push_back(engine != nullptr && engine->GetRenderCore().IsInScene());
        return ClientSessions::DrawWorld(dt);
    }
    std::vector<float> gameSteps;
    std::vector<bool> worldInScene;
};

// Each step as it is told, and the engine's times once the game's objects
// (and with them the engine's world) have stepped.
class StepRecorder : public FrameObserver {
public:
    void AfterFrameStep(FrameStep step) override {
        steps.push_back(std::string("frame ") + FrameStepName(step));
    }
    void AfterGameStep(GameStep step) override {
        steps.push_back(std::string("game ") + GameStepName(step));
        if (step == GameStep::kObjects) {
            const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
            worldSteps.push_back(engine->GetWorldStepSeconds());
            updateTimes.push_back(engine->GetUpdateTime());
        }
    }
    std::vector<std::string> steps;
    std::vector<float> worldSteps;
    std::vector<float> updateTimes;
};

// One frame's steps as the driver lists them, the game's inside its step.
std::vector<std::string> OneFrame() {
    std::vector<std::string> frame;
    for (int i = 0; i < kFrameStepCount; ++i) {
        const auto step = static_cast<FrameStep>(i);
        if (step == FrameStep::kGame) {
            for (int g = 0; g < kGameStepCount; ++g) {
                frame.push_back(std::string("game ") + GameStepName(static_cast<GameStep>(g)));
            }
        }
        frame.push_back(std::string("frame ") + FrameStepName(step));
    }
    return frame;
}

class ProgramFrameTest : public ShellFixture {
protected:
    ProgramFrameTest() {
        // The first reading is the clock's zero; the test moves it on.
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[ticks = ticks] { return *ticks; }, 1000}, 0, false));
        auto made = std::make_unique<WatchedSessions>();
        sessions = made.get();
        host = std::make_unique<KorvaneUIHost>(std::make_unique<KorvaneUI>(1, std::move(made)));
        host->GetUI().GetFrameObservers().Add(recorder);
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              writable.Path());
        sessions->GetView().SetSoundSystem(sound.get());
        korvane.SetStartupHooks({[this] { return host.get(); }, nullptr});
    }
    ~ProgramFrameTest() override {
        host->GetUI().GetFrameObservers().Remove(recorder);
        host.reset();
        sound.reset();
    }

    std::shared_ptr<uint64_t> ticks = std::make_shared<uint64_t>(0);
    WatchedSessions* sessions = nullptr;
    StepRecorder recorder;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<KorvaneUIHost> host;
};

TEST_F(ProgramFrameTest, ThirtyFramesRunEveryStepOnceAFrameInOrderOnTheFramesTime) {
    Open();
    KorvaneGame* game = &sessions->MakeGame();
    ASSERT_EQ(game, KorvaneGame::GetInstance());
    // The session's own objects, whose frame steps the engine's world.
    (void)game->CreateObjectManager();
    // Frame lengths that differ from one frame to the next, so that a step
    // on the last frame's time shows; 250 ms is held to a tenth.
    const uint32_t lengths[] = {16, 33, 17, 250, 20, 41, 16, 9};
    constexpr int kFrames = 30;
    std::vector<float> expected;
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t length = lengths[frame % std::size(lengths)];
        *ticks += length;
        // The clock's first reading has no step before it.
        expected.push_back(frame == 0 ? 0.0f : std::min(0.001f * static_cast<float>(length), 0.1f));
        ASSERT_EQ(shell.StepFrame(), 0u);
    }
    const std::vector<std::string> one = OneFrame();
    ASSERT_EQ(recorder.steps.size(), one.size() * kFrames);
    for (size_t i = 0; i < recorder.steps.size(); ++i) {
        ASSERT_EQ(recorder.steps[i], one[i % one.size()]) << "frame " << i / one.size();
    }
    // The engine was handed the frame's time before anything stepped by
    // it, and its world stepped by it with the game's objects, as the game
    // did: never by the last frame's.
    ASSERT_EQ(sessions->gameSteps.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(recorder.worldSteps.size(), static_cast<size_t>(kFrames));
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(sessions->gameSteps[frame], expected[frame]);
        EXPECT_FLOAT_EQ(recorder.updateTimes[frame], expected[frame]);
        EXPECT_FLOAT_EQ(recorder.worldSteps[frame], expected[frame]);
    }
    // The world was drawn inside the frame's scene, every frame was
    // presented, and the listener stands at the camera.
    EXPECT_EQ(sessions->worldInScene, std::vector<bool>(kFrames, true));
    EXPECT_EQ(Presents(), static_cast<size_t>(kFrames));
    const GameView& view = sessions->GetView();
    EXPECT_FLOAT_EQ(sound->GetListenerPosition().x, view.GetEye().x);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition().y, view.GetEye().y);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition().z, view.GetEye().z);
}

}  // namespace
