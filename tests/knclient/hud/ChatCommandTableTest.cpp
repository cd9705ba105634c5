// The chat command handlers as a player types them: each typed line on a
// plain or game-master client either queues one chat message (its type and
// text as the world server gets them) or shows a line here and sends
// nothing.  Targets, ranks and offline play are set up where a handler
// reads them.
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/CRandom.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "core/text/WideText.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace hudtest {
namespace {

// What left for the world server: chat types with their text.
class ChatSentHost : public gametest::RecordingHost {
public:
    // Each kind of message goes into its own list, so a test can ask for a respawn message and at
    // the same time for no chat. The values are copied because the message belongs to the caller.
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        if (message.GetOpcode() == ChatMsg::kOpcode) {
            auto& chat = static_cast<ChatMsg&>(message);
            chats.emplace_back(chat.mChatType, ChatWideText(chat));
        }
        if (message.GetOpcode() == RespawnAMSInfoMessage::kOpcode) {
            const auto& respawn = static_cast<RespawnAMSInfoMessage&>(message);
            respawns.push_back({respawn.GetVehicleGuid(), respawn.GetFlag(), respawn.GetCount()});
        }
    }
    std::vector<std::pair<uint32_t, std::u16string>> chats;
    // The fields hold the message's vehicle guid, flag and count, in that order. "/respawnams 0
    // 25", for example, arrives with `enabled` 0 and `delay` 25.
    struct Respawn {
        uint32_t vehicle;
        uint8_t enabled;
        uint32_t delay;
    };
    std::vector<Respawn> respawns;
};

// Used only to make failure messages readable, so the result of the conversion is dropped and no
// check depends on it.
std::string Narrow(const std::u16string& text) {
    std::string out;
    (void)ToNarrowString(text, out);
    return out;
}

