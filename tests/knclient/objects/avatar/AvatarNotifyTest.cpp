// The soldier's reactions to the shared avatar's notices, the server's
// attributes and actions, view turns and the death fade, driven through
// the shared objects' own messages.
#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/LightSetup.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/terminals/ClientProximityTerminals.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/registry/ObjectPath.h"
#include "platform/device/RecordingDevice.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::CodeCounter;
using avatartest::kNotLookingForSquad;
using avatartest::UpstreamCapture;

// Fixture for soldiers driven by their shared avatars' messages. What a message causes is read
// from three places: the hud's recorded lines, the queue's sounds and effects, and the messages
// caught in upstream. All three keep adding up during a test, so a test that counts either resets
// them first or reckons with what creating the soldiers left there.
class AvatarNotifyTest : public AvatarFixture {
protected:
    // The tests lean on these records. Only rank 3 has a help text, so rank 2 must show none. The
    // pistol's holstertime of 400 comes back as a busy time of 0.4. The mediumgun needs
    // medium_assault, the certification one test takes away while the gun is in hand. Without the
    // two jet entries the thrust notices would have no named sounds to queue.
    AvatarNotifyTest()
        : AvatarFixture(
              {{"xpe_battle_rank_3_message", "@Rank3"}},
              {{"sound_activate", "jets_on.wav 0.5 30"},
               {"sound_deactivate", "jets_off.wav 0.5 30"}},
              {{"medkit", {{"type", "medkit"}}},
               {"spawn_tube", {{"type", "respawn_tube"}}},
               {"pistol", {{"type", "weapon"}, {"holstertime", "400"}}},
               {"mediumgun",
                {{"type", "weapon"}, {"requirement_certification0", "medium_assault"}}}}) {}
    // Both replacements have to be in place before the first soldier is made, because making the
    // player already sends a message upstream, which the search state test counts.
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
    }
    // The capture and the link are members of this class, so they are destroyed before the base
    // fixture's own members. The game gets the base's host and client objects back first, or it
    // would be left pointing at destroyed ones.
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // Makes a soldier and then turns him into the player, so his creation runs as it does for
    // another soldier. Returns null when the soldier could not be made, which callers assert on.
    // Calling it twice in a test hands the player's role to the newer soldier, as the respawn test
    // needs.
    ClientAvatar* MakePlayer(uint16_t guid, int32_t exosuit = 0,
                             const Vector3d& position = Vector3d()) {
        ClientAvatar* avatar = MakeSoldier(guid, position, exosuit);
        if (avatar != nullptr) {
            // The flag marks the client object and the call below tells the game who the player
            // is. Code may ask either one, so they are set together.
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // Sends a bare notice that carries a code and its subject. It goes in through the shared
    // object, so the client avatar hears it the way it hears the object's own notices. Notices
    // with a payload, such as old health or an implant's state, are built in the tests with their
    // own message types.
    static void Send(ClientAvatar& avatar, uint32_t code) {
        GameObjectMessage message(code, avatar.GetGameObject());
        avatar.GetGameObject()->Deliver(message);
    }
    // Lists the queued sounds in order as name and play flags, for example "jets_on.wav|12". The
    // volume and range that follow the name in the fixture's table are not part of it. Nothing is
    // cleared here, so callers reset the queue when earlier sounds would get in the way.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            const SoundRequest& sound = queue.GetSound(i);
            out.push_back(std::string(sound.name.c_str()) + "|" + std::to_string(sound.playFlags));
        }
        return out;
    }
    // The clock moves first and the timed events are then run against the new time, so whatever
    // fell due within the step happens in this one call. A death fade does not move with it; the
    // tests call UpdateDeathFade themselves.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }

    // Built around the base's host, which already exists because a base class is constructed
    // before the members of the class derived from it.
    UpstreamCapture upstream{host};
    ClientObjectLink link;
};

// The destroyed notice applies the fade's first step at once, so green reads 0.72 before any time
// has passed. The revival then has to do two things: drop the fade and put the grading back to 1,
// 1, 1. Dropping the fade alone would leave the last tint in place.
TEST_F(AvatarNotifyTest, RevivalFromNoHealthEndsTheDeathFade) {
    ClientAvatar* avatar = MakePlayer(500);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    Send(*avatar, GameObject_Destroyed);
    ASSERT_NE(avatar->Condition().GetDeathFade(), nullptr);
    EXPECT_FLOAT_EQ(avatar->Condition().GetColorGrading()[1], 0.72f);
    shared.SetHealth(0.0f);
    // Health 0 before and after counts as a revival.
    GameObjectHealthChangedMessage message(&shared, 0.0f);
    shared.Deliver(message);
    EXPECT_EQ(avatar->Condition().GetDeathFade(), nullptr);
    EXPECT_EQ(avatar->Condition().GetColorGrading(), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

// The player respawns as a new soldier while the old one's death fade still
// tints the screen: the fade ends and the screen gets its colour back.
TEST_F(AvatarNotifyTest, ARespawnEndsTheOldSoldiersDeathFade) {
    ClientAvatar* dead = MakePlayer(505);
    ASSERT_NE(dead, nullptr);
    Send(*dead, GameObject_Destroyed);
    ASSERT_NE(dead->Condition().GetDeathFade(), nullptr);
    // Nothing is sent to the dead soldier here. Making 506 the player is what must end the fade
    // held by 505, since the two share one screen.
    ClientAvatar* reborn = MakePlayer(506);
    ASSERT_NE(reborn, nullptr);
    EXPECT_EQ(dead->Condition().GetDeathFade(), nullptr);
    EXPECT_EQ(dead->Condition().GetColorGrading(), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(reborn->Condition().GetDeathFade(), nullptr);
}

// A world that takes the dead soldier away before it makes the player's new
// one (the same guid again): the new soldier's screen has its own colour,
// though the fade that tinted it went with the old one.
TEST_F(AvatarNotifyTest, ANewSoldierAfterTheDeadOneWentHasTheScreensOwnColour) {
    ClientAvatar* dead = MakePlayer(508);
    ASSERT_NE(dead, nullptr);
    platform::device::RecordingDevice* device = d3d.LastDevice();
    ASSERT_NE(device, nullptr);
    // Reads the ramp anew on each call, so one lambda serves before and after the fade. Entry 255
    // is the brightest step of each colour.
    const auto top = [device] {
        const platform::device::GammaRamp& ramp = device->Ramp();
        return std::array<int, 3>{ramp.red[255], ramp.green[255], ramp.blue[255]};
    };
    Send(*dead, GameObject_Destroyed);
    // Moving the clock does not touch the screen by itself. The update on the next line works out
    // the colour for the new time and passes it to the device.
    Advance(6000);
    dead->Condition().UpdateDeathFade();
    // Red and green end at -0.2, which the display shows as 0. Blue ends at 0.615, and 0.615 times
    // 255 is 156.8, rounded to 157. The assert makes sure the screen really is tinted before the
    // soldier is taken away.
    ASSERT_EQ(top(), (std::array<int, 3>{0, 0, 255 * 157}));
    // The delete arrives as the server's own message, and a frame passes so that guid 508 is free
    // to be used again. The pointer to the dead soldier must not be used from here on.
    game->Receiver().OnReceive(ObjectDeleteMessage(508, 0));
    NextFrame();
    ClientAvatar* reborn = MakePlayer(508);
    ASSERT_NE(reborn, nullptr);
    EXPECT_EQ(reborn->Condition().GetDeathFade(), nullptr);
    // 65025 is 255 times 255, full level in each colour. A fade that merely vanished with its
    // soldier would leave 0, 0 and 157 times 255 here.
    EXPECT_EQ(top(), (std::array<int, 3>{65025, 65025, 65025}));
}

// A player is made as well, so the game does have someone whose screen could fade. The missing
// fade therefore comes from the dead soldier not being him, and not from the lack of a player.
TEST_F(AvatarNotifyTest, AnotherSoldiersDeathStartsNoFade) {
    ClientAvatar* player = MakePlayer(501);
    ClientAvatar* other = MakeSoldier(502);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    Send(*other, GameObject_Destroyed);
    EXPECT_EQ(other->Condition().GetDeathFade(), nullptr);
}

TEST_F(AvatarNotifyTest, TheDeathFadeReachesItsEndsAfterSixSeconds) {
    ClientAvatar* avatar = MakePlayer(503);
    ASSERT_NE(avatar, nullptr);
    Send(*avatar, GameObject_Destroyed);
    Advance(3000);
    avatar->Condition().UpdateDeathFade();
    // Half of the six seconds has passed. Green runs from 0.72 to -0.2 in a straight line, so it
    // stands at 0.72 - 0.46 = 0.26.
    EXPECT_NEAR(avatar->Condition().GetColorGrading()[1], 0.26f, 1e-4f);
    Advance(3000);
    avatar->Condition().UpdateDeathFade();
    EXPECT_NEAR(avatar->Condition().GetColorGrading()[0], -0.2f, 1e-6f);
    EXPECT_NEAR(avatar->Condition().GetColorGrading()[1], -0.2f, 1e-6f);
    EXPECT_NEAR(avatar->Condition().GetColorGrading()[2], 0.615f, 1e-6f);
    // Ten seconds in all, four past the end. Without a stop at the end green would have gone on
    // falling below -0.2.
    Advance(4000);
    avatar->Condition().UpdateDeathFade();
    EXPECT_NEAR(avatar->Condition().GetColorGrading()[1], -0.2f, 1e-6f) << "stops at its end";
    avatar->Condition().ResetDeathFade();
    // A fade that has reached its end stays attached to the soldier until something resets it,
    // which is why the reset is called explicitly.
    EXPECT_EQ(avatar->Condition().GetDeathFade(), nullptr);
}

TEST_F(AvatarNotifyTest, TheDeathFadeColoursTheDisplayAndAnotherSoldiersRevivalLeavesIt) {
    ClientAvatar* avatar = MakePlayer(506);
    ClientAvatar* other = MakeSoldier(507);
    ASSERT_TRUE(avatar && other);
    platform::device::RecordingDevice* device = d3d.LastDevice();
    ASSERT_NE(device, nullptr);
    // The brightest entry of each colour's ramp: 255 times the colour's level.
    const auto top = [device] {
        const platform::device::GammaRamp& ramp = device->Ramp();
        return std::array<int, 3>{ramp.red[255], ramp.green[255], ramp.blue[255]};
    };
    Send(*avatar, GameObject_Destroyed);
    // The levels are rounded to whole steps of 255 before they are scaled: 0.02 gives 5.1 and so
    // 5, 0.72 gives 183.6 and so 184, 0.1 gives 25.5 and so 26.
    const std::array<int, 3> dying{255 * 5, 255 * 184, 255 * 26};
    EXPECT_EQ(top(), dying) << "0.02, 0.72 and 0.1 of full";
    Avatar& shared = *other->GetAvatar();
    // The same pair of health 0 before and after that ends the player's own fade in the first
    // test. Only the soldier it concerns is different, so the screen has to stay as it is.
    shared.SetHealth(0.0f);
    GameObjectHealthChangedMessage revived(&shared, 0.0f);
    shared.Deliver(revived);
    EXPECT_EQ(top(), dying) << "another soldier's revival is not the player's screen";
    Advance(6000);
    avatar->Condition().UpdateDeathFade();
    EXPECT_EQ(top(), (std::array<int, 3>{0, 0, 255 * 157})) << "below 0 is black";
    avatar->Condition().ResetDeathFade();
    EXPECT_EQ(top(), (std::array<int, 3>{65025, 65025, 65025}));
}

TEST_F(AvatarNotifyTest, AHolsterRequestWithoutAnItemIsLoggedAndDropped) {
    // The capture is made before the soldier so that it is listening when the requests are turned
    // down.
    objtest::LogCapture capture;
    ClientAvatar* avatar = MakePlayer(510);
    ASSERT_NE(avatar, nullptr);
    // An ordinary number with nothing in it, one far too large and a negative one. Each must be
    // refused by the same path, without reaching past the holsters.
    for (int32_t holster : {7, 5000, -5}) {
        avatar->Arms().SetDesiredHeldWeaponHolster(holster);
        Send(*avatar, GameObject_ActiveChanged);
        // The request goes back to -1, which stands for no request. If it stayed set, the next
        // notice would run into the same missing item again.
        EXPECT_EQ(avatar->Arms().GetDesiredHeldWeaponHolster(), -1);
        // The log keeps its lines through all three rounds, so the expected text names the holster
        // number; a line left from an earlier round cannot satisfy a later one.
        EXPECT_TRUE(capture.log->Has("Guid 510, mDesiredHeldWeaponHolster is " +
                                     std::to_string(holster) +
                                     " but there is no item in that holster"))
            << holster;
    }
    EXPECT_EQ(avatar->GetAvatar()->GetHeldObject(), nullptr);
}

// The limit covers starts only and is measured from the last sound that was played. The start at
// 999 ms is silent and does not begin a new second, or the one at 1000 ms would be silent too.
// Exactly 1000 ms is enough.
TEST_F(AvatarNotifyTest, JetSoundsStartAtMostOnceASecond) {
    ClientAvatar* avatar = MakePlayer(520, 2);
    ASSERT_NE(avatar, nullptr);
    queue.Reset();
    Send(*avatar, Avatar_JumpThrustStarted);
    Advance(999);
    Send(*avatar, Avatar_JumpThrustStarted);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"jets_on.wav|12"}));
    // The silent second start still leaves the armour active bit set; the bit follows the thrust
    // and not the sound.
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitArmorActive));
    Advance(1);
    Send(*avatar, Avatar_JumpThrustStarted);
    // The end comes in the same millisecond as the start before it and is still heard, since the
    // one second limit does not apply to it.
    Send(*avatar, Avatar_JumpThrustEnded);
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"jets_on.wav|12", "jets_on.wav|12", "jets_off.wav|12"}));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitArmorActive));
}

