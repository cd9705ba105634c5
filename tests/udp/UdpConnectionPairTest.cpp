// Two managers on loopback: one connects, the other accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "UdpTestSupport.h"
#include "udp/UdpConnection.h"

namespace {

using udptest::Bytes;

// Connect builds both managers and waits for the link, after which a test sends through
// `connection` at the client and `accepted` at the server. What the client receives lands in
// `handler`, what the server receives in `accepting.handler`. Pump drives both ends until a
// condition holds.
class UdpPairTest : public ::testing::Test {
protected:
    void Connect(UdpManagerParams serverParams, UdpManagerParams clientParams = {},
                 bool secure = false) {
        // The handler, clock, linger time and address are set here over whatever the test passed
        // in. Both managers read the same clock, so one Advance moves both ends.
        serverParams.handler = &accepting;
        serverParams.tickSource = clock.Source();
        serverParams.closeLingerMs = 0;
        std::snprintf(serverParams.bindAddress, sizeof(serverParams.bindAddress), "127.0.0.1");
        clientParams.tickSource = clock.Source();
        clientParams.closeLingerMs = 0;
        // The server comes first because the client needs the port it was given.
        server = new UdpManager(serverParams);
        client = new UdpManager(clientParams);
        connection = secure ? client->EstablishSecureConnection("127.0.0.1", server->GetLocalPort())
                            : client->EstablishConnection("127.0.0.1", server->GetLocalPort());
        ASSERT_NE(connection, nullptr);
        connection->SetHandler(&handler);
        if (secure) {
            // The accepting end completes with the first data record.
            ASSERT_TRUE(Pump([&] { return handler.completes == 1; }));
            ASSERT_TRUE(connection->Send(0, "hello", 5));
        }
        ASSERT_TRUE(Pump([&] { return handler.completes == 1 && !accepting.accepted.empty(); }));
        if (secure) {
            ASSERT_TRUE(Pump([&] { return accepting.handler.packets.size() == 1; }));
            EXPECT_EQ(accepting.handler.packets[0], (Bytes{'h', 'e', 'l', 'l', 'o'}));
            // Removes the opening message, so that secure and plain tests alike start counting
            // from an empty list.
            accepting.handler.packets.clear();
        }
        // Taken after the wait has seen an accepted connection. The reference belongs to
        // `accepting`, whose ReleaseAll gives it back, so tests do not release this pointer.
        accepted = accepting.accepted[0];
    }
    // Connections are released before their managers. The pointers keep their old values, so a
    // test that calls this itself must clear them before the fixture calls it again.
    void TearDown() override {
        if (connection != nullptr) {
            connection->Release();
        }
        accepting.ReleaseAll();
        if (client != nullptr) {
            client->Release();
        }
        if (server != nullptr) {
            server->Release();
        }
    }
    // Runs both ends, moving the clock by `stepMs` each round.
    bool Pump(const std::function<bool()>& done, uint32_t stepMs = 10, int realMs = 3000) {
        return udptest::PumpUntil(
            [&] {
                // The clock moves by a fixed step per round however long the round really takes;
                // `realMs` just limits the waiting. The client is served first, so the server can
                // read its datagrams in the same round.
                clock.Advance(stepMs);
                client->GiveTime(5, true);
                server->GiveTime(5, true);
            },
            done, realMs);
    }

