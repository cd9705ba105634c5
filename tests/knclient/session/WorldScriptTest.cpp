// The built-in world's script: its reader on good and bad lines, and a
// scripted line played on the loopback peer reaching the client's session.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/zones/TacticsCell.h"
#include "samplecontent/SampleContent.h"
#include "samplecontent/SampleTransport.h"
#include "support/TempFolder.h"
#include "testpeer/TestPeer.h"
#include "testpeer/WorldScript.h"
#include "testpeer/WorldScriptRunner.h"

namespace {

using testpeer::WorldScript;
using testpeer::WorldScriptLine;

const testpeer::ScriptObjects kObjects = {{"sample_soldier", 3842}, {"player", 3585}};

TEST(WorldScriptTest, GoodLinesBecomeTheMessagesTheyName) {
    const WorldScript script = WorldScript::Parse(
        "# the sample world\n"
        "\n"
        "at 2.5 send ChatMsg chatType=3 name=\"Tarn Holt\" text=\"Hold the \\\"gate\\\"!\"\n"
        "at 1 send PlayerStateMessage objectGuid=@sample_soldier position=1030,1020.5,100 "
        "velocity=-1.5,0,0 heading=0x2000\n"
        "on ChatMsg send ChatMsg chatType=3 text=heard\n",
        "world.txt", kObjects);
    EXPECT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 3u);

    const WorldScriptLine& chat = script.GetLines()[0];
    EXPECT_EQ(chat.line, 3);
    EXPECT_EQ(chat.trigger, WorldScriptLine::Trigger::kAt);
    EXPECT_DOUBLE_EQ(chat.seconds, 2.5);
    KorvaneBitStream chatBytes(chat.packet.data(), static_cast<uint32_t>(chat.packet.size()));
    ChatMsg readChat;
    readChat.ReadFrom(chatBytes);
    ASSERT_TRUE(readChat.IsValid());
    EXPECT_EQ(readChat.mChatType, 3u);
    EXPECT_EQ(readChat.mName, u"Tarn Holt");
    EXPECT_EQ(readChat.GetNarrowText(), "Hold the \"gate\"!");

    const WorldScriptLine& walk = script.GetLines()[1];
    KorvaneBitStream walkBytes(walk.packet.data(), static_cast<uint32_t>(walk.packet.size()));
    PlayerStateMessage readWalk;
    readWalk.ReadFrom(walkBytes);
    ASSERT_TRUE(readWalk.IsValid());
    EXPECT_EQ(readWalk.mObjectGuid, 3842u);
    EXPECT_NEAR(readWalk.mPosition[0], 1030.0f, 0.01f);
    EXPECT_NEAR(readWalk.mPosition[1], 1020.5f, 0.01f);
    EXPECT_NEAR(readWalk.mPosition[2], 100.0f, 0.02f);
    EXPECT_NEAR(readWalk.mVelocity[0], -1.5f, 0.05f);

    const WorldScriptLine& answer = script.GetLines()[2];
    EXPECT_EQ(answer.trigger, WorldScriptLine::Trigger::kOn);
    EXPECT_EQ(answer.request, ChatMsg::kOpcode);
}

