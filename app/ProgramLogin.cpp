#include "ProgramLogin.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PeerCharacters.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/frontend/Login.h"
#include "knclient/game/ClientSessions.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/UplinkHandler.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "testpeer/TestPeer.h"

namespace {
namespace FILE_LOCAL {

// The login page's keys that are progress, not failure.
constexpr const char* kConnecting = "@Connecting";
constexpr const char* kAuthenticating = "@Authenticating";
constexpr const char* kDisconnected = "@LoginDisconnected";
constexpr const char* kConnectionFailed = "@loginconnectionfailed";

// The built-in peer's worlds: one open, one open and empty, one locked.
void SetUpPeer(testpeer::TestPeer& peer, GameObjectManager* objects) {
    peer.script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true},
                          {"korvane-beta", 5, 0, 0, 1, true},
                          {"korvane-gamma", 0, 0, 1, 2, true}};
    // The world is the player's choice on the server list (or -W:'s).
    peer.script.connectToWorld = -1;
    // The peer's world holds the sample continent our tools make; it is
    // loaded when a character is played.
    LoadMapMessage loadMap;
    loadMap.SetNames("sample", "");
    std::vector<testpeer::Bytes> characters;
    if (objects != nullptr) {
        characters = peercharacters::Build(*objects);
    }
    if (characters.empty()) {
        // Records without soldiers: no character to choose, the map at once.
        CharacterNoRecordMessage noCharacter;
        peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
        peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(loadMap));
    } else {
        peer.script.afterWorldEntry = std::move(characters);
        peer.script.afterPlayRequest.push_back(testpeer::TestPeer::Serialise(loadMap));
    }
}

}  // namespace FILE_LOCAL
}  // namespace

struct ProgramLogin::State {
    State(ClientSessions& sessions, KorvaneUI& u)
        : world(sessions.GetWorld()), login(sessions.GetLogin()), ui(u) {}

    KorvaneComm& world;
    LoginComm& login;
    KorvaneUI& ui;
    // The command uplink's messages go to its handler.
    GameProgressReceiver progress;
    std::optional<testpeer::TestPeer> peer;
    bool failed = false;
    bool playHeard = false;
    bool zoningHeard = false;
    int retries = 0;
    // "host:port" of each login server, for the failure line.
    std::string serverNames;
};

ProgramLogin::ProgramLogin(std::string user, std::string password, bool given, bool offline)
    : mUser(std::move(user)), mPassword(std::move(password)), mGiven(given), mOffline(offline) {}

ProgramLogin::~ProgramLogin() {
    login_token::WipeText(mPassword);
}

bool ProgramLogin::Start(ClientSettings& settings, KorvaneUI& ui, ClientSessions& sessions,
                         KorvaneGame& game) {
    mState = std::make_unique<State>(sessions, ui);
    State& s = *mState;

    const bool configured = !settings.clientFile.ReadString("network", "login0", "").empty();
    std::vector<LoginServerAddress> servers;
    if (!configured || mOffline) {
        s.peer.emplace();
        if (mGiven) {
            s.peer->expectedPassword = mPassword;
        }
        FILE_LOCAL::SetUpPeer(*s.peer, game.GetObjectManager());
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
        ui.ShowMessageDialog(
            "client.ini lists login servers, but none names a host: nothing to "
            "log in to.");
        return false;
    }

    SessionReceivers receivers;
    receivers.game = &game;
    receivers.ui = mForward;
    receivers.social.display = mDisplay;
    receivers.social.progress = &s.progress;
    // The HUD takes the action bar's messages and the chat lines.
    if (auto* hud = dynamic_cast<HUD*>(ui.GetHUD())) {
        receivers.hud = &hud->GetSessionReceiver();
        receivers.social.chat = &hud->GetSessionReceiver();
    }
    s.world.SetReceivers(receivers);
    s.world.Initialize(false);
    s.login.SetReceivers(receivers);
    // The server list screen hears the worlds and their pings.
    s.login.SetServerSelect(dynamic_cast<ServerSelectInterface*>(ui.GetSelectServer()));
    const std::string first = servers.front().host + ":" + std::to_string(servers.front().port);
    for (const LoginServerAddress& server : servers) {
        s.serverNames +=
            (s.serverNames.empty() ? "" : ", ") + server.host + ":" + std::to_string(server.port);
    }
    s.login.SetLoginServers(std::move(servers));
    // Our own key: how long one attempt waits for a login server, so a
    // run against a dead server ends soon (the connection's default else).
    s.login.SetConnectTimeout(
        static_cast<int>(settings.clientFile.ReadInt("network", "connect_timeout_ms", 0)));

    if (!settings.loginToken.empty()) {
        // The login page logs in with the token by itself.
        std::printf("Logging in with the login token at %s...\n", first.c_str());
    } else if (auto* page = dynamic_cast<Login*>(ui.GetLogin()); page != nullptr && mGiven) {
        page->PresetLogin(mUser, mPassword);
        std::printf("Logging in as \"%s\" at %s once the login page shows...\n", mUser.c_str(),
                    first.c_str());
    } else {
        std::printf("The login page logs in at %s.\n", first.c_str());
    }
    login_token::WipeText(mPassword);
    std::fflush(stdout);
    return true;
}

