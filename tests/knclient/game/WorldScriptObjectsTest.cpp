// The built-in world's script makes objects of its own: its create lines
// over the records, the objects reaching the client over loopback, and the
// peer's packet record staying bounded while the script answers requests.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/SessionZoneMessages.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneTable.h"
#include "samplecontent/SampleContent.h"
#include "samplecontent/SampleTransport.h"
#include "support/TempFolder.h"
#include "support/WorldLink.h"
#include "testpeer/ScriptObjectMaker.h"
#include "testpeer/TestPeer.h"
#include "testpeer/WorldScript.h"
#include "testpeer/WorldScriptRunner.h"

using gametest::GameFixture;
using testpeer::ScriptObjectMaker;
using testpeer::WorldScript;
using testpeer::WorldScriptLine;

namespace {

class WorldScriptObjectsTest : public GameFixture {
protected:
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({{"crate", {{"type", "generic"}}}, {"buggy", {{"type", "generic"}}}});
        SessionReceivers receivers;
        receivers.game = &game->Receiver();
        receivers.objects = &objects;
        comm.SetReceivers(receivers);
    }
    void TearDown() override { game->SetHost(&host); }

    // How many packets of one kind the client has sent the world so far.
    size_t SentToWorld(int opcode) {
        size_t count = 0;
        for (const testpeer::Bytes& packet : peer.GetWorldPackets()) {
            count += !packet.empty() && packet[0] == opcode;
        }
        return count;
    }

    // The sample map's objects by type, with the guids the world gives them
    // in their order, the map's own objects with the loader's guids, and the
    // player's soldier.
    static testpeer::ScriptObjects SamplePlaces(uint16_t player) {
        testpeer::ScriptObjects placed;
        uint16_t guid = 0x0F01;
        for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
            placed.emplace(place.type, guid++);
        }
        for (const samplecontent::MapItem& item : samplecontent::MapItems()) {
            placed.emplace(item.type, samplecontent::MapItemGuid(item.type));
        }
        placed.emplace("player", player);
        return placed;
    }

    // The player's use of an object, as the client sends it.
    static testpeer::Bytes UseOfObject(uint16_t object) {
        UseItemMessage use;
        use.mUserGuid = 0x0E01;
        use.mGuid3 = object;
        return testpeer::TestPeer::Serialise(use);
    }

    // The sample world script's lines that hold any of the parts.
    static std::string SampleLinesWith(std::initializer_list<std::string> parts) {
        std::string lines;
        std::istringstream all(samplecontent::BuildWorldScript());
        for (std::string line; std::getline(all, line);) {
            for (const std::string& part : parts) {
                if (line.find(part) != std::string::npos) {
                    lines += line + "\n";
                    break;
                }
            }
        }
        return lines;
    }

    // Connected to the world with the social receivers too, in the sample
    // map's featured zone.
    void ConnectInTheFeaturedZone() {
        SessionReceivers receivers;
        receivers.game = &game->Receiver();
        receivers.objects = &objects;
        receivers.social.game = &game->Receiver();
        comm.SetReceivers(receivers);
        ASSERT_TRUE(world.Connect(*game));
        ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
        ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z4", 1, 1, 0, -1));
        host.mapLoaded = true;
        for (int frame = 0; frame < 3; ++frame) {
            game->Update(0.01f);
        }
        ASSERT_EQ(game->GetZone(), static_cast<int32_t>(samplecontent::kFeaturedZone));
    }

    peertest::WorldLink world{&host, clock};
    KorvaneComm& comm = world.comm;
    testpeer::TestPeer& peer = world.peer;
};

TEST_F(WorldScriptObjectsTest, CreateLinesMakeObjectsTheLaterLinesNameAndTheClientBuilds) {
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script = WorldScript::Parse(
        "at 0 create crate north_crate position=1030,1040.5,100 heading=4096\n"
        "at 0.5 create buggy buggy_1 position=1010,1020,101\n"
        "at 1 send PlayerStateMessage objectGuid=@buggy_1 position=1012,1020,101\n",
        "busy.txt", {{"player", 0x0E01}}, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 3u);
    EXPECT_EQ(script.GetLines()[0].object, "north_crate");
    EXPECT_EQ(script.GetLines()[0].message, "ObjectCreateMessage");
    EXPECT_EQ(script.GetObjects(),
              (testpeer::ScriptObjects{
                  {"player", 0x0E01}, {"north_crate", 0x1001}, {"buggy_1", 0x1002}}));
    // The later line names the created object by its guid.
    const WorldScriptLine& moved = script.GetLines()[2];
    KorvaneBitStream bytes(moved.packet.data(), static_cast<uint32_t>(moved.packet.size()));
    PlayerStateMessage state;
    state.ReadFrom(bytes);
    ASSERT_TRUE(state.IsValid());
    EXPECT_EQ(state.mObjectGuid, 0x1002u);
    // The models were let go: nothing stands under the given guids yet.
    EXPECT_EQ(objects.GetObject(0x1001), nullptr);
    EXPECT_EQ(objects.GetObject(0x1002), nullptr);

    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    testpeer::WorldScriptRunner runner(script, peer);
    // At 0.2 s only the crate is due.
    EXPECT_EQ(runner.Step(peer, 0.2),
              std::vector<std::string>{"The world script sent ObjectCreateMessage (line 1)."});
    ASSERT_TRUE(world.Pump([&] { return objects.GetObject(0x1001) != nullptr; }));
    EXPECT_EQ(objects.GetObject(0x1002), nullptr);
    (void)runner.Step(peer, 1.0);
    ASSERT_TRUE(world.Pump([&] { return objects.GetObject(0x1002) != nullptr; }));
    struct Made {
        uint16_t guid;
        const char* type;
        Vector3d at;
        int32_t yaw;
    };
    const Made made[] = {{0x1001, "crate", {1030.0f, 1040.5f, 100.0f}, 4096},
                         {0x1002, "buggy", {1010.0f, 1020.0f, 101.0f}, 0}};
    for (const Made& m : made) {
        SCOPED_TRACE(m.type);
        GameObject* object = objects.GetObject(m.guid);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), StringRef(m.type));
        EXPECT_NEAR(object->GetPosition().x, m.at.x, 0.01f);
        EXPECT_NEAR(object->GetPosition().y, m.at.y, 0.01f);
        EXPECT_NEAR(object->GetPosition().z, m.at.z, 0.02f);
        EXPECT_EQ(object->GetOrientation()[2], m.yaw);
    }
    EXPECT_TRUE(runner.IsTimelineDone());
}

// A create line may put its object into one an earlier line made (a gun on
// a vehicle the script parks): the child's create names the parent's guid,
// and the client, which has the parent by then, seats it in the slot.
TEST_F(WorldScriptObjectsTest, ACreateLineMayPutItsObjectIntoOneAnEarlierLineMade) {
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script = WorldScript::Parse(
        "at 0 create buggy carrier position=1010,1020,101\n"
        "at 0 create crate load position=1010,1020,101 parent=@carrier slot=2\n"
        "at 0 create crate inner position=1010,1020,101 parent=@load slot=0\n",
        "nested.txt", {{"player", 0x0E01}}, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 3u);
    // The stand-in parents were let go with the models.
    for (uint16_t guid : {uint16_t{0x1001}, uint16_t{0x1002}, uint16_t{0x1003}}) {
        EXPECT_EQ(objects.GetObject(guid), nullptr) << guid;
    }

    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 0.5);
    ASSERT_TRUE(world.Pump([&] { return objects.GetObject(0x1003) != nullptr; }));
    GameObject* carrier = objects.GetObject(0x1001);
    GameObject* load = objects.GetObject(0x1002);
    ASSERT_TRUE(carrier != nullptr && load != nullptr);
    EXPECT_EQ(load->GetParent(), carrier);
    EXPECT_EQ(load->GetSlotIndex(), 2u);
    EXPECT_EQ(objects.GetObject(0x1003)->GetParent(), load);
}

