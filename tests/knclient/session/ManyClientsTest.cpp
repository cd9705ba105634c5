// Many clients on one loopback test peer at once, each with the account and
// session its own login got, while connect requests that never go on keep
// arriving.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "platform/net/DatagramSocket.h"
#include "testpeer/TestPeer.h"
#include "udp/UdpPacketFormat.h"

namespace {

using testpeer::TestPeer;

// One client program's sessions.
struct Client {
    explicit Client(uint16_t loginPort) {
        const SessionReceivers receivers{.game = &game, .ui = &ui};
        world.SetReceivers(receivers);
        ok = world.Initialize(false);
        login.SetReceivers(receivers);
        login.SetServerSelect(&screen);
        login.SetLoginServers({{"127.0.0.1", loginPort}});
        ok = ok && login.Initialize();
    }
    ~Client() { login.Shutdown(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    sessiontest::RecordingGame game;
    sessiontest::RecordingUI ui;
    sessiontest::RecordingServerSelect screen;
    KorvaneComm world;
    LoginComm login{&world};
    bool ok = false;
};

// Connect requests from ports of their own that never go on with their
// session, as a flood of half-open requests would come.
class HalfOpenFlood {
public:
    explicit HalfOpenFlood(uint16_t port) : mPort(port) {}
    bool Send() {
        auto socket = std::make_unique<platform::net::DatagramSocket>();
        if (!socket->Open() || !socket->Bind(platform::net::LoopbackAddress(), 0)) {
            return false;
        }
        uint8_t request[UdpPacketFormat::kConnectRequestBytes] = {0x00,
                                                                  UdpPacketFormat::kConnectRequest};
        UdpPacketFormat::Put32(request + 2, 2);
        UdpPacketFormat::Put32(request + 6, 0x9000 + static_cast<uint32_t>(mSockets.size()));
        UdpPacketFormat::Put32(request + 10, 496);
        const bool sent =
            socket->SendTo(request, sizeof request, platform::net::LoopbackAddress(), mPort);
        mSockets.push_back(std::move(socket));
        return sent;
    }
    size_t Count() const { return mSockets.size(); }

private:
    uint16_t mPort;
    std::vector<std::unique_ptr<platform::net::DatagramSocket>> mSockets;
};

// 200 clients log in one after another, far faster than the peer's
// half-open bound lets requests wait, each with a user name of its own; a
// half-open request arrives between every two of them.  All of them end up
// in the world at once, each world session showing the token its own login
// was given and answering to its own account.
TEST(ManyClientsTest, TwoHundredClientsHoldTheirOwnAccountsAndSessionsAtOnce) {
    constexpr size_t kClients = 200;
    LoginComm::ResetFailedLoginCount();
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    TestPeer peer;
    peer.options.connectionLimit = 2 * kClients + 64;
    peer.options.clientsAtOnce = peer.options.connectionLimit;
    peer.options.accountPerLogin = true;
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(peer.options.halfOpenLimit, 16);  // the flood outnumbers it
    HalfOpenFlood flood(peer.GetLoginPort());

    std::vector<std::unique_ptr<Client>> clients;
    size_t started = 0;
    auto inWorld = [&] {
        size_t count = 0;
        for (const auto& client : clients) {
            count += client->world.IsConnected() ? 1 : 0;
        }
        return count;
    };
    int turn = 0;
    const bool allIn = sessiontest::PumpUntil(
        [&] {
            clock.Advance(1);
            if (started < kClients && turn % 2 == 0) {
                clients.push_back(std::make_unique<Client>(peer.GetLoginPort()));
                ASSERT_TRUE(clients.back()->ok);
                ++started;
                const std::string user = "soak" + std::to_string(started);
                ASSERT_TRUE(clients.back()->login.Login(user.c_str(), "pw"));
            }
            if (turn++ % 2 == 1) {
                ASSERT_TRUE(flood.Send());
            }
            peer.Pump();
            for (const auto& client : clients) {
                client->login.Update();
                client->world.Update(clock.Now());
            }
        },
        [&] {
            // Both ends: the client's session is open and the world has
            // its request.
            return started == kClients && inWorld() == kClients &&
                   peer.GetWorldRequests().size() == kClients;
        },
        120000);
    ASSERT_TRUE(allIn) << inWorld() << " of " << started << " started clients in the world";
    EXPECT_GE(flood.Count(), kClients - 1);

    EXPECT_EQ(peer.GetWorldClientCount(), kClients);
    ASSERT_EQ(peer.GetAccounts().size(), kClients);
    std::set<std::string> names;
    std::set<std::string> tokens;
    for (size_t i = 0; i < kClients; ++i) {
        const Client& client = *clients[i];
        const testpeer::PeerAccount& account = peer.GetAccounts()[i];
        EXPECT_EQ(account.name, "soak" + std::to_string(i + 1));
        EXPECT_TRUE(account.inWorld) << account.name;
        EXPECT_EQ(account.worldSessionsLost, 0u) << account.name;
        EXPECT_FALSE(client.game.Has("login failed")) << account.name;
        uint8_t token[KorvaneComm::kTokenSize];
        client.world.GetSessionToken(token);
        EXPECT_EQ(std::memcmp(token, account.token, sizeof token), 0) << account.name;
        EXPECT_EQ(client.world.GetAccountNumber(), account.id) << account.name;
        names.insert(account.name);
        tokens.insert(std::string(reinterpret_cast<const char*>(account.token), 32));
    }
    EXPECT_EQ(names.size(), kClients);
    EXPECT_EQ(tokens.size(), kClients);
    EXPECT_EQ(peer.GetWorldRequests().size(), kClients);
}

}  // namespace
