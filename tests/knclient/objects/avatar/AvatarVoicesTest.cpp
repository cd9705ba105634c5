// The soldier's voice: the sample tables, the listener's range, the one
// grunt and flinch a second of a hit, the jump grunt and the death cry,
// and the sound-off switch that leaves the player's view flinch.
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

using avatartest::AvatarFixture;
using Kind = AvatarSounds::VoiceKind;

// Fixture whose sound system runs on a null device, so the tests judge a voice by what lands in
// the queue, never by played audio. It swaps in its own sound service and object link and hands
// both back before they are destroyed.
class AvatarVoicesTest : public AvatarFixture {
protected:
    AvatarVoicesTest()
        : sound(std::make_unique<platform::sound::NullAudioDevice>(), content.Path()) {
        manager->GetServices().sound = &sound;
        // The mute bit sits in settings shared beyond this fixture, so its old value is kept here
        // and put back in the destructor; otherwise one test's muting would leak into the next.
        mMutedWas = AvatarSounds::AreVoicesMuted();
        SetMuted(false);
    }
    ~AvatarVoicesTest() override {
        SetMuted(mMutedWas);
        // The services hold a plain pointer to a member that dies before the base fixture does, so
        // it must be cleared here.
        manager->GetServices().sound = nullptr;
    }
    void SetUp() override { game->SetClientObjects(&link); }
    // The link is a member of this class, so the game must be pointed back at the base fixture's
    // objects before the link goes away.
    void TearDown() override { game->SetClientObjects(&clientObjects); }
    static void SetMuted(bool on) {
        uint32_t& flags = ClientSettings::Get().systemFlags;
        flags = on ? (flags | ClientSettings::kSystemAudioDisabled)
                   : (flags & ~ClientSettings::kSystemAudioDisabled);
    }
    void ListenAt(const Vector3d& position) {
        const int32_t angles[3] = {0, 0, 0};
        sound.UpdateListener(0.0f, position, angles, SoundSystem::kOutsideLocation, false);
    }
    // A soldier in view at the position.
    ClientAvatar* Seen(uint16_t guid, const Vector3d& at, int32_t sex = 1) {
        // The drawn flag is needed because a hit on a soldier out of view gives no reaction. A
        // soldier that could not be made comes back as null, so callers check before use.
        ClientAvatar* avatar = MakeSoldier(guid, at);
        if (avatar != nullptr) {
            avatar->GetAvatar()->SetSex(sex);
            avatar->SetFlag(ClientObjectFlags::kDrawn, true);
        }
        return avatar;
    }
    // Matches the part anywhere in the name and keeps queue order. Results pile up until the queue
    // is reset, so later counts include earlier sounds.
    std::vector<std::string> Sounds(const std::string& part) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            const std::string name = queue.GetSound(i).name.c_str();
            if (name.find(part) != std::string::npos) {
                out.push_back(name);
            }
        }
        return out;
    }
    size_t CountEffects(const std::string& start) const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetCreationCount(); ++i) {
            // Searching backwards from position 0 can match only at the start of the name, which
            // makes this a prefix test.
            count += std::string(queue.GetCreation(i).name.c_str()).rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }
    void Advance(uint32_t ms) {
        // The clock moves first, so that events falling due within this step are run by the update
        // that follows.
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }

    SoundSystem sound;
    ClientObjectLink link;
    bool mMutedWas = false;
};

TEST(AvatarVoiceTable, SamplesBySexVoiceAndVariant) {
    const struct {
        Kind kind;
        int32_t sex, voice, random;
        const char* name;
    } rows[] = {
        {Kind::kDeath, 1, 1, 0, "male_01_death_01.wav"},
        {Kind::kDeath, 1, 5, 9, "male_05_death_05.wav"},
        {Kind::kPain, 2, 5, 4, "female_05_pain_05.wav"},
        {Kind::kPain, 0, 2, 1, "female_02_pain_02.wav"},  // only sex 1 is male
        {Kind::kJump, 1, 3, 5, "male_03_jump_03.wav"},
        {Kind::kJump, 2, 1, 3, "female_01_jump_01.wav"},
        {Kind::kPain, 1, 0, 0, "male_01_pain_01.wav"},  // voice 0 speaks as voice 1
        {Kind::kPain, 1, 7, 0, "male_05_pain_01.wav"},  // voice 7 as voice 5
        {Kind::kDeath, 2, 3, 32767, "female_03_death_03.wav"},
    };
    // The variant is the random number modulo the number of samples, plus one: a death with 9
    // gives 9 mod 5 = 4, so sample 05, while a jump with 5 gives 5 mod 3 = 2, so sample 03.
    for (const auto& row : rows) {
        EXPECT_STREQ(
            AvatarSounds::VoiceSampleName(row.kind, row.sex, row.voice, row.random).c_str(),
            row.name)
            << row.name;
    }
}

TEST_F(AvatarVoicesTest, AListenerExactlyAtTheRangeHearsTheGruntAHairFartherDoesNot) {
    ListenAt(Vector3d());
    // The pain grunt's range is 20.
    ClientAvatar* near = Seen(900, Vector3d(20.0f, 0.0f, 0.0f));
    // This soldier stands just past 20 on another axis and has not grunted before, so his silence
    // comes from the distance and not from his own one-second limit.
    ClientAvatar* far = Seen(901, Vector3d(0.0f, 20.01f, 0.0f));
    ASSERT_TRUE(near && far);
    queue.Reset();
    link.ObjectOf(*near->GetGameObject()).PlayHitReaction(0);
    EXPECT_EQ(Sounds("_pain_").size(), 1u);
    link.ObjectOf(*far->GetGameObject()).PlayHitReaction(0);
    EXPECT_EQ(Sounds("_pain_").size(), 1u) << "out of range";
    // Another soldier's grunt carries flag 1.
    ASSERT_GE(queue.GetSoundCount(), 1u);
    EXPECT_EQ(queue.GetSound(0).playFlags, 1u);
    EXPECT_FLOAT_EQ(queue.GetSound(0).range, 20.0f);
}

