/*
 * Checks the sound system against a null audio device, reading back from the device what each call
 * left there. The first fixture writes a bank of 3D samples and opens the fallback provider over
 * it; its tests cover distances, occlusion, room types, panning, tracking and the switches that
 * silence playback. The second puts 2D samples into a pack and a loose file and never selects a
 * provider, so its tests cover loading, volume and the release of idle samples. In both, the files
 * must exist before the sound system is asked to play them.
 */
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "knclient/sound/SampleBank.h"
#include "packwriter/PackWriter.h"

namespace {

// A zero rotation for the listener, for tests in which the direction does not matter.
const int32_t kFlat[3] = {0, 0, 0};

}  // namespace

class SoundSystemTest : public SoundTest {
protected:
    // The bank comes first because MakeOpenSound selects the provider over "3dsounds", and that
    // selection must succeed.
    void SetUp() override {
        WriteMainBank();
        MakeOpenSound();
    }
    // Goes from a play id to the provider's voice with that id and reads the device voice of the
    // same index. The id must belong to a sound that holds a voice: VoiceOf gives -1 for an
    // unknown one, so tests assert a nonzero id first.
    const platform::sound::NullAudioDevice::Voice& DeviceVoice(int32_t playId) {
        return device->GetVoice(VoiceOf(playId));
    }
    void Listen(int32_t location, bool cave) {
        sound->UpdateListener(0.01f, Vector3d(), kFlat, location, cave);
    }
};

TEST_F(SoundSystemTest, AttenuatedRangeGivesMinimumAndMaximumDistance) {
    struct Case {
        float range;
        float minimum;
    };
    // The expected minimum is a twentieth of the range, but not less than 1: 100 / 20 = 5, 20 / 20
    // = 1, and 10 / 20 = 0.5 is raised to 1. The maximum is the range itself.
    for (const Case& c : {Case{100.0f, 5.0f}, Case{20.0f, 1.0f}, Case{10.0f, 1.0f}}) {
        const int32_t id = sound->PlaySound3DAttenuated("s0", 1, Vector3d(1, 0, 0), c.range, 1, 0);
        ASSERT_NE(id, 0);
        EXPECT_FLOAT_EQ(DeviceVoice(id).sound.minDistance, c.minimum) << c.range;
        EXPECT_FLOAT_EQ(DeviceVoice(id).sound.maxDistance, c.range) << c.range;
    }
}

TEST_F(SoundSystemTest, BankSampleLengthAndPresence) {
    // The bank's samples hold 44100 frames and last one second. A name that is not in the bank
    // gives length 0, not an error.
    EXPECT_EQ(sound->GetBankSampleLengthMs("s3"), 1000);
    EXPECT_EQ(sound->GetBankSampleLengthMs("missing"), 0);
    EXPECT_TRUE(sound->HasSample3D("s3"));
    EXPECT_FALSE(sound->HasSample3D("missing"));
    EXPECT_EQ(sound->GetSampleBank()->GetSampleData("s3", 0)->GetReferenceCount(), 1)
        << "the length query keeps no reference";
}

TEST_F(SoundSystemTest, RoomTypeFollowsTheListener) {
    Listen(SoundSystem::kOutsideLocation, false);
    EXPECT_EQ(device->roomType, -1) << "environment effects off: no room type";
    // Without this the room type would stay -1 in the cases below.
    sound->SetEnvironmentEnabled(true);
    struct Case {
        int32_t location;
        bool cave;
        bool underWater;
        int32_t room;
    };
    // Being under water gives 22 whatever the location and the cave flag say. Otherwise the cave
    // flag changes location 14 from 19 to 8, while location 3 keeps its own room type 2.
    const Case cases[] = {
        {14, false, false, 19}, {14, true, false, 8}, {3, false, false, 2},
        {3, true, false, 2},    {3, true, true, 22},  {14, false, true, 22},
    };
    for (const Case& c : cases) {
        // Set before the listener update, so that the update already works with this case's value.
        sound->SetUnderWater(c.underWater);
        Listen(c.location, c.cave);
        EXPECT_EQ(device->roomType, c.room) << c.location << " " << c.cave << " " << c.underWater;
    }
}