    // The clock and handlers are members, so they are still there when TearDown releases the
    // connections and managers that use them.
    udptest::TestClock clock;
    udptest::AcceptingHandler accepting;
    udptest::RecordingHandler handler;
    UdpManager* server = nullptr;
    UdpManager* client = nullptr;
    UdpConnection* connection = nullptr;
    UdpConnection* accepted = nullptr;
};

TEST_F(UdpPairTest, DataFlowsBothWaysOnEveryChannel) {
    Connect(UdpManagerParams{});
    // The leading zero has to come through as ordinary payload on all eight channels.
    const Bytes zeroLead = {0x00, 0x01, 0x02};
    for (int channel = 0; channel < 8; ++channel) {
        const std::string text = "message on channel " + std::to_string(channel);
        ASSERT_TRUE(connection->Send(channel, text.data(), static_cast<int>(text.size())));
        ASSERT_TRUE(accepted->Send(channel, zeroLead.data(), 3));
        // Both directions are delivered before the next channel is tried, so back() is the message
        // just sent, whatever ordering the channel gives.
        const size_t n = static_cast<size_t>(channel) + 1;
        ASSERT_TRUE(Pump([&] {
            return accepting.handler.packets.size() == n && handler.packets.size() == n;
        })) << channel;
        EXPECT_EQ(accepting.handler.packets.back(), Bytes(text.begin(), text.end()));
        EXPECT_EQ(handler.packets.back(), zeroLead);
    }
}

TEST_F(UdpPairTest, LargeSendsMoveToTheReliableChannel) {
    Connect(UdpManagerParams{});
    Bytes big(5000);
    for (size_t i = 0; i < big.size(); ++i) {
        // The pattern repeats after 256 bytes, so pieces that are lost, doubled or joined in the
        // wrong order would normally show in the comparison.
        big[i] = static_cast<uint8_t>(i * 31 + 1);
    }
    ASSERT_TRUE(connection->Send(0, big.data(), static_cast<int>(big.size())));
    ASSERT_TRUE(Pump([&] { return accepting.handler.packets.size() == 1; }));
    EXPECT_EQ(accepting.handler.packets[0], big);
    // The message was sent on channel 0, yet the receiver now has a reliable channel: a payload
    // far above the datagram size went that way and arrived as one packet.
    EXPECT_NE(accepted->GetReliableChannel(0), nullptr);
}

TEST_F(UdpPairTest, FooterAndEncodeStagesAreAgreedAndApplied) {
    struct Case {
        int checksumBytes, stage1, stage2;
    };
    const Case cases[] = {{4, 3, 4}, {1, 4, 0}, {0, 0, 3}, {3, 4, 4}};
    for (const Case& c : cases) {
        // A new link is needed for each case, since the settings are agreed while connecting. In
        // the first round the pointers are still null and there is nothing to release.
        TearDown();
        // Without clearing these, the fixture's own TearDown would release them a second time if
        // Connect stopped early.
        connection = nullptr;
        client = server = nullptr;
        // Connect waits for completes == 1; a count left over from the last case would satisfy
        // that before the new link is up.
        handler = udptest::RecordingHandler{};
        accepting.handler = udptest::RecordingHandler{};
        UdpManagerParams params;
        params.checksumBytes = c.checksumBytes;
        params.encodeStage1 = c.stage1;
        params.encodeStage2 = c.stage2;
        Connect(params);
        // Just the server was given these settings, so finding them at the client shows that they
        // were agreed over the wire.
        EXPECT_EQ(connection->GetChecksumBytes(), c.checksumBytes);
        EXPECT_EQ(connection->GetEncodeStage(1), c.stage1);
        EXPECT_EQ(connection->GetEncodeStage(2), c.stage2);
        Bytes payload(301);
        for (size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<uint8_t>(i + 1);
        }
        // Lengths below, at and just above four bytes, and odd ones such as 301, give the encode
        // stages short inputs and uneven tails. Eight lengths make the 8 packets awaited at each
        // end.
        for (int length : {1, 2, 3, 4, 5, 7, 100, 301}) {
            ASSERT_TRUE(connection->Send(0, payload.data(), length));
            ASSERT_TRUE(accepted->Send(1, payload.data(), length));
        }
        ASSERT_TRUE(Pump(
            [&] { return accepting.handler.packets.size() == 8 && handler.packets.size() == 8; }));
        EXPECT_EQ(accepting.handler.crcRejects + handler.crcRejects, 0);
        EXPECT_TRUE(handler.corruptReasons.empty());
        EXPECT_EQ(handler.packets.back(), payload);
    }
}

TEST_F(UdpPairTest, SecureSessionCarriesEveryDatagram) {
    UdpManagerParams params;
    params.secureSession = true;
    params.rekeyExponent = 3;
    params.checksumBytes = 4;  // no footer while a session exists
    Connect(params, {}, true);
    EXPECT_TRUE(connection->HasSession());
    EXPECT_TRUE(accepted->HasSession());
    // 512 - 29 = 483 bytes. The same size with a 4-byte footer requested shows that the footer
    // takes no room beside the session.
    EXPECT_EQ(connection->GetMaxDatagram(), 512 - 29);
    EXPECT_EQ(accepted->GetMaxDatagram(), 512 - 29);
    // Enough traffic to pass several rekeys.
    Bytes big(2000, 0x5A);
    for (int i = 0; i < 40; ++i) {
        const std::string text = "secret " + std::to_string(i);
        // Even messages go on channel 0 and odd ones on channel 4, so both kinds of traffic share
        // the session while its keys change.
        ASSERT_TRUE(
            connection->Send(i % 2 == 0 ? 0 : 4, text.data(), static_cast<int>(text.size())));
        ASSERT_TRUE(accepted->Send(1, text.data(), static_cast<int>(text.size())));
    }
    // At 483 bytes per datagram, 2000 bytes need at least five. With the 40 texts this makes the
    // 41 packets awaited.
    ASSERT_TRUE(connection->Send(4, big.data(), static_cast<int>(big.size())));
    ASSERT_TRUE(Pump(
        [&] { return accepting.handler.packets.size() == 41 && handler.packets.size() == 40; }));
    EXPECT_EQ(accepting.handler.packets.back(), big);
    EXPECT_EQ(accepting.handler.crcRejects + handler.crcRejects, 0);
}

TEST_F(UdpPairTest, ClockSyncMeasuresRoundTrips) {
    UdpManagerParams params;
    UdpManagerParams clientParams;
    clientParams.clockSyncIntervalMs = 1000;
    Connect(params, clientParams);
    // Pump moves the clock by 10 ms a round, so an interval of 1000 ms takes about a hundred
    // rounds. A negative value means that no sync has happened yet.
    ASSERT_TRUE(Pump([&] {
        UdpConnectionStatistics stats;
        connection->GetStats(&stats);
        return stats.msSinceClockSync >= 0 && stats.msSinceClockSync < 2000000000;
    }));
    UdpConnectionStatistics stats;
    connection->GetStats(&stats);
    // The server answers in the round in which it is asked and the client reads the answer in the
    // next, about 10 ms later; 40 leaves room for a few more rounds.
    EXPECT_LE(stats.lastRoundTrip, 40u);
    EXPECT_GE(stats.syncPeerReceived, 1u);
    // The accepting end saw the request's counts.
    UdpConnectionStatistics peerStats;
    accepted->GetStats(&peerStats);
    EXPECT_GE(peerStats.syncPeerSent, 2u);
    EXPECT_EQ(peerStats.msSinceClockSync, -1);  // its own manager does not sync
}

TEST_F(UdpPairTest, ManagerShutdownTellsThePeer) {
    Connect(UdpManagerParams{});
    // Releasing the manager ends its connections at once, so the checks below need no Pump. The
    // connection object can still be read because the test holds its own reference.
    client->Release();
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectManagerDeleted);
    EXPECT_EQ(handler.terminations, 1);
    // Pump and TearDown both use `client`, which would otherwise point to the released manager.
    // The new one has no part in the disconnect.
    client = new UdpManager([&] {
        UdpManagerParams p;
        p.tickSource = clock.Source();
        p.closeLingerMs = 0;
        return p;
    }());
    ASSERT_TRUE(Pump([&] { return accepted->GetStatus() == UdpConnection::StatusDisconnected; }));
    // The receiving end keeps two reasons: its own, that the other side ended the link, and the
    // one the other side gave.
    EXPECT_EQ(accepted->GetDisconnectReason(), DisconnectOtherSide);
    EXPECT_EQ(accepted->GetPeerDisconnectReason(), DisconnectManagerDeleted);
    EXPECT_EQ(server->GetConnectionCount(), 0);
}

