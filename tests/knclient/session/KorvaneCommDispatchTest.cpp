// The world session's receive dispatcher and send path, fed packets directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

Bytes JoinPackets(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The packet bytes of a default-constructed message, for tests that care about which message
// arrives and not about its values.
template <class M>
Bytes Bytes_() {
    M message;
    return TestPeer::Serialise(message);
}

class KorvaneCommDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        comm.SetReceivers({.game = &game, .ui = &ui});
        // Initialising with false gives the session a connection object; the offline test below
        // passes true and gets none. The receivers are set first.
        ASSERT_TRUE(comm.Initialize(false));
    }
    // Goes straight to the dispatcher, past the connection and its queue of held packets. Use
    // Arrive where holding matters.
    void Receive(const Bytes& packet) {
        comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    }
    // A packet that arrives through the connection (held while delivery is off).
    void Arrive(const Bytes& packet) {
        comm.GetConnection()->OnPacket(packet.data(), static_cast<uint32_t>(packet.size()));
    }

    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    sessiontest::RecordingGame game;
    sessiontest::RecordingUI ui;
    KorvaneComm comm;
};

TEST_F(KorvaneCommDispatchTest, MessagesFollowOneAnotherOnByteBoundaries) {
    Receive(JoinPackets({Bytes_<CharacterInfoMessage>(), Bytes_<CharacterNoRecordMessage>()}));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info", "no character"}));
    // The received bytes of both messages are counted: 20 for the character info and 5 for the
    // missing record.
    EXPECT_EQ(comm.GetBytesDown(), 20 + 5);
}

TEST_F(KorvaneCommDispatchTest, CharacterEntriesHandOnTheirValuesInOrder) {
    // The second argument arrives as decimal text: 0x1234 is 4660. The all-zero entry is handed on
    // like any other, so the receiver sees it as well.
    CharacterInfoMessage first(7, 0x1234, 4, 60);
    CharacterInfoMessage end(0, 0, 0, 0);
    Receive(JoinPackets({TestPeer::Serialise(first), TestPeer::Serialise(end)}));
    EXPECT_EQ(ui.entries, (std::vector<std::string>{"7 4660 4 60", "0 0 0 0"}));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info", "character info"}));
}

TEST_F(KorvaneCommDispatchTest, CutShortPacketKeepsEarlierMessagesAndLogsOnce) {
    const Bytes loadMap = Bytes_<LoadMapMessage>();
    Bytes packet = JoinPackets({Bytes_<CharacterInfoMessage>(), loadMap});
    // Cuts into the map message, the last in the packet. The message before it is complete and
    // must still be delivered.
    packet.resize(packet.size() - 3);
    Receive(packet);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info"}));
    EXPECT_FALSE(game.Has("load map"));
    EXPECT_EQ(logs.errors->Count("Received malformed packet, buffer underflowed"), 1);
    // The session goes on with the next packet.
    Receive(Bytes_<CharacterNoRecordMessage>());
    EXPECT_EQ(ui.events.back(), "no character");
}

// An opcode that the dispatcher has no case for stops the packet there. The message in front of it
// is delivered, the one behind it is not, and no error is logged.
TEST_F(KorvaneCommDispatchTest, OpcodesWithoutACaseEndThePacketSilently) {
    for (uint8_t opcode : {0, 3, 244, 255}) {
        ui.events.clear();
        Receive(JoinPackets(
            {Bytes_<CharacterInfoMessage>(), Bytes{opcode}, Bytes_<CharacterNoRecordMessage>()}));
        EXPECT_EQ(ui.events, (std::vector<std::string>{"character info"})) << int(opcode);
    }
    EXPECT_TRUE(logs.errors->lines.empty());
}

TEST_F(KorvaneCommDispatchTest, HeldPacketsAreDeliveredInOrderWhenDeliveryResumes) {
    // Replays need a wrapper that has started a connection.
    TestPeer peer;
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    // Switches delivery off from inside the handler, while the dispatcher is still in the middle
    // of the packet.
    game.onLoadMap = [this] { comm.SetDeliver(false); };
    // The map request switches delivery off: the rest of its packet is held
    // at the front, later packets behind it.
    Arrive(JoinPackets({Bytes_<LoadMapMessage>(), Bytes_<CharacterInfoMessage>()}));
    Arrive(Bytes_<CharacterNoRecordMessage>());
    Arrive(Bytes_<CharacterInfoMessage>());
    EXPECT_TRUE(ui.events.empty());
    // Three are held: the unread rest of the first packet, which is the character info behind the
    // map message, and the two later packets.
    EXPECT_EQ(comm.GetConnection()->GetHeldCount(), 3u);
    // Cleared before delivery resumes, so that a map message could not switch it off again.
    game.onLoadMap = nullptr;
    comm.SetDeliver(true);
    EXPECT_EQ(ui.events,
              (std::vector<std::string>{"character info", "no character", "character info"}));
    EXPECT_EQ(comm.GetConnection()->GetHeldCount(), 0u);
}