class ChatCommandTableTest : public HUDFixture {
protected:
    ChatCommandTableTest() : manager(ClientChatManager::Instance()) {
        game->SetHost(&sent);
        ClientChatManager::SetGMClient(false);
        std::ifstream in(SampleUiFolder() + "/english.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
        // These tests type whole lines, so the manager needs the table's command words to turn a
        // word such as /who into a chat type.
        manager.BuildCommandWords(english, nullptr);
    }
    ~ChatCommandTableTest() override {
        ClientChatManager::SetGMClient(false);
        // `sent` is destroyed after this body has run, so the session must be pointed back at the
        // fixture's own host first.
        game->SetHost(&host);
    }

    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    // Types a line and lets the queue drain.
    void Type(const std::u16string& line) {
        manager.ProcessInput(line, u"", 2, 0);
        // Queued chat leaves during Update, so the line is given four frames before the caller
        // looks. Every check that nothing was sent depends on these frames.
        for (int i = 0; i < 4; ++i) {
            manager.Update(0.1f);
        }
    }
    // Whether any line shown since `from` (system lines and local chat
    // lines) holds the text.
    bool ShownSince(size_t systemFrom, size_t chatFrom, const std::u16string& text) const {
        // Matches a part of a line, since lines may carry a colour code or other text around the
        // one sought. An index at the end of a list simply finds nothing, but an empty text would
        // match the first new line.
        const auto& system = manager.GetSystemLines();
        for (size_t i = systemFrom; i < system.size(); ++i) {
            if (system[i].find(text) != std::u16string::npos) {
                return true;
            }
        }
        const auto& chat = manager.GetChatLines();
        for (size_t i = chatFrom; i < chat.size(); ++i) {
            if (chat[i].find(text) != std::u16string::npos) {
                return true;
            }
        }
        return false;
    }
    // The player's soldier at the origin, of the given battle rank.
    Avatar* PlaceSoldier(uint32_t rank = 1) {
        // The records are added before anything is created from them. The jeep's record is added
        // here as well, so PlaceSoldier has to run before PlaceJeep.
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
        Avatar* soldier = MakePlayer(7);
        soldier->SetActive(true);
        soldier->SetPosition(Vector3d(0, 0, 0));
        soldier->SetBattleRank(rank);
        return soldier;
    }
    GameObject* PlaceJeep(uint16_t guid, const Vector3d& at) {
        GameObject* jeep = objects.Create("jeep", guid);
        // An EXPECT, because the ASSERT macros can be used only in functions that return nothing.
        EXPECT_NE(jeep, nullptr);
        jeep->SetActive(true);
        jeep->SetPosition(at);
        return jeep;
    }

    // One typed line and what it must do: the message queued (type -1:
    // none) or the line shown (null: nothing checked).
    struct Case {
        // Each case sets the client kind itself, so plain and game-master lines can be mixed in
        // one table.
        bool gm;
        const char16_t* line;
        int32_t type;
        // Compared only when a message is expected. The case keeps bare pointers, so the texts
        // must live until RunCases returns. A temporary built inside the call's argument list
        // does, as it lasts to the end of the full expression.
        const char16_t* text;
        // A key of the string table, looked up when the case is checked. `shownLiteral` is for
        // lines given as plain text. With both null, a case that sends nothing checks only that
        // nothing left.
        const char* shownKey;
        const char16_t* shownLiteral;
    };
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            ClientChatManager::SetGMClient(c.gm);
            sent.chats.clear();
            // Taken after the client kind is set and before the line is typed, so only what this
            // one line shows can satisfy the case.
            const size_t system = manager.GetSystemLines().size();
            const size_t chat = manager.GetChatLines().size();
            Type(c.line);
            const std::string line = Narrow(c.line);
            if (c.type >= 0) {
                // An ASSERT, because the next two checks read the first entry. It leaves RunCases
                // at once and skips the remaining cases, but the calling test itself goes on.
                ASSERT_EQ(sent.chats.size(), 1u) << line;
                EXPECT_EQ(sent.chats[0].first, static_cast<uint32_t>(c.type)) << line;
                EXPECT_EQ(sent.chats[0].second, c.text)
                    << line << " sent " << Narrow(sent.chats[0].second);
            } else {
                // The first entry is read only if the check fails, as the streamed message is not
                // evaluated otherwise. The list is then known not to be empty.
                EXPECT_TRUE(sent.chats.empty()) << line << " sent type " << sent.chats[0].first;
            }
            if (c.shownKey != nullptr) {
                EXPECT_TRUE(ShownSince(system, chat, Text(c.shownKey))) << line;
            }
            if (c.shownLiteral != nullptr) {
                EXPECT_TRUE(ShownSince(system, chat, c.shownLiteral)) << line;
            }
        }
    }

    ChatSentHost sent;
    StringTable english;
    ClientChatManager& manager;
};

// Any negative type means that no message may leave. Zero would already be taken for a real type.
constexpr int32_t kNone = -1;

