// The earthquake over the real engine facade (effects scripted by the
// engine's own lines), a sound system on the null device with the rumble
// samples in a bank of our writer, and the timed-event manager on a clock
// the test advances.
#include "knclient/game/view/Earthquake.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "core/TimedEvent.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace {

struct RecordingOwner : EarthquakeCallback {
    bool GetPosition(Vector3d& out) override {
        out = position;
        return hasPosition;
    }
    void Finished() override { ++finished; }

    bool hasPosition = true;
    Vector3d position{100.0f, 200.0f, 30.0f};
    int finished = 0;
};

class EarthquakeTest : public engine3d::test::WorldFacadeFixture {
protected:
    void SetUp() override {
        Start();
        soundwriter::BankWriter bank;
        for (const char* name :
             {"earthquake_small.wav", "earthquake_medium.wav", "earthquake_large.wav"}) {
            bank.Add(name, soundwriter::MakeFill(44100, 0));
        }
        ASSERT_TRUE(bank.Write(content / "3dsounds"));
        auto made = std::make_unique<platform::sound::NullAudioDevice>();
        device = made.get();
        sound = std::make_unique<SoundSystem>(std::move(made), content.Path());
        ASSERT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        for (const char* size : {"small", "medium", "large"}) {
            for (const char* kind : {"loop", "tailoff"}) {
                // The tail-off is a finite effect, the loop an endless one.
                const std::string name = std::string("earthquake_") + size + "_" + kind;
                const std::string life = std::string(kind) == "loop" ? "" : "\nef_lifespan 5";
                ASSERT_TRUE(engine->ExecuteCommands(
                    ("ef_begin " + name + "\nef_centered" + life + "\nef_end").c_str()));
            }
        }
    }
    void TearDown() override {
        quake.reset();
        sound.reset();
    }