TEST(WorldScriptTest, BadLinesAreRefusedWithFileLineAndWhatWasWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"send ChatMsg chatType=3", "w.txt:2: a line starts with 'at', 'on' or 'map', not 'send'"},
        // The map's own objects: a name and a guid of 1 to 65535, once.
        {"map sample_outpost", "w.txt:2: a line reads 'map NAME GUID'"},
        {"map sample_outpost 3 4", "w.txt:2: a line reads 'map NAME GUID'"},
        {"map sample_outpost 0", "w.txt:2: '0' is no guid of a map object (1 to 65535)"},
        {"map sample_outpost 65536", "w.txt:2: '65536' is no guid of a map object (1 to 65535)"},
        {"map sample_outpost -3", "w.txt:2: '-3' is no guid of a map object (1 to 65535)"},
        {"map sample_outpost three", "w.txt:2: 'three' is no guid of a map object (1 to 65535)"},
        {"map player 7", "w.txt:2: 'player' already names another object (guid 3585)"},
        {"at 1 ChatMsg chatType=3",
         "w.txt:2: a line reads 'at SECONDS send MESSAGE field=value ...'"},
        {"at soon send ChatMsg", "w.txt:2: 'soon' is no time in seconds"},
        {"at -1 send ChatMsg", "w.txt:2: '-1' is no time in seconds"},
        {"at 1 send NoSuchMessage a=1", "w.txt:2: unknown message 'NoSuchMessage'"},
        {"at 1 send PlayerStateMessageUpstream",
         "w.txt:2: PlayerStateMessageUpstream is no message the world sends"},
        {"on Shout send ChatMsg", "w.txt:2: unknown request 'Shout'"},
        {"on PlayerStateMessage send ChatMsg",
         "w.txt:2: PlayerStateMessage is no request the client sends"},
        {"at 1 send ChatMsg colour=3",
         "w.txt:2: ChatMsg has no field 'colour' (or not with the values given)"},
        {"at 1 send ChatMsg chatType=\"three\"",
         "w.txt:2: field 'chatType' of ChatMsg takes a whole number, not 'three'"},
        {"at 1 send ChatMsg chatType=256",
         "w.txt:2: field 'chatType' of ChatMsg takes at most 255, not 256"},
        {"at 1 send ChatMsg chatType=3 chatType=4", "w.txt:2: field 'chatType' is given twice"},
        {"at 1 send ChatMsg text=\"open", "w.txt:2: a quote is left open"},
        {"at 1 send ChatMsg loud", "w.txt:2: 'loud' is not field=value"},
        {"at 1 send PlayerStateMessage objectGuid=@nobody",
         "w.txt:2: field 'objectGuid' of PlayerStateMessage names no object of this world: "
         "'@nobody'"},
        {"at 1 send PlayerStateMessage position=1,2",
         "w.txt:2: field 'position' of PlayerStateMessage takes three numbers x,y,z, not '1,2'"},
        {"at 1 send PlayerStateMessage position=1,2,3,4",
         "w.txt:2: field 'position' of PlayerStateMessage takes three numbers x,y,z, not "
         "'1,2,3,4'"},
        {"at 1 send PlayerStateMessage position=9000,2,3",
         "w.txt:2: field 'position' of PlayerStateMessage takes values from 0 below 8192, not "
         "'9000,2,3'"},
        {"at 1 send PlayerStateMessage position=a,2,3",
         "w.txt:2: field 'position' of PlayerStateMessage takes a number, not 'a'"},
        {"at 1 send PlayerStateMessage noFlags=2",
         "w.txt:2: field 'noFlags' of PlayerStateMessage takes at most 1, not 2"},
        // The values an answer asks of its request.
        {"on UseItemMessage colour=3 send ChatMsg",
         "w.txt:2: UseItemMessage has no field 'colour'"},
        {"on UseItemMessage guid3=@nobody send ChatMsg",
         "w.txt:2: field 'guid3' of UseItemMessage names no object of this world: '@nobody'"},
        {"on UseItemMessage guid3 send ChatMsg", "w.txt:2: 'guid3' is not field=value"},
        {"on UseItemMessage guid3=1 guid3=2 send ChatMsg", "w.txt:2: field 'guid3' is given twice"},
        {"at 1 guid3=1 send ChatMsg",
         "w.txt:2: a line reads 'at SECONDS send MESSAGE field=value ...'"},
        // A short index travels in one or two bytes, at most 15 bits.
        {"at 1 send ObjectAttachMessage slot=40000",
         "w.txt:2: field 'slot' of ObjectAttachMessage takes at most 32767, not 40000"},
        // The tactical grid's cells: three levels 0-15 and a detected flag.
        {"at 1 send TacticsMessage cells=16:0:0",
         "w.txt:2: TacticsMessage cells='16:0:0' is not a list of AU:OL:ZU levels 0-15 "
         "(\":1\" for a detected cell)"},
        {"at 1 send TacticsMessage cells=1:2:3,4:5",
         "w.txt:2: TacticsMessage cells='1:2:3,4:5' is not a list of AU:OL:ZU levels 0-15 "
         "(\":1\" for a detected cell)"},
        {"at 1 send TacticsMessage cells=1:2:3:2",
         "w.txt:2: TacticsMessage cells='1:2:3:2' is not a list of AU:OL:ZU levels 0-15 "
         "(\":1\" for a detected cell)"},
        {"at 1 send TacticsMessage cells=1:2:3,",
         "w.txt:2: TacticsMessage cells='1:2:3,' is not a list of AU:OL:ZU levels 0-15 "
         "(\":1\" for a detected cell)"},
        {"at 1 send ChatMsg cells=1:2:3",
         "w.txt:2: ChatMsg has no field 'cells' (or not with the values given)"},
        // A binary file's bytes reach the terminal escaped, never as they stand.
        {"at 1 send \x1b[2J\x9b\x07 a=1", "w.txt:2: unknown message '\\x1B[2J\\x9B\\x07'"},
    };
    for (const Case& c : cases) {
        // A good line after the bad one: the rest of the script still runs.
        const WorldScript script =
            WorldScript::Parse(std::string("at 0 send ChatMsg text=first\n") + c.line +
                                   "\nat 3 send ChatMsg text=after\n",
                               "w.txt", kObjects);
        EXPECT_EQ(script.GetErrors(), std::vector<std::string>{c.error}) << c.line;
        EXPECT_EQ(script.GetLines().size(), 2u) << c.line;
    }
}

// A "map" line names the map's own object, which both sides made from the
// map and which stands from the start: every line of the script addresses
// it by that name, and the "map" line itself sends nothing.
TEST(WorldScriptTest, AMapLineNamesTheMapsOwnObjectForTheWholeScript) {
    const WorldScript script = WorldScript::Parse(
        "at 1 send SetEmpireMessage objectGuid=@sample_outpost empire=1\n"
        "map sample_outpost 3\n"
        "map player 3585\n"
        "at 2 send SetEmpireMessage objectGuid=@sample_outpost empire=2\n",
        "w.txt", kObjects);
    EXPECT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 2u);
    EXPECT_EQ(script.GetLines()[0].line, 1);
    EXPECT_EQ(script.GetLines()[1].line, 4);
    EXPECT_EQ(script.GetObjects().at("sample_outpost"), 3u);
    for (const WorldScriptLine& line : script.GetLines()) {
        KorvaneBitStream bytes(line.packet.data(), static_cast<uint32_t>(line.packet.size()));
        SetEmpireMessage message;
        message.ReadFrom(bytes);
        ASSERT_TRUE(message.IsValid());
        EXPECT_EQ(message.mObjectGuid, 3u);
    }
}

// The tactical grid follows the message's own fields as the replicated list
// the client's tactics layer reads.
TEST(WorldScriptTest, ATacticsLineSendsTheWholeGridAfterTheMessage) {
    const WorldScript script = WorldScript::Parse(
        "at 2 send TacticsMessage value=7 cells=15:0:0,0:8:0:1,3:4:5\n", "w.txt", kObjects);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 1u);
    const testpeer::Bytes& packet = script.GetLines()[0].packet;
    KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
    TacticsMessage message;
    message.ReadFrom(bytes);
    ASSERT_TRUE(message.IsValid());
    EXPECT_EQ(message.GetValue(), 7u);
    TacticsVector cells;
    AutoReplication::UnpackVector(bytes, cells);
    ASSERT_EQ(cells.GetCount(), 3u);
    EXPECT_NEAR(cells.At(0).GetLevel(0), 1.0f, 1e-5f);
    EXPECT_FALSE(cells.At(0).IsActive());
    EXPECT_NEAR(cells.At(1).GetLevel(1), 8.0f / 15.0f, 1e-5f);
    EXPECT_TRUE(cells.At(1).IsActive());
    const uint32_t levels[3] = {cells.At(2).mFirstLevel.Get(), cells.At(2).mSecondLevel.Get(),
                                cells.At(2).mThirdLevel.Get()};
    EXPECT_EQ(levels[0], 3u);
    EXPECT_EQ(levels[1], 4u);
    EXPECT_EQ(levels[2], 5u);
}

