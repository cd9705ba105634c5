// The login session against the loopback test peer: login, world list, pings,
// failures and the hand-over to the world session.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/PingMsg.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/KorvaneGlobals.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"
#include "testpeer/UdpRelay.h"
#include "udp/UdpPacketFormat.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

class LoginSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoginComm::ResetFailedLoginCount();
        ASSERT_TRUE(peer.Start());
        const SessionReceivers receivers{.game = &game, .ui = &ui};
        world.SetReceivers(receivers);
        ASSERT_TRUE(world.Initialize(false));
        login.SetReceivers(receivers);
        login.SetServerSelect(&screen);
        login.SetLoginServers({{"127.0.0.1", peer.GetLoginPort()}});
        ASSERT_TRUE(login.Initialize());
    }
    void TearDown() override { login.Shutdown(); }
    void Step() {
        clock.Advance(1);
        relay.Pump();
        peer.Pump();
        login.Update();
        world.Update(clock.Now());
    }
    bool Pump(const std::function<bool()>& done) {
        return sessiontest::PumpUntil([&] { Step(); }, done);
    }

    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    sessiontest::RecordingGame game;
    sessiontest::RecordingUI ui;
    sessiontest::RecordingServerSelect screen;
    testpeer::UdpRelay relay;
    TestPeer peer;
    KorvaneComm world;
    LoginComm login{&world};
};

TEST_F(LoginSessionTest, PasswordLoginTravelsEncipheredAndIsWipedAfterTheAnswer) {
    ASSERT_TRUE(relay.Start(peer.GetLoginPort()));
    login.SetLoginServers({{"127.0.0.1", relay.GetPort()}});
    peer.script.sendWorldList = false;
    // Long enough that enciphered bytes never contain it by chance (a
    // two-letter password turned up in random ciphertext now and then).
    const std::string password = "Quartz-Meadow-7391";
    peer.expectedPassword = password;
    ASSERT_TRUE(login.Login("user", password));
    EXPECT_TRUE(login.HoldsPassword());
    ASSERT_TRUE(Pump([&] { return game.Has("login succeeded"); }));
    ASSERT_EQ(peer.GetLogins().size(), 1u);
    const testpeer::SeenLogin& seen = peer.GetLogins()[0];
    EXPECT_EQ(seen.versionMajor, 3u);
    EXPECT_EQ(seen.versionMinor, 15u);
    EXPECT_EQ(seen.versionRevision, 84u);
    EXPECT_EQ(seen.buildDate, "Dec  2 2009");
    EXPECT_EQ(seen.userName, "user");
    EXPECT_FALSE(seen.useToken);
    EXPECT_TRUE(seen.passwordMatches);
    EXPECT_FALSE(login.HoldsPassword());
    EXPECT_GT(relay.GetDatagrams().size(), 4u);
    EXPECT_FALSE(relay.AnyDatagramContains(password.c_str()));
    // The login's dump never shows the password either.
    for (auto* device : {logs.toServer, logs.toClient, logs.errors}) {
        for (const auto& line : device->lines) {
            EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
        }
    }
    // The world session got the credentials.
    uint8_t token[32];
    world.GetSessionToken(token);
    EXPECT_EQ(std::memcmp(token, peer.script.sessionToken, 32), 0);
    EXPECT_EQ(world.GetAccountNumber(), peer.script.accountId);
}

TEST_F(LoginSessionTest, TokenWhoseFirstByteIsZeroIsStillSentAsAToken) {
    peer.script.sendWorldList = false;
    const uint8_t token[32] = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(login.LoginWithToken(token, "user"));
    ASSERT_TRUE(Pump([&] { return peer.GetLogins().size() == 1; }));
    EXPECT_TRUE(peer.GetLogins()[0].useToken);
    EXPECT_EQ(std::memcmp(peer.GetLogins()[0].token, token, 32), 0);
}

// The HUD's word of a game master's login (the chat's anonymity).
struct GameMasterHud : HUDInterface {
    void ReportGMLogin(bool on) override { reports.push_back(on); }
    std::vector<bool> reports;
};

TEST_F(LoginSessionTest, AGameMastersLoginIsReportedToTheHud) {
    GameMasterHud hud;
    login.SetReceivers({.game = &game, .ui = &ui, .hud = &hud});
    peer.script.sendWorldList = false;
    peer.script.privilegeLevel = LoginRespMessage::kGameMasterPrivilegeAbove + 1;
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return !hud.reports.empty(); }));
    EXPECT_EQ(hud.reports, std::vector<bool>{true});
    EXPECT_TRUE(gKorvaneGlobals.GetGMClient());
    // The flag is the process's: later tests log in as players.
    gKorvaneGlobals.SetGMClient(false);
}