TEST_F(WorldScriptObjectsTest, BadCreateLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"at 1 create tank t1 position=1,2,3", "w.txt:2: unknown object type 'tank'"},
        {"at 1 create crate c1", "w.txt:2: a create line needs position=x,y,z"},
        {"at 1 create crate",
         "w.txt:2: a create line reads 'at SECONDS create TYPE NAME "
         "position=x,y,z [heading=ANGLE] [parent=GUID slot=N] [suit=N]'"},
        {"at 1 create crate c-1 position=1,2,3",
         "w.txt:2: 'c-1' is no object name (letters, digits and _)"},
        {"at 1 create crate player position=1,2,3", "w.txt:2: object name 'player' is taken"},
        {"at 1 create crate first position=1,2,3", "w.txt:2: object name 'first' is taken"},
        {"at 1 create crate c1 position=1,2",
         "w.txt:2: field 'position' of create takes three "
         "numbers x,y,z, not '1,2'"},
        {"at 1 create crate c1 position=9000,2,3",
         "w.txt:2: field 'position' of create takes values from 0 below 8192, not '9000,2,3'"},
        {"at 1 create crate c1 position=1,2,3 heading=16384",
         "w.txt:2: field 'heading' of create takes at most 16383, not 16384"},
        {"at 1 create crate c1 position=1,2,3 colour=3",
         "w.txt:2: a create line has no field 'colour'"},
        {"at later create crate c1 position=1,2,3", "w.txt:2: 'later' is no time in seconds"},
        {"on Shout create crate c1 position=1,2,3", "w.txt:2: unknown request 'Shout'"},
        {"on ChatMsg create crate",
         "w.txt:2: a create line reads 'on REQUEST create TYPE NAME position=x,y,z "
         "[heading=ANGLE] [parent=GUID slot=N] [suit=N]'"},
        {"at 1 create crate c1 position=1,2,3 parent=0x0E02",
         "w.txt:2: no object of guid 3586 to hold it"},
        {"on ChatMsg create tank c1 position=1,2,3", "w.txt:2: unknown object type 'tank'"},
        {"at 1 create crate c1 position=1,2,3 suit=2",
         "w.txt:2: only a soldier wears a suit, not an object of type 'crate'"},
        {"at 1 create crate c1 position=1,2,3 suit=5",
         "w.txt:2: a soldier's suit is 0 to 4, not 5"},
        // The guids ran out after the first line's object.
        {"at 1 create crate c1 position=1,2,3",
         "w.txt:2: the world has no guid left for another object"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const bool last = i + 1 == std::size(cases);
        ScriptObjectMaker maker(objects, 0x1001, last ? 0x1001 : 0x10FF);
        // A good line before and after the bad one: the rest still runs, and
        // a refused line gives its name to no object.
        const WorldScript script =
            WorldScript::Parse(std::string("at 0 create crate first position=5,5,5\n") + c.line +
                                   "\nat 3 send PlayerStateMessage objectGuid=@first\n",
                               "w.txt", {{"player", 0x0E01}}, &maker);
        EXPECT_EQ(script.GetErrors(), std::vector<std::string>{c.error}) << c.line;
        EXPECT_EQ(script.GetLines().size(), 2u) << c.line;
        EXPECT_EQ(script.GetObjects().count("c1"), 0u) << c.line;
    }
    // Without the world's records no object can be made.
    const WorldScript bare =
        WorldScript::Parse("at 1 create crate c1 position=1,2,3\n", "w.txt", {});
    EXPECT_EQ(bare.GetErrors(),
              std::vector<std::string>{
                  "w.txt:1: this world makes no objects: create lines are not served"});
}

// A soldier a create line makes is dressed as the world's own soldiers go
// (a man of the first empire, in the light suit unless the line names
// another), so the client has his suit's model to draw him by; he goes by
// the line's name, which the client shows (the hit feedback names him).
TEST_F(WorldScriptObjectsTest, ASoldierMadeByACreateLineComesDressed) {
    objects.AddRecords({{"trooper", {{"type", "avatar"}}}});
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script = WorldScript::Parse(
        "at 0 create trooper light position=1030,1040,100\n"
        "at 0 create trooper heavy position=1032,1040,100 suit=2\n",
        "soldiers.txt", {{"player", 0x0E01}}, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 1.0);
    ASSERT_TRUE(world.Pump([&] { return objects.GetObject(0x1002) != nullptr; }));
    const struct {
        uint16_t guid;
        int32_t suit;
        const char* model;
        const char16_t* name;
    } rows[] = {{0x1001, 0, "aumlite", u"light"}, {0x1002, 2, "auhev", u"heavy"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        auto* soldier = dynamic_cast<Avatar*>(objects.GetObject(row.guid));
        ASSERT_NE(soldier, nullptr);
        EXPECT_EQ(soldier->GetSex(), 1);
        EXPECT_EQ(soldier->GetEmpire(), 0);
        EXPECT_EQ(soldier->GetExosuitType(), row.suit);
        EXPECT_EQ(soldier->GetNameText(), row.name);
        std::string model;
        EXPECT_TRUE(GetAvatarModelName(soldier->GetEmpire(), soldier->GetExosuitType(),
                                       soldier->GetSex(), model, soldier->GetWeaponLoadoutId()));
        EXPECT_EQ(model, row.model);
    }
}

// A create line with a parent makes the object in the parent's slot: the
// client adds it there, and the message carries no place of its own.
TEST_F(WorldScriptObjectsTest, ACreateLineWithAParentMakesTheObjectInItsSlot) {
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    GameObject* rack = objects.CreateGameObject("crate", 0x0E02, 0);
    ASSERT_NE(rack, nullptr);
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script =
        WorldScript::Parse("at 0 create buggy held position=1,2,3 parent=@rack slot=2\n", "w.txt",
                           {{"rack", 0x0E02}}, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 1u);
    EXPECT_EQ(rack->GetChildCount(), 0u) << "the rack holds no model";
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 0.1);
    ASSERT_TRUE(world.Pump([&] { return objects.GetObject(0x1001) != nullptr; }));
    GameObject* held = objects.GetObject(0x1001);
    EXPECT_EQ(held->GetParent(), rack);
    EXPECT_EQ(held->GetSlotIndex(), 2u);
}

// A long run: the client's every frame reaches the peer, whose record keeps
// only the last packets, and the script still answers each request once.
TEST_F(WorldScriptObjectsTest, ThePeersRecordStaysBoundedAndEveryRequestIsAnsweredOnce) {
    peer.options.worldPacketRecord = 3;
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    testpeer::WorldScriptRunner runner(
        WorldScript::Parse("on ChatMsg send ChatMsg chatType=3 text=heard\n", "w.txt", {}), peer);
    constexpr int kSaid = 20;
    int answered = 0;
    for (int i = 0; i < kSaid; ++i) {
        ChatMsg said;
        said.mChatType = 3;
        said.SetText("line " + std::to_string(i));
        comm.SendMessage(said);
        // Some steps see several new packets at once, some none.
        ASSERT_TRUE(world.Pump([&] {
            return peer.GetWorldPacketsDropped() + peer.GetWorldPackets().size() >=
                   static_cast<size_t>(i + 2);
        }));
        if (i % 3 == 0) {
            continue;
        }
        for (const std::string& line : runner.Step(peer, 0.0)) {
            answered += line == "The world script sent ChatMsg (line 1).";
        }
        EXPECT_LE(peer.GetWorldPackets().size(), 6u);
    }
    for (const std::string& line : runner.Step(peer, 0.0)) {
        answered += line == "The world script sent ChatMsg (line 1).";
    }
    EXPECT_GT(peer.GetWorldPacketsDropped(), 0u);
    // The connect request and the lines (and any keep-alive) were counted.
    EXPECT_GE(peer.GetWorldPacketsDropped() + peer.GetWorldPackets().size(),
              static_cast<size_t>(kSaid + 1));
    EXPECT_EQ(peer.GetWorldPackets().back()[0], ChatMsg::kOpcode);
    EXPECT_EQ(answered, kSaid);
}

