// Hit hints, emotes and the numbered generic actions as the hub applies them.
#include <map>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// Each override appends what it receives to a vector or counts it, so a test can check how many
// calls arrived, in what order and with which arguments. An empty vector proves that the hub made
// no such call.
class FeedbackHud : public gametest::RecordingHud {
public:
    void ShowDamageMarker(uint16_t guid, float damage, int32_t angle, int32_t flag) override {
        markers.push_back({guid, damage, angle, flag});
    }
    void ShowDamageFlash(float damage) override { flashes.push_back(damage); }
    void SetStatusIcon(bool on) override { icons.push_back(on); }
    void ShowTrainingWarning() override { ++trainingWarnings; }
    // The float argument is dropped; key and duration are joined into one string, so a message
    // shown for three seconds reads "@BFMImprinted|3000".
    void DisplayMessage(const std::string& key, float, uint32_t milliseconds) override {
        messages.push_back(key + "|" + std::to_string(milliseconds));
    }
    struct Marker {
        uint16_t guid;
        float damage;
        int32_t angle;
        int32_t flag;
    };
    std::vector<Marker> markers;
    std::vector<float> flashes;
    std::vector<bool> icons;
    int trainingWarnings = 0;
    std::vector<std::string> messages;
};

// The calls recorded here don't name the object they are about. The overrides read it from the
// inherited portSubject, which therefore has to point at the right object when a call comes in.
class EmotingObjects : public gametest::RecordingClientObjects {
public:
    // The unnamed float is not recorded, so no test of this fixture can check it; only the side
    // and the reaction are kept.
    void VehicleHit(int32_t side, float, bool react) override {
        hits.push_back({portSubject, side, react});
    }
    struct Hit {
        GameObject* vehicle;
        int32_t side;
        bool react;
    };
    std::vector<Hit> hits;
    void PlayEmote(uint32_t emote, bool player) override {
        GameObject& avatar = *portSubject;
        emotes.push_back({&avatar, emote, player});
    }
    struct Played {
        GameObject* avatar;
        uint32_t emote;
        bool player;
    };
    std::vector<Played> emotes;
    // Keyed by avatar, so a later call for the same one replaces its time instead of adding an
    // entry.
    void SetTalkTime(uint32_t until) override {
        GameObject& avatar = *portSubject;
        talk[&avatar] = until;
    }
    std::map<GameObject*, uint32_t> talk;
    // With withoutClient left null every object counts as having a client object, since the
    // address of a reference is never null. Pointing it at one object takes the client object away
    // from that one alone.
    bool HasClientObject(GameObject& object) override { return &object != withoutClient; }
    GameObject* withoutClient = nullptr;
};

class SoundingHost : public gametest::RecordingHost {
public:
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    std::vector<std::string> sounds;
};

class KorvaneGameFeedbackTest : public GameFixture {
protected:
    // The records come first because the tests create their avatars, weapons and vehicles by these
    // type names. The three recorders then take the places through which the hub reaches the HUD,
    // the client objects and the host.
    KorvaneGameFeedbackTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"clip", {{"type", "ammunition"}}},
            {"game_properties", {{"type", "game"}}},
            gametest::DrivenJeepRecord(),
        });
        game->SetHud(&feedbackHud);
        game->SetClientObjects(&emoting);
        game->SetHost(&sounding);
    }
    Avatar* MakeAvatar(uint16_t guid, float x, float y) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        // ASSERT_NE returns without a value, so it can't be used in a function that returns a
        // pointer; hence EXPECT_NE.
        EXPECT_NE(avatar, nullptr);
        avatar->SetPosition(Vector3d(x, y, 0.0f));
        Hold(avatar);
        return avatar;
    }
    // The player stands at the origin, so the direction from an attacker to him is simply the
    // attacker's position negated.
    Avatar* MakePlayer(uint16_t guid) {
        Avatar* avatar = MakeAvatar(guid, 0.0f, 0.0f);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Events stay queued on a busy object, where the test reads them.
    void Hold(GameObject* object) {
        object->AssignFlag(GameObject::kFlagBusy, true);
        // The guid is kept rather than the pointer, so the destructor can look the object up again
        // and skip one that no longer exists.
        held.push_back(object->GetGuid());
    }
    // Takes the busy flag off whatever Hold marked and still exists. This runs before the base
    // fixture is torn down, while the object manager can still be asked.
    ~KorvaneGameFeedbackTest() override {
        for (uint16_t guid : held) {
            if (GameObject* object = objects.GetObject(guid)) {
                object->AssignFlag(GameObject::kFlagBusy, false);
            }
        }
    }
    void Act(uint32_t code) { game->Receiver().OnReceive(GenericActionMessage(code)); }
    // The clock moves before the update, so the update already sees the new time. The frame time
    // stays zero: what a test observes after a tick comes from the clock alone.
    void Tick(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        game->Update(0.0f);
    }

    FeedbackHud feedbackHud;
    EmotingObjects emoting;
    SoundingHost sounding;
    std::vector<uint16_t> held;
};

