// First-time help on the client avatar and the requests the avatar hands to
// the world session (read back from the session's upstream traffic log).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::kNotLookingForSquad;
using avatartest::UpstreamCapture;

// Installs the capture's host and a ClientObjectLink in the game for the length of a test, so that
// what the avatar sends can be read back by message name. The heavyMore keys are handed on to the
// base fixture, which lets a derived fixture such as AvatarAnchorTest change a record without a
// setup of its own.
class AvatarExperienceTest : public AvatarFixture {
protected:
    explicit AvatarExperienceTest(const objtest::TestObjectDatabase::Keys& heavyMore = {})
        : AvatarFixture({}, heavyMore) {}
    // The game keeps pointers to upstream.host and link, both members of this fixture, so the two
    // calls need their counterparts in TearDown.
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
    }
    // Runs before the fixture is destroyed. The members upstream and link go before the base part
    // that holds the game, so leaving them installed would let the game keep pointers to dead
    // objects.
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // Being the player takes two steps: the flag on the client avatar and the registration with
    // the game. A failed MakeSoldier comes back as null, which the tests assert on before they use
    // it.
    ClientAvatar* MakePlayerSoldier(uint16_t guid, int32_t exosuit = 0) {
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), exosuit);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }

    // Built over the base fixture's host, which exists by then because bases are constructed
    // before members. The anchor test reads centerMessages and sounds from that base host while
    // upstream.host is installed, so feedback has to pass through the capture to it.
    UpstreamCapture upstream{host};
    ClientObjectLink link;
};