// The peer's one reading of its record: each packet after the count given is
// visited once, in order, those let go before the reading are skipped, and
// the count returned is where the next reading starts.
TEST_F(WorldScriptObjectsTest, AVisitSinceACountSeesEachNewPacketOnceAndSkipsTheLetGo) {
    peer.options.worldPacketRecord = 2;
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    const auto received = [&] {
        return peer.GetWorldPacketsDropped() + peer.GetWorldPackets().size();
    };
    const auto say = [&](const std::string& text) {
        const size_t before = received();
        ChatMsg said;
        said.mChatType = 3;
        said.SetText(text);
        comm.SendMessage(said);
        ASSERT_TRUE(world.Pump([&] { return received() > before; }));
    };
    const auto visitSince = [&](size_t seen, std::vector<testpeer::Bytes>& visited) {
        return peer.VisitWorldPacketsSince(
            seen, [&](const testpeer::Bytes& packet) { visited.push_back(packet); });
    };
    // Nothing new: no visit, the count stays.
    const size_t start = received();
    std::vector<testpeer::Bytes> visited;
    EXPECT_EQ(visitSince(start, visited), start);
    EXPECT_TRUE(visited.empty());
    // One new packet: visited once, then never again.
    say("first");
    size_t seen = visitSince(start, visited);
    EXPECT_EQ(seen, received());
    ASSERT_EQ(visited.size(), received() - start);
    EXPECT_EQ(visited.back(), peer.GetWorldPackets().back());
    visited.clear();
    EXPECT_EQ(visitSince(seen, visited), seen);
    EXPECT_TRUE(visited.empty());
    // Many more than the record keeps: the reading starts at the oldest kept.
    for (int i = 0; i < 8; ++i) {
        say("more " + std::to_string(i));
    }
    ASSERT_GT(peer.GetWorldPacketsDropped(), seen);
    seen = visitSince(seen, visited);
    EXPECT_EQ(seen, received());
    EXPECT_EQ(visited, peer.GetWorldPackets());
}

}  // namespace

namespace {

// An answer that makes an object makes it at the first request only: the
// later requests get the other answers, and no second create of its guid.
TEST_F(WorldScriptObjectsTest, AnAnsweringCreateLineMakesItsObjectOnce) {
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script = WorldScript::Parse(
        "on ChatMsg create buggy ordered position=1046,1034,100 heading=4096\n"
        "on ChatMsg send PlayerStateMessage objectGuid=@ordered position=1047,1034,100\n",
        "order.txt", {{"player", 0x0E01}}, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 2u);
    EXPECT_EQ(script.GetLines()[0].trigger, WorldScriptLine::Trigger::kOn);
    EXPECT_EQ(script.GetLines()[0].request, ChatMsg::kOpcode);
    EXPECT_EQ(script.GetLines()[0].object, "ordered");
    EXPECT_EQ(script.GetObjects().at("ordered"), 0x1001);

    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    testpeer::WorldScriptRunner runner(script, peer);
    // Nothing is due before a request.
    EXPECT_EQ(runner.Step(peer, 5.0), std::vector<std::string>{});
    const std::vector<std::string> both = {"The world script sent ObjectCreateMessage (line 1).",
                                           "The world script sent PlayerStateMessage (line 2)."};
    const std::vector<std::string> second = {both[1]};
    const auto chats = [&] { return SentToWorld(ChatMsg::kOpcode); };
    for (size_t order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        ChatMsg said;
        said.mChatType = 3;
        said.SetText("one buggy, please");
        comm.SendMessage(said);
        ASSERT_TRUE(world.Pump([&] { return chats() > order; }));
        EXPECT_EQ(runner.Step(peer, 5.0), order == 0 ? both : second);
    }
    ASSERT_TRUE(world.Pump([&] { return objects.GetObject(0x1001) != nullptr; }));
    EXPECT_EQ(objects.GetObject(0x1001)->GetClassName(), StringRef("buggy"));
}

// The sample world over loopback: the player's use of the flag (sent when he
// walks up to it) is answered with the flag in his carried-object slot; a
// use of anything else the script does not serve changes nothing.
TEST_F(WorldScriptObjectsTest, TheSampleWorldHandsThePlayerTheFlagHeAsksFor) {
    objects.AddRecords({gametest::AvatarRecord(),
                        {samplecontent::kCaptureFlagType,
                         samplecontent::CarriedObjectRecordKeys(samplecontent::kCaptureFlagType)},
                        {samplecontent::kAmmoType, {{"type", "generic"}}}});
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    constexpr uint16_t kPlayer = 0x0E01;
    placed.emplace("player", kPlayer);
    const uint16_t flagGuid = placed.at(samplecontent::kCaptureFlagType);
    const uint16_t ammoGuid = placed.at(samplecontent::kAmmoType);
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    // The map's load clears the world: its objects come after.
    GameObject* player = objects.Create("avatar", kPlayer);
    GameObject* flag = objects.Create(samplecontent::kCaptureFlagType, flagGuid);
    GameObject* ammo = objects.Create(samplecontent::kAmmoType, ammoGuid);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(ammo, nullptr);
    testpeer::WorldScriptRunner runner(WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                          samplecontent::kWorldScriptFile, placed),
                                       peer);
    const auto uses = [&] { return SentToWorld(UseItemMessage::kOpcode); };
    for (const uint16_t target : {ammoGuid, flagGuid}) {
        const size_t before = uses();
        UseItemMessage use;
        use.mUserGuid = kPlayer;
        use.mGuid3 = target;
        comm.SendUseItem(use);
        ASSERT_TRUE(world.Pump([&] { return uses() > before; }));
        const std::vector<std::string> done = runner.Step(peer, 0.0);
        if (target == ammoGuid) {
            EXPECT_EQ(done, std::vector<std::string>{}) << "the ammunition is no one's to hand";
            continue;
        }
        ASSERT_EQ(done.size(), 1u);
        EXPECT_NE(done[0].find("sent ObjectAttachMessage"), std::string::npos) << done[0];
    }
    ASSERT_TRUE(world.Pump([&] { return flag->GetParent() == player; }));
    EXPECT_EQ(flag->GetSlotIndex(), samplecontent::kCarriedObjectSlot);
    EXPECT_EQ(ammo->GetParent(), nullptr);

    // His drop key: the world sets the flag down where it was found, and
    // it leaves his carried-object slot.
    player->SetPosition(Vector3d(1040.0f, 1040.0f, 100.0f));
    const auto actions = [&] { return SentToWorld(GenericActionMessage::kOpcode); };
    comm.SendGenericAction11();
    ASSERT_TRUE(world.Pump([&] { return actions() > 0; }));
    const std::vector<std::string> done = runner.Step(peer, 0.0);
    ASSERT_EQ(done.size(), 2u) << "the flag and the ball both go to their places";
    ASSERT_TRUE(world.Pump([&] { return flag->GetParent() == nullptr; }));
    EXPECT_EQ(static_cast<Avatar*>(player)->GetCarriedBall(), nullptr);
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        if (place.type == std::string(samplecontent::kCaptureFlagType)) {
            EXPECT_NEAR(flag->GetPosition().x, 1024.0f + place.x, 0.1f);
            EXPECT_NEAR(flag->GetPosition().y, 1024.0f + place.y, 0.1f);
        }
    }
}