TEST_F(SoundSystemTest, SoundInAnotherLocationIsOccludedUnlessFlagged) {
    // Places the points at x = 10 and x = 4 in location 3. The point at x = 20 has no entry and so
    // falls into the listener's own location.
    engine.locationIds[{10, 0}] = 3;
    engine.locationIds[{4, 0}] = 3;
    struct Case {
        Vector3d at;
        uint32_t flags;
        float occlusion;
    };
    // kSoundNoRoomOcclusion lifts the occlusion at any of these distances,
    // kSoundNoNearRoomOcclusion just close by: 4 * 4 = 16 is below 32, while 10 * 10 = 100 is not
    // and stays at 0.5.
    const Case cases[] = {
        {Vector3d(10, 0, 0), 0, 0.5f},
        {Vector3d(10, 0, 0), kSoundNoRoomOcclusion, 0.0f},
        {Vector3d(10, 0, 0), kSoundNoNearRoomOcclusion, 0.5f},
        {Vector3d(4, 0, 0), kSoundNoNearRoomOcclusion, 0.0f},  // within sqrt(32)
        {Vector3d(20, 0, 0), 0, 0.0f},                         // same location as the listener
    };
    for (const Case& c : cases) {
        const int32_t id = sound->PlaySound3D("s0", 1, c.at, Vector3d(), 1, 100, 1, c.flags);
        ASSERT_NE(id, 0);
        EXPECT_FLOAT_EQ(DeviceVoice(id).occlusion, c.occlusion) << c.at.x << " " << c.flags;
    }
}

TEST_F(SoundSystemTest, PanAndAttenuationOfAWorldPosition) {
    // With this heading a point on the positive x axis lies fully to one side, which gives the pan
    // of 1 below.
    const int32_t heading[3] = {0, 0, 4096};
    sound->UpdateListener(0.01f, Vector3d(), heading, 14, false);
    float volume = 0.0f;
    float pan = 0.0f;
    EXPECT_TRUE(sound->GetPanAndAttenuation(Vector3d(10, 0, 0), 100, volume, pan));
    // Volume falls linearly with distance: 1 - 10 / 100 = 0.9.
    EXPECT_FLOAT_EQ(volume, 0.9f);
    EXPECT_FLOAT_EQ(pan, 1.0f);
    EXPECT_FALSE(sound->GetPanAndAttenuation(Vector3d(100, 0, 0), 100, volume, pan));
    // Still inside the range of 100, but the 0.05 of volume left there already counts as
    // inaudible.
    EXPECT_FALSE(sound->GetPanAndAttenuation(Vector3d(95, 0, 0), 100, volume, pan));
    // At a distance of 1 the pan is centred, although the direction is the one that gave full pan
    // at 10.
    EXPECT_TRUE(sound->GetVolumeAndPan(Vector3d(1, 0, 0), 100, volume, pan));
    EXPECT_FLOAT_EQ(pan, 0.0f);
}

TEST_F(SoundSystemTest, UntrackedSoundsStayWhereTheyStartedTrackedOnesFollow) {
    const int32_t still = sound->PlaySound3D("s0", 0, Vector3d(10, 0, 0), Vector3d(), 1, 100, 1, 0);
    const int32_t tracked =
        sound->PlaySound3D("s1", 0, Vector3d(10, 0, 0), Vector3d(), 1, 100, 1, kSoundTracked);
    // Device positions are relative to the listener. After the listener moves to x = 4 the tracked
    // sound is placed at 10 - 4 = 6, while the untracked one keeps the 10 it was started with.
    sound->UpdateListener(0.11f, Vector3d(4, 0, 0), kFlat, 14, false);
    EXPECT_FLOAT_EQ(DeviceVoice(still).sound.position.x, 10.0f);
    EXPECT_FLOAT_EQ(DeviceVoice(tracked).sound.position.x, 6.0f);
    sound->StopSound3D(tracked);
    // Stopping must also take the sound off the tracked list, or later updates would go on
    // handling it.
    EXPECT_TRUE(sound->GetTracked().empty());
}

