#include "udp/UdpConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "RawServerFixture.h"
#include "UdpTestSupport.h"

namespace {

using udptest::Bytes;

using udptest::RawServerTest;
using udptest::Text;

TEST_F(RawServerTest, ConfirmConnectsAndTakesTheNegotiatedValues) {
    Start(UdpManagerParams{}, {}, false);
    Deliver(udptest::ConnectConfirm(connection->GetConnectCode() + 1, seed, 0, 0, 0, 512));
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusNegotiating);  // other code: ignored
    Confirm(udptest::ConnectConfirm(connection->GetConnectCode(), seed, 3, 4, 3, 300));
    ASSERT_EQ(connection->GetStatus(), UdpConnection::StatusConnected);
    EXPECT_EQ(handler.completes, 1);
    EXPECT_EQ(connection->GetChecksumSeed(), seed);
    EXPECT_EQ(connection->GetChecksumBytes(), 3);
    EXPECT_EQ(connection->GetEncodeStage(1), 4);
    EXPECT_EQ(connection->GetEncodeStage(2), 3);
    EXPECT_EQ(connection->GetMaxDatagram(), 300);
    EXPECT_EQ(connection->GetPeerProtocol(), 2u);
}

TEST_F(RawServerTest, UnacceptableConfirmValuesEndTheConnection) {
    struct Case {
        uint8_t checksumBytes, stage1, stage2;
        uint32_t maxDatagram;
    };
    const Case cases[] = {{5, 0, 0, 512}, {0, 9, 0, 512}, {0, 0, 1, 512}, {0, 0, 0, 20}};
    for (const Case& c : cases) {
        udptest::RawPeer fresh;
        UdpManagerParams params;
        params.tickSource = clock.Source();
        params.closeLingerMs = 0;
        udptest::ManagerRef m(params);
        UdpConnection* conn = m->EstablishConnection("127.0.0.1", fresh.Port());
        ASSERT_NE(conn, nullptr);
        udptest::RecordingHandler h;
        conn->SetHandler(&h);
        ASSERT_TRUE(fresh.Receive());
        fresh.SendTo(udptest::ConnectConfirm(conn->GetConnectCode(), 1, c.checksumBytes, c.stage1,
                                             c.stage2, c.maxDatagram),
                     fresh.lastPort);
        udptest::PumpUntil([&] { m->GiveTime(5, true); },
                           [&] { return conn->GetStatus() == UdpConnection::StatusDisconnected; });
        EXPECT_EQ(conn->GetStatus(), UdpConnection::StatusDisconnected);
        EXPECT_EQ(conn->GetDisconnectReason(), DisconnectConnectFailed);
        EXPECT_EQ(h.completes, 0);
        EXPECT_EQ(h.terminations, 1);
        // Nothing is sent for a connection that never connected.
        EXPECT_FALSE(fresh.Receive(50, [&] { m->GiveTime(5, true); }));
        conn->Release();
    }
}

TEST_F(RawServerTest, LoneSmallSendLeavesAfterTheHoldWithoutGroupHeader) {
    Start(UdpManagerParams{});
    ASSERT_TRUE(connection->Send(0, "abc", 3));
    EXPECT_FALSE(Next(30));
    clock.Advance(49);
    EXPECT_FALSE(Next(30));
    // Due once the hold is over (services run 5 ms after the computed wait).
    clock.Advance(6);
    auto datagram = Next();
    ASSERT_TRUE(datagram);
    EXPECT_EQ(*datagram, Text("abc"));
}

TEST_F(RawServerTest, TwoSendsInOneTickShareOneBatch) {
    Start(UdpManagerParams{});
    ASSERT_TRUE(connection->Send(0, "abc", 3));
    const uint8_t escaped[] = {0x00, 0x09};
    ASSERT_TRUE(connection->Send(0, escaped, 2));
    clock.Advance(50);
    auto datagram = Next();
    ASSERT_TRUE(datagram);
    EXPECT_EQ(*datagram, (Bytes{0x00, 3, 3, 'a', 'b', 'c', 3, 0x00, 0x00, 0x09}));
    EXPECT_FALSE(Next(30));
}

TEST_F(RawServerTest, UnbatchedChannelsAndOrderedPrefix) {
    Start(UdpManagerParams{});
    ASSERT_TRUE(connection->Send(1, "x", 1));
    auto alone = Next();
    ASSERT_TRUE(alone);
    EXPECT_EQ(*alone, Text("x"));
    ASSERT_TRUE(connection->Send(3, "y", 1));
    ASSERT_TRUE(connection->Send(3, "z", 1));
    auto first = Next();
    auto second = Next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, (Bytes{0x00, 27, 0, 1, 'y'}));
    EXPECT_EQ(*second, (Bytes{0x00, 27, 0, 2, 'z'}));
    EXPECT_FALSE(connection->Send(8, "w", 1));
    EXPECT_FALSE(connection->Send(0, "w", 0));
}