// The sample world answers the terminals that work on whoever stands near:
// a hurt player's use of the repair or the medical terminal starts that
// terminal (its client object's use flag) and mends him; a use of another
// terminal is no one's to answer.
TEST_F(WorldScriptObjectsTest, TheSampleWorldStartsTheTerminalAHurtPlayerAsksAndMendsHim) {
    struct TerminalUses : gametest::RecordingClientObjects {
        void SetProximityUse(uint8_t state) override {
            started.push_back({portSubject->GetGuid(), state});
        }
        bool ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) override {
            if (attribute != 0) {
                return false;
            }
            object.SetHealth(static_cast<float>(value));
            return true;
        }
        std::vector<std::pair<uint16_t, uint8_t>> started;
    } uses;
    objects.AddRecords({gametest::AvatarRecord(),
                        {samplecontent::kRepairTerminalType, {{"type", "repair_terminal"}}},
                        {samplecontent::kMedicalTerminalType, {{"type", "medical_terminal"}}},
                        {samplecontent::kTerminalType, {{"type", "order_terminal"}}}});
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    constexpr uint16_t kPlayer = 0x0E01;
    placed.emplace("player", kPlayer);
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    game->SetClientObjects(&uses);
    GameObject* player = objects.Create("avatar", kPlayer);
    ASSERT_NE(player, nullptr);
    testpeer::WorldScriptRunner runner(WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                          samplecontent::kWorldScriptFile, placed),
                                       peer);
    const auto requests = [&] { return SentToWorld(ProximityTerminalUseMessage::kOpcode); };
    struct Case {
        const char* type;
        size_t answers;
    };
    const Case cases[] = {{samplecontent::kTerminalType, 0},
                          {samplecontent::kRepairTerminalType, 2},
                          {samplecontent::kMedicalTerminalType, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const uint16_t terminalGuid = placed.at(c.type);
        ASSERT_NE(objects.Create(c.type, terminalGuid), nullptr);
        player->SetHealth(60.0f);
        uses.started.clear();
        const size_t before = requests();
        comm.SendProximityTerminalUse(kPlayer, terminalGuid);
        ASSERT_TRUE(world.Pump([&] { return requests() > before; }));
        const std::vector<std::string> done = runner.Step(peer, 0.0);
        ASSERT_EQ(done.size(), c.answers);
        if (c.answers == 0) {
            EXPECT_FLOAT_EQ(player->GetHealth(), 60.0f);
            continue;
        }
        ASSERT_TRUE(world.Pump([&] { return !uses.started.empty() && player->GetHealth() > 99; }));
        EXPECT_EQ(uses.started,
                  (std::vector<std::pair<uint16_t, uint8_t>>{{terminalGuid, uint8_t{1}}}));
    }
    game->SetClientObjects(&clientObjects);
}

// The sample world's outpost has a main terminal: the world makes it where
// it stands beside the outpost and hangs it in the outpost's slot; the
// zone's capture list naming the outpost raises the terminal's alert and
// the empty list later clears it.
TEST_F(WorldScriptObjectsTest, TheSampleWorldRaisesAndClearsTheOutpostTerminalsAlert) {
    struct Alerts : gametest::RecordingClientObjects {
        void SetMonolithAlert(bool on) override { seen.push_back({portSubject->GetGuid(), on}); }
        std::vector<std::pair<uint16_t, bool>> seen;
    } alerts;
    objects.AddRecords({{samplecontent::kOutpostType, {{"type", "building"}}},
                        {samplecontent::kMainTerminalType, {{"type", "main_terminal"}}}});
    const testpeer::ScriptObjects placed = SamplePlaces(0x0E01);
    // The sample script's lines about the terminal and the capture list.
    const std::string lines = SampleLinesWith(
        {samplecontent::kMainTerminalType, "childGuid=@main_terminal", "CaptureFlagUpdateMessage"});
    ASSERT_NO_FATAL_FAILURE(ConnectInTheFeaturedZone());
    GameObject* outpost = objects.CreateGameObject(samplecontent::kOutpostType,
                                                   placed.at(samplecontent::kOutpostType), 0);
    ASSERT_NE(outpost, nullptr);
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script =
        WorldScript::Parse(lines, samplecontent::kWorldScriptFile, placed, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 4u);
    game->SetClientObjects(&alerts);
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 2.0);
    ASSERT_TRUE(world.Pump([&] {
        const GameObject* terminal = objects.GetObject(0x1001);
        return terminal != nullptr && terminal->GetParent() != nullptr;
    }));
    const GameObject* terminal = objects.GetObject(0x1001);
    EXPECT_EQ(terminal->GetParent(), outpost);
    EXPECT_EQ(terminal->GetSlotIndex(), samplecontent::kMainTerminalSlot);
    // Where the player meets it: two metres north-east of the outpost.
    for (const samplecontent::MapItem& place : samplecontent::MapItems()) {
        if (place.type == std::string(samplecontent::kOutpostType)) {
            EXPECT_NEAR(terminal->GetPosition().x, 1024.0f + place.x + 2.0f, 0.1f);
            EXPECT_NEAR(terminal->GetPosition().y, 1024.0f + place.y + 2.0f, 0.1f);
            EXPECT_GT(terminal->GetPosition().z, 90.0f);
        }
    }
    EXPECT_TRUE(alerts.seen.empty());
    struct Step {
        double second;
        bool on;
    };
    for (const Step& step : {Step{20.0, true}, Step{80.0, false}}) {
        SCOPED_TRACE(step.second);
        alerts.seen.clear();
        (void)runner.Step(peer, step.second);
        ASSERT_TRUE(world.Pump([&] { return !alerts.seen.empty(); }));
        EXPECT_EQ(alerts.seen, (std::vector<std::pair<uint16_t, bool>>{{0x1001, step.on}}));
    }
    game->SetClientObjects(&clientObjects);
}