TEST_F(LoginSessionTest, WorldListShowsStatusTextsAndColours) {
    peer.script.worlds = {{"alpha", 4, 0, 0, 0, true},
                          {"bravo", 5, 2, 0, 1, true},
                          {"charlie", 0, 1, 1, 2, false},
                          {"delta", 0, 0, 3, 0, false}};
    peer.script.connectToWorld = -1;
    screen.selectedName = "@bravo";
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return screen.rows.size() == 4; }));
    struct Row {
        const char* status;
        const char* colour;
        const char* type;
        const char* needvs;
    };
    const Row expected[] = {{"@ServerStatus_Up", "#72C9D1", "@servertype_release", "false"},
                            {"@ServerStatus_Full", "#E8DB5B", "@servertype_beta", "false"},
                            {"@ServerStatus_Locked", "#FF4343", "@servertype_development", "true"},
                            {"@ServerStatus_Down", "#FF4343", "@servertype_release", "false"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(screen.Get(i, "status"), expected[i].status) << i;
        EXPECT_EQ(screen.Get(i, "statuscolor"), expected[i].colour) << i;
        EXPECT_EQ(screen.Get(i, "type"), expected[i].type) << i;
        EXPECT_EQ(screen.Get(i, "needvs"), expected[i].needvs) << i;
        EXPECT_EQ(screen.Get(i, "ping"), "@PingUnknown") << i;
        EXPECT_EQ(screen.Get(i, "location"), "@serverlocation0") << i;
    }
    EXPECT_EQ(screen.Get(0, "ServerName"), "@alpha");
    EXPECT_EQ(screen.Get(1, "world_name"), "bravo");
    EXPECT_EQ(screen.selectedIndex, 1);

    // Pings go to the listed address only; worlds without one get none.
    login.SendPings();
    ASSERT_TRUE(Pump([&] { return screen.pings.size() == 2; }));
    EXPECT_EQ(screen.pings[0].first, 0);
    EXPECT_EQ(screen.pings[1].first, 1);
    EXPECT_EQ(peer.GetPingsAnswered(), 2);
}

TEST_F(LoginSessionTest, PingRepliesCountOnlyFromThePingedAddress) {
    peer.script.connectToWorld = -1;
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return screen.rows.size() == 1; }));
    // Someone else answers for world 0 before anything was pinged, and again
    // after the ping went out.
    platform::net::DatagramSocket stranger;
    ASSERT_TRUE(stranger.Open() && stranger.Bind(platform::net::LoopbackAddress(), 0));
    PingMsg forged(0, clock.Now() - 500);
    const Bytes bytes = TestPeer::Serialise(forged);
    stranger.SendTo(bytes.data(), bytes.size(), platform::net::LoopbackAddress(),
                    login.GetPingPort());
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    EXPECT_TRUE(screen.pings.empty());
    login.SendPings();
    stranger.SendTo(bytes.data(), bytes.size(), platform::net::LoopbackAddress(),
                    login.GetPingPort());
    ASSERT_TRUE(Pump([&] { return !screen.pings.empty(); }));
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    ASSERT_EQ(screen.pings.size(), 1u);
    EXPECT_LT(screen.pings[0].second, 500u);
}

TEST_F(LoginSessionTest, FailedLoginsShowTheirTextsAndTheThirdOffersOnlyToQuit) {
    peer.script.loginAnswers = {{5, 1}, {15, 2}, {5, 1}};
    for (const char* expected : {"login @BadUsernameOrPassword", "login @BadVersion",
                                 "dialog @toomanyfailedlogins quit"}) {
        ui.events.clear();
        ASSERT_TRUE(login.Login("user", "wrong"));
        ASSERT_TRUE(Pump([&] { return !ui.events.empty(); })) << expected;
        EXPECT_EQ(ui.events[0], expected);
        EXPECT_FALSE(login.HoldsPassword());
        EXPECT_TRUE(login.IsClosedByThisSide());
        login.Logout();
    }
    EXPECT_EQ(LoginComm::GetFailedLoginCount(), 3);
}

