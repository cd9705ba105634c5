// Deployed explosives: distance fading, the mine's deploy animation and
// sound, and its detonation and dud effects.
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "knclient/objects/weapons/ClientExplosive.h"

using mapobjtest::MapObjectFixture;

namespace {

// Objects made from the records below are rendered, updated or sent action codes directly, and the
// tests then read the alpha applied to them, the frame's queue and the flags of the shared object.
// Boomers serve for the distance fade, which depends on the eye position in the render context.
// Mines queue their deploy requests from Update and their effects from HandleAction. The queue
// keeps its requests within a test, so later counts include the earlier ones.
class ExplosivesTest : public MapObjectFixture {
protected:
    ExplosivesTest()
        : MapObjectFixture({
              {"ranged_boomer",
               {{"type", "boomer"}, {"meshsequence", "crate_mesh"}, {"render_range", "100"}}},
              {"plain_boomer", {{"type", "boomer"}, {"meshsequence", "crate_mesh"}}},
              {"he_mine",
               {{"type", "he_mine"},
                {"meshsequence", "crate_mesh"},
                {"effect_detonate", "he_mine_explode"},
                {"soundkey_deployed", "mine_deploy.wav 0.7 20"}}},
              {"bare_mine", {{"type", "he_mine"}, {"meshsequence", "none"}}},
          }) {}
};

TEST_F(ExplosivesTest, AlphaFadesInSquaredDistanceToTheRenderRange) {
    struct Row {
        float d;
        int32_t alpha;
    } rows[] = {{100.0f, 0}, {50.0f, 255}, {80.0f, 184}, {0.0f, 255}, {70.0f, 255}};
    for (const Row& row : rows) {
        // The distance goes in squared, the range does not.
        EXPECT_EQ(ClientExplosive::AlphaAt(row.d * row.d, 100.0f), row.alpha) << row.d;
    }
}

TEST_F(ExplosivesTest, BeyondTheRangeItCountsAsDrawnButIsNotDrawn) {
    auto* boomer = dynamic_cast<ClientBoomer*>(Client(Make("ranged_boomer", 80)));
    ASSERT_NE(boomer, nullptr);
    ClientRenderContext context;
    context.eye = Vector3d(80.0f, 0.0f, 0.0f);
    boomer->Render(context);
    EXPECT_TRUE(boomer->TestFlag(ClientObjectFlags::kDrawn));
    EXPECT_EQ(boomer->GetAppliedAlpha(), 184);
    // At exactly the range it is still drawn, at alpha 0.
    context.eye = Vector3d(100.0f, 0.0f, 0.0f);
    boomer->Render(context);
    EXPECT_EQ(boomer->GetAppliedAlpha(), 0);
    // Back to 184 before stepping out of range, so that an alpha left alone can be told from the 0
    // just applied.
    context.eye = Vector3d(80.0f, 0.0f, 0.0f);
    boomer->Render(context);
    EXPECT_EQ(boomer->GetAppliedAlpha(), 184);
    context.eye = Vector3d(100.1f, 0.0f, 0.0f);
    // The earlier draws set this flag and the time of last touch. Clearing the one and moving the
    // clock on shows that the next call renews both.
    boomer->GetFlags().Clear(ClientObjectFlags::kDrawn);
    clock.Advance(500);
    boomer->Render(context);
    EXPECT_TRUE(boomer->TestFlag(ClientObjectFlags::kDrawn)) << "counted as drawn";
    EXPECT_EQ(boomer->GetLastTouched(), clock.Now());
    EXPECT_EQ(boomer->GetAppliedAlpha(), 184) << "not drawn: the alpha stays";
}

// Without a render_range key there is no distance fade, even at 5000.
TEST_F(ExplosivesTest, TheDefaultRangeLeavesTheBaseAlpha) {
    auto* boomer = dynamic_cast<ClientBoomer*>(Client(Make("plain_boomer", 81)));
    ASSERT_NE(boomer, nullptr);
    ClientRenderContext context;
    context.eye = Vector3d(5000.0f, 0.0f, 0.0f);
    boomer->Render(context);
    EXPECT_EQ(boomer->GetAppliedAlpha(), 255);
}

TEST_F(ExplosivesTest, TheFirstUpdateDeploysOnce) {
    // The mine binds the package of its mesh (no animation package named).
    Package("crate_mesh");
    // The package has to exist before the mine is made, since the animation system is already
    // checked before the first Update.
    auto* mine = dynamic_cast<ClientHEMine*>(Client(Make("he_mine", 82, Vector3d(1, 2, 3))));
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->GetAnimationSystem().IsNull());
    (void)mine->Update(0.1f);
    (void)mine->Update(0.1f);
    // Two updates, but one animation and one sound: the deployment must not repeat.
    ASSERT_EQ(queue.GetAnimationCount(), 1u);
    EXPECT_STREQ(queue.GetAnimation(0).name.c_str(), "deploy");
    EXPECT_EQ(queue.GetAnimation(0).index, AnimationRequest::kByName);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    // The sound key holds three parts, the file, the volume 0.7 and the range 20, and the sound is
    // placed where the mine stands.
    const SoundRequest& sound = queue.GetSound(0);
    EXPECT_STREQ(sound.name.c_str(), "mine_deploy.wav");
    EXPECT_EQ(sound.playFlags, 65u);
    EXPECT_FLOAT_EQ(sound.volume, 0.7f);
    EXPECT_FLOAT_EQ(sound.range, 20.0f);
    EXPECT_FLOAT_EQ(sound.position.z, 3.0f);
}

