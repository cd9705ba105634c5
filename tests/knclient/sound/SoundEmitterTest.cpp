/*
 * Checks SoundEmitter, which holds the settings of one sound and starts, moves or drops it as its
 * position is updated, and SoundRequest, which describes a sound to be played later. Emitters are
 * set up with Set followed by Update, or started at once with StartExplicit, and are stopped at
 * the end of a test. Results are read from the emitter's play id and from the calls and voices
 * recorded by the device. The listener stays at the origin, so a position's length is its
 * distance.
 */
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundRequest.h"

class EmitterTest : public SoundTest {
protected:
    void SetUp() override {
        WriteMainBank();
        MakeOpenSound();
    }
    // In a sound entry, first is the volume and second is the range.
    SoundEntry Entry(const char* name, float volume, float range) {
        SoundEntry entry;
        entry.name = name;
        entry.first = volume;
        entry.second = range;
        return entry;
    }
};

TEST_F(EmitterTest, SetDerivesDistancesFromTheRange) {
    SoundEmitter emitter(*sound);
    EXPECT_TRUE(emitter.Set(Entry("s0", 0.7f, 100.0f), true, 0));
    // The minimum distance is a twentieth of the range, 100 / 20 = 5, but at least 1: a range of
    // 10 would give 0.5 and is raised to 1 below.
    EXPECT_FLOAT_EQ(emitter.GetMinDistance(), 5.0f);
    EXPECT_FLOAT_EQ(emitter.GetRangeSq(), 10000.0f);
    emitter.Update(Vector3d(50, 0, 0));
    ASSERT_NE(emitter.GetPlayId(), 0);
    const auto& voice = device->GetVoice(VoiceOf(emitter.GetPlayId()));
    EXPECT_FLOAT_EQ(voice.sound.maxDistance, 10000.0f) << "the square of the range";
    EXPECT_EQ(voice.sound.loopCount, 0);
    EXPECT_TRUE(emitter.Set(Entry("s0", 0.7f, 10.0f), true, 0));
    EXPECT_FLOAT_EQ(emitter.GetMinDistance(), 1.0f);
    // Set reports the unknown name, and the Update and Stop after it have to cope with an emitter
    // that has nothing to play.
    EXPECT_FALSE(emitter.Set(Entry("unknown", 0.7f, 10.0f), true, 0));
    emitter.Update(Vector3d(1, 0, 0));  // silent: not in the banks
    emitter.Stop();
}

TEST_F(EmitterTest, BeyondItsRangeOnlyLoudOrProtectedOneShotsGoOn) {
    struct Case {
        uint32_t flags;
        bool loop;
        bool keeps;
    };
    // The title is loose: priority 4000 keeps even a looping sound going, while protection helps a
    // one-shot sound but not a looping one.
    const Case cases[] = {
        {0, true, false},
        {kSoundPriority4000, true, true},
        {kSoundProtected, false, true},
        {kSoundProtected, true, false},
    };
    for (const Case& c : cases) {
        SoundEmitter emitter(*sound);
        ASSERT_TRUE(
            emitter.StartExplicit("s1", 1.0f, 30.0f, 1.0f, c.loop, Vector3d(10, 0, 0), c.flags));
        ASSERT_TRUE(emitter.IsPlaying());
        // The sound started at 10 units, inside its range of 30, and this move takes it just
        // outside.
        emitter.Update(Vector3d(31, 0, 0));
        EXPECT_EQ(emitter.GetPlayId() != 0, c.keeps) << c.flags << " " << c.loop;
        emitter.Stop();
    }
}

TEST_F(EmitterTest, BeyondItsRangeOnlyLoudOrProtectedOneShotsStart) {
    struct Case {
        uint32_t flags;
        bool loop;
        bool starts;
    };
    const Case cases[] = {
        {0, false, false},
        {kSoundPriority4000, true, true},
        {kSoundProtected, false, true},
        {kSoundProtected, true, false},
    };
    for (const Case& c : cases) {
        SoundEmitter emitter(*sound);
        // Range 30, listener at the origin: 31 units is beyond it.
        EXPECT_TRUE(
            emitter.StartExplicit("s1", 1.0f, 30.0f, 1.0f, c.loop, Vector3d(31, 0, 0), c.flags));
        EXPECT_EQ(emitter.IsPlaying(), c.starts) << c.flags << " " << c.loop;
        emitter.Stop();
    }
}

TEST_F(EmitterTest, VolumeIsPassedOnOnlyWhenChangedAndPlaying) {
    SoundEmitter emitter(*sound);
    ASSERT_TRUE(emitter.StartExplicit("s2", 1.0f, 50.0f, 0.5f, false, Vector3d(5, 0, 0), 0));
    // Starting a sound may itself set the gain, so the later counts are compared with this one.
    const int before = device->CountCalls("SetVoiceGain");
    emitter.SetVolume(0.5f);
    EXPECT_EQ(device->CountCalls("SetVoiceGain"), before);
    emitter.SetVolume(0.3f);
    EXPECT_EQ(device->CountCalls("SetVoiceGain"), before + 1);
    device->Advance(2.0);  // the one-shot sound has run out
    emitter.SetVolume(0.2f);
    EXPECT_EQ(device->CountCalls("SetVoiceGain"), before + 1);
    // The new volume is stored although nothing was playing to receive it.
    EXPECT_FLOAT_EQ(emitter.GetVolume(), 0.2f);
    emitter.Update(Vector3d(5, 0, 0));
    EXPECT_TRUE(emitter.IsPlaying()) << "a finished sound starts again on update";
    emitter.Stop();
}

TEST_F(EmitterTest, RequestKindsPlayThroughTheSoundSystem) {
    SoundRequest pitched("unknown", 1, Vector3d(1, 0, 0), 50.0f, 1.0f, 0);
    pitched.kind = SoundRequest::kAttenuatedWithPitch;
    pitched.pitch = 2.0f;
    pitched.Play(*sound);
    // The failed play gives no id, so the pitch has nothing to apply to.
    EXPECT_EQ(device->CountCalls("SetVoiceRate"), 0) << "no sound, no pitch";
    pitched.name = "s0";
    pitched.Play(*sound);
    EXPECT_EQ(device->CountCalls("SetVoiceRate"), 1);

    SoundRequest explicitRequest("s1", 1, Vector3d(1, 0, 0), 80.0f, 1.0f, 0);
    explicitRequest.kind = SoundRequest::kExplicit;
    explicitRequest.minDistance = 7.0f;
    explicitRequest.Play(*sound);
    // One start for "s0" and one for "s1"; the unknown name did not reach the device.
    EXPECT_EQ(device->CountCalls("StartVoice"), 2);
    bool found = false;
    for (int i = 0; i < platform::sound::kVoiceCount; ++i) {
        // Searches all voices because the request does not tell which one it was given; 7 is the
        // minimum distance set above.
        found = found || device->GetVoice(i).sound.minDistance == 7.0f;
    }
    EXPECT_TRUE(found);
}
