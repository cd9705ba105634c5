// The session statistics: kills, deaths, experience baselines and the
// server's statistic tables, over a manager of real avatars, and the route
// of the server's statistics message through the session's router.
#include <gtest/gtest.h>

#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/game/links/UplinkHandler.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "support/ObjectTestFixture.h"

namespace {
namespace FILE_LOCAL {

// Runs the handler against a real object manager. The handler is a single shared instance that
// hears of the player through the manager's notices, and the windows observer counts the posts it
// sends.
class ClientStatisticsHandlerTest : public objtest::ObjectModelTest {
protected:
    ClientStatisticsHandlerTest() {
        manager.AddRecords({{"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}}});
        (void)manager.AddCodeObserver(&windows, Game_StatisticsChanged);
        // Moves the clock off its initial reading, so the start time checked later must have been
        // taken from the clock. The windows observer is already registered, so the post made by
        // creation is counted.
        clock.Advance(1234);
        EXPECT_TRUE(ClientStatisticsHandler::Create(&manager));
        handler = ClientStatisticsHandler::Instance();
    }
    // The instance is shared by the whole program. Left alive, it would make the next test's
    // Create return false and keep using a manager that is gone.
    ~ClientStatisticsHandlerTest() override {
        ClientStatisticsHandler::Destroy();
        manager.RemoveCodeObserver(&windows, Game_StatisticsChanged);
    }

    Avatar* MakeSoldier(uint16_t guid, uint32_t battle, uint32_t command) {
        auto* soldier = Make<Avatar>("soldier", guid);
        soldier->SetBattleExperience(battle);
        soldier->SetCommandExperience(command);
        return soldier;
    }
    // Goes through the manager's code observers instead of calling the handler, so it has an
    // effect only while the handler is attached to this manager.
    void BecomePlayer(GameObject* avatar) {
        PlayerAvatarChangedMessage changed(avatar, nullptr, nullptr);
        manager.NotifyCodeObservers(&changed);
    }
    // Killed, then back to full health for the next death.
    static void Die(GameObject* avatar) {
        avatar->SetHealth(0.0f);
        avatar->SetHealth(100.0f);
    }
    // The server's single number of the kind, handed to the handler.
    void Number(uint32_t kind, uint32_t value) {
        // In these tests kind 2 carries the death count and kind 3 the kill count.
        AvatarStatisticsMessage message;
        message.SetNumber(kind, value);
        handler->ApplyStatistics(message);
    }
    // A table entry with the pairs (1, 2), (3, 4), (5, 6), (7, 8).
    void Entry(uint32_t kind, uint32_t category, uint32_t key) {
        // The record keeps the sum of each pair, so value indexes 0 to 3 read back as 3, 7, 11 and
        // 15. Kind 0 goes to the first record and kind 1 to the second.
        const uint32_t values[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
        AvatarStatisticsMessage message;
        message.SetEntry(kind, category, key, values);
        handler->ApplyStatistics(message);
    }
    int Posts() const { return windows.Count(Game_StatisticsChanged); }

    objtest::RecordingObserver windows;
    ClientStatisticsHandler* handler = nullptr;
};

TEST_F(ClientStatisticsHandlerTest, CreationListensForThePlayerAndTellsTheWindows) {
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(handler->GetSessionStartTime(), clock.Now());
    // A second session while this one lives keeps it.
    EXPECT_FALSE(ClientStatisticsHandler::Create(&manager));
    EXPECT_EQ(ClientStatisticsHandler::Instance(), handler);

    Avatar* soldier = MakeSoldier(10, 500, 40);
    BecomePlayer(soldier);
    EXPECT_EQ(handler->GetAvatar(), soldier);
    EXPECT_EQ(handler->GetStartBattleExperience(), 500u);
    EXPECT_EQ(handler->GetStartCommandExperience(), 40u);
    // Current experience follows the avatar, while the baseline stays at what it had when it
    // became the player.
    soldier->SetBattleExperience(650);
    EXPECT_EQ(handler->GetBattleExperience(), 650u);
    EXPECT_EQ(handler->GetStartBattleExperience(), 500u);
    // Something that is no avatar binds nothing.
    BecomePlayer(manager.Create("a", 11));
    // The soldier bound before is let go as well, so a notice for a non-avatar leaves no stale
    // player.
    EXPECT_EQ(handler->GetAvatar(), nullptr);
}

TEST_F(ClientStatisticsHandlerTest, TheServersDeathCountWinsAndRespawnsKeepTheBaselines) {
    Avatar* first = MakeSoldier(10, 500, 40);
    BecomePlayer(first);
    Die(first);
    EXPECT_EQ(handler->GetDeaths(), 1);
    // The server's number replaces the local count of 1; it is not added to it.
    Number(2, 7);
    EXPECT_EQ(handler->GetDeaths(), 7);
    Number(3, 12);
    EXPECT_EQ(handler->GetKills(), 12);

    // The respawned soldier comes with more experience; the session's
    // start stays the first soldier's.
    Avatar* second = MakeSoldier(11, 800, 90);
    BecomePlayer(second);
    EXPECT_EQ(handler->GetStartBattleExperience(), 500u);
    EXPECT_EQ(handler->GetStartCommandExperience(), 40u);
    EXPECT_EQ(handler->GetBattleExperience(), 800u);
    EXPECT_EQ(handler->GetCommandExperience(), 90u);
    // The first soldier is no longer followed.
    Die(first);
    EXPECT_EQ(handler->GetDeaths(), 7);
    Die(second);
    // Local counting goes on from the server's number: 7 and one more death make 8.
    EXPECT_EQ(handler->GetDeaths(), 8);

    // A new world session starts everything over; the next avatar gives
    // the new baselines.
    clock.Advance(5000);
    handler->Reset();
    EXPECT_EQ(handler->GetDeaths(), 0);
    EXPECT_EQ(handler->GetKills(), 0);
    EXPECT_FALSE(handler->HasBattleBaseline());
    EXPECT_EQ(handler->GetSessionStartTime(), clock.Now());
    // The reset cleared the baselines, so the same soldier now supplies 800, where earlier the 500
    // of the first soldier was kept.
    BecomePlayer(second);
    EXPECT_EQ(handler->GetStartBattleExperience(), 800u);
}

TEST_F(ClientStatisticsHandlerTest, AnAvatarGoingAwayIsForgotten) {
    Avatar* soldier = MakeSoldier(10, 500, 40);
    BecomePlayer(soldier);
    // The handler holds a plain pointer to the avatar and must drop it when the object goes. The
    // session's baseline outlives the avatar.
    manager.DestroyGameObject(soldier, true);
    manager.ProcessFrame();
    EXPECT_EQ(handler->GetAvatar(), nullptr);
    EXPECT_EQ(handler->GetStartBattleExperience(), 500u);
}

TEST_F(ClientStatisticsHandlerTest, TableEntriesGoToTheirRecordAndEveryMessagePosts) {
    // Creation has already posted, so the checks below count from here.
    const int before = Posts();
    Entry(0, 4, 0x123);
    Entry(1, 29, 0x7FF);
    EXPECT_EQ(handler->GetFirstRecord().GetValue(4, 0x123, 0), 1u + 2u);
    EXPECT_EQ(handler->GetFirstRecord().GetValue(4, 0x123, 3), 7u + 8u);
    // The same category and key were filled in the first record alone; an entry that was never set
    // reads as 0.
    EXPECT_EQ(handler->GetSecondRecord().GetValue(4, 0x123, 0), 0u);
    EXPECT_EQ(handler->GetSecondRecord().GetValue(29, 0x7FF, 1), 3u + 4u);
    // Categories past the table change nothing and still post.
    for (uint32_t category : {30u, 31u}) {
        Entry(0, category, 1);
    }
    // Walks the whole table to show that the refused categories did not spill into another one:
    // category 4 holds its single entry and the rest are empty.
    for (int32_t category = 0; category < AvatarStatistics::kCategoryCount; ++category) {
        EXPECT_EQ(handler->GetFirstRecord().GetCategory(category).size(), category == 4 ? 1u : 0u);
    }
    // Four messages, two stored and two refused, make four posts. The two support experience calls
    // below add one each, giving six.
    EXPECT_EQ(Posts(), before + 4);

    handler->AddSupportExperience(5);
    handler->AddSupportExperience(5);
    EXPECT_EQ(handler->GetSupportExperience(), 10u);
    EXPECT_EQ(Posts(), before + 6);
}

TEST_F(ClientStatisticsHandlerTest, TheSessionsRouterHandsStatisticsToTheHandler) {
    GameProgressReceiver progress;
    SocialReceivers receivers;
    // Only the progress receiver is set, and neither it nor the router is handed the handler.
    receivers.progress = &progress;
    SocialMessageRouter router(receivers);
    AvatarStatisticsMessage kills;
    kills.SetNumber(3, 21);
    router.Handle(kills);
    const uint32_t values[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    AvatarStatisticsMessage entry;
    entry.SetEntry(1, 2, 9, values);
    router.Handle(entry);
    EXPECT_EQ(handler->GetKills(), 21);
    // Index 2 is the pair (5, 6), so the sum is 11.
    EXPECT_EQ(handler->GetSecondRecord().GetValue(2, 9, 2), 11u);
}

TEST_F(ClientStatisticsHandlerTest, AnotherObjectManagerTakesOverTheListening) {
    Avatar* soldier = MakeSoldier(10, 500, 40);
    BecomePlayer(soldier);
    // Detaching forgets the avatar and silences the handler both ways: it misses player notices
    // and its own changes post nothing to the windows.
    handler->Attach(nullptr);
    EXPECT_EQ(handler->GetAvatar(), nullptr);
    // Counted after the detach, so a post made by Attach itself would not disturb the comparison.
    const int before = Posts();
    BecomePlayer(soldier);
    EXPECT_EQ(handler->GetAvatar(), nullptr);
    handler->AddSupportExperience(1);
    EXPECT_EQ(Posts(), before);
    handler->Attach(&manager);
    // The notice sent while detached was not heard, so the player is announced again after
    // attaching.
    BecomePlayer(soldier);
    EXPECT_EQ(handler->GetAvatar(), soldier);
}

}  // namespace FILE_LOCAL
}  // namespace
