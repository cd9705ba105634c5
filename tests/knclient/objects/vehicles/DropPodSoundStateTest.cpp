/*
 * Steps a drop pod's sound state through frames at chosen times and checks what it queues, loops
 * and plays as a tail-off. A test sets flags on the pod, calls Step with a time in milliseconds,
 * then reads the pod's handles and volume and the requests in the command queue. The loop and the
 * tail-off show up as handles on the pod, the re-entry and completion samples as queued requests.
 * The system flags in the client settings are global, so they are zeroed before and after each
 * test.
 */
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"

#include <gtest/gtest.h>

#include <string>

#include "../../sound/SoundTestFixture.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"

namespace {

class DropPodSoundStateTest : public SoundTest {
protected:
    void SetUp() override {
        soundwriter::BankWriter bank;
        for (const char* name : {"droppod_reentry.wav", "droppod_retro_loop.wav",
                                 "droppod_retro_tailoff.wav", "droppod_complete.wav"}) {
            // Three seconds each: the tail-off outlives a few frames.
            bank.Add(name, soundwriter::MakeFill(3 * 44100, 0));
        }
        WriteBank(bank, "3dsounds");
        MakeOpenSound();
        ClientSettings::Get().systemFlags = 0;
    }
    void TearDown() override {
        ClientSettings::Get().systemFlags = 0;
        SoundTest::TearDown();
    }

    void Step(uint32_t now) { pod.Update(at, now, *sound, &queue); }
    std::string QueuedName(size_t i) const { return queue.GetSound(i).name.c_str(); }

    DropPodSoundState pod;
    DeferredCommandQueue queue;
    Vector3d at{10, 0, 0};
};

TEST_F(DropPodSoundStateTest, ResetLeavesOnlyItsOwnBit) {
    pod.SetFlag(DropPodSoundState::kFlagDescending, true);
    pod.Reset();
    EXPECT_EQ(pod.GetFlags(), 1u);
    EXPECT_EQ(pod.GetLoopHandle(), 0);
}

TEST_F(DropPodSoundStateTest, TheReentryPlaysFirstAndOnlyForThePlayersOwnPod) {
    struct Case {
        bool rides;
        size_t queued;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        // The pod and the queue carry over between the cases, so both are reset; otherwise the
        // second case would start with the re-entry already marked as played.
        pod.Reset();
        queue.Reset();
        pod.SetFlag(DropPodSoundState::kFlagDescending, true);
        pod.SetFlag(DropPodSoundState::kFlagPlayerRides, c.rides);
        Step(100);
        ASSERT_EQ(queue.GetSoundCount(), c.queued);
        if (c.queued != 0) {
            EXPECT_EQ(QueuedName(0), "droppod_reentry.wav");
            EXPECT_EQ(queue.GetSound(0).playFlags, 4u);
            EXPECT_EQ(queue.GetSound(0).position, sound->GetListenerPosition());
        }
        EXPECT_EQ(pod.GetLoopHandle(), 0) << "the first frame plays the re-entry alone";
        Step(110);
        EXPECT_EQ(queue.GetSoundCount(), c.queued) << "once per descent";
        EXPECT_NE(pod.GetLoopHandle(), 0);
    }
}

TEST_F(DropPodSoundStateTest, TheLoopFadesInOverTwoSecondsAndOutTwoSecondsAfterLanding) {
    pod.SetFlag(DropPodSoundState::kFlagDescending, true);
    // Two frames at the same time: the first is spent on the re-entry, even though no player rides
    // and nothing is queued, and the second starts the loop at 1000.
    Step(1000);
    Step(1000);
    ASSERT_NE(pod.GetLoopHandle(), 0);
    EXPECT_EQ(pod.GetFadeInStart(), 1000u);
    struct Row {
        uint32_t now;
        float volume;
    };
    // Volume is the time since the start over 2000 ms: (2000 - 1000) / 2000 = 0.5. The row at 3001
    // steps past the end, after which the start mark reads 0.
    for (const Row& row : {Row{2000, 0.5f}, Row{3000, 1.0f}, Row{3001, 1.0f}}) {
        Step(row.now);
        EXPECT_FLOAT_EQ(pod.GetLoopVolume(), row.volume) << row.now;
    }
    EXPECT_EQ(pod.GetFadeInStart(), 0u) << "the fade-in is over";
    pod.SetFlag(DropPodSoundState::kFlagLanded, true);
    Step(5000);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(QueuedName(0), "droppod_complete.wav");
    EXPECT_EQ(queue.GetSound(0).kind, SoundRequest::kExplicit);
    EXPECT_EQ(pod.GetFadeOutStart(), 5000u);
    // The fade-out counts from 5000, so 7000 gives exactly 0 with the loop still held; the first
    // frame past the two seconds, 7001, lets it go.
    for (const Row& row : {Row{6000, 0.5f}, Row{7000, 0.0f}}) {
        Step(row.now);
        EXPECT_FLOAT_EQ(pod.GetLoopVolume(), row.volume) << row.now;
        EXPECT_NE(pod.GetLoopHandle(), 0) << row.now;
    }
    const int32_t loop = pod.GetLoopHandle();
    Step(7001);
    EXPECT_EQ(pod.GetLoopHandle(), 0);
    EXPECT_TRUE(sound->IsSoundDone(loop));
    Step(8000);
    EXPECT_EQ(pod.GetLoopHandle(), 0) << "no second loop after the landing";
    EXPECT_EQ(queue.GetSoundCount(), 1u);
}

TEST_F(DropPodSoundStateTest, TheTailOffPlaysOnceWhenTheBurnEndsAndIsForgottenWhenDone) {
    pod.SetFlag(DropPodSoundState::kFlagDescending, true);
    Step(100);
    Step(200);
    pod.SetFlag(DropPodSoundState::kFlagRetroBurnOver, true);
    Step(300);
    const int32_t tail = pod.GetTailOffHandle();
    ASSERT_NE(tail, 0);
    EXPECT_TRUE(pod.TestFlag(DropPodSoundState::kFlagTailOffStarted));
    Step(400);
    EXPECT_EQ(pod.GetTailOffHandle(), tail);
    // The device runs on its own clock: the times given to Step do not play the sample to its end.
    device->Advance(4.0);  // the three-second sample has run out
    Step(500);
    EXPECT_EQ(pod.GetTailOffHandle(), 0);
    Step(600);
    EXPECT_EQ(pod.GetTailOffHandle(), 0) << "played once";
}

TEST_F(DropPodSoundStateTest, NothingPlaysUnlessDescendingWithSoundOn) {
    Step(100);
    EXPECT_EQ(pod.GetFlags(), 1u);
    pod.SetFlag(DropPodSoundState::kFlagDescending, true);
    // The pod is descending now, so only the audio switch holds the sounds back. Two frames are
    // needed, as a loop would not start before the second.
    ClientSettings::Get().systemFlags = ClientSettings::kSystemAudioDisabled;
    Step(200);
    Step(300);
    EXPECT_FALSE(pod.TestFlag(DropPodSoundState::kFlagReentryPlayed));
    EXPECT_EQ(pod.GetLoopHandle(), 0);
}

}  // namespace