TEST_F(AvatarNotifyTest, ThePhaseSoundCarriesThePlayersFlag) {
    ClientAvatar* player = MakePlayer(530);
    ClientAvatar* other = MakeSoldier(531);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // Clears whatever creating the two soldiers queued, so that index 0 below is the player's
    // sound and index 1 the other soldier's.
    queue.Reset();
    Send(*player, GameObject_Flag12Changed);
    Send(*other, GameObject_Flag12Changed);
    // Both soldiers get the sound, in the order of the notices. The player's carries play flags 12
    // and the other's 0; nothing else in the two entries of the list differs.
    ASSERT_EQ(Sounds(),
              (std::vector<std::string>{"warpgate_phase.wav|12", "warpgate_phase.wav|0"}));
    EXPECT_FLOAT_EQ(queue.GetSound(0).volume, 0.8f);
    EXPECT_FLOAT_EQ(queue.GetSound(0).range, 20.0f);
}

TEST_F(AvatarNotifyTest, ABlackOpsChangePlaysOnEverySoldierAndTellsOnlyThePlayer) {
    ClientAvatar* player = MakePlayer(535);
    ClientAvatar* other = MakeSoldier(536);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    queue.Reset();
    // Three changes follow: one on the other soldier and two on the player. Each makes an effect,
    // while the hud hears only of the player's two, on and then off.
    other->GetGameObject()->SetPrivileged(true);
    player->GetGameObject()->SetPrivileged(true);
    player->GetGameObject()->SetPrivileged(false);
    EXPECT_EQ(hud.blackOps, (std::vector<bool>{true, false}));
    size_t effects = 0;
    for (size_t i = 0; i < queue.GetCreationCount(); ++i) {
        const EffectCreateRequest& request = queue.GetCreation(i);
        // The queue may hold creations of other kinds, so the effects are picked out by name
        // before they are counted.
        if (std::string(request.name.c_str()) == "black_ops_change") {
            ++effects;
            EXPECT_EQ(request.flags, 3u);
        }
    }
    EXPECT_EQ(effects, 3u);
    // An inactive soldier shows nothing.
    hud.blackOps.clear();
    // The soldier is switched off before the change, so the hud list has to stay empty although he
    // is still the player and his privilege does change.
    player->GetGameObject()->SetActive(false);
    player->GetGameObject()->SetPrivileged(true);
    EXPECT_TRUE(hud.blackOps.empty());
}