TEST_F(KorvaneGameFeedbackTest, AHitHintShowsMagnitude20WithTheFlagTowardsTheShooter) {
    MakePlayer(40);
    // The shooter stands 50 units down the y axis, so the vector to the player is (0, 50),
    // straight along +y.
    MakeAvatar(41, 0.0f, -50.0f);
    MakeAvatar(42, 10.0f, 10.0f);
    game->Receiver().OnReceive(HitHint(41, 40));
    // A hint aimed at somebody else shows nothing.
    game->Receiver().OnReceive(HitHint(41, 42));
    // Two hints were sent and one marker arrived, so the one aimed at avatar 42 was dropped. The
    // ASSERT also guards the indexing below.
    ASSERT_EQ(feedbackHud.markers.size(), 1u);
    EXPECT_EQ(feedbackHud.markers[0].guid, 41);
    EXPECT_EQ(feedbackHud.markers[0].damage, 20.0f);
    EXPECT_EQ(feedbackHud.markers[0].flag, 1);
    // From the shooter (south) to the player: a quarter turn.
    EXPECT_EQ(feedbackHud.markers[0].angle, 4096);
    EXPECT_TRUE(feedbackHud.flashes.empty());
}

TEST_F(KorvaneGameFeedbackTest, AHitHintFromAnUnknownShooterShowsNothing) {
    MakePlayer(40);
    // No object has guid 77, so there is no position to take a direction from. Neither a marker
    // nor a plain flash stands in for it.
    game->Receiver().OnReceive(HitHint(77, 40));
    EXPECT_TRUE(feedbackHud.markers.empty());
    EXPECT_TRUE(feedbackHud.flashes.empty());
}

