// The program's frame end to end on the recording device: the window shell's
// step runs the engine's frame, the application's frame and the client UI
// module's driver, whose sessions run the game's steps in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/RenderCore.h"
#include "knclient/game/ClientSessions.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/shell/ShellFixture.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/KorvaneUI.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

// The sessions with a journal of the frame's steps.
class JournalSessions : public ClientSessions {
public:
    explicit JournalSessions(std::vector<std::string>& journal) : mJournal(journal) {}
    void Pump(uint32_t milliseconds) override {
        mJournal.push_back("pump");
        ClientSessions::Pump(milliseconds);
    }
    void ProcessKeyMap(KeyMapManager& keys) override {
        mJournal.push_back("keys");
        ClientSessions::ProcessKeyMap(keys);
    }
    void UpdateGame(float dt) override {
        mJournal.push_back("game");
        ClientSessions::UpdateGame(dt);
    }
    bool DrawWorld(float dt) override {
        engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
        mJournal.push_back(engine != nullptr && engine->GetRenderCore().IsInScene()
                               ? "world in scene"
                               : "world");
        return ClientSessions::DrawWorld(dt);
    }

private:
    std::vector<std::string>& mJournal;
};

class ProgramFrameTest : public ShellFixture {
protected:
    ProgramFrameTest() {
        auto sessions = std::make_unique<JournalSessions>(journal);
        view = &sessions->GetView();
        host = std::make_unique<KorvaneUIHost>(std::make_unique<KorvaneUI>(1, std::move(sessions)));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              writable.Path());
        view->SetSoundSystem(sound.get());
        korvane.SetStartupHooks({[this] { return host.get(); }, nullptr});
    }
    ~ProgramFrameTest() override {
        host.reset();
        sound.reset();
    }

    std::vector<std::string> journal;
    GameView* view = nullptr;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<KorvaneUIHost> host;
};

TEST_F(ProgramFrameTest, ThirtyFramesRunEveryStepOnceAFrameInOrder) {
    Open();
    ASSERT_NE(KorvaneGame::GetInstance(), nullptr);
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        SetClock(static_cast<uint32_t>(frame) * 16);
        ASSERT_EQ(shell.StepFrame(), 0u);
    }
    const std::vector<std::string> one = {"pump", "keys", "game", "world in scene"};
    ASSERT_EQ(journal.size(), one.size() * kFrames);
    for (size_t i = 0; i < journal.size(); ++i) {
        ASSERT_EQ(journal[i], one[i % one.size()]) << "step " << i;
    }
    // Every frame was presented, and the listener stands at the camera.
    EXPECT_EQ(Presents(), static_cast<size_t>(kFrames));
    EXPECT_FLOAT_EQ(sound->GetListenerPosition().x, view->GetEye().x);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition().y, view->GetEye().y);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition().z, view->GetEye().z);
}

}  // namespace
