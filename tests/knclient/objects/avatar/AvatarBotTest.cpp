// Avatar bots on the client-object fixture: what activation gives a bot
// without a world server (its suit from bot_armor, a weapon from bot_weapon
// in the first free allowed holster), target orders, and how the session's
// detection reaches them.
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "core/math/CRandom.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/avatar/ClientAvatarBot.h"
#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// Runs client avatar bots without a running world server and reads the outcome from the shared bot
// each one belongs to. MakeBot seeds the global random generator, creates the shared object and
// returns its client half; a test then activates the shared bot, calls the client half or feeds
// the session a message. The fixture starts offline, and tests of online behaviour flip
// host.worldConnected themselves. The records below supply the suits, the one usable weapon and
// bots whose weapon entry is good, absent or wrong.
std::vector<gametest::ObjectRecord> BotRecords() {
    std::vector<gametest::ObjectRecord> records = avatartest::AvatarRecords();
    for (const char* name : {"auflite", "aummed", "aufmed", "aumsth", "aufsth", "aumsi", "aufsi"}) {
        records.push_back({name, {{"type", "armor"}}});
    }
    // The heavy suit's three loadouts.
    records.push_back({"auhev_antipersonnel", {{"type", "armor"}, {"weaponloadoutid", "1"}}});
    // The loadout ids run from 1 to 3, the range the activation test accepts for a heavy bot.
    records.push_back({"auhev_antivehicular", {{"type", "armor"}, {"weaponloadoutid", "2"}}});
    records.push_back({"auhev_antiaircraft", {{"type", "armor"}, {"weaponloadoutid", "3"}}});
    records.push_back({"rifle", {{"type", "weapon"}}});
    // The weapon entry names a type that exists but is no weapon, so the object can be made and
    // must still be turned down.
    records.push_back({"crate_bot", {{"type", "avatar_bot"}, {"bot_weapon", "crate"}}});
    records.push_back({"plain_bot", {{"type", "avatar_bot"}, {"bot_weapon", "rifle"}}});
    records.push_back(
        {"light_bot", {{"type", "avatar_bot"}, {"bot_armor", "light"}, {"bot_weapon", "rifle"}}});
    records.push_back(
        {"heavy_bot", {{"type", "avatar_bot"}, {"bot_armor", "heavy"}, {"bot_weapon", "rifle"}}});
    records.push_back({"unarmed_bot", {{"type", "avatar_bot"}, {"bot_armor", "medium"}}});
    records.push_back({"missing_weapon_bot",
                       {{"type", "avatar_bot"}, {"bot_armor", "light"}, {"bot_weapon", "nosuch"}}});
    return records;
}

class AvatarBotTest : public mapobjtest::MapObjectFixture {
protected:
    // The game is pointed at this class's own link instead of the base fixture's clientObjects.
    // Connection is off from the start, since activation gives a bot its suit and weapon only when
    // offline.
    AvatarBotTest() : MapObjectFixture(BotRecords()) {
        game->SetClientObjects(&link);
        host.worldConnected = false;
    }
    // The link is a member and dies right after this body, before the base class, so the game gets
    // the base's clientObjects back first.
    ~AvatarBotTest() override { game->SetClientObjects(&clientObjects); }

    // The seed is set before the object is made, so random choices in creation and later
    // activation repeat from run to run. Failures are reported with EXPECT because ASSERT needs a
    // function returning void; callers must check for null themselves. The type has to be an
    // avatar_bot record, as the static_cast does not check it.
    ClientAvatarBot* MakeBot(const char* type, uint16_t guid, uint32_t seed = 1) {
        CRandom::Global().Seed(seed);
        auto* shared = static_cast<AvatarBot*>(Make(type, guid));
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetEmpire(0);
        auto* bot = dynamic_cast<ClientAvatarBot*>(Client(shared));
        EXPECT_NE(bot, nullptr) << type;
        return bot;
    }
    static bool HasState(GameObject& object, uint32_t kind) {
        return object.GetStates().FindState(kind) != nullptr;
    }
    // Walks the guids 1 to 0xFFFE. The strict bound matters: a uint16_t compared with <= 0xFFFF
    // would wrap to 0 and loop for ever. Destroyed objects still known to the manager are not
    // counted.
    size_t CountOf(const char* type) {
        size_t count = 0;
        for (uint16_t guid = 1; guid < 0xFFFF; ++guid) {
            GameObject* object = manager->GetObject(guid);
            if (object != nullptr && !object->IsDestroyed() &&
                std::string(object->GetClassName().c_str()) == type) {
                ++count;
            }
        }
        return count;
    }

