// The ic_ console commands through the real console on a client object
// manager of the hub's guids, with a session double for the developer
// switch, the "T" target and the deletions handed to the session.
#include "knclient/game/objects/ClientGameObjectCommandParser.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/LocalGuidFactory.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// Console lines given to Run reach the command parser that a ClientGameObjectManager owns, and the
// tests then read the outcome from the objects or from the trace log. The session double supplies
// the developer switch and the target behind "T", and keeps the deletions it is handed. The first
// fixture builds its own manager on that double, in the order of type records, manager, session,
// Initialize. The second lets the game create the manager, to check how long the commands stay
// registered.
struct SessionDouble : ObjectCommandSession {
    bool IsDeveloperSwitchOn() override { return developer; }
    GameObject* GetCurrentTarget() override { return target; }
    void DeliverObjectDelete(const ObjectDeleteMessage& message) override {
        // The deletion is only noted down, so the object stays in the manager and can be used by
        // later commands.
        deletes.emplace_back(message.mObjectGuid, message.mMode);
    }

    bool developer = true;
    GameObject* target = nullptr;
    std::vector<std::pair<uint16_t, uint32_t>> deletes;
};

class ClientGameObjectCommandParserTest : public GameFixture {
protected:
    ClientGameObjectCommandParserTest() {
        objects.Initialize();
        objects.AddRecords({
            {"avatar", {{"type", "avatar"}}},
            {"ammo_box", {{"type", "ammunition"}}},
        });
        manager = std::make_unique<ClientGameObjectManager>(&guids, game->GetTimedEvents());
        manager->SetCommandSession(&session);
        EXPECT_TRUE(manager->Initialize());
    }
    // The manager is destroyed while the session, the guid factory and the game whose timed events
    // it was given still exist.
    ~ClientGameObjectCommandParserTest() override { manager.reset(); }

    GameObject* Make(const char* type, uint16_t guid) {
        GameObject* object = manager->CreateGameObject(InternName(type), guid, 0);
        EXPECT_NE(object, nullptr) << type;
        return object;
    }
    // The cast is unchecked and relies on the "avatar" record producing an Avatar.
    Avatar* MakeAvatar(uint16_t guid) { return static_cast<Avatar*>(Make("avatar", guid)); }
    // Matches part of a line, so "Invalid guid 12" would also be found in a line about guid 120.
    bool Traced(const std::string& part) const { return logs.log->CountContaining(part) > 0; }

    SessionDouble session;
    LocalGuidFactory guids{1, 50000};
    std::unique_ptr<ClientGameObjectManager> manager;
};

TEST_F(ClientGameObjectCommandParserTest, CreatePlacesAnActiveObjectAndMendsTheQuantity) {
    Run("ic_create ammo_box 10 20 30 500 0");
    GameObject* box = manager->GetObject(500);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->TestFlag(GameObject::kFlagActive));
    EXPECT_FLOAT_EQ(box->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().z, 30.0f);
    EXPECT_EQ(box->GetQuantity(), 1);
    EXPECT_TRUE(Traced("ic_create: quantity must be >= 1, was 0.  Assuming quantity = 1"));

    Run("ic_create ammo_box 1 2 3 501 7");
    ASSERT_NE(manager->GetObject(501), nullptr);
    EXPECT_EQ(manager->GetObject(501)->GetQuantity(), 7);
    // Only inventory objects take a quantity.
    Run("ic_create avatar 1 2 3 502 3");
    // The quantity 3 is refused with a trace, but the avatar is created all the same.
    ASSERT_NE(manager->GetObject(502), nullptr);
    EXPECT_TRUE(Traced("ic_create: quantity must be 1 for objects of type avatar"));
    Run("ic_create nothing 1 2 3 503");
    EXPECT_EQ(manager->GetObject(503), nullptr);
    EXPECT_TRUE(Traced("ic_create: could not create object of type nothing"));
    // Guids are cut to 16 bits; a wrong count traces the usage.
    Run("ic_create ammo_box 1 2 3 65541");
    // 65541 is 65536 + 5, so the object ends up under guid 5.
    EXPECT_NE(manager->GetObject(5), nullptr);
    Run("ic_create ammo_box 1 2 3");
    EXPECT_TRUE(Traced("ic_create <name> <x> <y> <z> <guid> [quantity]"));
}

TEST_F(ClientGameObjectCommandParserTest, SurfaceHeightWithoutGroundIs200) {
    // No map is loaded: there is no ground under any point.
    Run("ic_create ammo_box 40 50 sur 600");
    GameObject* box = manager->GetObject(600);
    ASSERT_NE(box, nullptr);
    // The word "sur" in place of z asks for the height of the ground, and with no ground the fixed
    // height is used.
    EXPECT_FLOAT_EQ(box->GetPosition().z, ClientGameObjectCommandParser::kNoGroundHeight);
}

