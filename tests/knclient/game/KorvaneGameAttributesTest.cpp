// Attribute messages of objects and of the session.
#include <array>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// Each case sends attribute messages through the game's receiver and reads the outcome from a HUD
// double, an observer or the game's own state. No case creates an object with guid 900; known
// objects get guids 20 and 21. The HUD doubles are locals of their test, so a case that installs
// one hands the fixture's own hud back before it returns.
class KorvaneGameAttributesTest : public GameFixture {};

TEST_F(KorvaneGameAttributesTest, AGameStateOverrideAnnouncesEachChangeOnce) {
    objtest::RecordingObserver observer;
    objects.AddCodeObserver(&observer, Game_ServerSettingChanged);
    game->Receiver().OnReceive(KorvaneAttributeMessage(900, 112, 5));
    game->Receiver().OnReceive(KorvaneAttributeMessage(900, 112, 5));
    game->Receiver().OnReceive(KorvaneAttributeMessage(900, 112, 6));
    // Three messages give two notices: the first 5 is new, the second 5 equals the value already
    // held, and 6 differs from it. All three name attribute 112, so they share one override.
    EXPECT_EQ(observer.Count(Game_ServerSettingChanged), 2);
    EXPECT_EQ(game->GetGameState()->GetOverrideCount(), 1u);
    // The observer lives on this stack frame and has to leave the registry's list before the frame
    // ends.
    objects.RemoveCodeObserverAll(&observer, Game_ServerSettingChanged);
}

TEST_F(KorvaneGameAttributesTest, AMapLoadForgetsTheZonesOverrides) {
    game->Receiver().OnReceive(KorvaneAttributeMessage(900, 112, 5));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    game->Update(0.0f);
    game->Update(0.0f);
    EXPECT_EQ(game->GetGameState()->GetOverrideCount(), 0u);
}

TEST_F(KorvaneGameAttributesTest, CombatEngineeringCountersGoToTheHud) {
    struct Hud : gametest::RecordingHud {
        void SetCombatEngineeringCounter(int32_t index, int32_t value) override {
            counters.emplace_back(index, value);
        }
        std::vector<std::pair<int32_t, int32_t>> counters;
    } counting;
    game->SetHud(&counting);
    // The value is ten times the attribute, so a pair shows which message it came from: 83 arrives
    // as index 0 with 830, 104 as index 21 with 1040. Their neighbours 82 and 105 leave no entry.
    for (uint32_t attribute : {82u, 83u, 104u, 105u}) {
        game->Receiver().OnReceive(KorvaneAttributeMessage(900, attribute, attribute * 10));
    }
    EXPECT_EQ(counting.counters, (std::vector<std::pair<int32_t, int32_t>>{{0, 830}, {21, 1040}}));
    game->SetHud(&hud);
}

TEST_F(KorvaneGameAttributesTest, AnAttributeTheClientObjectRefusesRefreshesThePlayersPane) {
    struct Hud : gametest::RecordingHud {
        void RefreshPlayerAttribute(uint32_t attribute) override { refreshed.push_back(attribute); }
        std::vector<uint32_t> refreshed;
    } refreshing;
    game->SetHud(&refreshing);
    GameObject* player = objects.Create("crate", 20);
    objects.Create("crate", 21);
    // Both crates are known objects and get the same message. Being the player's object is the
    // only thing that sets 20 apart from 21, so the single 55 comes from it.
    game->SetPlayerObject(player, 0, 0);
    game->Receiver().OnReceive(KorvaneAttributeMessage(20, 55, 1));
    game->Receiver().OnReceive(KorvaneAttributeMessage(21, 55, 1));
    EXPECT_EQ(refreshing.refreshed, std::vector<uint32_t>{55});
    game->SetHud(&hud);
}

TEST_F(KorvaneGameAttributesTest, TheSessionsAttribute82SilencesTheCommandChatAndFreesIt) {
    game->Receiver().OnReceive(KorvaneAttributeMessage(900, 82, 1));
    EXPECT_TRUE(game->Respawn().IsCommandChatSilenced());
    game->Receiver().OnReceive(KorvaneAttributeMessage(900, 82, 0));
    EXPECT_FALSE(game->Respawn().IsCommandChatSilenced());
}

TEST_F(KorvaneGameAttributesTest, TheMapsAttributesReachItForKnownAndUnknownObjects) {
    struct Hud : gametest::RecordingHud {
        void OnUnknownObjectAttribute(uint16_t guid, uint32_t attribute, uint32_t value) override {
            seen.push_back({guid, attribute, value});
        }
        std::vector<std::array<uint32_t, 3>> seen;
    } mapped;
    game->SetHud(&mapped);
    objects.Create("crate", 21);
    // Ten messages leave six entries. For the known crate and the unknown guid alike, 0, 108 and
    // 111 pass, while 107 and 112 do not.
    for (uint16_t guid : {21, 900}) {
        for (uint32_t attribute : {0u, 107u, 108u, 111u, 112u}) {
            game->Receiver().OnReceive(KorvaneAttributeMessage(guid, attribute, 7));
        }
    }
    EXPECT_EQ(
        mapped.seen,
        (std::vector<std::array<uint32_t, 3>>{
            {21, 0, 7}, {21, 108, 7}, {21, 111, 7}, {900, 0, 7}, {900, 108, 7}, {900, 111, 7}}));
    game->SetHud(&hud);
}

}  // namespace
