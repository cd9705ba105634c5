// The server's answers to item uses as the hub applies them.
#include <string>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

using gametest::GameFixture;

namespace {

// Hears the codes the hub's uses announce.
class ItemUseCodeListener : public GameObjectObserver {
public:
    // Keeps just the code, in order of arrival. One listener can so be registered both on an
    // object and with the manager, and a test can compare the order across the two routes.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        codes.push_back(message->mCode);
    }
    std::vector<uint32_t> codes;
};

// Stands in for the screens of the hud: the test says through viewOf which object's view is open,
// and the two lists record what the hub asked to close and to open.
class ViewHud : public gametest::RecordingHud {
public:
    // Compares addresses, so the default null viewOf means that no object has its view open.
    bool HasOpenObjectView(const GameObject& object) override { return &object == viewOf; }
    // Records the request without touching viewOf. A view counts as open until the test itself
    // changes viewOf.
    void CloseObjectView(GameObject& object, bool) override { closed.push_back(&object); }
    void OpenUseScreen(GameObject&, GameObject& target) override { opened.push_back(&target); }
    const GameObject* viewOf = nullptr;
    std::vector<GameObject*> closed;
    std::vector<GameObject*> opened;
};

class KorvaneGameItemUseTest : public GameFixture {
protected:
    // The records must be in the manager before Make can create an avatar or a jeep. The player
    // gets guid 70, which the tests use as the user that counts as "ours".
    KorvaneGameItemUseTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord(),
        });
        game->SetHud(&viewHud);
        player = Make("avatar", 70);
        game->SetPlayerObject(player, 0, 0);
    }
    // Takes back the busy flag that Make set, before the fixture is torn down. It walks raw
    // pointers, so whatever Make created has to live until the test has ended.
    ~KorvaneGameItemUseTest() override {
        for (GameObject* object : made) {
            object->AssignFlag(GameObject::kFlagBusy, false);
        }
    }
    // Busy, so the events posted stay where the test reads them.
    GameObject* Make(const char* type, uint16_t guid) {
        GameObject* object = objects.Create(type, guid);
        EXPECT_NE(object, nullptr);
        object->AssignFlag(GameObject::kFlagBusy, true);
        made.push_back(object);
        return object;
    }
    // Hands the receiver a message as if the server had sent it; the effects can be read as soon
    // as this returns. The item guid keeps its default, so a test that needs one builds the
    // message itself.
    void Use(uint16_t user, uint16_t target) {
        UseItemMessage message;
        message.mUserGuid = user;
        message.mGuid3 = target;
        game->Receiver().OnReceive(message);
    }

    ViewHud viewHud;
    GameObject* player = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(KorvaneGameItemUseTest, OnlyTheCorpseOfAnotherAvatarIsSearched) {
    GameObject* other = Make("avatar", 71);
    Use(70, 71);
    EXPECT_TRUE(player->GetEvents().empty());
    // A living soldier is no search: the server's answer opens nothing.
    EXPECT_TRUE(viewHud.opened.empty());
    // The destroyed flag alone turns the same avatar into a corpse, so the repeated use now posts
    // an event where the first one posted none.
    other->AssignFlag(GameObject::kFlagDestroyed, true);
    Use(70, 71);
    ASSERT_EQ(player->GetEvents().size(), 1u);
    EXPECT_EQ(player->GetEvents()[0].kind, KorvaneGameImplants::kEventUseAvatar);
    // The event carries the guid of the corpse, not that of the user.
    EXPECT_EQ(player->GetEvents()[0].a, 71);
    // The search opens the corpse's items beside the player's own.
    EXPECT_EQ(viewHud.opened, std::vector<GameObject*>{other});
    // Another object's view (his own inventory) leaves the search alone.
    viewHud.viewOf = player;
    // viewOf is the player here and the target is 71, so the view test answers false and a second
    // event is posted.
    Use(70, 71);
    EXPECT_EQ(player->GetEvents().size(), 2u);
    EXPECT_TRUE(viewHud.closed.empty());
    // With the corpse's view open its view closes instead.
    viewHud.viewOf = other;
    // The view test now answers true for 71: the use works as a toggle, the close is recorded and
    // the event count stays at 2.
    Use(70, 71);
    EXPECT_EQ(player->GetEvents().size(), 2u);
    EXPECT_EQ(viewHud.closed, std::vector<GameObject*>{other});
    // Another player's search is not ours; a use on oneself posts nothing.
    Use(71, 70);
    // User and target are both 70. The count of 2 below covers this use and the one by 71 before
    // it.
    Use(70, 70);
    EXPECT_EQ(player->GetEvents().size(), 2u);
    EXPECT_TRUE(other->GetEvents().empty());
}