TEST_F(AvatarNotifyTest, HackingEndsWithACancelOnlyForThePlayer) {
    ClientAvatar* player = MakePlayer(540);
    ClientAvatar* other = MakeSoldier(541);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // The other soldier goes first. The count of cancels is a running total, so his silence can
    // only be checked while the player has not yet sent his.
    for (ClientAvatar* avatar : {other, player}) {
        // Kind 8 is the state these notices treat as hacking; 1 reports that it is on and 0 that
        // it is off. The cancel belongs to the change to 0.
        GameObjectStateChangedMessage on(avatar->GetGameObject(), 8, static_cast<uint8_t>(1));
        avatar->GetGameObject()->Deliver(on);
        GameObjectStateChangedMessage off(avatar->GetGameObject(), 8, static_cast<uint8_t>(0));
        avatar->GetGameObject()->Deliver(off);
        if (avatar == other) {
            EXPECT_TRUE(upstream.Sent("ActionCancelMessage").empty())
                << ::testing::PrintToString(upstream.All());
        }
    }
    EXPECT_EQ(upstream.Sent("ActionCancelMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    // Only the player's own hacking shows on his progress bar.
    EXPECT_EQ(hud.bar, (std::vector<bool>{true, false}));
    EXPECT_EQ(hud.progress, (std::vector<int32_t>{100}));
    // Another kind of state is not hacking.
    GameObjectStateChangedMessage other7(player->GetGameObject(), 7, static_cast<uint8_t>(0));
    player->GetGameObject()->Deliver(other7);
    // The total is still 1: a state of kind 7 going to 0 looks the same apart from its kind and
    // must not count as the end of a hack.
    EXPECT_EQ(upstream.Sent("ActionCancelMessage").size(), 1u);
}

TEST_F(AvatarNotifyTest, ASuitChangeMarksTheVehiclesWithinSixteen) {
    ClientAvatar* avatar = MakePlayer(550);
    ASSERT_NE(avatar, nullptr);
    // The soldier stands at the origin. The jeep at 15.9 is inside the distance and the one at
    // exactly 16.0 is already outside, so the two fix the limit from both sides.
    GameObject* near = Make("jeep", 551, Vector3d(15.9f, 0.0f, 0.0f));
    GameObject* far = Make("jeep", 552, Vector3d(16.0f, 0.0f, 0.0f));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    GameObject* subject = avatar->GetGameObject();
    AvatarArmorChangedMessage suit(subject, avatar->GetAvatar()->GetArmor());
    GameObjectBallCarrierStateMessage ball(subject, 0u);
    // The ball carrier notice has to mark the vehicles as the suit notice does. The casts give the
    // two different message types one common pointer type, which the braced list needs.
    for (GameObjectMessage* message :
         {static_cast<GameObjectMessage*>(&suit), static_cast<GameObjectMessage*>(&ball)}) {
        // The mark from the previous message is wiped, so each message has to set it itself. The
        // far jeep is not wiped and must stay unmarked through both rounds.
        Client(near)->SetGameFlag16(false);
        subject->Deliver(*message);
        EXPECT_TRUE(Client(near)->GetFlags().Test(ClientObjectFlags::kGameFlag16))
            << message->mCode;
        EXPECT_FALSE(Client(far)->GetFlags().Test(ClientObjectFlags::kGameFlag16))
            << message->mCode;
    }
}

// Releasing the corpse rebuilds the model as a new suit does: the player
// marks the vehicles near him, and the new body starts uncloaked.
TEST_F(AvatarNotifyTest, AReleasedCorpseUncloaksAndMarksThePlayersVehiclesWithinSixteen) {
    ClientAvatar* other = MakeSoldier(556);
    ClientAvatar* player = MakePlayer(557);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(player, nullptr);
    GameObject* near = Make("jeep", 558, Vector3d(15.9f, 0.0f, 0.0f));
    GameObject* far = Make("jeep", 559, Vector3d(16.0f, 0.0f, 0.0f));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    for (ClientAvatar* soldier : {other, player}) {
        Avatar& shared = *soldier->GetAvatar();
        // The cloak is put on directly, so that the release below has something to take off for
        // both soldiers.
        shared.AssignFlag(GameObject::kFlagCloaked, true);
        Client(near)->SetGameFlag16(false);
        shared.SetCorpseReleased(true);
        EXPECT_FALSE(shared.IsCloaked()) << shared.GetGuid();
        // Uncloaking applies to both soldiers, but the near jeep is marked only in the player's
        // round. The other soldier is handled first and the mark is cleared each time, so no round
        // can borrow the other's result.
        EXPECT_EQ(Client(near)->GetFlags().Test(ClientObjectFlags::kGameFlag16), soldier == player)
            << shared.GetGuid();
        EXPECT_FALSE(Client(far)->GetFlags().Test(ClientObjectFlags::kGameFlag16))
            << shared.GetGuid();
    }
}

// While he walks out of his seat or lies dead where he arrived, each draw
// keeps the training look off his body; otherwise it may show.
TEST_F(AvatarNotifyTest, ADrawBlocksTheTrainingLookWhileDismountingOrDeadOnArrival) {
    ClientAvatar* avatar = MakeSoldier(560);
    ASSERT_NE(avatar, nullptr);
    // The last row repeats the first after the flag has been set. It shows that a draw also lifts
    // the block again, so a soldier who has finished dismounting does not keep it.
    const struct {
        bool dismounting;
        bool deadOnArrival;
        bool blocked;
    } rows[] = {{false, false, false},
                {true, false, true},
                {false, true, true},
                {true, true, true},
                {false, false, false}};
    ClientRenderContext context;
    for (const auto& row : rows) {
        avatar->GetStateBits().Set(ClientAvatar::kBitDismountAnimating, row.dismounting);
        avatar->GetStateBits().Set(ClientAvatar::kBitDeadOnArrival, row.deadOnArrival);
        // The two state bits are only inputs. The flag is worked out during the draw, so checking
        // it before this call would read the previous row's answer.
        avatar->Render(context);
        EXPECT_EQ(avatar->GetFlags().Test(ClientObjectFlags::kVrEffectBlocked), row.blocked)
            << row.dismounting << row.deadOnArrival;
    }
}

TEST_F(AvatarNotifyTest, CarryingAModuleMarksThePlayersVehiclesWithinSixteen) {
    ClientAvatar* other = MakeSoldier(553);
    ClientAvatar* player = MakePlayer(548);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(player, nullptr);
    GameObject* near = Make("jeep", 554, Vector3d(15.9f, 0.0f, 0.0f));
    GameObject* far = Make("jeep", 555, Vector3d(16.0f, 0.0f, 0.0f));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // The other soldier's notice has to come before the player's. Nothing clears the mark in
    // between, so after the player's notice it could no longer be told who had set it.
    Send(*other, GameObject_ModuleCarrierChanged);
    EXPECT_FALSE(Client(near)->GetFlags().Test(ClientObjectFlags::kGameFlag16))
        << "another soldier marks nothing";
    Send(*player, GameObject_ModuleCarrierChanged);
    EXPECT_TRUE(Client(near)->GetFlags().Test(ClientObjectFlags::kGameFlag16));
    EXPECT_FALSE(Client(far)->GetFlags().Test(ClientObjectFlags::kGameFlag16));
}

// Both soldiers go through the same steps, gun in hand and certification removed, and only the
// outcome differs: the player's hands are emptied, while the other soldier goes on holding his
// gun.
TEST_F(AvatarNotifyTest, ALostCertificationEmptiesOnlyThePlayersHandsOfWhatItAllowed) {
    ClientAvatar* player = MakePlayer(570);
    ClientAvatar* other = MakeSoldier(571);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    for (ClientAvatar* soldier : {player, other}) {
        Avatar& shared = *soldier->GetAvatar();
        shared.SetBattleRank(20);
        // Asserted and not just expected: if the certification was not taken, removing it later
        // would prove nothing about the gun.
        ASSERT_TRUE(shared.AddCertification(StringRef("medium_assault")));
        GameObject* gun = Make("mediumgun", soldier == player ? 572 : 573);
        ASSERT_NE(gun, nullptr);
        // The gun is made a child in slot 0 before it is held, so the soldier has it in a slot
        // when it comes into his hands.
        shared.AddChild(gun, 0);
        shared.SetHeldObject(gun);
        ASSERT_EQ(shared.GetHeldObject(), gun);
        // Gaining another changes nothing.
        (void)shared.AddCertification(StringRef("standard_assault"));
        EXPECT_EQ(shared.GetHeldObject(), gun);
        ASSERT_TRUE(shared.RemoveCertification(StringRef("medium_assault")));
        EXPECT_EQ(shared.GetHeldObject() == nullptr, soldier == player);
        // State bit 34 goes along with the emptied hands. It is set for the player in the same
        // step and stays clear for the soldier who keeps his gun.
        EXPECT_EQ(soldier->GetStateBits().Test(34), soldier == player);
    }
}

// The holster time applies because the item in hand changed its slot. The pistol's record says
// 400, in milliseconds, and the busy time is kept in seconds, so 0.4 is expected.
TEST_F(AvatarNotifyTest, TheHeldItemMovedToAnotherSlotIsPutAwayForItsHolsterTime) {
    ClientAvatar* avatar = MakePlayer(575);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    GameObject* pistol = Make("pistol", 576);
    GameObject* spare = Make("pistol", 577);
    ASSERT_NE(pistol, nullptr);
    ASSERT_NE(spare, nullptr);
    shared.AddChild(pistol, 0);
    shared.AddChild(spare, 1);
    shared.SetHeldObject(pistol);
    ASSERT_EQ(avatar->Arms().GetHeldHolster(), 0);
    // Taking the pistol in hand may have made the soldier busy already. The time is cleared so
    // that the busy flag seen later can only come from the move between slots.
    avatar->ClearBusyTime();
    // Another item changing slots leaves the hands alone.
    shared.ChangeChildSlotIndex(spare, 3);
    EXPECT_EQ(shared.GetHeldObject(), pistol);
    EXPECT_EQ(avatar->Arms().GetHeldHolster(), 0);
    EXPECT_FALSE(shared.TestFlag(GameObject::kFlagBusy));
    // The held pistol goes from slot 0 to slot 2. The hands do not follow it to the new slot:
    // nothing is held afterwards and the held holster becomes -1.
    shared.ChangeChildSlotIndex(pistol, 2);
    EXPECT_EQ(shared.GetHeldObject(), nullptr);
    EXPECT_EQ(avatar->Arms().GetHeldHolster(), -1);
    EXPECT_TRUE(shared.TestFlag(GameObject::kFlagBusy));
    EXPECT_FLOAT_EQ(avatar->GetBusyTime(), 0.4f);
}

TEST_F(AvatarNotifyTest, OnlyThePlayersUseOfAMedkitSoundsForHimAlone) {
    ClientAvatar* player = MakePlayer(556);
    ClientAvatar* other = MakeSoldier(557);
    GameObject* kit = Make("medkit", 558);
    GameObject* jeep = Make("jeep", 559);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(kit, nullptr);
    queue.Reset();
    // The three silent cases come first: the right item with the wrong soldier, the player with
    // something that is not a medkit, and the player with no item at all. The null call also shows
    // that a notice without an object is accepted.
    other->GetAvatar()->NotifyUsedObject(kit);
    player->GetAvatar()->NotifyUsedObject(jeep);
    player->GetAvatar()->NotifyUsedObject(nullptr);
    EXPECT_TRUE(Sounds().empty()) << ::testing::PrintToString(Sounds());
    player->GetAvatar()->NotifyUsedObject(kit);
    // The play flags are 0 here, unlike the 12 on the player's jet and phase sounds. What sets
    // this sound apart is its kind, checked on the next line: it has no place in the world.
    ASSERT_EQ(Sounds(), (std::vector<std::string>{"object_medkit_use.wav|0"}));
    EXPECT_EQ(queue.GetSound(0).kind, SoundRequest::kTwoD);
}

TEST_F(AvatarNotifyTest, AGrenadeStateRaisesTheArmsAndThePlayersOwnGoesUpstream) {
    ClientAvatar* player = MakePlayer(562);
    ClientAvatar* other = MakeSoldier(563);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // Another soldier's cooked grenade shows on his arms and is not sent.
    other->GetAvatar()->SetStance(1);
    EXPECT_EQ(other->Body().GetQueuedAnimation(), 282);
    EXPECT_TRUE(other->Body().IsQueuedOnArmsOnly());
    EXPECT_TRUE(upstream.Sent("AvatarGrenadeStateMessage").empty())
        << ::testing::PrintToString(upstream.All());
    // The player's cooking and throwing go upstream; his other states do not.
    const struct {
        int32_t state;
        size_t sent;  // messages so far
    } rows[] = {{1, 1}, {2, 2}, {3, 2}, {0, 2}, {1, 3}};
    for (const auto& row : rows) {
        player->GetAvatar()->SetStance(row.state);
        EXPECT_EQ(upstream.Sent("AvatarGrenadeStateMessage").size(), row.sent)
            << row.state << ::testing::PrintToString(upstream.All());
    }
    EXPECT_EQ(player->Body().GetQueuedAnimation(), 282);
}

TEST_F(AvatarNotifyTest, AHeavySuitsAnchorInAFriendlyTubeDropsItsPhysics) {
    GameObject* tube = Make("spawn_tube", 564, Vector3d(0, 0, 0));
    ASSERT_NE(tube, nullptr);
    tube->SetEmpire(0);
    // The first two rows put the heavy suit, exosuit 2, at 2.9 and 3.1 from the tube, so the reach
    // ends somewhere between them. The third row stands well inside at 1.0 but wears suit 0, which
    // the tube does not affect.
    const struct {
        int32_t exosuit;
        int32_t empire;
        float x;
        bool inTube;
    } rows[] = {{2, 0, 2.9f, true}, {2, 0, 3.1f, false}, {0, 0, 1.0f, false}, {2, 1, 1.0f, false}};
    // Each row makes a fresh soldier under the next guid, so the anchor and the tube state of one
    // row cannot carry over into another.
    uint16_t guid = 565;
    for (const auto& row : rows) {
        tube->SetEmpire(row.empire);
        ClientAvatar* avatar = MakeSoldier(guid++, Vector3d(row.x, 0, 0), row.exosuit);
        ASSERT_NE(avatar, nullptr);
        avatar->GetGameObject()->SetEmpire(row.empire);
        // Standing in the tube is not enough. The state is checked before and after the anchor,
        // which shows that anchoring is what sets it.
        EXPECT_FALSE(avatar->Motion().IsInSpawnTube());
        avatar->GetAvatar()->SetAnchored(true);
        EXPECT_EQ(avatar->Motion().IsInSpawnTube(), row.inTube)
            << "suit " << row.exosuit << " empire " << row.empire << " at " << row.x;
    }
}

TEST_F(AvatarNotifyTest, ImplantNoticesShowTheirLinesToThePlayer) {
    ClientAvatar* player = MakePlayer(560);
    ClientAvatar* other = MakeSoldier(561);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // The rows build on one another: the first turns implant 6 on and the second turns the same
    // one off. A null line means that the hud must stay silent, though the state did change.
    const struct {
        int32_t type, state;
        bool active;
        const char* line;
    } rows[] = {
        {6, Implants::kStateActive, true, "@ImplantActivated|@ImplantName6"},
        {6, Implants::kStateDeactivating, false, "@ImplantDeactivated|@ImplantName6"},
        {2, Implants::kStateReady, false, nullptr},
        {12, Implants::kStateActive, false, nullptr},  // out of range: logged, ignored
    };
    for (const auto& row : rows) {
        hud.localized.clear();
        // Both soldiers take the notice and both keep track of the implant. One line is expected
        // after two deliveries, so the other soldier's implant changes without a word on the hud.
        for (ClientAvatar* avatar : {other, player}) {
            AvatarImplantStateChangedMessage message(avatar->GetGameObject(), 0, row.type,
                                                     row.state);
            avatar->GetGameObject()->Deliver(message);
            EXPECT_EQ(avatar->Condition().IsImplantActive(row.type), row.active) << row.type;
        }
        EXPECT_EQ(hud.localized, row.line != nullptr ? std::vector<std::string>{row.line}
                                                     : std::vector<std::string>{})
            << row.type << " " << row.state;
    }
    // The hud still holds nothing from the last row, so the two lines below come from these
    // messages alone. One slot gets a line of its own; three slots give the general line with the
    // number appended.
    AvatarMaxImplantsChangedMessage one(player->GetGameObject(), 1u);
    player->GetGameObject()->Deliver(one);
    AvatarMaxImplantsChangedMessage three(player->GetGameObject(), 3u);
    player->GetGameObject()->Deliver(three);
    EXPECT_EQ(hud.localized, (std::vector<std::string>{"@Award_IncreasedImplantSlots1",
                                                       "@ImplantSlotsChanged|3"}));
}

TEST_F(AvatarNotifyTest, ShortcutChangesGoUpstreamOnlyForThePlayer) {
    ClientAvatar* player = MakePlayer(570);
    ClientAvatar* other = MakeSoldier(571);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // The other soldier's change is delivered too, so the single message counted below shows that
    // his was held back and the player's was sent.
    for (ClientAvatar* avatar : {other, player}) {
        AvatarShortcutBankChangedMessage message(avatar->GetGameObject(), 2u);
        avatar->GetGameObject()->Deliver(message);
    }
    EXPECT_EQ(upstream.Sent("ChangeShortcutBankMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
}

TEST_F(AvatarNotifyTest, AFallImpactReportsTheSoldierItsHealthAndTheImpact) {
    // A soldier's record of its own, because the impact threshold depends on the soldier's
    // properties. Mass and height are given here so that the threshold does not hang on another
    // record's values.
    objects.AddRecords(
        {{"faller", {{"type", "avatar"}, {"avatar_mass", "1"}, {"collision_z_height1", "4.905"}}}});
    auto* shared = static_cast<Avatar*>(Make("faller", 572));
    ASSERT_NE(shared, nullptr);
    auto* avatar = dynamic_cast<ClientAvatar*>(Client(shared));
    ASSERT_NE(avatar, nullptr);
    // The report carries whole numbers and cuts off the fraction: 87.9 goes out as 87, where
    // rounding would give 88.
    shared->SetHealth(87.9f);
    shared->SetPosition(Vector3d(10.0f, 20.0f, 30.0f));
    // The behaviour is created and attached by hand, so the test can feed it contacts directly
    // without running a physics step.
    LocalPlayerBehavior behavior(avatar->GetAvatarProperties());
    behavior.Attach(avatar);
    behavior.SetFlag(LocalPlayerBehavior::kForceImpactReport, true);
    // The push is read back from the behaviour as exactly its first threshold, not written as a
    // number. Reaching the threshold is therefore enough for a report, and the test follows the
    // properties if they change.
    const Vector3d push(0.0f, 0.0f, behavior.GetThreshold(0));
    behavior.OnContactImpulse(avatar->GetAvatarProperties(), push, Vector3d(),
                              Vector3d(0.0f, 0.0f, -2.0f));
    // A contact with no push and no speed. One report is expected after both calls, so this one
    // must not add another.
    behavior.OnContactImpulse(avatar->GetAvatarProperties(), Vector3d(), Vector3d(), Vector3d());
    const std::vector<std::string> sent = upstream.Sent("GenericCollisionMsg");
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(upstream.All());
    // The contact's speed of -2 goes out as the soldier's own velocity, and the second object's
    // guid and value stay 0, since no other object was given.
    EXPECT_NE(sent[0].find("collisionKind=2 object1Guid=572 object2Guid=0 value1=87 value2=0 "
                           "object1VelocityX=0 object1VelocityY=0 object1VelocityZ=-2 "),
              std::string::npos)
        << sent[0];
    EXPECT_NE(sent[0].find("object1Position=(10,20,30)"), std::string::npos) << sent[0];
}

TEST_F(AvatarNotifyTest, FatigueLinesFollowTheFlag) {
    ClientAvatar* player = MakePlayer(580);
    ASSERT_NE(player, nullptr);
    // Each change of the flag gives one line, on the way in and on the way out. The order in the
    // list below is the order of the two calls.
    player->GetAvatar()->SetStaminaExhausted(true);
    player->GetAvatar()->SetStaminaExhausted(false);
    EXPECT_EQ(hud.localized,
              (std::vector<std::string>{"@AvatarFatigued", "@AvatarRecoveredFromFatigue"}));
}

TEST_F(AvatarNotifyTest, ARisenRankShowsItsHelpWhereTheRecordHasIt) {
    ClientAvatar* player = MakePlayer(590);
    ClientAvatar* other = MakeSoldier(591);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // Rank 3 does have a text, so the silence here comes from the soldier not being the player.
    // The player's own rise to 3 below shows the same text can appear.
    other->GetAvatar()->SetBattleRank(3);
    EXPECT_TRUE(hud.help.empty());
    player->GetAvatar()->SetBattleRank(2);
    EXPECT_TRUE(hud.help.empty()) << "rank 2 has no text";
    player->GetAvatar()->SetBattleRank(3);
    EXPECT_EQ(hud.help.size(), 1u);
    // The event is remembered as xpe_battle_rank_3, while the text sits in the fixture's table
    // under that name with _message added.
    EXPECT_TRUE(player->Condition().HasShownExperienceEvent(InternName("xpe_battle_rank_3")));
}

// --- attributes and actions ---------------------------------------------------------------

TEST_F(AvatarNotifyTest, AttributesChangeTheSharedSoldier) {
    ClientAvatar* avatar = MakePlayer(600);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    // The server sends whole numbers and each attribute has its own scale. Grief comes in
    // hundredths, so 250 is 2.5, and the lock time below comes in tenths, so 300 is 30.
    EXPECT_TRUE(avatar->SetAttribute(14, 250));
    EXPECT_FLOAT_EQ(shared.GetGriefPoints(), 2.5f);
    EXPECT_TRUE(avatar->SetAttribute(15, 300));
    EXPECT_FLOAT_EQ(shared.GetEquipmentLockTime(), 30.0f);
    // A negative lock time is taken as 0 and not stored as -1. The attribute still counts as
    // handled, so the call returns true.
    EXPECT_TRUE(avatar->SetAttribute(15, -10));
    EXPECT_FLOAT_EQ(shared.GetEquipmentLockTime(), 0.0f);
    EXPECT_TRUE(avatar->SetAttribute(17, 1234));
    EXPECT_EQ(shared.GetBattleExperience(), 1234u);
    // Stamina travels as a float whose bits are packed into the integer, unlike the scaled values
    // above. Passing a plain 42 here would be read as a tiny fraction.
    EXPECT_TRUE(avatar->SetAttribute(2, std::bit_cast<int32_t>(42.5f)));
    EXPECT_FLOAT_EQ(shared.GetStamina(), 42.5f);
    // A flag attribute works both ways: 1 sets it and 0 clears it. The clear is tried after the
    // set, so it has something to undo.
    EXPECT_TRUE(avatar->SetAttribute(19, 1));
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kAnchored));
    EXPECT_TRUE(avatar->SetAttribute(19, 0));
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kAnchored));
    EXPECT_TRUE(avatar->SetAttribute(107, 1));
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kFlag33));
    const uint32_t before = avatar->Condition().GetAttributeTimeStamp();
    // The value is a delay and not a time. It is added to the clock's present time when it
    // arrives, so 500 gives now + 500.
    EXPECT_TRUE(avatar->SetAttribute(114, 500));
    EXPECT_EQ(avatar->Condition().GetAttributeTimeStamp(), GameClock::Get()->now + 500u);
    EXPECT_NE(avatar->Condition().GetAttributeTimeStamp(), before);
}