// A list's entries take a name given again in the order given; entries past
// the last value take the last one, and a value no entry takes is refused.
TEST(WorldScriptTest, AListsEntriesTakeARepeatedNameInTheOrderGiven) {
    const WorldScript script = WorldScript::Parse(
        "at 1 send WeatherMessage stormCount=3 x=0.5 y=0.25 value1=128 value2=255 x=0.75 "
        "y=0.125 value1=64\n"
        "at 2 send WeatherMessage stormCount=1 x=0.5 x=0.75\n",
        "w.txt", kObjects);
    EXPECT_EQ(script.GetErrors(), std::vector<std::string>{"w.txt:2: field 'x' is given twice"});
    ASSERT_EQ(script.GetLines().size(), 1u);
    const testpeer::Bytes& packet = script.GetLines()[0].packet;
    KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
    WeatherMessage message;
    message.ReadFrom(bytes);
    ASSERT_TRUE(message.IsValid());
    const std::vector<WeatherStorm>& storms = message.GetStorms();
    ASSERT_EQ(storms.size(), 3u);
    const struct {
        float x, y;
        uint32_t intensity, radius;
    } expected[] = {{0.5f, 0.25f, 128, 255}, {0.75f, 0.125f, 64, 255}, {0.75f, 0.125f, 64, 255}};
    for (size_t i = 0; i < storms.size(); ++i) {
        EXPECT_FLOAT_EQ(storms[i].mX, expected[i].x) << i;
        EXPECT_FLOAT_EQ(storms[i].mY, expected[i].y) << i;
        EXPECT_EQ(storms[i].mValue1, expected[i].intensity) << i;
        EXPECT_EQ(storms[i].mValue2, expected[i].radius) << i;
    }
}

// A use of the given target, as the client sends it.
testpeer::Bytes UseOf(uint16_t user, uint16_t target) {
    UseItemMessage use;
    use.mUserGuid = user;
    use.mGuid3 = target;
    use.mValue1 = 9;
    use.mValue2 = static_cast<uint32_t>(-1);
    return testpeer::TestPeer::Serialise(use);
}

TEST(WorldScriptTest, AnAnswerThatNamesValuesAnswersOnlyTheRequestsThatCarryThem) {
    const WorldScript script = WorldScript::Parse(
        "on UseItemMessage guid3=@sample_soldier send ChatMsg text=soldier\n"
        "on UseItemMessage guid3=@sample_soldier userGuid=@player send ChatMsg text=both\n"
        "on UseItemMessage send ChatMsg text=any\n",
        "w.txt", kObjects);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 3u);
    for (const WorldScriptLine& line : script.GetLines()) {
        EXPECT_EQ(line.request, UseItemMessage::kOpcode);
    }
    struct Case {
        const char* what;
        testpeer::Bytes request;
        bool soldier, both, any;
    };
    ChatMsg chat;
    chat.SetText("hi");
    const Case cases[] = {
        {"the player uses the soldier", UseOf(3585, 3842), true, true, true},
        {"another uses the soldier", UseOf(7, 3842), true, false, true},
        {"the player uses something else", UseOf(3585, 99), false, false, true},
        {"a request cut short", testpeer::Bytes{static_cast<uint8_t>(UseItemMessage::kOpcode), 1},
         false, false, true},
        {"a request of another kind", testpeer::TestPeer::Serialise(chat), false, false, true},
    };
    for (const Case& c : cases) {
        const auto& lines = script.GetLines();
        EXPECT_EQ(WorldScript::RequestMatches(lines[0], c.request, kObjects), c.soldier) << c.what;
        EXPECT_EQ(WorldScript::RequestMatches(lines[1], c.request, kObjects), c.both) << c.what;
        // A line without values leaves the opcode to the runner.
        EXPECT_EQ(WorldScript::RequestMatches(lines[2], c.request, kObjects), c.any) << c.what;
    }
}

TEST(WorldScriptTest, AMissingFileIsOneErrorNamingIt) {
    TempFolder dir;
    const std::string path = dir.Join("absent.txt");
    const WorldScript missing = WorldScript::Load(path, kObjects);
    EXPECT_EQ(missing.GetErrors(),
              std::vector<std::string>{path + ": the world script cannot be read"});
    dir.Write("absent.txt", "at 1 send ChatMsg text=one\nat 1 send ChatMsg nope=1\n");
    const WorldScript read = WorldScript::Load(path, kObjects);
    EXPECT_EQ(read.GetLines().size(), 1u);
    EXPECT_EQ(read.GetErrors(),
              std::vector<std::string>{
                  path + ":2: ChatMsg has no field 'nope' (or not with the values given)"});
}