// Avatar 73 really exists, so its use is turned down because 73 is not the player and not because
// the guid is unknown.
TEST_F(KorvaneGameItemUseTest, AVehicleOpensItsScreenForThePlayerOnly) {
    GameObject* jeep = Make("jeep", 72);
    Make("avatar", 73);
    Use(73, 72);
    Use(70, 72);
    // Two uses arrived but one entry is recorded, the one of user 70. A vehicle also posts no
    // search event, unlike a corpse.
    EXPECT_EQ(viewHud.opened, std::vector<GameObject*>{jeep});
    EXPECT_TRUE(player->GetEvents().empty());
    // Unknown users or targets end the handler.
    Use(99, 72);
    // First the user is unknown, then the target. The list keeps the single entry from before.
    Use(70, 99);
    EXPECT_EQ(viewHud.opened.size(), 1u);
}

TEST_F(KorvaneGameItemUseTest, UsesAnnounceTheUsedItemAndTheVehicleAccess) {
    GameObject* jeep = Make("jeep", 76);
    ItemUseCodeListener listener;
    // Two kinds of registration are at work: this one hangs on the player object, the next one is
    // held by the manager for a code.
    player->AddObserver(&listener, Avatar_UsedObject);
    ASSERT_TRUE(objects.AddCodeObserver(&listener, Game_Notice292));
    // Built by hand because Use leaves mItemGuid alone. Here the player is both user and target,
    // and 76 is named as the item.
    UseItemMessage self;
    self.mUserGuid = 70;
    self.mItemGuid = 76;
    self.mGuid3 = 70;
    game->Receiver().OnReceive(self);
    Use(70, 76);
    // Compared once after both messages, so it proves the order as well as that neither code came
    // twice.
    EXPECT_EQ(listener.codes, (std::vector<uint32_t>{Avatar_UsedObject, Game_Notice292}));
    // The listener lives on the stack of this test. Both registrations must go before it does, or
    // the manager and the player would keep a pointer to a dead object.
    objects.RemoveCodeObserver(&listener, Game_Notice292);
    player->RemoveObserver(&listener, Avatar_UsedObject);
    EXPECT_NE(jeep, nullptr);
}

TEST_F(KorvaneGameItemUseTest, UnuseClosesTheItemsViewOfThePlayer) {
    GameObject* jeep = Make("jeep", 74);
    Make("avatar", 75);
    // The user comes first and the item second. Avatar 75 is not the player, so this message
    // closes nothing.
    game->Receiver().OnReceive(UnuseItemMessage(75, 74));
    game->Receiver().OnReceive(UnuseItemMessage(70, 74));
    // viewOf is still null, so the close does not depend on the hud reporting an open view.
    EXPECT_EQ(viewHud.closed, std::vector<GameObject*>{jeep});
}

TEST_F(KorvaneGameItemUseTest, WithoutAServerTheUsedObjectsViewOpensForThePlayerOnly) {
    GameObject* jeep = Make("jeep", 90);
    Make("avatar", 91);
    // Calls the action directly instead of sending a message; the result tells whether a view was
    // opened.
    EXPECT_TRUE(game->Actions().OpenObjectView(70, 0, 90));
    EXPECT_EQ(viewHud.opened, std::vector<GameObject*>{jeep});
    // Another soldier's use, or an object nobody knows, opens nothing.
    EXPECT_FALSE(game->Actions().OpenObjectView(91, 0, 90));
    EXPECT_FALSE(game->Actions().OpenObjectView(70, 0, 99));
    EXPECT_FALSE(game->Actions().OpenObjectView(99, 0, 90));
    EXPECT_EQ(viewHud.opened.size(), 1u);
    // Four calls were made and three were refused, each with one log line; the successful one logs
    // none.
    EXPECT_EQ(logs.log->CountContaining("No view opens for the use of object"), 3);
}

}  // namespace