TEST_F(AvatarNotifyTest, CertificationAndArmourBonusAttributes) {
    objtest::LogCapture capture;
    ClientAvatar* avatar = MakePlayer(601);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    int32_t number = 0;
    // Looks for the first certification the soldier does not have yet, so that adding it is a real
    // change. The assert after the loop catches the case where he already has them all and the
    // number has run past the table.
    while (number < kCertificationCount && shared.HasCertification(number, false)) {
        ++number;
    }
    ASSERT_LT(number, kCertificationCount);
    // The counter starts after the search and sees only the notices caused by the attributes
    // below: one for the gain and one for the loss make 2.
    CodeCounter changed(shared, Avatar_CertificationChanged);
    EXPECT_TRUE(avatar->SetAttribute(24, number));
    EXPECT_TRUE(shared.HasCertification(number, false));
    EXPECT_TRUE(avatar->SetAttribute(25, number));
    EXPECT_FALSE(shared.HasCertification(number, false));
    EXPECT_EQ(changed.count, 2);
    // Numbers the table lacks change nothing and are named in the log.
    for (int32_t unknown : {kCertificationCount, 1000, -1}) {
        EXPECT_TRUE(avatar->SetAttribute(24, unknown));
    }
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(capture.log->CountContaining("no certification number"), 3);

    CodeCounter cleared(shared, Avatar_CertificationsCleared);
    // One value does two things: 60 becomes the cooldown and the certifications are cleared, with
    // a single notice for the clearing.
    EXPECT_TRUE(avatar->SetAttribute(26, 60));
    EXPECT_EQ(shared.GetCertificationCooldown(), 60u);
    EXPECT_EQ(cleared.count, 1);

    // The armour's bonus in hundredths; the next integrity is taken as sent.
    Armor* armor = shared.GetArmor();
    ASSERT_NE(armor, nullptr);
    // Setting the bonus also raises state bit 73, which says that the next integrity belongs to
    // it. The integrity attribute that follows uses the bit up, so a later one is treated in the
    // ordinary way.
    EXPECT_TRUE(avatar->SetAttribute(80, 25));
    EXPECT_FLOAT_EQ(armor->GetBonus(), 0.25f);
    EXPECT_TRUE(avatar->GetStateBits().Test(73));
    EXPECT_TRUE(avatar->SetAttribute(4, std::bit_cast<int32_t>(12.0f)));
    EXPECT_FALSE(avatar->GetStateBits().Test(73));
}

