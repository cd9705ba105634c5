// Two managers on loopback: one connects, the other accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "UdpTestSupport.h"
#include "udp/UdpConnection.h"

namespace {

using udptest::Bytes;

class UdpPairTest : public ::testing::Test {
protected:
    void Connect(UdpManagerParams serverParams, UdpManagerParams clientParams = {},
                 bool secure = false) {
        serverParams.handler = &accepting;
        serverParams.tickSource = clock.Source();
        serverParams.closeLingerMs = 0;
        std::snprintf(serverParams.bindAddress, sizeof(serverParams.bindAddress), "127.0.0.1");
        clientParams.tickSource = clock.Source();
        clientParams.closeLingerMs = 0;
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
            accepting.handler.packets.clear();
        }
        accepted = accepting.accepted[0];
    }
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
                clock.Advance(stepMs);
                client->GiveTime(5, true);
                server->GiveTime(5, true);
            },
            done, realMs);
    }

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
    const Bytes zeroLead = {0x00, 0x01, 0x02};
    for (int channel = 0; channel < 8; ++channel) {
        const std::string text = "message on channel " + std::to_string(channel);
        ASSERT_TRUE(connection->Send(channel, text.data(), static_cast<int>(text.size())));
        ASSERT_TRUE(accepted->Send(channel, zeroLead.data(), 3));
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
        big[i] = static_cast<uint8_t>(i * 31 + 1);
    }
    ASSERT_TRUE(connection->Send(0, big.data(), static_cast<int>(big.size())));
    ASSERT_TRUE(Pump([&] { return accepting.handler.packets.size() == 1; }));
    EXPECT_EQ(accepting.handler.packets[0], big);
    EXPECT_NE(accepted->GetReliableChannel(0), nullptr);
}

TEST_F(UdpPairTest, FooterAndEncodeStagesAreAgreedAndApplied) {
    struct Case {
        int checksumBytes, stage1, stage2;
    };
    const Case cases[] = {{4, 3, 4}, {1, 4, 0}, {0, 0, 3}, {3, 4, 4}};
    for (const Case& c : cases) {
        TearDown();
        connection = nullptr;
        client = server = nullptr;
        handler = udptest::RecordingHandler{};
        accepting.handler = udptest::RecordingHandler{};
        UdpManagerParams params;
        params.checksumBytes = c.checksumBytes;
        params.encodeStage1 = c.stage1;
        params.encodeStage2 = c.stage2;
        Connect(params);
        EXPECT_EQ(connection->GetChecksumBytes(), c.checksumBytes);
        EXPECT_EQ(connection->GetEncodeStage(1), c.stage1);
        EXPECT_EQ(connection->GetEncodeStage(2), c.stage2);
        Bytes payload(301);
        for (size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<uint8_t>(i + 1);
        }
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
    EXPECT_EQ(connection->GetMaxDatagram(), 512 - 29);
    EXPECT_EQ(accepted->GetMaxDatagram(), 512 - 29);
    // Enough traffic to pass several rekeys.
    Bytes big(2000, 0x5A);
    for (int i = 0; i < 40; ++i) {
        const std::string text = "secret " + std::to_string(i);
        ASSERT_TRUE(
            connection->Send(i % 2 == 0 ? 0 : 4, text.data(), static_cast<int>(text.size())));
        ASSERT_TRUE(accepted->Send(1, text.data(), static_cast<int>(text.size())));
    }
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
    ASSERT_TRUE(Pump([&] {
        UdpConnectionStatistics stats;
        connection->GetStats(&stats);
        return stats.msSinceClockSync >= 0 && stats.msSinceClockSync < 2000000000;
    }));
    UdpConnectionStatistics stats;
    connection->GetStats(&stats);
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
    client->Release();
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectManagerDeleted);
    EXPECT_EQ(handler.terminations, 1);
    client = new UdpManager([&] {
        UdpManagerParams p;
        p.tickSource = clock.Source();
        p.closeLingerMs = 0;
        return p;
    }());
    ASSERT_TRUE(Pump([&] { return accepted->GetStatus() == UdpConnection::StatusDisconnected; }));
    EXPECT_EQ(accepted->GetDisconnectReason(), DisconnectOtherSide);
    EXPECT_EQ(accepted->GetPeerDisconnectReason(), DisconnectManagerDeleted);
    EXPECT_EQ(server->GetConnectionCount(), 0);
}

TEST_F(UdpPairTest, LingeringDisconnectFlushesReliableDataFirst) {
    Connect(UdpManagerParams{});
    Bytes big(3000, 0x42);
    ASSERT_TRUE(connection->Send(4, big.data(), static_cast<int>(big.size())));
    connection->Disconnect(5000);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnectPending);
    ASSERT_TRUE(Pump([&] { return accepted->GetStatus() == UdpConnection::StatusDisconnected; }));
    ASSERT_EQ(accepting.handler.packets.size(), 1u);
    EXPECT_EQ(accepting.handler.packets[0], big);
    EXPECT_EQ(accepted->GetPeerDisconnectReason(), DisconnectApplication);
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
}

}  // namespace