TEST_F(AvatarVoicesTest, HitsWithinASecondGiveOneGruntAndOneFlinch) {
    ListenAt(Vector3d());
    ClientAvatar* avatar = Seen(902, Vector3d(5.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    queue.Reset();
    ASSERT_TRUE(avatar->HandleAction(20));
    const int32_t flinch = avatar->Body().GetQueuedAnimation();
    EXPECT_GE(flinch, 293);
    EXPECT_LE(flinch, 295) << "pain01_base and its variants";
    // The first grunt came at time 0, so a hit at 999 ms is still swallowed and the one at exactly
    // 1000 ms is heard.
    Advance(999);
    link.ObjectOf(*avatar->GetGameObject()).PlayHitReaction(0);
    EXPECT_EQ(Sounds("_pain_").size(), 1u);
    Advance(1);
    link.ObjectOf(*avatar->GetGameObject()).PlayHitReaction(0);
    EXPECT_EQ(Sounds("_pain_").size(), 2u);
    // Moving, he grunts but does not flinch; out of view he does neither.
    Advance(1000);
    avatar->Body().SetMoveFlags(ClientAvatar::kMoveForward);
    avatar->Body().SetActionCode(-1);
    link.ObjectOf(*avatar->GetGameObject()).PlayHitReaction(0);
    EXPECT_EQ(Sounds("_pain_").size(), 3u);
    avatar->SetFlag(ClientObjectFlags::kDrawn, false);
    // A full second passes after the last grunt, so the silence that follows can only come from
    // the cleared drawn flag.
    Advance(1000);
    link.ObjectOf(*avatar->GetGameObject()).PlayHitReaction(0);
    EXPECT_EQ(Sounds("_pain_").size(), 3u);
}

TEST_F(AvatarVoicesTest, FlinchesFollowSuitGripAndStance) {
    ClientAvatar* light = Seen(903, Vector3d());
    ClientAvatar* heavy = MakeSoldier(904, Vector3d(), 2);
    ASSERT_TRUE(light && heavy);
    const struct {
        ClientAvatar* avatar;
        bool crouched, anchored;
        int32_t random, index;
    } rows[] = {
        {light, false, false, 0, 293}, {light, false, false, 5, 295}, {light, true, false, 4, 358},
        {heavy, false, false, 3, 294}, {heavy, false, true, 5, 307},
    };
    // Both stance flags are written for each row because the rows share two soldiers. Standing in
    // the light suit, 5 mod 3 = 2 gives 293 + 2 = 295; the heavy suit has two variants there, so 3
    // mod 2 = 1 gives 294.
    for (const auto& row : rows) {
        Avatar& shared = *row.avatar->GetAvatar();
        shared.AssignAvatarFlag(Avatar::kCrouched, row.crouched);
        shared.AssignAvatarFlag(Avatar::kAnchored, row.anchored);
        EXPECT_EQ(row.avatar->Looks().ChooseFlinch(row.random), row.index) << row.index;
    }
}

TEST_F(AvatarVoicesTest, MutedThePlayerStillFlinchesInFirstPersonAndJumpsSayJumpUp) {
    ListenAt(Vector3d());
    ClientAvatar* player = Seen(905, Vector3d());
    ASSERT_NE(player, nullptr);
    player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    game->SetPlayerObject(player->GetGameObject(), 0, 0);
    SetMuted(true);
    queue.Reset();
    player->Audio().PlayPainGrunt();
    EXPECT_TRUE(Sounds("_pain_").empty());
    EXPECT_EQ(CountEffects("pain_flinch_"), 1u);
    SetMuted(false);
    // No time has passed since the muted grunt, so this also shows that a muted one does not hold
    // back the next.
    player->Audio().PlayPainGrunt();
    ASSERT_EQ(Sounds("_pain_").size(), 1u);
    EXPECT_EQ(queue.GetSound(0).playFlags, 44u) << "the player's own voice";
    // The shared jump announces itself (code 96): grunt and view effect.
    player->GetAvatar()->Jump();
    EXPECT_EQ(Sounds("_jump_").size(), 1u);
    EXPECT_EQ(CountEffects("jump_up"), 1u);
}

TEST_F(AvatarVoicesTest, ADeathCriesOnceUnlessTelefragged) {
    ListenAt(Vector3d());
    ClientAvatar* avatar = Seen(906, Vector3d(1.0f, 0.0f, 0.0f), 2);
    ClientAvatar* fragged = Seen(907, Vector3d(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(avatar && fragged);
    queue.Reset();
    avatar->GetAvatar()->SetHealth(0.0f);
    const std::vector<std::string> cries = Sounds("_death_");
    ASSERT_EQ(cries.size(), 1u);
    EXPECT_EQ(cries[0].rfind("female_", 0), 0u);
    EXPECT_EQ(queue.GetSound(0).playFlags, 97u);
    // The bit must be set before the health drops, because the cry is raised from within
    // SetHealth. The count then stays at the first soldier's one cry.
    fragged->GetStateBits().Set(57);
    fragged->GetAvatar()->SetHealth(0.0f);
    EXPECT_EQ(Sounds("_death_").size(), 1u);
}

}  // namespace