void ProgramLogin::Fail(const std::string& text) {
    State& s = *mState;
    // A player's own login fails into the page's dialog and may be tried
    // again there; the line is printed all the same.
    if (!s.failed) {
        s.ui.ShowMessageDialog(text);
    }
    s.failed = s.failed || mGiven;
}

void ProgramLogin::OnLoginMessage(const char* key) {
    if (mState == nullptr) {
        return;
    }
    State& s = *mState;
    if (std::strcmp(key, FILE_LOCAL::kConnecting) == 0) {
        std::printf("Connecting to the login server, attempt %d...\n", ++s.retries + 1);
    } else if (std::strcmp(key, FILE_LOCAL::kAuthenticating) == 0) {
        std::printf("Authenticating...\n");
    } else if (std::strcmp(key, FILE_LOCAL::kDisconnected) == 0 && s.world.IsConnected()) {
        // The login server lets go once the world has the client.
        std::printf("The login server closed its connection.\n");
    } else {
        if (std::strcmp(key, FILE_LOCAL::kConnectionFailed) == 0 && !s.failed) {
            std::printf("No login server could be reached at %s.\n", s.serverNames.c_str());
        }
        Fail(key);
    }
    std::fflush(stdout);
}

void ProgramLogin::OnServerSelection(const char* dialogKey) {
    if (mState == nullptr) {
        return;
    }
    if (dialogKey == nullptr) {
        std::printf("Login accepted.\n");
        std::fflush(stdout);
    } else {
        Fail(std::string("World transfer failed: ") + dialogKey);
    }
}

void ProgramLogin::OnLinkLost(const char* key) {
    if (mState != nullptr) {
        Fail(std::string("The world server closed the connection.") +
             (key != nullptr ? std::string(" ") + key : std::string()));
    }
}

ProgramLogin::Turn ProgramLogin::Step() {
    if (mState == nullptr) {
        return Turn::kFailed;
    }
    State& s = *mState;
    if (s.peer) {
        s.peer->Pump();
    }
    if (s.failed) {
        return Turn::kFailed;
    }
    // The built-in world reports the character played and the zone entry
    // it received.
    if (s.peer && !s.playHeard && !s.peer->GetCharacterRequests().empty()) {
        s.playHeard = true;
        std::printf("The built-in world was asked to play character %u.\n",
                    s.peer->GetCharacterRequests().front().characterId);
        std::fflush(stdout);
    }
    if (s.peer && !s.zoningHeard) {
        for (const testpeer::Bytes& packet : s.peer->GetWorldPackets()) {
            if (!packet.empty() && packet[0] == BeginZoningMessage::kOpcode) {
                s.zoningHeard = true;
                std::printf("The built-in world received the zone entry.\n");
                std::fflush(stdout);
                break;
            }
        }
    }
    return Turn::kRunning;
}

void ProgramLogin::Stop(bool ok) {
    if (mState != nullptr) {
        mState->login.Logout();
        mState->login.Shutdown();
        mState.reset();
    }
    std::printf(ok ? "Stopped cleanly.\n" : "Stopped with an error.\n");
}