// The table covers handlers that need no placed object. Where a command takes a varying number of
// words, the count picks the type: /award with two words goes as 151, with three as 152, and with
// one or four it shows the usage. /setbattlerank likewise goes as 99 with one word and as 156 with
// a name added.
TEST_F(ChatCommandTableTest, TypedLinesSendTheirTypeAndTextOrAnswerHere) {
    // A command-rank query sends the rank and then a zone number. Without a zone word that is the
    // current zone, "cr1 all" gives "1 0" and "cr5 Ithran" gives "5 4". The text is a named local
    // because the case keeps only a pointer into it.
    const std::u16string zone = u"2 " + ToWideString(std::to_string(game->GetZone()).c_str());
    // Zone starts and stops are rewritten as type 185, with the zone word kept as typed:
    // "/zonestart z4" becomes "z4 start -t 0", the 0 standing in for the missing time, and
    // "/zonestop Ithran 30" becomes "Ithran stop -t 30". In a typed /zonecommand, a start takes -t
    // with a number, so -z, a word or nothing in its place refuses the whole line, and no part of
    // it is sent.
    RunCases({
        // Argument-checked senders.
        {true, u"/setstamina", kNone, u"", "@CMT_SETSTAMINA_usage", nullptr},
        {true, u"/setstamina 5", 107, u"5", nullptr, nullptr},
        {true, u"/award medal bob", 151, u"medal bob", nullptr, nullptr},
        {true, u"/award medal bob z4", 152, u"medal bob z4", nullptr, nullptr},
        {true, u"/award medal", kNone, u"", "@CMT_AWARD_usage", nullptr},
        {true, u"/award a b c d", kNone, u"", "@CMT_AWARD_usage", nullptr},
        {true, u"/setbattlerank 5", 99, u"5", nullptr, nullptr},
        {true, u"/setbattlerank 5 bob", 156, u"5 bob", nullptr, nullptr},
        {true, u"/setbattlerank 5 bob x", kNone, u"", nullptr, nullptr},
        // Re-joined with single spaces.
        {true, u"/find a    b", 135, u"a b", nullptr, nullptr},
        // Never sent by this client.
        {true, u"/addimplant x", kNone, u"", nullptr, nullptr},
        // A game masters' type on a plain client.
        {false, u"/sethealth 5", kNone, u"", "@no_permission", nullptr},
        {false, u"/reply hello", kNone, u"", "@CMT_REPLY_norecipient", nullptr},
        // Who: the list words in any case, the command-rank queries, names.
        {false, u"/who TEAMS", 59, u"", nullptr, nullptr},
        {false, u"/who squadleaders", 58, u"", nullptr, nullptr},
        {false, u"/who cr2", 60, zone.c_str(), nullptr, nullptr},
        {false, u"/who cr1 all", 60, u"1 0", nullptr, nullptr},
        {false, u"/who cr5 Ithran", 60, u"5 4", nullptr, nullptr},
        {false, u"/who cr3 nowhere", kNone, u"", "@CMT_WHO_CR_Invalid_Zone_Name", nullptr},
        {false, u"/who Somebody Else", 55, u"Somebody Else", nullptr, nullptr},
        // Warp: numbers unchanged; no home-base waypoint here.
        {true, u"/warp 10 20", 161, u"10 20", nullptr, nullptr},
        {true, u"/warp WayPoint", kNone, u"", nullptr, u"Cannot warp to personal waypoint"},
        // Create by the localized name in any case, or not at all.
        {true, u"/create HOVERRIDER 2 extra", 75, u"hoverrider 2", nullptr, nullptr},
        {true, u"/create banana", kNone, u"", nullptr,
         u"That is not a valid vehicle and will not be created!"},
        // Destroy with nothing under the crosshair.
        {true, u"/destroy 12", 68, u"12", nullptr, nullptr},
        {true, u"/destroy", kNone, u"", "@CMT_DESTROY_notarget", nullptr},
        {true, u"/xpdist a b c", kNone, u"", "@CMT_XPDIST_usage", nullptr},
        // Zones: whole clauses only; start and stop through the zone command.
        {true, u"/zonecommand z4 start -t 10 onstop -z 5", 185, u"z4 start -t 10 onstop -z 5",
         nullptr, nullptr},
        {true, u"/zonecommand z4 start -z 10", kNone, u"", "@CMT_ZONECOMMAND_usage", nullptr},
        {true, u"/zonecommand z4 start -t stop", kNone, u"", "@CMT_ZONECOMMAND_usage", nullptr},
        {true, u"/zonecommand z4 start -t", kNone, u"", "@CMT_ZONECOMMAND_usage", nullptr},
        {true, u"/zonestart z4", 185, u"z4 start -t 0", nullptr, nullptr},
        {true, u"/zonestop Ithran 30", 185, u"Ithran stop -t 30", nullptr, nullptr},
        {true, u"/zonestart nowhere", kNone, u"", "@CMT_ZONESTART_usage", nullptr},
        {true, u"/zonelock 4 on", 188, u"4 on", nullptr, nullptr},
        {true, u"/zonelock 999", kNone, u"", "@CMT_ZONELOCK_usage", nullptr},
        {true, u"/bolock", kNone, u"", "@CMT_BOLOCK_usage", nullptr},
        // Offline without a player object: the value goes to the server.
        {true, u"/setbaseresources", kNone, u"", "@ChatErrSetBaseResourcesParams", nullptr},
    });
}

TEST_F(ChatCommandTableTest, TheZoneStartUsageAloneIsShownForAnUnknownZone) {
    ClientChatManager::SetGMClient(true);
    const size_t before = manager.GetSystemLines().size();
    Type(u"/zonestart nowhere");
    const auto& lines = manager.GetSystemLines();
    // RunCases would accept further lines beside the usage, so the count is checked here: the
    // refusal must add one line and no more.
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find(Text("@CMT_ZONESTART_usage")), std::u16string::npos);
}