TEST_F(ClientGameObjectCommandParserTest, NumbersAreDecimalFromTheTokensStart) {
    struct Case {
        const char* token;
        int32_t integer;
        float real;
    };
    // Reading stops at the first character that does not fit: "12M" gives 12 and "0x10" gives 0.
    // Words such as "inf" and a second sign give 0. "1e99" is 1 as an integer, which stops at the
    // "e", and 0 as a real, being too large for a float. An integer that is too large is held at
    // INT32_MAX.
    const Case cases[] = {
        {"12", 12, 12.0f},
        {"-7", -7, -7.0f},
        {"0x10", 0, 0.0f},
        {"12M", 12, 12.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"2.5", 2, 2.5f},
        {"inf", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"+3", 3, 3.0f},
        {"+-3", 0, 0.0f},
        {"1e99", 1, 0.0f},
        {"99999999999", INT32_MAX, 99999999999.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ClientGameObjectCommandParser::ReadInt(c.token), c.integer);
        EXPECT_FLOAT_EQ(ClientGameObjectCommandParser::ReadReal(c.token), c.real);
    }
}

TEST_F(ClientGameObjectCommandParserTest, TheTargetGuidDeletesThroughTheSessionOrDoesNothing) {
    GameObject* box = Make("ammo_box", 700);
    box->SetHealth(100.0f);
    Run("ic_delete T");
    Run("ic_sethealth T 50");
    EXPECT_TRUE(session.deletes.empty());
    EXPECT_FLOAT_EQ(box->GetHealth(), 100.0f);
    // With no target set, "T" is dropped without a word; it must not turn into a complaint about
    // guid 0.
    EXPECT_FALSE(Traced("ic_sethealth: Invalid guid 0."));
    session.target = box;
    // The small "t" names the target as well.
    Run("ic_sethealth t 50");
    EXPECT_FLOAT_EQ(box->GetHealth(), 50.0f);
    Run("ic_delete T");
    EXPECT_EQ(session.deletes, (std::vector<std::pair<uint16_t, uint32_t>>{{700, 1}}));
    // A plain guid goes straight to the manager.
    Run("ic_delete 700");
    // A frame runs before the check, so the object need not be gone the moment the command
    // returns.
    manager->ProcessFrame();
    EXPECT_EQ(manager->GetObject(700), nullptr);
    Run("ic_delete 700");
    EXPECT_TRUE(Traced("ic_delete: Invalid guid 700"));
}

TEST_F(ClientGameObjectCommandParserTest, TheDeveloperSwitchOpensOnlyTheLaterCommands) {
    Avatar* avatar = MakeAvatar(900);
    // The starting values are remembered so that the refused commands can be shown to change
    // nothing.
    const int32_t appearance = avatar->GetAppearance();
    const uint32_t rank = avatar->GetBattleRank();
    session.developer = false;
    Run("ic_setface 900 3");
    EXPECT_EQ(avatar->GetAppearance(), appearance);
    // With the switch off, a correctly written command is answered with its usage text, just as if
    // its arguments were wrong.
    EXPECT_TRUE(Traced("Usage: ic_setface <guid> <faceid>"));
    Run("ic_setbattlerank 900 12");
    EXPECT_EQ(avatar->GetBattleRank(), rank);
    // Ids below the privileged ones need no switch.
    Run("ic_create ammo_box 1 1 1 901");
    EXPECT_NE(manager->GetObject(901), nullptr);
    Run("ic_setorient 900 90 0 0");
    // Angles are given in degrees and stored in units of 16384 to the full turn, so 90 becomes
    // 4096.
    EXPECT_EQ(avatar->GetOrientation(), (std::array<int32_t, 3>{4096, 0, 0}));
    session.developer = true;
    Run("ic_setface 900 3");
    // The face sits in the low four bits of the appearance, so the mask leaves the other bits out
    // of the comparison.
    EXPECT_EQ(avatar->GetAppearance() & 0xF, 3);
}

TEST_F(ClientGameObjectCommandParserTest, AvatarCommandsEditAvatarsAndRefuseOthers) {
    Avatar* avatar = MakeAvatar(910);
    GameObject* box = Make("ammo_box", 911);
    Run("ic_setgender 910 F");
    EXPECT_EQ(avatar->GetSex(), 2);
    Run("ic_setgender 910 Q");
    EXPECT_TRUE(Traced("ic_setgender: Q is not a valid gender type"));
    EXPECT_EQ(avatar->GetSex(), 2);
    Run("ic_setgender 910");
    // Leaving the letter out is accepted and sets 0, whereas the unknown letter "Q" left the
    // earlier value 2 in place.
    EXPECT_EQ(avatar->GetSex(), 0);
    Run("ic_setarmortype 910 heavy");
    EXPECT_EQ(avatar->GetExosuitType(), 2);
    Run("ic_setarmortype 910 x");
    EXPECT_EQ(avatar->GetExosuitType(), 2);
    EXPECT_TRUE(Traced("ic_setarmortype: x is not a valid armor type"));
    Run("ic_setstamina 910 12.5");
    EXPECT_FLOAT_EQ(avatar->GetStamina(), 12.5f);
    Run("ic_setname 910 Vessa");
    EXPECT_EQ(avatar->GetNameText(), u"Vessa");
    Run("ic_setheldobject 910 911");
    EXPECT_EQ(avatar->GetHeldObject(), box);
    Run("ic_setbattlerank 911 3");
    // Guid 911 exists but is a box, and guid 912 does not exist at all; the two cases are traced
    // differently.
    EXPECT_TRUE(Traced("ic_setbattlerank: guid 911 is not an avatar."));
    Run("ic_setface 912 3");
    EXPECT_TRUE(Traced("ic_setface: Invalid guid 912"));
}

