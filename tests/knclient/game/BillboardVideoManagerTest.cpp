// The billboards' video manager: one video plays at a time, every billboard
// of it is told, its sound follows the nearest billboard on the listener's
// side, and no list keeps a billboard that left.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BillboardVideoTestSupport.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

using engine3d::E3DHandle;
using FakeBillboard = videotest::CountingBillboard;

// Records the engine's video calls as text.
class RecordingPlayer : public BillboardVideoPlayer {
public:
    void PauseVideo(E3DHandle video) override { Log("pause", video); }
    bool ResumeVideo(E3DHandle video) override {
        Log("resume", video);
        return true;
    }
    void SetVideoSoundVolume(E3DHandle video, float volume) override {
        Log("volume " + std::to_string(volume), video);
        lastVolume = volume;
    }
    void SetVideoSoundPan(E3DHandle video, float pan) override {
        Log("pan " + std::to_string(pan), video);
    }
    void SetVideoFrame(E3DHandle video, int32_t index) override {
        Log("frame " + std::to_string(index), video);
    }
    // Thirty frames make 29 the last index, which is the number the tests expect in "frame 29"
    // after a bind or a rewind.
    int32_t GetVideoFrameCount(E3DHandle) override { return 30; }
    // A test sets done to make the next Update find the playing video at its end.
    bool VideoIsDone(E3DHandle) override { return done; }
    void ProcessVideo(E3DHandle video, bool) override { Log("process", video); }
    bool ReleaseVideo(E3DHandle video) override {
        Log("release", video);
        return true;
    }

    // The handle's generation serves as the video's number in the log, 1 for a and 2 for b. Floats
    // pass through std::to_string and so carry six decimals: zero volume on a reads "volume
    // 0.000000 1".
    void Log(const std::string& what, E3DHandle video) {
        calls.push_back(what + " " + std::to_string(video.generation));
    }
    bool Called(const std::string& call) const {
        for (const std::string& each : calls) {
            if (each == call) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> calls;
    bool done = false;
    float lastVolume = -1.0f;
};

// The manager is a singleton that outlives each test, so the fixture empties it on both sides of a
// test and lends it a player and a sound system only in between.
class BillboardVideoManagerTest : public ::testing::Test {
protected:
    BillboardVideoManagerTest()
        : sound(std::make_unique<platform::sound::NullAudioDevice>()),
          manager(BillboardVideoManager::Instance()) {
        // Reset comes before the new player is attached, so nothing it does to leftover state can
        // land in this test's call log.
        manager.Reset();
        manager.SetPlayer(&player);
        manager.SetSoundSystem(&sound);
        a.record = &recordA;
        a.generation = 1;
        b.record = &recordB;
        b.generation = 2;
    }
    ~BillboardVideoManagerTest() override {
        // The destructor body runs before the members are destroyed, so player and sound still
        // exist during Reset. The pointers are cleared afterwards because the singleton would
        // otherwise keep the addresses of dead members.
        manager.Reset();
        manager.SetPlayer(nullptr);
        manager.SetSoundSystem(nullptr);
    }
    // Puts the listener at a point with all angles zero. The location decides the side:
    // kOutsideLocation is outdoors, and the tests use 3 for indoors.
    void Listen(const Vector3d& at, int32_t location) {
        const int32_t angles[3] = {0, 0, 0};
        sound.UpdateListener(0.0f, at, angles, location, false);
    }

    RecordingPlayer player;
    SoundSystem sound;
    BillboardVideoManager& manager;
    engine3d::HandleRecord recordA;
    engine3d::HandleRecord recordB;
    E3DHandle a;
    E3DHandle b;
};

TEST_F(BillboardVideoManagerTest,
       ANewVideoWaitsPausedSilentOnItsLastFrameAndPlayTellsEveryBillboard) {
    FakeBillboard near({2, 0, 0}, true);
    FakeBillboard far({10, 0, 0}, true);
    manager.Bind(&near, a);
    manager.Bind(&far, a);
    // Binding the second billboard to the same video adds no calls: the video is paused, silenced
    // and set to frame 30 - 1 = 29 once, by the first bind.
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"pause 1", "volume 0.000000 1", "frame 29 1"}));
    // The listener must be placed before Play, because the volume checked below comes from Play
    // itself with no Update in between.
    Listen({0, 0, 0}, SoundSystem::kOutsideLocation);
    // Play answers false here although the video does start, as the logged "frame 0 1" and "resume
    // 1" show.
    EXPECT_FALSE(manager.Play(&far));
    EXPECT_EQ(near.plays, 1);
    EXPECT_EQ(far.plays, 1);
    EXPECT_TRUE(player.Called("frame 0 1"));
    EXPECT_TRUE(player.Called("resume 1"));
    // The nearer billboard (2 m of its 15 m range) sets the volume.
    EXPECT_NEAR(manager.GetLastVolume(), (15.0f - 2.0f) / 15.0f * 0.8f, 1e-5f);
}

TEST_F(BillboardVideoManagerTest, AnIndoorListenerHearsNothingFromOutdoorBillboards) {
    FakeBillboard outside({2, 0, 0}, true);
    manager.Bind(&outside, a);
    Listen({0, 0, 0}, 3);
    (void)manager.Play(&outside);
    // At 2 m the same billboard would give an outdoor listener about 0.69, so the zero comes from
    // the side and not from the distance.
    EXPECT_EQ(manager.GetLastVolume(), 0.0f);
    EXPECT_EQ(manager.GetLastPan(), 0.0f);
    EXPECT_FALSE(player.Called("pan 0.000000 1"));
}