// The script the sample content ships names only objects the sample map
// places, and every line of it passes.
TEST(WorldScriptTest, TheSampleScriptReadsCleanOverTheSampleMapsObjects) {
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    // The world always names the player's soldier.
    placed.emplace("player", 0x0E01);
    const WorldScript script = WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                  samplecontent::kWorldScriptFile, placed);
    // Its create lines need the world's records (made by the game's tests);
    // without them exactly those are refused: the parked vehicles, the one
    // its vehicle terminal makes and the shuttle on its pad, and with them
    // the lines that name them: the mount answers that seat the player in
    // the buggy and in the parked aircraft, and the shuttle cycle's four
    // time messages; the guns on the parked frame's two arms; the outpost's
    // pain terminal and the empire the world gives it; its main terminal; the
    // guard in the heavy suit; the tilting aircraft; the turret west of the
    // soldier's loop; the cargo transport and the line that opens its bay;
    // the flail, and the lines that name it or what it holds: its mortar,
    // the mortar's shells, its deployment and its mount answer, and the
    // mount answer of a parked skimmer; the other player's soldier, his
    // buggy and his shots, and every line that moves, seats or deletes them;
    // the gun buggy, and the lines that make its gun and rounds, fill the
    // belt and seat the player; the rifle the equipment terminal sells; the
    // main terminal's use answer; the line that hangs the main terminal in
    // the outpost's slot; the outpost's spawn tube and the line that hangs
    // it there; the line that hangs the pain terminal there; the empire the
    // world gives each parked vehicle; the enemy's buggy by the outpost and
    // its empire; the training hall's console and its two use answers; the
    // locker and its container, and the lines that name them or him: the
    // locker's and the container's empires and the locker's use answer, the
    // rifle and the rounds in the container, and the fallen soldier, the rounds he carries, his
    // empire, his fall (his health and his death) and his use answer.
    const size_t creates = samplecontent::ScriptVehicles().size() + 2 + 2 + 2 + 1 + 1 + 1 + 1 + 1 +
                           2 + samplecontent::kOtherPlayerShots + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1;
    size_t otherNaming = 0;
    std::istringstream otherLines(samplecontent::BuildOtherPlayerLines());
    for (std::string line; std::getline(otherLines, line);) {
        otherNaming +=
            line.find(" create ") == std::string::npos && line.find("@other_") != std::string::npos;
    }
    constexpr size_t kNamingMade = 1 + 4 + 1 + 1 + 1 + 5 + 5 + 1 + 1 + 1 + 1 + 2 + 5 + 5;
    const size_t parkedEmpires = samplecontent::ScriptVehicles().size() + 1;
    ASSERT_EQ(script.GetErrors().size(), creates + kNamingMade + otherNaming + parkedEmpires);
    size_t unserved = 0;
    for (const std::string& error : script.GetErrors()) {
        if (error.find(": this world makes no objects: create lines are not served") !=
            std::string::npos) {
            ++unserved;
        } else {
            EXPECT_TRUE(
                error.find("names no object of this world: '@ordered_buggy'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@pad_flyer'") != std::string::npos ||
                error.find("names no object of this world: '@pad_buggy_") != std::string::npos ||
                error.find("names no object of this world: '@pad_skimmer_") != std::string::npos ||
                error.find("names no object of this world: '@shuttle'") != std::string::npos ||
                error.find("names no object of this world: '@pain_terminal'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@pad_lodestar'") != std::string::npos ||
                error.find("names no object of this world: '@parked_flail'") != std::string::npos ||
                error.find("names no object of this world: '@flail_mortar'") != std::string::npos ||
                error.find("names no object of this world: '@pad_skimmer_1'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@gun_buggy") != std::string::npos ||
                error.find("names no object of this world: '@main_terminal'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@outpost_spawn_tube'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@hostile_buggy'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@training_console'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@sample_locker'") !=
                    std::string::npos ||
                error.find("names no object of this world: '@locker_box'") != std::string::npos ||
                error.find("names no object of this world: '@fallen_scout'") != std::string::npos ||
                error.find("names no object of this world: '@other_") != std::string::npos)
                << error;
        }
    }
    EXPECT_EQ(unserved, creates);
    int chats = 0;
    int states = 0;
    int answers = 0;
    int mails = 0;
    int gameModes = 0;
    int shortcuts = 0;
    int captures = 0;
    int captureLists = 0;
    int weather = 0;
    std::vector<int> answered;
    for (const WorldScriptLine& line : script.GetLines()) {
        mails += line.message == "MailMessage";
        captures += line.message == "BuildingInfoUpdateMessage";
        captureLists += line.message == "CaptureFlagUpdateMessage";
        weather += line.message == "WeatherMessage";
        shortcuts += line.message == "CreateShortcutMessage";
        chats += line.message == "ChatMsg" && line.trigger == WorldScriptLine::Trigger::kAt;
        states += line.message == "PlayerStateMessage";
        if (line.trigger == WorldScriptLine::Trigger::kOn) {
            ++answers;
            answered.push_back(line.request);
        }
        gameModes += line.message == "RabbitUpdateMessage" || line.message == "GameVarUpdate" ||
                     line.message == "GameScoreUpdateMessage";
    }
    EXPECT_EQ(chats, 2);
    EXPECT_GE(states, 10);
    // The chat line's answer, then the vehicle terminal's: its screen on a
    // use, the order's result; then leaving the ordered buggy; the flag and
    // the ball handed to the player who walks up to them, and both set down
    // again on his drop key; Tarn's invitation, the five answers to its
    // acceptance (his voice macro the last) and the mission's record; the parked frame's pilot
    // seat; the repair and the medical terminal started for the player who asks, each mending him;
    // the equipment terminal's screen and its sale, and the battle-frame terminal's screen;
    // Tarn's two answers to the player's question for the squad's lead (the player's squad, his
    // promotion); the training hall's: the player let out when he asks to leave the building,
    // and when he asks for a training range the world's word that the ranges are closed and his
    // leave; the friends list's five answers (an added friend, the list and her status, the
    // ignore list's addition and removal) and Tarn's answer to a tell; Tarn's invitation into
    // his outfit, the five answers to its acceptance and the one to a leave; the player's leave
    // of the squad; the outfit list's start, its two outfits and its end for the open list
    // window; the player's word to take the cryo facility: the hack's start
    // (the facility's update, the capture terminal's hack state, Tarn's
    // word) and, its time later, its end (the update, the hack state, the
    // terminal's empire, Tarn's word).
    const int membership = SquadMembershipRequest::kOpcode;
    const int proximity = ProximityTerminalUseMessage::kOpcode;
    const int friends = FriendsRequest::kOpcode;
    const int outfit = OutfitMembershipRequest::kOpcode;
    EXPECT_EQ(answers, 53);
    EXPECT_EQ(answered, (std::vector<int>{ChatMsg::kOpcode,
                                          UseItemMessage::kOpcode,
                                          ItemTransactionMessage::kOpcode,
                                          DismountVehicleMsg::kOpcode,
                                          UseItemMessage::kOpcode,
                                          UseItemMessage::kOpcode,
                                          GenericActionMessage::kOpcode,
                                          GenericActionMessage::kOpcode,
                                          ChatMsg::kOpcode,
                                          membership,
                                          membership,
                                          membership,
                                          membership,
                                          membership,
                                          MissionActionMessage::kOpcode,
                                          MountVehicleMsg::kOpcode,
                                          proximity,
                                          proximity,
                                          proximity,
                                          proximity,
                                          UseItemMessage::kOpcode,
                                          ItemTransactionMessage::kOpcode,
                                          UseItemMessage::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          DismountBuildingMsg::kOpcode,
                                          TrainingZoneMessage::kOpcode,
                                          TrainingZoneMessage::kOpcode,
                                          friends,
                                          friends,
                                          friends,
                                          friends,
                                          friends,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          outfit,
                                          outfit,
                                          outfit,
                                          outfit,
                                          outfit,
                                          outfit,
                                          membership,
                                          OutfitRequest::kOpcode,
                                          OutfitRequest::kOpcode,
                                          OutfitRequest::kOpcode,
                                          OutfitRequest::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode,
                                          ChatMsg::kOpcode}));
    EXPECT_EQ(mails, 1);
    EXPECT_EQ(shortcuts, 1);
    EXPECT_GE(gameModes, 3);
    // The tech plant's five, the cryo facility's for the enemy, its hack
    // and its capture.
    EXPECT_EQ(captures, 8);
    // The zone's capture list naming the outpost, and later an empty one.
    EXPECT_EQ(captureLists, 2);
    // The storm cell over the start, twice reported and twice withdrawn.
    EXPECT_EQ(weather, 4);
    // Without the soldier the walk is refused line by line, the chat, the
    // mail, the player's shortcut, the facility's capture, the zone's
    // capture lists, the stray round's hit on the player, the outpost's
    // empire, the tech plant's dome, the answers to the question for the
    // squad's lead, the training hall's empire and its three answers, the
    // eighteen answers to the player's lists, tell, outfit, outfit list and
    // squad leave,
    // the continent's seven lines of news and the player's three records
    // stay, and the capture terminal's empire and its hack's other six lines;
    // Tarn's wave and his ribbon go with him.
    placed.erase(samplecontent::kSoldierType);
    const WorldScript without = WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                   samplecontent::kWorldScriptFile, placed);
    constexpr size_t kTarnsOwn = 2;
    EXPECT_EQ(without.GetErrors().size(), static_cast<size_t>(states) + creates + kNamingMade +
                                              otherNaming + parkedEmpires + kTarnsOwn);
    EXPECT_EQ(without.GetLines().size(),
              29u + 1 + 2 + 1 + 4 + 18 + 7 + 3 + 6 +
                  static_cast<size_t>(gameModes + shortcuts + captures + captureLists + weather));
}