// The event goes in by its text through the link, while the avatar's condition is asked by
// interned name, so both must lead to the same event.
TEST_F(AvatarExperienceTest, AnEventShowsItsHelpOnceAndThePlayerReportsIt) {
    ClientAvatar* avatar = MakePlayerSoldier(400);
    ASSERT_NE(avatar, nullptr);
    const StringRef name = InternName("xpe_first_steps");
    // The starting point: if the name were already known here, the later check that it is no
    // longer new would prove nothing.
    ASSERT_TRUE(avatar->Condition().IsNewExperienceEvent(name));
    link.SoldierKitOf(*avatar->GetGameObject()).RaiseExperienceEvent("xpe_first_steps");
    // A name without keys of its own shows with the defaults (60 s).
    EXPECT_EQ(hud.help, (std::vector<std::string>{"|60|0"}));
    EXPECT_TRUE(avatar->Condition().HasShownExperienceEvent(name));
    EXPECT_FALSE(avatar->Condition().IsNewExperienceEvent(name));
    EXPECT_EQ(upstream.Sent("AvatarFirstTimeEventMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    // Neither hud.help nor the upstream log is cleared in between, so counts that stay at 1 mean
    // the second raise added nothing to either.
    link.SoldierKitOf(*avatar->GetGameObject()).RaiseExperienceEvent("xpe_first_steps");
    EXPECT_EQ(hud.help.size(), 1u) << "a second showing shows nothing";
    EXPECT_EQ(upstream.Sent("AvatarFirstTimeEventMessage").size(), 1u);
}

// Recording an event and reporting it are separate: the mark is kept for whichever soldier it
// concerns, the message goes out for the player alone.
TEST_F(AvatarExperienceTest, AnotherSoldiersNewEventIsNotReportedAsOurs) {
    ClientAvatar* player = MakePlayerSoldier(410);
    ClientAvatar* other = MakeSoldier(411);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    other->GetAvatar()->AddFirstTimeEventNotify(InternName("xpe_other"), 411);
    EXPECT_TRUE(other->Condition().HasShownExperienceEvent(InternName("xpe_other")));
    EXPECT_TRUE(upstream.Sent("AvatarFirstTimeEventMessage").empty());
    // The same call for the player yields one message, which shows that the empty log above came
    // from whose event it was and not from a capture that hears nothing.
    player->GetAvatar()->AddFirstTimeEventNotify(InternName("xpe_mine"), 410);
    EXPECT_EQ(upstream.Sent("AvatarFirstTimeEventMessage").size(), 1u);
}

TEST_F(AvatarExperienceTest, HelpWaitsWhileTheHintsOptionIsOff) {
    ClientAvatar* avatar = MakePlayerSoldier(420);
    ASSERT_NE(avatar, nullptr);
    // The settings come from a static accessor and are not part of the fixture, so the flags are
    // saved here and put back below; the second half also counts on the hints bit being set in
    // them.
    ClientSettings& settings = ClientSettings::Get();
    const uint32_t flags = settings.displayFlags;
    settings.displayFlags &= ~ClientSettings::kDisplayHelpHints;
    avatar->RaiseExperienceEvent(InternName("xpe_later"), false);
    EXPECT_TRUE(hud.help.empty());
    // A help held back by the option must not use up the event. Were the name marked as shown
    // here, the second raise would show nothing.
    EXPECT_TRUE(avatar->Condition().IsNewExperienceEvent(InternName("xpe_later")));
    settings.displayFlags = flags;
    avatar->RaiseExperienceEvent(InternName("xpe_later"), false);
    EXPECT_EQ(hud.help.size(), 1u);
}

// A car whose gunner works a gun that carries a first-time event.
class AvatarMountHelpTest : public AvatarFixture {
protected:
    // The keys count from 1 and the code from 0: mountpoint1 is what the test reads as
    // GetMountPoint(0). Its weapon index "1" ties the gunner's seat to weaponpoint1, where the gun
    // will hang.
    AvatarMountHelpTest()
        : AvatarFixture({}, {},
                        {{"xp_gun",
                          {{"type", "weapon"},
                           {"xp_active", "true"},
                           {"xp_activate_on_use", "true"},
                           {"xp_help_active", "true"},
                           {"xp_event", "xpe_turret_gun"}}},
                         {"xp_car",
                          {{"type", "vehicle"},
                           {"mountpoint1_name", "gunner"},
                           {"mountpoint1_isgunner", "true"},
                           {"mountpoint1_weaponmountpointindexes", "1"},
                           {"weaponpoint1_name", "gun"}}}}) {}
};

// The player sitting down at a gun that carries a first-time event meets
// its help while the hints are on; another soldier there does not.
TEST_F(AvatarMountHelpTest, ThePlayerSittingAtAGunWithAnEventMeetsItsHelp) {
    ClientSettings& settings = ClientSettings::Get();
    const uint32_t flags = settings.displayFlags;
    // The third row keeps the hints on, so that being another soldier is the one thing left to
    // hold the help back.
    const struct {
        const char* what;
        bool player;
        bool hints;
        size_t helps;
    } rows[] = {
        {"the player, hints on", true, true, 1},
        {"the player, hints off", true, false, 0},
        {"another soldier", false, true, 0},
    };
    // A row uses three guids, for car, gun and soldier: 600 to 602, then 603 to 605, then 606 to
    // 608. They run on across rows so that none repeats within the test.
    uint16_t guid = 600;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        hud.help.clear();
        GameObject* car = Make("xp_car", guid++);
        GameObject* gun = Make("xp_gun", guid++);
        ASSERT_TRUE(car != nullptr && gun != nullptr);
        car->SetActive(true);
        auto* vehicle = static_cast<Vehicle*>(car);
        const std::vector<VehicleWeaponMountPoint*>& mounts =
            vehicle->GetMountPoint(0)->GetWeaponMountPoints();
        ASSERT_EQ(mounts.size(), 1u);
        // The gun has to be on its mount before anyone sits down, since the help depends on the
        // weapon the seat works. The slot is taken from the mount itself, and the next line
        // confirms that the mount found the gun.
        vehicle->AddChild(gun, static_cast<uint32_t>(mounts[0]->mSlotIndex));
        ASSERT_EQ(mounts[0]->GetWeapon(), gun);
        ClientAvatar* soldier = MakeSoldier(guid++);
        ASSERT_NE(soldier, nullptr);
        // Nothing unsets the player in the third row: the game was last given soldier 605, and the
        // new soldier simply lacks the flag.
        if (row.player) {
            soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(soldier->GetGameObject(), 0, 0);
        }
        // Both branches write the bit, so a row does not depend on how the settings stood before.
        if (row.hints) {
            settings.displayFlags |= ClientSettings::kDisplayHelpHints;
        } else {
            settings.displayFlags &= ~ClientSettings::kDisplayHelpHints;
        }
        // Taking the seat is what raises the event, so the hints bit must be set before this call
        // and can be restored straight after it.
        vehicle->AddChild(soldier->GetGameObject(), 0);
        settings.displayFlags = flags;
        EXPECT_EQ(hud.help.size(), row.helps) << ::testing::PrintToString(hud.help);
        vehicle->RemoveChild(soldier->GetGameObject());
    }
}

class AvatarAnchorTest : public AvatarExperienceTest {
protected:
    AvatarAnchorTest() : AvatarExperienceTest({{"can_anchor", "1"}}) {}
    // Counts whole entries, key and duration field together: "@ArmorAnchoring" matches
    // "@ArmorAnchoring|2000" and no longer or shorter text.
    int Messages(const std::string& key) const {
        return static_cast<int>(
            std::count(host.centerMessages.begin(), host.centerMessages.end(), key + "|2000"));
    }
};

// Presses the same action three times: refused without ground contact, then a request to anchor,
// then, once anchored, a request to let go.
TEST_F(AvatarAnchorTest, AnchoringAsksTheServerOnlyStandingOnWalkableGround) {
    ClientAvatar* avatar = MakePlayerSoldier(430, 2);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    // The suit must exist and be able to anchor, or the first press could be refused for a reason
    // other than the missing ground.
    ASSERT_NE(shared.GetArmor(), nullptr);
    ASSERT_TRUE(shared.GetArmor()->CanAnchor());
    constexpr int32_t kAnchors = 32;
    // No walkable ground under the feet counts as moving.
    avatar->Controls().HandleObjectAction(kAnchors);
    EXPECT_EQ(Messages("@ArmorCantAnchorWhileMoving"), 1);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"interface_feedback_error.wav"}));
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kAnchoring));
    // Only the spawn's word that the soldier looks for no squad.
    EXPECT_EQ(upstream.Sent("GenericActionMessage"), std::vector<std::string>{kNotLookingForSquad});
    // The contact bit is the one thing that changes between the refused press and the accepted
    // one.
    avatar->GetStateBits().Set(ClientAvatar::kBitWalkableContact);
    avatar->Controls().HandleObjectAction(kAnchors);
    EXPECT_EQ(Messages("@ArmorAnchoring"), 1);
    // No server answer is delivered in this test, so the flag shows that the client marks the
    // soldier as anchoring as soon as it asks.
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kAnchoring));
    // Completes the anchoring by hand, so that the next press finds an anchored soldier and turns
    // into a request to leave.
    shared.SetAnchored(true);
    avatar->Controls().HandleObjectAction(kAnchors);
    EXPECT_EQ(Messages("@ArmorUnanchoring"), 1);
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kLeavingAnchored));
    const std::vector<std::string> sent = upstream.Sent("GenericActionMessage");
    // One entry from the spawn and one for each accepted press; the refused press added none. It
    // is an ASSERT because the lines below index into the list.
    ASSERT_EQ(sent.size(), 3u) << ::testing::PrintToString(upstream.All());
    EXPECT_EQ(sent[0], kNotLookingForSquad);
    EXPECT_NE(sent[1].find("15"), std::string::npos) << sent[1];
    EXPECT_NE(sent[2].find("16"), std::string::npos) << sent[2];
}

}  // namespace

