#include "udp/UdpManager.h"

#include <gtest/gtest.h>

#include "UdpTestSupport.h"

namespace {

using udptest::Bytes;

TEST(UdpManagerTest, SettingsAreClampedAtConstruction) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    params.maxDatagramBytes = 20000;
    udptest::ManagerRef manager(params);
    EXPECT_EQ(manager->GetParams().maxDatagramBytes, 16384);
    EXPECT_EQ(manager->GetParams().batchMaxBytes, 16384);
    EXPECT_EQ(manager->GetParams().packetPoolBufferBytes, 16384);
    EXPECT_EQ(manager->GetSocketState(), UdpManager::SocketOpen);
    EXPECT_NE(manager->GetLocalPort(), 0);
}

TEST(UdpManagerTest, TableSizesSkipSmallFactors) {
    const std::pair<int, int> cases[] = {{100, 101}, {20, 23}, {8, 9}, {10, 11}, {24, 25}};
    for (auto [requested, size] : cases) {
        EXPECT_EQ(UdpManager::TableSizeFor(requested), size) << requested;
    }
    udptest::TestClock clock;
    udptest::ManagerRef manager(udptest::TestParams(clock));
    EXPECT_EQ(manager->GetAddressTableSize(), 101);
    EXPECT_EQ(manager->GetConnectCodeTableSize(), 23);
}

TEST(UdpManagerTest, PortSpanEndsInBindFailureWhenEveryPortIsTaken) {
    udptest::TestClock clock;
    // Find four consecutive free ports and take them.
    std::vector<std::unique_ptr<platform::net::DatagramSocket>> held;
    uint16_t base = 0;
    for (int attempt = 0; attempt < 50 && held.size() < 4; ++attempt) {
        held.clear();
        platform::net::DatagramSocket probe;
        probe.Open();
        probe.Bind(platform::net::LoopbackAddress(), 0);
        base = probe.LocalPort();
        probe.Close();
        if (base > 65000) {
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_unique<platform::net::DatagramSocket>();
            s->Open();
            if (!s->Bind(platform::net::LoopbackAddress(), static_cast<uint16_t>(base + i))) {
                break;
            }
            held.push_back(std::move(s));
        }
    }
    ASSERT_EQ(held.size(), 4u);
    UdpManagerParams params = udptest::TestParams(clock);
    params.localPort = base;
    params.localPortSpan = 4;
    udptest::ManagerRef manager(params);
    EXPECT_EQ(manager->GetSocketState(), UdpManager::SocketBindFailed);
    held.pop_back();  // one port frees up
    udptest::ManagerRef second(params);
    EXPECT_EQ(second->GetSocketState(), UdpManager::SocketOpen);
    EXPECT_EQ(second->GetLocalPort(), base + 3);
}

TEST(UdpManagerTest, ConnectRequestGetsTheConfirm) {
    udptest::TestClock clock;
    udptest::AcceptingHandler accepting;
    UdpManagerParams params = udptest::TestParams(clock);
    params.handler = &accepting;
    params.checksumBytes = 2;
    params.encodeStage1 = UdpPacketFormat::EncodeXorChain;
    params.maxDatagramBytes = 1000;
    udptest::ManagerRef manager(params);
    udptest::RawPeer peer;
    peer.SendTo(udptest::ConnectRequest(0xCAFEBABE, 600), manager->GetLocalPort());
    auto confirm = peer.Receive(1000, [&] { manager->GiveTime(10, true); });
    ASSERT_TRUE(confirm);
    ASSERT_EQ(confirm->size(), 21u);
    EXPECT_EQ((*confirm)[0], 0x00);
    EXPECT_EQ((*confirm)[1], UdpPacketFormat::kConnectConfirm);
    EXPECT_EQ(UdpPacketFormat::Get32(confirm->data() + 2), 0xCAFEBABEu);
    ASSERT_EQ(accepting.accepted.size(), 1u);
    EXPECT_EQ(UdpPacketFormat::Get32(confirm->data() + 6),
              accepting.accepted[0]->GetChecksumSeed());
    EXPECT_EQ((*confirm)[10], 2);
    EXPECT_EQ((*confirm)[11], UdpPacketFormat::EncodeXorChain);
    EXPECT_EQ((*confirm)[12], 0);
    EXPECT_EQ(UdpPacketFormat::Get32(confirm->data() + 13), 600u);  // the smaller size
    EXPECT_EQ(UdpPacketFormat::Get32(confirm->data() + 17), 2u);
    EXPECT_EQ(manager->GetConnectionCount(), 1);
    EXPECT_EQ(accepting.accepted[0]->GetPeerProtocol(), 2u);
}