TEST_F(ChatCommandTableTest, AppearanceTogglesOpenAtBattleRankTwentyFour) {
    // One rank below the limit. The same soldier is raised to 24 further down, so the rank is all
    // that differs between the two tables, and 24 itself must already be enough.
    Avatar* soldier = PlaceSoldier(23);
    RunCases({
        {false, u"/toggle_hat", kNone, u"", "@CMT_TOGGLE_HAT_fail_rank", nullptr},
        {false, u"/hide_helmet on", kNone, u"", "@CMT_HIDE_HELMET_fail_rank", nullptr},
    });
    soldier->SetBattleRank(24);
    RunCases({
        {false, u"/toggle_hat", 63, u"", nullptr, nullptr},
        {false, u"/hide_helmet on", 62, u"on", nullptr, nullptr},
        {false, u"/hide_helmet on off", kNone, u"", "@CMT_HIDE_HELMET_usage", nullptr},
    });
}

TEST_F(ChatCommandTableTest, RepliesGoToTheLastSenderAsGameMasterTellsOnlyFromAGameMaster) {
    ChatMsg tell;
    // Type 32 is the tell that sets the reply name when it is displayed. Without a sender, /reply
    // would only show the norecipient line, as in the large table above.
    tell.mChatType = 32;
    tell.mName = u"Ayla";
    tell.SetWideText(u"hi");
    manager.DisplayChatMessage(tell, true, nullptr);
    ASSERT_EQ(manager.GetReplyName(), u"Ayla");
    // The GM reply on a plain client is refused before its handler.
    RunCases({{false, u"/reply  back   soon", 32, u"back soon", nullptr, nullptr}});
    ClientChatManager::SetGMClient(true);
    // Being a game-master client is not enough to change /reply, which still goes as 32. Only
    // /gmreply goes as 40 here.
    RunCases({{true, u"/gmreply hi", 40, u"hi", nullptr, nullptr},
              {true, u"/reply hi", 32, u"hi", nullptr, nullptr}});
    // The mode is separate from the client kind. With both on, the same typed /reply leaves as 40.
    manager.SetGMMode(true);
    manager.Update(0.1f);
    RunCases({{true, u"/reply hi", 40, u"hi", nullptr, nullptr}});
}

TEST_F(ChatCommandTableTest, HealthTargetsAreTheNearestVehicleOrTheCrosshairsAvatar) {
    PlaceSoldier();
    // Two vehicles at 10 and 30 units, so "n" has a real choice and must take the nearer. The
    // soldier at distance 0 is not picked, since only vehicles count.
    GameObject* near = PlaceJeep(9, Vector3d(10, 0, 0));
    PlaceJeep(10, Vector3d(30, 0, 0));
    // Beyond 50 units nothing counts.
    const std::u16string guid = ToWideString(std::to_string(near->GetGuid()).c_str());
    // The first word picks the target: "n" is the nearest vehicle, "t" the object under the
    // crosshair, and a bare number goes out as type 104 without a guid. Words after the amount are
    // dropped, so "n 100 more" sends guid 9 with 100. An unknown letter shows the usage, whereas a
    // missing target has its own error line.
    RunCases({
        {true, u"/sethealth n 100 more", 80, (guid + u" 100").c_str(), nullptr, nullptr},
        {true, u"/sethealth 100", 104, u"100", nullptr, nullptr},
        {true, u"/sethealth t", kNone, u"", "@ChatErrInvalidSetHealthTarget", nullptr},
        {true, u"/sethealth x 100", kNone, u"", "@CMT_SETHEALTH_usage", nullptr},
        // Nothing under the crosshair.
        {true, u"/sethealth t 100", kNone, u"", "@ChatErrInvalidSetHealthTarget", nullptr},
        {true, u"/setarmor t", kNone, u"", "@ChatErrInvalidSetArmorTarget", nullptr},
    });
    // Armor belongs to avatars: a vehicle under the crosshair is refused.
    game->SetInspectedObject(near);
    RunCases({
        {true, u"/setarmor t 50", kNone, u"", "@ChatErrInvalidSetArmorTarget", nullptr},
        {true, u"/sethealth t 100", 80, (guid + u" 100").c_str(), nullptr, nullptr},
        // The crosshair's object wins over a typed number.
        {true, u"/destroy 12", 68, guid.c_str(), nullptr, nullptr},
    });
    game->SetInspectedObject(nullptr);
    // At 60 units the first jeep is farther off than the second at 30, so the next "n" must name
    // guid 10. This shows that the choice is made anew for each command.
    near->SetPosition(Vector3d(60, 0, 0));
    objects.ProcessFrame();
    RunCases({{true, u"/sethealth n 100", 80, u"10 100", nullptr, nullptr}});
}