TEST_F(AvatarNotifyTest, TheServersSearchStateIsNotSentBack) {
    ClientAvatar* player = MakePlayer(605);
    ASSERT_NE(player, nullptr);
    // The first spawn tells the world the soldier looks for no squad.
    EXPECT_EQ(upstream.Sent("GenericActionMessage"), std::vector<std::string>{kNotLookingForSquad});
    EXPECT_TRUE(player->SetAttribute(53, 1));
    EXPECT_EQ(player->GetAvatar()->GetSearchState(), 1);
    // The count is still the one message from the spawn. Sending the server's own value back to it
    // would make this 2.
    EXPECT_EQ(upstream.Sent("GenericActionMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    // The player's own change afterwards is reported.
    player->GetAvatar()->SetSearchState(0, false);
    EXPECT_EQ(upstream.Sent("GenericActionMessage").size(), 2u)
        << ::testing::PrintToString(upstream.All());
}

TEST_F(AvatarNotifyTest, ImplantAttributeOutsideItsRangeIsIgnored) {
    objtest::LogCapture capture;
    ClientAvatar* avatar = MakePlayer(610);
    ASSERT_NE(avatar, nullptr);
    // The value holds the implant and its switch together: twice the implant's number, plus 1 for
    // on. 13 is implant 6 on, 12 is implant 6 off and 19 is implant 9 on. 20 would be implant 10,
    // and it is refused like -1, leaving implant 6 as it was.
    const struct {
        int32_t value;
        bool implant6;
    } rows[] = {{13, true}, {12, false}, {13, true}, {20, true}, {-1, true}, {19, true}};
    for (const auto& row : rows) {
        EXPECT_TRUE(avatar->SetAttribute(28, row.value));
        EXPECT_EQ(avatar->Condition().IsImplantActive(6), row.implant6) << row.value;
    }
    EXPECT_TRUE(avatar->Condition().IsImplantActive(9)) << "19 turns implant 9 on";
    // Only 20 and -1 are logged. The rows in range, including the one that turns the implant off,
    // leave no line.
    EXPECT_EQ(capture.log->CountContaining("implant value"), 2);
}

TEST_F(AvatarNotifyTest, CavernCountsAreThePlayersOwn) {
    ClientAvatar* player = MakePlayer(620);
    ClientAvatar* other = MakeSoldier(621);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    CodeCounter mine(*player->GetGameObject(), Avatar_CavernCapturesChanged);
    CodeCounter theirs(*other->GetGameObject(), Avatar_CavernCapturesChanged);
    EXPECT_TRUE(player->SetAttribute(77, 4));
    // The same attribute and value as for the player. The call returns true for the other soldier
    // too, but he sends out no notice.
    EXPECT_TRUE(other->SetAttribute(77, 4));
    EXPECT_EQ(mine.count, 1);
    EXPECT_EQ(theirs.count, 0);
}

// The soldier stands about 11.4 from the factory, near enough to be drawn onto it. The glide's end
// is the factory's own position raised by 6, so z is 2 + 6 = 8, and it takes 30000 ms.
TEST_F(AvatarNotifyTest, ModuleChargingGlidesOntoANearbyFactory) {
    ClientAvatar* avatar = MakePlayer(630, 0, Vector3d(10.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    GameObject* factory = Make("modfactory", 631, Vector3d(20.0f, 5.0f, 2.0f));
    ASSERT_NE(factory, nullptr);
    EXPECT_TRUE(avatar->SetAttribute(73, 1));
    Vector3d end;
    uint32_t duration = 0;
    ASSERT_TRUE(avatar->Condition().GetWarp(end, duration));
    EXPECT_FLOAT_EQ(end.x, 20.0f);
    EXPECT_FLOAT_EQ(end.y, 5.0f);
    EXPECT_FLOAT_EQ(end.z, 8.0f);
    EXPECT_EQ(duration, 30000u);
    EXPECT_TRUE(avatar->GetAvatar()->TestAvatarFlag(Avatar::kChargingModule));
    EXPECT_EQ(hud.texts, (std::vector<std::string>{"@ZureModuleChargeProgress"}));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitModuleCharge60));
    // Switching the charge off stops the glide at once, but leaves a settling bit behind that is
    // cleared only after kChargeSettleMs.
    EXPECT_TRUE(avatar->SetAttribute(73, 0));
    EXPECT_FALSE(avatar->GetAvatar()->TestAvatarFlag(Avatar::kChargingModule));
    EXPECT_FALSE(avatar->Condition().GetWarp(end, duration));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitChargeSettling));
    // Advance also runs the timed events, and one of them clears the bit. Moving the clock alone
    // would leave it set.
    Advance(ClientAvatar::kChargeSettleMs);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitChargeSettling));
}

TEST_F(AvatarNotifyTest, ChargingFarFromAFactoryDoesNotGlide) {
    ClientAvatar* avatar = MakePlayer(640);
    ASSERT_NE(avatar, nullptr);
    // Exactly 15 away is already too far, while about 11.4 in the test before it is near enough.
    // The call still returns true: charging is accepted and only the glide is left out.
    ASSERT_NE(Make("modfactory", 641, Vector3d(15.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_TRUE(avatar->SetAttribute(73, 1));
    Vector3d end;
    uint32_t duration = 0;
    EXPECT_FALSE(avatar->Condition().GetWarp(end, duration));
}

// The server's action 6 telefrags a soldier: he breaks up (code 27) in the
// telefrag effect just above his feet and dies without a sound; the player
// watches from camera mode 3.  A dead soldier is left as he is.
TEST_F(AvatarNotifyTest, TheTelefragActionBreaksTheSoldierUpAndLeavesTheDeadAlone) {
    CameraManager camera;
    // The game gets a pointer to a camera that lives on this test's stack, so it has to be set
    // back to null at the end before the camera is gone.
    game->SetCameraManager(&camera);
    const int32_t cameraWas = camera.GetMode();
    // If the camera were in mode 3 from the start, the check on the player's row would pass
    // without the action doing anything.
    ASSERT_NE(cameraWas, 3);
    const struct {
        const char* who;
        bool player, dead;
    } rows[] = {{"the player", true, false},
                {"another soldier", false, false},
                {"a dead soldier", false, true}};
    uint16_t guid = 655;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        const Vector3d at(10.0f, 20.0f, 3.0f);
        ClientAvatar* avatar = row.player ? MakePlayer(guid++, 0, at) : MakeSoldier(guid++, at);
        ASSERT_NE(avatar, nullptr);
        Avatar& shared = *avatar->GetAvatar();
        // A turn that is not zero, so that the effect's orientation below can be seen to come from
        // the soldier. With 0 a missing copy would go unnoticed.
        shared.SetOrientation(0, 0, 4096);
        if (row.dead) {
            shared.AssignFlag(GameObject::kFlagDestroyed, true);
        }
        // Created after the dead row's flag has been set, so it counts only what the action itself
        // sends.
        CodeCounter breakup(shared, GameObject_DeconstructChanged);
        queue.Reset();

        // The answer is true for the dead soldier as well: the action is recognised, it just has
        // no effect on him.
        EXPECT_TRUE(avatar->HandleAction(6));

        const bool struck = !row.dead;
        EXPECT_EQ(avatar->GetStateBits().Test(57), struck);
        EXPECT_EQ(avatar->GetStateBits().Test(55), struck);
        EXPECT_EQ(shared.TestFlag(GameObject::kFlagDeconstructing), struck);
        EXPECT_EQ(breakup.count, struck ? 1 : 0);
        EXPECT_EQ(avatar->GetStateBits().Test(ClientAvatar::kBitInteraction), row.player);
        // The previous row's change is undone at the end of each round, so the two rows without
        // the player can be compared with the mode the camera began in.
        EXPECT_EQ(camera.GetMode(), row.player ? 3 : cameraWas);
        size_t effects = 0;
        for (size_t i = 0; i < queue.GetCreationCount(); ++i) {
            const EffectCreateRequest& effect = queue.GetCreation(i);
            if (effect.name == InternName("telefrag_effect")) {
                ++effects;
                EXPECT_FLOAT_EQ(effect.position.x, 10.0f);
                EXPECT_FLOAT_EQ(effect.position.y, 20.0f);
                // The effect sits 0.6 above the soldier's feet: his z is 3.0 and the effect's is
                // 3.6, while x and y are his own.
                EXPECT_FLOAT_EQ(effect.position.z, 3.6f);
                EXPECT_EQ(effect.orientation[2], 4096);
            }
        }
        EXPECT_EQ(effects, struck ? 1u : 0u);
        (void)camera.SetMode(cameraWas);
    }
    game->SetCameraManager(nullptr);
}

// The actions come in pairs of on and off: 2 and 3, 9 and 10, 7 and 8. Each off is sent straight
// after its on, so the clearing is seen on a flag that was really set.
TEST_F(AvatarNotifyTest, ServerActionsTable) {
    ClientAvatar* avatar = MakePlayer(650);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    EXPECT_TRUE(avatar->HandleAction(2));
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kAutorun));
    EXPECT_TRUE(avatar->HandleAction(3));
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kAutorun));
    EXPECT_TRUE(avatar->HandleAction(9));
    EXPECT_TRUE(avatar->GetStateBits().Test(68));
    EXPECT_TRUE(avatar->HandleAction(10));
    EXPECT_FALSE(avatar->GetStateBits().Test(68));
    EXPECT_TRUE(avatar->HandleAction(7));
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kImprinting));
    EXPECT_TRUE(avatar->HandleAction(8));
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kImprinting));
}

TEST_F(AvatarNotifyTest, ToggleAutorunFlipsALightSuit) {
    ClientAvatar* avatar = MakePlayer(660);
    ASSERT_NE(avatar, nullptr);
    avatar->ToggleAutorun(false);
    // This is the client avatar's own state bit, not the shared avatar's kAutorun flag that
    // actions 2 and 3 change.
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
    avatar->ToggleAutorun(false);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
}

// --- view turns ----------------------------------------------------------------------------

TEST_F(AvatarNotifyTest, AViewTurnGoesTheShorterWayRound) {
    ClientAvatar* avatar = MakePlayer(670);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    // A full turn is 16384 units, so 16000 lies 384 short of 0. Going on to 300 takes 384 + 300 =
    // 684 units.
    shared.SetViewOrientation(0, 0, 16000);
    // From 16000 to 300 is 684 forward across 0, not 15700 back.
    avatar->StartViewTurn(342, 0, 0, 300);
    ASSERT_TRUE(avatar->Body().IsViewTurning());
    // The first argument of StartViewTurn is the speed in units a second. One second at 342 leads
    // to 16342, still short of the full turn; the next gives 16684, and taking off 16384 leaves
    // the target of 300, where the turn ends.
    avatar->UpdateViewTurn(1.0f);
    EXPECT_EQ(shared.GetViewOrientation()[2], 16342);
    avatar->UpdateViewTurn(1.0f);
    EXPECT_EQ(shared.GetViewOrientation()[2], 300);
    EXPECT_FALSE(avatar->Body().IsViewTurning());
    // A speed of 0 leaves no turn running, although the view stands at 300 and the target is 0. A
    // turn that could not advance would otherwise stay pending.
    avatar->StartViewTurn(0, 0, 0, 0);
    EXPECT_FALSE(avatar->Body().IsViewTurning());
}

// --- implant permission ------------------------------------------------------------------

TEST_F(AvatarNotifyTest, ImplantActivationRefusalsInOrder) {
    ClientAvatar* light = MakePlayer(680);
    ClientAvatar* heavy = MakeSoldier(681, Vector3d(), 2);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(heavy, nullptr);
    for (ClientAvatar* avatar : {light, heavy}) {
        Avatar& shared = *avatar->GetAvatar();
        // Two slots give the valid indices 0 and 1, so the request for slot 2 further down is the
        // first one out of range. Both soldiers get the same implant in slot 0, and only their
        // suits differ.
        ASSERT_TRUE(shared.SetMaxImplants(2));
        ASSERT_TRUE(shared.SetImplant(0, 4));
        ASSERT_TRUE(shared.SetImplantEnabled(0, true));
    }
    std::string reason = "old";
    EXPECT_TRUE(light->CanActivateImplant(0, &reason)) << reason;
    // The reason is optional. A caller who only wants yes or no may pass null.
    EXPECT_TRUE(light->CanActivateImplant(0, nullptr));
    // Emptied so that the check after the refusal means something: a slot out of range is refused
    // without giving a reason, and the string stays empty.
    reason.clear();
    EXPECT_FALSE(light->CanActivateImplant(2, &reason)) << "past the slot count";
    EXPECT_EQ(reason, "");
    EXPECT_FALSE(heavy->CanActivateImplant(0, &reason));
    EXPECT_EQ(reason, "@ImplantIncompatibleHeavy");
    // The heavy suit's refusal still applies, so two reasons now hold at once and the text shows
    // which is asked first.
    heavy->GetAvatar()->SetImplantProbation(true);
    EXPECT_FALSE(heavy->CanActivateImplant(0, &reason));
    EXPECT_EQ(reason, "@ImplantOnProbation") << "probation is asked first";
    // The session asks the client avatar through the client objects.
    std::string sessionReason;
    // The session gets its answer by way of the link. It has to be the same refusal with the same
    // text as the direct call gave.
    EXPECT_FALSE(link.SoldierOf(*heavy->GetGameObject())
                     .CanActivateImplant(*heavy->GetGameObject(), 0, sessionReason));
    EXPECT_EQ(sessionReason, "@ImplantOnProbation");
}

