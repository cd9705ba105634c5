/*
 * Checks how 3-D sounds share a fixed set of voices: who gets one, who loses one, and how
 * priority, pitch and volume change while a sound plays. Sounds are started through the sound
 * system, which returns a play id, or 0 when it refuses. VoiceOf turns that id into a voice index,
 * which is used to look at the provider's priority and at the rate and gain that reached the
 * device. Time passes only when a test advances the device or updates the listener.
 */
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "knclient/sound/Sound3DVoice.h"

namespace {

// 50 units lies in the band from 20 to 100 where distance leaves the priority alone, so the flags
// alone decide it.
const Vector3d kAt50(50.0f, 0.0f, 0.0f);

}  // namespace

class VoiceTest : public SoundTest {
protected:
    void SetUp() override {
        WriteMainBank();
        MakeOpenSound();
    }
    int32_t Play(const char* name, uint32_t flags, const Vector3d& at = kAt50, int32_t loops = 1) {
        return sound->PlaySound3D(name, loops, at, Vector3d(), 1.0f, 300.0f, 1.0f, flags);
    }
    // Every voice busy with a priority-2000 sound at 50 units.
    void FillVoices(uint32_t firstFlags = kSoundPriority2000) {
        for (int i = 0; i < platform::sound::kVoiceCount; ++i) {
            ASSERT_NE(Play("s0", i == 0 ? firstFlags : kSoundPriority2000), 0);
        }
    }
};

TEST_F(VoiceTest, LowerPrioritySoundIsRefusedWhenAllVoicesAreBusy) {
    FillVoices();
    // Without a priority flag a sound has priority 1000, below the 2000 held by the voices.
    EXPECT_EQ(Play("s1", 0), 0);
}

TEST_F(VoiceTest, HigherPrioritySoundTakesTheFirstUnprotectedLowestVoice) {
    FillVoices(kSoundPriority2000 | kSoundProtected);
    // Voices 5 and 9 tie for the lowest priority, and the lower index is taken. Voice 0 is
    // protected and is passed over.
    sound->GetProvider()->GetVoice(5).SetPriority(1900);
    sound->GetProvider()->GetVoice(9).SetPriority(1900);
    const int32_t id = Play("s1", kSoundPriority3000);
    ASSERT_NE(id, 0);
    EXPECT_EQ(VoiceOf(id), 5);
    // With only protected voices left below it, nothing is taken.
    for (int i = 0; i < platform::sound::kVoiceCount; ++i) {
        Sound3DVoice& voice = sound->GetProvider()->GetVoice(i);
        if (voice.GetPriority() < 3500) {
            voice.SetPriority(5000);
        }
    }
    // Voice 0 now has the lowest priority of all and is the only one below 4000, so its protection
    // is the one thing that keeps the new sound out.
    sound->GetProvider()->GetVoice(0).SetPriority(0);
    EXPECT_EQ(Play("s2", kSoundPriority4000), 0) << "a protected voice is never taken";
}

TEST_F(VoiceTest, PlayIdSkipsZeroWhenTheCounterWraps) {
    // Play ids count upwards. After -1 the next would be 0, which stands for "no sound", so 1 is
    // given instead.
    Sound3DVoice::SetPlayIdCounter(-2);
    EXPECT_EQ(Play("s0", 0), -1);
    EXPECT_EQ(Play("s1", 0), 1);
    // The counter is static and outlives this test, so it is put back for the tests that follow.
    Sound3DVoice::SetPlayIdCounter(0);
}

TEST_F(VoiceTest, PitchIsClampedToAQuarterAndFourTimes) {
    const int32_t id = Play("s0", 0);
    const int voice = VoiceOf(id);
    sound->SetSoundPitch(id, 10.0f);
    EXPECT_EQ(device->GetVoice(voice).rate, 4 * 22050);
    sound->SetSoundPitch(id, 0.1f);
    EXPECT_EQ(device->GetVoice(voice).rate, 22050 / 4);
    const int before = device->CountCalls("SetVoiceRate");
    // 0.2 is also below the lower limit and becomes a quarter, the rate already set by 0.1.
    sound->SetSoundPitch(id, 0.2f);
    EXPECT_EQ(device->CountCalls("SetVoiceRate"), before) << "an unchanged rate is not sent";
}

TEST(AdjustPriorityForDistance, ByDistanceBand) {
    struct Case {
        int32_t priority;
        float distance;
        int32_t expected;
    };
    // Within 20 units 500 is added, beyond 100 units 500 is taken off, and beyond 200 units 1000;
    // exactly 20, 100 and 200 still belong to the nearer side's milder treatment. A priority of
    // 4000 stays as it is near and far. Results stop at 0, as 400 - 500 does, and at INT32_MAX
    // instead of overflowing.
    const Case cases[] = {
        {4000, 500.0f, 4000},
        {4000, 1.0f, 4000},
        {1000, 10.0f, 1500},
        {1000, 20.0f, 1000},
        {1000, 100.0f, 1000},
        {600, 150.0f, 100},
        {400, 150.0f, 0},
        {1500, 250.0f, 500},
        {1000, 250.0f, 0},
        {3000, 200.0f, 2500},
        {INT32_MAX - 100, 1.0f, INT32_MAX},
    };
    for (const Case& c : cases) {
        // The function takes the squared distance.
        EXPECT_EQ(AdjustPriorityForDistance(c.priority, c.distance * c.distance), c.expected)
            << c.priority << " at " << c.distance;
    }
}

