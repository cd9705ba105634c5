/*
 * Takes the client from a user name and password or token to the entry into a world, against the
 * configured login servers or a peer built into the process. Start picks the servers, hands the
 * sessions their receivers and sends the login; after that Step is called again and again until it
 * answers done or failed. Between those calls the sessions and the On methods report progress,
 * mostly into flags of the front end in the shared State, which Step reads. Stop logs out and then
 * drops that State; without it Step answers failed and the On methods do nothing.
 */
#include "LoginRoad.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PeerCharacters.h"
#include "knclient/engine/ClientSettings.h"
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
// Unlike the keys above, this one is always a failure. It has its own name so that OnLoginMessage
// can print the servers that were tried.
constexpr const char* kConnectionFailed = "@loginconnectionfailed";

// What a player sees of the server selection and the character pages,
// printed for the headless runs; the server list screen gets every call too.
class PrintingFrontEnd : public KorvaneUIInterface, public ServerSelectInterface {
public:
    // The screen is null when the UI's server selection lacks this interface. The methods below
    // then print and count as usual, and the queries answer with a neutral value.
    PrintingFrontEnd(KorvaneUI& ui, KorvaneUIInterface* next)
        : mUI(ui),
          mNext(next),
          mScreen(dynamic_cast<ServerSelectInterface*>(ui.GetSelectServer())) {}

    // Each call is printed for the headless runs and goes on to the UI
    // module's page flow.
    void ShowLoginMessage(const char* key) override {
        // Any login message that comes this way marks the run as failed before it is passed on.
        Fail(std::string("Login screen: ") + key);
        if (mNext != nullptr) {
            mNext->ShowLoginMessage(key);
        }
    }
    void ShowMessageDialog(const char* key, const char* command) override {
        Fail(std::string("Dialog: ") + key);
        if (mNext != nullptr) {
            mNext->ShowMessageDialog(key, command);
        }
    }
    CommandParserInterface* GetUICommandParser() override {
        return mNext != nullptr ? mNext->GetUICommandParser() : nullptr;
    }
    std::string Localize(const std::string& key) override {
        // Without a screen the key itself is returned, so there is still a text to show.
        return mScreen != nullptr ? mScreen->Localize(key) : key;
    }
    void ClearServerList() override {
        // With the count back at 0, the next row prints the heading again.
        mRows = 0;
        if (mScreen != nullptr) {
            mScreen->ClearServerList();
        }
    }
    std::string GetSelectedServerName() override {
        return mScreen != nullptr ? mScreen->GetSelectedServerName() : std::string();
    }
    void SelectServerRow(int index) override {
        if (mScreen != nullptr) {
            mScreen->SelectServerRow(index);
        }
    }
    uint32_t GetUITicks() override { return mScreen != nullptr ? mScreen->GetUITicks() : 0; }
    void EnableAnonymousChat() override {
        if (mScreen != nullptr) {
            mScreen->EnableAnonymousChat();
        }
    }
    void DetachSession() override {
        if (mScreen != nullptr) {
            mScreen->DetachSession();
        }
    }
    void AddServerRow(const ServerListRow& row) override {
        if (mScreen != nullptr) {
            mScreen->AddServerRow(row);
        }
        // Rows are counted here even without a screen, because Step compares the count with the
        // pings that came back.
        if (mRows++ == 0) {
            std::printf("World list:\n");
        }
        // A row is a list of name and value pairs, searched from the front. A name it lacks gives
        // an empty string, so the printed columns stay in place.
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
        // Every result counts, whichever world it names. Step waits until there are as many
        // results as rows.
        ++pings;
        if (mScreen != nullptr) {
            mScreen->OnPingResult(worldIndex, roundTripMs);
        }
    }
    void OnCharacterNoRecord() override {
        std::printf("Entered the world: no character here yet, empire selection is next.\n");
        entered = true;
        if (mNext != nullptr) {
            mNext->OnCharacterNoRecord();
        }
    }
    void OnCharacterInfo() override {
        // Printed for the first entry only, while the call is passed on each time.
        if (!entered) {
            std::printf("Entered the world: character selection is next.\n");
        }
        entered = true;
        if (mNext != nullptr) {
            mNext->OnCharacterInfo();
        }
    }
    void OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                              uint32_t secondsSinceOnline) override {
        if (mNext != nullptr) {
            mNext->OnCharacterListEntry(characterId, objectId, zoneId, secondsSinceOnline);
        }
    }

    // Only the first failure opens a dialog, so one that follows from it does not put a second
    // text over the cause. The flag is never cleared, and the next Step answers kFailed.
    void Fail(const std::string& text) {
        if (!failed) {
            mUI.ShowMessageDialog(text);
        }
        failed = true;
    }
    int GetRowCount() const { return mRows; }

    bool failed = false;
    bool listShown = false;
    bool entered = false;
    int pings = 0;

