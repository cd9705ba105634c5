/*
 * Drives MusicManager through zones, combat, event cues, volume changes and suspension, and reads
 * the outcome from its state and from the samples on the null audio device. A test describes the
 * situation, runs a very short Update so that the manager picks a track and starts the change,
 * then runs longer ones to move along the fade or past the end of a track. The volumes come from
 * the device's samples, so they show what would be heard and not just what the manager has stored.
 * Track files have to be written before the asset database is built, or they are not found.
 */
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "knclient/sound/MusicManager.h"

namespace {

constexpr int32_t kOlSanctuaryZone = 11;  // faction 1
constexpr int32_t kDesertContinent = 1;   // climate 0
constexpr int32_t kArcticContinent = 6;   // climate 3

}  // namespace

// Tracks are loose ".mp3" files of about a second, read with the asset
// database's absolute-file switch on.
class MusicTest : public SoundTest {
protected:
    std::unique_ptr<MusicManager> music;

    void SetUp() override {
        for (const char* track :
             {"OL_Sanctuary", "OL_Orbital_Platform", "Travel_Desert", "Travel_Arctic",
              "Combat_Desert", "OL_Victory", "OL_Loss", "OL_Promotion"}) {
            folder.Write(std::string(track) + ".mp3", soundwriter::BuildSilentMp3Ms(1000));
        }
        Database();
        MakeSound();
        music = std::make_unique<MusicManager>(*sound);
    }
    void TearDown() override {
        // The manager was built on the sound system and goes first.
        music.reset();
        SoundTest::TearDown();
    }
    const platform::sound::NullAudioDevice::Sample* Heard(platform::sound::SampleHandle handle) {
        return device->FindSample(handle);
    }
    // Starts from silence (no title intro file) and settles in the zone.
    void EnterAndSettle(int32_t zone) {
        // With no intro file this leaves the manager steady and silent, so the zone's track fades
        // in without an older one to fade out.
        music->PlayTitleIntro();
        music->EnterZone(zone);
        music->Update(0.01f);
        // The fade from silence lasts 2 seconds with no delay, so 2.5 seconds carries it past its
        // end.
        music->Update(2.5f);
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on.
        ASSERT_EQ(music->GetState(), MusicManager::kSteady);
        ASSERT_NE(music->GetCurrent(), 0u);
    }
};

TEST_F(MusicTest, SanctuaryFromSilenceFadesInItsTrack) {
    music->PlayTitleIntro();
    EXPECT_EQ(music->GetState(), MusicManager::kSteady) << "no intro file: silent";
    music->EnterZone(kOlSanctuaryZone);
    music->Update(0.01f);
    EXPECT_EQ(music->GetState(), MusicManager::kCrossFading);
    EXPECT_EQ(music->GetTrack(), 2);
    const auto* incoming = Heard(music->GetIncoming());
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(sound->FindSample("OL_Sanctuary.mp3"), music->GetIncoming());
    EXPECT_EQ(incoming->loopCount, 3);
    EXPECT_FLOAT_EQ(incoming->volume, 0.0f);
    // Nothing was playing, so there is no fade-out and no delay before the fade-in.
    EXPECT_FLOAT_EQ(music->GetFadeOutTime(), 0.0f);
    EXPECT_FLOAT_EQ(music->GetFadeInDelay(), 0.0f);
    EXPECT_FLOAT_EQ(music->GetFadeInTime(), 2.0f);
    music->Update(1.0f);
    // One second of the two-second fade has counted, which gives half of the music volume 0.5.
    EXPECT_FLOAT_EQ(Heard(music->GetIncoming())->volume, 0.25f);
    music->Update(1.5f);
    EXPECT_EQ(music->GetState(), MusicManager::kSteady);
    EXPECT_FLOAT_EQ(Heard(music->GetCurrent())->volume, 0.5f);
}

TEST_F(MusicTest, SanctuaryVariantCrossFadesToTheOrbitalPlatform) {
    EnterAndSettle(kOlSanctuaryZone);
    const auto sanctuary = music->GetCurrent();
    music->SetSanctuaryVariant(true);
    music->Update(0.01f);
    EXPECT_EQ(music->GetTrack(), 5);
    EXPECT_EQ(music->GetIncoming(), sound->FindSample("OL_Orbital_Platform.mp3"));
    EXPECT_EQ(Heard(music->GetIncoming())->loopCount, 3);
    EXPECT_FLOAT_EQ(music->GetFadeOutTime(), 5.0f);
    EXPECT_FLOAT_EQ(music->GetFadeInDelay(), 2.0f);
    EXPECT_FLOAT_EQ(music->GetFadeInTime(), 5.0f);
    music->Update(1.0f);
    // After 1 of 5 seconds of fade-out, four fifths of 0.5 are left. The incoming track is still
    // in its 2-second delay.
    EXPECT_FLOAT_EQ(Heard(sanctuary)->volume, 0.4f);
}

TEST_F(MusicTest, CombatOnADesertContinentFadesFastAndLoops) {
    EnterAndSettle(kDesertContinent);
    EXPECT_EQ(music->GetTrack(), 9);
    music->BeginCombat();
    music->Update(0.01f);
    EXPECT_EQ(music->GetTrack(), 13);
    EXPECT_EQ(music->GetIncoming(), sound->FindSample("Combat_Desert.mp3"));
    // A loop count of 0 repeats without end, unlike the sanctuary tracks, which are given 3.
    EXPECT_EQ(Heard(music->GetIncoming())->loopCount, 0);
    EXPECT_FLOAT_EQ(music->GetFadeOutTime(), 1.0f);
    EXPECT_FLOAT_EQ(music->GetFadeInDelay(), 0.5f);
    EXPECT_FLOAT_EQ(music->GetFadeInTime(), 0.5f);
}