    ClientObjectLink link;
};

TEST_F(AvatarBotTest, OnlineActivationLeavesTheBotAsTheServerMadeIt) {
    host.worldConnected = true;
    ClientAvatarBot* bot = MakeBot("light_bot", 300);
    ASSERT_NE(bot, nullptr);
    AvatarBot& shared = *bot->GetBot();
    // Taken before activation, so the check below compares against whatever suit creation gave
    // rather than a fixed number.
    const int32_t suit = shared.GetExosuitType();
    shared.SetActive(true);
    EXPECT_EQ(shared.GetExosuitType(), suit);
    EXPECT_EQ(shared.GetHeldObject(), nullptr);
    EXPECT_EQ(CountOf("rifle"), 0u);
    EXPECT_FALSE(HasState(shared, GameObjectState::kBotAI));
}

TEST_F(AvatarBotTest, OfflineActivationDressesAndArmsTheBotByItsRecord) {
    struct Case {
        const char* type;
        int32_t suit;
        bool weapon;
    };
    const Case cases[] = {
        {"light_bot", ClientAvatarBot::kSuitLight, true},
        {"plain_bot", ClientAvatarBot::kSuitStandard, true},  // no bot_armor: standard
        {"heavy_bot", ClientAvatarBot::kSuitHeavy, false},    // the heavy suit gets no weapon
        {"unarmed_bot", ClientAvatarBot::kSuitMedium, false},
    };
    uint16_t guid = 310;
    // Four bots under four seeds make 16 activations on guids 310 to 325, so a result that held
    // for one lucky random draw would not pass.
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::string(c.type) + " seed " + std::to_string(seed));
            ClientAvatarBot* bot = MakeBot(c.type, guid++, seed);
            ASSERT_NE(bot, nullptr);
            AvatarBot& shared = *bot->GetBot();
            shared.SetActive(true);
            EXPECT_TRUE(shared.GetSex() == 1 || shared.GetSex() == 2);
            EXPECT_EQ(shared.GetExosuitType(), c.suit);
            // Any of the three loadouts will do for the heavy suit, while every other suit has to
            // report 0.
            if (c.suit == ClientAvatarBot::kSuitHeavy) {
                EXPECT_GE(shared.GetWeaponLoadoutId(), 1);
                EXPECT_LE(shared.GetWeaponLoadoutId(), 3);
            } else {
                EXPECT_EQ(shared.GetWeaponLoadoutId(), 0);
            }
            GameObject* held = shared.GetHeldObject();
            // Compares two truths, so a missing weapon fails for an armed bot and an unexpected
            // one fails for the others.
            EXPECT_EQ(held != nullptr, c.weapon);
            if (held != nullptr) {
                EXPECT_TRUE(held->IsKindOf(Weapon::kTypeId));
                EXPECT_EQ(held->GetParent(), &shared);
                EXPECT_EQ(shared.GetSlotObject(0), held) << "the first allowed slot";
            }
            // Outside the weapon condition on purpose: the AI state is due to bots that end up
            // with empty hands too.
            EXPECT_TRUE(HasState(shared, GameObjectState::kBotAI));
        }
    }
}

// Words outside the known set fall back to 4, the standard suit: "lite" is not taken for "light",
// and the null name gives the same answer as the word "null". "none" is a word of its own and
// gives 5.
TEST_F(AvatarBotTest, TheArmourWordsSelectTheirSuits) {
    const std::pair<const char*, int32_t> rows[] = {
        {"light", 0}, {"medium", 1},   {"heavy", 2}, {"stealth", 3},
        {"none", 5},  {"standard", 4}, {"null", 4},  {"lite", 4},
    };
    for (const auto& [word, suit] : rows) {
        EXPECT_EQ(ClientAvatarBot::SuitOfArmorWord(InternName(word)), suit) << word;
    }
    EXPECT_EQ(ClientAvatarBot::SuitOfArmorWord(StringRef::NullName()), 4);
}