TEST_F(BillboardVideoManagerTest, PlayStopsWhatPlaysAndRewindsItButAnEndedVideoStaysWhereItEnded) {
    FakeBillboard first({2, 0, 0}, true);
    FakeBillboard second({3, 0, 0}, true);
    FakeBillboard unbound({4, 0, 0}, true);
    manager.Bind(&first, a);
    manager.Bind(&second, b);
    (void)manager.Play(&first);
    // Dropping the calls made by the binds and the first Play matters because Bind also logs
    // "frame 29 1", which would satisfy the rewind check by itself.
    player.calls.clear();
    (void)manager.Play(&second);
    EXPECT_EQ(first.stops, 1);
    EXPECT_TRUE(player.Called("frame 29 1")) << "stopped by another is rewound to its last frame";
    // A billboard without a video stops what plays and starts nothing.
    (void)manager.Play(&unbound);
    EXPECT_EQ(second.stops, 1);
    EXPECT_TRUE(manager.GetCurrentVideo().IsNull());
    (void)manager.Play(&second);
    // Cleared again so that a rewind of video 2 from the stop just above cannot be mistaken for
    // one made when the video ends.
    player.calls.clear();
    player.done = true;
    manager.Update(0.05f);
    EXPECT_EQ(second.stops, 2);
    EXPECT_TRUE(player.Called("pause 2"));
    EXPECT_FALSE(player.Called("frame 29 2")) << "an ended video is left where it ended";
}

TEST_F(BillboardVideoManagerTest, RebindingAndUnbindingLeaveNoBillboardBehind) {
    FakeBillboard board({2, 0, 0}, true);
    FakeBillboard other({3, 0, 0}, true);
    manager.Bind(&board, a);
    manager.Bind(&board, a);  // listed twice
    manager.Bind(&other, a);
    manager.Bind(&board, b);  // moves: no longer on a
    // The double bind is the point here. If the move to b removed just one entry for board, a
    // stale one would remain beside other and the count would be 2.
    EXPECT_EQ(manager.GetBoundCount(a), 1u);
    EXPECT_EQ(manager.GetBoundCount(b), 1u);
    (void)manager.Play(&other);
    EXPECT_EQ(board.plays, 0) << "not told about the video it left";
    // Unbinding the last billboard of the playing video releases it.
    manager.Unbind(&other);
    EXPECT_TRUE(player.Called("release 1"));
    EXPECT_TRUE(manager.GetCurrentVideo().IsNull());
    // An Update after the release would reach other if a list still held it.
    manager.Update(0.2f);
    EXPECT_EQ(other.stops, 0) << "an unbound billboard is told nothing more";
    manager.Unbind(&board);
    EXPECT_FALSE(manager.IsBound(&board));
    EXPECT_EQ(manager.GetBoundCount(b), 0u);
}

TEST_F(BillboardVideoManagerTest, TheSoundFollowsTheNearestBillboardOnTheListenersSide) {
    const struct {
        const char* what;
        int32_t location;
        // Outdoors the candidates lie at 5 and 12, so the volume is (15 - 5) / 15 * 0.8, about
        // 0.53. Indoors they lie at 1 and 9, which gives 14 / 15 * 0.8, about 0.75.
        float expectedDistance;  // of the billboard that sets the volume
    } cases[] = {
        {"outdoors: the nearer indoor one is passed over", SoundSystem::kOutsideLocation, 5.0f},
        {"indoors: only the indoor ones count", 3, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager.Reset();
        FakeBillboard indoorFar({9, 0, 0}, false);
        FakeBillboard indoorNear({1, 0, 0}, false);
        FakeBillboard outdoorFar({12, 0, 0}, true);
        FakeBillboard outdoorNear({5, 0, 0}, true);
        // On each side the farther billboard is bound first, so a manager that merely took the
        // first match would fail the volume check.
        for (FakeBillboard* each : {&indoorFar, &indoorNear, &outdoorFar, &outdoorNear}) {
            manager.Bind(each, a);
        }
        Listen({0, 0, 0}, c.location);
        (void)manager.Play(&indoorFar);
        EXPECT_NEAR(manager.GetLastVolume(), (15.0f - c.expectedDistance) / 15.0f * 0.8f, 1e-5f);
        EXPECT_EQ(outdoorNear.plays, 1) << "every billboard of the video is told";
    }
    // Heard from the side, then the listener goes indoors: silence, and the
    // pan stays where it was.
    manager.Reset();
    FakeBillboard beside({0, 6, 0}, true);
    manager.Bind(&beside, a);
    Listen({0, 0, 0}, SoundSystem::kOutsideLocation);
    (void)manager.Play(&beside);
    const float pan = manager.GetLastPan();
    // With a pan of zero the later comparison would prove nothing, so the test stops here if the
    // sideways position gave none.
    ASSERT_NE(pan, 0.0f);
    Listen({0, 0, 0}, 3);
    player.calls.clear();
    manager.Update(0.2f);
    EXPECT_EQ(manager.GetLastVolume(), 0.0f);
    EXPECT_EQ(manager.GetLastPan(), pan);
    // The exact list shows that the manager sends the new silence to the player but makes no pan
    // call at all.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"process 1", "volume 0.000000 1"}));
}

}  // namespace