TEST_F(RawServerTest, BatchOfMaximumSizeIsFlushedAtOnce) {
    Start(UdpManagerParams{});
    // 512 / (1 + 100) pieces fit; the sixth overflows the room and flushes.
    Bytes piece(100, 'q');
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(connection->Send(0, piece.data(), 100));
    }
    auto datagram = Next();
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->size(), 2u + 5u * 101u);
    EXPECT_EQ((*datagram)[1], UdpPacketFormat::kBatch);
}

TEST_F(RawServerTest, OrderedChannelDropsStaleAndAcceptsTheWindow) {
    Start(UdpManagerParams{});
    auto ordered = [](uint16_t sequence, uint8_t value) {
        Bytes b = {0x00, 27, 0, 0, value};
        UdpPacketFormat::Put16(b.data() + 2, sequence);
        return b;
    };
    struct Case {
        uint16_t sequence;
        bool delivered;
    };
    const Case cases[] = {
        {1, true},                                      // first after 0
        {1, false},                                     // same as the last: 65536 apart
        {static_cast<uint16_t>(1 + 29999), true},       // at the window's edge
        {static_cast<uint16_t>(30000 + 30000), false},  // one past it
        {30000, false},                                 // older
    };
    uint8_t value = 1;
    for (const Case& c : cases) {
        const size_t before = handler.packets.size();
        Deliver(ordered(c.sequence, value));
        EXPECT_EQ(handler.packets.size() - before, c.delivered ? 1u : 0u) << c.sequence;
        ++value;
    }
    UdpConnectionStatistics stats;
    connection->GetStats(&stats);
    EXPECT_EQ(stats.staleOrderedDropped, 3u);
    // Type 26 keeps its own count.
    Deliver(Bytes{0x00, 26, 0, 1, 'k'});
    EXPECT_EQ(handler.packets.back(), Text("k"));
}

TEST_F(RawServerTest, ReceivedPacketsAreTakenApart) {
    Start(UdpManagerParams{});
    Deliver(Text("plain"));
    Deliver(Bytes{0x00, 0x00, 0x00, 0x05});                     // escaped: arrives as 00 00 05
    Deliver(Bytes{0x00, 3, 2, 'h', 'i', 3, 0x00, 0x00, 0x01});  // batch
    Deliver(Bytes{0x00, 25, 2, 'y', 'o', 0xFF, 0x00, 0x02, 'o', 'k'});  // group, 3-byte length
    Deliver(Bytes{0x00, 4});
    Deliver(Bytes{0x00, 6});
    Send(Bytes{0x00, 28});  // dropped by the manager before the connection sees it
    Deliver(Bytes{0x00, 30, 1});
    Deliver(Bytes{0x00, 99, 1, 2});
    const std::vector<Bytes> expected = {Text("plain"), {0x00, 0x00, 0x05}, Text("hi"),
                                         {0x00, 0x01},  Text("yo"),         Text("ok")};
    EXPECT_EQ(handler.packets, expected);
    EXPECT_TRUE(handler.corruptReasons.empty());
}

TEST_F(RawServerTest, MalformedPacketsAreReportedNotRead) {
    Start(UdpManagerParams{});
    struct Case {
        Bytes datagram;
        int reason;
    };
    const Case cases[] = {
        {{0x00, 25, 5, 'a', 'b'}, 1},  // group item runs past the end
        {{0x00, 25, 0xFF, 0x01}, 1},   // compact length cut short
        {{0x00, 25, 0xFF, 0xFF, 0xFF, 0}, 1},
        {{0x00, 3, 2, 'a', 9, 'b'}, 1},  // batch piece runs past the end
        {{0x00, 3, 1, 0x00}, 3},         // a piece shorter than its type bytes
        {{0x00, 9, 0, 1}, 2},            // reliable packet of 4 bytes
    };
    for (const Case& c : cases) {
        handler.corruptReasons.clear();
        Deliver(c.datagram);
        ASSERT_EQ(handler.corruptReasons.size(), 1u) << int(c.datagram[2]);
        EXPECT_EQ(handler.corruptReasons[0], c.reason);
    }
    // Group items before a bad one are still handled.
    handler.packets.clear();
    Deliver(Bytes{0x00, 25, 1, 'z', 7, 'x'});
    EXPECT_EQ(handler.packets, (std::vector<Bytes>{Text("z")}));
    // Short control packets are dropped without effect.
    Deliver(Bytes{0x00, 5, 1});
    Deliver(Bytes{0x00, 7, 1, 2});
    Deliver(Bytes{0x00, 8});
    Deliver(Bytes{0x00, 1, 0, 0});
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusConnected);
    // Deeply nested groups are refused.
    Bytes nested = Text("n");
    for (int i = 0; i < 20; ++i) {
        Bytes outer = {0x00, 25, static_cast<uint8_t>(nested.size())};
        outer.insert(outer.end(), nested.begin(), nested.end());
        nested = outer;
        if (nested.size() > 250) {
            break;
        }
    }
    handler.packets.clear();
    Deliver(nested);
    EXPECT_TRUE(handler.packets.empty());
}