// The sample world's facility capture: the tech plant, held by empire 2,
// is hacked by empire 1 and then held by it, beside the amp station and the
// tower empire 1 holds from the start.
TEST(WorldScriptTest, TheSampleWorldsTechPlantChangesHands) {
    testpeer::ScriptObjects placed;
    placed.emplace("player", 0x0E01);
    // The capture terminal, whose use answers name it.
    placed.emplace(samplecontent::kCaptureTerminalType, 0x0F0A);
    const WorldScript script = WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                  samplecontent::kWorldScriptFile, placed);
    struct Seen {
        double second;
        uint32_t guid;
        uint32_t empire;
        bool hacked;
        uint32_t hackingEmpire;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // The answers to the player's word to take the cryo facility: at once,
    // and the hack's time later.
    std::vector<Seen> answered;
    std::vector<double> delays;
    for (const WorldScriptLine& line : script.GetLines()) {
        if (line.message != "BuildingInfoUpdateMessage") {
            continue;
        }
        const bool timed = line.trigger == WorldScriptLine::Trigger::kAt;
        if (!timed) {
            EXPECT_EQ(line.request, ChatMsg::kOpcode);
            delays.push_back(line.after);
        }
        KorvaneBitStream bytes(line.packet.data(), static_cast<uint32_t>(line.packet.size()));
        BuildingInfoUpdateMessage update;
        update.ReadFrom(bytes);
        ASSERT_TRUE(update.IsValid());
        EXPECT_EQ(update.mZoneId, samplecontent::kFeaturedZone);
        // A plain update: no outfit, no capture-the-flag, nothing destroyed.
        EXPECT_FALSE(update.HasOutfit());
        EXPECT_EQ(update.mStatusFlagA, 1);
        EXPECT_EQ(update.mDestroyed, 0);
        (timed ? seen : answered)
            .push_back({line.seconds, update.mBuildingGuid, update.mEmpire, update.mIsHacked != 0,
                        update.mHackingEmpire});
        if (!timed) {
            EXPECT_EQ(update.mHackTimeLeft,
                      update.mIsHacked != 0 ? samplecontent::kCaptureSeconds * 1000u : 0u);
        }
    }
    using samplecontent::kIthranAmpGuid, samplecontent::kIthranTowerGuid,
        samplecontent::kIthranTechGuid, samplecontent::kIthranCryoGuid;
    EXPECT_EQ(seen, (std::vector<Seen>{{2.0, kIthranAmpGuid, 1, false, 3},
                                       {2.0, kIthranTowerGuid, 1, false, 3},
                                       {2.0, kIthranTechGuid, 2, false, 3},
                                       {5.0, kIthranTechGuid, 2, true, 1},
                                       {10.0, kIthranTechGuid, 1, false, 3},
                                       {2.0, kIthranCryoGuid, 2, false, 3}}));
    EXPECT_EQ(answered, (std::vector<Seen>{{0.0, kIthranCryoGuid, 2, true, 1},
                                           {0.0, kIthranCryoGuid, 1, false, 3}}));
    EXPECT_EQ(delays, (std::vector<double>{0.0, double(samplecontent::kCaptureSeconds)}));
}