// --- implant views ---------------------------------------------------------------------------

// Shadowsight is the player's own view: it switches on the session's
// vision light with the implant, only through his eyes, and ends with the
// implant or the switch to third person; the targeting implant reports the
// enemies in sight at once.
// The player's use of a terminal, pending until the server ends it or the
// player gives it up.
class AvatarPendingActionTest : public AvatarFixture {
protected:
    // Two kinds of terminal are needed. The medical one keeps an in use state that a cancel can
    // stop, and the order console gives the player something else to have pending.
    AvatarPendingActionTest()
        : AvatarFixture({}, {},
                        {{"medical_terminal", {{"type", "medical_terminal"}}},
                         {"order_console", {{"type", "order_terminal"}}}}) {}
    // A failed assert in SetUp keeps the test body from running, so the tests use the player and
    // both terminals without checking them again. The terminals stand on either side of the
    // soldier, one unit away.
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // Logged in: requests go to the world server.
        game->SetStateBit(KorvaneGame::kBitOffline, false);
        player = MakeSoldier(560);
        ASSERT_NE(player, nullptr);
        player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        game->SetPlayerObject(player->GetGameObject(), 0, 0);
        medical = Make("medical_terminal", 561, Vector3d(1, 0, 0));
        order = Make("order_console", 562, Vector3d(-1, 0, 0));
        ASSERT_NE(medical, nullptr);
        ASSERT_NE(order, nullptr);
    }
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // The shared object that SoldierOf takes. It reads the player pointer afresh, so it is valid
    // only once SetUp has made him.
    GameObject& Soldier() { return *player->GetGameObject(); }
    // Counts the cancels since the test began, not since the last call. A second request that
    // sends nothing therefore shows as an unchanged number.
    size_t Cancels() const { return upstream.Sent("ActionCancelMessage").size(); }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    // The three pointers are filled in by SetUp and are not deleted here.
    ClientAvatar* player = nullptr;
    GameObject* medical = nullptr;
    GameObject* order = nullptr;
};

TEST_F(AvatarPendingActionTest, GivingUpAMedicalTerminalsUseTellsTheServerOnceAndStopsTheTerminal) {
    auto* terminal = dynamic_cast<ClientMedicalTerminal*>(Client(medical));
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), SoldierPort::kNoPendingAction);
    link.SoldierOf(Soldier()).Use(medical, nullptr, false);
    // Index 0 now means that a use is waiting on the server. The object's guid is kept with it,
    // and that is how a later cancel knows which terminal to stop.
    EXPECT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), 0);
    EXPECT_EQ(player->Seat().GetPendingAction().objectGuid, 561);
    // Set by hand, because no server answers here. Without it the check after the cancel would
    // find a terminal that had not been in use at all.
    terminal->SetInUse(true);

    link.SoldierOf(Soldier()).SendPendingActionCancel();
    EXPECT_EQ(Cancels(), 1u) << ::testing::PrintToString(upstream.All());
    EXPECT_FALSE(terminal->IsInUse());
    EXPECT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), SoldierPort::kNoPendingAction);
    // Nothing pending any more: a second request sends nothing.
    link.SoldierOf(Soldier()).SendPendingActionCancel();
    EXPECT_EQ(Cancels(), 1u);
}

TEST_F(AvatarPendingActionTest, AnotherTerminalsCancelLeavesTheMedicalTerminalInUse) {
    auto* terminal = dynamic_cast<ClientMedicalTerminal*>(Client(medical));
    ASSERT_NE(terminal, nullptr);
    // The medical terminal is running while the order console is what is pending. The cancel must
    // stop only the pending object, so this flag has to survive it.
    terminal->SetInUse(true);
    link.SoldierOf(Soldier()).Use(order, nullptr, false);
    link.SoldierOf(Soldier()).SendPendingActionCancel();
    EXPECT_EQ(Cancels(), 1u);
    EXPECT_TRUE(terminal->IsInUse());
}

// Two different answers, a result and an acknowledged cancel, each have to end the wait. The
// console is used again in between, since the first answer has already cleared the first use.
TEST_F(AvatarPendingActionTest, TheServersAnswersEndThePendingUse) {
    link.SoldierOf(Soldier()).Use(order, nullptr, false);
    ActionResultMessage result;
    result.SetResult(true, 0);
    game->Receiver().OnReceive(result);
    EXPECT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), SoldierPort::kNoPendingAction);

    link.SoldierOf(Soldier()).Use(order, nullptr, false);
    game->Receiver().OnReceive(ActionCancelAcknowledgeMessage());
    EXPECT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), SoldierPort::kNoPendingAction);
    // Neither answer is given up again.
    link.SoldierOf(Soldier()).SendPendingActionCancel();
    // No cancel goes out in the whole test: the server ended both uses itself, so there is nothing
    // left to tell it.
    EXPECT_EQ(Cancels(), 0u);
}

TEST_F(AvatarPendingActionTest, EscapeGivesUpThePendingUseOnceAndADeathForgetsIt) {
    link.SoldierOf(Soldier()).Use(order, nullptr, false);
    ASSERT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), 0);
    // The escape key's game step: the use waiting on the server is given up.
    EXPECT_EQ(ClientSessions::EscapeOnGame(*game, upstream.comm),
              KorvaneUISessions::EscapeStep::kActionCancelled);
    EXPECT_EQ(Cancels(), 1u) << ::testing::PrintToString(upstream.All());
    // A second escape has nothing left to give up.
    EXPECT_NE(ClientSessions::EscapeOnGame(*game, upstream.comm),
              KorvaneUISessions::EscapeStep::kActionCancelled);
    EXPECT_EQ(Cancels(), 1u);

    // A soldier who falls while waiting no longer waits.
    link.SoldierOf(Soldier()).Use(order, nullptr, false);
    ASSERT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), 0);
    // The death drops the pending use on the client alone. The cancel asked for afterwards finds
    // nothing, so the total stays at the one the escape key sent.
    player->Body().PlayDeath(true);
    EXPECT_EQ(link.SoldierOf(Soldier()).GetPendingActionIndex(), SoldierPort::kNoPendingAction);
    link.SoldierOf(Soldier()).SendPendingActionCancel();
    EXPECT_EQ(Cancels(), 1u);
}

TEST_F(AvatarPendingActionTest, TheServersHackStartMeetsThePlayersRequestAndItsEndStopsTheHack) {
    // The captured session gets the game's receiver only for this test, so that a hack message
    // handed to it reaches the player. It is detached again at the end.
    upstream.comm.SetReceivers({.game = &game->Receiver()});
    HackMessage start;
    start.mAction = HackMessage::kStarted;
    // 560 is the player and 562 the order console, both made in SetUp. The end message has to name
    // the same pair.
    start.mHackerGuid = 560;
    start.mTargetGuid = 562;
    // Without the player's request the server's start adds nothing.
    upstream.comm.OnHack(start);
    EXPECT_FALSE(link.SoldierOf(Soldier()).IsAvatarHacking());

    // Stands for the player's own request, which the server's start has to meet. The same message
    // that did nothing above now puts him into the hacking state.
    player->GetStateBits().Set(ClientAvatar::kBitHacking);
    EXPECT_TRUE(link.SoldierOf(Soldier()).IsHackRequestSet());
    upstream.comm.OnHack(start);
    ASSERT_TRUE(link.SoldierOf(Soldier()).IsAvatarHacking());
    const auto* state = static_cast<const GameObjectStateHacking*>(
        Soldier().GetStates().FindState(GameObjectState::kHacking));
    // The state remembers what is being hacked; the guid comes from the server's message, since
    // the request bit names no target.
    EXPECT_EQ(state->mTargetGuid, 562);
    // The hacking state's arrival answers the request.
    EXPECT_FALSE(link.SoldierOf(Soldier()).IsHackRequestSet());

    HackMessage end;
    end.mAction = HackMessage::kEnded;
    end.mHackerGuid = 560;
    end.mTargetGuid = 562;
    upstream.comm.OnHack(end);
    EXPECT_FALSE(link.SoldierOf(Soldier()).IsAvatarHacking());
    upstream.comm.SetReceivers({});
}

TEST_F(AvatarPendingActionTest, TheCurrentActionIsTheSoldiersOwnAndACancelEmptiesIt) {
    // The pointer leads to the avatar's own action and not to a copy, so the values written
    // through it below are the ones that the cancel has to empty.
    ClientAvatarAction* action = link.SoldierOf(Soldier()).GetCurrentAction();
    ASSERT_EQ(action, player->GetCurrentAction());
    action->target = medical;
    action->active = true;
    action->kind = 2;
    (void)Soldier().GetStates().AddState(
        std::make_unique<GameObjectState>(GameObjectState::kHacking, "hacking"));
    // One call has to undo both halves: the action's target, kind and active flag, and the hacking
    // state held by the shared object.
    link.SoldierOf(Soldier()).CancelAction();
    EXPECT_FALSE(action->active);
    EXPECT_EQ(action->target, nullptr);
    EXPECT_EQ(action->kind, 0);
    EXPECT_EQ(Soldier().GetStates().FindState(GameObjectState::kHacking), nullptr);
    // An object without a soldier's client has no action.
    EXPECT_EQ(link.SoldierOf(*order).GetCurrentAction(), nullptr);
}

// Fixture for views that light the player's screen. Its one record gives the shadowsight implant
// an effect_data of 40, the range the fog test expects to be added beyond the fog's end.
class AvatarVisionTest : public AvatarFixture {
protected:
    AvatarVisionTest()
        : AvatarFixture({}, {},
                        {{"shadowsight_vision", {{"type", "implant"}, {"effect_data", "40"}}}}) {}
};