private:
    KorvaneUI& mUI;
    KorvaneUIInterface* mNext;
    ServerSelectInterface* mScreen;
    int mRows = 0;
};

}  // namespace FILE_LOCAL
}  // namespace

// What one run needs, made by Start and dropped by Stop. The sessions are held by reference and
// belong to the caller, while the front end and the progress receiver live here and are handed to
// those sessions by address.
struct LoginRoad::State {
    State(ClientSessions& sessions, KorvaneUI& u, KorvaneUIInterface* next)
        : world(sessions.GetWorld()), login(sessions.GetLogin()), frontEnd(u, next) {}

    KorvaneComm& world;
    LoginComm& login;
    FILE_LOCAL::PrintingFrontEnd frontEnd;
    // The command uplink's messages go to its handler.
    GameProgressReceiver progress;
    // Empty when configured servers are used. Step takes this as the sign that neither the zone
    // entry nor the deadline has to be watched.
    std::optional<testpeer::TestPeer> peer;
    bool pinged = false;
    bool zoningHeard = false;
    int retries = 0;
    std::chrono::steady_clock::time_point deadline;
    // "host:port" of each login server, for the failure line.
    std::string serverNames;
};

LoginRoad::LoginRoad(std::string userName, std::string text, bool offline)
    : user(std::move(userName)), password(std::move(text)), mOffline(offline) {}

LoginRoad::~LoginRoad() {
    // Covers the runs in which Start returned early or was never called, where the password still
    // holds its text.
    login_token::WipeText(password);
}