    void Make(int32_t size, uint32_t duration, float fadeIn = 2.0f, float fadeOut = 1.0f,
              bool withEngine = true) {
        quake = std::make_unique<Earthquake>(owner, timer, withEngine ? engine.get() : nullptr,
                                             *sound, size, duration, 1.0f, fadeIn, fadeOut);
    }
    // One frame of the session: its timed events, then the earthquake.
    void Frame(float dt) {
        now += static_cast<uint32_t>(dt * 1000.0f + 0.5f);
        timer.Update(now);
        if (quake != nullptr) {
            quake->Update(dt, Vector3d());
        }
    }
    // The names of the effects that run and are not told to end.
    std::vector<std::string> LiveEffects() const {
        std::vector<std::string> names;
        for (const engine3d::Effect* effect : Running()) {
            names.push_back(effect->name.c_str());
        }
        return names;
    }
    std::vector<const engine3d::Effect*> Running() const {
        std::vector<const engine3d::Effect*> running;
        engine3d::EffectFactory* effects = engine->GetEffectFactory();
        for (int tier = 0; tier < 3; ++tier) {
            const engine3d::EffectTierList& list = effects->GetTierList(tier);
            const engine3d::EffectTierList::Node* node = list.GetUsedHead();
            for (uint32_t i = 0; node != nullptr && i < list.GetUsedCount(); ++i) {
                if (node->effect != nullptr &&
                    (node->effect->stateFlags & engine3d::EffectState::Terminate) == 0) {
                    running.push_back(node->effect);
                }
                node = node->next;
            }
        }
        return running;
    }
    // The position the running loop effect was started at.
    Vector3d LoopPosition() const {
        for (const engine3d::Effect* effect : Running()) {
            if (std::string(effect->name.c_str()).find("_loop") != std::string::npos) {
                return effect->position;
            }
        }
        return Vector3d(-1.0f, -1.0f, -1.0f);
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    platform::sound::NullAudioDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sound;
    uint32_t now = 1000;
    TimedEventManager timer{1000};
    RecordingOwner owner;
    std::unique_ptr<Earthquake> quake;
};

TEST_F(EarthquakeTest, SizesOutsideOneToThreePlayTheSmallForms) {
    struct Case {
        int32_t size;
        const char* form;
    };
    const Case cases[] = {{0, "small"}, {7, "small"},  {-2, "small"},
                          {1, "small"}, {2, "medium"}, {3, "large"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string form = c.form;
        Make(c.size, 1000);
        ASSERT_FALSE(quake->GetLoopEffect().IsNull());
        EXPECT_TRUE(Has(LiveEffects(), "earthquake_" + form + "_loop"));
        // The rumble starts with the first volume step, at the listener.
        Frame(0.25f);
        EXPECT_TRUE(quake->GetRumble().IsPlaying());
        EXPECT_EQ(std::string(quake->GetRumble().GetName().c_str()), "earthquake_" + form + ".wav");
        EXPECT_FLOAT_EQ(quake->GetRumble().GetRange(), Earthquake::kRumbleRange);
        // The end event: the tail-off at the owner's position, no loop.
        for (int i = 0; i < 3; ++i) {
            Frame(0.25f);
        }
        const std::vector<std::string> live = LiveEffects();
        EXPECT_TRUE(Has(live, "earthquake_" + form + "_tailoff"));
        EXPECT_FALSE(Has(live, "earthquake_" + form + "_loop"));
        EXPECT_TRUE(quake->GetLoopEffect().IsNull());
        EXPECT_NE(quake->GetState() & Earthquake::kFadingOut, 0u);
        quake.reset();
        EXPECT_FALSE(quake != nullptr);
    }
}

TEST_F(EarthquakeTest, TheVolumeStepsEveryFifthFrameOfFiveHundredthsBy0125) {
    Make(1, 60000);
    std::vector<float> volumes;
    for (int frame = 1; frame <= 20; ++frame) {
        Frame(0.05f);
        volumes.push_back(quake->GetVolume());
        // Nothing plays before the first step.
        EXPECT_EQ(quake->GetRumble().IsPlaying(), frame >= 5) << frame;
    }
    for (int frame = 1; frame <= 20; ++frame) {
        EXPECT_NEAR(volumes[size_t(frame - 1)], 0.125f * float(frame / 5), 1e-5f) << frame;
    }
    // The playing rumble follows each step; the maximum ends the fade-in.
    EXPECT_NEAR(quake->GetRumble().GetVolume(), 0.5f, 1e-5f);
    for (int frame = 0; frame < 40; ++frame) {
        Frame(0.05f);
    }
    EXPECT_FLOAT_EQ(quake->GetVolume(), 1.0f);
    EXPECT_EQ(quake->GetState(), uint32_t{Earthquake::kActive});
}

TEST_F(EarthquakeTest, AnEarlyEndFadesOutFromThePartialVolumeAndFinishesOnce) {
    Make(3, 1000, 2.0f, 1.0f);
    float highest = 0.0f;
    float previous = 0.0f;
    bool fadingSeen = false;
    int frames = 0;
    while (owner.finished == 0 && frames < 400) {
        Frame(0.05f);
        ++frames;
        const float volume = quake->GetVolume();
        highest = std::max(highest, volume);
        if ((quake->GetState() & Earthquake::kFadingOut) != 0) {
            fadingSeen = true;
            EXPECT_LE(volume, previous + 1e-6f) << frames;
        }
        previous = volume;
    }
    EXPECT_TRUE(fadingSeen);
    // The session runs its timed events before the earthquake's step, so
    // the end at 1.0 s comes before the fourth step: three steps of 0.125.
    EXPECT_NEAR(highest, 0.375f, 1e-5f);
    ASSERT_EQ(owner.finished, 1);
    EXPECT_EQ(quake->GetState() & Earthquake::kActive, 0u);
    EXPECT_FALSE(quake->GetRumble().IsPlaying());
    EXPECT_FLOAT_EQ(quake->GetVolume(), 0.0f);
}

// A fade time of 0 or less jumps to its end value at the first step.
TEST_F(EarthquakeTest, FadeTimesOfZeroOrLessJumpToTheirEnds) {
    for (float fade : {0.0f, -1.0f}) {
        SCOPED_TRACE(fade);
        owner.finished = 0;
        Make(2, 500, fade, fade);
        Frame(0.25f);
        EXPECT_FLOAT_EQ(quake->GetVolume(), 1.0f);
        EXPECT_TRUE(quake->GetRumble().IsPlaying());
        Frame(0.25f);  // the end at 500 ms, then the step
        EXPECT_FLOAT_EQ(quake->GetVolume(), 0.0f);
        EXPECT_EQ(quake->GetState() & Earthquake::kActive, 0u);
        EXPECT_FALSE(quake->GetRumble().IsPlaying());
        EXPECT_EQ(owner.finished, 0);
        Frame(0.25f);
        EXPECT_EQ(owner.finished, 1);
        quake.reset();
    }
}

TEST_F(EarthquakeTest, WithoutAPositionNoEffectIsMadeButTheRumblePlays) {
    owner.hasPosition = false;
    Make(1, 600);
    EXPECT_TRUE(quake->GetLoopEffect().IsNull());
    Frame(0.25f);
    EXPECT_TRUE(quake->GetRumble().IsPlaying());
    for (int i = 0; i < 20 && owner.finished == 0; ++i) {
        Frame(0.25f);
    }
    EXPECT_TRUE(LiveEffects().empty());
    EXPECT_EQ(owner.finished, 1);
}

TEST_F(EarthquakeTest, TheLoopEffectFollowsTheOwnerEveryFiveSeconds) {
    Make(1, 60000);
    EXPECT_FLOAT_EQ(LoopPosition().x, 100.0f);
    owner.position = Vector3d(400.0f, 500.0f, 60.0f);
    for (int i = 0; i < 19; ++i) {
        Frame(0.25f);
    }
    EXPECT_FLOAT_EQ(LoopPosition().x, 100.0f) << "not before 5 s";
    Frame(0.25f);
    const Vector3d at = LoopPosition();
    EXPECT_FLOAT_EQ(at.x, 400.0f);
    EXPECT_FLOAT_EQ(at.y, 500.0f);
    size_t loops = 0;
    for (const std::string& name : LiveEffects()) {
        loops += name == "earthquake_small_loop" ? 1 : 0;
    }
    EXPECT_EQ(loops, 1u) << "the old loop is ended";
    // Deleting the earthquake ends its loop and its rumble.
    quake.reset();
    EXPECT_FALSE(Has(LiveEffects(), "earthquake_small_loop"));
}

}  // namespace
