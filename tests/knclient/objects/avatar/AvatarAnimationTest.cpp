// The body's animation table and the base-animation selector.
#include <array>

#include "AvatarTestSupport.h"

namespace {

using avatartest::AvatarFixture;

class AvatarAnimationTest : public AvatarFixture {
protected:
    // A local soldier at rest with the move keys given.
    ClientAvatar* Mover(uint16_t guid, uint32_t keys, int32_t exosuit = 0) {
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), exosuit);
        if (avatar != nullptr) {
            // This flag makes him the local soldier: UpdateBaseAnimation picks again for him even
            // when no time has passed, while a soldier without it waits for a period to fill.
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            avatar->Body().SetMoveFlags(keys);
        }
        return avatar;
    }
};

TEST_F(AvatarAnimationTest, TheTableIsSpelledAsTheContentNamesIt) {
    const struct {
        int32_t index;
        const char* name;
    } rows[] = {
        {12, "base_charge"},
        {116, "emote_base_salute"},
        {117, "base"},
        {147, "r_bail_idle"},
        {148, "r_bail_land"},
        {150, "rifle"},
        {258, "mini_chaingun"},
        {284, "lockdown"},
        {333, "death01_rifle_couch"},
        {352, "gettinghit_back"},
        {354, "pain01_pistol_crouch"},
        {369, "low_adv_ace_plant_03"},
        {384, "crouchforward_sword"},
        {408, "sword_run_fire3"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(AvatarBody::GetAnimationName(row.index).c_str(), row.name) << row.index;
    }
    // Slots without a name, a negative index and 409, one past the last row named above, must all
    // give a null name.
    for (int32_t unbound : {0, 9, 11, 353, 409, -1}) {
        EXPECT_TRUE(AvatarBody::GetAnimationName(unbound).IsNull()) << unbound;
    }
}

TEST_F(AvatarAnimationTest, GripFamiliesFollowTheNameRule) {
    // Rifle (grip 2) takes 117 to 150 and 124 to 157, an offset of 33. 125 has no rifle row and
    // keeps its index, so from 126 on the offset is 32: 126 goes to 158 and 146 to 178. Grip 4
    // takes 117 to 258, but 118 to 223 in the grip 3 family. Sword (grip 5) still maps 143, while
    // 144 and 146 stay as they are.
    const struct {
        int32_t index, grip, mapped;
    } rows[] = {
        {117, 2, 150}, {124, 2, 157}, {126, 2, 158}, {146, 2, 178}, {125, 2, 125},
        {117, 1, 186}, {146, 1, 214}, {117, 3, 222}, {146, 3, 250}, {117, 4, 258},
        {118, 4, 223}, {117, 5, 370}, {132, 5, 384}, {143, 5, 395}, {144, 5, 144},
        {146, 5, 146}, {149, 2, 149}, {116, 2, 116}, {120, 0, 120},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AvatarBody::MapToGrip(row.index, row.grip), row.mapped)
            << row.index << " grip " << row.grip;
        // The mapped name is the base name with the grip word in its place.
        if (row.mapped != row.index && row.grip != 4) {
            // Indexed by grip. The words for 0 and 4 are empty because neither is looked up: the
            // grip 0 row maps to itself and grip 4 is left out by the condition above.
            static const char* const kWords[] = {"", "pistol", "rifle", "low", "", "sword"};
            std::string expected = AvatarBody::GetAnimationName(row.index).c_str();
            const size_t at = expected.find("base");
            ASSERT_NE(at, std::string::npos);
            expected.replace(at, 4, kWords[row.grip]);
            EXPECT_EQ(std::string(AvatarBody::GetAnimationName(row.mapped).c_str()), expected);
        }
    }
}