TEST(UdpManagerTest, RefusedConnectionIsTerminated) {
    udptest::TestClock clock;
    udptest::AcceptingHandler accepting;
    accepting.accept = false;
    UdpManagerParams params = udptest::TestParams(clock);
    params.handler = &accepting;
    udptest::ManagerRef manager(params);
    udptest::RawPeer peer;
    peer.SendTo(udptest::ConnectRequest(77), manager->GetLocalPort());
    auto step = [&] { manager->GiveTime(10, true); };
    auto confirm = peer.Receive(1000, step);
    ASSERT_TRUE(confirm);
    EXPECT_EQ((*confirm)[1], UdpPacketFormat::kConnectConfirm);
    auto terminate = peer.Receive(1000, step);
    ASSERT_TRUE(terminate);
    ASSERT_EQ(terminate->size(), 8u);
    EXPECT_EQ((*terminate)[1], UdpPacketFormat::kTerminate);
    EXPECT_EQ(UdpPacketFormat::Get32(terminate->data() + 2), 77u);
    EXPECT_EQ(UdpPacketFormat::Get16(terminate->data() + 6), DisconnectRefused);
    EXPECT_EQ(manager->GetConnectionCount(), 0);
}

TEST(UdpManagerTest, UnknownSendersGetOnlyWhatIsAllowed) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);  // no handler: requests ignored
    udptest::ManagerRef manager(params);
    udptest::RawPeer peer;
    auto step = [&] { manager->GiveTime(10, true); };
    struct Case {
        Bytes datagram;
        bool answered;
    };
    const Case cases[] = {
        {{0x41, 0x42}, true},                             // application data
        {{0x00, UdpPacketFormat::kKeepAlive}, true},      // any other transport packet
        {udptest::ConnectRequest(5), false},              // no handler
        {{0x00, UdpPacketFormat::kNotConnected}, false},  // never answered
        {{0x00, UdpPacketFormat::kTerminate, 0, 0, 0, 1}, false},
        {{0x00, UdpPacketFormat::kPortProbe}, false},
        {{0x00, UdpPacketFormat::kAddressRemap, 0, 0, 0, 1, 0, 0, 0, 2}, false},
    };
    for (const Case& c : cases) {
        peer.SendTo(c.datagram, manager->GetLocalPort());
        auto reply = peer.Receive(c.answered ? 1000 : 100, step);
        if (c.answered) {
            ASSERT_TRUE(reply);
            EXPECT_EQ(*reply, (Bytes{0x00, UdpPacketFormat::kNotConnected}));
        } else {
            EXPECT_FALSE(reply) << int(c.datagram[1]);
        }
    }
    EXPECT_EQ(manager->GetConnectionCount(), 0);
}

TEST(UdpManagerTest, OversizedDatagramsAreDropped) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    params.maxDatagramBytes = 200;
    udptest::ManagerRef manager(params);
    udptest::RawPeer peer;
    peer.SendTo(Bytes(300, 0x41), manager->GetLocalPort());
    peer.SendTo(Bytes(10, 0x41), manager->GetLocalPort());
    auto reply = peer.Receive(1000, [&] { manager->GiveTime(10, true); });
    ASSERT_TRUE(reply);  // only the small one is answered
    EXPECT_FALSE(peer.Receive(100, [&] { manager->GiveTime(10, true); }));
    EXPECT_EQ(manager->GetStats().oversizedDropped, 1u);
}

