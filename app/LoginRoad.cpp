#include "LoginRoad.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/CommandParser.h"
#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/ClientSessions.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/ui/KorvaneUI.h"
#include "knshare/MapName.h"
#include "testpeer/TestPeer.h"

namespace {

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

    void RequestLoadMap(const LoadMapMessage& message) override {
        std::printf("The world names map '%s'.\n", message.GetMapName());
        requestedMap = message.GetMapName();
    }

    int GetRowCount() const { return mRows; }

    bool failed = false;
    bool listShown = false;
    bool entered = false;
    int pings = 0;
    std::string requestedMap;

private:
    KorvaneComm& mWorld;
    KorvaneUI& mUI;
    int mRows = 0;
};

}  // namespace

struct LoginRoad::State {
    State(KorvaneComm& w, LoginComm& l, KorvaneUI& u) : world(w), login(l), ui(u), frontEnd(w, u) {}

    KorvaneComm& world;
    LoginComm& login;
    KorvaneUI& ui;
    PrintingFrontEnd frontEnd;
    std::optional<testpeer::TestPeer> peer;
    bool pinged = false;
    bool entered = false;
    bool mapAsked = false;
    bool zoning = false;
    bool zoningHeard = false;
    std::chrono::steady_clock::time_point deadline;
};

LoginRoad::LoginRoad(std::string userName, std::string text, bool offline)
    : user(std::move(userName)), password(std::move(text)), mOffline(offline) {}

LoginRoad::~LoginRoad() {
    login_token::WipeText(password);
}

bool LoginRoad::Start(ClientSettings& settings, KorvaneUI& ui) {
    auto* sessions = dynamic_cast<ClientSessions*>(ui.GetSessions());
    if (sessions == nullptr) {
        std::printf("The UI module has no server sessions.\n");
        return false;
    }
    mState = std::make_unique<State>(sessions->GetWorld(), sessions->GetLogin(), ui);
    State& s = *mState;

    // The built-in peer only when nothing is configured or it is asked for:
    // a failing configured server never falls back to it.
    const bool configured = !settings.clientFile.ReadString("network", "login0", "").empty();
    std::vector<LoginServerAddress> servers;
    if (!configured || mOffline) {
        s.peer.emplace();
        s.peer->expectedPassword = password;
        s.peer->script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true},
                                 {"korvane-beta", 5, 0, 0, 1, true},
                                 {"korvane-gamma", 0, 0, 1, 2, true}};
        s.peer->script.connectToWorld = 0;
        CharacterNoRecordMessage noCharacter;
        s.peer->script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
        // The peer's one world holds the sample continent our tools make.
        LoadMapMessage loadMap;
        loadMap.SetNames("sample", "");
        s.peer->script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(loadMap));
        if (!s.peer->Start()) {
            std::printf("Could not open the loopback sockets of the test peer.\n");
            return false;
        }
        servers.push_back({ClientSettings::kDefaultLoginHost, s.peer->GetLoginPort()});
    } else {
        for (const ClientSettings::LoginServer& server : settings.loginServers) {
            servers.push_back({server.host, static_cast<uint16_t>(server.port)});
        }
    }

    if (servers.empty()) {
        ui.ShowMessageDialog("No login server is configured.");
        return false;
    }
    SessionReceivers receivers;
    receivers.game = &s.frontEnd;
    receivers.ui = &s.frontEnd;
    s.world.SetReceivers(receivers);
    s.world.Initialize(false);
    s.login.SetReceivers(receivers);
    s.login.SetServerSelect(&s.frontEnd);
    const std::string first = servers.front().host + ":" + std::to_string(servers.front().port);
    s.login.SetLoginServers(std::move(servers));
    s.login.Initialize();
    std::printf("Logging in as \"%s\" at %s...\n", user.c_str(), first.c_str());
    if (!settings.loginToken.empty()) {
        uint8_t token[LoginComm::kTokenSize] = {};
        std::memcpy(token, settings.loginToken.data(),
                    std::min(settings.loginToken.size(), sizeof token));
        (void)s.login.LoginWithToken(token, user.c_str());
        std::fill(std::begin(token), std::end(token), uint8_t{0});
    } else {
        (void)s.login.Login(user.c_str(), password);
    }
    login_token::WipeText(password);
    // The built-in peer answers at once, so a run against it that takes
    // long has gone wrong; listed servers are waited for until they answer,
    // fail, or the run is stopped.
    s.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    return true;
}

LoginRoad::Turn LoginRoad::Step() {
    if (mState == nullptr) {
        return Turn::kFailed;
    }
    State& s = *mState;
    GameClock& clock = *GameClock::Instance();
    clock.Update();
    if (s.peer) {
        s.peer->Pump();
    }
    s.ui.Update(clock.now);
    if (s.frontEnd.failed) {
        return Turn::kFailed;
    }
    if (s.frontEnd.listShown && !s.pinged) {
        s.login.SendPings();
        s.pinged = true;
    }
    if (s.frontEnd.entered && s.frontEnd.pings >= s.frontEnd.GetRowCount()) {
        s.entered = true;
    }
    // The map the world names goes to the engine front as console tokens,
    // never as a formatted line.
    if (!s.frontEnd.requestedMap.empty() && !s.mapAsked) {
        s.mapAsked = true;
        if (!IsValidMapName(s.frontEnd.requestedMap)) {
            std::printf("The world named a map that is not a plain name.\n");
            return Turn::kFailed;
        }
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            const char* tokens[] = {"kne_map", s.frontEnd.requestedMap.c_str()};
            (void)parser->ExecuteTokens(StringRef("kne_map"), 2, tokens);
        }
    }
    // The built-in world reports the zone entry it received.
    if (s.zoning && s.peer && !s.zoningHeard) {
        for (const testpeer::Bytes& packet : s.peer->GetWorldPackets()) {
            if (!packet.empty() && packet[0] == BeginZoningMessage::kOpcode) {
                s.zoningHeard = true;
                std::printf("The built-in world received the zone entry.\n");
                std::fflush(stdout);
                break;
            }
        }
    }
    if (s.entered && (!s.mapAsked || s.zoning)) {
        return Turn::kDone;
    }
    if (s.peer && std::chrono::steady_clock::now() > s.deadline) {
        std::printf("Timed out before entering the world.\n");
        return Turn::kFailed;
    }
    return Turn::kRunning;
}

void LoginRoad::OnMapLoaded(const char* mapName) {
    if (mState == nullptr || mState->zoning) {
        return;
    }
    std::printf("Map '%s' loaded\n", mapName);
    mState->world.SendBeginZoning();
    mState->zoning = true;
    std::printf("Zone entry: told the world that zoning begins.\n");
    std::fflush(stdout);
}

void LoginRoad::Stop(bool ok) {
    if (mState != nullptr) {
        mState->login.Logout();
        mState->login.Shutdown();
        mState.reset();
    }
    std::printf(ok ? "Stopped cleanly.\n" : "Stopped with an error.\n");
}