// Actions 32 and 33 both report a failed deconstruction, each with its own chat line. The table
// runs the first over four camera modes; the part after it puts the player in a seat and uses the
// second.
TEST_F(KorvaneGameFeedbackTest, AFailedDeconstructionLeavesOnlyItsOwnViewForFirstPerson) {
    Avatar* player = MakePlayer(47);
    CameraManager camera;
    game->SetCameraManager(&camera);
    struct Case {
        int32_t mode;
        bool restored;
    };
    // Already in first person, or held outside by the forced external view:
    // the camera stays; any other view (the deconstruction's orbit) returns.
    const Case cases[] = {{CameraManager::kFirstPerson, false},
                          {CameraManager::kForcedExternal, false},
                          {CameraManager::kDeathOrbit, true},
                          {CameraManager::kOrbit, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        (void)camera.SetMode(c.mode);
        // The counter and the hidden list are reset in each round, so the expectations below count
        // this round only. The chat is left to grow, which is why its last line is checked.
        sounding.firstPersonRestored = 0;
        emoting.hidden.clear();
        // Set anew in each round, since the action clears it. The bit goes in every mode, also in
        // those where the camera stays as it is.
        game->SetStateBit(KorvaneGame::kBitRespawnPending);
        Act(32);
        EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitRespawnPending));
        EXPECT_EQ(sounding.firstPersonRestored, c.restored ? 1 : 0);
        // Standing free, the player's own body is hidden again.
        EXPECT_EQ(emoting.hidden,
                  c.restored ? std::vector<GameObject*>{player} : std::vector<GameObject*>{});
        EXPECT_EQ(sounding.chat.back(), "@DeconstructionRequestFailed_HaveParent");
    }
    // Seated in something, the body stays as the seat shows it.
    GameObject* jeep = objects.Create("jeep", 48);
    ASSERT_NE(jeep, nullptr);
    Hold(jeep);
    // The player now has a parent. The orbit view set next is one that made the hub hide the body
    // in the loop, so an empty list here shows the effect of the seat.
    jeep->AddChild(player, 0);
    (void)camera.SetMode(CameraManager::kOrbit);
    // The last round of the loop left the player in this list; without the clear the check below
    // would fail.
    emoting.hidden.clear();
    Act(33);
    EXPECT_TRUE(emoting.hidden.empty());
    EXPECT_EQ(sounding.chat.back(), "@DeconstructionRequestFailed_Generic");
    // The camera is a local of this test, so the hub has to let go of it before it goes out of
    // scope.
    game->SetCameraManager(nullptr);
}

// Sends damage through the receiver, the way a server message comes in, so the tests cover the
// dispatch as well as the feedback. The attacker's guid may name an avatar, a weapon or nothing at
// all.
void Damage(KorvaneGame& game, uint16_t victim, uint16_t attacker, uint32_t amount,
            bool noDirection) {
    DamageMessage message;
    message.mObjectGuid = victim;
    message.mAttackerGuid = attacker;
    message.mDamage = amount;
    message.mNoDirection = noDirection ? 1 : 0;
    game.Receiver().OnReceive(message);
}

// The player stands alone, while the driver's root is the jeep. One message hits the vehicle and
// one the driver in it, and neither object shares a root with the player.
TEST_F(KorvaneGameFeedbackTest, DamageOutsideThePlayersRootShowsAndPostsNothing) {
    MakePlayer(60);
    GameObject* jeep = objects.Create("jeep", 61);
    Avatar* driver = MakeAvatar(62, 5.0f, 5.0f);
    ASSERT_NE(jeep, nullptr);
    Hold(jeep);
    jeep->AddChild(driver, 0);
    Damage(*game, 61, 62, 30, false);
    Damage(*game, 62, 62, 30, true);
    EXPECT_TRUE(feedbackHud.flashes.empty());
    EXPECT_TRUE(feedbackHud.markers.empty());
    EXPECT_TRUE(emoting.hits.empty());
    // Both objects are held busy, so a posted event would still be in the queue. Empty queues mean
    // that none was posted, not that it was already handled.
    EXPECT_TRUE(jeep->GetEvents().empty());
    EXPECT_TRUE(driver->GetEvents().empty());
}

TEST_F(KorvaneGameFeedbackTest, AnObjectWithoutItsClientObjectTakesNoDamageAndNoDeath) {
    Avatar* player = MakePlayer(68);
    // From here HasClientObject answers false for the player, although he still exists in the
    // object manager.
    emoting.withoutClient = player;
    Damage(*game, 68, 68, 12, true);
    DestroyMessage death;
    death.mDestroyedGuid = 68;
    game->Receiver().OnReceive(death);
    EXPECT_TRUE(feedbackHud.flashes.empty());
    EXPECT_TRUE(player->GetEvents().empty());
    // With its client object both arrive.
    emoting.withoutClient = nullptr;
    Damage(*game, 68, 68, 12, true);
    game->Receiver().OnReceive(death);
    // One flash, not two: the damage sent while the client object was absent was dropped and not
    // kept for later.
    EXPECT_EQ(feedbackHud.flashes, std::vector<float>{12.0f});
    // One event for the damage and one for the death; the first pair of messages left nothing
    // behind.
    EXPECT_EQ(player->GetEvents().size(), 2u);
}