TEST(UdpManagerTest, EstablishConnectionRefusesDuplicatesLimitsAndBadNames) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    params.connectionLimit = 2;
    udptest::ManagerRef manager(params);
    udptest::RawPeer peer;
    UdpConnection* a = manager->EstablishConnection("127.0.0.1", peer.Port());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager->EstablishConnection("127.0.0.1", peer.Port()), nullptr);
    EXPECT_EQ(manager->EstablishConnection("no.such.host.invalid", 5000), nullptr);
    UdpConnection* b = manager->EstablishConnection("localhost", peer.Port() + 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(manager->EstablishConnection("127.0.0.1", peer.Port() + 2), nullptr);  // limit
    // The first connect request leaves at once.
    auto request = peer.Receive(1000);
    ASSERT_TRUE(request);
    ASSERT_EQ(request->size(), 14u);
    EXPECT_EQ((*request)[1], UdpPacketFormat::kConnectRequest);
    EXPECT_EQ(UdpPacketFormat::Get32(request->data() + 2), 2u);
    EXPECT_EQ(UdpPacketFormat::Get32(request->data() + 6), a->GetConnectCode());
    EXPECT_EQ(UdpPacketFormat::Get32(request->data() + 10), 512u);
    a->Release();
    b->Release();
}

TEST(UdpManagerTest, AddressRemapMovesAConnectionOnlyWithCodeAndSeed) {
    udptest::TestClock clock;
    udptest::AcceptingHandler accepting;
    UdpManagerParams params = udptest::TestParams(clock);
    params.handler = &accepting;
    udptest::ManagerRef manager(params);
    auto step = [&] { manager->GiveTime(10, true); };
    udptest::RawPeer first;
    first.SendTo(udptest::ConnectRequest(0x1234), manager->GetLocalPort());
    auto confirm = first.Receive(1000, step);
    ASSERT_TRUE(confirm);
    const uint32_t seed = UdpPacketFormat::Get32(confirm->data() + 6);
    ASSERT_EQ(accepting.accepted.size(), 1u);
    UdpConnection* connection = accepting.accepted[0];

    udptest::RawPeer moved;
    auto remap = [](uint32_t code, uint32_t s) {
        Bytes b(10);
        b[1] = UdpPacketFormat::kAddressRemap;
        UdpPacketFormat::Put32(b.data() + 2, code);
        UdpPacketFormat::Put32(b.data() + 6, s);
        return b;
    };
    // Wrong seed, then wrong code: nothing moves and nothing is answered.
    for (const Bytes& bad : {remap(0x1234, seed ^ 1), remap(0x1235, seed)}) {
        moved.SendTo(bad, manager->GetLocalPort());
        EXPECT_FALSE(moved.Receive(50, step));
        EXPECT_EQ(connection->GetRemotePort(), first.Port());
    }
    moved.SendTo(remap(0x1234, seed), manager->GetLocalPort());
    udptest::PumpUntil(step, [&] { return connection->GetRemotePort() == moved.Port(); });
    EXPECT_EQ(connection->GetRemotePort(), moved.Port());
    moved.SendTo(Bytes{'h', 'i'}, manager->GetLocalPort());
    udptest::PumpUntil(step, [&] { return !accepting.handler.packets.empty(); });
    ASSERT_EQ(accepting.handler.packets.size(), 1u);
    EXPECT_EQ(accepting.handler.packets[0], (Bytes{'h', 'i'}));
    // The old address is now unknown.
    first.SendTo(Bytes{'x'}, manager->GetLocalPort());
    auto reply = first.Receive(1000, step);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (Bytes{0x00, UdpPacketFormat::kNotConnected}));
}