TEST_F(AvatarAnimationTest, LocomotionRowsByKeysAndStance) {
    constexpr uint32_t F = 0x1, B = 0x2, L = 0x4, R = 0x10;
    // Speed splits the forward key into 119 at 1 and 122 at 6. Opposite keys cancel, so F with B
    // gives 117, the same as no keys. Crouching moves the resting row from 117 to 118 and forward
    // from 119 to 132.
    const struct {
        uint32_t keys;
        bool crouched;
        float speed;
        int32_t expected;
    } rows[] = {
        {0, false, 0.0f, 117},     {F, false, 1.0f, 119},     {F, false, 6.0f, 122},
        {F | L, false, 1.0f, 120}, {F | R, false, 6.0f, 124}, {R, false, 6.0f, 143},
        {L, false, 1.0f, 140},     {B, false, 1.0f, 126},     {B | R, false, 6.0f, 131},
        {F | B, false, 0.0f, 117}, {F, true, 1.0f, 132},      {B | L, true, 1.0f, 136},
        {0, true, 0.0f, 118},
    };
    uint16_t guid = 120;
    for (const auto& row : rows) {
        ClientAvatar* avatar = Mover(guid++, row.keys);
        ASSERT_NE(avatar, nullptr);
        avatar->GetAvatar()->AssignAvatarFlag(Avatar::kCrouched, row.crouched);
        avatar->Body().SetMoveSpeed(row.speed);
        avatar->Body().UpdateBaseAnimation(0.0f);
        EXPECT_EQ(avatar->Body().GetBaseAnimation(), row.expected)
            << "keys " << row.keys << " crouched " << row.crouched << " speed " << row.speed;
    }
}

TEST_F(AvatarAnimationTest, AHeavySuitNeverRuns) {
    ClientAvatar* heavy = Mover(140, 0x1, 2);
    ASSERT_NE(heavy, nullptr);
    // 100 is far above the 6 at which suit 0 already runs, yet suit 2 stays on 119, the forward
    // row for speed 1.
    heavy->Body().SetMoveSpeed(100.0f);
    heavy->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(heavy->Body().GetBaseAnimation(), 119);
}

TEST_F(AvatarAnimationTest, TheAimIsClampedToAQuarterTurnAndSentOnce) {
    ClientAvatar* avatar = Mover(141, 0);
    ASSERT_NE(avatar, nullptr);
    // A full turn is 16384, so a quarter is 4096. The yaw of 5000 is cut to 4096; the pitch
    // changes sign, so -6000 counts as 6000 and is cut to 4096 as well.
    avatar->GetAvatar()->SetViewOrientation(0, 5000, -6000);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetAimPitch(), 4096);
    EXPECT_EQ(avatar->Body().GetAimYaw(), 4096);
    avatar->GetAvatar()->SetViewOrientation(0, -100, 200);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetAimPitch(), -200);
    EXPECT_EQ(avatar->Body().GetAimYaw(), -100);
}

TEST_F(AvatarAnimationTest, ARemoteSoldierPicksTenTimesASecond) {
    ClientAvatar* avatar = MakeSoldier(142);
    ASSERT_NE(avatar, nullptr);
    avatar->Body().UpdateBaseAnimation(0.0f);  // the first pick is at once
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 117);
    avatar->Body().SetMoveFlags(0x1);
    avatar->Body().SetMoveSpeed(1.0f);
    // Elapsed time adds up across calls: after 0.05 the old pick stands although keys and speed
    // have changed, and the second 0.05 fills the 0.1 s period.
    avatar->Body().UpdateBaseAnimation(0.05f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 117) << "0.05 s is not yet a period";
    avatar->Body().UpdateBaseAnimation(0.05f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 119);
}

TEST_F(AvatarAnimationTest, AutorunAndAnchoring) {
    ClientAvatar* avatar = Mover(143, 0);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    shared.AssignAvatarFlag(Avatar::kAutorun, true);
    avatar->SetVelocityVector(Vector3d(0.05f, 0.0f, 0.0f));
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 117);
    shared.AssignAvatarFlag(Avatar::kAutorun, false);
    shared.AssignAvatarFlag(Avatar::kAnchored, true);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 284);
    // kAnchored is still set here; leaving takes precedence and brings back the resting row.
    shared.AssignAvatarFlag(Avatar::kLeavingAnchored, true);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 117);
}