TEST_F(ClientGameObjectCommandParserTest, EmpireByGuidOrMapIdAndEventsAndAttachments) {
    GameObject* box = Make("ammo_box", 12);
    Run("ic_setempire 12 au");
    EXPECT_EQ(box->GetEmpire(), 0);
    Run("ic_setempire 12");
    EXPECT_EQ(box->GetEmpire(), GameObject::kNeutralEmpire);
    // "12M" is map object 12, which no object is.
    Run("ic_setempire 12M 2");
    // The trace shows the number without its "M", although the search was by map id.
    EXPECT_TRUE(Traced("ic_setempire: Invalid guid 12"));
    manager->SetMapObjectId(box, 12);
    Run("ic_setempire 12M ol");
    EXPECT_EQ(box->GetEmpire(), 1);

    Avatar* avatar = MakeAvatar(20);
    Run("ic_attach 12 20 2");
    EXPECT_EQ(box->GetParent(), avatar);
    // The box comes loose although 99 is not the guid of its parent, which is 20.
    Run("ic_detach 12 99");
    EXPECT_EQ(box->GetParent(), nullptr);
    // Five tokens: the last is the quantity; six: the slot, with quantity 1.
    Run("ic_create_attach ammo_box 21 20 4");
    ASSERT_NE(manager->GetObject(21), nullptr);
    EXPECT_EQ(manager->GetObject(21)->GetParent(), avatar);
    EXPECT_EQ(manager->GetObject(21)->GetQuantity(), 4);
    Run("ic_create_attach ammo_box 22 20 5 3");
    ASSERT_NE(manager->GetObject(22), nullptr);
    // With the slot given as well, the 5 is not taken as the quantity.
    EXPECT_EQ(manager->GetObject(22)->GetQuantity(), 1);
    EXPECT_EQ(manager->GetObject(22)->GetSlotIndex(), 3u);
    Run("ic_reload 77");
    EXPECT_TRUE(Traced("Guid 77 not found to trigger event."));
}

// "12M" is the map object numbered 12 even while another object has guid
// 12; an empire token that names no empire ("2") makes it neutral.
TEST_F(ClientGameObjectCommandParserTest, TheMapSuffixAddressesTheMapObjectAndNotTheGuid) {
    GameObject* byGuid = Make("ammo_box", 12);
    GameObject* byMapId = Make("ammo_box", 30);
    // The two objects start with different empires, so a command that reached the wrong one would
    // show.
    byGuid->SetEmpire(1);
    byMapId->SetEmpire(0);
    manager->SetMapObjectId(byMapId, 12);
    Run("ic_setempire 12M 2");
    EXPECT_EQ(byMapId->GetEmpire(), GameObject::kNeutralEmpire);
    EXPECT_EQ(byGuid->GetEmpire(), 1);
    Run("ic_setempire 12m au");
    EXPECT_EQ(byMapId->GetEmpire(), 0);
    // Without the suffix the same number means the guid again, so this changes the other object
    // and leaves the map object at 0.
    Run("ic_setempire 12 zu");
    EXPECT_EQ(byGuid->GetEmpire(), 2);
    EXPECT_EQ(byMapId->GetEmpire(), 0);
}

// The hub's own manager makes the parser at Initialize; with the manager
// gone the commands are unknown to the console.
class HubCommandParserTest : public GameFixture {
protected:
    HubCommandParserTest() {
        objects.Initialize();
        objects.AddRecords({{"avatar", {{"type", "avatar"}}}});
    }
};

TEST_F(HubCommandParserTest, TheHubsManagerOwnsTheCommandsForItsLife) {
    ASSERT_TRUE(game->CreateObjectManager());
    ASSERT_NE(game->GetOwnedObjectManager()->GetCommandParser(), nullptr);
    EXPECT_TRUE(parser.IsRegistered(InternName("ic_create")));
    Run("ic_create avatar 5 6 7 800");
    EXPECT_NE(game->GetOwnedObjectManager()->GetObject(800), nullptr);
    // Destroying the game takes its manager and the parser with it. The console belongs to the
    // fixture and lives on, so it can still be asked whether the command is registered.
    game.reset();
    EXPECT_FALSE(parser.IsRegistered(InternName("ic_create")));
}

}  // namespace