TEST_F(ChatCommandTableTest, SpeedOnlyRisesAndBlackOpsReadsScopeNameAndNumber) {
    Avatar* soldier = PlaceSoldier();
    soldier->SetName(u"Kestrel");
    // Read back from the soldier, so the expected texts hold the name in the form the object
    // itself gives.
    const std::u16string own = soldier->GetNameText();
    // Speed is sent with three decimals and never below 1: 0.5 and the word "fast" both become
    // 1.000. For /blackops, missing parts are filled in: no scope letter means p, no name means
    // the player's own, and no number means 60. "/blackops Bob" therefore sends "p Bob 60", while
    // the scope b is refused with the usage.
    RunCases({
        {true, u"/speed 0.5", 129, u"1.000", nullptr, nullptr},
        {true, u"/speed 2.5", 129, u"2.500", nullptr, nullptr},
        {true, u"/speed fast", 129, u"1.000", nullptr, nullptr},
        {true, u"/blackops s 30", 159, (u"s " + own + u" 30").c_str(), nullptr, nullptr},
        {true, u"/blackops Bob", 159, u"p Bob 60", nullptr, nullptr},
        {true, u"/blackops p 45", 159, (u"p " + own + u" 45").c_str(), nullptr, nullptr},
        {true, u"/blackops b Bob", kNone, u"", "@CMT_BLACKOPS_usage", nullptr},
    });
}

TEST_F(ChatCommandTableTest, SuicideOfflineKillsHereAndOnlineAsksTheServer) {
    Avatar* soldier = PlaceSoldier();
    soldier->SetHealth(100.0f);
    RunCases({{true, u"/suicide", kNone, u"", nullptr, nullptr}});
    EXPECT_EQ(soldier->GetHealth(), 0.0f);
    // Health is restored before going online. The check at the end can then show that the online
    // command only asks the server and leaves the local soldier unharmed.
    soldier->SetHealth(100.0f);
    sent.worldConnected = true;
    RunCases({{true, u"/suicide", 108, u"", nullptr, nullptr},
              {true, u"/setbaseresources 5", 79, u"5", nullptr, nullptr}});
    EXPECT_EQ(soldier->GetHealth(), 100.0f);
}

TEST_F(ChatCommandTableTest, RespawnTellsTheNearestUndeployedVehicleOnly) {
    ClientChatManager::SetGMClient(true);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord(),
                        {"ams", {{"type", "vehicle"}, {"canvehiclebedeployed", "true"}}}});
    Avatar* soldier = MakePlayer(7);
    soldier->SetActive(true);
    soldier->SetPosition(Vector3d(0, 0, 0));
    // The cast to Vehicle rests on the record's type "vehicle". The record also says that the
    // vehicle can be deployed, which the deploy state set below goes with.
    const auto place = [this](uint16_t guid, float x) {
        auto* made = static_cast<Vehicle*>(objects.Create("ams", guid));
        EXPECT_NE(made, nullptr);
        made->SetActive(true);
        made->SetPosition(Vector3d(x, 0, 0));
        return made;
    };
    // The nearest one is deployed already: the next nearest is told.
    place(20, 2.0f)->SetDeployState(1);
    // The nearest candidate once guid 20, at 2 units, is ruled out by its deploy state. Guid 22 at
    // 40 units must get nothing, which the check for exactly one message ensures.
    place(21, 10.0f);
    place(22, 40.0f);
    // Left-out words default to enabled and a delay of 10. The first word is read in any case, and
    // 0 works like false. If it is not understood, the second is ignored too: "yes 25" gives 1 and
    // 10, not 25.
    const struct {
        std::u16string line;
        uint8_t enabled;
        uint32_t delay;
    } cases[] = {
        {u"/respawnams", 1, 10},      {u"/respawnams FALSE", 0, 10},  {u"/respawnams true", 1, 10},
        {u"/respawnams 0 25", 0, 25}, {u"/respawnams yes 25", 1, 10},
    };
    for (const auto& c : cases) {
        // Both lists are emptied for each line, as the checks below expect exactly one respawn
        // message and no chat from it.
        sent.respawns.clear();
        sent.chats.clear();
        Type(c.line);
        ASSERT_EQ(sent.respawns.size(), 1u) << Narrow(c.line);
        EXPECT_EQ(sent.respawns[0].vehicle, 21u) << Narrow(c.line);
        EXPECT_EQ(sent.respawns[0].enabled, c.enabled) << Narrow(c.line);
        EXPECT_EQ(sent.respawns[0].delay, c.delay) << Narrow(c.line);
        EXPECT_TRUE(sent.chats.empty()) << Narrow(c.line);
    }
}