namespace {

// The server's stasis of the player's soldier (message 138) opens the
// overhead map for the drop-pod choice once; a message naming another
// object, or a repeat, opens nothing, and leaving stasis only ends it.
TEST_F(AvatarExperienceTest, StasisOpensTheDropPodMapOnceForThePlayersOwnSoldier) {
    ClientAvatar* avatar = MakePlayerSoldier(400);
    ASSERT_NE(avatar, nullptr);
    PlayerStasisMessage message;
    // The message already says "in stasis" and is off by one in the guid alone, so nothing but the
    // guid can make the receiver pass it over.
    message.mObjectGuid = 401;
    message.mInStasis = 1;
    game->Receiver().OnReceive(message);
    EXPECT_FALSE(avatar->Motion().IsInStasis());
    EXPECT_FALSE(game->IsMapUseRestricted());
    message.mObjectGuid = 400;
    game->Receiver().OnReceive(message);
    EXPECT_TRUE(avatar->Motion().IsInStasis());
    EXPECT_TRUE(game->IsMapUseRestricted()) << "stasis keeps the player off the map's uses";
    EXPECT_FALSE(avatar->TestFlag(ClientObjectFlags::kNoOwnMeshes))
        << "the base object's flag 24 is not the soldier's stasis";
    game->Receiver().OnReceive(message);
    // One count covers three deliveries: 0 for guid 401, 1 for the first message to 400 and 0 for
    // its repeat.
    EXPECT_EQ(hud.dropPodMaps, 1);
    message.mInStasis = 0;
    game->Receiver().OnReceive(message);
    EXPECT_FALSE(avatar->Motion().IsInStasis());
    EXPECT_FALSE(game->IsMapUseRestricted());
    EXPECT_EQ(hud.dropPodMaps, 1);
}

// The server's use-done action (21) ends the soldier's outstanding use: his
// own bit 8, which refuses further uses while set; the base object's flag 3
// (hidden in a container) stays as it was.
TEST_F(AvatarExperienceTest, TheUseDoneActionEndsTheSoldiersOutstandingUse) {
    ClientAvatar* avatar = MakePlayerSoldier(410);
    ASSERT_NE(avatar, nullptr);
    // The two marks live in different words, the avatar's state bits and the base object's flags.
    // Setting both beforehand shows that action 21 clears the first and leaves the second alone.
    avatar->GetStateBits().Set(ClientAvatar::kBitUseOutstanding);
    avatar->GetFlags().Set(ClientObjectFlags::kHiddenInContainer);
    game->Receiver().OnReceive(GenericObjectActionMessage(410, 21));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitUseOutstanding));
    EXPECT_TRUE(avatar->TestFlag(ClientObjectFlags::kHiddenInContainer));
}

}  // namespace