TEST_F(AvatarAnimationTest, UsingSomethingHoldsTheBodyOnTheIdleSlot) {
    ClientAvatar* avatar = Mover(144, 0x1);
    ASSERT_NE(avatar, nullptr);
    // The forward key is held, yet the interaction bit wins and puts the body on slot 0, which has
    // no animation name.
    avatar->GetStateBits().Set(ClientAvatar::kBitInteraction);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 0);
    // Anchoring still wins over the use.
    avatar->GetAvatar()->AssignAvatarFlag(Avatar::kAnchored, true);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_EQ(avatar->Body().GetBaseAnimation(), 284);
    avatar->GetAvatar()->AssignAvatarFlag(Avatar::kAnchored, false);
    avatar->GetStateBits().Clear(ClientAvatar::kBitInteraction);
    avatar->Body().UpdateBaseAnimation(0.0f);
    EXPECT_NE(avatar->Body().GetBaseAnimation(), 0);
}

// The pair is forward and right, each -1, 0 or 1. For (4, -4) the speed is about 5.66 and both
// components exceed half of it, 2.83, hence {1, 1}. For (0.1, 0) the component rule alone would
// say forward, but the speed is below the 0.25 passed in, so there is no direction.
TEST_F(AvatarAnimationTest, MoveDirectionCountsComponentsAboveHalfTheSpeed) {
    // Facing +x (yaw 0); counter-clockwise positive, so -y is to the right.
    const struct {
        Vector3d v;
        std::array<int32_t, 2> direction;
    } rows[] = {
        {Vector3d(5, 0, 0), {1, 0}},  {Vector3d(-5, 0, 0), {-1, 0}}, {Vector3d(0, -5, 0), {0, 1}},
        {Vector3d(0, 5, 0), {0, -1}}, {Vector3d(4, -4, 0), {1, 1}},  {Vector3d(0.1f, 0, 0), {0, 0}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AvatarBody::GetMoveDirection(row.v, 0, 0.25f), row.direction)
            << row.v.x << "," << row.v.y;
    }
}

TEST_F(AvatarAnimationTest, RemoteMoveKeysComeFromTheVelocity) {
    ClientAvatar* avatar = MakeSoldier(144);
    ASSERT_NE(avatar, nullptr);
    // 0x40 is not one of the direction bits and has to survive the update.
    avatar->Body().SetMoveFlags(0x40);
    // Forward sets 0x1 and right sets both bits of 0x30. The speed is horizontal: sqrt(9 + 9) is
    // 4.2426, with the climb of 1 left out.
    avatar->Body().UpdateMoveFromVelocity(Vector3d(3.0f, -3.0f, 1.0f));
    EXPECT_EQ(avatar->Body().GetMoveFlags(), 0x40u | 0x1u | 0x30u);
    EXPECT_NEAR(avatar->Body().GetMoveSpeed(), 4.2426f, 1e-3f);
}

TEST_F(AvatarAnimationTest, LocalMoveAngleAndSpeed) {
    ClientAvatar* avatar = Mover(145, 0x1 | 0x4);
    ASSERT_NE(avatar, nullptr);
    // Forward is angle 0 and left is positive, so forward with left is an eighth of a turn, 2048
    // of 16384.
    avatar->Body().UpdateMoveFromInput(0.016f);
    EXPECT_EQ(avatar->Body().GetMoveAngle(), 2048);
    EXPECT_FLOAT_EQ(avatar->Body().GetMoveSpeed(), avatar->GetAvatar()->GetRunSpeed());
    avatar->Body().SetMoveFlags(0x2 | 0x10);
    avatar->GetAvatar()->AssignAvatarFlag(Avatar::kWalking, true);
    avatar->Body().UpdateMoveFromInput(0.016f);
    // Back with right is -135 degrees, or -6144; the mask wraps it into 0..16383 as 10240.
    EXPECT_EQ(avatar->Body().GetMoveAngle(), (-6144) & 0x3FFF);
    EXPECT_FLOAT_EQ(avatar->Body().GetMoveSpeed(), avatar->GetAvatar()->GetWalkBackwardSpeed());
}

TEST_F(AvatarAnimationTest, AFailedRequestIsSentAgain) {
    ClientAvatar* avatar = MakeSoldier(146);
    ASSERT_NE(avatar, nullptr);
    avatar->Body().SetActionCode(13);
    // Event 20 ends the emote and puts the action code back to -1; the failure reported next must
    // leave the queued animation at -1 too.
    avatar->Body().OnAnimationEvent(20);
    EXPECT_EQ(avatar->Body().GetActionCode(), -1) << "an emote ended";
    avatar->OnAnimationFailed(0);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), -1);
}

}  // namespace
