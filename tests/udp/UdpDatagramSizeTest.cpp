// The agreed datagram size: the accepting end confirms the smaller end's size
// with the session's overhead already taken off, the requesting end takes the
// overhead off its own size only, and a large payload crosses both ways
// without a datagram outgrowing either end's receive buffer.
#include <gtest/gtest.h>

#include <algorithm>

#include "UdpTestSupport.h"
#include "udp/EncryptedSession.h"

namespace {

using udptest::Bytes;

const int kOverhead = EncryptedSession::Overhead();

struct SizeCase {
    int own;
    int peer;
    bool secure;
    int expected;
};

TEST(UdpDatagramSizeTest, OverheadIsTheOneTheAgreedSizesAssume) {
    // 496 - 29 = 467: the value a peer offering 496 expects in its confirm.
    EXPECT_EQ(kOverhead, 29);
}

// A raw peer asks our accepting end for a connection and reads the confirm.
TEST(UdpDatagramSizeTest, AcceptingEndConfirmsTheFinalSize) {
    const SizeCase cases[] = {
        {512, 496, false, 496},
        {496, 512, false, 496},
        {512, 496, true, 496 - kOverhead},
        {496, 512, true, 496 - kOverhead},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " requested " << c.peer
                                        << (c.secure ? " secure" : " plain"));
        udptest::TestClock clock;
        udptest::AcceptingHandler acceptor;
        UdpManagerParams params = udptest::TestParams(clock);
        params.handler = &acceptor;
        params.maxDatagramBytes = c.own;
        params.secureSession = c.secure;
        params.checksumBytes = 2;
        udptest::ManagerRef server(params);
        udptest::RawPeer peer;
        const uint32_t code = 0x0BADCAFE;
        peer.SendTo(udptest::ConnectRequest(code, static_cast<uint32_t>(c.peer)),
                    server->GetLocalPort());
        auto confirm = peer.Receive(2000, [&] { server->GiveTime(5, true); });
        ASSERT_TRUE(confirm);
        ASSERT_EQ(confirm->size(), 21u);
        const Bytes& b = *confirm;
        EXPECT_EQ(b[0], 0x00);
        EXPECT_EQ(b[1], UdpPacketFormat::kConnectConfirm);
        EXPECT_EQ(UdpPacketFormat::Get32(b.data() + 2), code);
        EXPECT_EQ(b[10], 2);  // checksum bytes
        EXPECT_EQ(b[11], 0);
        EXPECT_EQ(b[12], 0);
        EXPECT_EQ(UdpPacketFormat::Get32(b.data() + 13), static_cast<uint32_t>(c.expected));
        EXPECT_EQ(UdpPacketFormat::Get32(b.data() + 17), 2u);
        if (!c.secure) {
            ASSERT_EQ(acceptor.accepted.size(), 1u);
            EXPECT_EQ(acceptor.accepted[0]->GetMaxDatagram(), c.expected);
        }
    }
}

