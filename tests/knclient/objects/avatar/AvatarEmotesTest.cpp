// The soldier's emotes through the session and the heavy exosuit's
// lock-down and lock-up with their timed ends.
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "knclient/game/FirstPersonTestModels.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

using avatartest::AvatarFixture;

// Each name is an animation type plus "_gun", because Holding builds the name it asks for that
// way. A type passed to Holding needs an entry here, or no weapon can be made for it.
std::vector<gametest::ObjectRecord> Guns() {
    return {{"pistol_gun", {{"type", "weapon"}, {"animationtype", "pistol"}}},
            {"rifle_gun", {{"type", "weapon"}, {"animationtype", "rifle"}}},
            {"low_gun", {{"type", "weapon"}, {"animationtype", "low"}}},
            {"sword_gun", {{"type", "weapon"}, {"animationtype", "sword"}}}};
}

class AvatarEmotesTest : public AvatarFixture {
protected:
    // The zero anchor_delay is what the lock-down test relies on: with no time configured,
    // anchoring still takes 1000 ms.
    AvatarEmotesTest()
        : AvatarFixture({},
                        {{"can_anchor", "true"},
                         {"anchor_delay", "0"},
                         {"sound_anchor", "anchor.wav 0.7 25"},
                         {"sound_unanchor", "unanchor.wav 0.7 25"}},
                        Guns()) {}
    // The game works through this fixture's own link during a test, so a test can read the soldier
    // kit behind it. TearDown has to put clientObjects back, since link is a member of the derived
    // class and is destroyed before the base fixture's members.
    void SetUp() override { game->SetClientObjects(&link); }
    void TearDown() override { game->SetClientObjects(&clientObjects); }
    // A soldier holding a weapon of the animation type ("" for none).
    ClientAvatar* Holding(uint16_t guid, const std::string& type, int32_t exosuit = 0,
                          int32_t empire = 0) {
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), exosuit);
        if (avatar == nullptr) {
            return nullptr;
        }
        Avatar& shared = *avatar->GetAvatar();
        shared.SetEmpire(empire);
        if (!type.empty()) {
            // The weapon's guid is the soldier's plus 1000, so soldier 810 holds weapon 1810.
            // Soldier guids within one test must keep clear of that range.
            GameObject* weapon = Make(type + "_gun", static_cast<uint16_t>(guid + 1000));
            // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value. The check below then guards the pointer.
            EXPECT_NE(weapon, nullptr) << type;
            if (weapon != nullptr) {
                shared.AddChild(weapon, 0);
                shared.SetHeldObject(weapon);
            }
        }
        return avatar;
    }
    // Moves the clock first, then runs the game's timed events once against the new time, so an
    // event due exactly at that moment fires in this call.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }

    ClientObjectLink link;
};

TEST(AvatarEmoteTable, CodesMapToTheirAnimationsAndGripsOffsetThem) {
    // Codes 0 to 13 sit at code + 12. Code 14 has two animations, which shifts 15 to 17 to code +
    // 13. Code 18 depends on empire (32, 31, 33, or 18 for empire 3), while exosuit 2 gets 116
    // instead. From there 19 and 22 are at code + 15, and 147 maps to itself.
    const struct {
        int32_t code, exosuit, empire;
        bool odd;
        int32_t index;
    } rows[] = {
        {0, 0, 0, false, 12},  {1, 0, 0, false, 13},  {13, 0, 0, false, 25},
        {14, 0, 0, true, 26},  {14, 0, 0, false, 27}, {15, 0, 0, false, 28},
        {17, 0, 0, false, 30}, {18, 0, 0, false, 32}, {18, 1, 1, false, 31},
        {18, 4, 2, false, 33}, {18, 0, 3, false, 18}, {18, 2, 1, false, 116},
        {19, 0, 0, false, 34}, {22, 0, 0, false, 37}, {147, 0, 0, false, 147},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AvatarBody::ActionAnimationIndex(row.code, row.exosuit, row.empire, row.odd),
                  row.index)
            << row.code;
    }
    // The base emotes fill indices 12 to 37, 26 in all, so each grip's set starts a multiple of 26
    // further on. Grips 3 and 4 share one set, and 0, 5 and 6 use the base set.
    const int32_t offsets[] = {0, 26, 52, 78, 78, 0, 0};
    for (int32_t grip = 0; grip < 7; ++grip) {
        EXPECT_EQ(AvatarBody::GripOffset(grip), offsets[grip]) << grip;
    }
}