TEST_F(UdpPairTest, LingeringDisconnectFlushesReliableDataFirst) {
    Connect(UdpManagerParams{});
    Bytes big(3000, 0x42);
    ASSERT_TRUE(connection->Send(4, big.data(), static_cast<int>(big.size())));
    // No service pass runs between the send and this call, so the link has to stay up in the
    // pending state until the reliable data is through.
    connection->Disconnect(5000);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnectPending);
    // The server's end closes after the data has arrived: the message is found whole in the checks
    // below.
    ASSERT_TRUE(Pump([&] { return accepted->GetStatus() == UdpConnection::StatusDisconnected; }));
    ASSERT_EQ(accepting.handler.packets.size(), 1u);
    EXPECT_EQ(accepting.handler.packets[0], big);
    EXPECT_EQ(accepted->GetPeerDisconnectReason(), DisconnectApplication);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
}

// What the application sends inside a hold of the manager (a frame step's
// sends) leaves when the hold ends, without a service pass, as one would
// send it: the small reliable messages grouped and the small unreliable
// pieces batched, a few datagrams instead of one per message.
TEST_F(UdpPairTest, SendsInsideAHoldLeaveGroupedWhenItEnds) {
    UdpManagerParams params;
    params.batchHoldMs = 0;
    params.maxDatagramBytes = 496;
    Connect(params, params);
    // Reads the counter without serving the manager, so taking a measurement cannot itself send
    // anything.
    auto datagramsSent = [this] {
        UdpConnectionStatistics stats;
        connection->GetStats(&stats);
        return stats.datagramsSent;
    };
    const uint64_t before = datagramsSent();
    constexpr int kReliable = 40;
    constexpr int kPieces = 5;
    client->HoldSends();
    for (int i = 0; i < kReliable; ++i) {
        const std::string text = "reliable message " + std::to_string(i);
        ASSERT_TRUE(connection->Send(4, text.data(), static_cast<int>(text.size())));
    }
    for (int i = 0; i < kPieces; ++i) {
        const std::string text = "piece " + std::to_string(i);
        ASSERT_TRUE(connection->Send(0, text.data(), static_cast<int>(text.size())));
    }
    EXPECT_EQ(datagramsSent(), before) << "nothing leaves before the hold ends";
    client->ReleaseSends();
    const uint64_t sent = datagramsSent() - before;
    // The 40 reliable texts alone are 10 * 18 + 30 * 19 = 750 bytes, which cannot fit into one
    // datagram of 496.
    EXPECT_GE(sent, 2u);
    EXPECT_LE(sent, 5u) << "45 small sends in " << sent << " datagrams";
    // They arrived without a service pass of the sender; the reliable ones
    // in the order they were sent.
    ASSERT_TRUE(udptest::PumpUntil([&] { server->GiveTime(5, true); },
                                   [&] { return accepting.handler.packets.size() == 45; }, 3000));
    std::vector<std::string> reliable;
    std::vector<std::string> pieces;
    for (const Bytes& packet : accepting.handler.packets) {
        // rfind with position 0 tests just the start of the text. The two kinds are separated
        // because their order relative to each other is not promised.
        const std::string text(packet.begin(), packet.end());
        (text.rfind("piece", 0) == 0 ? pieces : reliable).push_back(text);
    }
    ASSERT_EQ(reliable.size(), static_cast<size_t>(kReliable));
    for (int i = 0; i < kReliable; ++i) {
        EXPECT_EQ(reliable[static_cast<size_t>(i)], "reliable message " + std::to_string(i));
    }
    // The unreliable pieces are counted, but their order is not checked.
    EXPECT_EQ(pieces.size(), static_cast<size_t>(kPieces));
}

