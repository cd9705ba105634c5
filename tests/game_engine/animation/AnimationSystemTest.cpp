/*
 * Drives an animation system through a recorded "soldier" package and checks what its loop,
 * one-shot and overlay channels hold after each trigger. The fixture records the package, then
 * attaches the system to the mesh sequence, which owns it. A test triggers by alias or by slot,
 * lets time pass with Run or Step, and reads back either the system's channels or the sequence's
 * count of controls. The two can differ: a control that fades out has left its channel but stays
 * in use by the sequence until its weight is gone.
 */
#include "game_engine/animation/AnimationSystem.h"

#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/BoneTemplateFactory.h"

namespace engine3d {
namespace {

// Records the callbacks in order of arrival, so a test can check how many came as well as their
// values. One object serves both interfaces and is passed by address, so it has to outlive the
// triggers that report to it.
struct Callbacks : E3D_AnimationCallback, E3D_AudioCallback {
    std::vector<int> done;
    std::vector<std::pair<int, float>> events;
    std::vector<int> audio;
    void AnimationDone(int slot) override { done.push_back(slot); }
    void AnimationEvent(int slot, float time) override { events.emplace_back(slot, time); }
    void OnAnimationAudio(int kind) override { audio.push_back(kind); }
};

class AnimationSystemTest : public test::AnimationFixture, public ::testing::Test {
protected:
    AnimationSystemTest() {
        std::vector<animwriter::PackAnimation> clips = {Clip("walk"),         Clip("wave", 0.5f),
                                                        Clip("salute", 0.5f), Clip("kneel", 1.0f),
                                                        Clip("aim"),          Clip("nod")};
        // A multi-pose animation needs nine clips, named from _ref00 for the centre to _ref08.
        for (int i = 0; i < 9; ++i) {
            clips.push_back(Clip("stand_ref0" + std::to_string(i)));
            clips.push_back(Clip("look_ref0" + std::to_string(i)));
        }
        Open(clips);
        // Each ap_add line gives the clip first and the trigger alias second: "wave frozen" plays
        // the clip wave when "frozen" is triggered. The next word is true for the entries built
        // from nine reference poses. The 0.5 after wave's play_once asks for an event at half its
        // duration.
        Record("apackage", "soldier",
               "ap_begin soldier\n"
               "ap_add walk walk false 0 loop\n"
               "ap_add wave wave false 0 play_once 0.5\n"
               "ap_add salute salute false 0 play_once\n"
               "ap_add kneel kneel false 0 play_once_hold\n"
               "ap_add aim aim false 0 play_once_blend\n"
               "ap_add stand stand true 0 loop\n"
               "ap_add look look true 0 blended_refpose\n"
               "ap_add nod nod false 0 blended_refpose\n"
               "ap_add wave frozen false 0 freeze_frame_one\n"
               "ap_audio_callback walk run\n"
               "ap_end\n");
        core.SetFrameTime(1.0f);  // past the rate limit's start-up window
        // The sequence keeps ownership, so this pointer dangles once RemoveAnimationSystem has
        // been called.
        system = sequence.AttachAnimationSystem("soldier", packages);
    }

    // Triggers spaced beyond the rate limit.
    bool Trigger(StringRef name, float speed = 1.0f, const BoneTemplate* t = nullptr) {
        // The limit counts triggers within 0.3 s, so a gap of 0.35 s keeps it out of tests that
        // are about something else.
        core.SetFrameTime(0.35f);
        return system->TriggerAnimation(name, speed, t);
    }
    void Run(float seconds, float step = 0.05f) {
        // Time passes in whole steps, so the total is seconds rounded up to a multiple of step.
        // Events and endings are noticed on a step, which makes them up to one step late.
        for (float t = 0; t < seconds; t += step) {
            Step(step);
        }
    }
    // A missing control reads as -1, a value no expected table holds, so it shows up as a failed
    // comparison instead of a null dereference.
    float Weight(const AnimationLoop* loop, int pose) {
        return loop->controls[size_t(pose)] != nullptr ? loop->controls[size_t(pose)]->GetWeight()
                                                       : -1.0f;
    }