TEST_F(VoiceTest, EachMoveAdjustsTheVoicesPriorityFromItsCurrentValue) {
    const int32_t id = Play("s0", kSoundPriority2000 | kSoundTracked, Vector3d(10, 0, 0), 0);
    ASSERT_NE(id, 0);
    Sound3DVoice& voice = sound->GetProvider()->GetVoice(VoiceOf(id));
    ASSERT_EQ(voice.GetPriority(), 2500);  // started within 20 units
    struct Step {
        float distance;
        int32_t priority;
    };
    // Near moves raise it again and again, far ones lower it again.
    const Step steps[] = {{5, 3000}, {8, 3500}, {50, 3500}, {150, 3000}, {250, 2000}, {12, 2500}};
    for (const Step& step : steps) {
        sound->SetSoundPosition(id, Vector3d(step.distance, 0, 0));
        EXPECT_EQ(voice.GetPriority(), step.priority) << "at " << step.distance;
    }
    // The listener's tracked re-positioning is a move too.
    const int32_t angles[3] = {0, 0, 0};
    sound->UpdateListener(0.11f, Vector3d(), angles, SoundSystem::kOutsideLocation, false);
    // The sound was left at 12 units, so this update adds another 500 to the 2500.
    EXPECT_EQ(voice.GetPriority(), 3000);
}

TEST_F(VoiceTest, OneShotVoicesDecayAndLoopingOnesKeepTheirPriority) {
    const int32_t oneShot = Play("s0", 0);
    const int32_t looping = Play("s1", 0, kAt50, 0);
    const int32_t angles[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        sound->UpdateListener(0.25f, Vector3d(), angles, SoundSystem::kOutsideLocation, false);
    }
    // Each of the three updates takes 10 off the one-shot voice: 1000 - 30 = 970.
    EXPECT_EQ(sound->GetProvider()->GetVoice(VoiceOf(oneShot)).GetPriority(), 970);
    EXPECT_EQ(sound->GetProvider()->GetVoice(VoiceOf(looping)).GetPriority(), 1000);
    // 5 is less than one step of 10, so the next update has to stop at 0 and not go negative.
    sound->GetProvider()->GetVoice(VoiceOf(oneShot)).SetPriority(5);
    sound->UpdateListener(0.25f, Vector3d(), angles, SoundSystem::kOutsideLocation, false);
    EXPECT_EQ(sound->GetProvider()->GetVoice(VoiceOf(oneShot)).GetPriority(), 0);
}

TEST_F(VoiceTest, SoundAtExactlyItsRangeStarts) {
    EXPECT_NE(sound->PlaySound3D("s0", 1, Vector3d(100, 0, 0), Vector3d(), 1, 100, 1, 0), 0);
    EXPECT_EQ(sound->PlaySound3D("s0", 1, Vector3d(100.01f, 0, 0), Vector3d(), 1, 100, 1, 0), 0);
}

TEST_F(VoiceTest, FinishedOrStolenIdsAreDone) {
    EXPECT_TRUE(sound->IsSoundDone(0));
    const int32_t id = Play("s0", 0);
    EXPECT_FALSE(sound->IsSoundDone(id));
    // Moves the device past the end of the one-shot sound.
    device->Advance(1.0);
    EXPECT_TRUE(sound->IsSoundDone(id));
    EXPECT_TRUE(sound->IsSoundPlaying(id)) << "the alias gives the same answer";
    const int32_t next = Play("s1", 0);
    EXPECT_EQ(VoiceOf(next), 0) << "the finished voice is reused";
    // The old id must not be mistaken for the new sound that now uses the same voice.
    EXPECT_TRUE(sound->IsSoundDone(id));
}

TEST_F(VoiceTest, ThreeDVolumeReachesPlayingVoices) {
    const int32_t id = sound->PlaySound3D("s0", 0, kAt50, Vector3d(), 1, 300, 0.8f, 0);
    const int voice = VoiceOf(id);
    EXPECT_FLOAT_EQ(device->GetVoice(voice).gain, 0.8f);
    // The gain sent to the device is the sound's own volume times the 3-D volume: 0.8 * 0.5 = 0.4.
    sound->Set3DVolume(0.5f);
    EXPECT_FLOAT_EQ(device->GetVoice(voice).gain, 0.4f);
}