bool LoginRoad::Start(ClientSettings& settings, KorvaneUI& ui, ClientSessions& sessions,
                      KorvaneGame& game) {
    // The state is made first, so a Start that returns false leaves one behind, and Stop still has
    // to be called to release it.
    mState = std::make_unique<State>(sessions, ui, mForward);
    State& s = *mState;

    // The built-in peer only when nothing is configured or it is asked for:
    // a failing configured server never falls back to it.
    const bool configured = !settings.clientFile.ReadString("network", "login0", "").empty();
    std::vector<LoginServerAddress> servers;
    // A run asked to be offline uses the peer even when login servers are configured.
    if (!configured || mOffline) {
        s.peer.emplace();
        // The peer is given the same password the login below uses. This has to happen before the
        // password is wiped near the end of Start.
        s.peer->expectedPassword = password;
        s.peer->script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true},
                                 {"korvane-beta", 5, 0, 0, 1, true},
                                 {"korvane-gamma", 0, 0, 1, 2, true}};
        s.peer->script.connectToWorld = 0;
        // The peer's one world holds the sample continent our tools make; it
        // is loaded when a character is played.
        LoadMapMessage loadMap;
        loadMap.SetNames("sample", "");
        std::vector<testpeer::Bytes> characters;
        // Without an object manager the list stays empty, and the run goes on by the road without
        // characters.
        if (GameObjectManager* objects = game.GetObjectManager()) {
            characters = peercharacters::Build(*objects);
        }
        if (characters.empty()) {
            // Records without soldiers: no character to choose, the map at once.
            CharacterNoRecordMessage noCharacter;
            // The two packets are queued in this order, so the word that there is no character
            // comes ahead of the map.
            s.peer->script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
            s.peer->script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(loadMap));
        } else {
            s.peer->script.afterWorldEntry = std::move(characters);
            // With characters to choose from, the map is tied to the play request and not to the
            // entry into the world.
            s.peer->script.afterPlayRequest.push_back(testpeer::TestPeer::Serialise(loadMap));
        }
        // The script is filled before the peer starts, and the port is asked for only after the
        // start has succeeded.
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

    // The choice above looks at the text of login0, while this list comes from the parsed servers,
    // so it can be empty although login0 is set.
    if (servers.empty()) {
        ui.ShowMessageDialog(
            "client.ini lists login servers, but none names a host: nothing to "
            "log in to.");
        return false;
    }
    // One set of receivers serves both sessions. Their UI calls go to the printing front end,
    // which passes them on, and not to the UI directly.
    SessionReceivers receivers;
    receivers.game = &game;
    receivers.ui = &s.frontEnd;
    receivers.social.display = mDisplay;
    receivers.social.progress = &s.progress;
    // The HUD takes the action bar's messages and the chat lines.
    if (auto* hud = dynamic_cast<HUD*>(ui.GetHUD())) {
        // Without a HUD of this type both fields keep their defaults.
        receivers.hud = &hud->GetSessionReceiver();
        receivers.social.chat = &hud->GetSessionReceiver();
    }
    // The receivers are in place before either session is initialised and before the login is
    // sent, so no answer can arrive ahead of them.
    s.world.SetReceivers(receivers);
    s.world.Initialize(false);
    s.login.SetReceivers(receivers);
    s.login.SetServerSelect(&s.frontEnd);
    // Taken now, because the list is moved away a few lines further down.
    const std::string first = servers.front().host + ":" + std::to_string(servers.front().port);
    for (const LoginServerAddress& server : servers) {
        // A comma goes in front of every name but the first, so two servers read "a:1, b:2".
        s.serverNames +=
            (s.serverNames.empty() ? "" : ", ") + server.host + ":" + std::to_string(server.port);
    }
    s.login.SetLoginServers(std::move(servers));
    // Our own key: how long one attempt waits for a login server, so a
    // run against a dead server ends soon (the connection's default else).
    s.login.SetConnectTimeout(
        static_cast<int>(settings.clientFile.ReadInt("network", "connect_timeout_ms", 0)));
    s.login.Initialize();
    std::printf("Logging in as \"%s\" at %s...\n", user.c_str(), first.c_str());
    // A token from the settings takes the place of the password login.
    if (!settings.loginToken.empty()) {
        uint8_t token[LoginComm::kTokenSize] = {};
        // The buffer starts as zeros and the copy is limited to its size: a shorter token is
        // followed by zeros, a longer one is cut.
        std::memcpy(token, settings.loginToken.data(),
                    std::min(settings.loginToken.size(), sizeof token));
        (void)s.login.LoginWithToken(token, user.c_str());
        // The local copy is overwritten as soon as the call is done with it.
        std::fill(std::begin(token), std::end(token), uint8_t{0});
    } else {
        (void)s.login.Login(user.c_str(), password);
    }
    // From here on the password is gone from this object, so a second Start could not log in with
    // it.
    login_token::WipeText(password);
    // Output into a pipe or file is buffered, so it is flushed here for whoever follows the run.
    std::fflush(stdout);
    // The built-in peer answers at once, so a run against it that takes
    // long has gone wrong; listed servers are waited for until they answer,
    // fail, or the run is stopped.
    s.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    return true;
}

