/*
 * Exercises CWeatherAudio against a null sound device, so what it would play is checked by
 * counting recorded device calls. The fixture writes a sound pack, opens it through the asset
 * database, builds the sound system on the device and registers samples by category and level. The
 * tests call Play with a strength and a fade time, move the fixture's clock by hand, then call
 * Update, which is what carries a ramp forward.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/files/DataBaseManager.h"
#include "knclient/engine/weather/WeatherAudio.h"
#include "knclient/sound/SoundSystem.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/AssetTestFolder.h"

namespace {

// The weather sounds over the null device: the wave files come from a pack
// of the asset database; the clock is the test's.
class WeatherAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackWriter pack;
        const auto tone = soundwriter::MakeTone(22050, 16, 1, 500);
        for (const char* name : {"rain_light.wav", "rain_medium.wav", "sandstorm_01.wav",
                                 "sandstorm_02.wav", "lightning_close_01.wav"}) {
            pack.AddFile(name, soundwriter::BuildWav(tone, 22050, 16, 1));
        }
        ASSERT_TRUE(pack.Write(folder / "sounds.pak"));
        ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
        // The sound system takes ownership of the device; the raw pointer stays usable only until
        // sound is reset.
        auto made = std::make_unique<platform::sound::NullAudioDevice>();
        device = made.get();
        sound = std::make_unique<SoundSystem>(std::move(made), folder.Path());
        audio = std::make_unique<CWeatherAudio>(sound.get(), [this] { return now; });
        audio->AddSound(CWeatherAudio::kRain, 1, InternName("rain_light.wav"));
        audio->AddSound(CWeatherAudio::kRain, 2, InternName("rain_medium.wav"));
        for (int level : {1, 2, 3}) {
            audio->AddSound(CWeatherAudio::kSand, level, InternName("sandstorm_01.wav"));
        }
        audio->AddSound(CWeatherAudio::kCloseThunder, 0, InternName("lightning_close_01.wav"));
        // Drops the calls recorded during setup, so the counts in a test start at zero.
        device->calls.clear();
    }
    void TearDown() override {
        // Reverse order of setup: audio was built on the raw pointer from sound.get(), and the
        // sounds come from the database's pack.
        audio.reset();
        sound.reset();
        DataBaseManager::DestroyInstance();
    }

    AssetTestFolder folder;
    platform::sound::NullAudioDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<CWeatherAudio> audio;
    uint32_t now = 100;
};

TEST_F(WeatherAudioTest, WeakRainFadesOutAndStartsNothing) {
    audio->Play(CWeatherAudio::kRain, 0.3f, 1000);
    ASSERT_EQ(audio->GetPlaying().size(), 1u);
    // 0.2 is too weak for a rain level: the sample started at 0.3 gets a ramp to 0 and no second
    // one starts.
    audio->Play(CWeatherAudio::kRain, 0.2f, 1000);
    EXPECT_EQ(device->CountCalls("PlaySample"), 1);
    EXPECT_EQ(audio->GetPlaying().front().to, 0.0f);
    now += 1000;
    audio->Update();
    EXPECT_TRUE(audio->GetPlaying().empty()) << "a finished ramp to 0 stops the sample";
    EXPECT_EQ(device->CountCalls("StopSample"), 1);
}

TEST_F(WeatherAudioTest, TheSameCategoryAndLevelStartsOneSample) {
    audio->Play(CWeatherAudio::kRain, 0.3f, 1000);
    audio->Play(CWeatherAudio::kRain, 0.4f, 1000);
    EXPECT_EQ(device->CountCalls("PlaySample"), 1);
    EXPECT_EQ(audio->GetPlaying().size(), 1u);
    // 0.3 and 0.4 both fall on level 1, so the second call only retargets the running sample; 0.5
    // crosses into the next level.
    audio->Play(CWeatherAudio::kRain, 0.5f, 1000);  // level 2: the other sample
    EXPECT_EQ(device->CountCalls("PlaySample"), 2);
}

TEST_F(WeatherAudioTest, ThunderPlaysOnceUntracked) {
    audio->Play(CWeatherAudio::kCloseThunder, 1.0f, 0);
    EXPECT_EQ(device->CountCalls("PlaySample"), 1);
    EXPECT_TRUE(audio->GetPlaying().empty());
}

TEST_F(WeatherAudioTest, PickSoundTriesEachLevelOnce) {
    EXPECT_EQ(audio->PickSound(CWeatherAudio::kRain, 3), InternName("rain_light.wav"))
        << "3 wraps to 0, then 1";
    EXPECT_TRUE(audio->PickSound(CWeatherAudio::kNone, 1).IsNull());
    // Level 9 is stored but lies outside the levels the search walks through.
    audio->AddSound(7, 9, InternName("rain_light.wav"));
    EXPECT_TRUE(audio->PickSound(7, 1).IsNull()) << "no level 0..3: none, and no endless search";
}

TEST_F(WeatherAudioTest, MasterRampScalesEveryVolume) {
    audio->Play(CWeatherAudio::kRain, 0.3f, 0);
    audio->Update();
    ASSERT_EQ(audio->GetPlaying().size(), 1u);
    EXPECT_EQ(audio->GetPlaying().front().current, 1.0f);
    audio->SetMasterVolume(0.0f, 500);
    // Half of the 500 ms ramp from 1 to 0 gives a master of 0.5; the sample's own volume is 1, so
    // the device sees 1 x 0.5.
    now += 250;
    audio->Update();
    EXPECT_FLOAT_EQ(audio->GetMasterVolume(), 0.5f);
    const auto* sample = device->FindSample(audio->GetPlaying().front().sample);
    ASSERT_NE(sample, nullptr);
    EXPECT_FLOAT_EQ(sample->volume, 0.5f);
}

}  // namespace