TEST_F(KorvaneCommDispatchTest, ZoneChangeSuspendsUpstreamUntilTheMapArrives) {
    Receive(Bytes_<BeginZoningMessage>());
    // The echo left before the suspension: counted, nothing refused yet.
    EXPECT_EQ(comm.GetBytesUp(), 1);
    EXPECT_NE(comm.GetFlags() & KorvaneComm::kChangingZoneServers, 0u);
    EXPECT_EQ(logs.toServer->Count("Beginning Zone Transfer.  Upstream suspended."), 1);
    EXPECT_TRUE(game.Has("begin zoning"));

    KeepAliveMessage keepAlive;
    // Refused during the zone change: the message is not even packed and the byte count stays at
    // 1, so the same object can be sent again later.
    comm.SendMessage(keepAlive);
    EXPECT_EQ(logs.toServer->Count("Message not sent because connection is changing Zone servers"),
              1);
    EXPECT_FALSE(keepAlive.IsPacked());
    EXPECT_EQ(comm.GetBytesUp(), 1);

    Receive(Bytes_<LoadMapMessage>());
    EXPECT_EQ(comm.GetFlags() & KorvaneComm::kChangingZoneServers, 0u);
    EXPECT_EQ(logs.toServer->Count("Completed Zone Transfer.  Upstream resumed."), 1);
    comm.SendMessage(keepAlive);
    // One byte for the zoning echo plus three for the keep-alive that now gets through.
    EXPECT_EQ(comm.GetBytesUp(), 1 + 3);
}

TEST_F(KorvaneCommDispatchTest, ServerOrderedDisconnectReplacesTheConnectionAndDecodingGoesOn) {
    const ServerConnection* before = comm.GetConnection();
    // Opcode 21 is a complete message of one byte. The character info behind it shows that the
    // dispatcher keeps decoding its packet although the connection has been replaced meanwhile.
    Receive(JoinPackets({Bytes{21}, Bytes_<CharacterInfoMessage>()}));
    EXPECT_NE(comm.GetConnection(), before);
    EXPECT_EQ(game.events, (std::vector<std::string>{"world disconnected expected"}));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info"}));
    EXPECT_NE(comm.GetFlags() & KorvaneComm::kClosed, 0u);
}

TEST_F(KorvaneCommDispatchTest, DisconnectMessageHandsOnItsTextsAndClearsTheExpectation) {
    DisconnectMessage bye;
    bye.SetTexts("@Kicked", "a", "b");
    Receive(TestPeer::Serialise(bye));
    EXPECT_EQ(game.events.back(), "world disconnected unexpected @Kicked");

    // The local command reports an expected disconnect at once and leaves the expectation set. The
    // next disconnect message is therefore reported as expected, and it uses the expectation up.
    comm.HandleCommand(KorvaneComm::kCommandDisconnect, ArgList("kncomm_disconnect"));
    EXPECT_EQ(game.events.back(), "world disconnected expected");
    Receive(TestPeer::Serialise(bye));
    EXPECT_EQ(game.events.back(), "world disconnected expected @Kicked");
    EXPECT_EQ(comm.GetFlags() & KorvaneComm::kDisconnectExpected, 0u);
}

TEST_F(KorvaneCommDispatchTest, ActionResultReachesTheGame) {
    ActionResultMessage failed;
    failed.mSuccess = 0;
    failed.mErrorCode = 7;
    const Bytes bytes = TestPeer::Serialise(failed);
    // After the opcode, success takes a single bit, so the error code is shifted by one. A 0 bit
    // followed by 07 00 00 00 gives 03 80 00 00, and the 33 bits are filled up to five bytes.
    EXPECT_EQ(bytes, (Bytes{31, 0x03, 0x80, 0x00, 0x00, 0x00}));
    Receive(bytes);
    EXPECT_EQ(game.events, (std::vector<std::string>{"action failed"}));
}

// The kill report reaches the HUD receiver whole.
struct KillHud : HUDInterface {
    void ShowDestroyDisplay(const DestroyDisplayMessage& message) override {
        kills.push_back(message.mKillerName + u">" + message.mVictimName);
        weapons.push_back(message.mWeaponClassId);
    }
    std::vector<std::u16string> kills;
    std::vector<uint32_t> weapons;
};

TEST_F(KorvaneCommDispatchTest, AKillReportReachesTheHud) {
    KillHud hud;
    // The receivers are passed as a whole set, so game and ui are named again along with the HUD.
    comm.SetReceivers({.game = &game, .ui = &ui, .hud = &hud});
    DestroyDisplayMessage kill;
    kill.mKillerName = u"Orin";
    kill.mKillerClassId = 4;
    kill.mWeaponClassId = 12;
    kill.mVictimName = u"Vessa";
    Receive(TestPeer::Serialise(kill));
    EXPECT_EQ(hud.kills, std::vector<std::u16string>{u"Orin>Vessa"});
    EXPECT_EQ(hud.weapons, std::vector<uint32_t>{12});
}