TEST(UdpManagerTest, ClockCountsTickWraps) {
    auto tick = std::make_shared<uint32_t>(0xFFFFFFF0u);
    UdpManagerParams params;
    params.closeLingerMs = 0;
    params.tickSource = [tick] { return *tick; };
    udptest::ManagerRef manager(params);
    EXPECT_EQ(manager->Now(), 0xFFFFFFF0ull);
    *tick = 5;
    EXPECT_EQ(manager->Now(), 0x100000005ull);
}

TEST(UdpManagerTest, RandomWordsUseAllBits) {
    uint32_t seen = 0;
    for (int i = 0; i < 64; ++i) {
        seen |= UdpManager::RandomWord();
    }
    EXPECT_EQ(seen & 0x80008000u, 0x80008000u);
}

// Wait sleeps in the socket until something arrives; with nothing due and
// nothing waiting it comes back empty-handed.
TEST(UdpManagerWaitTest, WakesForADatagramAndNotOtherwise) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    udptest::ManagerRef manager(params);
    EXPECT_FALSE(manager->Wait(0));
    udptest::RawPeer peer;
    peer.SendTo({0x00, UdpPacketFormat::kNotConnected}, manager->GetLocalPort());
    EXPECT_TRUE(manager->Wait(10000));
    EXPECT_TRUE(manager->GiveTime(5, true));
    EXPECT_FALSE(manager->Wait(0));
}

// Datagrams are read in batches.  When GiveTime's time runs out inside a
// batch, the rest waits in the manager, not in the socket: Wait still says
// there is something to read, and the next GiveTime takes it in order.
TEST(UdpManagerWaitTest, DatagramsLeftInABatchCountAsWaiting) {
    auto tick = std::make_shared<uint32_t>(100000);
    UdpManagerParams params;
    params.tickSource = [tick] { return ++*tick; };  // every reading a millisecond later
    params.closeLingerMs = 0;
    std::snprintf(params.bindAddress, sizeof(params.bindAddress), "127.0.0.1");
    udptest::ManagerRef manager(params);
    udptest::RawPeer peer;
    for (int i = 0; i < 3; ++i) {
        peer.SendTo({0x00, UdpPacketFormat::kNotConnected}, manager->GetLocalPort());
    }
    ASSERT_TRUE(manager->Wait(10000));
    for (int i = 0; i < 100 && manager->GetStats().datagramsReceived < 3; ++i) {
        manager->Wait(10);
        ASSERT_TRUE(manager->GiveTime(1, false));  // one datagram per call
        if (manager->GetStats().datagramsReceived < 3) {
            EXPECT_TRUE(manager->Wait(0));
        }
    }
    EXPECT_EQ(manager->GetStats().datagramsReceived, 3u);
    EXPECT_FALSE(manager->Wait(0));
}

// WaitAny wakes for a datagram at any of the managers or the other sockets,
// and only for one.
TEST(UdpManagerWaitTest, WaitAnyWakesForAnyOfItsSockets) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    udptest::ManagerRef first(params);
    udptest::ManagerRef second(params);
    platform::net::DatagramSocket other;
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(other.Bind(platform::net::LoopbackAddress(), 0));
    UdpManager* managers[] = {first.get(), second.get()};
    const platform::net::DatagramSocket* others[] = {&other};
    EXPECT_FALSE(UdpManager::WaitAny(managers, 2, 0, others, 1));
    udptest::RawPeer peer;
    peer.SendTo({0x00, UdpPacketFormat::kNotConnected}, second->GetLocalPort());
    EXPECT_TRUE(UdpManager::WaitAny(managers, 2, 10000, others, 1));
    EXPECT_FALSE(first->Wait(0));
    EXPECT_TRUE(second->GiveTime(5, true));
    EXPECT_FALSE(UdpManager::WaitAny(managers, 2, 0, others, 1));
    peer.SendTo({0x01}, other.LocalPort());
    EXPECT_TRUE(UdpManager::WaitAny(managers, 2, 10000, others, 1));
}

}  // namespace