TEST_F(AvatarEmotesTest, TheSessionsEmoteReachesTheSoldierOnTheWholeBodyOrTheArms) {
    ClientAvatar* avatar = Holding(800, "");
    ASSERT_NE(avatar, nullptr);
    // Starts from zero so that the talk time checked below can only come from the emote.
    ASSERT_EQ(link.SoldierKitOf(*avatar->GetAvatar()).GetTalkTime(), 0u);
    ASSERT_TRUE(game->Feedback().Emote(800, 4));
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 16) << "emote_base_wave";
    // The soldier's name tag blinks for a second after the emote.
    EXPECT_EQ(avatar->Body().GetEmoteTime(), clock.Now() + 1000u);
    EXPECT_EQ(link.SoldierKitOf(*avatar->GetAvatar()).GetTalkTime(), clock.Now() + 1000u);
    EXPECT_EQ(avatar->Body().GetActionCode(), 4);
    EXPECT_FALSE(avatar->Body().IsQueuedOnArmsOnly());
    // Only the stance changes between the two emotes, so the switch from whole body to arms is due
    // to the crouch.
    avatar->GetAvatar()->AssignAvatarFlag(Avatar::kCrouched, true);
    ASSERT_TRUE(game->Feedback().Emote(800, 5));
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 17);
    EXPECT_TRUE(avatar->Body().IsQueuedOnArmsOnly()) << "crouched: the arms only";
    // The laugh: the generator's next number decides.
    CRandom twin;
    // Both generators get the same seed right before the emote, so the twin's first number is the
    // one the laugh draws: odd gives 26, even 27. Any other draw in between would put them out of
    // step.
    twin.Seed(31);
    random.Seed(31);
    avatar->PlayActionAnimation(14);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), (twin.Next() & 1) != 0 ? 26 : 27);
}

TEST_F(AvatarEmotesTest, ThePlayersOwnEmoteIsPlayedByHisFirstPersonArmsToo) {
    gametest::RecordingModels models;
    TimedEventManager events{0};
    // The view runs on its own event manager, which Advance does not update.
    KorvaneFirstPerson view(models, &events);
    game->SetFirstPerson(&view);
    ClientAvatar* other = Holding(810, "");
    ClientAvatar* player = Holding(811, "", 0, 1);
    ASSERT_TRUE(other && player);
    game->SetPlayerObject(player->GetGameObject(), 0, 0);
    // Another soldier's wave is his alone.
    ASSERT_TRUE(game->Feedback().Emote(810, 4));
    EXPECT_TRUE(models.played.empty());
    // The player's wave: his body and his arms.
    ASSERT_TRUE(game->Feedback().Emote(811, 4));
    EXPECT_EQ(player->Body().GetQueuedAnimation(), 16);
    ASSERT_FALSE(models.played.empty());
    EXPECT_EQ(models.played.back(), "0:wave");
    // The view is local to this test while the game lives on, so the pointer is cleared before the
    // view goes out of scope.
    game->SetFirstPerson(nullptr);
}

TEST_F(AvatarEmotesTest, ADeadOrSeatedSoldierAndAnUnboundIndexPlayNothing) {
    objtest::LogCapture capture;
    ClientAvatar* avatar = Holding(802, "");
    ASSERT_NE(avatar, nullptr);
    // None of these codes leads to an animation. The action code stays at -1, meaning nothing was
    // played, and each attempt logs one line, hence the exact count of 4 below.
    for (int32_t code : {353, 409, 5000, -7}) {
        avatar->PlayActionAnimation(code);
        EXPECT_EQ(avatar->Body().GetActionCode(), -1) << code;
    }
    EXPECT_EQ(capture.log->CountContaining("has no animation"), 4);
    avatar->GetAvatar()->SetHealth(0.0f);
    ASSERT_TRUE(avatar->GetAvatar()->IsDestroyed());
    // Code 4 plays for a living soldier, so only his death can explain the -1 here.
    avatar->PlayActionAnimation(4);
    EXPECT_EQ(avatar->Body().GetActionCode(), -1);
}

