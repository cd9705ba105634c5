// The connection wrapper against the loopback test peer: opening, sending,
// holding packets while delivery is off, quiet and reported closes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/session/NetCommInterface.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"
#include "udp/UdpPacketFormat.h"
#include "udp/UdpReliableChannel.h"

namespace {

using testpeer::Bytes;

// Counts each callback so that tests can tell a close, a failed connect and an open apart.
// IsConnected is worked out from the counts: after two opens and one close it holds, after one of
// each it does not.
struct RecordingOwner : NetCommInterface {
    bool IsConnected() const override { return opened > closed; }
    void OnConnectionClosed() override { ++closed; }
    void OnConnectFailed() override { ++failed; }
    void OnConnectionOpened() override { ++opened; }
    void OnReceive(const uint8_t* data, uint32_t length) override {
        // The bytes are copied and stored before the hook runs, so a hook that changes the
        // wrapper's state finds its packet already on record.
        packets.emplace_back(data, data + length);
        if (onReceive) {
            onReceive();
        }
    }
    void OnPacketHeld() override { ++held; }
    bool SendRaw(const uint8_t*, uint32_t, bool) override { return false; }
    void AdoptCallback(ServerConnection&) override {}
    int opened = 0;
    int closed = 0;
    int failed = 0;
    int held = 0;
    std::vector<Bytes> packets;
    std::function<void()> onReceive;
};

class ServerConnectionTest : public ::testing::Test {
protected:
    // The owner is set before any Connect, so no report of the connection can be missed.
    void SetUp() override {
        ASSERT_TRUE(peer.Start());
        connection.SetOwner(&owner);
    }
    bool Pump(const std::function<bool()>& done) {
        // Both ends run on this one thread. Each round has to step the peer as well as the client,
        // or one side would wait for an answer that is never produced.
        return sessiontest::PumpUntil(
            [&] {
                peer.Pump();
                connection.Update();
            },
            done);
    }
    // Waits for the first open of a fresh owner, so it suits the start of a test and not a second
    // connect, where the count is already past 1.
    void Open() {
        ASSERT_EQ(connection.Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        ASSERT_TRUE(Pump([&] { return owner.opened == 1; }));
        // The accepting end sees the connection with the first data.
        const uint8_t hello[] = {0x42};
        ASSERT_TRUE(connection.Send(hello, 1, true));
        ASSERT_TRUE(Pump([&] { return peer.HasWorldClient(); }));
    }

    // Members are destroyed in reverse order: the connection first, then the owner, then the peer.
    // The order matters because a wrapper destroyed while open still reports its close to the
    // owner.
    testpeer::TestPeer peer;
    RecordingOwner owner;
    ServerConnection connection;
};

TEST_F(ServerConnectionTest, OpensAnEncipheredSessionAndCarriesPacketsBothWays) {
    Open();
    ASSERT_TRUE(connection.GetConnection()->HasSession());
    ASSERT_TRUE(peer.SendToWorldClient({1, 2, 3}));
    ASSERT_TRUE(Pump([&] { return owner.packets.size() == 1; }));
    EXPECT_EQ(owner.packets[0], (Bytes{1, 2, 3}));
}
TEST_F(ServerConnectionTest, HeldPacketsReplayInArrivalOrderWithAnInterruptedRestFirst) {
    Open();
    connection.SetDeliver(false);
    for (uint8_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(peer.SendToWorldClient({i, i, i}));
    }
    // Waiting for all three to be held fixes the starting queue as {1,1,1}, {2,2,2}, {3,3,3}
    // before the replay begins.
    ASSERT_TRUE(Pump([&] { return connection.GetHeldCount() == 3; }));
    EXPECT_EQ(owner.held, 3);
    EXPECT_TRUE(owner.packets.empty());
    // The first replayed packet switches delivery off halfway and puts its
    // rest back at the front.
    owner.onReceive = [&] {
        owner.onReceive = nullptr;
        connection.SetDeliver(false);
        const uint8_t rest[] = {9};
        connection.HoldFront(rest, 1);
    };
    // The replay happens inside this call, with no pump in between. {1,1,1} is delivered, the hook
    // switches delivery off and puts {9} in front, and the replay stops with {9}, {2,2,2}, {3,3,3}
    // still held.
    connection.SetDeliver(true);
    EXPECT_EQ(owner.packets, (std::vector<Bytes>{{1, 1, 1}}));
    // The second call drains what is left, front first, so the interrupted rest {9} goes out
    // before the packets that arrived after it.
    connection.SetDeliver(true);
    EXPECT_EQ(owner.packets, (std::vector<Bytes>{{1, 1, 1}, {9}, {2, 2, 2}, {3, 3, 3}}));
}

TEST_F(ServerConnectionTest, OwnDisconnectIsQuietAndTheServersCloseIsReported) {
    Open();
    peer.DisconnectWorldClient();
    ASSERT_TRUE(Pump([&] { return owner.closed == 1; }));

    ServerConnection second;
    RecordingOwner secondOwner;
    second.SetOwner(&secondOwner);
    ASSERT_EQ(second.Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    ASSERT_TRUE(sessiontest::PumpUntil(
        [&] {
            peer.Pump();
            second.Update();
        },
        [&] { return secondOwner.opened == 1; }));
    // From here on the end of the connection is this side's own doing, which the owner must not
    // hear about as a close.
    second.Disconnect();
    EXPECT_FALSE(second.IsConnected());
    // The absence of a report cannot be waited for, so a fixed number of rounds gives a late one
    // the chance to arrive before the count is checked.
    for (int i = 0; i < 20; ++i) {
        peer.Pump();
        second.Update();
    }
    EXPECT_EQ(secondOwner.closed, 0);
}

TEST_F(ServerConnectionTest, ConnectOnAConnectedWrapperReportsTheOldCloseUnlessMarked) {
    Open();
    // The old connection is given up within Connect itself: the close count is already 1 on the
    // next line, before any pump.
    ASSERT_EQ(connection.Connect("127.0.0.1", peer.GetLoginPort(), true), 0);
    EXPECT_EQ(owner.closed, 1);
    ASSERT_TRUE(Pump([&] { return owner.opened == 2; }));
    // The return value tells whether the mark was already set, hence false first and true the
    // second time.
    EXPECT_FALSE(connection.MarkForRelease());
    EXPECT_TRUE(connection.MarkForRelease());
    // With the mark set, the same replacement of a live connection goes unreported, so the close
    // count stays at the 1 from the first reconnect.
    ASSERT_EQ(connection.Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    ASSERT_TRUE(Pump([&] { return owner.opened == 3; }));
    EXPECT_EQ(owner.closed, 1);
}

TEST_F(ServerConnectionTest, DestroyingAnOpenWrapperReportsTheCloseOnce) {
    struct Case {
        const char* name;
        bool disconnectFirst;
        bool serverClosesFirst;
        // The number of closes the owner must have seen in total once the wrapper is gone.
        int closed;
    };
    const Case cases[] = {
        {"open", false, false, 1},
        {"disconnected on purpose", true, false, 0},
        {"already closed by the server", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOwner caseOwner;
        auto wrapper = std::make_unique<ServerConnection>();
        wrapper->SetOwner(&caseOwner);
        ASSERT_EQ(wrapper->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        auto pump = [&](const std::function<bool()>& done) {
            return sessiontest::PumpUntil(
                [&] {
                    peer.Pump();
                    wrapper->Update();
                },
                done);
        };
        ASSERT_TRUE(pump([&] { return caseOwner.opened == 1; }));
        // As in Open, the peer only knows the client after its first data. Without it the peer
        // would have no client to disconnect in the last row, nor one to lose at the end.
        const uint8_t hello[] = {0x42};
        ASSERT_TRUE(wrapper->Send(hello, 1, true));
        ASSERT_TRUE(pump([&] { return peer.HasWorldClient(); }));
        if (c.disconnectFirst) {
            wrapper->Disconnect();
        }
        if (c.serverClosesFirst) {
            peer.DisconnectWorldClient();
            ASSERT_TRUE(pump([&] { return caseOwner.closed == 1; }));
        }
        // The count is read straight after the destructor with no pump, so a report must be made
        // during destruction. In the last row it is 1 beforehand and must not become 2.
        wrapper.reset();
        EXPECT_EQ(caseOwner.closed, c.closed);
        EXPECT_EQ(caseOwner.failed, 0);
        // The peer hears the end of the connection.
        ASSERT_TRUE(
            sessiontest::PumpUntil([&] { peer.Pump(); }, [&] { return !peer.HasWorldClient(); }));
    }
}

TEST_F(ServerConnectionTest, DisconnectThenConnectNeverReportsTheOldClose) {
    Open();
    connection.Disconnect();
    // The peer has to drop the old client first; otherwise the later HasWorldClient check would
    // not prove that the new connection arrived.
    ASSERT_TRUE(Pump([&] { return !peer.HasWorldClient(); }));
    ASSERT_EQ(connection.Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
    ASSERT_TRUE(Pump([&] { return owner.opened == 2; }));
    const uint8_t hello[] = {0x42};
    ASSERT_TRUE(connection.Send(hello, 1, true));
    ASSERT_TRUE(Pump([&] { return peer.HasWorldClient(); }));
    for (int i = 0; i < 20; ++i) {
        peer.Pump();
        connection.Update();
    }
    EXPECT_EQ(owner.closed, 0);
    // A wrapper closed on purpose stays quiet about later closes as well:
    // its owner replaces it rather than reuse it.
    peer.DisconnectWorldClient();
    // The wait looks at the wrapper itself, since the owner's close count is expected not to move.
    ASSERT_TRUE(Pump([&] { return !connection.IsConnected(); }));
    EXPECT_EQ(owner.closed, 0);
    EXPECT_EQ(owner.failed, 0);
}

// A connection that ends before it opens is a failed connect, also when the
// transport reports its end as a termination (as after the connect time-out):
// here the server's confirm is unacceptable.
TEST(ServerConnectionRawTest, ConnectionEndingBeforeItOpensReportsAFailedConnect) {
    // A bare socket plays the server here, so that the test can write the confirm by hand. Binding
    // to port 0 lets the system pick a free port, which LocalPort then gives to Connect.
    platform::net::DatagramSocket server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.Bind(platform::net::LoopbackAddress(), 0));
    RecordingOwner owner;
    ServerConnection connection;
    connection.SetOwner(&owner);
    ASSERT_EQ(connection.Connect("127.0.0.1", server.LocalPort(), false), 0);
    uint8_t buffer[512];
    platform::net::ReceiveResult request;
    ASSERT_TRUE(sessiontest::PumpUntil([&] { connection.Update(); },
                                       [&] {
                                           request = server.ReceiveFrom(buffer, sizeof buffer);
                                           return request.status ==
                                                  platform::net::ReceiveStatus::Datagram;
                                       }));
    // A full-length request is required before the code is copied out of it at offset 6.
    ASSERT_EQ(request.length, UdpPacketFormat::kConnectRequestBytes);
    uint8_t confirm[UdpPacketFormat::kConnectConfirmBytes] = {0x00,
                                                              UdpPacketFormat::kConnectConfirm};
    std::memcpy(confirm + 2, buffer + 6, 4);  // the connect code
    confirm[10] = 9;                          // checksum bytes: not a valid count
    UdpPacketFormat::Put32(confirm + 13, 496);
    UdpPacketFormat::Put32(confirm + 17, 2);
    server.SendTo(confirm, sizeof confirm, request.address, request.port);
    // Waiting for either kind of report lets a wrong one end the loop and show up in the counts
    // below, instead of as a time-out.
    ASSERT_TRUE(sessiontest::PumpUntil([&] { connection.Update(); },
                                       [&] { return owner.failed + owner.closed > 0; }));
    EXPECT_EQ(owner.failed, 1);
    EXPECT_EQ(owner.closed, 0);
    EXPECT_EQ(owner.opened, 0);
}

// Adds up the reliable channel 0 payload in the datagrams waiting at a raw
// server (data and fragments, alone or in a batch; the total length that
// opens a fragment train is not payload).  Other datagrams are skipped.
int ReliableBytesWaiting(platform::net::DatagramSocket& server, uint16_t* lastSequence) {
    int total = 0;
    // Bytes still due in the current fragment train; at 0 the next fragment opens a new one. It
    // starts afresh with each call, so a train has to lie whole within one call.
    int64_t trainLeft = 0;
    const auto count = [&](const uint8_t* packet, int length) {
        if (length < 4 || packet[0] != 0x00) {
            return;
        }
        const int type = packet[1];
        int header = 4;
        if (type == UdpPacketFormat::kReliableFragment0) {
            // Only the opening fragment has a total length after its sequence, hence the 8-byte
            // header. For 1024 bytes, a first packet of 488 carries 480 and leaves 544, a second
            // of 488 with a 4-byte header carries 484 and leaves 60, and a third of 64 brings it
            // to 0.
            if (trainLeft == 0 && length >= 8) {
                trainLeft = UdpPacketFormat::Get32(packet + 4);
                header = 8;
            }
            trainLeft -= length - header;
        } else if (type != UdpPacketFormat::kReliableData0) {
            return;
        }
        total += length - header;
        *lastSequence = UdpPacketFormat::Get16(packet + 2);
    };
    uint8_t buffer[2048];
    for (;;) {
        const platform::net::ReceiveResult got = server.ReceiveFrom(buffer, sizeof buffer);
        if (got.status != platform::net::ReceiveStatus::Datagram) {
            return total;
        }
        if (got.length >= 2 && buffer[0] == 0x00 && buffer[1] == UdpPacketFormat::kBatch) {
            // Each entry in a batch is a length byte followed by that many bytes. With entries of
            // 10 and 5 bytes the datagram has 19, and the entries start at 2 and 13. An entry that
            // would run past the end stops the walk.
            for (int at = 2; at < got.length && at + 1 + buffer[at] <= got.length;
                 at += 1 + buffer[at]) {
                count(buffer + at + 1, buffer[at]);
            }
        } else {
            count(buffer, got.length);
        }
    }
}

// The client's settings let a zone-entry sized burst (17 messages of 1 KiB,
// three fragments each) leave whole before any acknowledgement comes back,
// both as the first data after connecting and after the channel went idle:
// the first window of the reliable channel covers it.
TEST(ServerConnectionRawTest, ABurstLeavesWholeBeforeAnyAcknowledgement) {
    platform::net::DatagramSocket server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.Bind(platform::net::LoopbackAddress(), 0));
    RecordingOwner owner;
    ServerConnection connection;
    connection.SetOwner(&owner);
    ASSERT_EQ(connection.Connect("127.0.0.1", server.LocalPort(), false), 0);
    uint8_t buffer[512];
    platform::net::ReceiveResult request;
    ASSERT_TRUE(sessiontest::PumpUntil([&] { connection.Update(); },
                                       [&] {
                                           request = server.ReceiveFrom(buffer, sizeof buffer);
                                           return request.status ==
                                                  platform::net::ReceiveStatus::Datagram;
                                       }));
    uint8_t confirm[UdpPacketFormat::kConnectConfirmBytes] = {0x00,
                                                              UdpPacketFormat::kConnectConfirm};
    std::memcpy(confirm + 2, buffer + 6, 4);  // the connect code; no footer, no encoding
    UdpPacketFormat::Put32(confirm + 13, 496);
    UdpPacketFormat::Put32(confirm + 17, 2);
    server.SendTo(confirm, sizeof confirm, request.address, request.port);
    ASSERT_TRUE(
        sessiontest::PumpUntil([&] { connection.Update(); }, [&] { return owner.opened == 1; }));
    uint16_t last = 0;
    // Drained here so that these bytes are not added to the first round's total.
    ReliableBytesWaiting(server, &last);  // what the connect sent (clock sync)

    const std::vector<uint8_t> message(1024, 0x41);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 17; ++i) {
            ASSERT_TRUE(connection.Send(message.data(), 1024, true));
        }
        // Nothing calls Update between the sends and this count, so no acknowledgement can have
        // been taken in: all 17408 bytes must have left on the strength of the sends alone.
        EXPECT_EQ(ReliableBytesWaiting(server, &last), 17 * 1024);
        // Acknowledge all of it, then let the channel go idle.
        uint8_t ack[4] = {0x00, UdpPacketFormat::kAckThrough0};
        // One acknowledgement of the last sequence covers the whole burst, so the earlier
        // fragments need none of their own.
        UdpPacketFormat::Put16(ack + 2, last);
        server.SendTo(ack, sizeof ack, request.address, request.port);
        // With nothing pending any more, the second round starts from an idle channel and tests
        // the burst there as well.
        ASSERT_TRUE(sessiontest::PumpUntil(
            [&] { connection.Update(); },
            [&] {
                return connection.GetConnection()->GetReliableChannel(0)->BytesPending() == 0;
            }));
        connection.Update();
    }
}

TEST(ServerConnectionIdleTest, AnIdleWrapperSendsNothingAndReportsNoTraffic) {
    RecordingOwner owner;
    ServerConnection connection;
    connection.SetOwner(&owner);
    const uint8_t byte = 1;
    EXPECT_FALSE(connection.Send(&byte, 1, true));
    EXPECT_EQ(connection.GetPing(), 0u);
    EXPECT_EQ(connection.GetPacketLoss(), 0.0f);
    connection.SetDeliver(false);
    // Handed in directly, since there is no connection to bring a packet. It is held like any
    // other while delivery is off.
    connection.OnPacket(&byte, 1);
    EXPECT_EQ(owner.held, 1);
    connection.SetDeliver(true);  // never connected: stores the flag only
    EXPECT_TRUE(connection.IsDelivering());
    EXPECT_TRUE(owner.packets.empty());
    // Port 0 is refused at once with -1, where a started connect returns 0. The Update that
    // follows must cope with having no connection.
    EXPECT_EQ(connection.Connect("127.0.0.1", 0, true), -1);
    connection.Update();
}

}  // namespace