TEST_F(ExplosivesTest, AMineWithoutAMeshStillSoundsItsDeployment) {
    objects.AddRecords(
        {{"quiet_mine",
          {{"type", "he_mine"}, {"meshsequence", "none"}, {"soundkey_deployed", "click.wav"}}}});
    // With the mesh set to "none" there is no animation system to play on, and the sound must not
    // depend on it.
    auto* mine = dynamic_cast<ClientHEMine*>(Client(Make("quiet_mine", 83)));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->GetAnimationSystem().IsNull());
    (void)mine->Update(0.1f);
    EXPECT_EQ(queue.GetAnimationCount(), 0u);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_STREQ(queue.GetSound(0).name.c_str(), "click.wav");
}

TEST_F(ExplosivesTest, DetonationAndDudMarkTheMineDestroyed) {
    GameObject* shared = Make("he_mine", 84, Vector3d(7, 8, 9));
    auto* mine = dynamic_cast<ClientHEMine*>(Client(shared));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->HandleAction(ClientHEMine::kActionDetonate));
    ASSERT_EQ(queue.GetCreationCount(), 1u);
    EXPECT_STREQ(queue.GetCreation(0).name.c_str(), "he_mine_explode");
    EXPECT_FLOAT_EQ(queue.GetCreation(0).position.y, 8.0f);
    // The mark is set on the shared object, though the action went to the client one.
    EXPECT_TRUE(shared->TestFlag(GameObject::kFlagDestroyedSubState));
    // No dud effect: nothing queued, still marked.
    GameObject* other = Make("he_mine", 85);
    EXPECT_TRUE(Client(other)->HandleAction(ClientHEMine::kActionDud));
    // Still the one creation queued by the first mine's detonation.
    EXPECT_EQ(queue.GetCreationCount(), 1u);
    EXPECT_TRUE(other->TestFlag(GameObject::kFlagDestroyedSubState));
    // Other codes go to the base, which knows none of 21 and answers 20 as
    // its own action, with no effect and no destruction.
    EXPECT_FALSE(Client(other)->HandleAction(21));
    // A fresh mine, because the other two are already marked and could not show that code 20
    // leaves the flag alone.
    GameObject* third = Make("he_mine", 86);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(Client(third)->HandleAction(20));
    EXPECT_EQ(queue.GetCreationCount(), 1u);
    EXPECT_FALSE(third->TestFlag(GameObject::kFlagDestroyedSubState));
}

}  // namespace
