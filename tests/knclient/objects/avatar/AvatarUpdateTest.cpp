// The avatar's per-frame update: crouch height, jets, the bail-out landing,
// the player's pending mount and the glide of the charging states.
#include <cmath>

#include "AvatarTestSupport.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::CodeCounter;

// Runs the avatar's Update by hand with chosen frame lengths, after putting the soldier into one
// state through its state bits, flags or seat. The results are read from the avatar and its body,
// from the fixture's command queue and from the avatar's timed events. Events fall due when the
// clock is advanced and the event manager updated, which Update alone does not stand in for. The
// second fixture skips Update and calls the contact handlers directly.
class AvatarUpdateTest : public AvatarFixture {};

TEST_F(AvatarUpdateTest, CrouchingReachesItsHeightInOneLongFrame) {
    ClientAvatar* avatar = MakeSoldier(200);
    ASSERT_NE(avatar, nullptr);
    avatar->GetStateBits().Set(ClientAvatar::kBitCrouching);
    (void)avatar->Update(0.4f);
    // From 0 the blend has reached its lower end of -0.5 after 0.4 seconds, and the crouching bit
    // is dropped with it.
    EXPECT_FLOAT_EQ(avatar->Body().GetCrouchBlend(), -0.5f);
    EXPECT_FLOAT_EQ(avatar->Body().GetCrouchBlend() + 1.3f, 0.8f) << "the body's height";
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitCrouching));
    avatar->GetStateBits().Set(ClientAvatar::kBitStandingUp);
    (void)avatar->Update(0.2f);
    // Standing up gains 0.25 in 0.2 seconds, a rate of 1.25 a second: -0.5 becomes -0.25 here and
    // 0 after the next frame of the same length.
    EXPECT_FLOAT_EQ(avatar->Body().GetCrouchBlend(), -0.25f);
    (void)avatar->Update(0.2f);
    // Compared exactly, since the blend has to end on 0 itself and not merely close to it.
    EXPECT_EQ(avatar->Body().GetCrouchBlend(), 0.0f);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitStandingUp));
}

TEST_F(AvatarUpdateTest, JetsGoOffWithNoEnergyLeftInTheAir) {
    const struct {
        float energy;
        bool on;
    } rows[] = {{0.0f, false}, {0.01f, true}};
    // A new soldier for each row keeps the flags and energy of one row out of the next.
    uint16_t guid = 201;
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakeSoldier(guid++);
        ASSERT_NE(avatar, nullptr);
        Avatar& shared = *avatar->GetAvatar();
        avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        shared.AssignFlag(GameObject::kFlagForcedStale, true);
        shared.AssignAvatarFlag(Avatar::kJumpThrust, true);
        shared.SetCapacitor(row.energy);
        // The counter has to be in place before Update, because the notice is sent during that
        // frame. An empty capacitor gives one notice and clears the thrust flag; 0.01 left gives
        // none and keeps the flag.
        CodeCounter jetsOff(shared, Avatar_JumpThrustEnded);
        (void)avatar->Update(0.016f);
        EXPECT_EQ(shared.TestAvatarFlag(Avatar::kJumpThrust), row.on) << row.energy;
        EXPECT_EQ(jetsOff.count, row.on ? 0 : 1) << "code 122";
    }
}

TEST_F(AvatarUpdateTest, ABailOutLandingPlaysItsAnimationAndEffect) {
    ClientAvatar* avatar = MakeSoldier(203, Vector3d(5.0f, 6.0f, 7.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->GetStateBits().Set(ClientAvatar::kBitBailFall);
    avatar->Body().SetFallState(1);
    (void)avatar->Update(0.016f);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), 148);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 148);
    EXPECT_EQ(avatar->Body().GetFallState(), 2);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitBailFall));
    bool found = false;
    // The queue may hold other creations too, so the effect is searched for by name. Its y of 6 is
    // the soldier's own, which shows that it is placed where he landed.
    for (size_t i = 0; i < queue.GetCreationCount(); ++i) {
        if (std::string(queue.GetCreation(i).name.c_str()) == "bailout_landing_effect") {
            found = true;
            EXPECT_FLOAT_EQ(queue.GetCreation(i).position.y, 6.0f);
        }
    }
    EXPECT_TRUE(found);
    bool scheduled = false;
    for (const TimedEvent* event : avatar->events) {
        scheduled |= event->type == ClientAvatar::kEventStep &&
                     event->userValue == ClientAvatar::kStepBailLanded;
    }
    EXPECT_TRUE(scheduled) << "timed event 6 with data 32";
}