TEST_F(SoundSystemTest, MutedOrSoundOffPlaysNoThreeDSound) {
    sound->SetMuted(true);
    EXPECT_EQ(sound->PlaySound3DAttenuated("s0", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
    sound->SetMuted(false);
    sound->SetSoundOff(true);
    EXPECT_EQ(sound->PlaySound3DAttenuated("s0", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
    sound->SetSoundOff(false);
    // Sound is on again here, so this 0 comes from the missing name alone.
    EXPECT_EQ(sound->PlaySound3DAttenuated(StringRef(), 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
    // The same call as the first one now plays, which shows that the zeros above came from the
    // switches and that both can be undone.
    EXPECT_NE(sound->PlaySound3DAttenuated("s0", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
}

TEST_F(SoundSystemTest, ProvidersAreTheDeviceNamesAndUnknownOnesFail) {
    std::vector<std::string> names;
    sound->GetProviderNames(names);
    EXPECT_EQ(names, device->providerNames);
    EXPECT_TRUE(sound->HasProvider(platform::sound::kFallbackProviderName));
    EXPECT_TRUE(sound->SupportsRoomTypes());
    // A failed selection does not keep the earlier provider: GetProvider becomes null, room types
    // are gone and 3D playback returns 0.
    EXPECT_FALSE(sound->SelectProvider("nothing", "3dsounds", false));
    EXPECT_EQ(sound->GetProvider(), nullptr);
    EXPECT_FALSE(sound->SupportsRoomTypes());
    EXPECT_EQ(sound->PlaySound3DAttenuated("s0", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
}

// 2D samples come from the asset database: ".wav" from packs, ".mp3" also
// from loose files.
class Sound2DTest : public SoundTest {
protected:
    void SetUp() override {
        PackWriter pack;
        const auto tone = soundwriter::MakeTone(22050, 16, 1, 500);
        pack.AddFile("click.wav", soundwriter::BuildWav(tone, 22050, 16, 1));
        auto truncated = soundwriter::BuildWav(tone, 22050, 16, 1);
        // Cuts the file after its header was built, so the header promises more data than is
        // there.
        truncated.resize(truncated.size() / 2);
        pack.AddFile("broken.wav", truncated);
        pack.AddFile("after.wav", soundwriter::BuildWav(tone, 22050, 16, 2));
        ASSERT_TRUE(pack.Write(folder / "sounds.pak"));
        folder.Write("theme.mp3", soundwriter::BuildSilentMp3Ms(1000));
        // The pack has to be on disk before it is opened by its base name.
        ASSERT_TRUE(Database().OpenPack("sounds"));
        MakeSound();
    }
};

TEST_F(Sound2DTest, PlaysWavFromPacksAndMp3FromLooseFiles) {
    const auto click = sound->PlaySound("click.wav", 1);
    ASSERT_NE(click, 0u);
    EXPECT_TRUE(sound->IsSamplePlaying(click));
    EXPECT_EQ(sound->GetSampleLengthMs("click.wav"), 500u);
    // The play count is handed to the device as it is; 0 makes the sample loop.
    const auto theme = sound->PlaySound("theme.mp3", 0);
    ASSERT_NE(theme, 0u);
    EXPECT_EQ(device->FindSample(theme)->loopCount, 0);
    EXPECT_EQ(sound->FindSample("theme.mp3"), theme);
    // FindSample gives 0 for a name that was not played.
    EXPECT_EQ(sound->FindSample("never.wav"), 0u);
    EXPECT_EQ(sound->PlaySound("missing.wav", 1), 0u);
    sound->SetSoundOff(true);
    EXPECT_EQ(sound->PlaySound("click.wav", 1), 0u);
}

TEST_F(Sound2DTest, MasterVolumeIsClampedAndSkipsMp3) {
    const auto click = sound->PlaySound("click.wav", 0);
    const auto theme = sound->PlaySound("theme.mp3", 0);
    sound->SetSoundVolume(click, 0.8f, 0.5f);
    sound->SetSoundVolume(theme, 0.8f, 0.5f);
    // Clamped to 1.0. The next call then scales the wav to 0.8 * 0.5 = 0.4, while the mp3 keeps
    // its own 0.8.
    sound->SetMasterVolume(1.5f);
    EXPECT_EQ(sound->GetMasterVolume(), 1.0f);
    sound->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device->FindSample(click)->volume, 0.4f);
    EXPECT_FLOAT_EQ(device->FindSample(theme)->volume, 0.8f);
}

TEST_F(Sound2DTest, BrokenWavIsLoggedOnceAndOthersStillPlay) {
    LogCapture capture;
    EXPECT_NE(sound->PlaySound("click.wav", 1), 0u);
    EXPECT_EQ(sound->PlaySound("broken.wav", 1), 0u);
    // The second attempt fails as well but adds no second log line.
    EXPECT_EQ(sound->PlaySound("broken.wav", 1), 0u);
    EXPECT_NE(sound->PlaySound("after.wav", 1), 0u);
    EXPECT_EQ(capture.log->CountContaining("broken.wav"), 1);
}

TEST_F(Sound2DTest, IdleSweepKeepsPlayingSamplesAndReleasesOldOnes) {
    const auto looping = sound->PlaySound("click.wav", 0);
    const auto once = sound->PlaySound("after.wav", 1);
    // Ends this sample on the device, while the looping one goes on playing through the sweep.
    device->FinishSample(once);
    // Seventy steps of 1.0 take the finished sample past its idle time.
    for (int i = 0; i < 70; ++i) {
        sound->UpdateListener(1.0f, Vector3d(), kFlat, 14, false);
    }
    EXPECT_EQ(sound->FindSample("click.wav"), looping);
    EXPECT_EQ(sound->FindSample("after.wav"), 0u);
    // The device has dropped the sample too, so it was released and not merely forgotten by name.
    EXPECT_EQ(device->FindSample(once), nullptr);
}