TEST_F(LoginSessionTest, HandOverToTheWorldServer) {
    peer.script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true}};
    peer.script.afterWorldEntry = {[] {
        CharacterInfoMessage info;
        return TestPeer::Serialise(info);
    }()};
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return !ui.events.empty(); }));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info"}));
    ASSERT_EQ(peer.GetWorldRequests().size(), 1u);
    const testpeer::SeenWorldRequest& request = peer.GetWorldRequests()[0];
    EXPECT_EQ(request.worldName, "korvane-alpha");
    EXPECT_EQ(std::memcmp(request.token, peer.script.sessionToken, 32), 0);
    EXPECT_EQ(request.versionMajor, 3u);
    EXPECT_EQ(request.versionBuild, 84u);
    EXPECT_EQ(logs.toClient->Count(">>>>>>>> Connection to world server opened"), 1);
    EXPECT_STREQ(world.GetWorldServerName(), "korvane-alpha");

    // A redirect from the world server closes the old connection quietly.
    ConnectToWorldMessage redirect;
    redirect.SetWorld("korvane-bravo", "127.0.0.1", peer.GetWorldPort());
    ASSERT_TRUE(peer.SendToWorldClient(TestPeer::Serialise(redirect)));
    ASSERT_TRUE(Pump([&] { return peer.GetWorldRequests().size() == 2; }));
    EXPECT_EQ(peer.GetWorldRequests()[1].worldName, "korvane-bravo");
    for (const std::string& event : game.events) {
        EXPECT_EQ(event.find("world disconnected"), std::string::npos) << event;
    }
    EXPECT_EQ(logs.toClient->Count(">>>>>>>> Connection to world server closed"), 0);
}

// A peer inside the client builds its world's first answer only when the
// world is asked for, and what it built goes out at once.
TEST_F(LoginSessionTest, ThePeersWorldAnswerIsBuiltWhenTheWorldIsAskedFor) {
    peer.script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true}};
    int built = 0;
    peer.script.onWorldEntry = [&built](testpeer::PeerScript& script) {
        ++built;
        CharacterInfoMessage info;
        script.afterWorldEntry = {TestPeer::Serialise(info)};
    };
    ASSERT_TRUE(login.Login("user", "pw"));
    EXPECT_EQ(built, 0);
    ASSERT_TRUE(Pump([&] { return !ui.events.empty(); }));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info"}));
}

TEST_F(LoginSessionTest, OnlyTheConnectMessageReachesTheWorldSession) {
    ConnectToWorldMessage redirect;
    redirect.SetWorld("nowhere", "127.0.0.1", 0);
    CharacterInfoMessage info;
    Bytes packet = TestPeer::Serialise(redirect);
    const Bytes tail = TestPeer::Serialise(info);
    packet.insert(packet.end(), tail.begin(), tail.end());
    login.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    EXPECT_TRUE(ui.events.empty());
    EXPECT_EQ(world.GetBytesDown(), static_cast<int32_t>(packet.size() - tail.size()));
    // A connect that cannot start is reported, not waited for.
    EXPECT_TRUE(game.Has("transfer failed @TransferToWorldFailed"));
}

TEST_F(LoginSessionTest, OverlongWorldListStopsThePacket) {
    KorvaneBitStream stream;
    stream.WriteUnsigned(QRNWorldStatusMessage::kOpcode, 8);
    stream.WriteWideString(u"");
    stream.WriteUnsigned(1, 8);
    stream.WriteString("alpha", 5);
    stream.WriteUnsigned(0, 16);
    stream.WriteUnsigned(0, 8);
    stream.WriteUnsigned(0, 8);
    stream.WriteUnsigned(11, 8);
    for (int i = 0; i < 11; ++i) {
        stream.WriteUnsigned(0x7F000001, 32);
        stream.WriteUnsigned(1000, 16);
    }
    stream.WriteUnsigned(0, 2);
    stream.AlignWrite();
    ActionResultMessage failure;
    failure.mSuccess = 0;
    failure.mErrorCode = 2;
    Bytes packet(stream.Data(), stream.Data() + stream.WrittenBytes());
    const Bytes tail = TestPeer::Serialise(failure);
    packet.insert(packet.end(), tail.begin(), tail.end());
    login.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    EXPECT_FALSE(login.HasWorldList());
    EXPECT_TRUE(game.events.empty());
    // Without the bad list the same answer is shown.
    login.OnReceive(tail.data(), static_cast<uint32_t>(tail.size()));
    EXPECT_TRUE(game.Has("transfer failed @TransferToWorldFailed_Full"));
}