// The landing's own animation holds the body until its end; then the
// body is free for the base animations again.
TEST_F(AvatarUpdateTest, ABailOutLandingLetsGoOfTheBodyWhenItsAnimationEnds) {
    ClientAvatar* avatar = MakeSoldier(206);
    ASSERT_NE(avatar, nullptr);
    avatar->GetStateBits().Set(ClientAvatar::kBitBailFall);
    avatar->Body().SetFallState(1);
    (void)avatar->Update(0.016f);
    ASSERT_EQ(avatar->Body().GetFullBodyAnimation(), 148);
    // With this fixture's soldier, one millisecond is enough for the animation's end to fall due.
    // The value -1 stands for a body that no full-body animation holds.
    clock.Advance(1);
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), -1);
}

TEST_F(AvatarUpdateTest, ADeadBailerLandsWithoutAnimation) {
    ClientAvatar* avatar = MakeSoldier(204);
    ASSERT_NE(avatar, nullptr);
    avatar->GetStateBits().Set(ClientAvatar::kBitBailFall);
    // The destroyed flag takes the animation away but not the landing itself: the fall state still
    // moves on to 2.
    avatar->GetAvatar()->AssignFlag(GameObject::kFlagDestroyed, true);
    (void)avatar->Update(0.016f);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), -1);
    EXPECT_EQ(avatar->Body().GetFallState(), 2);
}

TEST_F(AvatarUpdateTest, APendingMountGoesToTheSessionAndEndsTheUpdate) {
    ClientAvatar* avatar = MakeSoldier(205);
    ASSERT_NE(avatar, nullptr);
    game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
    // The fading bit is a probe. Had Update gone on past the mount, 0.1 seconds of fading would
    // have changed the alpha, so an unchanged value shows that it returned early.
    avatar->GetStateBits().Set(ClientAvatar::kBitFadingOut);
    avatar->Seat().RequestMount(300, 2);
    const float alpha = avatar->GetAlphaScale();
    (void)avatar->Update(0.1f);
    EXPECT_FALSE(avatar->Seat().HasPendingMount());
    EXPECT_EQ(avatar->GetAlphaScale(), alpha) << "the fade after the mount did not run";
}

TEST_F(AvatarUpdateTest, AGlideOfNoLengthIsAtItsEnd) {
    const Vector3d from(0.0f, 0.0f, 0.0f);
    const Vector3d to(10.0f, 20.0f, 30.0f);
    // A glide whose start and end are equal has no length to divide by and has to give the target.
    // Half way, at 1500 of 1000 to 2000, x is 10 * 0.5 = 5. Times outside the span are held to its
    // ends; for 900 an unsigned now - start would wrap round to a huge value, so the start must
    // win before that.
    const struct {
        uint32_t start, end, now;
        float x;
    } rows[] = {{1000, 1000, 1000, 10.0f},
                {1000, 2000, 1500, 5.0f},
                {1000, 2000, 2500, 10.0f},
                {1000, 2000, 900, 0.0f}};
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(AvatarBody::GlidePosition(from, to, row.start, row.end, row.now).x, row.x)
            << row.start << " " << row.end << " " << row.now;
    }
}