// The clock is read once per receive batch and once before the connections
// are served, not for every datagram, acknowledgement and send: the
// datagrams of one pass are handled at one time.
TEST(UdpPassClockTest, AServicePassReadsTheClockOncePerStep) {
    udptest::TestClock clock;
    // The tick source is copied into the manager's parameters; the shared pointer lets those
    // copies and the test use one counter.
    auto reads = std::make_shared<int>(0);
    UdpManagerParams serverParams = udptest::TestParams(clock);
    // Sharing the clock's own tick means that Advance still moves the time this counting source
    // returns.
    const std::shared_ptr<uint32_t> tick = clock.tick;
    serverParams.tickSource = [tick, reads] {
        ++*reads;
        return *tick;
    };
    udptest::AcceptingHandler accepting;
    serverParams.handler = &accepting;
    udptest::RecordingHandler handler;
    UdpManager* server = new UdpManager(serverParams);
    UdpManager* client = new UdpManager(udptest::TestParams(clock));
    UdpConnection* connection = client->EstablishConnection("127.0.0.1", server->GetLocalPort());
    ASSERT_NE(connection, nullptr);
    connection->SetHandler(&handler);
    ASSERT_TRUE(udptest::PumpUntil(
        [&] {
            clock.Advance(10);
            client->GiveTime(5, true);
            server->GiveTime(5, true);
        },
        [&] { return handler.completes == 1 && !accepting.accepted.empty(); }, 3000));
    constexpr int kMessages = 64;
    // The server is not served during this loop, so the messages wait in its socket and a single
    // pass has to read them all.
    for (int i = 0; i < kMessages; ++i) {
        const std::string text = "message " + std::to_string(i);
        ASSERT_TRUE(connection->Send(1, text.data(), static_cast<int>(text.size())));
    }
    *reads = 0;
    (void)server->GiveTime(5, true);
    EXPECT_EQ(accepting.handler.packets.size(), static_cast<size_t>(kMessages));
    // One reading when the pass starts, one per system call that read a
    // batch of datagrams, one before the service: well below one for each.
    EXPECT_LT(*reads, kMessages / 2) << "for " << kMessages << " datagrams in one pass";
    // There is no fixture here, so the test releases by hand, connections before managers.
    connection->Release();
    accepting.ReleaseAll();
    client->Release();
    server->Release();
}

}  // namespace