// The sample world's outpost is the player's empire's: the terminals it
// hangs in it take its empire (the pain terminal, which stands at its
// north-west corner, then its own), its spawn
// tube makes it a base a squad leader orders from, and its main terminal
// serves the player, while the zone's capture list names the outpost and
// after.  Asked in chat, Tarn hands the player the lead of the squad he
// joined: the player's squad and his promotion.
TEST_F(WorldScriptObjectsTest, TheSampleWorldsOutpostTerminalServesThePlayerAndHisSquadOrders) {
    struct SquadAttributes : gametest::RecordingClientObjects {
        bool ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) override {
            if (attribute != 31 || !object.IsKindOf(Avatar::kTypeId)) {
                return false;
            }
            static_cast<Avatar&>(object).SetSquadId(static_cast<int32_t>(value));
            return true;
        }
        void SetMonolithAlert(bool on) override { alerts.push_back(on); }
        std::vector<bool> alerts;
    } attributes;
    objects.AddRecords({gametest::AvatarRecord(),
                        {samplecontent::kOutpostType, {{"type", "building"}}},
                        {samplecontent::kMainTerminalType, {{"type", "main_terminal"}}},
                        {samplecontent::kPainTerminalType, {{"type", "pain_terminal"}}},
                        {samplecontent::kSpawnTubeType, {{"type", "respawn_tube"}}}});
    constexpr uint16_t kPlayer = 0x0E01;
    const testpeer::ScriptObjects placed = SamplePlaces(kPlayer);
    // The sample script's lines about the outpost, what it holds, the
    // capture list, the squad's acceptance and the lead.
    const std::string lines =
        SampleLinesWith({std::string("@") + samplecontent::kOutpostType, "main_terminal",
                         "pain_terminal", "spawn_tube", "CaptureFlagUpdateMessage",
                         "SquadMembershipRequest action=2", samplecontent::kSquadLeadQuestion});
    ASSERT_NO_FATAL_FAILURE(ConnectInTheFeaturedZone());
    GameObject* outpost = objects.CreateGameObject(samplecontent::kOutpostType,
                                                   placed.at(samplecontent::kOutpostType), 0);
    ASSERT_NE(outpost, nullptr);
    auto* player = static_cast<Avatar*>(objects.Create("avatar", kPlayer));
    ASSERT_NE(player, nullptr);
    player->SetName(u"Vessa");
    player->SetEmpire(1);
    game->SetClientObjects(&attributes);
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script =
        WorldScript::Parse(lines, samplecontent::kWorldScriptFile, placed, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    const uint16_t terminalGuid = script.GetObjects().at("main_terminal");
    const uint16_t tubeGuid = script.GetObjects().at("outpost_spawn_tube");
    const uint16_t painGuid = script.GetObjects().at("pain_terminal");
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 3.0);
    ASSERT_TRUE(world.Pump([&] {
        const GameObject* terminal = objects.GetObject(terminalGuid);
        const GameObject* tube = objects.GetObject(tubeGuid);
        const GameObject* pain = objects.GetObject(painGuid);
        return terminal != nullptr && terminal->GetParent() != nullptr && tube != nullptr &&
               tube->GetParent() != nullptr && pain != nullptr && pain->GetParent() != nullptr &&
               pain->GetEmpire() == 2;
    }));
    // The pain terminal stands in the outpost's slot where the player meets
    // it, at the outpost's north-west corner.
    const GameObject* pain = objects.GetObject(painGuid);
    EXPECT_EQ(pain->GetParent(), outpost);
    EXPECT_EQ(pain->GetSlotIndex(), samplecontent::kPainTerminalSlot);
    for (const samplecontent::MapItem& place : samplecontent::MapItems()) {
        if (place.type == std::string(samplecontent::kOutpostType)) {
            EXPECT_NEAR(pain->GetPosition().x,
                        1024.0f + place.x + samplecontent::kPainTerminalOffset[0], 0.1f);
            EXPECT_NEAR(pain->GetPosition().y,
                        1024.0f + place.y + samplecontent::kPainTerminalOffset[1], 0.1f);
            EXPECT_GT(pain->GetPosition().z, 90.0f);
        }
    }
    auto* terminal = static_cast<MainTerminal*>(objects.GetObject(terminalGuid));
    ASSERT_TRUE(terminal->IsKindOf(MainTerminal::kTypeId));
    EXPECT_EQ(outpost->GetEmpire(), samplecontent::kOutpostEmpire);
    EXPECT_EQ(terminal->GetEmpire(), samplecontent::kOutpostEmpire);
    EXPECT_EQ(objects.GetObject(tubeGuid)->GetParent(), outpost);
    EXPECT_EQ(objects.GetObject(tubeGuid)->GetSlotIndex(), samplecontent::kSpawnTubeSlot);
    EXPECT_TRUE(static_cast<Building*>(outpost)->HasUsableSpawnTube());
    // Where the tour meets it: four metres east of the terminal.
    player->SetPosition(terminal->GetPosition() + Vector3d(4.0f, 0.0f, 0.0f));
    // While the capture list names the outpost and after it is empty again.
    struct Step {
        double second;
        bool alert;
    };
    for (const Step& step : {Step{30.0, true}, Step{100.0, false}}) {
        SCOPED_TRACE(step.second);
        attributes.alerts.clear();
        (void)runner.Step(peer, step.second);
        ASSERT_TRUE(world.Pump([&] { return !attributes.alerts.empty(); }));
        EXPECT_EQ(attributes.alerts, std::vector<bool>{step.alert});
        EXPECT_EQ(terminal->CheckUser(player), 0u);
    }
    // Without a squad the terminal offers nothing.
    EXPECT_EQ(terminal->GetUseAction(player), 0u);

    // Asked in chat, Tarn makes the player his squad's leader: the player's
    // squad, then his promotion.
    const size_t said = SentToWorld(ChatMsg::kOpcode);
    ChatMsg asked;
    asked.mChatType = 3;
    asked.SetText(samplecontent::kSquadLeadQuestion);
    comm.SendMessage(asked);
    ASSERT_TRUE(world.Pump([&] { return SentToWorld(ChatMsg::kOpcode) > said; }));
    std::vector<std::string> answers;
    for (const std::string& done : runner.Step(peer, 100.0)) {
        answers.push_back(done.substr(0, done.find(" (line")));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"The world script sent KorvaneAttributeMessage",
                                                 "The world script sent SquadMemberEvent"}));
    ASSERT_TRUE(world.Pump([&] { return player->GetSquadId() == 12; }));
    for (const WorldScriptLine& line : script.GetLines()) {
        if (line.message != "SquadMemberEvent" || line.trigger != WorldScriptLine::Trigger::kOn ||
            line.request != ChatMsg::kOpcode) {
            continue;
        }
        KorvaneBitStream bytes(line.packet.data(), static_cast<uint32_t>(line.packet.size()));
        SquadMemberEvent event;
        event.ReadFrom(bytes);
        ASSERT_TRUE(event.IsValid());
        EXPECT_EQ(event.GetEvent(), SquadMemberEvent::kPromoted);
        EXPECT_EQ(event.GetSquadId(), 12u);
        EXPECT_EQ(event.GetCharacterId(), 41u);
    }
    EXPECT_EQ(terminal->CheckUser(player), 0u);
    game->SetClientObjects(&clientObjects);
}

// The sample world's training hall: the map places it under the guid the
// script's map line names, and its record makes it a building of the
// virtual-training kind (type 17), whose stay offers the training ranges.
// A use of its console takes the player into the hall; his request to leave
// the building lets him out, and so does his request for a training range,
// after the world's word that the ranges are closed here.
TEST_F(WorldScriptObjectsTest, TheSampleWorldTakesThePlayerIntoTheTrainingHallAndLetsHimOut) {
    objects.AddRecords({gametest::AvatarRecord(),
                        {samplecontent::kTrainingHallType, samplecontent::TrainingHallRecordKeys()},
                        {samplecontent::kTrainingConsoleType, {{"type", "order_terminal"}}}});
    // The hall is named by the script's own map line alone.
    constexpr uint16_t kPlayer = 0x0E01;
    testpeer::ScriptObjects placed;
    placed.emplace("player", kPlayer);
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kTrainingHallType),
              samplecontent::kMapTrainingHallGuid);
    const std::string lines =
        SampleLinesWith({"training_", "DismountBuildingMsg", "TrainingZoneMessage"});
    ASSERT_NO_FATAL_FAILURE(ConnectInTheFeaturedZone());
    auto* hall = static_cast<Building*>(objects.CreateGameObject(
        samplecontent::kTrainingHallType, samplecontent::kMapTrainingHallGuid, 0));
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(hall->IsKindOf(ObjectClassId::Building));
    EXPECT_EQ(hall->GetBuildingType(), 17);
    auto* player = static_cast<Avatar*>(objects.Create("avatar", kPlayer));
    ASSERT_NE(player, nullptr);
    player->SetEmpire(samplecontent::kOutpostEmpire);
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script =
        WorldScript::Parse(lines, samplecontent::kWorldScriptFile, placed, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    EXPECT_EQ(script.GetObjects().at(samplecontent::kTrainingHallType),
              samplecontent::kMapTrainingHallGuid);
    const uint16_t consoleGuid = script.GetObjects().at(samplecontent::kTrainingConsoleType);
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 3.0);
    ASSERT_TRUE(world.Pump([&] {
        return objects.GetObject(consoleGuid) != nullptr &&
               hall->GetEmpire() == samplecontent::kOutpostEmpire;
    }));
    // What the world sent in answer, without the line numbers.
    const auto answered = [&] {
        std::vector<std::string> sent;
        for (const std::string& done : runner.Step(peer, 3.0)) {
            sent.push_back(done.substr(0, done.find(" (line")));
        }
        return sent;
    };
    const auto useConsole = [&] {
        const size_t before = SentToWorld(UseItemMessage::kOpcode);
        UseItemMessage use;
        use.mUserGuid = kPlayer;
        use.mGuid3 = consoleGuid;
        comm.SendUseItem(use);
        ASSERT_TRUE(world.Pump([&] { return SentToWorld(UseItemMessage::kOpcode) > before; }));
        EXPECT_EQ(answered(), (std::vector<std::string>{"The world script sent DismountVehicleMsg",
                                                        "The world script sent MountVehicleMsg"}));
        ASSERT_TRUE(world.Pump([&] { return player->GetParent() == hall; }));
        EXPECT_EQ(player->GetEmpire(), samplecontent::kOutpostEmpire);
    };
    ASSERT_NO_FATAL_FAILURE(useConsole());

    // Home outside a training zone: the request to leave the nearest
    // building.
    const size_t leaves = SentToWorld(DismountBuildingMsg::kOpcode);
    comm.SendDismountBuilding(kPlayer, hall->GetGuid());
    ASSERT_TRUE(world.Pump([&] { return SentToWorld(DismountBuildingMsg::kOpcode) > leaves; }));
    EXPECT_EQ(answered(), std::vector<std::string>{"The world script sent DismountVehicleMsg"});
    ASSERT_TRUE(world.Pump([&] { return player->GetParent() == nullptr; }));

    // Back in, and the shooting range asked for.
    ASSERT_NO_FATAL_FAILURE(useConsole());
    const size_t asks = SentToWorld(TrainingZoneMessage::kOpcode);
    TrainingZoneMessage range(0, static_cast<uint32_t>(GetShootingRangeZone(player->GetEmpire())));
    ASSERT_TRUE(comm.SendMessage(range));
    ASSERT_TRUE(world.Pump([&] { return SentToWorld(TrainingZoneMessage::kOpcode) > asks; }));
    EXPECT_EQ(answered(), (std::vector<std::string>{"The world script sent ChatMsg",
                                                    "The world script sent DismountVehicleMsg"}));
    ASSERT_TRUE(world.Pump([&] { return player->GetParent() == nullptr; }));
}