// The amounts 12, 13, 14 and 40 differ, so each recorded value tells which message caused it.
TEST_F(KorvaneGameFeedbackTest, DamageShowsTheFlashOrTheMarkerOfItsSource) {
    Avatar* player = MakePlayer(63);
    Avatar* enemy = MakeAvatar(64, -10.0f, 0.0f);
    // Self-inflicted: the flash without a marker.
    Damage(*game, 63, 63, 12, false);
    // No direction, or an unknown attacker: the flash.
    Damage(*game, 63, 64, 13, true);
    // Nothing was created with guid 99. The damage is still shown, unlike a hit hint from an
    // unknown shooter, which shows nothing.
    Damage(*game, 63, 99, 14, false);
    EXPECT_EQ(feedbackHud.flashes, (std::vector<float>{12.0f, 13.0f, 14.0f}));
    EXPECT_TRUE(feedbackHud.markers.empty());
    // A rifle held by the enemy: the marker names its controller, from the west.
    Weapon* rifle = gametest::ArmHolder(objects, *enemy, "rifle", 65);
    ASSERT_NE(rifle, nullptr);
    Damage(*game, 63, 65, 40, false);
    ASSERT_EQ(feedbackHud.markers.size(), 1u);
    // The message named the rifle, 65, but the marker carries 64, the avatar holding it.
    EXPECT_EQ(feedbackHud.markers[0].guid, 64);
    EXPECT_EQ(feedbackHud.markers[0].damage, 40.0f);
    // The enemy at (-10, 0) looks along +x towards the player at the origin, which is angle 0.
    EXPECT_EQ(feedbackHud.markers[0].angle, 0);
    // Damage markers carry flag 0, whereas a hit hint's marker carries 1.
    EXPECT_EQ(feedbackHud.markers[0].flag, 0);
    // All four messages post an event, the three flashes as well as the marker. The last one holds
    // the amount, 40.
    ASSERT_EQ(player->GetEvents().size(), 4u);
    EXPECT_EQ(player->GetEvents().back().kind, KorvaneGameFeedback::kEventDamage);
    EXPECT_EQ(player->GetEvents().back().a, 40);
}

// The player sits in the jeep, so a hit on the jeep is inside his root. It is reported as a
// vehicle hit, and the event goes to the jeep.
TEST_F(KorvaneGameFeedbackTest, DamageToThePlayersVehicleHitsOneOfItsFourSides) {
    Avatar* player = MakePlayer(66);
    GameObject* jeep = objects.Create("jeep", 67);
    ASSERT_NE(jeep, nullptr);
    Hold(jeep);
    jeep->AddChild(player, 0);
    Avatar* enemy = MakeAvatar(68, 10.0f, 0.0f);
    ASSERT_NE(gametest::ArmHolder(objects, *enemy, "rifle", 69), nullptr);
    // The two messages differ only in the attacker: first the rifle, then the avatar holding it.
    // Only the weapon makes the vehicle react.
    Damage(*game, 67, 69, 20, false);
    Damage(*game, 67, 68, 20, false);
    ASSERT_EQ(emoting.hits.size(), 2u);
    EXPECT_EQ(emoting.hits[0].vehicle, jeep);
    EXPECT_TRUE(emoting.hits[0].react);
    EXPECT_FALSE(emoting.hits[1].react);
    // Only the range of the side index, 0 to 3, is checked here, not which side a given direction
    // yields.
    for (const auto& hit : emoting.hits) {
        EXPECT_GE(hit.side, 0);
        EXPECT_LT(hit.side, 4);
    }
    EXPECT_EQ(jeep->GetEvents().size(), 2u);
}