// The sample world sends what opens a window of the HUD as a world does
// over time: the mail, the rabbit game, its score list and the outage's
// progress each come at least ten seconds after the one before, not all
// in the first seconds after the arrival.
TEST(WorldScriptTest, TheSampleWorldsWindowsOpenOneAfterAnother) {
    testpeer::ScriptObjects placed;
    placed.emplace("player", 0x0E01);
    const WorldScript script = WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                  samplecontent::kWorldScriptFile, placed);
    const char* const opening[] = {"MailMessage", "RabbitUpdateMessage", "GameScoreUpdateMessage",
                                   "GameVarUpdate"};
    std::vector<double> firsts;
    for (const char* message : opening) {
        double first = -1.0;
        for (const WorldScriptLine& line : script.GetLines()) {
            if (line.message == message && line.trigger == WorldScriptLine::Trigger::kAt &&
                (first < 0.0 || line.seconds < first)) {
                first = line.seconds;
            }
        }
        ASSERT_GE(first, 0.0) << message;
        firsts.push_back(first);
    }
    std::sort(firsts.begin(), firsts.end());
    for (size_t i = 1; i < firsts.size(); ++i) {
        EXPECT_GE(firsts[i] - firsts[i - 1], 10.0) << "window " << i << " at " << firsts[i];
    }
}

// The sample world's answers to a use: the terminal's screen for a use of
// the terminal, the flag or the ball into the player's carried-object slot
// for a use of either, and nothing else for anything else.
TEST(WorldScriptTest, TheSampleWorldHandsThePlayerTheFlagOrBallHeWalksUpTo) {
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    constexpr uint16_t kPlayer = 0x0E01;
    placed.emplace("player", kPlayer);
    ASSERT_EQ(placed.count(samplecontent::kCaptureFlagType), 1u);
    ASSERT_EQ(placed.count(samplecontent::kBallType), 1u);
    EXPECT_EQ(samplecontent::kCarriedObjectSlot, Avatar::kBallSlot);
    const WorldScript script = WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                  samplecontent::kWorldScriptFile, placed);
    struct Case {
        const char* target;
        const char* answer;  // the message the use is answered with (null: none)
    };
    const Case cases[] = {
        {samplecontent::kVehicleTerminalType, "UseItemMessage"},
        {samplecontent::kCaptureFlagType, "ObjectAttachMessage"},
        {samplecontent::kBallType, "ObjectAttachMessage"},
        {samplecontent::kAmmoType, nullptr},
    };
    for (const Case& c : cases) {
        const uint16_t target = placed.at(c.target);
        std::vector<const WorldScriptLine*> answers;
        for (const WorldScriptLine& line : script.GetLines()) {
            if (line.trigger == WorldScriptLine::Trigger::kOn &&
                line.request == UseItemMessage::kOpcode &&
                WorldScript::RequestMatches(line, UseOf(kPlayer, target), placed)) {
                answers.push_back(&line);
            }
        }
        ASSERT_EQ(answers.size(), c.answer != nullptr ? 1u : 0u) << c.target;
        if (c.answer == nullptr) {
            continue;
        }
        EXPECT_EQ(answers[0]->message, c.answer) << c.target;
        if (answers[0]->message == "ObjectAttachMessage") {
            KorvaneBitStream bytes(answers[0]->packet.data(),
                                   static_cast<uint32_t>(answers[0]->packet.size()));
            ObjectAttachMessage attach;
            attach.ReadFrom(bytes);
            ASSERT_TRUE(attach.IsValid()) << c.target;
            EXPECT_EQ(attach.mParentGuid, kPlayer);
            EXPECT_EQ(attach.mChildGuid, target);
            EXPECT_EQ(attach.mSlot, Avatar::kBallSlot);
        }
    }
}