TEST_F(AvatarVisionTest, ShadowsightLightsThePlayersOwnViewOnlyThroughHisEyes) {
    CameraManager camera;
    game->SetCameraManager(&camera);
    ClientSettings& settings = ClientSettings::Get();
    // The settings are one shared object for the whole process, so the flags are kept and put back
    // at the end. The special view flag is also cleared first, so that a leftover from elsewhere
    // cannot pass for the implant's light.
    const uint32_t stateWas = settings.stateFlags;
    settings.stateFlags &= ~ClientSettings::kStateSpecialView;
    const auto lit = [&settings] {
        return (settings.stateFlags & ClientSettings::kStateSpecialView) != 0;
    };
    ClientAvatar* player = MakeSoldier(740);
    ClientAvatar* other = MakeSoldier(741);
    ASSERT_TRUE(player != nullptr && other != nullptr);
    player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    game->SetPlayerObject(player->GetGameObject(), 0, 0);

    // The other soldier switches his implant on while the player's is still off. In the opposite
    // order the light would already be burning and his silence could not be seen.
    other->Condition().OnImplantActivated(3);
    EXPECT_FALSE(other->Condition().IsInImplantVision());
    EXPECT_FALSE(lit()) << "another soldier's implant is not our view";

    player->Condition().OnImplantActivated(3);
    EXPECT_TRUE(player->Condition().IsInImplantVision());
    EXPECT_TRUE(lit());
    const struct {
        // The orbiting camera comes first and ends the vision although the implant stays on. Going
        // back to first person has to bring it back without a new activation.
        int32_t mode;
        bool vision;
    } views[] = {{CameraManager::kOrbitDriver, false}, {CameraManager::kFirstPerson, true}};
    for (const auto& view : views) {
        (void)camera.SetMode(view.mode);
        // The camera does not tell the soldier by itself in this test. The notice is what makes
        // him look at the mode again, so it has to follow the change.
        player->GetGameObject()->SendMessage(Game_CameraModeChanged);
        EXPECT_EQ(player->Condition().IsInImplantVision(), view.vision) << view.mode;
        EXPECT_EQ(lit(), view.vision) << view.mode;
    }
    player->Condition().OnImplantDeactivated(3);
    EXPECT_FALSE(player->Condition().IsInImplantVision());
    EXPECT_FALSE(lit());

    // The clock moves on before the targeting implant is switched on, so a refresh time equal to
    // now must have been set by this activation.
    clock.Advance(5);
    player->Condition().OnImplantActivated(1);
    EXPECT_EQ(game->Detection().GetTargetingRefreshTime(), clock.Now());

    settings.stateFlags = stateWas;
    game->SetCameraManager(nullptr);
}

TEST_F(AvatarVisionTest, ATeleportArrivalLightsOnlyThePlayersViewUntilItEnds) {
    ClientSettings& settings = ClientSettings::Get();
    const uint32_t stateWas = settings.stateFlags;
    // Both view flags are cleared, so the check starts from an unlit screen whatever an earlier
    // test left in the shared settings.
    settings.stateFlags &=
        ~(ClientSettings::kStateTeleportView | ClientSettings::kStateSpecialView);
    const auto lit = [&settings] {
        return (settings.stateFlags & ClientSettings::kStateTeleportView) != 0;
    };
    ClientAvatar* player = MakeSoldier(742);
    ClientAvatar* other = MakeSoldier(743);
    ASSERT_TRUE(player != nullptr && other != nullptr);
    player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    game->SetPlayerObject(player->GetGameObject(), 0, 0);

    // The other soldier stays in his teleport until after the player's has ended. The light
    // therefore has to go out with the player's arrival even while someone else is still arriving.
    other->GetGameObject()->SetTeleporting(true);
    EXPECT_FALSE(lit()) << "another soldier's arrival is not our view";
    player->GetGameObject()->SetTeleporting(true);
    EXPECT_TRUE(lit());
    // The arrival's end (its timed event clears the flag) gives the light back.
    player->GetGameObject()->SetTeleporting(false);
    EXPECT_FALSE(lit());
    other->GetGameObject()->SetTeleporting(false);
    settings.stateFlags = stateWas;
}

// Through the implant the player sees past the fog: the implant's range
// beyond the fog's end; without readable fog the reach is left alone.
TEST_F(AvatarVisionTest, ShadowsightReachesTheImplantsRangePastTheFogsEnd) {
    CameraManager camera;
    game->SetCameraManager(&camera);
    ClientSettings& settings = ClientSettings::Get();
    const uint32_t stateWas = settings.stateFlags;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    ASSERT_NE(engine, nullptr);
    ClientAvatar* player = MakeSoldier(745);
    ASSERT_NE(player, nullptr);
    player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    game->SetPlayerObject(player->GetGameObject(), 0, 0);
    Avatar& shared = *player->GetAvatar();
    // The implant has to sit in one of the player's slots here; slot 1 is used, so two slots are
    // opened first. Its range then comes from the fixture's record.
    ASSERT_TRUE(shared.SetMaxImplants(2));
    ASSERT_TRUE(shared.SetImplant(1, 3));

    // No light set: the engine reports no fog.
    (void)engine->SetCurrentLight(InternName("no_such_light"), 0);
    // The vision itself still works without fog; only the distance stays at 0. The two have to be
    // checked apart.
    player->Condition().OnImplantActivated(3);
    EXPECT_TRUE(player->Condition().IsInImplantVision());
    EXPECT_FLOAT_EQ(player->Condition().GetVisionDistance(), 0.0f);
    // The implant goes off before the light changes, so the next activation works out its distance
    // against the new light.
    player->Condition().OnImplantDeactivated(3);

    engine3d::LightSetup* outdoor =
        engine->GetLightFactory().FindLight(InternName("vision_outdoor"), true);
    ASSERT_NE(outdoor, nullptr);
    // The fog's end is given as a share of the view's far limit: 0.5 of 500 is 250. With the
    // implant's range of 40 that makes the 290 expected below.
    outdoor->yon = 500.0f;
    outdoor->fogEnd = 0.5f;
    (void)engine->SetCurrentLight(InternName("vision_outdoor"), 0);
    player->Condition().OnImplantActivated(3);
    EXPECT_FLOAT_EQ(player->Condition().GetVisionDistance(), 40.0f + 500.0f * 0.5f);
    player->Condition().OnImplantDeactivated(3);
    (void)engine->SetCurrentLight(InternName("no_such_light"), 0);

    settings.stateFlags = stateWas;
    game->SetCameraManager(nullptr);
}

// --- zip lines -----------------------------------------------------------------------------

class AvatarZipLineTest : public AvatarFixture {
protected:
    // Four sounds with different names, so a test can tell from the names alone whether a zip line
    // or a teleport line was played.
    AvatarZipLineTest()
        : AvatarFixture({{"soundkey_zipline_mount", "zip_on.wav 1 20"},
                         {"soundkey_zipline_dismount", "zip_off.wav 1 20"},
                         {"soundkey_teleport_depart", "depart.wav 1 20"},
                         {"soundkey_teleport_arrive", "arrive.wav 1 20"}}) {}
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // Line 0 a zip line, line 1 a teleport line.
        AddLine({{0, 0, 0}, {50, 0, 0}}, 0);
        // Lines are numbered in the order they are added, and the tests use the numbers 0 and 1
        // directly. Putting another line in front of these would change what they mean.
        AddLine({{0, 100, 0}, {80, 100, 0}}, ZipLineManager::kTeleporterFlag);
    }
    void TearDown() override {
        ZipLineManager& zip = ZipLineManager::GetInstance();
        while (zip.GetPathCount() > 0) {
            (void)zip.RemovePath(0);
        }
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // Builds a line from its points and hands it over. The flag has to be set before the last
    // step, because the pointer is moved into the manager and is empty afterwards.
    static void AddLine(const std::vector<Vector3d>& points, uint32_t flag) {
        auto path = std::make_unique<ObjectPath>();
        for (const Vector3d& point : points) {
            path->AddPoint(point);
        }
        path->SetUserFlag(flag);
        ZipLineManager::GetInstance().AddPath(std::move(path));
    }
    // Makes the player at a chosen place, since the distance to a line decides what the tests see.
    // Returns null when no soldier could be made.
    ClientAvatar* MakePlayer(uint16_t guid, const Vector3d& position) {
        ClientAvatar* avatar = MakeSoldier(guid, position);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // Names only, in the order they were queued. These tests care which sounds are played and
    // when, not about their play flags.
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            out.emplace_back(queue.GetSound(i).name.c_str());
        }
        return out;
    }
    // Moves the clock and then runs what has fallen due, so the waits between requests end as they
    // do in the game.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
};