// Sorts the login page's keys into progress, which is only printed, and failure, which ends the
// run. A key not known here counts as a failure.
void LoginRoad::OnLoginMessage(const char* key) {
    if (mState == nullptr) {
        return;
    }
    State& s = *mState;
    if (std::strcmp(key, FILE_LOCAL::kConnecting) == 0) {
        // The first attempt was announced by Start, so the first of these messages already means
        // the second one: retries goes from 0 to 1 and the line says attempt 2.
        std::printf("Connecting to the login server, attempt %d...\n", ++s.retries + 1);
    } else if (std::strcmp(key, FILE_LOCAL::kAuthenticating) == 0) {
        // A disconnect is harmless only after the world was entered. Before that it falls through
        // to the failure branch below.
        std::printf("Authenticating...\n");
    } else if (std::strcmp(key, FILE_LOCAL::kDisconnected) == 0 && s.frontEnd.entered) {
        // The login server lets go once the world has the client.
        std::printf("The login server closed its connection.\n");
    } else {
        // Has to be asked before Fail sets the flag, so the servers are listed only when this is
        // the first failure.
        if (std::strcmp(key, FILE_LOCAL::kConnectionFailed) == 0 && !s.frontEnd.failed) {
            std::printf("No login server could be reached at %s.\n", s.serverNames.c_str());
        }
        // The login page's failure text: a dialog whose OK ends the run,
        // since there is no page to try again from.
        s.frontEnd.Fail(key);
    }
    std::fflush(stdout);
}

void LoginRoad::OnServerSelection(const char* dialogKey) {
    if (mState == nullptr) {
        return;
    }
    // A null key means that the login was accepted. Any other value names the reason why the
    // transfer failed.
    if (dialogKey == nullptr) {
        std::printf("Login accepted.\n");
        std::fflush(stdout);
    } else {
        mState->frontEnd.Fail(std::string("World transfer failed: ") + dialogKey);
    }
}

void LoginRoad::OnLinkLost(const char* key) {
    if (mState != nullptr) {
        // The key is optional and is added after a blank when there is one.
        mState->frontEnd.Fail(std::string("The world server closed the connection.") +
                              (key != nullptr ? std::string(" ") + key : std::string()));
    }
}

// One turn without waiting, to be called repeatedly until the answer is no longer kRunning.
LoginRoad::Turn LoginRoad::Step() {
    if (mState == nullptr) {
        return Turn::kFailed;
    }
    State& s = *mState;
    if (s.peer) {
        // The built-in peer is driven from here, so it makes no progress in a run that stops
        // calling Step.
        s.peer->Pump();
    }
    // Asked before the test for success, so a failure wins even when the world was already
    // entered.
    if (s.frontEnd.failed) {
        return Turn::kFailed;
    }
    // Waits for the first row of the list and sends the pings once, however many turns follow.
    if (s.frontEnd.listShown && !s.pinged) {
        s.login.SendPings();
        s.pinged = true;
    }
    // The built-in world reports the zone entry it received.
    if (s.peer && !s.zoningHeard) {
        for (const testpeer::Bytes& packet : s.peer->GetWorldPackets()) {
            // The first byte of a packet is compared with the opcode, so empty packets must be
            // passed over first. Once the entry is found, the packets are not searched again.
            if (!packet.empty() && packet[0] == BeginZoningMessage::kOpcode) {
                s.zoningHeard = true;
                std::printf("The built-in world received the zone entry.\n");
                std::fflush(stdout);
                break;
            }
        }
    }
    // With three rows, three results are needed. A run that never got a list has 0 of 0 and is not
    // held up.
    const bool pinged = s.frontEnd.pings >= s.frontEnd.GetRowCount();
    // With listed servers the entry and the pings are enough. The built-in world must also have
    // received the zone entry, which shows that the client's side of it was sent.
    if (s.frontEnd.entered && pinged && (s.peer == std::nullopt || s.zoningHeard)) {
        return Turn::kDone;
    }
    // The deadline ends only runs against the built-in peer, and no longer applies once the zone
    // entry was heard.
    if (s.peer && !s.zoningHeard && std::chrono::steady_clock::now() > s.deadline) {
        std::printf("Timed out before entering the world.\n");
        return Turn::kFailed;
    }
    return Turn::kRunning;
}

void LoginRoad::Stop(bool ok) {
    if (mState != nullptr) {
        // The login session holds the address of the front end inside the state, so it is logged
        // out and shut down before the state is destroyed.
        mState->login.Logout();
        mState->login.Shutdown();
        mState.reset();
    }
    std::printf(ok ? "Stopped cleanly.\n" : "Stopped with an error.\n");
}