// A quarter turn is 4096 units and a full turn 16384. Angles start at +x, grow towards +y and are
// signed, so -y gives -4096 and not 12288. Height plays no part: (1, 1, 5) is an eighth of a turn,
// 2048.
TEST_F(KorvaneGameFeedbackTest, HudAnglesAreRoundedUnitsOfAQuarterTurn) {
    struct Case {
        Vector3d to;
        int32_t angle;
    };
    const Case cases[] = {
        {Vector3d(1.0f, 0.0f, 0.0f), 0},
        {Vector3d(0.0f, 1.0f, 0.0f), 4096},
        {Vector3d(-1.0f, 0.0f, 0.0f), 8192},
        {Vector3d(0.0f, -1.0f, 0.0f), -4096},
        {Vector3d(1.0f, 1.0f, 5.0f), 2048},
        // 2.5000000012 units: only the scale's double precision rounds it up (a
        // float scale gives 2).
        {Vector3d(99.99995422363281f, 0.09587378799915314f, 0.0f), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorvaneGameFeedback::HudAngle(Vector3d(0.0f, 0.0f, 0.0f), c.to), c.angle);
    }
}

TEST_F(KorvaneGameFeedbackTest, EmoteIdsBeyondElevenAreRefusedWithTheDebugLine) {
    Avatar* player = MakePlayer(43);
    Avatar* other = MakeAvatar(44, 1.0f, 1.0f);
    // Eleven is the highest id accepted and zero the lowest, so both ends of the range are played.
    // Then come 12, just past it, and an avatar that doesn't exist.
    game->Receiver().OnReceive(EmoteMsg(43, 11));
    game->Receiver().OnReceive(EmoteMsg(44, 0));
    game->Receiver().OnReceive(EmoteMsg(44, 12));
    game->Receiver().OnReceive(EmoteMsg(99, 1));
    ASSERT_EQ(emoting.emotes.size(), 2u);
    EXPECT_EQ(emoting.emotes[0].avatar, player);
    EXPECT_EQ(emoting.emotes[0].emote, 11u);
    EXPECT_TRUE(emoting.emotes[0].player);
    EXPECT_EQ(emoting.emotes[1].avatar, other);
    EXPECT_FALSE(emoting.emotes[1].player);
    EXPECT_EQ(logs.log->CountContaining("KorvaneGame::Emote(44,12): Invalid emote ID."), 1);
    // Each played emote makes its player's name blink for a second.
    const uint32_t now = GameClock::Get()->now;
    // Comparing the whole map also shows that the refused emote and the unknown avatar set no talk
    // time. The clock isn't advanced in this test, so the current time is still the one the emotes
    // saw.
    EXPECT_EQ(emoting.talk,
              (std::map<GameObject*, uint32_t>{{player, now + 1000u}, {other, now + 1000u}}));
}

TEST_F(KorvaneGameFeedbackTest, LockWarningsShowTheirMessageAndTheTargetedSound) {
    const char* keys[] = {"@MissileIsLockedOnYou", "@WaspIsLockedOnYou", "@TrekIsLockedOnYou"};
    for (uint32_t code = 7; code <= 9; ++code) {
        Act(code);
        // Codes 7 to 9 pick keys 0 to 2, and the centre message stays for 2000 milliseconds.
        EXPECT_EQ(sounding.centerMessages.back(), std::string(keys[code - 7]) + "|2000");
    }
    EXPECT_EQ(sounding.sounds, std::vector<std::string>(3, "is_targeted.wav"));
    EXPECT_TRUE(sounding.chat.empty());
}

TEST_F(KorvaneGameFeedbackTest, ActionsFrom46OnAndUnlistedOnesDoNothing) {
    Avatar* player = MakePlayer(45);
    // Starting from three instead of zero, the count would show a reset as well as an increment.
    player->SetCavernKills(3);
    // Code 10 lies inside the numbered range but has no action. 46 is the first code past it, and
    // the largest value would show up a signed comparison, where it turns into -1.
    for (uint32_t code : {10u, 46u, 47u, 255u, 0xFFFFFFFFu}) {
        Act(code);
    }
    EXPECT_TRUE(sounding.chat.empty());
    EXPECT_TRUE(sounding.centerMessages.empty());
    EXPECT_TRUE(sounding.sounds.empty());
    EXPECT_TRUE(feedbackHud.icons.empty());
    EXPECT_TRUE(feedbackHud.messages.empty());
    EXPECT_EQ(player->GetCavernKills(), 3u);
}

