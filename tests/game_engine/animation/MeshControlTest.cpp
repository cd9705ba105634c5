/*
 * Exercises single mesh controls on a sequence: how they play, fade, sort by layer, bind to bones
 * and give themselves back. A control is created by clip name, adjusted, then started, which
 * attaches it to the sequence's sorted active list. Stepping advances the attached controls,
 * blends them in layer order and notifies their owners. Being in use and being active are counted
 * separately, since a control may be detached and still be held.
 */
#include "game_engine/animation/MeshControl.h"

#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "game_engine/resources/BoneTemplateFactory.h"

namespace engine3d {
namespace {

using test::RecordingOwner;

class MeshControlTest : public test::AnimationFixture, public ::testing::Test {
protected:
    // Wave drives only the spine and the hand, so bone 0 is left to walk in the blending test.
    MeshControlTest() { Open({Clip("walk"), Clip("wave", 1.0f, {"spine", "hand"})}); }

    // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failure the caller still receives the null pointer.
    MeshControl* Started(StringRef name, E3D_ControllerGone* owner) {
        MeshControl* c = sequence.CreateControl(name, owner, nullptr);
        EXPECT_NE(c, nullptr);
        if (c != nullptr) {
            EXPECT_TRUE(c->Start());
        }
        return c;
    }
};

TEST_F(MeshControlTest, ALoopNotifiesItsOwnerAtHalfAndFullCyclesTwiceAsOftenAtDoubleSpeed) {
    RecordingOwner owner;
    MeshControl* c = Started("walk", &owner);
    ASSERT_TRUE(c->Has(MeshControl::kLooping));
    // Sixteen steps of 0.125 s make two cycles of the one-second clip. The sums are exact in
    // floating point, so the times can be compared for equality. The reported time runs on to 1.5
    // and 2.0 and does not wrap with the cycle.
    for (int i = 0; i < 16; ++i) {
        Step(0.125f);
    }
    ASSERT_EQ(owner.cycles.size(), 4u);
    EXPECT_EQ(owner.cycles[0].time, 0.5f);
    EXPECT_FALSE(owner.cycles[0].full);
    EXPECT_EQ(owner.cycles[1].time, 1.0f);
    EXPECT_TRUE(owner.cycles[1].full);
    EXPECT_EQ(owner.cycles[2].time, 1.5f);
    EXPECT_EQ(owner.cycles[3].time, 2.0f);

    RecordingOwner fast;
    MeshControl* d = Started("walk", &fast);
    d->SetSpeed(2.0f);
    for (int i = 0; i < 8; ++i) {
        Step(0.125f);
    }
    // One second at double speed covers two cycles, hence four notices. The first control ran
    // through the same second at normal speed and gained two, from 4 to 6.
    ASSERT_EQ(fast.cycles.size(), 4u);  // in half the real time
    EXPECT_EQ(owner.cycles.size(), 6u);
}

TEST_F(MeshControlTest, APlayOnceControlFadesFromEightTenthsOneLayerUpAndEndsAtItsDuration) {
    RecordingOwner owner;
    MeshControl* c = sequence.CreateControl("walk", &owner, nullptr);
    ASSERT_NE(c, nullptr);
    c->SetPlayCount(1.0f);
    EXPECT_FALSE(c->Has(MeshControl::kLooping));
    // The fade starts at duration minus fade time: 1.0 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(c->GetFadeOutTime(), 0.2f);
    ASSERT_TRUE(c->Start());
    Step(0.4f);
    EXPECT_FALSE(c->Has(MeshControl::kFadingOut));
    EXPECT_EQ(c->GetLayer(), 1.0f);
    Step(0.4f);
    // Twice 0.4f is exactly 0.8f, so the fade must begin on this very step and not on the next
    // one.
    EXPECT_EQ(c->GetTime(), 0.8f);
    EXPECT_TRUE(c->Has(MeshControl::kFadingOut));
    EXPECT_EQ(c->GetLayer(), 2.0f);
    EXPECT_TRUE(owner.gone.empty());
    Step(0.1f);
    EXPECT_LT(c->GetWeight(), 1.0f);
    EXPECT_TRUE(owner.gone.empty());
    Step(0.1f);
    ASSERT_EQ(owner.gone.size(), 1u);
    // The control has been released by now; its address is only compared, not followed.
    EXPECT_EQ(owner.gone[0], c);
    EXPECT_EQ(sequence.GetControlsInUse(), 0u);
    EXPECT_EQ(sequence.GetActiveCount(), 0);
}

TEST_F(MeshControlTest, AFadeInReachesFullWeightAfterItsTimeInScaledSeconds) {
    MeshControl* c = Started("walk", nullptr);
    EXPECT_EQ(c->GetWeight(), 0.0f);
    // The fade-in lasts 0.1 s of the control's own time, so 0.05 s gives half the weight. At speed
    // 2 the same step counts as 0.1 s and completes it.
    Step(0.05f);
    EXPECT_NEAR(c->GetWeight(), 0.5f, 1e-5f);
    Step(0.05f);
    EXPECT_EQ(c->GetWeight(), 1.0f);

    MeshControl* d = Started("walk", nullptr);
    d->SetSpeed(2.0f);
    Step(0.05f);
    EXPECT_EQ(d->GetWeight(), 1.0f);
}

TEST_F(MeshControlTest, WeightsClampAndATinyWeightDetachesWithoutReleasing) {
    MeshControl* c = Started("walk", nullptr);
    // SetWeight takes the weight and then the time to jump to. Weights are capped at 2, so 3
    // becomes 2.
    EXPECT_TRUE(c->SetWeight(3.0f, 0.25f));
    EXPECT_EQ(c->GetWeight(), 2.0f);
    EXPECT_EQ(c->GetTargetWeight(), 2.0f);
    EXPECT_EQ(c->GetTime(), 0.25f);
    // A weight of 0.004 counts as nothing and takes the control off the active list, but it keeps
    // its bones and its place in the pool. Time 1.5 in a one-second clip is 0.5 into the cycle.
    EXPECT_TRUE(c->SetWeight(0.004f, 1.5f));
    EXPECT_EQ(c->GetCycleTime(), 0.5f);
    EXPECT_FALSE(c->Has(MeshControl::kAttached));
    EXPECT_EQ(sequence.GetActiveCount(), 0);
    EXPECT_TRUE(c->Has(MeshControl::kBound));
    EXPECT_EQ(sequence.GetControlsInUse(), 1u);
    // Raising the weight again attaches the control without another Start.
    c->SetWeight(0.5f, 0.0f);
    EXPECT_EQ(sequence.GetActiveCount(), 1);
}

TEST_F(MeshControlTest, ControlsSortByLayerAndTheSeventeenthCannotStart) {
    std::vector<MeshControl*> made;
    for (int i = 0; i < 16; ++i) {
        MeshControl* c = sequence.CreateControl("walk", nullptr, nullptr);
        ASSERT_NE(c, nullptr);
        // The layer is set before Start because the place in the list is chosen on attaching.
        c->SetLayer(float(i % 3));
        ASSERT_TRUE(c->Start());
        made.push_back(c);
    }
    for (int i = 1; i < sequence.GetActiveCount(); ++i) {
        EXPECT_LE(sequence.GetActive(i - 1)->GetLayer(), sequence.GetActive(i)->GetLayer());
    }
    // Equal layers keep their order of arrival.
    EXPECT_EQ(sequence.GetActive(0), made[0]);
    // Layers repeat 0, 1, 2, so layer 0 holds controls 0, 3, 6 and so on, and made[3] comes
    // second.
    EXPECT_EQ(sequence.GetActive(1), made[3]);
    RecordingOwner owner;
    MeshControl* extra = sequence.CreateControl("walk", &owner, nullptr);
    ASSERT_NE(extra, nullptr);
    // Creating the seventeenth succeeds; it is Start that finds the list full. It then releases
    // the control and tells the owner, so extra must not be used afterwards.
    EXPECT_FALSE(extra->Start());
    EXPECT_EQ(owner.gone.size(), 1u);  // released
    EXPECT_EQ(sequence.GetControlsInUse(), 16u);
}

TEST_F(MeshControlTest, AControlOfTwoHundredTracksAppliesEveryOne) {
    std::vector<std::string> names;
    std::vector<StringRef> bones;
    for (int i = 0; i < 200; ++i) {
        names.push_back("bone" + std::to_string(i));
        bones.push_back(InternName(names.back().c_str()));
    }
    Open({Clip("crowd", 1.0f, names)});
    // Tracks bind to bones by name, so the skeleton has to be replaced before the control is
    // created.
    sequence.SetBones(bones);
    MeshControl* c = Started("crowd", nullptr);
    ASSERT_EQ(c->GetTrackCount(), 200);
    // Full weight at once skips the fade-in, which would weaken the sampled positions.
    c->SetWeight(1.0f, 0.0f);
    Step(0.25f);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(sequence.GetBone(i).changed) << i;
        EXPECT_GT(sequence.GetBone(i).pose.position.x, 1.0f) << i;
    }
}

TEST_F(MeshControlTest, MissingAnimationsAndUnmatchedSkeletonsGiveNoControl) {
    EXPECT_EQ(sequence.CreateControl("absent", nullptr, nullptr), nullptr);
    // The clip exists this time, but none of its tracks matches a bone of the skeleton.
    Open({Clip("tail", 1.0f, {"tail"})});
    EXPECT_EQ(sequence.CreateControl("tail", nullptr, nullptr), nullptr);
    EXPECT_EQ(sequence.GetControlsInUse(), 0u);
}

TEST_F(MeshControlTest, ABoneTemplateBindsOnlyItsBonesWithItsWeights) {
    Record("bone_templates", "upper",
           "btc_begin upper\nbtc_bone spine 0.5\nbtc_bone hand 1\nbtc_end\n");
    BoneTemplateFactory templates;
    const BoneTemplate* upper = templates.FindBoneTemplate("upper");
    ASSERT_NE(upper, nullptr);
    MeshControl* c = sequence.CreateControl("walk", nullptr, upper);
    ASSERT_NE(c, nullptr);
    // The template names spine and hand while walk has no hand track, so only the spine is bound,
    // with the template's weight.
    ASSERT_EQ(c->GetTrackCount(), 1);
    EXPECT_EQ(c->GetTracks()[0].bone, 1);  // spine
    EXPECT_EQ(c->GetTracks()[0].weight, 0.5f);
    MeshControl* all = sequence.CreateControl("walk", nullptr, nullptr);
    ASSERT_EQ(all->GetTrackCount(), 3);
    EXPECT_EQ(all->GetTracks()[2].weight, 1.0f);
}

TEST_F(MeshControlTest, LaterControlsBlendOverEarlierOnesInTheSameStep) {
    MeshControl* base = Started("walk", nullptr);
    base->SetWeight(1.0f, 0.0f);
    MeshControl* over = Started("wave", nullptr);
    over->SetLayer(2.0f);
    // Changing the layer of a started control does not move it in the list; detaching and
    // attaching sorts it in again.
    sequence.DetachControl(over);
    sequence.AttachControl(over);
    over->SetWeight(0.5f, 0.0f);
    Step(0.25f);  // the same curve on every bone; wave also drives the spine
    const float x = sequence.GetBone(0).pose.position.x;
    EXPECT_GT(x, 1.0f);
    EXPECT_NEAR(sequence.GetBone(1).pose.position.x, x, 1e-5f);
    // The blend of equal samples stays the sample; a different rotation
    // blends along the shorter arc.
    EXPECT_NEAR(sequence.GetBone(1).pose.rotation.w, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine3d