TEST_F(ChatCommandTableTest, BaseResourcesOfflineFillTheNearestSiloOnlineGoToTheServer) {
    ClientChatManager::SetGMClient(true);
    objects.Initialize();
    // The silo's maximum of 100 leaves room for the 75 set below, so the level read back is the
    // typed value and not a limit.
    objects.AddRecords(
        {gametest::AvatarRecord(),
         {"amp", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
         {"silo", {{"type", "resource_silo"}, {"amp_station_max_resource_level", "100"}}}});
    Avatar* soldier = MakePlayer(7);
    soldier->SetActive(true);
    soldier->SetPosition(Vector3d(0, 0, 0));
    // A silo in each of two buildings, one near and one far.
    const auto silo = [this](uint16_t guid, float x) {
        auto* building = static_cast<Building*>(objects.Create("amp", guid));
        auto* made = static_cast<BuildingResourceSilo*>(objects.Create("silo", guid + 1));
        EXPECT_NE(building, nullptr);
        EXPECT_NE(made, nullptr);
        building->SetActive(true);
        building->SetPosition(Vector3d(x, 0, 0));
        building->AddChild(made, 1);
        made->SetActive(true);
        made->SetPosition(Vector3d(x, 0, 0));
        return made;
    };
    BuildingResourceSilo* nearSilo = silo(30, 8.0f);
    BuildingResourceSilo* farSilo = silo(32, 60.0f);
    // The far silo's starting level is read, not assumed, and must be the same after the command.
    const float farBefore = farSilo->GetResourceLevel();
    sent.worldConnected = false;
    Type(u"/setbaseresources 75");
    EXPECT_FLOAT_EQ(nearSilo->GetResourceLevel(), 75.0f);
    EXPECT_FLOAT_EQ(farSilo->GetResourceLevel(), farBefore);
    EXPECT_TRUE(sent.chats.empty());
    sent.worldConnected = true;
    // A different amount from the offline one. The near silo must stay at 75, which shows that the
    // online command sends the value and does not also apply it here.
    Type(u"/setbaseresources 50");
    ASSERT_EQ(sent.chats.size(), 1u);
    EXPECT_EQ(sent.chats[0].first, 79u);
    EXPECT_EQ(sent.chats[0].second, u"50");
    EXPECT_FLOAT_EQ(nearSilo->GetResourceLevel(), 75.0f);
}

TEST_F(ChatCommandTableTest, ThePropertyQueryReportsWhatTheRecordsHoldAndSendsNothing) {
    ClientChatManager::SetGMClient(true);
    // This also initializes the object manager and adds the jeep's record, which three of the
    // queries below ask about, so it comes before the further records.
    PlaceSoldier();
    // Records of the two classes the query finds by class id (91 the
    // advanced abilities, 92 the award statistics), besides the object types.
    objects.AddRecords({{"overdrive", {{"type", "advanced_ability"}, {"lifetime", "5"}}},
                        {"medic_heals", {{"type", "award_statistic"}, {"goal", "10  20"}}}});
    // An unknown record and an unknown property of a known record get different answers. The goal
    // is stored with two spaces between its numbers but shown with one.
    const struct {
        std::u16string line;
        std::u16string shown;
    } cases[] = {
        {u"/property_query overdrive lifetime", u"overdrive lifetime: 5"},
        {u"/property_query medic_heals goal", u"medic_heals goal: 10 20"},
        {u"/property_query jeep type", u"jeep type: vehicle"},
        {u"/property_query jeep wings", u"jeep has no property wings."},
        {u"/property_query banana type", u"There are no properties named banana."},
        {u"/property_query jeep", Text("@CMT_PROPERTY_QUERY_usage")},
    };
    for (const auto& c : cases) {
        const size_t system = manager.GetSystemLines().size();
        const size_t chat = manager.GetChatLines().size();
        sent.chats.clear();
        Type(c.line);
        EXPECT_TRUE(ShownSince(system, chat, c.shown)) << Narrow(c.line);
        EXPECT_TRUE(sent.chats.empty()) << Narrow(c.line);
    }
    // A plain client gets nothing at all.
    ClientChatManager::SetGMClient(false);
    const size_t system = manager.GetSystemLines().size();
    Type(u"/property_query jeep type");
    EXPECT_FALSE(ShownSince(system, manager.GetChatLines().size(), u"vehicle"));
}

TEST_F(ChatCommandTableTest, SuperCreateOfflineDrawsAModulesTypeOnlyWithAnEmpireWord) {
    ClientChatManager::SetGMClient(true);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord(), {"module", {{"type", "zure_module_class"}}}});
    // Offline, in the session's own manager, which places what it makes.
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    ASSERT_NE(owned, nullptr);
    GameObject* soldier = owned->CreateGameObject(StringRef("avatar"), 40, 0);
    ASSERT_NE(soldier, nullptr);
    // The soldier comes from the session's own manager, not from `objects`, and is made the player
    // before the offline state is switched on.
    game->SetPlayerObject(soldier, 0, 0);
    game->SetStateBit(SessionFace::kBitOffline, true);
    std::set<const GameObject*> known;
    // The module made since the last call; null when none.
    const auto made = [&]() -> ZureModule* {
        ZureModule* found = nullptr;
        for (uint16_t guid = 1; guid < 64; ++guid) {
            GameObject* object = owned->GetObject(guid);
            if (object != nullptr && known.insert(object).second &&
                object->IsKindOf(ObjectClassId::ZureModule)) {
                found = static_cast<ZureModule*>(object);
            }
        }
        return found;
    };
    (void)made();
    // Collects the types drawn over all seeds, to show that each of the four can come up.
    std::set<int32_t> drawn;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        // Seeded directly before the line is typed. The private generator with the same seed
        // foretells the draw, so the command's first draw must be the one that picks the type. A
        // draw of 6, for example, gives 1 + 6 % 4 = 3.
        CRandom::Global().Seed(seed);
        CRandom expected(seed);
        Type(u"/super_create module zu");
        ZureModule* module = made();
        // An ASSERT, since the checks below read through the pointer.
        ASSERT_NE(module, nullptr) << seed;
        EXPECT_EQ(module->GetModuleType(), 1 + expected.Next() % 4) << seed;
        EXPECT_EQ(module->GetEmpire(), 2) << seed;
        drawn.insert(module->GetModuleType());
    }
    // Sixteen seeds are enough to reach all four types with the present generator. A change to
    // CRandom could call for other seeds.
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3, 4}));
    // Without an empire word nothing is drawn.
    CRandom::Global().Seed(5);
    Type(u"/super_create module");
    ZureModule* plain = made();
    ASSERT_NE(plain, nullptr);
    // The state still equals the seed, so neither the command nor the four frames run after it
    // took a number from the global generator.
    EXPECT_EQ(CRandom::Global().GetState(), 5u);
    // The list is never cleared in this test, so this covers all the super_create lines typed
    // above.
    EXPECT_TRUE(sent.chats.empty());
    // The offline state and the player object were set on the session by hand, so they are undone
    // here before the fixture is torn down.
    game->SetStateBit(SessionFace::kBitOffline, false);
    game->SetPlayerObject(nullptr, 0, 0);
}

}  // namespace
}  // namespace hudtest
