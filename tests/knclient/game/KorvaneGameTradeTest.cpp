// The game session's answers to an incoming trade invitation: whether the
// player may trade with the inviter, and whether the inviter is ignored.
#include <gtest/gtest.h>

#include "knclient/game/ClientFriendsManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/OutfitEvent.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using gametest::GameFixture;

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
    jeep->SetEmpire(1);
    // Without a player avatar nobody may trade.
    EXPECT_FALSE(game->CanTradeWith(*game->GetClientObject(20)));

    Avatar* player = MakePlayer(10);
    player->SetEmpire(1);
    EXPECT_TRUE(game->CanTradeWith(*game->GetClientObject(20)));
    EXPECT_FALSE(game->CanTradeWith(*game->GetClientObject(30)));
    stranger->SetEmpire(2);
    EXPECT_FALSE(game->CanTradeWith(*game->GetClientObject(20)));
}

TEST_F(KorvaneGameTradeTest, ASoldierIsNamedByItsPlayer) {
    Avatar* stranger = MakeActiveAvatar(20);
    stranger->SetName(u"Pest");
    GameObject* jeep = objects.Create("jeep", 30);
    ASSERT_NE(jeep, nullptr);
    // The sessions' ignore test reads this name.
    EXPECT_EQ(game->GetClientObject(20)->GetName(), "Pest");
    EXPECT_EQ(game->GetClientObject(30)->GetName(), "jeep");
}

TEST_F(KorvaneGameTradeTest, TheIgnoreTestIsTheFriendsManagersWithoutCase) {
    ClientFriendsManager& friends = ClientFriendsManager::Instance();
    FriendsResponse added;
    added.SetResponse(ClientFriendsManager::kAddIgnored, 0, 1, 1);
    ASSERT_TRUE(added.AddEntry(u"Pest", false));
    friends.HandleFriendsResponse(added);
    EXPECT_TRUE(game->IsIgnored("PEST"));
    EXPECT_FALSE(game->IsIgnored("Pes"));

    FriendsResponse removed;
    removed.SetResponse(ClientFriendsManager::kRemoveIgnored, 0, 1, 1);
    ASSERT_TRUE(removed.AddEntry(u"Pest", false));
    friends.HandleFriendsResponse(removed);
    EXPECT_FALSE(game->IsIgnored("pest"));
}

}  // namespace
