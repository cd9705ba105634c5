/*
 * Exercises a bot avatar: its random choice of weapon and armour from record keys, the scratch
 * values its logic state clears, and its firing of the held weapon. MakeBot registers a record and
 * creates the bot from it, so a test supplies its keys before the bot exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/math/CRandom.h"
#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class AvatarBotTest : public ObjectModelTest {
protected:
    // The extra keys are appended after the two base keys. A failed creation is reported here but
    // still returns null, so each test asserts the pointer before using it.
    AvatarBot* MakeBot(const std::string& name, const TestObjectDatabase::Keys& extra,
                       uint16_t guid) {
        TestObjectDatabase::Keys keys = {{"type", "avatar_bot"}, {"maxhealth", "100"}};
        keys.insert(keys.end(), extra.begin(), extra.end());
        manager.AddRecord(name, keys);
        GameObject* object = manager.Create(name, guid);
        EXPECT_NE(object, nullptr);
        return static_cast<AvatarBot*>(object);
    }
};

TEST_F(AvatarBotTest, BotWithoutPickKeysGetsNull) {
    AvatarBot* bot = MakeBot("bot", {}, 5);
    ASSERT_NE(bot, nullptr);
    // With no candidates the pick is the word "null" as text, not an empty string.
    EXPECT_STREQ(bot->PickBotWeapon().c_str(), "null");
    EXPECT_STREQ(bot->PickBotArmor().c_str(), "null");
}

TEST_F(AvatarBotTest, PicksAreDrawnFromThePlainAndNumberedKeys) {
    // The plain key and numbers up to 31 supply candidates; 32 is just past the range, so its
    // value must not turn up.
    AvatarBot* bot = MakeBot("bot",
                             {{"bot_weapon", "rifle"},
                              {"bot_weapon3", "pistol"},
                              {"bot_weapon31", "rocket"},
                              {"bot_weapon32", "never"},
                              {"bot_armor7", "plate"}},
                             5);
    ASSERT_NE(bot, nullptr);
    // The runtime generator's draw picks the index among the found values.
    const uint32_t savedState = CRandom::Global().GetState();
    // A second generator with the same seed predicts each draw, which the bot must reduce modulo
    // the 3 candidates. That fixes both the candidate order, plain key first and then by number,
    // and the use of one draw per pick.
    CRandom::Global().Seed(1);
    CRandom expected(1);
    const char* values[] = {"rifle", "pistol", "rocket"};
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string picked = bot->PickBotWeapon().c_str();
        EXPECT_EQ(picked, values[expected.Next() % 3]);
        seen.insert(picked);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_STREQ(bot->PickBotArmor().c_str(), "plate");
    // The generator is shared by the whole process, so its state is put back for whatever runs
    // next.
    CRandom::Global().Seed(savedState);
}

TEST_F(AvatarBotTest, ResetKeepsOnlyTheLastScratchValue) {
    AvatarBot* bot = MakeBot("bot", {}, 5);
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->IsKindOf(7));
    EXPECT_EQ(bot->GetAiRotation().w, 1.0f);
    bot->SetAiCounter(12);
    bot->SetAiRotation(Quaternion{0.5f, 0.5f, 0.5f, 0.5f});
    bot->SetAiVector({1.0f, 2.0f, 3.0f});
    bot->SetAiValue(77);
    // The bot-logic state resets the bot on every update.
    bot->AddBotAiState();
    // One tick is enough to reset the counter, the vector and the rotation, which returns to the
    // identity with w = 1. The value 77 must survive it.
    bot->GetStates().Tick(0.1f);
    EXPECT_EQ(bot->GetAiCounter(), 0);
    EXPECT_EQ(bot->GetAiRotation().x, 0.0f);
    EXPECT_EQ(bot->GetAiRotation().w, 1.0f);
    EXPECT_EQ(bot->GetAiVector(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(bot->GetAiValue(), 77u);
}

TEST_F(AvatarBotTest, BotStartsAndStopsOnlyTheWeaponItHolds) {
    AvatarBot* bot = MakeBot("bot", {}, 5);
    ASSERT_NE(bot, nullptr);
    manager.AddRecords({{"rifle", {{"type", "weapon"}}}, {"spare", {{"type", "weapon"}}}});
    auto* rifle = static_cast<Weapon*>(manager.Create("rifle", 6));
    auto* spare = static_cast<Weapon*>(manager.Create("spare", 7));
    bot->AddChild(rifle, 0);
    bot->AddChild(spare, 1);
    // Being a child of the bot is not enough: both weapons are attached, yet neither fires until
    // one is held.
    bot->SetWeaponsFiring(true);  // holds nothing yet
    EXPECT_FALSE(rifle->IsFiring());
    EXPECT_FALSE(spare->IsFiring());

    bot->SetHeldObject(rifle);
    bot->SetWeaponsFiring(true);
    EXPECT_TRUE(rifle->IsFiring());
    EXPECT_FALSE(spare->IsFiring());
    bot->SetWeaponsFiring(false);
    EXPECT_FALSE(rifle->IsFiring());
}

}  // namespace objtest