TEST_F(AvatarZipLineTest, TwoPressesWithinASecondSendOneRequest) {
    ClientAvatar* avatar = MakePlayer(700, Vector3d(0.2f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->RequestZipLine(false);
    // The press at 999 ms is turned away before it counts as an attach attempt. If it did count,
    // its own hold of half a second would also stop the press at 1000 ms, which has to go out.
    Advance(999);
    avatar->RequestZipLine(false);
    EXPECT_EQ(upstream.Sent("ZipLineMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    Advance(1);
    avatar->RequestZipLine(false);
    EXPECT_EQ(upstream.Sent("ZipLineMessage").size(), 2u);
}

TEST_F(AvatarZipLineTest, JustOffALineHeMustWalkClearOfItsEndsBeforeTakingItAgain) {
    ClientAvatar* avatar = MakePlayer(705, Vector3d(0.2f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(0, 1);
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(-1, 0);
    ASSERT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitLeftZipLine));
    // A whole second passes, so the time limits between requests are over. If nothing is sent now,
    // it is because he left the line and still stands at its start.
    Advance(1000);
    // Still at the line's start: no request.
    avatar->RequestZipLine(false);
    EXPECT_TRUE(upstream.Sent("ZipLineMessage").empty());
    // Away from both ends the way is free again.
    avatar->GetAvatar()->SetPosition(Vector3d(25.0f, 30.0f, 0.0f));
    // There is no line within reach here, so this request sends nothing. Its work is to notice
    // that he is clear of both ends and to drop the bit.
    avatar->RequestZipLine(false);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitLeftZipLine));
    // The attempt just made holds the next one for a while, so that has to run out before he tries
    // at the line's start.
    Advance(1000);
    avatar->GetAvatar()->SetPosition(Vector3d(0.2f, 0.0f, 0.0f));
    avatar->RequestZipLine(false);
    EXPECT_EQ(upstream.Sent("ZipLineMessage").size(), 1u);
}

// Every attach attempt holds the next one for the time the soldier needs to
// walk the manager's cooldown distance at his speed (a speed under 1 counts
// as 1), half a second at most; the request guard is only for requests that
// went out.
TEST_F(AvatarZipLineTest, AnAttachAttemptHoldsTheNextForTheCooldown) {
    ASSERT_FLOAT_EQ(ZipLineManager::GetInstance().GetAttachCooldownDistance(), 0.5f);
    // The distance of 0.5 divided by the speed gives the time. Speeds 0 and 0.5 count as 1 and
    // give 500 ms. A speed of -2 counts by its size and gives 250, and 5 gives 100.
    const struct {
        float speed;
        uint32_t heldMs;
    } rows[] = {{0.0f, 500}, {0.5f, 500}, {-2.0f, 250}, {5.0f, 100}};
    uint16_t guid = 720;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        ClientAvatar* avatar = MakePlayer(guid++, Vector3d(25.0f, 30.0f, 0.0f));
        ASSERT_NE(avatar, nullptr);
        avatar->SetSpeed(row.speed);
        // The captured messages add up over all the rows, so each row compares with the number it
        // started from.
        const size_t before = upstream.Sent("ZipLineMessage").size();
        // No line at hand: nothing goes out, yet the attempt counts.
        avatar->RequestZipLine(false);
        EXPECT_TRUE(avatar->Motion().IsZipAttachCoolingDown());
        avatar->GetAvatar()->SetPosition(Vector3d(0.2f, 0.0f, 0.0f));
        // One millisecond before the hold ends. The attempt made here is refused and must not
        // lengthen the hold, since the next one goes out just 1 ms later.
        Advance(row.heldMs - 1);
        avatar->RequestZipLine(false);
        EXPECT_EQ(upstream.Sent("ZipLineMessage").size(), before) << "still cooling down";
        Advance(1);
        EXPECT_FALSE(avatar->Motion().IsZipAttachCoolingDown());
        avatar->RequestZipLine(false);
        EXPECT_EQ(upstream.Sent("ZipLineMessage").size(), before + 1);
        // Lets the guard on the request that was just sent run out before the next row begins.
        Advance(1000);
    }
}

// What the physics asks of a soldier without a physics instance: no
// gravity of the line's, whether he rides or not.
TEST_F(AvatarZipLineTest, WithoutPhysicsTheRiderAsksNoGravity) {
    ClientAvatar* avatar = MakePlayer(730, Vector3d(0.2f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    Vector3d gravity;
    // The call reports false and leaves the vector at zero, before and during the ride. Both are
    // checked, since being on a line is what would otherwise call for a gravity of its own.
    EXPECT_FALSE(avatar->GetZipLineGravity(gravity));
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(0, 1);
    EXPECT_FALSE(avatar->GetZipLineGravity(gravity));
    EXPECT_FLOAT_EQ(gravity.z, 0.0f);
    // The step's contacts of a rider are forgotten by his own motion.
    avatar->DropNetworkBehavior();
    auto* local = dynamic_cast<LocalPlayerBehavior*>(avatar->GetBehavior());
    ASSERT_NE(local, nullptr);
    local->AccumulateContactImpulse(Vector3d(3.0f, -4.0f, 5.0f));
    avatar->ClearMovementImpulse();
    // The product of a vector with itself is 0 only when all three parts are 0. Before the
    // clearing it was 9 + 16 + 25 = 50.
    EXPECT_FLOAT_EQ(local->GetContactImpulse().Dot(local->GetContactImpulse()), 0.0f);
}

TEST_F(AvatarZipLineTest, NoLineAtHandSendsNothing) {
    // The place is 30 away from the zip line and 70 from the teleport line, out of reach of both.
    ClientAvatar* avatar = MakePlayer(701, Vector3d(25.0f, 30.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->RequestZipLine(false);
    EXPECT_TRUE(upstream.Sent("ZipLineMessage").empty());
}

TEST_F(AvatarZipLineTest, ATeleportLinePlaysOnlyItsOwnSounds) {
    ClientAvatar* avatar = MakePlayer(702, Vector3d(0.0f, 100.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    queue.Reset();
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(1, 1);
    EXPECT_EQ(avatar->GetAvatar()->GetZipLinePath(), 1);
    // The line is taken, as the path number shows, but a teleport line does not count as a ride,
    // so the travel bit stays clear.
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitZipTravel));
    EXPECT_EQ(avatar->Looks().GetKeyedEffect(3), nullptr) << "no ride effect on a teleport line";
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(-1, 0);
    // The departure sounds on getting on and the arrival on getting off. The mount and dismount
    // sounds must be missing, or the list would be longer.
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"depart.wav", "arrive.wav"}));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitLeftZipLine));
}

TEST_F(AvatarZipLineTest, AZipLineRidePlaysMountAndDismount) {
    ClientAvatar* avatar = MakePlayer(703, Vector3d(0.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    // Cleared after the soldier has been made, so the list below holds the two sounds of the ride
    // and nothing from his creation.
    queue.Reset();
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(0, 1);
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitZipTravel));
    // Through his own eyes the player sees no ride effect of his own.
    EXPECT_EQ(avatar->Looks().GetKeyedEffect(3), nullptr);
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(-1, 0);
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"zip_on.wav", "zip_off.wav"}));
    // Another soldier on the line carries his empire's ride effect until
    // he gets off.
    ClientAvatar* other = MakeSoldier(704);
    ASSERT_NE(other, nullptr);
    link.SoldierOf(*other->GetGameObject()).SetZipLine(0, 1);
    const AvatarLooks::KeyedEffect* ride = other->Looks().GetKeyedEffect(3);
    ASSERT_NE(ride, nullptr);
    EXPECT_STREQ(ride->name.c_str(), "player_zip_line_effect_au");
    link.SoldierOf(*other->GetGameObject()).SetZipLine(-1, 0);
    EXPECT_EQ(other->Looks().GetKeyedEffect(3), nullptr);
}

TEST_F(AvatarZipLineTest, ALineNumberTheZoneLacksCountsAsNone) {
    ClientAvatar* avatar = MakePlayer(704, Vector3d());
    ASSERT_NE(avatar, nullptr);
    // Two lines exist, so 2 is the first number past the end. It, a far larger number and a
    // negative one other than -1 all have to end as -1, so that a bad number is not kept as his
    // path.
    for (int32_t line : {2, 99, -7}) {
        link.SoldierOf(*avatar->GetGameObject()).SetZipLine(line, 1);
        EXPECT_EQ(avatar->GetAvatar()->GetZipLinePath(), -1) << line;
    }
}

TEST_F(AvatarZipLineTest, TheRideCarriesThePlayerAlongHisLineAndAsksToGetOffAtItsEnd) {
    ClientAvatar* avatar = MakePlayer(705, Vector3d());
    ASSERT_NE(avatar, nullptr);
    // Makes him move by his own behaviour instead of waiting for reported positions, so that
    // Update carries him along the line.
    avatar->DropNetworkBehavior();
    Behavior* behavior = avatar->GetBehavior();
    ASSERT_NE(behavior, nullptr);
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(0, 1);
    // The line's 5 units a second, frame by frame.
    (void)behavior->Update(1.0f);
    EXPECT_NEAR(avatar->GetAvatar()->GetPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(upstream.Sent("ZipLineMessage").empty());
    // Twelve more seconds would bring him to 13 times 5 = 65, past the line's 50. He has to stop
    // at the last point.
    for (int frame = 0; frame < 12; ++frame) {
        (void)behavior->Update(1.0f);
    }
    EXPECT_NEAR(avatar->GetAvatar()->GetPosition().x, 50.0f, 1e-3f) << "no farther than the end";
    // At the end he asks to get off there, at most once a second.
    EXPECT_EQ(upstream.Sent("ZipLineMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
}

TEST_F(AvatarZipLineTest, AnotherRiderTravelsTowardTheFirstPointAndATeleportLineJumps) {
    ClientAvatar* rider = MakeSoldier(706, Vector3d(50.0f, 0.0f, 0.0f));
    ASSERT_NE(rider, nullptr);
    // The second argument is the direction: 0 rides toward the first point and 1 toward the last.
    // He therefore starts at x = 50 and his x falls.
    link.SoldierOf(*rider->GetGameObject()).SetZipLine(0, 0);
    ASSERT_NEAR(rider->GetAvatar()->GetPosition().x, 50.0f, 1e-3f) << "he starts at the last point";
    // False means that he has not arrived. Two seconds at 5 units each take him from 50 to 40.
    EXPECT_FALSE(rider->Motion().MoveAlongZipLine(2.0f));
    EXPECT_NEAR(rider->GetAvatar()->GetPosition().x, 40.0f, 1e-3f);
    // Through his own behaviour each frame, once his state is reported.
    ASSERT_NE(rider->GetBehavior(), nullptr);
    Advance(1);
    PlayerStateMessage state;
    // The reported place is where he already is, so the move to 35 below is the ride's doing: one
    // second, 5 units.
    state.mPosition[0] = 40.0f;
    rider->GetBehavior()->ProcessStatePacket(state);
    (void)rider->GetBehavior()->Update(1.0f);
    EXPECT_NEAR(rider->GetAvatar()->GetPosition().x, 35.0f, 1e-3f);

    ClientAvatar* jumper = MakeSoldier(707, Vector3d(0.0f, 100.0f, 0.0f));
    ASSERT_NE(jumper, nullptr);
    link.SoldierOf(*jumper->GetGameObject()).SetZipLine(1, 1);
    // A tenth of a second would carry a rider half a unit along a zip line. On a teleport line he
    // is at the far end in one step, and true says that he has arrived.
    EXPECT_TRUE(jumper->Motion().MoveAlongZipLine(0.1f));
    EXPECT_NEAR(jumper->GetAvatar()->GetPosition().x, 80.0f, 1e-3f);
}

TEST_F(AvatarZipLineTest, TheLinesOptionsDecideWhatARiderCollidesWith) {
    ClientAvatar* avatar = MakeSoldier(708, Vector3d());
    ASSERT_NE(avatar, nullptr);
    PhysicsAvatarRole* role = avatar->AsPhysicsAvatar();
    ASSERT_EQ(role, static_cast<PhysicsAvatarRole*>(avatar));
    EXPECT_FLOAT_EQ(role->GetHealth(), avatar->GetAvatar()->GetHealth());
    // Asks the role again on each call, so a change in the game's options shows without getting
    // off the line and on again.
    const auto rules = [role] {
        return std::array<bool, 3>{role->CollidesWithWorld(), role->CollidesWithVehicles(),
                                   role->CollidesWithAvatars()};
    };
    EXPECT_EQ(rules(), (std::array<bool, 3>{true, true, true})) << "off a line";
    link.SoldierOf(*avatar->GetGameObject()).SetZipLine(0, 1);
    ZipLineManager& zip = ZipLineManager::GetInstance();
    // The game's options as they stand, with the three collision flags by row.
    GameProperties options;
    // The manager takes the options as a whole. Its present speed and entry limits are copied in
    // first, so that applying them changes nothing but the collision rules under test.
    options.zipLineSpeedMps = zip.GetSpeed();
    options.zipLinePlayerEnterRadiusXyM = zip.GetEnterRadius();
    options.zipLinePlayerEnterHeightM = zip.GetEnterHeight();
    options.zipLineVehicleDamageHealth = 10.0f;
    options.zipLineVehicleDamageIntervalMs = 250.0f;
    // The constants are bit numbers, hence the shifts. Each row sets one bit and expects one kind
    // of collision, and the row with 0 shows that a rider collides with nothing unless an option
    // allows it.
    const struct {
        uint32_t flags;
        std::array<bool, 3> collides;
    } rows[] = {
        {0, {false, false, false}},
        {1u << GameProperties::kZipLineTerrainCollision, {true, false, false}},
        {1u << GameProperties::kZipLineVehicleCollision, {false, true, false}},
        {1u << GameProperties::kZipLineAvatarCollision, {false, false, true}},
    };
    for (const auto& row : rows) {
        options.gameFlags = row.flags;
        zip.ApplyGameProperties(&options);
        EXPECT_EQ(rules(), row.collides) << row.flags;
    }
    // The manager keeps the last row's options after this test, so the collision flags are cleared
    // again.
    options.gameFlags = 0;
    zip.ApplyGameProperties(&options);
}

}  // namespace