TEST_F(LoginSessionTest, CutShortLoginPacketOffersOnlyToQuit) {
    LoginRespMessage response;
    Bytes packet = TestPeer::Serialise(response);
    packet.resize(10);
    login.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    EXPECT_EQ(logs.errors->Count("Received malformed packet, buffer underflowed"), 1);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"dialog @BadVersion quit"}));
}

TEST_F(LoginSessionTest, NoLoginServersIsAReportedFailure) {
    login.SetLoginServers({});
    EXPECT_FALSE(login.Login("user", "pw"));
    EXPECT_TRUE(game.Has("login failed"));
    EXPECT_FALSE(login.HoldsPassword());
}

// A connection that cannot start counts as a failed attempt at once, named
// by its host; the attempts move on over the listed servers.
TEST_F(LoginSessionTest, HostNameThatDoesNotResolveFailsEachAttemptAtOnce) {
    login.SetLoginServers({{"no-such-host.invalid", 45000}});
    EXPECT_FALSE(login.Login("user", "pw"));
    EXPECT_TRUE(game.Has("login failed"));
    EXPECT_FALSE(game.Has("login attempt 1"));
    EXPECT_EQ(login.GetAttemptCount(), LoginComm::kMaxRetries);
    EXPECT_FALSE(login.HoldsPassword());
    for (int attempt = 1; attempt <= LoginComm::kMaxRetries + 1; ++attempt) {
        const std::string text =
            "Could not connect to the login server no-such-host.invalid:45000: the host name "
            "does not resolve (attempt " +
            std::to_string(attempt) + " of 6)";
        EXPECT_EQ(logs.errors->Count(text), 1) << text;
        EXPECT_EQ(logs.toClient->Count(text), 1) << text;
    }
}

TEST_F(LoginSessionTest, ServerThatCannotBeReachedLeavesTheNextListedOneToTry) {
    peer.script.sendWorldList = false;
    login.SetLoginServers({{"no-such-host.invalid", 45000}, {"127.0.0.1", peer.GetLoginPort()}});
    // Whichever the clock picks first, the reachable server gets the login.
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return game.Has("login succeeded"); }));
    EXPECT_FALSE(game.Has("login failed"));
    EXPECT_LE(logs.errors->Count(
                  "Could not connect to the login server no-such-host.invalid:45000: the host "
                  "name does not resolve (attempt 1 of 6)"),
              1);
}

TEST_F(LoginSessionTest, ServerOrderedDisconnectDuringTheUpdateKeepsDecoding) {
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return world.IsConnected() && peer.HasWorldClient(); }));
    const ServerConnection* before = world.GetConnection();
    CharacterInfoMessage info;
    Bytes packet{21};
    const Bytes tail = TestPeer::Serialise(info);
    packet.insert(packet.end(), tail.begin(), tail.end());
    ASSERT_TRUE(peer.SendToWorldClient(packet));
    // The old wrapper's update is running when the command replaces it.
    ASSERT_TRUE(Pump([&] { return !ui.events.empty(); }));
    EXPECT_NE(world.GetConnection(), before);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"character info"}));
    EXPECT_TRUE(game.Has("world disconnected expected"));
    EXPECT_FALSE(world.IsConnected());
}

TEST_F(LoginSessionTest, PingsOlderThan2500TicksShowAsUnknown) {
    peer.script.connectToWorld = -1;
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return screen.rows.size() == 1; }));
    screen.ticks = 1000;
    login.SendPings();
    ASSERT_TRUE(Pump([&] { return screen.pings.size() == 1; }));
    for (uint32_t age : {2500u, 2501u}) {
        screen.ticks = 1000 + age;
        screen.rows.clear();
        peer.SendWorldList();
        ASSERT_TRUE(Pump([&] { return screen.rows.size() == 1; }));
        EXPECT_EQ(screen.Get(0, "ping") == "@PingUnknown", age > 2500) << age;
    }
}