TEST_F(KorvaneGameFeedbackTest, SmallActionsReachTheirPlace) {
    Avatar* player = MakePlayer(46);
    Act(3);
    Act(4);
    Act(43);
    Act(22);
    // The order matters: the icon is switched on first and off second.
    EXPECT_EQ(feedbackHud.icons, (std::vector<bool>{true, false}));
    EXPECT_EQ(feedbackHud.trainingWarnings, 1);
    EXPECT_EQ(player->GetCavernKills(), 1u);
    // Needs a running timer, or the zero after the reset would prove nothing.
    player->SetPurchaseTimer(StringRef("jeep"), 500);
    Act(27);
    EXPECT_EQ(player->GetPurchaseTimer(StringRef("jeep")), 0u);
    EXPECT_EQ(sounding.chat, std::vector<std::string>{"@PurchaseTimersReset"});
    // A failed deconstruction ends the pending respawn.
    game->SetStateBit(KorvaneGame::kBitRespawnPending);
    Act(33);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitRespawnPending));
    EXPECT_EQ(sounding.chat.back(), "@DeconstructionRequestFailed_Generic");
}

TEST_F(KorvaneGameFeedbackTest, ImprintOfFiveSecondsWarnsAtOnceAndEndsWithEvent10) {
    Avatar* player = MakePlayer(47);
    GameProperties* properties = objects.GetGameProperties();
    ASSERT_NE(properties, nullptr);
    // Has to be set before the action. The warning is due five seconds before the end, so with 5
    // seconds in all it is due after 5 - 5 = 0.
    properties->bfmImprintTime = 5.0f;
    Act(24);
    EXPECT_TRUE(player->TestAvatarFlag(Avatar::kImprinted));
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitImprintExpires));
    EXPECT_EQ(feedbackHud.messages, std::vector<std::string>{"@BFMImprinted|3000"});
    EXPECT_EQ(sounding.chat, std::vector<std::string>{"@BFMImprinted"});
    // One millisecond short of the five seconds the bit still stands; the next tick reaches 5000
    // and clears it.
    Tick(4999);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitImprintExpires));
    Tick(1);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitImprintExpires));
    // Imprinted already: nothing more.
    Act(24);
    // The end of the warning doesn't take the imprint away, so the second action 24 finds the
    // avatar imprinted and adds no chat line. Only action 25 clears the flag.
    EXPECT_EQ(sounding.chat.size(), 1u);
    Act(25);
    EXPECT_FALSE(player->TestAvatarFlag(Avatar::kImprinted));
    EXPECT_EQ(sounding.chat.back(), "@BFMNotImprinted");
}

TEST_F(KorvaneGameFeedbackTest, LongerImprintWarnsFiveSecondsBeforeItsEnd) {
    MakePlayer(48);
    objects.GetGameProperties()->bfmImprintTime = 12.0f;
    Act(24);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitImprintExpires));
    // The warning is due at 12 - 5 = 7 seconds, and the imprint time runs out 5000 milliseconds
    // later, at 12000.
    Tick(7000);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitImprintExpires));
    Tick(5000);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitImprintExpires));
}

TEST_F(KorvaneGameFeedbackTest, ErrorFeedbackQueuesTheErrorSound) {
    // Called directly, with no message and no update in between: the sound reaches the host within
    // the call.
    game->Feedback().PlayErrorFeedbackSound();
    EXPECT_EQ(sounding.sounds, std::vector<std::string>{"interface_feedback_error.wav"});
}

}  // namespace