// The sample world's equipment terminal: a use opens its screen (the world
// answers the use), a purchase of the rifle puts one in the player's
// backpack and succeeds; a sale, another item or a purchase at the vehicle
// terminal brings no rifle.
TEST_F(WorldScriptObjectsTest, TheSampleWorldSellsTheRifleAtTheEquipmentTerminal) {
    objects.makeInventoryGrids = true;
    objects.AddRecords({gametest::AvatarRecord(),
                        {"auflite",
                         {{"type", "armor"},
                          {"armortype", "lite_armor"},
                          {"inventory_x_dim", "9"},
                          {"inventory_y_dim", "6"}}},
                        {samplecontent::kTerminalType, {{"type", "order_terminal"}}},
                        {samplecontent::kVehicleTerminalType, {{"type", "vehicle_terminal"}}},
                        {samplecontent::kVehicleType, {{"type", "generic"}}},
                        {samplecontent::kWeaponType,
                         {{"type", "weapon"}, {"icon_width", "2"}, {"icon_height", "3"}}}});
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    constexpr uint16_t kPlayer = 0x0E01;
    placed.emplace("player", kPlayer);
    const uint16_t equipment = placed.at(samplecontent::kTerminalType);
    const uint16_t vehicles = placed.at(samplecontent::kVehicleTerminalType);
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    // The player in the light suit (a nine-by-six backpack), as the world
    // dresses him before its script is read.
    auto* player = static_cast<Avatar*>(objects.Create("avatar", kPlayer));
    ASSERT_NE(player, nullptr);
    player->SetEmpire(0);
    player->SetSex(2);
    player->SetExosuit(0, 0);
    ASSERT_NE(player->GetInventoryGrid(), nullptr);
    ASSERT_EQ(player->GetInventoryGrid()->GetWidth(), 9u);
    ASSERT_NE(objects.Create(samplecontent::kTerminalType, equipment), nullptr);
    ASSERT_NE(objects.Create(samplecontent::kVehicleTerminalType, vehicles), nullptr);
    // The sample script's lines about the two terminals.
    std::string lines;
    std::istringstream all(samplecontent::BuildWorldScript());
    for (std::string line; std::getline(all, line);) {
        if (line.find(std::string("@") + samplecontent::kTerminalType + " ") != std::string::npos ||
            line.find(std::string("@") + samplecontent::kVehicleTerminalType + " ") !=
                std::string::npos) {
            lines += line + "\n";
        }
    }
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script =
        WorldScript::Parse(lines, samplecontent::kWorldScriptFile, placed, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    testpeer::WorldScriptRunner runner(script, peer);
    const auto sentKinds = [](const std::vector<std::string>& done) {
        std::vector<std::string> kinds;
        for (const std::string& line : done) {
            const std::string prefix = "The world script sent ";
            kinds.push_back(
                line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
        }
        return kinds;
    };

    // The use: the world answers it, which opens the terminal's screen.
    const auto uses = [&] { return SentToWorld(UseItemMessage::kOpcode); };
    UseItemMessage use;
    use.mUserGuid = kPlayer;
    use.mGuid3 = equipment;
    comm.SendUseItem(use);
    ASSERT_TRUE(world.Pump([&] { return uses() > 0; }));
    EXPECT_EQ(sentKinds(runner.Step(peer, 0.0)), std::vector<std::string>{"UseItemMessage"});

    struct Case {
        const char* what;
        uint16_t terminal;
        uint32_t kind;
        const char* item;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {"a sale", equipment, 3, "", {}},
        {"the ammunition", equipment, 2, samplecontent::kAmmoType, {}},
        {"the buggy",
         vehicles,
         1,
         samplecontent::kVehicleType,
         {"ObjectCreateMessage", "ItemTransactionResultMessage"}},
        {"the rifle",
         equipment,
         2,
         samplecontent::kWeaponType,
         {"ObjectCreateMessage", "ItemTransactionResultMessage"}},
    };
    const auto purchases = [&] { return SentToWorld(ItemTransactionMessage::kOpcode); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = purchases();
        comm.SendItemTransaction(c.terminal, c.kind, 0, c.item, 0, 0);
        ASSERT_TRUE(world.Pump([&] { return purchases() > before; }));
        EXPECT_EQ(sentKinds(runner.Step(peer, 0.0)), c.answers);
    }
    // The rifle the client made from the world's create sits in the
    // backpack, right of the first row's boxes.
    GameObject* rifle = nullptr;
    ASSERT_TRUE(world.Pump([&] {
        rifle = player->GetChildAt(Avatar::kGridFirstSlot + 5);
        return rifle != nullptr;
    }));
    EXPECT_EQ(rifle->GetClassName(), StringRef(samplecontent::kWeaponType));
}

// The sample content's two scripts read clean over the sample map's objects
// and records: the quiet one parks its vehicles, the busy one adds its
// soldiers and buggies, every one named and moved by later lines.
TEST_F(WorldScriptObjectsTest, TheSampleScriptsReadCleanAndMakeTheirObjects) {
    for (const char* type :
         {samplecontent::kVehicleType,      samplecontent::kHoverType,
          samplecontent::kFlightType,       samplecontent::kSoldierType,
          samplecontent::kShuttleType,      samplecontent::kShuttlePadType,
          samplecontent::kFrameType,        samplecontent::kFrameArmGunType,
          samplecontent::kOutpostType,      samplecontent::kPainTerminalType,
          samplecontent::kMainTerminalType, samplecontent::kTiltingFlightType,
          samplecontent::kTurretType,       samplecontent::kTransportType,
          samplecontent::kFlailType,        samplecontent::kFlailGunType,
          samplecontent::kFlailAmmoType,    samplecontent::kProjectileType,
          samplecontent::kGunBuggyType,     samplecontent::kGunBuggyGunType,
          samplecontent::kAmmoType,         samplecontent::kWeaponType,
          samplecontent::kSpawnTubeType,    samplecontent::kTrainingConsoleType,
          samplecontent::kLockerType,       samplecontent::kLockerContainerType}) {
        objects.AddRecords({{type, {{"type", "generic"}}}});
    }
    // The heavy guard is a soldier: his line names his suit.
    objects.AddRecords({{samplecontent::kHeavySoldierType, {{"type", "avatar"}}}});
    // The player, whose backpack takes the rifle the equipment terminal sells.
    objects.AddRecords({gametest::AvatarRecord()});
    ASSERT_NE(objects.CreateGameObject("avatar", 0x0E01, 0), nullptr);
    // The map's shuttle pad, which holds the script's shuttle.
    ASSERT_NE(objects.CreateGameObject(samplecontent::kShuttlePadType,
                                       samplecontent::kMapShuttlePadGuid, 0),
              nullptr);
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    placed.emplace("player", 0x0E01);
    // The parked frame, which holds the guns on its arms.
    ASSERT_NE(objects.CreateGameObject(samplecontent::kFrameType,
                                       placed.at(samplecontent::kFrameType), 0),
              nullptr);
    // The map's outpost, which holds the pain and the main terminal.
    ASSERT_NE(
        objects.CreateGameObject(samplecontent::kOutpostType, samplecontent::kMapOutpostGuid, 0),
        nullptr);
    struct Case {
        const char* file;
        std::string text;
        size_t made;
    };
    // The parked vehicles, the one the vehicle terminal makes, the
    // shuttle on its pad, the parked frame's two arm guns, the outpost's
    // pain and main terminals, the heavy guard, the tilting aircraft, the
    // turret, the cargo transport, the flail with its mortar and shells, the
    // other player's soldier, his buggy and his shots, the gun buggy with
    // its gun and the gun's rounds, the rifle the equipment terminal
    // sells, the outpost's spawn tube, the enemy's buggy by the outpost and
    // the training hall's console, and the locker, its container with its
    // rifle and rounds and the fallen soldier with his.
    const size_t parked = samplecontent::ScriptVehicles().size() + 2 + 2 + 2 + 1 + 1 + 1 + 1 + 3 +
                          2 + samplecontent::kOtherPlayerShots + 3 + 1 + 1 + 1 + 1 + 4 + 2;
    // The other player's buggy reports its drives once a second, and at
    // rest: one round, later three.
    const double round = samplecontent::OtherPlayerRoundSeconds();
    const size_t drives =
        static_cast<size_t>(std::ceil(round)) + 1 + static_cast<size_t>(std::ceil(3.0 * round)) + 1;
    const Case cases[] = {
        {samplecontent::kWorldScriptFile, samplecontent::BuildWorldScript(), parked},
        {samplecontent::kBusyWorldScriptFile, samplecontent::BuildBusyWorldScript(),
         parked + samplecontent::kBusySoldiers + samplecontent::kBusyBuggies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptObjectMaker maker(objects, 0x1001, 0x1FFF);
        const WorldScript script = WorldScript::Parse(c.text, c.file, placed, &maker);
        EXPECT_EQ(script.GetErrors(), std::vector<std::string>{});
        size_t made = 0;
        size_t moves = 0;
        for (const WorldScriptLine& line : script.GetLines()) {
            made += !line.object.empty();
            moves += line.message == "VehicleStateMessage";
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(script.GetObjects().count(samplecontent::ScriptOrderedVehicle().name), 1u);
        EXPECT_EQ(script.GetObjects().count("heavy_guard"), 1u);
        EXPECT_EQ(script.GetObjects().count(samplecontent::ScriptTiltingAircraft().name), 1u);
        EXPECT_EQ(script.GetObjects().count(samplecontent::ScriptTurret().name), 1u);
        EXPECT_EQ(script.GetObjects().count(samplecontent::ScriptTransport().name), 1u);
        EXPECT_EQ(script.GetObjects().count(samplecontent::ScriptFlail().name), 1u);
        EXPECT_EQ(script.GetObjects().count(samplecontent::ScriptGunBuggy().name), 1u);
        // The map's own objects are named by the script's first lines.
        EXPECT_EQ(script.GetObjects().size(),
                  placed.size() + c.made + samplecontent::MapItems().size());
        EXPECT_EQ(moves, made == parked
                             ? drives
                             : drives + static_cast<size_t>(samplecontent::kBusyBuggies *
                                                            samplecontent::kBusySeconds));
    }
}

// The sample world's capture of the enemy's cryo facility: the zone data
// holds it for the enemy; the player's word in chat starts his empire's
// hack, whose time left the facility's record shows, and the world's word
// when the hack's time has run out makes the facility and the capture
// terminal his empire's.  Nothing changes hands before the time is out.
TEST_F(WorldScriptObjectsTest, TheSampleWorldsCryoFacilityChangesHandsWhenTheHackRunsOut) {
    TempFolder folder;
    for (const samplecontent::SampleFile& file : samplecontent::BuildZoneMapContents()) {
        folder.Write(file.name, std::string(file.bytes.begin(), file.bytes.end()));
    }
    DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
    for (const std::string& map : samplecontent::ZoneMapNames()) {
        objects.AddRecord(map, {{"type", "map"}});
    }
    objects.AddRecords({gametest::AvatarRecord(),
                        {samplecontent::kCaptureTerminalType, {{"type", "capture_terminal"}}}});
    ASSERT_TRUE(game->Initialize());
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    ASSERT_NE(zones, nullptr);
    const ZoneBuildingInfo* cryo =
        zones->FindBuildingInfo(samplecontent::kFeaturedZone, samplecontent::kIthranCryoGuid);
    ASSERT_NE(cryo, nullptr);
    EXPECT_EQ(cryo->GetBuildingType(), 3);  // a cryo facility
    game->StartWorldSession();
    SessionZoneMessages zoneMessages(*game);
    SessionReceivers receivers;
    receivers.game = &game->Receiver();
    receivers.objects = &objects;
    receivers.social.game = &game->Receiver();
    receivers.social.zones = &zoneMessages;
    comm.SetReceivers(receivers);
    ASSERT_TRUE(world.Connect(*game));
    ASSERT_TRUE(world.Pump([&] { return peer.HasWorldClient(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z4", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    const testpeer::ScriptObjects placed = SamplePlaces(0x0E01);
    const uint16_t terminalGuid = placed.at(samplecontent::kCaptureTerminalType);
    GameObject* terminal = objects.Create(samplecontent::kCaptureTerminalType, terminalGuid);
    ASSERT_NE(terminal, nullptr);
    const WorldScript script =
        WorldScript::Parse(SampleLinesWith({"buildingGuid=4 ", samplecontent::kCaptureTerminalType,
                                            samplecontent::kCaptureQuestion}),
                           samplecontent::kWorldScriptFile, placed);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    testpeer::WorldScriptRunner runner(script, peer);
    std::vector<std::string> sent;
    double now = 3.0;
    const auto step = [&] {
        for (const std::string& done : runner.Step(peer, now)) {
            sent.push_back(done.substr(0, done.find(" (line")));
        }
    };
    step();
    ASSERT_TRUE(world.Pump([&] {
        return cryo->GetEmpire() == samplecontent::kHostileEmpire &&
               terminal->GetEmpire() == samplecontent::kHostileEmpire;
    }));
    EXPECT_FALSE(cryo->IsHacked());

    ChatMsg asked;
    asked.mChatType = 3;
    asked.SetText(samplecontent::kCaptureQuestion);
    const size_t chats = SentToWorld(ChatMsg::kOpcode);
    comm.SendMessage(asked);
    ASSERT_TRUE(world.Pump([&] {
        step();
        return SentToWorld(ChatMsg::kOpcode) > chats && cryo->IsHacked();
    }));
    EXPECT_EQ(cryo->GetHackEmpire(), samplecontent::kOutpostEmpire);
    EXPECT_EQ(cryo->GetEmpire(), samplecontent::kHostileEmpire);
    EXPECT_GT(cryo->GetHackTimeLeft(), (samplecontent::kCaptureSeconds - 1) * 1000u);
    EXPECT_LE(cryo->GetHackTimeLeft(), samplecontent::kCaptureSeconds * 1000u);
    // Just before the time is out the hack holds.
    now = 3.0 + samplecontent::kCaptureSeconds - 0.5;
    step();
    ASSERT_TRUE(world.Pump([&] { return true; }));
    EXPECT_TRUE(cryo->IsHacked());
    EXPECT_EQ(cryo->GetEmpire(), samplecontent::kHostileEmpire);
    now = 3.0 + samplecontent::kCaptureSeconds;
    step();
    ASSERT_TRUE(world.Pump([&] {
        return cryo->GetEmpire() == samplecontent::kOutpostEmpire &&
               terminal->GetEmpire() == samplecontent::kOutpostEmpire;
    }));
    EXPECT_FALSE(cryo->IsHacked());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "The world script sent BuildingInfoUpdateMessage",
                        "The world script sent SetEmpireMessage",
                        "The world script sent BuildingInfoUpdateMessage",
                        "The world script sent KorvaneAttributeMessage",
                        "The world script sent ChatMsg",
                        "The world script sent BuildingInfoUpdateMessage",
                        "The world script sent KorvaneAttributeMessage",
                        "The world script sent SetEmpireMessage",
                        "The world script sent ChatMsg",
                    }));
    DataBaseManager::DestroyInstance();
}

// The sample world's locker and the soldier who falls beside it: the world
// makes the locker (a terminal kind) and its container with a rifle and a
// box of rounds in its grid, and the soldier with rounds in his backpack,
// lets him fall, and answers a use of the locker with the use of its
// container and a use of the fallen soldier with his: the uses that open
// their viewers.
TEST_F(WorldScriptObjectsTest, TheSampleWorldsLockerAndFallenSoldierAnswerTheirUse) {
    objects.makeInventoryGrids = true;
    objects.AddRecords({gametest::AvatarRecord(),
                        {"auflite",
                         {{"type", "armor"},
                          {"armortype", "lite_armor"},
                          {"inventory_x_dim", "9"},
                          {"inventory_y_dim", "6"}}},
                        {samplecontent::kSoldierType, {{"type", "avatar"}}},
                        {samplecontent::kLockerType, {{"type", "locker"}}},
                        {samplecontent::kLockerContainerType, {{"type", "locker_container"}}},
                        {samplecontent::kWeaponType, {{"type", "weapon"}}},
                        {samplecontent::kAmmoType, {{"type", "ammunition"}}}});
    const testpeer::ScriptObjects placed = SamplePlaces(0x0E01);
    ASSERT_NO_FATAL_FAILURE(ConnectInTheFeaturedZone());
    auto* player = static_cast<Avatar*>(objects.Create("avatar", 0x0E01));
    ASSERT_NE(player, nullptr);
    ScriptObjectMaker maker(objects, 0x1001, 0x10FF);
    const WorldScript script =
        WorldScript::Parse(SampleLinesWith({samplecontent::kLockerType, "locker_", "fallen_scout"}),
                           samplecontent::kWorldScriptFile, placed, &maker);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    const uint16_t lockerGuid = script.GetObjects().at(samplecontent::kLockerType);
    const uint16_t boxGuid = script.GetObjects().at("locker_box");
    const uint16_t scoutGuid = script.GetObjects().at("fallen_scout");
    testpeer::WorldScriptRunner runner(script, peer);
    (void)runner.Step(peer, 3.0);
    ASSERT_TRUE(world.Pump([&] {
        const GameObject* scout = objects.GetObject(scoutGuid);
        const GameObject* rounds = objects.GetObject(script.GetObjects().at("scout_rounds"));
        return objects.GetObject(script.GetObjects().at("locker_rounds")) != nullptr &&
               rounds != nullptr && scout != nullptr && scout->IsDestroyed();
    }));
    GameObject* locker = objects.GetObject(lockerGuid);
    ASSERT_NE(locker, nullptr);
    EXPECT_TRUE(locker->IsKindOf(ObjectClassId::Terminal));
    EXPECT_EQ(locker->GetEmpire(), samplecontent::kOutpostEmpire);
    GameObject* box = objects.GetObject(boxGuid);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsKindOf(ObjectClassId::LockerContainer));
    EXPECT_EQ(box->GetEmpire(), samplecontent::kOutpostEmpire);
    ASSERT_NE(box->GetInventoryGrid(), nullptr);
    EXPECT_EQ(box->GetInventoryGrid()->GetCell(0, 0),
              objects.GetObject(script.GetObjects().at("locker_rifle")));
    EXPECT_EQ(box->GetInventoryGrid()->GetCell(0, 3),
              objects.GetObject(script.GetObjects().at("locker_rounds")));
    auto* scout = static_cast<Avatar*>(objects.GetObject(scoutGuid));
    EXPECT_EQ(scout->GetEmpire(), samplecontent::kOutpostEmpire);
    EXPECT_EQ(objects.GetObject(script.GetObjects().at("scout_rounds"))->GetParent(), scout);
    // Where the player meets them: south-east of the training hall, on the
    // plateau.
    EXPECT_NEAR(locker->GetPosition().x, 1024.0f + samplecontent::kLockerPlace[0], 0.1f);
    EXPECT_NEAR(locker->GetPosition().y, 1024.0f + samplecontent::kLockerPlace[1], 0.1f);
    EXPECT_NEAR(scout->GetPosition().x, 1024.0f + samplecontent::kCorpsePlace[0], 0.1f);
    EXPECT_NEAR(scout->GetPosition().y, 1024.0f + samplecontent::kCorpsePlace[1], 0.1f);
    // The use each answer hands the player: the container's for the
    // locker's, the fallen soldier's for his.
    const auto answerTo = [&](uint16_t used) {
        for (const WorldScriptLine& line : script.GetLines()) {
            if (line.trigger == WorldScriptLine::Trigger::kOn &&
                line.request == UseItemMessage::kOpcode && line.match.count("guid3") != 0 &&
                WorldScript::RequestMatches(line, UseOfObject(used), script.GetObjects())) {
                KorvaneBitStream bytes(line.packet.data(),
                                       static_cast<uint32_t>(line.packet.size()));
                UseItemMessage answer;
                answer.ReadFrom(bytes);
                return std::pair<uint16_t, uint16_t>(answer.mUserGuid, answer.mGuid3);
            }
        }
        return std::pair<uint16_t, uint16_t>(0, 0);
    };
    EXPECT_EQ(answerTo(lockerGuid), (std::pair<uint16_t, uint16_t>(0x0E01, boxGuid)));
    EXPECT_EQ(answerTo(scoutGuid), (std::pair<uint16_t, uint16_t>(0x0E01, scoutGuid)));
    for (const uint16_t viewed : {lockerGuid, scoutGuid}) {
        SCOPED_TRACE(viewed);
        const size_t before = SentToWorld(UseItemMessage::kOpcode);
        UseItemMessage use;
        use.mUserGuid = 0x0E01;
        use.mGuid3 = viewed;
        comm.SendUseItem(use);
        ASSERT_TRUE(world.Pump([&] { return SentToWorld(UseItemMessage::kOpcode) > before; }));
        std::vector<std::string> answered;
        for (const std::string& done : runner.Step(peer, 3.0)) {
            answered.push_back(done.substr(0, done.find(" (line")));
        }
        EXPECT_EQ(answered, std::vector<std::string>{"The world script sent UseItemMessage"});
    }
}

}  // namespace