TEST_F(KorvaneCommDispatchTest, InitializeRunsOnce) {
    // SetUp has already initialised the session, so this is the second call and it is refused.
    EXPECT_FALSE(comm.Initialize(false));
}

// The stall bit depends on the number of late updates, not on elapsed time alone. The clock moves
// once and then stands still, yet six updates leave the bit clear and the seventh sets it.
TEST_F(KorvaneCommDispatchTest, SilentServerRaisesTheStallBitOnTheSeventhLateUpdate) {
    comm.OnConnectionOpened();
    Receive(Bytes_<CharacterInfoMessage>());
    clock.Advance(1501);
    for (int i = 0; i < 6; ++i) {
        comm.Update(clock.Now());
        EXPECT_FALSE(comm.IsLinkStalled()) << i;
    }
    comm.Update(clock.Now());
    EXPECT_TRUE(comm.IsLinkStalled());
    comm.Update(clock.Now());
    EXPECT_TRUE(comm.IsLinkStalled());
    // A packet that is merely held still proves that the server is alive. The bit clears at the
    // next update.
    comm.OnPacketHeld();
    comm.Update(clock.Now());
    EXPECT_FALSE(comm.IsLinkStalled());
}

TEST_F(KorvaneCommDispatchTest, OpeningSendsTheConnectRequestAndLogsIt) {
    uint8_t token[32] = {0, 9, 8};
    comm.SetSessionToken(token);
    // Opening shows in three places: a line in the client log, an event for the game and the
    // connected state.
    comm.OnConnectionOpened();
    EXPECT_EQ(logs.toClient->Count(">>>>>>>> Connection to world server opened"), 1);
    EXPECT_TRUE(game.Has("world opened"));
    EXPECT_TRUE(comm.IsConnected());
}

TEST_F(KorvaneCommDispatchTest, TrafficLogWritesOneLinePerMessageExceptTheSilentOpcodes) {
    // The switch is static and not part of the session, so it must be turned off again or it would
    // carry over into other tests.
    NetSessionSwitches::SetTrafficLog(true);
    Receive(JoinPackets({Bytes_<CharacterInfoMessage>(), Bytes_<KeepAliveMessage>(),
                         Bytes_<CharacterNoRecordMessage>()}));
    NetSessionSwitches::SetTrafficLog(false);
    int downstream = 0;
    for (const auto& line : logs.toClient->lines) {
        downstream += line.category == "Downstream Message" ? 1 : 0;
    }
    // Three messages arrive but only two lines are written, because the keep-alive has a silent
    // opcode.
    EXPECT_EQ(downstream, 2);
    Receive(Bytes_<CharacterInfoMessage>());
    // Still two lines in total: with the switch off, another message adds none.
    EXPECT_EQ(logs.toClient->lines.size(), 2u);
}

struct RecordingHud : HUDInterface {
    void ShowNetworkStatistics(int32_t up, int32_t down, uint32_t ping, float loss) override {
        calls.push_back({up, down, ping, loss});
    }
    struct Call {
        int32_t up, down;
        uint32_t ping;
        float loss;
    };
    std::vector<Call> calls;
};

// Does not use the fixture, whose SetUp would initialise the session online.
TEST(KorvaneCommOfflineTest, OfflineSendsAreCountedAndStatisticsTickOncePerSecond) {
    sessiontest::ManualClock clock;
    RecordingHud hud;
    KorvaneComm comm;
    comm.SetReceivers({.hud = &hud});
    ASSERT_TRUE(comm.Initialize(true));
    EXPECT_EQ(comm.GetConnection(), nullptr);
    KeepAliveMessage keepAlive;
    // Offline sends report false but are still counted, at three bytes each, hence the 6 below.
    EXPECT_FALSE(comm.SendMessage(keepAlive));
    EXPECT_FALSE(comm.SendMessage(keepAlive));
    EXPECT_EQ(comm.GetBytesUp(), 6);
    comm.Update(1);
    ASSERT_EQ(hud.calls.size(), 1u);
    EXPECT_EQ(hud.calls[0].up, 6);
    // Exactly 1000 after the last report is not enough; the gap has to be larger, so the next
    // report comes at 1002.
    comm.Update(1001);
    EXPECT_EQ(hud.calls.size(), 1u);
    comm.Update(1002);
    EXPECT_EQ(hud.calls.size(), 2u);
    // The reported value covers the time since the previous report and not the whole session: the
    // 6 bytes were already shown and nothing was sent after that.
    EXPECT_EQ(hud.calls[1].up, 0);
}

}  // namespace