TEST_F(AvatarEmotesTest, TheHeldWeaponsGripOffsetsTheEmoteButNotTheHeavySalute) {
    // The expected index is the base index plus the grip's offset: rifle 32 + 52 = 84, pistol 16 +
    // 26 = 42, low 37 + 78 = 115. Exosuit 2 with code 18 stays at 116 whether a rifle is held or
    // nothing.
    const struct {
        const char* gun;
        int32_t exosuit, empire, code, index;
    } rows[] = {
        {"rifle", 0, 0, 18, 84},   // emote_rifle_trsalute
        {"pistol", 0, 1, 4, 42},   // emote_pistol_wave
        {"low", 0, 2, 22, 115},    // emote_low_yes
        {"sword", 0, 0, 4, 16},    // swords take the base emotes
        {"rifle", 2, 1, 18, 116},  // the heavy salute has no grip variants
        {"", 2, 0, 18, 116},
    };
    uint16_t guid = 810;
    for (const auto& row : rows) {
        ClientAvatar* avatar = Holding(guid, row.gun, row.exosuit, row.empire);
        // Every row makes a new soldier beside the earlier ones, so each needs a guid of its own.
        guid = static_cast<uint16_t>(guid + 2);
        ASSERT_NE(avatar, nullptr) << row.gun;
        avatar->PlayActionAnimation(row.code);
        EXPECT_EQ(avatar->Body().GetQueuedAnimation(), row.index) << row.gun << " " << row.code;
        EXPECT_FALSE(AvatarBody::GetAnimationName(row.index).IsNull()) << row.index;
    }
}

TEST_F(AvatarEmotesTest, ALockDownWithoutAnchorTimeLastsOneSecondAndThenAnchors) {
    objtest::LogCapture capture;
    ClientAvatar* heavy = MakeSoldier(830, Vector3d(), 2);
    ASSERT_NE(heavy, nullptr);
    Avatar& shared = *heavy->GetAvatar();
    ASSERT_TRUE(shared.CanAnchor());
    // Drops sounds queued while the soldier was made, so the count below covers the anchoring
    // alone.
    queue.Reset();
    shared.BeginAnchoring();
    EXPECT_EQ(heavy->Body().GetFullBodyAnimation(), 283) << "locking_down";
    size_t anchorSounds = 0;
    for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
        if (queue.GetSound(i).name == InternName("anchor.wav")) {
            ++anchorSounds;
            EXPECT_EQ(queue.GetSound(i).playFlags, 64u) << "another soldier's";
        }
    }
    EXPECT_EQ(anchorSounds, 1u);
    // Without a body the animation cannot start: said once, the timing holds.
    EXPECT_EQ(capture.log->CountContaining("failed to trigger the anchor animation"), 1);
    // One millisecond short of the second, then the last one, pins the end of the lock-down to
    // exactly 1000 ms.
    Advance(999);
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kAnchored));
    Advance(1);
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kAnchored));
    EXPECT_EQ(heavy->Body().GetFullBodyAnimation(), -1);

    // Locking up turns the body to the view and ends the anchoring.
    shared.SetOrientation(0, 0, 1000);
    shared.SetViewOrientation(0, 200, 500);
    shared.BeginUnanchoring();
    EXPECT_EQ(heavy->Body().GetFullBodyAnimation(), 286) << "locking_up";
    Advance(1000);
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kAnchored));
    EXPECT_EQ(shared.GetOrientation()[2], 1500);
    EXPECT_EQ(shared.GetViewOrientation()[2], 0);
}

}  // namespace
