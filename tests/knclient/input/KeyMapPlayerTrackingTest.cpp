#include <gtest/gtest.h>

#include "knclient/input/KeyMapManager.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "support/ObjectTestFixture.h"

namespace {

// The manager follows the player's avatar through the object model's
// notices: a new avatar resets the key state, a death keeps the player, an
// avatar going away leaves no player.
class KeyMapPlayerTrackingTest : public objtest::ObjectModelTest {
protected:
    KeyMapPlayerTrackingTest() {
        manager.AddType("soldier", 7);
        manager.AddType("crate", 0);
    }
    void Notify(uint32_t code, GameObject* subject) {
        GameObjectMessage notice(code, subject);
        manager.NotifyObjectObservers(&notice);
    }

    FakePlayer player;
    KeyMapManager keys;
};

TEST_F(KeyMapPlayerTrackingTest, AvatarNoticesSetResetAndDropThePlayer) {
    GameObject* avatar = manager.Create("soldier", 10);
    GameObject* crate = manager.Create("crate", 11);
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(avatar->GetTypeId(), 7u);
    keys.Subscribe();

    PlayerAvatarChangedMessage changed(avatar, nullptr, &player);
    manager.NotifyCodeObservers(&changed);
    EXPECT_EQ(keys.GetPlayer(), &player);

    Notify(44, avatar);  // died: key state reset, player kept
    EXPECT_EQ(keys.GetPlayer(), &player);

    // A change to something that is no avatar leaves no player.
    PlayerAvatarChangedMessage toCrate(crate, avatar, &player);
    manager.NotifyCodeObservers(&toCrate);
    EXPECT_EQ(keys.GetPlayer(), nullptr);

    manager.NotifyCodeObservers(&changed);
    ASSERT_EQ(keys.GetPlayer(), &player);
    Notify(58, crate);  // another object going away: the player stays
    EXPECT_EQ(keys.GetPlayer(), &player);
    Notify(58, avatar);
    EXPECT_EQ(keys.GetPlayer(), nullptr);
}

}  // namespace
