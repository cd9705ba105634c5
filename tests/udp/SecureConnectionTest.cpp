/*
 * Runs enciphered connections between two managers over loopback, with a relay between them that
 * records, drops, alters and injects datagrams. SecurePair builds both ends; a test calls Connect
 * first, then sends, and judges the result by the packets delivered, the datagrams captured and
 * the count of refused records. Time comes from a shared test clock that stands still while the
 * pair is stepped, so tests about timeouts move it themselves. The last test leaves the relay out
 * and speaks to the server from raw sockets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "udp/EncryptedSession.h"
#include "udp/UdpRelay.h"
#include "udp/UdpTestSupport.h"

namespace {

using udptest::Bytes;

// Records are told from other datagrams by a nonzero first byte: the handshake records counted
// below start with 0x32, the data records with 0x46.
bool IsRecord(const Bytes& d) {
    return !d.empty() && d[0] != 0;
}
// The size check leaves at least four bytes, so the size() - 4 taken below for the ciphertext
// length cannot wrap.
bool IsDataRecord(const Bytes& d) {
    return d.size() > 3 && d[0] == 0x46;
}

// A client and an accepting server with enciphered sessions, talking through a
// relay.
struct SecurePair {
    // ServerParams runs while the object is still being built, so it may touch just the members
    // declared before server: clock and acceptor.
    explicit SecurePair(uint16_t rekeyExponent = 0)
        : server(ServerParams(rekeyExponent)),
          relay(server->GetLocalPort()),
          client(udptest::TestParams(clock)) {
        connection = client->EstablishSecureConnection("127.0.0.1", relay.Port(), 0);
        connection->SetHandler(&clientHandler);
    }
    // The body runs before the members are destroyed, so both ends' connection references are
    // given back while the managers still exist.
    ~SecurePair() {
        acceptor.ReleaseAll();
        if (connection != nullptr) {
            connection->Release();
        }
    }

    UdpManagerParams ServerParams(uint16_t rekeyExponent) {
        UdpManagerParams params = udptest::TestParams(clock);
        params.handler = &acceptor;
        params.secureSession = true;
        params.rekeyExponent = rekeyExponent;
        // Asked for together with a session, yet the agreed datagram size is expected to shrink by
        // the session overhead alone.
        params.checksumBytes = 2;
        return params;
    }

    // One call carries a datagram from client to server and the answer back: each manager's output
    // is pumped through the relay before the other end is served, and the client is served again
    // last to read the reply.
    void Step() {
        client->GiveTime(1, true);
        relay.Pump();
        server->GiveTime(1, true);
        relay.Pump();
        client->GiveTime(1, true);
    }
    bool PumpUntil(const std::function<bool()>& done, int realMs = 3000) {
        return udptest::PumpUntil([this] { Step(); }, done, realMs);
    }
    // Null until the server has accepted a connection, so Connect tests it before asking for the
    // status.
    UdpConnection* Accepted() const {
        return acceptor.accepted.empty() ? nullptr : acceptor.accepted.front();
    }
    // Connects both ends: the accepting end completes on the first data record.
    bool Connect() {
        if (!PumpUntil(
                [this] { return connection->GetStatus() == UdpConnection::StatusConnected; })) {
            return false;
        }
        // This packet stays in the acceptor's list, so the tests count from one: a further message
        // on channel 1 makes 2 packets, 40 more make 41.
        connection->Send(1, "hello", 5);
        return PumpUntil([this] {
            return Accepted() != nullptr &&
                   Accepted()->GetStatus() == UdpConnection::StatusConnected &&
                   !acceptor.handler.packets.empty();
        });
    }
    // Records the session refuses are counted in checksumRejects, which the tampering and replay
    // tests wait on.
    uint64_t Rejects(UdpConnection* c) {
        UdpConnectionStatistics stats;
        c->GetStats(&stats);
        return stats.checksumRejects;
    }

    // The declaration order matters, since members are built from top to bottom: the server's
    // parameters use clock and acceptor, and the relay needs the port of a server that already
    // exists.
    udptest::TestClock clock;
    udptest::AcceptingHandler acceptor;
    udptest::ManagerRef server;
    udptest::UdpRelay relay;
    udptest::ManagerRef client;
    udptest::RecordingHandler clientHandler;
    UdpConnection* connection = nullptr;
};

}  // namespace

TEST(SecureConnectionTest, BothEndsConnectThroughTheSession) {
    SecurePair pair;
    ASSERT_TRUE(pair.Connect());
    EXPECT_EQ(pair.acceptor.handler.packets.front(), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(pair.clientHandler.completes, 1);

    // The first record is the client hello; the handshake records follow.
    std::vector<size_t> records;
    for (const auto& c : pair.relay.captured) {
        if (IsRecord(c.bytes) && c.bytes[0] == 0x32) {
            records.push_back(c.bytes.size());
        }
    }
    // Stops the test before the indexing below could run past the end; further handshake records
    // are allowed.
    ASSERT_GE(records.size(), 4u);
    // Captures from both directions are in one list, so the order is that of the exchange: 73
    // bytes is the client's hello, 49 the server's. The lost-hello test recognises the two by
    // these sizes.
    EXPECT_EQ(records[0], 73u);
    EXPECT_EQ(records[1], 49u);
    EXPECT_EQ(records[2], 36u);
    EXPECT_EQ(records[3], 17u);
    // Both ends lose the session overhead from the agreed datagram size.
    EXPECT_EQ(pair.connection->GetMaxDatagram(), 512 - EncryptedSession::Overhead());
    EXPECT_EQ(pair.Accepted()->GetMaxDatagram(), 512 - EncryptedSession::Overhead());
}

TEST(SecureConnectionTest, SmallPayloadsLeaveAsWholeCipherBlocks) {
    SecurePair pair;
    ASSERT_TRUE(pair.Connect());
    // Marks where the captures of the handshake and the first message end, so that they are left
    // out of the sizes below.
    const size_t before = pair.relay.captured.size();
    ASSERT_TRUE(pair.connection->Send(1, "1234567", 7));
    ASSERT_TRUE(pair.Accepted()->Send(1, "abcdefgh", 8));
    ASSERT_TRUE(pair.PumpUntil([&] {
        return pair.acceptor.handler.packets.size() == 2 && pair.clientHandler.packets.size() == 1;
    }));
    EXPECT_EQ(pair.acceptor.handler.packets.back(), (Bytes{'1', '2', '3', '4', '5', '6', '7'}));
    EXPECT_EQ(pair.clientHandler.packets.back(), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    std::vector<size_t> up, down;
    for (size_t i = before; i < pair.relay.captured.size(); i++) {
        const auto& c = pair.relay.captured[i];
        if (IsDataRecord(c.bytes)) {
            (c.toServer ? up : down).push_back(c.bytes.size() - 4);
        }
    }
    // The ciphertext holds the payload, a 16-byte MAC, the pad and a pad count: 7 + 16 + 0 + 1 =
    // 24, and 8 + 16 + 7 + 1 = 32. One extra byte beside the 7 would already give 32. Comparing
    // whole vectors also demands a single data record each way.
    EXPECT_EQ(up, std::vector<size_t>{24});
    EXPECT_EQ(down, std::vector<size_t>{32});
}

TEST(SecureConnectionTest, FlippedBitIsDroppedAndCountedAndTheLinkStaysUp) {
    SecurePair pair;
    ASSERT_TRUE(pair.Connect());
    bool flipped = false;
    // A filter returns true to pass the datagram on and false to drop it. The datagram comes by
    // reference, so the change made here is what the server receives.
    pair.relay.SetFilter([&](bool toServer, Bytes& d) {
        if (toServer && !flipped && IsDataRecord(d)) {
            d[d.size() - 5] ^= 0x08;
            flipped = true;
        }
        return true;
    });
    pair.connection->Send(1, "first", 5);
    // Waiting for the refusal before the next send keeps the two records apart; the 2 packets
    // expected afterwards are the one from Connect and "second".
    ASSERT_TRUE(pair.PumpUntil([&] { return pair.Rejects(pair.Accepted()) == 1; }));
    pair.connection->Send(1, "second", 6);
    ASSERT_TRUE(pair.PumpUntil([&] { return pair.acceptor.handler.packets.size() == 2; }));
    EXPECT_EQ(pair.acceptor.handler.packets.back(), (Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_EQ(pair.Accepted()->GetStatus(), UdpConnection::StatusConnected);
}

TEST(SecureConnectionTest, OldAndReplayedRecordsAreRejected) {
    SecurePair pair;
    ASSERT_TRUE(pair.Connect());
    // Hold back two records, let 40 more through, then bring the held ones in.
    std::vector<Bytes> held;
    int seen = 0;
    pair.relay.SetFilter([&](bool toServer, Bytes& d) {
        if (toServer && IsDataRecord(d)) {
            seen++;
            // Records count from 1 and payloads from 0, so the tenth record carries 9. After 41
            // sends the first is 41 - 1 = 40 behind the newest and the tenth 41 - 10 = 31.
            if (seen == 1 || seen == 10) {
                held.push_back(d);
                return false;
            }
        }
        return true;
    });
    for (int i = 0; i < 41; i++) {
        const uint8_t payload[2] = {0x7F, static_cast<uint8_t>(i)};
        pair.connection->Send(1, payload, 2);
        // Stepping after each send lets the messages leave one by one, which the record counting
        // in the filter relies on.
        pair.Step();
    }
    ASSERT_TRUE(pair.PumpUntil([&] { return pair.acceptor.handler.packets.size() == 1 + 39; }));
    ASSERT_EQ(held.size(), 2u);
    pair.relay.Inject(true, held[0]);  // 40 below the highest
    ASSERT_TRUE(pair.PumpUntil([&] { return pair.Rejects(pair.Accepted()) == 1; }));
    pair.relay.Inject(true, held[1]);  // 31 below: accepted once
    ASSERT_TRUE(pair.PumpUntil([&] { return pair.acceptor.handler.packets.size() == 41; }));
    EXPECT_EQ(pair.acceptor.handler.packets.back(), (Bytes{0x7F, 9}));
    // The same bytes were accepted a moment ago, so they can be refused just for having been seen:
    // the reject count rises and the packet count stays at 41.
    pair.relay.Inject(true, held[1]);
    ASSERT_TRUE(pair.PumpUntil([&] { return pair.Rejects(pair.Accepted()) == 2; }));
    EXPECT_EQ(pair.acceptor.handler.packets.size(), 41u);
}

TEST(SecureConnectionTest, RekeyingCarriesAThousandRecordsEachWay) {
    SecurePair pair(8);
    ASSERT_TRUE(pair.Connect());
    for (int block = 0; block < 20; block++) {
        for (int i = 0; i < 50; i++) {
            const int n = block * 50 + i;
            const uint8_t payload[3] = {0x55, static_cast<uint8_t>(n >> 8),
                                        static_cast<uint8_t>(n)};
            pair.connection->Send(1, payload, 3);
            pair.Accepted()->Send(1, payload, 3);
        }
        // Waiting after each 50 messages bounds how much is in flight. The server's count is one
        // higher because of the message sent by Connect.
        ASSERT_TRUE(pair.PumpUntil([&] {
            return pair.acceptor.handler.packets.size() == 1 + 50u * (block + 1) &&
                   pair.clientHandler.packets.size() == 50u * (block + 1);
        })) << block;
    }
    // The last n is 19 * 50 + 49 = 999, sent as the bytes 3 and 231.
    EXPECT_EQ(pair.clientHandler.packets.back(), (Bytes{0x55, 999 >> 8, 999 & 0xFF}));
    // No refusals at either end means that sender and receiver changed keys at the same record.
    EXPECT_EQ(pair.Rejects(pair.Accepted()), 0u);
    EXPECT_EQ(pair.Rejects(pair.connection), 0u);
}

TEST(SecureConnectionTest, LostServerHelloIsResentAndTheConnectionCompletes) {
    SecurePair pair;
    int dropped = 0;
    pair.relay.SetFilter([&](bool toServer, Bytes& d) {
        if (!toServer && dropped == 0 && d.size() == 49 && d[0] == 0x32) {
            dropped++;
            return false;
        }
        return true;
    });
    // Let the first server hello be lost, then move the clock on.
    pair.PumpUntil([&] { return dropped == 1; });
    ASSERT_EQ(dropped, 1);
    for (int i = 0; i < 8 && pair.connection->GetStatus() != UdpConnection::StatusConnected; i++) {
        pair.clock.Advance(1000);
        // The condition is never true, so this simply runs both ends for 30 ms of real time after
        // the clock has jumped a second.
        pair.PumpUntil([] { return false; }, 30);
    }
    ASSERT_TRUE(pair.Connect());
    int hellos = 0;
    for (const auto& c : pair.relay.captured) {
        hellos += (c.toServer && c.bytes.size() == 73 && c.bytes[0] == 0x32) ? 1 : 0;
    }
    // The first hello and one repeat: the client sends its hello again when no answer comes, and
    // the exchange completes from there.
    EXPECT_EQ(hellos, 2);
}

namespace {

// A connect request and then silence: the accepting end lets the connection
// go after the negotiation timeout, so half-open requests cannot hold the
// connection limit; the silence timeout of live connections is untouched.
TEST(SecureConnectionTest, HalfOpenConnectionExpiresAfterTheNegotiationTimeout) {
    udptest::TestClock clock;
    udptest::AcceptingHandler acceptor;
    UdpManagerParams params = udptest::TestParams(clock);
    params.handler = &acceptor;
    params.secureSession = true;
    params.connectionLimit = 1;
    params.negotiationTimeoutMs = 500;
    udptest::ManagerRef server(params);
    auto step = [&] { server->GiveTime(1, true); };
    udptest::RawPeer halfOpen;
    halfOpen.SendTo(udptest::ConnectRequest(1), server->GetLocalPort());
    ASSERT_TRUE(halfOpen.Receive(1000, step));  // its confirm
    EXPECT_EQ(server->GetConnectionCount(), 1);
    // The limit is reached: a second requester hears nothing.
    udptest::RawPeer second;
    second.SendTo(udptest::ConnectRequest(2), server->GetLocalPort());
    EXPECT_FALSE(second.Receive(50, step));
    // One tick short of the 500 ms timeout, so the half-open connection must still be there; the
    // next advance takes it well past.
    clock.Advance(499);
    step();
    EXPECT_EQ(server->GetConnectionCount(), 1);
    clock.Advance(1000);
    ASSERT_TRUE(udptest::PumpUntil(step, [&] { return server->GetConnectionCount() == 0; }));
    // The application is not told of a connection that did not finish negotiating.
    EXPECT_TRUE(acceptor.accepted.empty());
    // The earlier request went unanswered, so the second peer asks again, and the confirm shows
    // that the expired connection gave its place back.
    second.SendTo(udptest::ConnectRequest(2), server->GetLocalPort());
    auto confirm = second.Receive(1000, step);
    ASSERT_TRUE(confirm);
    EXPECT_EQ((*confirm)[1], UdpPacketFormat::kConnectConfirm);
}

}  // namespace