// Connect requests followed by silence (half-open connections) expire, so
// more of them than the login server's connection limit cannot lock out a
// real login.
TEST_F(LoginSessionTest, HalfOpenConnectionsDoNotLockOutALogin) {
    TestPeer guarded;
    guarded.options.connectionLimit = 8;
    guarded.options.halfOpenExpiryMs = 300;
    guarded.script.sendWorldList = false;
    ASSERT_TRUE(guarded.Start());
    std::vector<std::unique_ptr<platform::net::DatagramSocket>> halfOpen;
    for (uint32_t i = 0; i < 9; ++i) {
        auto socket = std::make_unique<platform::net::DatagramSocket>();
        ASSERT_TRUE(socket->Open());
        ASSERT_TRUE(socket->Bind(platform::net::LoopbackAddress(), 0));
        uint8_t request[UdpPacketFormat::kConnectRequestBytes] = {0x00,
                                                                  UdpPacketFormat::kConnectRequest};
        UdpPacketFormat::Put32(request + 2, 2);
        UdpPacketFormat::Put32(request + 6, 0x5000 + i);
        UdpPacketFormat::Put32(request + 10, 496);
        ASSERT_TRUE(socket->SendTo(request, sizeof request, platform::net::LoopbackAddress(),
                                   guarded.GetLoginPort()));
        halfOpen.push_back(std::move(socket));
    }
    for (int i = 0; i < 20; ++i) {
        guarded.Pump();
    }
    login.SetLoginServers({{"127.0.0.1", guarded.GetLoginPort()}});
    ASSERT_TRUE(login.Login("user", "pw"));
    EXPECT_TRUE(sessiontest::PumpUntil(
        [&] {
            Step();
            guarded.Pump();
        },
        [&] { return game.Has("login succeeded"); }, 10000));
    EXPECT_EQ(guarded.GetLogins().size(), 1u);
}

// A flood of connect requests that never go on keeps coming while a real
// client logs in, far more than the login server's connection limit and its
// half-open bound: half-open entries have a bound of their own and the
// oldest goes first, so the client's own entry completes its session.
TEST_F(LoginSessionTest, AFloodOfHalfOpenRequestsNeverKeepsALoginOut) {
    TestPeer guarded;  // its own limits: 8 connections, 16 half-open, 5 s each
    guarded.script.sendWorldList = false;
    ASSERT_TRUE(guarded.Start());
    // Each request from a port of its own, as many senders would.
    std::vector<std::unique_ptr<platform::net::DatagramSocket>> senders;
    uint32_t sent = 0;
    auto flood = [&] {
        auto socket = std::make_unique<platform::net::DatagramSocket>();
        ASSERT_TRUE(socket->Open());
        ASSERT_TRUE(socket->Bind(platform::net::LoopbackAddress(), 0));
        uint8_t request[UdpPacketFormat::kConnectRequestBytes] = {0x00,
                                                                  UdpPacketFormat::kConnectRequest};
        UdpPacketFormat::Put32(request + 2, 2);
        UdpPacketFormat::Put32(request + 6, 0x7000 + sent++);
        UdpPacketFormat::Put32(request + 10, 496);
        ASSERT_TRUE(socket->SendTo(request, sizeof request, platform::net::LoopbackAddress(),
                                   guarded.GetLoginPort()));
        senders.push_back(std::move(socket));
    };
    // Five seconds of 50 a second, all still within their wait.
    for (int i = 0; i < 250; ++i) {
        flood();
        if (i % 10 == 0) {
            guarded.Pump();
        }
    }
    guarded.Pump();
    login.SetLoginServers({{"127.0.0.1", guarded.GetLoginPort()}});
    ASSERT_TRUE(login.Login("user", "pw"));
    int turn = 0;
    EXPECT_TRUE(sessiontest::PumpUntil(
        [&] {
            Step();
            if (++turn % 4 == 0 && senders.size() < 900) {
                flood();
            }
            guarded.Pump();
        },
        [&] { return game.Has("login succeeded"); }, 10000));
    EXPECT_EQ(guarded.GetLogins().size(), 1u);
    EXPECT_GT(sent, 250u);
}

// A login server that closes the session while the client waits for its
// answer: the login fails at once, shown on the login page, and no attempt
// is left waiting.
TEST_F(LoginSessionTest, ASessionClosedMidLoginShowsTheLoginError) {
    peer.closeAtLogin = true;
    ASSERT_TRUE(login.Login("user", "pw"));
    ASSERT_TRUE(Pump([&] { return !ui.events.empty(); }));
    EXPECT_EQ(ui.events, std::vector<std::string>{"login @LoginErrorUnknown"});
    EXPECT_EQ(peer.GetLogins().size(), 1u);
    EXPECT_FALSE(login.IsAwaitingResponse());
    EXPECT_FALSE(login.HoldsPassword());
}

}  // namespace