TEST_F(RawServerTest, ChecksumFooterIsWrittenAndTested) {
    Start(UdpManagerParams{}, {}, true, 2);
    ASSERT_TRUE(connection->Send(1, "abc", 3));
    auto datagram = Next();
    ASSERT_TRUE(datagram);
    ASSERT_EQ(datagram->size(), 5u);
    const uint32_t crc = UdpPacketFormat::ChecksumOf(datagram->data(), 3, seed);
    EXPECT_EQ((*datagram)[3], (crc >> 8) & 0xFF);
    EXPECT_EQ((*datagram)[4], crc & 0xFF);

    Bytes good = Text("hey");
    const uint32_t goodCrc = UdpPacketFormat::ChecksumOf(good.data(), 3, seed);
    good.push_back(static_cast<uint8_t>(goodCrc >> 8));
    good.push_back(static_cast<uint8_t>(goodCrc));
    Deliver(good);
    ASSERT_EQ(handler.packets.size(), 1u);
    EXPECT_EQ(handler.packets[0], Text("hey"));
    good[1] ^= 1;
    Deliver(good);
    EXPECT_EQ(handler.packets.size(), 1u);
    EXPECT_EQ(handler.crcRejects, 1);
    Deliver(Bytes{0x41});
    EXPECT_EQ(handler.corruptReasons, (std::vector<int>{6}));
}

TEST_F(RawServerTest, DisconnectSendsOneTerminateWithTheFirstReason) {
    Start(UdpManagerParams{});
    connection->InternalDisconnect(200, DisconnectApplication);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnectPending);
    connection->InternalDisconnect(200, DisconnectTimeout);  // changes nothing while pending
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnectPending);
    // Nothing reliable is queued, so the next service ends it.
    auto terminate = Next();
    ASSERT_TRUE(terminate);
    ASSERT_EQ(terminate->size(), 8u);
    EXPECT_EQ((*terminate)[1], UdpPacketFormat::kTerminate);
    EXPECT_EQ(UdpPacketFormat::Get32(terminate->data() + 2), connection->GetConnectCode());
    EXPECT_EQ(UdpPacketFormat::Get16(terminate->data() + 6), DisconnectApplication);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    connection->InternalDisconnect(0, DisconnectOtherSide);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectApplication);
    EXPECT_FALSE(Next(50));
    EXPECT_EQ(handler.terminations, 1);
    EXPECT_FALSE(connection->Send(0, "a", 1));
    EXPECT_EQ(manager->GetConnectionCount(), 0);
}

TEST_F(RawServerTest, PeerTerminateEndsSilently) {
    Start(UdpManagerParams{});
    Bytes other = {0x00, 5, 0, 0, 0, 0, 0, 6};
    UdpPacketFormat::Put32(other.data() + 2, connection->GetConnectCode() ^ 1);
    Deliver(other);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusConnected);
    Bytes own = other;
    UdpPacketFormat::Put32(own.data() + 2, connection->GetConnectCode());
    Deliver(own);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectOtherSide);
    EXPECT_EQ(connection->GetPeerDisconnectReason(), DisconnectApplication);
    EXPECT_FALSE(Next(50));  // no terminate in answer
}

TEST_F(RawServerTest, SilenceEndsTheConnectionWithTheTimeoutReason) {
    UdpManagerParams params;
    params.silenceTimeoutMs = 1000;
    Start(params);
    clock.Advance(600);
    Deliver(Bytes{0x00, 6});  // refreshes the receive time
    clock.Advance(999);
    Step();
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusConnected);
    clock.Advance(6);
    udptest::PumpUntil(
        [&] { Step(); },
        [&] { return connection->GetStatus() == UdpConnection::StatusDisconnected; });
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectTimeout);
    EXPECT_EQ(handler.terminations, 1);
}

TEST_F(RawServerTest, KeepAliveFollowsQuietSending) {
    UdpManagerParams params;
    params.keepAliveIntervalMs = 1000;
    Start(params);
    clock.Advance(999);
    EXPECT_FALSE(Next(30));
    clock.Advance(6);
    auto keepAlive = Next();
    ASSERT_TRUE(keepAlive);
    EXPECT_EQ(*keepAlive, (Bytes{0x00, 6}));
}

