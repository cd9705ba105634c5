#include "LoginRoad.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/ClientSessions.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/ui/KorvaneUI.h"
#include "testpeer/TestPeer.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnStopSignal(int) {
    gStop = 1;
}

// What a player would see of the login, printed until the screens exist.
class PrintingFrontEnd : public KorvaneGameInterface,
                         public KorvaneUIInterface,
                         public ServerSelectInterface {
public:
    PrintingFrontEnd(KorvaneComm& world, KorvaneUI& ui) : mWorld(world), mUI(ui) {}

    void OnLoginSucceeded(bool) override { std::printf("Login accepted.\n"); }
    void OnLoginFailed() override {
        mUI.ShowMessageDialog("Could not reach a login server.");
        failed = true;
    }
    void OnLoginAttempt(int attempt) override {
        std::printf("Connecting to the login server, attempt %d...\n", attempt + 1);
    }
    void ShowLoginMessage(const char* key) override {
        mUI.ShowMessageDialog(std::string("Login screen: ") + key);
        failed = true;
    }
    void ShowMessageDialog(const char* key, const char*) override {
        mUI.ShowMessageDialog(std::string("Dialog: ") + key);
        failed = true;
    }
    void ShowTransferFailed(const char* key) override {
        mUI.ShowMessageDialog(std::string("World transfer failed: ") + key);
        failed = true;
    }
    void ClearServerList() override { mRows = 0; }
    void AddServerRow(const ServerListRow& row) override {
        if (mRows++ == 0) {
            std::printf("World list:\n");
        }
        auto get = [&row](const char* name) {
            for (const auto& [key, value] : row) {
                if (key == name) {
                    return value;
                }
            }
            return std::string();
        };
        std::printf("  %-20s %-22s %s  %s\n", get("world_name").c_str(), get("status").c_str(),
                    get("statuscolor").c_str(), get("location").c_str());
        listShown = true;
    }
    void OnPingResult(int worldIndex, uint32_t roundTripMs) override {
        std::printf("  ping of world %d: %u ms\n", worldIndex, roundTripMs);
        ++pings;
    }
    void OnWorldConnectionOpened() override {
        std::printf("World chosen: %s\n", mWorld.GetWorldServerName());
    }
    void OnCharacterNoRecord() override {
        std::printf("Entered the world: no character here yet, empire selection is next.\n");
        entered = true;
    }
    void OnCharacterInfo() override {
        std::printf("Entered the world: character selection is next.\n");
        entered = true;
    }
    void OnWorldDisconnected(bool, const std::string*, const std::string*,
                             const std::string*) override {
        mUI.ShowMessageDialog("The world server closed the connection.");
        failed = true;
    }

    int GetRowCount() const { return mRows; }

    bool failed = false;
    bool listShown = false;
    bool entered = false;
    int pings = 0;

private:
    KorvaneComm& mWorld;
    KorvaneUI& mUI;
    int mRows = 0;
};

}  // namespace

int LoginRoad::Run(ClientSettings& settings, KorvaneUI& ui) {
    auto* sessions = dynamic_cast<ClientSessions*>(ui.GetSessions());
    if (sessions == nullptr) {
        std::printf("The UI module has no server sessions.\n");
        return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    KorvaneComm& world = sessions->GetWorld();
    LoginComm& login = sessions->GetLogin();

    // The built-in peer only when nothing is configured or it is asked for:
    // a failing configured server never falls back to it.
    const bool configured = !settings.clientFile.ReadString("network", "login0", "").empty();
    std::optional<testpeer::TestPeer> peer;
    std::vector<LoginServerAddress> servers;
    if (!configured || offline) {
        peer.emplace();
        peer->expectedPassword = password;
        peer->script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true},
                               {"korvane-beta", 5, 0, 0, 1, true},
                               {"korvane-gamma", 0, 0, 1, 2, true}};
        peer->script.connectToWorld = 0;
        CharacterNoRecordMessage noCharacter;
        peer->script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
        if (!peer->Start()) {
            std::printf("Could not open the loopback sockets of the test peer.\n");
            return 1;
        }
        servers.push_back({ClientSettings::kDefaultLoginHost, peer->GetLoginPort()});
    } else {
        for (const ClientSettings::LoginServer& server : settings.loginServers) {
            servers.push_back({server.host, static_cast<uint16_t>(server.port)});
        }
    }

    if (servers.empty()) {
        ui.ShowMessageDialog("No login server is configured.");
        return 1;
    }
    PrintingFrontEnd frontEnd(world, ui);
    SessionReceivers receivers;
    receivers.game = &frontEnd;
    receivers.ui = &frontEnd;
    world.SetReceivers(receivers);
    world.Initialize(false);
    login.SetReceivers(receivers);
    login.SetServerSelect(&frontEnd);
    const std::string first = servers.front().host + ":" + std::to_string(servers.front().port);
    login.SetLoginServers(std::move(servers));
    login.Initialize();
    std::printf("Logging in as \"%s\" at %s...\n", user.c_str(), first.c_str());
    if (!settings.loginToken.empty()) {
        uint8_t token[LoginComm::kTokenSize] = {};
        std::memcpy(token, settings.loginToken.data(),
                    std::min(settings.loginToken.size(), sizeof token));
        (void)login.LoginWithToken(token, user.c_str());
        std::fill(std::begin(token), std::end(token), uint8_t{0});
    } else {
        (void)login.Login(user.c_str(), password);
    }
    login_token::WipeText(password);

    int status = 1;
    bool pinged = false;
    GameClock& clock = *GameClock::Instance();
    // The built-in peer answers at once, so a run against it that takes
    // long has gone wrong; listed servers are waited for until they answer,
    // fail, or the run is stopped.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gStop == 0 && (!peer || std::chrono::steady_clock::now() < end) && !frontEnd.failed) {
        clock.Update();
        if (peer) {
            peer->Pump();
        }
        ui.Update(clock.now);
        if (frontEnd.listShown && !pinged) {
            login.SendPings();
            pinged = true;
        }
        // Done once the world is entered and every listed world answered its
        // ping.
        if (frontEnd.entered && frontEnd.pings >= frontEnd.GetRowCount()) {
            status = 0;
            break;
        }
        UdpManager* client[] = {
            login.GetConnection() != nullptr ? login.GetConnection()->GetManager() : nullptr,
            world.GetConnection() != nullptr ? world.GetConnection()->GetManager() : nullptr};
        if (peer) {
            // Asleep in poll until a datagram reaches either end or a
            // connection is due.
            peer->Wait(16, client, 2);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    if (gStop != 0) {
        status = 0;
    } else if (status != 0 && !frontEnd.failed) {
        std::printf("Timed out before entering the world.\n");
    }
    login.Logout();
    login.Shutdown();
    std::printf(status == 0 ? "Stopped cleanly.\n" : "Stopped with an error.\n");
    return status;
}