TEST_F(AvatarBotTest, AWeaponThatCannotBeHeldLeavesNothingBehind) {
    // Not a weapon; no such type; a full holster (every allowed slot taken).
    ClientAvatarBot* crate = MakeBot("crate_bot", 330);
    ASSERT_NE(crate, nullptr);
    // Counted before activation, so a crate made as a weapon and then left lying about would raise
    // the number.
    const size_t crates = CountOf("crate");
    crate->GetBot()->SetActive(true);
    EXPECT_EQ(CountOf("crate"), crates);
    EXPECT_EQ(crate->GetBot()->GetHeldObject(), nullptr);

    ClientAvatarBot* missing = MakeBot("missing_weapon_bot", 331);
    ASSERT_NE(missing, nullptr);
    missing->GetBot()->SetActive(true);
    EXPECT_EQ(missing->GetBot()->GetHeldObject(), nullptr);

    ClientAvatarBot* full = MakeBot("light_bot", 332);
    ASSERT_NE(full, nullptr);
    AvatarBot& shared = *full->GetBot();
    // Sex and suit are set by hand because activating the bot would already arm it; EquipBot is
    // then called directly once the holsters are full.
    shared.SetSex(1);
    shared.SetExosuit(0, 0);
    uint16_t guid = 340;
    // Slots the suit does not allow are skipped, and crates fill the rest, so no allowed slot is
    // free when the rifle is offered.
    for (uint32_t slot = 0; slot < ClientAvatarBot::kHolsterSlotCount; ++slot) {
        if (shared.HasHolster(slot)) {
            shared.AddChild(Make("crate", guid++), slot);
        }
    }
    const size_t rifles = CountOf("rifle");
    full->EquipBot();
    EXPECT_EQ(CountOf("rifle"), rifles);
    // The count is repeated a frame later to catch a rifle that turns up late.
    NextFrame();
    EXPECT_EQ(CountOf("rifle"), rifles);
}

// The steps build on each other: every order starts from the target the previous one left.
TEST_F(AvatarBotTest, TargetOrdersFollowTheConnectionAndTheBotsLife) {
    ClientAvatarBot* bot = MakeBot("plain_bot", 350);
    ASSERT_NE(bot, nullptr);
    AvatarBot& shared = *bot->GetBot();
    GameObject* enemy = Make("crate", 351);
    ASSERT_NE(enemy, nullptr);
    // Offline: a live object is taken, an unknown guid is ignored.
    bot->SetTarget(351);
    EXPECT_EQ(shared.GetAutoTargetGuid(), 351);
    bot->SetTarget(999);
    EXPECT_EQ(shared.GetAutoTargetGuid(), 351);
    // Online: the same unknown guid clears the target.
    host.worldConnected = true;
    bot->SetTarget(999);
    EXPECT_FALSE(shared.IsAutoTargeting());
    bot->SetTarget(351);
    EXPECT_TRUE(shared.IsAutoTargeting());
    // Destroyed: the order only drops the target.
    shared.SetHealth(0.0f);
    ASSERT_TRUE(shared.IsDestroyed());
    // The bot was targeting 351 just before its health fell to zero, and 351 is still alive, so
    // the lost target is due to the bot's own destruction.
    bot->SetTarget(351);
    EXPECT_FALSE(shared.IsAutoTargeting());
}

TEST_F(AvatarBotTest, TheSessionsDetectionHandsTheBotItsFirstContact) {
    ClientAvatarBot* bot = MakeBot("plain_bot", 360);
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(Make("crate", 361), nullptr);
    ASSERT_NE(Make("crate", 362), nullptr);
    // 361 goes in through the constructor and 362 is added after it; the bot has to keep the first
    // and not the latest.
    ObjectDetectedMessage message(360, 360, 0, 361);
    message.AddDetected(362);
    game->Receiver().OnReceive(message);
    EXPECT_EQ(bot->GetBot()->GetAutoTargetGuid(), 361);
}

TEST_F(AvatarBotTest, AGroundedBotStandsWhereTheCollisionWorldPutsTheGround) {
    ClientAvatarBot* bot = MakeBot("plain_bot", 370);
    ASSERT_NE(bot, nullptr);
    AvatarBot& shared = *bot->GetBot();
    shared.SetPosition(Vector3d(10, 20, 345));
    (void)bot->Update(0.05f);
    EXPECT_FLOAT_EQ(shared.GetPosition().z, 345.0f) << "flag 15 clear: the bot keeps its height";
    shared.AssignFlag(GameObject::kFlagVisible, true);
    int32_t tilt[3] = {0, 0, 0};
    const float ground = CollisionSystem::Instance().GetGroundZ(shared.GetPosition(), tilt);
    // If the ground lay at 345 as well, the last checks could not tell a bot that was moved from
    // one that stayed.
    ASSERT_NE(ground, 345.0f);
    (void)bot->Update(0.05f);
    EXPECT_FLOAT_EQ(shared.GetPosition().z, ground);
    // Grounding changes the height and leaves x alone.
    EXPECT_FLOAT_EQ(shared.GetPosition().x, 10.0f);
}

}  // namespace