TEST_F(AvatarUpdateTest, FadingOutAndBackIn) {
    ClientAvatar* avatar = MakeSoldier(206);
    ASSERT_NE(avatar, nullptr);
    avatar->GetStateBits().Set(ClientAvatar::kBitFadingOut);
    (void)avatar->Update(0.5f);
    EXPECT_FLOAT_EQ(avatar->GetAlphaScale(), 0.25f);
    avatar->GetStateBits().Clear(ClientAvatar::kBitFadingOut);
    avatar->SetAlphaScale(0.995f);
    (void)avatar->Update(0.1f);
    EXPECT_FLOAT_EQ(avatar->GetAlphaScale(), 0.995f) << "not below 0.99: left alone";
}

}  // namespace

namespace {

class AvatarFeetTest : public avatartest::AvatarFixture {};

TEST_F(AvatarFeetTest, FeetOnAnObjectPlayTheDueLandingOnce) {
    ClientAvatar* avatar = MakeSoldier(160);
    ASSERT_NE(avatar, nullptr);
    GameObject* jeep = Make("jeep", 161);
    ASSERT_NE(jeep, nullptr);
    const StringRef feet = InternName("feet");
    const Vector3d up(0.0f, 0.0f, 1.0f);
    avatar->GetStateBits().Set(ClientAvatar::kBitLandingSoundDue);
    // Another part touching does nothing.
    avatar->OnObjectContact(Client(jeep), true, Vector3d(), up, Vector3d(), 0, 0,
                            InternName("torso"), StringRef(), 0, 0);
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitLandingSoundDue));
    const size_t before = queue.GetSoundCount();
    // The first contact plays the sound and clears the due bit; the second finds the bit clear and
    // adds nothing, so the count rises by one over both.
    for (int i = 0; i < 2; ++i) {
        avatar->OnObjectContact(Client(jeep), true, Vector3d(), up, Vector3d(), 0, 0, feet,
                                StringRef(), 0, 0);
    }
    EXPECT_EQ(queue.GetSoundCount(), before + 1);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitLandingSoundDue));
    // The world under the feet has no object: a due landing waits.
    avatar->GetStateBits().Set(ClientAvatar::kBitLandingSoundDue);
    avatar->OnWorldContact(feet, 0, true, Vector3d(), Vector3d(), up, Vector3d(), 0);
    EXPECT_EQ(queue.GetSoundCount(), before + 1);
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitLandingSoundDue));
}

TEST_F(AvatarFeetTest, WalkableGroundIsSteeperThanTheSlopeLimitsSine) {
    ClientAvatar* avatar = MakeSoldier(162);
    ASSERT_NE(avatar, nullptr);
    const StringRef feet = InternName("feet");
    // The soldier's slope limit is 45 degrees: sine 0.7071.
    const struct {
        // This is the upward part of the contact's normal, so a larger value means flatter ground.
        // 0.72 lies above the limit of 0.7071 and can be walked on, 0.70 lies below it, and -1.0,
        // a face that points down, shows that the sign counts.
        float z;
        bool walkable;
    } rows[] = {{1.0f, true}, {0.72f, true}, {0.70f, false}, {-1.0f, false}};
    for (const auto& row : rows) {
        // The walkable bit outlives a later steep contact, so without this the true result of the
        // 0.72 row would carry over into the 0.70 row.
        avatar->Motion().ClearLandingBits();
        // The x part is worked out from z to keep the normal at length 1: for z = 0.72 it is the
        // root of 1 - 0.5184, about 0.694.
        avatar->OnWorldContact(feet, 0, true, Vector3d(), Vector3d(),
                               Vector3d(std::sqrt(1.0f - row.z * row.z), 0.0f, row.z), Vector3d(),
                               0);
        EXPECT_EQ(avatar->GetStateBits().Test(ClientAvatar::kBitWalkableContact), row.walkable)
            << row.z;
    }
    // A steep contact after a walkable one in the same frame keeps it.
    avatar->OnWorldContact(feet, 0, true, Vector3d(), Vector3d(), Vector3d(0.0f, 0.0f, 1.0f),
                           Vector3d(), 0);
    avatar->OnWorldContact(feet, 0, true, Vector3d(), Vector3d(), Vector3d(1.0f, 0.0f, 0.0f),
                           Vector3d(), 0);
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitWalkableContact));
}

}  // namespace
