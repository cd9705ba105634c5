// The connection wrapper against the loopback test peer: opening, sending,
// holding packets while delivery is off, quiet and reported closes.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "knclient/session/NetCommInterface.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"

namespace {

using testpeer::Bytes;

struct RecordingOwner : NetCommInterface {
    bool IsConnected() const override { return opened > closed; }
    void OnConnectionClosed() override { ++closed; }
    void OnConnectFailed() override { ++failed; }
    void OnConnectionOpened() override { ++opened; }
    void OnReceive(const uint8_t* data, uint32_t length) override {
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
    void SetUp() override {
        ASSERT_TRUE(peer.Start());
        connection.SetOwner(&owner);
    }
    bool Pump(const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                peer.Pump();
                connection.Update();
            },
            done);
    }
    void Open() {
        ASSERT_EQ(connection.Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        ASSERT_TRUE(Pump([&] { return owner.opened == 1; }));
        // The accepting end sees the connection with the first data.
        const uint8_t hello[] = {0x42};
        ASSERT_TRUE(connection.Send(hello, 1, true));
        ASSERT_TRUE(Pump([&] { return peer.HasWorldClient(); }));
    }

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
}  // namespace