// Our requesting end against a raw peer's confirm.
TEST(UdpDatagramSizeTest, RequestingEndTakesTheOverheadOffItsOwnSizeOnly) {
    const SizeCase cases[] = {
        {512, 496, false, 496},
        {496, 512, false, 496},
        // A peer offering 496 confirms 467; so does a 512 peer to our 496.
        {512, 496 - kOverhead, true, 496 - kOverhead},
        {496, 512 - kOverhead, true, 496 - kOverhead},
        // A confirm larger than our own room is held to our room.
        {512, 512, true, 512 - kOverhead},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " confirmed " << c.peer
                                        << (c.secure ? " secure" : " plain"));
        udptest::TestClock clock;
        UdpManagerParams params = udptest::TestParams(clock);
        params.maxDatagramBytes = c.own;
        udptest::ManagerRef client(params);
        udptest::RawPeer peer;
        UdpConnection* connection =
            c.secure ? client->EstablishSecureConnection("127.0.0.1", peer.Port())
                     : client->EstablishConnection("127.0.0.1", peer.Port());
        ASSERT_NE(connection, nullptr);
        udptest::RecordingHandler handler;
        connection->SetHandler(&handler);
        auto request = peer.Receive(2000, [&] { client->GiveTime(0, false); });
        ASSERT_TRUE(request);
        EXPECT_EQ(UdpPacketFormat::Get32(request->data() + 10), static_cast<uint32_t>(c.own));
        peer.SendTo(udptest::ConnectConfirm(connection->GetConnectCode(), 7, 0, 0, 0,
                                            static_cast<uint32_t>(c.peer)),
                    peer.lastPort);
        udptest::PumpUntil(
            [&] { client->GiveTime(5, true); },
            [&] { return connection->GetStatus() != UdpConnection::StatusNegotiating; });
        EXPECT_EQ(connection->GetStatus(), c.secure ? UdpConnection::StatusNegotiatingSession
                                                    : UdpConnection::StatusConnected);
        EXPECT_EQ(connection->GetMaxDatagram(), c.expected);
        connection->Release();
    }
}

// Two of our ends with different sizes, enciphered: a 16 KiB payload crosses
// whole both ways, and no fragment is ever lost to an oversized datagram
// (which would show as a timeout resend).
TEST(UdpDatagramSizeTest, LargePayloadCrossesBothWaysWithoutTimeoutResends) {
    const int sizes[][2] = {{512, 496}, {496, 512}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << "client " << size[0] << " server " << size[1]);
        udptest::TestClock clock;
        udptest::AcceptingHandler acceptor;
        UdpManagerParams serverParams = udptest::TestParams(clock);
        serverParams.handler = &acceptor;
        serverParams.secureSession = true;
        serverParams.checksumBytes = 2;
        serverParams.maxDatagramBytes = size[1];
        UdpManagerParams clientParams = udptest::TestParams(clock);
        clientParams.maxDatagramBytes = size[0];
        udptest::ManagerRef server(serverParams);
        udptest::ManagerRef client(clientParams);
        UdpConnection* connection =
            client->EstablishSecureConnection("127.0.0.1", server->GetLocalPort());
        ASSERT_NE(connection, nullptr);
        udptest::RecordingHandler handler;
        connection->SetHandler(&handler);
        auto pump = [&](const std::function<bool()>& done) {
            return udptest::PumpUntil(
                [&] {
                    clock.Advance(1);
                    client->GiveTime(1, true);
                    server->GiveTime(1, true);
                },
                done, 5000);
        };
        ASSERT_TRUE(pump([&] { return handler.completes == 1; }));
        Bytes payload(16384);
        for (size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        ASSERT_TRUE(connection->Send(4, payload.data(), static_cast<int>(payload.size())));
        ASSERT_TRUE(pump([&] { return acceptor.handler.packets.size() == 1; }));
        EXPECT_EQ(acceptor.handler.packets[0], payload);
        UdpConnection* accepted = acceptor.accepted.at(0);
        EXPECT_EQ(accepted->GetMaxDatagram(), 496 - kOverhead);
        EXPECT_EQ(connection->GetMaxDatagram(), 496 - kOverhead);
        std::reverse(payload.begin(), payload.end());
        ASSERT_TRUE(accepted->Send(4, payload.data(), static_cast<int>(payload.size())));
        ASSERT_TRUE(pump([&] { return handler.packets.size() == 1; }));
        EXPECT_EQ(handler.packets[0], payload);
        for (UdpConnection* end : {connection, accepted}) {
            UdpConnectionStatistics stats;
            end->GetStats(&stats);
            EXPECT_EQ(stats.timeoutResends, 0u);
            EXPECT_EQ(stats.checksumRejects, 0u);
        }
        EXPECT_EQ(server->GetStats().oversizedDropped + client->GetStats().oversizedDropped, 0u);
        connection->Release();
        acceptor.ReleaseAll();
    }
}

}  // namespace