TEST_F(MusicTest, DisabledTravelTracksSilenceTheMusic) {
    EnterAndSettle(kArcticContinent);
    const auto travel = music->GetCurrent();
    // Turning off the arctic continent's travel track leaves nothing to choose, and the next
    // Update stops the sample outright instead of fading it.
    music->SetTrackEnabled(8, false);
    music->Update(0.01f);
    EXPECT_EQ(music->GetTrack(), MusicManager::kNoTrack);
    EXPECT_EQ(music->GetCurrent(), 0u);
    EXPECT_FALSE(Heard(travel)->playing);
}

TEST_F(MusicTest, CuesQueueOnceAndPlayLouder) {
    EnterAndSettle(kDesertContinent);
    // Empire 1 leads to the cue files that begin with "OL_".
    music->SetPlayerEmpire(1);
    music->PlayEventMusic(MusicManager::kCueLoss);
    ASSERT_EQ(music->GetState(), MusicManager::kCuePlaying);
    // Cues play at 0.6, above the 0.5 used for zone music and the title intro.
    EXPECT_FLOAT_EQ(Heard(music->GetCurrent())->volume, 0.6f);
    music->PlayEventMusic(MusicManager::kCueLoss);
    EXPECT_EQ(music->GetQueuedCue(), MusicManager::kNoCue) << "the playing cue is not queued";
    music->PlayEventMusic(MusicManager::kCueVictory);
    EXPECT_EQ(music->GetQueuedCue(), MusicManager::kCueVictory);
    // The queue holds one cue. Victory is already waiting, so the promotion cue does not replace
    // it.
    music->PlayEventMusic(MusicManager::kCuePromotion);
    EXPECT_EQ(music->GetQueuedCue(), MusicManager::kCueVictory) << "a second cue is dropped";
    music->Update(0.5f);
    EXPECT_EQ(music->GetCue(), MusicManager::kCueLoss);
    // The two updates add up to 1.5 seconds, past the end of the loss track of about a second, so
    // the queued cue starts and the queue is emptied.
    music->Update(1.0f);
    EXPECT_EQ(music->GetCue(), MusicManager::kCueVictory);
    EXPECT_EQ(music->GetCurrent(), sound->FindSample("OL_Victory.mp3"));
    EXPECT_EQ(music->GetQueuedCue(), MusicManager::kNoCue);
}

TEST_F(MusicTest, TitleIntroPlaysAtTheMusicVolume) {
    folder.Write("Main_Title_Intro.mp3", soundwriter::BuildSilentMp3Ms(500));
    Database();  // finds the new file
    music->PlayTitleIntro();
    ASSERT_EQ(music->GetState(), MusicManager::kCuePlaying);
    EXPECT_FLOAT_EQ(Heard(music->GetCurrent())->volume, 0.5f);
    // MP3 data comes in whole frames, so the length is only close to 500 ms, hence the tolerance.
    EXPECT_NEAR(music->GetCueRemaining(), 0.5f, 0.05f);
}

TEST_F(MusicTest, SituationCallsThatAreIgnored) {
    music->PlayTitleIntro();
    music->EnterZone(kOlSanctuaryZone);
    music->BeginCombat();
    // The flags are read with no Update in between, so these calls take effect, or are refused, at
    // once.
    EXPECT_EQ(music->GetFlags() & MusicManager::kCombat, 0u) << "no combat in a sanctuary";
    music->EnterZone(kDesertContinent);
    music->BeginBaseAlert();
    EXPECT_EQ(music->GetFlags() & MusicManager::kBaseAlert, 0u) << "no alert outside influence";
    // The same alert call that was refused above is accepted once an influence is set.
    music->SetInfluence(0, false);
    music->BeginBaseAlert();
    EXPECT_NE(music->GetFlags() & MusicManager::kBaseAlert, 0u);
}

TEST_F(MusicTest, VolumeChangeDuringAFadeWaitsForTheNextStep) {
    EnterAndSettle(kOlSanctuaryZone);
    music->SetSanctuaryVariant(true);
    music->Update(0.01f);
    const auto incoming = music->GetIncoming();
    // The incoming track is still at volume 0 in its delay. Applying the new volume right away
    // would make it jump to full loudness in the middle of the fade.
    music->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(Heard(incoming)->volume, 0.0f);
}

TEST_F(MusicTest, SuspendStopsAndResumeStartsAgain) {
    EnterAndSettle(kOlSanctuaryZone);
    const auto playing = music->GetCurrent();
    music->Suspend();
    EXPECT_FALSE(Heard(playing)->playing);
    music->Update(0.2f);
    // Suspend silences the sample at once; the current handle is checked as cleared after an
    // Update.
    EXPECT_EQ(music->GetCurrent(), 0u);
    music->Resume();
    music->Update(0.01f);
    EXPECT_EQ(music->GetTrack(), 2);
    // The sanctuary track comes back as an incoming track, so it goes through a fade again.
    EXPECT_NE(music->GetIncoming(), 0u);
}