// The sample world's squad and mission answers: Tarn's invitation only to
// the player's question, the squad and its waypoint only to an acceptance,
// and the record of the sample mission's completion only for that mission.
TEST(WorldScriptTest, TheSampleWorldFormsTarnsSquadAndRecordsTheMission) {
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    placed.emplace("player", 0x0E01);
    const WorldScript script = WorldScript::Parse(samplecontent::BuildWorldScript(),
                                                  samplecontent::kWorldScriptFile, placed);
    const auto chat = [](const std::u16string& text) {
        ChatMsg message;
        message.mChatType = 3;
        message.SetWideText(text);
        return testpeer::TestPeer::Serialise(message);
    };
    const auto membership = [](uint32_t action) {
        SquadMembershipRequest request;
        request.mAction = action;
        request.mOwnId = 41;
        return testpeer::TestPeer::Serialise(request);
    };
    const auto completion = [](const std::string& name) {
        MissionActionMessage message(1);
        message.SetName(name);
        return testpeer::TestPeer::Serialise(message);
    };
    struct Case {
        const char* what;
        testpeer::Bytes request;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {"the squad question",
         chat(u"Room in your squad, Tarn?"),
         {"ChatMsg", "SquadMembershipResponse"}},
        {"another chat line", chat(u"Hello Tarn"), {"ChatMsg"}},
        {"the acceptance",
         membership(2),
         {"SquadMemberEvent", "SquadMemberEvent", "SquadMembershipResponse", "SquadWaypointEvent",
          "ChatMsg"}},
        {"a refusal", membership(3), {}},
        {"the sample mission done", completion("training_basics"), {"MissionActionMessage"}},
        {"another mission done", completion("training_timing"), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> answers;
        std::vector<const WorldScriptLine*> lines;
        for (const WorldScriptLine& line : script.GetLines()) {
            if (line.trigger == WorldScriptLine::Trigger::kOn && line.request == c.request[0] &&
                WorldScript::RequestMatches(line, c.request, placed)) {
                answers.push_back(line.message);
                lines.push_back(&line);
            }
        }
        EXPECT_EQ(answers, c.answers) << c.what;
        // The player (character 41) joins the squad Tarn leads, the one his
        // waypoint belongs to.
        for (const WorldScriptLine* line : lines) {
            KorvaneBitStream bytes(line->packet.data(), static_cast<uint32_t>(line->packet.size()));
            if (line->message == "SquadMembershipResponse") {
                SquadMembershipResponse response;
                response.ReadFrom(bytes);
                ASSERT_TRUE(response.IsValid()) << c.what;
                EXPECT_EQ(response.GetName(), u"Tarn Holt");
                EXPECT_EQ(response.GetResponseType(), answers.size() == 2
                                                          ? SquadMembershipResponse::kInvited
                                                          : SquadMembershipResponse::kAccepted);
            } else if (line->message == "SquadMemberEvent") {
                SquadMemberEvent event;
                event.ReadFrom(bytes);
                ASSERT_TRUE(event.IsValid()) << c.what;
                EXPECT_EQ(event.GetEvent(), SquadMemberEvent::kAdded);
                EXPECT_EQ(event.GetSquadId(), 12u);
                EXPECT_EQ(event.GetSlot() == 0, event.GetName() == u"Tarn Holt");
                EXPECT_EQ(event.GetSlot() == 1, event.GetCharacterId() == 41u);
            } else if (line->message == "SquadWaypointEvent") {
                SquadWaypointEvent waypoint;
                waypoint.ReadFrom(bytes);
                ASSERT_TRUE(waypoint.IsValid()) << c.what;
                EXPECT_EQ(waypoint.GetSquadId(), 12u);
                EXPECT_EQ(waypoint.GetEvent(), SquadWaypointEvent::kUpdate);
            } else if (line->message == "ChatMsg" && answers.size() > 2) {
                // Tarn's voice macro to his new squad: "follow me".
                ChatMsg voice;
                voice.ReadFrom(bytes);
                ASSERT_TRUE(voice.IsValid()) << c.what;
                EXPECT_EQ(voice.mChatType, 54u);
                EXPECT_EQ(voice.mName, u"Tarn Holt");
                EXPECT_EQ(voice.GetNarrowText(), "SHF");
            } else if (line->message == "MissionActionMessage") {
                MissionActionMessage done;
                done.ReadFrom(bytes);
                ASSERT_TRUE(done.IsValid()) << c.what;
                EXPECT_EQ(done.GetKind(), 1u);
                EXPECT_EQ(done.GetName(), "training_basics");
            }
        }
    }
}

// The client's chat display, as the HUD would take the line.
struct ChatRecorder : HUDInterface {
    void DisplayIncomingChat(const ChatMsg& message) override {
        lines.push_back(const_cast<ChatMsg&>(message).GetWideText());
    }
    std::vector<std::u16string> lines;
};

TEST(WorldScriptTest, TimedAndAnsweredLinesReachTheClientOverLoopback) {
    sessiontest::ManualClock clock;
    testpeer::TestPeer peer;
    ChatRecorder chat;
    KorvaneComm comm;
    SessionReceivers receivers;
    receivers.hud = &chat;
    comm.SetReceivers(receivers);
    ASSERT_TRUE(comm.Initialize(false));
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    const auto pump = [&](const std::function<void()>& extra, const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                clock.Advance(1);
                peer.Pump();
                extra();
                comm.Update(clock.Now());
            },
            done);
    };
    ASSERT_TRUE(pump([] {}, [&] { return comm.IsConnected() && peer.HasWorldClient(); }));

    testpeer::WorldScriptRunner runner(
        WorldScript::Parse("at 5 send ChatMsg chatType=3 name=Tarn text=\"later\"\n"
                           "at 1 send ChatMsg chatType=3 name=Tarn text=\"Hello, Vessa.\"\n"
                           "on ChatMsg send ChatMsg chatType=3 name=Tarn text=\"I hear you.\"\n",
                           "w.txt", kObjects),
        peer);
    // At 2 s only the first line by time is due.
    std::vector<std::string> done = runner.Step(peer, 2.0);
    EXPECT_EQ(done, std::vector<std::string>{"The world script sent ChatMsg (line 2)."});
    ASSERT_TRUE(pump([] {}, [&] { return !chat.lines.empty(); }));
    EXPECT_EQ(chat.lines, std::vector<std::u16string>{u"Hello, Vessa."});
    EXPECT_FALSE(runner.IsTimelineDone());

    // The client speaks: the "on" line answers it; an unknown request is
    // reported once and ignored.
    ChatMsg said;
    said.mChatType = 3;
    said.SetText("hi");
    SetChatFilterMessage filter(2, 0);
    comm.SendMessage(filter);
    comm.SendMessage(said);
    comm.SendMessage(filter);
    std::vector<std::string> stepped;
    const auto step = [&] {
        for (std::string& line : runner.Step(peer, 2.0)) {
            stepped.push_back(std::move(line));
        }
    };
    ASSERT_TRUE(pump(step, [&] { return chat.lines.size() >= 2 && stepped.size() >= 2; }));
    EXPECT_EQ(chat.lines.back(), u"I hear you.");
    EXPECT_EQ(stepped, (std::vector<std::string>{
                           "The world script has no answer to the client's SetChatFilterMessage "
                           "(opcode 99); ignored.",
                           "The world script sent ChatMsg (line 3)."}));

    done = runner.Step(peer, 5.0);
    EXPECT_EQ(done, std::vector<std::string>{"The world script sent ChatMsg (line 1)."});
    EXPECT_TRUE(runner.IsTimelineDone());
}

