// The game session's answers to an incoming trade invitation: whether the
// player may trade with the inviter, and whether the inviter is ignored.
#include <gtest/gtest.h>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using gametest::GameFixture;

// Asks the game's receiver about trade partners and checks its answers against live objects, the
// shared settings and the shared friends manager. A test makes an avatar under a guid, sets its
// empire and group ids, and fetches it again with GetClientObject, so later changes to the avatar
// show in the next answer. CanTradeWith turns on kind and empire, AcceptsTradeFrom adds the trade
// option and shared groups, and IsIgnored goes by name. Settings and friends are singletons, so
// the tests that change them end by setting the option to 1 and removing the ignored name.
class KorvaneGameTradeTest : public GameFixture {
protected:
    KorvaneGameTradeTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
    }
};

TEST_F(KorvaneGameTradeTest, TradesOnlyWithASoldierOfTheOwnEmpire) {
    Avatar* stranger = MakeActiveAvatar(20);
    stranger->SetEmpire(1);
    GameObject* jeep = objects.Create("jeep", 30);
    ASSERT_NE(jeep, nullptr);
    // The jeep gets the same empire as the later player, so empire cannot be what refuses it
    // below.
    jeep->SetEmpire(1);
    // Without a player avatar nobody may trade.
    EXPECT_FALSE(game->Receiver().CanTradeWith(*game->Receiver().GetClientObject(20)));

    Avatar* player = MakePlayer(10);
    player->SetEmpire(1);
    EXPECT_TRUE(game->Receiver().CanTradeWith(*game->Receiver().GetClientObject(20)));
    EXPECT_FALSE(game->Receiver().CanTradeWith(*game->Receiver().GetClientObject(30)));
    stranger->SetEmpire(2);
    EXPECT_FALSE(game->Receiver().CanTradeWith(*game->Receiver().GetClientObject(20)));
}

TEST_F(KorvaneGameTradeTest, TheTradeOptionChoosesWhoseInvitationsComeThrough) {
    Avatar* inviter = MakeActiveAvatar(20);
    inviter->SetEmpire(1);
    // Without the player's soldier no option accepts.
    EXPECT_FALSE(game->Receiver().AcceptsTradeFrom(*game->Receiver().GetClientObject(20)));
    Avatar* player = MakePlayer(10);
    player->SetEmpire(1);
    // The three ids differ from one another and from 0, so a match in one group cannot pass for a
    // match in another.
    player->SetSquadId(4);
    player->SetPlatoonId(2);
    player->SetOutfitId(9);
    struct Case {
        const char* what;
        int32_t option;
        int32_t squad;
        int32_t platoon;
        uint32_t outfit;
        bool accepted;
    };
    // Option 0 accepts with nothing shared, 1 needs one shared group, and 2 refuses even when all
    // three match. In the platoon row squad 0 differs from 4 and outfit 0 from 9, but platoon 2
    // equals 2, so option 1 accepts.
    const Case cases[] = {
        {"everyone", 0, 0, 0, 0, true},   {"stranger", 1, 0, 0, 0, false},
        {"squad mate", 1, 4, 0, 0, true}, {"platoon", 1, 0, 2, 0, true},
        {"outfit", 1, 0, 0, 9, true},     {"nobody", 2, 4, 2, 9, false},
    };
    Settings& settings = Settings::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(settings.SetInt("game ignore trade requests", c.option));
        inviter->SetSquadId(c.squad);
        inviter->SetPlatoonId(c.platoon);
        inviter->SetOutfitId(c.outfit);
        EXPECT_EQ(game->Receiver().AcceptsTradeFrom(*game->Receiver().GetClientObject(20)),
                  c.accepted);
    }
    // Squad 0 is no squad: two soldiers outside squads share nothing.
    player->SetSquadId(0);
    player->SetPlatoonId(0);
    player->SetOutfitId(0);
    inviter->SetSquadId(0);
    inviter->SetPlatoonId(0);
    inviter->SetOutfitId(0);
    // All three id pairs now compare equal at 0, so plain equality would accept under option 1.
    ASSERT_TRUE(settings.SetInt("game ignore trade requests", 1));
    EXPECT_FALSE(game->Receiver().AcceptsTradeFrom(*game->Receiver().GetClientObject(20)));
    // Another empire never.
    ASSERT_TRUE(settings.SetInt("game ignore trade requests", 0));
    // Option 0 accepted this inviter in empire 1 with no group shared, so the new empire alone
    // turns the answer.
    inviter->SetEmpire(2);
    EXPECT_FALSE(game->Receiver().AcceptsTradeFrom(*game->Receiver().GetClientObject(20)));
    ASSERT_TRUE(settings.SetInt("game ignore trade requests", 1));
}

TEST_F(KorvaneGameTradeTest, ASoldierIsNamedByItsPlayer) {
    Avatar* stranger = MakeActiveAvatar(20);
    stranger->SetName(u"Pest");
    GameObject* jeep = objects.Create("jeep", 30);
    ASSERT_NE(jeep, nullptr);
    // The sessions' ignore test reads this name.
    EXPECT_EQ(game->Receiver().GetClientObject(20)->GetName(), "Pest");
    EXPECT_EQ(game->Receiver().GetClientObject(30)->GetName(), "jeep");
}

TEST_F(KorvaneGameTradeTest, TheIgnoreTestIsTheFriendsManagersWithoutCase) {
    ClientFriendsManager& friends = ClientFriendsManager::Instance();
    FriendsResponse added;
    added.SetResponse(ClientFriendsManager::kAddIgnored, 0, 1, 1);
    ASSERT_TRUE(added.AddEntry(u"Pest", false));
    friends.HandleFriendsResponse(added);
    EXPECT_TRUE(game->Receiver().IsIgnored("PEST"));
    // A prefix is no match: the whole name must agree.
    EXPECT_FALSE(game->Receiver().IsIgnored("Pes"));

    FriendsResponse removed;
    removed.SetResponse(ClientFriendsManager::kRemoveIgnored, 0, 1, 1);
    ASSERT_TRUE(removed.AddEntry(u"Pest", false));
    friends.HandleFriendsResponse(removed);
    EXPECT_FALSE(game->Receiver().IsIgnored("pest"));
}

}  // namespace