    AnimationPackageFactory packages;
    AnimationSystem* system = nullptr;
    Callbacks calls;
};

TEST_F(AnimationSystemTest, ThreeTriggersWithinThreeTenthsRefuseTheFourth) {
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    core.SetFrameTime(0.1f);
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    core.SetFrameTime(0.1f);
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    EXPECT_FALSE(system->TriggerAnimation("salute", 1.0f, nullptr));
    // The clock is now 0.5 s past the first trigger and 0.3 s past the third, so the last three no
    // longer crowd the window.
    core.SetFrameTime(0.3f);
    EXPECT_TRUE(system->TriggerAnimation("wave", 1.0f, nullptr));
    // Clearing the influence clears the ring.
    core.SetFrameTime(0.35f);
    // Three triggers may share one instant; the limit is on their number, not on a minimum gap
    // between them. The trigger at 0.5 s is 0.35 s old here and no longer counts.
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    EXPECT_FALSE(system->TriggerAnimation("salute", 1.0f, nullptr));
    system->ReleaseAllInfluence(false);
    EXPECT_TRUE(system->TriggerAnimation("salute", 1.0f, nullptr));
    // The limit has room after the release, so this refusal comes from the unknown name.
    EXPECT_FALSE(system->TriggerAnimation("nothing", 1.0f, nullptr));
    EXPECT_TRUE(system->HasTrigger("walk"));
    EXPECT_FALSE(system->HasTrigger("nothing"));
}

TEST_F(AnimationSystemTest, ReferencePosesWeighByDirection) {
    ASSERT_TRUE(Trigger("stand"));
    const AnimationLoop* loop = system->GetLoop();
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->multi);
    EXPECT_EQ(loop->controls[2]->GetLayer(), 0.1f);
    EXPECT_EQ(loop->controls[1]->GetLayer(), 0.2f);
    struct Case {
        int32_t x, y;
        float w[9];
    };
    // An offset of 4096 is a full deflection on its axis. For (2048, 2048) both axes are at 0.5,
    // so the corner pose 6 gets 0.5 * 0.5 = 0.25 and its neighbours 5 and 7 get 0.5 * (1 - 0.5) =
    // 0.25 each. The centre, pose 0, stays at 1 and does not give up what the others gain.
    const Case cases[] = {
        {4096, 0, {1, 0, 0, 0, 0, 0, 0, 1, 0}},
        {0, -4096, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {2048, 2048, {1, 0, 0, 0, 0, 0.25f, 0.25f, 0.25f, 0}},
        {-4096, 4096, {1, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(system->ComputeRefPose(c.x, c.y));
        for (int k = 0; k < 9; ++k) {
            EXPECT_FLOAT_EQ(Weight(loop, k), c.w[k]) << c.x << "," << c.y << " pose " << k;
        }
    }
    // A distant sequence acts as (0, 0): the centre alone.
    sequence.SetLodIndex(3);
    // The same call with a full diagonal offset would otherwise give weight to one of the outer
    // poses.
    system->ComputeRefPose(4096, -4096);
    for (int k = 1; k < 9; ++k) {
        EXPECT_EQ(Weight(loop, k), 0.0f) << k;
    }
    EXPECT_EQ(Weight(loop, 0), 1.0f);
}

TEST_F(AnimationSystemTest, OneShotsQueueAndTheLoopReturnsAfterTheLast) {
    ASSERT_TRUE(Trigger("walk"));
    ASSERT_NE(system->GetLoop(), nullptr);
    ASSERT_TRUE(Trigger("wave"));
    EXPECT_EQ(system->GetLoop(), nullptr);  // the loop fades out under it
    ASSERT_NE(system->GetOneShot(), nullptr);
    // A plain play_once waits its turn while another one-shot runs, so the current option is still
    // the wave.
    ASSERT_TRUE(Trigger("salute"));
    EXPECT_EQ(system->GetQueueLength(), 1u);
    EXPECT_EQ(system->GetOneShotOption()->alias, StringRef("wave"));
    // Wave and salute last 0.5 s each, so each Run covers one of them.
    Run(0.5f);
    // The wave ended; the salute runs, the loop still waits.
    EXPECT_EQ(system->GetQueueLength(), 0u);
    ASSERT_NE(system->GetOneShot(), nullptr);
    EXPECT_EQ(system->GetOneShotOption()->alias, StringRef("salute"));
    EXPECT_EQ(system->GetLoop(), nullptr);
    Run(0.5f);
    EXPECT_EQ(system->GetOneShot(), nullptr);
    ASSERT_NE(system->GetLoop(), nullptr);
    EXPECT_EQ(system->GetLoop()->option->alias, StringRef("walk"));
}

TEST_F(AnimationSystemTest, TheLoopNeverReturnsAfterAHoldingOneShot) {
    ASSERT_TRUE(Trigger("walk"));
    ASSERT_TRUE(Trigger("kneel"));
    // Kneel lasts one second, so 1.2 s takes it past its end.
    Run(1.2f);
    EXPECT_EQ(system->GetOneShot(), nullptr);
    EXPECT_EQ(system->GetLoop(), nullptr);
    EXPECT_NE(system->GetLoopOption(), nullptr);  // kept for a later restart
}

TEST_F(AnimationSystemTest, BlendingOneShotsAndTemplatedOnesNeverQueue) {
    Record("bone_templates", "upper", "btc_begin upper\nbtc_bone head 1\nbtc_end\n");
    BoneTemplateFactory templates;
    ASSERT_TRUE(Trigger("wave"));
    ASSERT_TRUE(Trigger("aim"));
    EXPECT_EQ(system->GetQueueLength(), 0u);
    EXPECT_EQ(system->GetOneShotOption()->alias, StringRef("aim"));
    // Salute is a plain play_once, which queues in the test above; here the bone template alone
    // lets it start at once. The single track shows that the template cut the clip down to the
    // head.
    ASSERT_TRUE(Trigger("salute", 1.0f, templates.FindBoneTemplate("upper")));
    EXPECT_EQ(system->GetQueueLength(), 0u);
    EXPECT_EQ(system->GetOneShot()->GetTrackCount(), 1);
}

TEST_F(AnimationSystemTest, RetriggeringTheLoopOnlyChangesItsSpeedBeyondAHundredth) {
    ASSERT_TRUE(Trigger("stand"));
    const AnimationLoop* loop = system->GetLoop();
    // Keeping the control's address and the loop's address shows that a retrigger adjusts the
    // running loop and does not build a new one.
    MeshControl* centre = loop->controls[0];
    // The speeds differ by 0.005, under the threshold of 0.01, so the old speed stays. The later
    // 1.02 differs by 0.02 and has to reach all nine pose controls, or the poses would drift
    // apart.
    ASSERT_TRUE(Trigger("stand", 1.005f));
    EXPECT_EQ(system->GetLoop(), loop);
    EXPECT_EQ(centre->GetSpeed(), 1.0f);
    ASSERT_TRUE(Trigger("stand", 1.02f));
    EXPECT_EQ(system->GetLoop(), loop);
    for (MeshControl* c : loop->controls) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetSpeed(), 1.02f);
    }
}

TEST_F(AnimationSystemTest, SlotsReportTheEndOfTheirAnimationsAndEmptySlotsAtOnce) {
    // Three slots make 0 to 2 the valid range, which is why AnimId(3) fails even with a known
    // alias.
    system->ReserveAnimIndex(3, &calls);
    EXPECT_TRUE(system->AnimId(0, "wave"));
    EXPECT_FALSE(system->AnimId(1, "nothing"));
    EXPECT_FALSE(system->AnimId(3, "wave"));
    core.SetFrameTime(0.35f);
    // An empty slot in range returns false yet still reports done at once, so a caller waiting for
    // the end is not left hanging. Slots 7 and -1 are out of range and report nothing.
    EXPECT_FALSE(system->TriggerAnimation(2, 1.0f, nullptr));
    EXPECT_EQ(calls.done, (std::vector<int>{2}));
    EXPECT_FALSE(system->TriggerAnimation(7, 1.0f, nullptr));
    EXPECT_FALSE(system->TriggerAnimation(-1, 1.0f, nullptr));
    EXPECT_EQ(calls.done.size(), 1u);
    EXPECT_TRUE(system->TriggerAnimation(0, 1.0f, nullptr));
    Run(0.6f);
    // The event at half the duration, then the end.
    ASSERT_EQ(calls.events.size(), 1u);
    EXPECT_EQ(calls.events[0].first, 0);
    // The event is due at 0.5 * 0.5 s = 0.25 s. Steps are 0.05 s, so it may be seen one step late,
    // and the tolerance of 0.06 covers that.
    EXPECT_NEAR(calls.events[0].second, 0.25f, 0.06f);
    EXPECT_EQ(calls.done, (std::vector<int>{2, 0}));
    EXPECT_FLOAT_EQ(system->GetAnimationDuration(0), 0.5f);
    EXPECT_FLOAT_EQ(system->GetAnimationDuration("walk"), 1.0f);
    EXPECT_EQ(system->GetAnimationDuration(1), 0.0f);
}

TEST_F(AnimationSystemTest, AWalkLoopAsksForAFootstepEveryHalfCycle) {
    system->RegisterAudioCallback(&calls);
    ASSERT_TRUE(Trigger("walk"));
    EXPECT_EQ(calls.audio, (std::vector<int>{1}));  // once at the start
    // Eight steps of 0.125 add up to exactly 1.0 in floating point, so the half cycles at 0.5 and
    // 1.0 are both reached. With the call at the start that makes three.
    Run(1.0f, 0.125f);
    EXPECT_EQ(calls.audio.size(), 3u);
}

TEST_F(AnimationSystemTest, SettingATimeShowsThatFrameOnceAndClearsTheChannels) {
    system->ReserveAnimIndex(1, &calls);
    system->AnimId(0, "walk");
    ASSERT_TRUE(Trigger("wave"));
    // A posed time of -1 means that the slot has not been posed; a failed SetAnimationTime leaves
    // it so.
    EXPECT_EQ(system->GetPosedTime(0), -1.0f) << "never posed";
    ASSERT_TRUE(system->SetAnimationTime(0, 0.5f));
    EXPECT_FLOAT_EQ(system->GetPosedTime(0), 0.5f);
    EXPECT_EQ(system->GetPosedTime(1), -1.0f);
    EXPECT_FALSE(system->SetAnimationTime(1, 0.25f)) << "an empty slot";
    EXPECT_EQ(system->GetPosedTime(1), -1.0f);
    EXPECT_FALSE(system->HasInfluence());
    EXPECT_EQ(system->GetOneShot(), nullptr);
    // The pose needs one step to reach the bones; the control is released in that same step.
    Step(0.01f);
    EXPECT_EQ(sequence.GetActiveCount(), 0);  // posed once, then released
    EXPECT_TRUE(sequence.GetBone(0).changed);
}

TEST_F(AnimationSystemTest, DestroyingTheSystemLeavesNoControlCallingIt) {
    // The three triggers fill loop, overlay and one-shot, so the removal has controls of each
    // channel to let go.
    ASSERT_TRUE(Trigger("walk"));
    ASSERT_TRUE(Trigger("look"));
    ASSERT_TRUE(Trigger("wave"));
    ASSERT_NE(system->GetOverlay(), nullptr);
    ASSERT_TRUE(sequence.RemoveAnimationSystem(system));
    system = nullptr;
    // What fades out has no owner; stepping on is safe.
    Run(1.0f);
    EXPECT_EQ(sequence.GetControlsInUse(), 0u);
}

TEST_F(AnimationSystemTest, AnOverlayPlaysOnceOverTheLoopAndGoes) {
    ASSERT_TRUE(Trigger("walk"));
    ASSERT_TRUE(Trigger("look"));
    const AnimationLoop* overlay = system->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    // The centre pose of an overlay sits at layer 1.0 and the outer pose at 1.2, so the outer one
    // blends over the centre.
    EXPECT_EQ(overlay->controls[0]->GetLayer(), 1.0f);
    EXPECT_EQ(overlay->controls[1]->GetLayer(), 1.2f);
    EXPECT_NE(system->GetLoop(), nullptr);  // the overlay leaves the loop alone
    Run(1.5f);
    EXPECT_EQ(system->GetOverlay(), nullptr);
    ASSERT_NE(system->GetLoop(), nullptr);
    EXPECT_EQ(sequence.GetControlsInUse(), 1u);  // the walk alone
}

TEST_F(AnimationSystemTest, AReplacedOverlayFadesOutWithoutItsOwner) {
    ASSERT_TRUE(Trigger("nod"));
    ASSERT_NE(system->GetOverlay(), nullptr);
    // The address is kept because the channel will point to a new control after the retrigger,
    // while this one lives on in the sequence.
    MeshControl* first = system->GetOverlay()->controls[0];
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Trigger("nod"));
    ASSERT_NE(system->GetOverlay(), nullptr);
    ASSERT_NE(system->GetOverlay()->controls[0], first);
    // The old one is still there, fading one layer up, and tells no one.
    ASSERT_EQ(sequence.GetControlsInUse(), 2u);
    EXPECT_TRUE(first->Has(MeshControl::kFadingOut));
    EXPECT_EQ(first->GetOwner(), nullptr);
    // A single overlay control plays at layer 1.0, and fading out lifts it by one.
    EXPECT_EQ(first->GetLayer(), 2.0f);
    Run(1.5f);
    EXPECT_EQ(system->GetOverlay(), nullptr);
    EXPECT_EQ(sequence.GetControlsInUse(), 0u);
}

TEST_F(AnimationSystemTest, FreezeFramePosesOnceAndStopsEverythingElse) {
    ASSERT_TRUE(Trigger("walk"));
    ASSERT_TRUE(Trigger("frozen"));
    EXPECT_EQ(system->GetLoop(), nullptr);
    Step(0.01f);
    // Zero controls after one short step means that the walk was cut off at once; a normal fade
    // would still be running here.
    EXPECT_EQ(sequence.GetControlsInUse(), 0u);
    Run(0.5f);
    EXPECT_EQ(system->GetLoop(), nullptr);  // nothing restarts
}

}  // namespace
}  // namespace engine3d