// An answer with a delay goes that long after the request that fired it,
// each request starting its own wait; one without goes at once.  A delay
// that is no time is refused with its line.
TEST(WorldScriptTest, AnAnswerWithADelayGoesThatLongAfterItsRequest) {
    const WorldScript wrong = WorldScript::Parse(
        "on ChatMsg after soon send ChatMsg text=x\n"
        "on ChatMsg after -2 send ChatMsg text=x\n"
        "on ChatMsg after \"5\" send ChatMsg text=x\n",
        "w.txt", kObjects);
    EXPECT_EQ(wrong.GetErrors(), (std::vector<std::string>{"w.txt:1: 'soon' is no delay in seconds",
                                                           "w.txt:2: '-2' is no delay in seconds",
                                                           "w.txt:3: '5' is no delay in seconds"}));
    EXPECT_TRUE(wrong.GetLines().empty());

    sessiontest::ManualClock clock;
    testpeer::TestPeer peer;
    ChatRecorder chat;
    KorvaneComm comm;
    SessionReceivers receivers;
    receivers.hud = &chat;
    comm.SetReceivers(receivers);
    ASSERT_TRUE(comm.Initialize(false));
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    double now = 0.0;
    std::vector<std::string> stepped;
    testpeer::WorldScriptRunner* running = nullptr;
    const auto pump = [&](const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                clock.Advance(1);
                peer.Pump();
                if (running != nullptr) {
                    for (std::string& line : running->Step(peer, now)) {
                        stepped.push_back(std::move(line));
                    }
                }
                comm.Update(clock.Now());
            },
            done);
    };
    ASSERT_TRUE(pump([&] { return comm.IsConnected() && peer.HasWorldClient(); }));
    const WorldScript script = WorldScript::Parse(
        "on ChatMsg text=go after 30 send ChatMsg chatType=3 name=Tarn text=\"taken\"\n"
        "on ChatMsg text=go send ChatMsg chatType=3 name=Tarn text=\"hacked\"\n",
        "w.txt", kObjects);
    ASSERT_EQ(script.GetErrors(), std::vector<std::string>{});
    ASSERT_EQ(script.GetLines().size(), 2u);
    EXPECT_EQ(script.GetLines()[0].after, 30.0);
    EXPECT_EQ(script.GetLines()[1].after, 0.0);
    testpeer::WorldScriptRunner runner(script, peer);
    running = &runner;
    ChatMsg go;
    go.mChatType = 3;
    go.SetText("go");
    now = 10.0;
    comm.SendMessage(go);
    ASSERT_TRUE(pump([&] { return !chat.lines.empty(); }));
    EXPECT_EQ(chat.lines, std::vector<std::u16string>{u"hacked"});
    // A second request at 20 s waits on its own.
    now = 20.0;
    comm.SendMessage(go);
    ASSERT_TRUE(pump([&] { return chat.lines.size() >= 2; }));
    now = 39.5;
    ASSERT_TRUE(pump([&] { return runner.Step(peer, now).empty(); }));
    EXPECT_EQ(chat.lines, (std::vector<std::u16string>{u"hacked", u"hacked"}));
    EXPECT_EQ(stepped.size(), 2u);
    now = 40.0;
    ASSERT_TRUE(pump([&] { return chat.lines.size() >= 3; }));
    now = 50.0;
    ASSERT_TRUE(pump([&] { return chat.lines.size() >= 4; }));
    EXPECT_EQ(chat.lines, (std::vector<std::u16string>{u"hacked", u"hacked", u"taken", u"taken"}));
    EXPECT_EQ(stepped, (std::vector<std::string>{"The world script sent ChatMsg (line 2).",
                                                 "The world script sent ChatMsg (line 2).",
                                                 "The world script sent ChatMsg (line 1).",
                                                 "The world script sent ChatMsg (line 1)."}));
}

TEST(WorldScriptTest, HeldLinesGoUnsentAndRequestsServedBesideNeedNoLine) {
    sessiontest::ManualClock clock;
    testpeer::TestPeer peer;
    ChatRecorder chat;
    KorvaneComm comm;
    SessionReceivers receivers;
    receivers.hud = &chat;
    comm.SetReceivers(receivers);
    ASSERT_TRUE(comm.Initialize(false));
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    std::vector<std::string> stepped;
    testpeer::WorldScriptRunner* running = nullptr;
    const auto pump = [&](const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                clock.Advance(1);
                peer.Pump();
                if (running != nullptr) {
                    for (std::string& line : running->Step(peer, 2.0)) {
                        stepped.push_back(std::move(line));
                    }
                }
                comm.Update(clock.Now());
            },
            done);
    };
    ASSERT_TRUE(pump([&] { return comm.IsConnected() && peer.HasWorldClient(); }));

    testpeer::WorldScriptRunner runner(
        WorldScript::Parse("at 1 send ChatMsg chatType=3 name=Tarn text=\"held\"\n"
                           "at 1 send ChatMsg chatType=3 name=Tarn text=\"sent\"\n",
                           "w.txt", kObjects),
        peer);
    // The world holds back what it would not send now (a dead soldier's
    // walk); the line is let go, the next one still goes.
    const testpeer::Bytes held =
        WorldScript::Parse("at 1 send ChatMsg chatType=3 name=Tarn text=\"held\"\n", "h.txt",
                           kObjects)
            .GetLines()
            .front()
            .packet;
    runner.SetHold([&](const testpeer::Bytes& packet) { return packet == held; });
    runner.ServedElsewhere(SetChatFilterMessage::kOpcode);
    running = &runner;
    SetChatFilterMessage filter(2, 0);
    comm.SendMessage(filter);
    ASSERT_TRUE(pump([&] { return !chat.lines.empty() && runner.IsTimelineDone(); }));
    EXPECT_EQ(chat.lines, std::vector<std::u16string>{u"sent"});
    // The request another part of the world serves is not reported.
    EXPECT_EQ(stepped, std::vector<std::string>{"The world script sent ChatMsg (line 2)."});
}

}  // namespace