TEST_F(RawServerTest, NotConnectedIsAnsweredWithRemapsThenEnds) {
    Start(UdpManagerParams{});
    Send(Bytes{0x00, 29});
    auto remap = Next();
    ASSERT_TRUE(remap);
    ASSERT_EQ(remap->size(), 10u);
    EXPECT_EQ((*remap)[1], UdpPacketFormat::kAddressRemap);
    EXPECT_EQ(UdpPacketFormat::Get32(remap->data() + 2), connection->GetConnectCode());
    EXPECT_EQ(UdpPacketFormat::Get32(remap->data() + 6), seed);
    clock.Advance(4999);
    Send(Bytes{0x00, 29});
    ASSERT_TRUE(Next());
    clock.Advance(1);
    Deliver(Bytes{0x00, 29});
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectUnreachableConnection);
}

TEST_F(RawServerTest, CrossedConnectRequestsAreAnsweredWithTerminate) {
    Start(UdpManagerParams{}, {}, false);
    const uint32_t code = connection->GetConnectCode();
    for (auto [requestCode, reason] :
         {std::pair<uint32_t, int>{code, 12}, std::pair<uint32_t, int>{code + 1, 11}}) {
        Send(udptest::ConnectRequest(requestCode));
        std::optional<Bytes> reply;
        do {
            reply = Next();
            ASSERT_TRUE(reply);
        } while ((*reply)[1] == UdpPacketFormat::kConnectRequest);
        ASSERT_EQ(reply->size(), 8u);
        EXPECT_EQ((*reply)[1], UdpPacketFormat::kTerminate);
        EXPECT_EQ(UdpPacketFormat::Get16(reply->data() + 6), reason);
    }
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusNegotiating);
}

TEST_F(RawServerTest, ConnectRequestsRepeatUntilTheTimeout) {
    UdpManagerParams params;
    params.connectRetryMs = 500;
    params.tickSource = clock.Source();
    params.closeLingerMs = 0;
    manager = new UdpManager(params);
    connection = manager->EstablishConnection("127.0.0.1", peer.Port(), 1200);
    ASSERT_NE(connection, nullptr);
    connection->SetHandler(&handler);
    ASSERT_TRUE(Next());
    EXPECT_FALSE(Next(30));
    clock.Advance(506);
    ASSERT_TRUE(Next());
    clock.Advance(701);
    udptest::PumpUntil(
        [&] { Step(); },
        [&] { return connection->GetStatus() == UdpConnection::StatusDisconnected; });
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectConnectFailed);
    EXPECT_EQ(handler.terminations, 1);
}

TEST(UdpConnectionIcmpTest, PortUnreachableEndsTheConnectionAfterTheGrace) {
    for (int grace : {0, 100}) {
        udptest::TestClock clock;
        UdpManagerParams params = udptest::TestParams(clock);
        params.honourIcmpErrorsWhileConnecting = true;
        params.icmpGraceMs = grace;
        params.connectRetryMs = 10;
        udptest::ManagerRef manager(params);
        uint16_t closedPort;
        {
            udptest::RawPeer gone;
            closedPort = gone.Port();
        }
        UdpConnection* connection = manager->EstablishConnection("127.0.0.1", closedPort);
        ASSERT_NE(connection, nullptr);
        udptest::RecordingHandler handler;
        connection->SetHandler(&handler);
        const uint64_t start = manager->Now();
        udptest::PumpUntil(
            [&] {
                clock.Advance(10);
                manager->GiveTime(5, true);
            },
            [&] { return connection->GetStatus() == UdpConnection::StatusDisconnected; });
        EXPECT_EQ(connection->GetDisconnectReason(), DisconnectIcmpError);
        EXPECT_GE(manager->Now() - start, static_cast<uint64_t>(grace)) << grace;
        EXPECT_NE(std::find(handler.logs.begin(), handler.logs.end(),
                            "Disconnect due to ICMP port unreachable"),
                  handler.logs.end());
        connection->Release();
    }
}

TEST_F(RawServerTest, SimulatedBandwidthPacesOutgoingDatagrams) {
    UdpManagerParams params;
    params.simOutBytesPerSec = 1000;
    params.simOutQueueLimit = 250;
    Start(params);
    // Three 100-byte datagrams: the third goes over the queue limit and is dropped.
    Bytes payload(100, 0x51);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection->Send(1, payload.data(), 100));
    }
    clock.Advance(14);       // the 14-byte connect request's share of the rate
    EXPECT_TRUE(Next());     // the head leaves
    EXPECT_FALSE(Next(30));  // the next one waits 100 ms
    clock.Advance(100);
    EXPECT_TRUE(Next());
    clock.Advance(100);
    EXPECT_FALSE(Next(30));
}

}  // namespace
