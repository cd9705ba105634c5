#include "ProgramLogin.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PeerCharacters.h"
#include "PeerCombat.h"
#include "PeerSeating.h"
#include "PeerVehicleStates.h"
#include "PeerWorldScript.h"
#include "ProgramOutput.h"
#include "core/text/PrintableText.h"
#include "core/text/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/frontend/Login.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/game/links/SessionZoneMessages.h"
#include "knclient/game/links/UplinkHandler.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/SessionObjectMessages.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/social/HUDOutfitMessages.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "testpeer/MapObjectPackets.h"
#include "testpeer/ScriptObjectMaker.h"
#include "testpeer/TestPeer.h"

namespace {
namespace FILE_LOCAL {

// The login page's keys that are progress, not failure.
constexpr const char* kConnecting = "@Connecting";
constexpr const char* kAuthenticating = "@Authenticating";
constexpr const char* kDisconnected = "@LoginDisconnected";
constexpr const char* kConnectionFailed = "@loginconnectionfailed";
// The longest wait for one login attempt that connect_timeout_ms may ask
// (0: the connection's own).
constexpr int32_t kMaxConnectTimeoutMs = 600000;

// What a failure key means, for the lines a failed login prints when the
// string table has no text of its own for it.
const char* DescribeFailure(std::string_view key) {
    struct Row {
        const char* key;
        const char* text;
    };
    static constexpr Row kRows[] = {
        {"@TransferToWorldFailed_Timeout", "the world did not answer in time"},
        {"@TransferToWorldFailed_Full", "the world is full"},
        {"@TransferToWorldFailed_Offline", "the world is offline or not there"},
        {"@TransferToWorldFailed_InWorld", "the account is in that world already"},
        {"@TransferToWorldFailed", "the world refused the transfer"},
        {"@LoginErrorUnknown", "the login server refused the login or closed the session"},
        {"@BadUsernameOrPassword", "the user name or the password was refused"},
        {"@BadVersion", "the login server does not take this client's version"},
        {"@TavrinAccount_Closed", "the account is closed"},
        {"@toomanyfailedlogins", "too many logins failed"},
    };
    for (const Row& row : kRows) {
        if (key == row.key) {
            return row.text;
        }
    }
    return nullptr;
}

// A failure key's text: the string table's, else what the key means, else
// the key itself.
std::string Localized(const char* key) {
    const char16_t* text = StringTable::GetInstance().Lookup(key);
    std::string narrow;
    if (text != nullptr && ToNarrowString(std::u16string(text), narrow)) {
        // A table without the entry gives the key back (without its '@').
        while (!narrow.empty() && narrow.back() == ' ') {
            narrow.pop_back();
        }
        const std::string_view bare = key[0] == '@' ? key + 1 : key;
        if (!narrow.empty() && narrow != key && narrow != bare) {
            return narrow;
        }
    }
    const char* described = DescribeFailure(key);
    return described != nullptr ? described : key;
}

// The continent the built-in world holds: the sample one our tools make.
// Its first world holds it as Ithran (arid: its storms are sand), the
// second as Fennow (temperate: its storms rain); the world script's
// weather carries a storm cell for each.
constexpr const char* kSampleMapName = "sample";
constexpr const char* kSampleZoneCode = "z4";
constexpr const char* kRainWorldName = "korvane-beta";
constexpr const char* kRainZoneCode = "z5";

// The guids the built-in world gives the sample map's objects: above its
// characters' (0x0E01, 0x0E02).
constexpr uint16_t kFirstMapObjectGuid = 0x0F01;
// The guids of the objects its world script makes: above the map objects'.
constexpr uint16_t kFirstScriptObjectGuid = 0x1001;
constexpr uint16_t kLastScriptObjectGuid = 0x1FFF;

// The guids the client gives the projectiles of its own shots: above every
// guid the world gives.
constexpr uint16_t kFirstProjectileGuid = 0x2000;
constexpr uint32_t kProjectileGuidCount = 10000;

// The sample map's own door: the client's map loader makes it (guids from
// 1 in the loader's order; the door sorts before the map's two pads), so the
// built-in world addresses its state to that guid, as a world server
// addresses the map objects both sides made from the same map.
constexpr const char* kMapDoorType = "sample_door";
constexpr uint16_t kMapDoorGuid = 1;
// The world's checksum of the sample map's objects, which the client
// compares with its own after the load: the door and the pads, the map's
// only objects, are made from mesh states and have no map id, so the sum
// runs over nothing (Adler-32's starting value).
constexpr uint32_t kSampleMapChecksum = 1;

// An object the built-in world announced at zone entry, until the client
// has made it.
struct AnnouncedObject {
    std::string type;
    uint16_t guid = 0;
    bool made = false;
    // Its create message, which makes it again when it comes back.
    testpeer::Bytes create;
};

// Where the built-in world stands the played character's soldier: on the
// plateau south of the placed objects, which he then has in front of him
// and on his radar.
const Vector3d kPlayerSpawn(1024.0, 1014.0, 100.0);
// Facing north, towards them (a quarter turn from east).
constexpr int32_t kPlayerHeading = 4096;

// The played character's soldier: sent at the zone entry, then reported
// once the client plays it.
struct PlayerSoldier {
    uint16_t guid = 0;
    uint32_t characterId = 0;
    std::string name;
    bool sent = false;
    bool reported = false;
};

// The map's door as the built-in world sees it: made by the client, then
// opened by the world's state block.
struct MapDoor {
    bool sent = false;
    bool made = false;
    bool opened = false;
};

// The built-in peer's worlds: one open, one open and empty, one locked.  At
// each zone entry the world announces the sample map's placed objects, as a
// world server sends what stands in the zone.
void SetUpPeer(testpeer::TestPeer& peer, KorvaneGame& game, std::vector<AnnouncedObject>& announced,
               MapDoor& door, PlayerSoldier& player) {
    GameObjectManager* objects = game.GetObjectManager();
    peer.script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true},
                          {"korvane-beta", 5, 0, 0, 1, true},
                          {"korvane-gamma", 0, 0, 1, 2, true}};
    // The world is the player's choice on the server list (or -W:'s).
    peer.script.connectToWorld = -1;
    // A live world's traffic never stops for long; the client counts a link
    // quiet for 1.5 s as dead.
    peer.script.worldKeepAliveMs = 500;
    // The player's chat comes back to him under his character's name (set
    // when his soldier is made), and his quit command ends the session.
    peer.script.answerChat = true;
    // The built-in world's account is its game master, so the game master's
    // chat commands (the training missions' among them) can be tried on it.
    peer.script.privilegeLevel = LoginRespMessage::kGameMasterPrivilegeAbove + 1;
    // The peer's world holds the sample continent our tools make; it is
    // loaded when a character is played, as the zone whose map tiles the
    // sample content draws (zone 4), so the overhead map, the zone's
    // capture list and the squad waypoints have a zone to go by.  The rain
    // world loads it as its temperate zone instead.
    auto loadMapPacket = [](const char* zoneCode) {
        LoadMapMessage loadMap;
        loadMap.SetNames(kSampleMapName, zoneCode);
        loadMap.SetValue3(kSampleMapChecksum);
        // The guids the client's own shots take, clear of every guid the
        // world gives, and the continent open to combat, as its world
        // servers hold it.
        loadMap.SetValue1(kFirstProjectileGuid);
        loadMap.SetValue2(kProjectileGuidCount);
        loadMap.SetFlag(1);
        return testpeer::TestPeer::Serialise(loadMap);
    };
    const testpeer::Bytes sandZone = loadMapPacket(kSampleZoneCode);
    const testpeer::Bytes rainZone = loadMapPacket(kRainZoneCode);
    // Built when the client asks for the world, not now: the characters'
    // models are made from the client's records, and their meshes need the
    // engine, which starts with the window after this set-up.  The zone is
    // the world's the client asked for.
    peer.script.onWorldEntry = [&peer, &game, sandZone, rainZone](testpeer::PeerScript& script) {
        const std::vector<testpeer::SeenWorldRequest>& asked = peer.GetWorldRequests();
        const bool rain = !asked.empty() && asked.back().worldName == kRainWorldName;
        const testpeer::Bytes& loadMapPacket = rain ? rainZone : sandZone;
        if (!script.afterWorldEntry.empty()) {
            if (!script.afterPlayRequest.empty()) {
                script.afterPlayRequest = {loadMapPacket};
            } else {
                script.afterWorldEntry.back() = loadMapPacket;
            }
            return;
        }
        std::vector<testpeer::Bytes> characters;
        if (GameObjectManager* records = game.GetObjectManager()) {
            characters = peercharacters::Build(*records);
        }
        if (characters.empty()) {
            // Records without soldiers: no character to choose, the map at once.
            CharacterNoRecordMessage noCharacter;
            script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
            script.afterWorldEntry.push_back(loadMapPacket);
        } else {
            script.afterWorldEntry = std::move(characters);
            script.afterPlayRequest.push_back(loadMapPacket);
        }
    };
    if (objects == nullptr) {
        return;
    }
    // Built when the client enters the zone: the models are made from the
    // records like any object, and their meshes need the loaded map.
    peer.script.onZoneEntry = [&peer, &game, &announced, &door,
                               &player](testpeer::PeerScript& script) {
        GameObjectManager* zoneObjects = game.GetObjectManager();
        if (!announced.empty() || zoneObjects == nullptr) {
            return;
        }
        std::vector<std::string> skipped;
        for (testpeer::MapObjectPacket& object : testpeer::BuildMapObjectPackets(
                 *zoneObjects, kSampleMapName, kFirstMapObjectGuid, &skipped)) {
            announced.push_back({object.type, object.guid, false, object.packet});
            script.afterZoneEntry.push_back(std::move(object.packet));
        }
        for (const std::string& type : skipped) {
            std::printf("The built-in world has no object of type \"%s\" to announce.\n",
                        type.c_str());
        }
        // The world's door stands open: its state goes to the map's guid.
        testpeer::Bytes open =
            testpeer::DoorStatePacket(*zoneObjects, InternName(kMapDoorType), kMapDoorGuid, true);
        if (open.empty()) {
            std::printf("The built-in world has no door of type \"%s\" to open.\n", kMapDoorType);
        } else {
            script.afterZoneEntry.push_back(std::move(open));
            door.sent = true;
        }
        // Last the played character's own soldier, and the word that he is
        // the client's: the camera, the keys and the HUD follow him.
        if (peer.GetCharacterRequests().empty()) {
            return;
        }
        const uint32_t played = peer.GetCharacterRequests().back().characterId;
        peercharacters::PlayedSoldier soldier =
            peercharacters::BuildPlayedSoldier(*zoneObjects, played, kPlayerSpawn, kPlayerHeading);
        if (soldier.create.empty()) {
            std::printf("The built-in world has no soldier for character %u.\n", played);
            return;
        }
        script.afterZoneEntry.push_back(std::move(soldier.create));
        script.afterZoneEntry.push_back(std::move(soldier.current));
        player.guid = soldier.guid;
        player.characterId = played;
        player.name = soldier.name;
        script.speakerName = soldier.name;
        player.sent = true;
    };
}

}  // namespace FILE_LOCAL
}  // namespace

struct ProgramLogin::State {
    State(ClientSessions& sessions, KorvaneUI& u, KorvaneGame& g)
        : world(sessions.GetWorld()),
          login(sessions.GetLogin()),
          ui(u),
          squads(g),
          outfits(g),
          objects(g),
          zones(g) {}

    KorvaneComm& world;
    LoginComm& login;
    KorvaneUI& ui;
    // The command uplink's messages go to its handler.
    GameProgressReceiver progress;
    // The squad messages go to the session's squad handler.
    SessionSquadMessages squads;
    // The outfit messages go to the session's outfits manager; a benefit
    // notice to the HUD.
    HUDOutfitMessages outfits;
    // The messages about one object (an avatar's favourites) go to it.
    SessionObjectMessages objects;
    // The zone, facility and warpgate messages go to the session's zone
    // data.
    SessionZoneMessages zones;
    std::optional<testpeer::TestPeer> peer;
    // The built-in world's map objects, printed as the client makes them.
    std::vector<FILE_LOCAL::AnnouncedObject> announced;
    // Its soldier takes a seat of its vehicle once they are made.
    PeerSeating seating;
    // Its script plays once that opening is over.
    PeerWorldScript worldScript;
    // Where the player drives a vehicle, as the world hears it.
    PeerVehicleStates vehicleStates;
    // What the player's weapons do, as the world hears and answers it.
    PeerCombat combat;
    FILE_LOCAL::MapDoor door;
    FILE_LOCAL::PlayerSoldier player;
    KorvaneGame* game = nullptr;
    bool failed = false;
    bool playHeard = false;
    bool zoningHeard = false;
    bool allMadeTaken = false;
    // The combat knows the played soldier.
    bool playerArmed = false;
    int retries = 0;
    // "host:port" of each login server, for the failure line.
    std::string serverNames;
    // The world named on the command line (-W:), for the failure line.
    std::string worldName;
};

ProgramLogin::ProgramLogin(std::string user, std::string password, bool given, bool offline)
    : mUser(std::move(user)), mPassword(std::move(password)), mGiven(given), mOffline(offline) {}

ProgramLogin::~ProgramLogin() {
    login_token::WipeText(mPassword);
}

bool ProgramLogin::Start(ClientSettings& settings, KorvaneUI& ui, ClientSessions& sessions,
                         KorvaneGame& game) {
    mState = std::make_unique<State>(sessions, ui, game);
    State& s = *mState;
    s.worldName = settings.world;
    // The login page would wait with its enter button off for a name or a
    // password nobody is there to type.
    if (mGiven && settings.loginToken.empty() && (mUser.empty() || mPassword.empty())) {
        ui.ShowMessageDialog(mUser.empty()
                                 ? "The command line gives an empty user name: nothing to log in "
                                   "with."
                                 : "The command line gives an empty password: nothing to log in "
                                   "with.");
        login_token::WipeText(mPassword);
        return false;
    }

    // Entries that are there but name no usable server still keep the
    // built-in peer out: the user asked for servers of his own.
    const bool configured = settings.loginServersListed;
    std::vector<LoginServerAddress> servers;
    if (!configured || mOffline) {
        s.peer.emplace();
        if (mGiven) {
            s.peer->expectedPassword = mPassword;
        }
        s.game = &game;
        FILE_LOCAL::SetUpPeer(*s.peer, game, s.announced, s.door, s.player);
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
    receivers.game = &game.Receiver();
    // The world's game-wide messages (scores, game modes, experience, awards,
    // chat sounds and the rest) reach the game session through the router.
    receivers.social.game = &game.Receiver();
    // The sessions reach the UI module's host through this login, which
    // hears the failures they show there.
    receivers.ui = this;
    receivers.social.display = mDisplay;
    receivers.social.progress = &s.progress;
    receivers.social.squads = &s.squads;
    receivers.social.outfits = &s.outfits;
    receivers.social.objects = &s.objects;
    receivers.social.zones = &s.zones;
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
    s.login.SetConnectTimeout(settings.clientFile.ReadIntInRange(
        "network", "connect_timeout_ms", 0, 0, FILE_LOCAL::kMaxConnectTimeoutMs));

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
        // The player reads the message, not its key.
        Fail(FILE_LOCAL::Localized(key));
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
        const std::string& world = mState->worldName;
        Fail((world.empty() ? std::string("The world")
                            : "The world \"" + PrintableText(world, 40) + "\"") +
             " could not be entered: " + FILE_LOCAL::Localized(dialogKey));
    }
}

void ProgramLogin::OnCharacterNoRecord() {
    if (mForward != nullptr) {
        mForward->OnCharacterNoRecord();
    }
}

void ProgramLogin::OnCharacterInfo() {
    if (mForward != nullptr) {
        mForward->OnCharacterInfo();
    }
}

void ProgramLogin::OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                                        uint32_t secondsSinceOnline) {
    if (mForward != nullptr) {
        mForward->OnCharacterListEntry(characterId, objectId, zoneId, secondsSinceOnline);
    }
    // The list's end: a character named on the command line that it lacks
    // leaves nothing for a login nobody watches.
    if (objectId == 0 && mState != nullptr) {
        const std::string missing = mState->ui.TakeMissingCharacter();
        if (!missing.empty() && mGiven) {
            Fail("The character \"" + PrintableText(missing, 40) +
                 "\" is not on this world's character list, or cannot be played.");
        }
    }
}

void ProgramLogin::ShowLoginMessage(const char* key) {
    if (mForward != nullptr) {
        mForward->ShowLoginMessage(key);
    }
    // Only failures come this way (a refused login, a session closed before
    // its answer); the page shows them, and a login from the command line
    // ends on them.
    if (mState != nullptr && key != nullptr && mGiven) {
        Fail(std::string("The login failed: ") + FILE_LOCAL::Localized(key));
    }
}

void ProgramLogin::ShowMessageDialog(const char* key, const char* command) {
    if (mForward != nullptr) {
        mForward->ShowMessageDialog(key, command);
    }
    if (mState != nullptr && key != nullptr && mGiven) {
        Fail(std::string("The login failed: ") + FILE_LOCAL::Localized(key));
    }
}

CommandParserInterface* ProgramLogin::GetUICommandParser() {
    return mForward != nullptr ? mForward->GetUICommandParser() : nullptr;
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
        program_output::Detail("The built-in world was asked to play character %u.\n",
                               s.peer->GetCharacterRequests().front().characterId);
    }
    if (s.peer && !s.zoningHeard) {
        for (const testpeer::Bytes& packet : s.peer->GetWorldPackets()) {
            if (!packet.empty() && packet[0] == BeginZoningMessage::kOpcode) {
                s.zoningHeard = true;
                program_output::Detail("The built-in world received the zone entry.\n");
                break;
            }
        }
    }
    if (s.zoningHeard) {
        ReportMadeObjects();
        if (SeatTheSoldier() && !s.worldScript.IsStarted()) {
            StartWorldScript();
        }
    }
    if (s.peer) {
        GameObjectManager* objects = s.game != nullptr ? s.game->GetObjectManager() : nullptr;
        s.worldScript.Step(*s.peer, objects);
        s.vehicleStates.Step(*s.peer, objects);
        if (s.zoningHeard) {
            ArmTheSoldiers();
            s.combat.Step(*s.peer, objects);
        }
    }
    return Turn::kRunning;
}

void ProgramLogin::ReportMadeObjects() {
    State& s = *mState;
    GameObjectManager* objects = s.game != nullptr ? s.game->GetObjectManager() : nullptr;
    if (objects == nullptr) {
        return;
    }
    for (FILE_LOCAL::AnnouncedObject& announced : s.announced) {
        GameObject* object = announced.made ? nullptr : objects->GetObject(announced.guid);
        if (object == nullptr) {
            continue;
        }
        announced.made = true;
        const Vector3d& at = object->GetPosition();
        program_output::Detail(
            "Made the built-in world's %s (guid %u) at (%.1f, %.1f, %.1f)%s.\n",
            announced.type.c_str(), static_cast<unsigned>(announced.guid), at.x, at.y, at.z,
            ClientGameObject::Of(object) != nullptr ? " with its client object" : "");
    }
    ReportMapDoor();
    ReportPlayerSoldier();
}

void ProgramLogin::ReportPlayerSoldier() {
    State& s = *mState;
    GameObject* object = s.game != nullptr ? s.game->GetPlayerObject() : nullptr;
    if (!s.player.sent || s.player.reported || object == nullptr ||
        object->GetGuid() != s.player.guid) {
        return;
    }
    s.player.reported = true;
    const Vector3d& at = object->GetPosition();
    program_output::Detail(
        "The built-in world made %s's soldier (guid %u) at (%.1f, %.1f, %.1f)%s, and the "
        "client plays him.\n",
        s.player.name.c_str(), static_cast<unsigned>(s.player.guid), at.x, at.y, at.z,
        ClientGameObject::Of(object) != nullptr ? " with his client object" : "");
}

void ProgramLogin::ReportMapDoor() {
    State& s = *mState;
    GameObjectManager* objects = s.game != nullptr ? s.game->GetObjectManager() : nullptr;
    GameObject* object = objects != nullptr && s.door.sent && !s.door.opened
                             ? objects->GetObject(FILE_LOCAL::kMapDoorGuid)
                             : nullptr;
    auto* door = dynamic_cast<Door*>(object);
    if (door == nullptr || door->GetClassName() != InternName(FILE_LOCAL::kMapDoorType)) {
        return;
    }
    if (!s.door.made) {
        s.door.made = true;
        const ClientGameObject* client = ClientGameObject::Of(door);
        const Vector3d& at = door->GetPosition();
        program_output::Detail(
            "The map made its %s (guid %u) at (%.1f, %.1f, %.1f)%s.\n", FILE_LOCAL::kMapDoorType,
            static_cast<unsigned>(FILE_LOCAL::kMapDoorGuid), at.x, at.y, at.z,
            client == nullptr                    ? " without a client object"
            : client->GetMapMeshState().IsNull() ? " without its mesh state"
                                                 : " with its client object and mesh state");
    }
    if (door->IsOpen()) {
        s.door.opened = true;
        program_output::Detail("The built-in world opened the map's %s (guid %u).\n",
                               FILE_LOCAL::kMapDoorType,
                               static_cast<unsigned>(FILE_LOCAL::kMapDoorGuid));
    }
    std::fflush(stdout);
}

bool ProgramLogin::SeatTheSoldier() {
    State& s = *mState;
    GameObjectManager* objects = s.game != nullptr ? s.game->GetObjectManager() : nullptr;
    if (!s.peer || objects == nullptr || s.announced.empty()) {
        return false;
    }
    uint16_t soldier = 0;
    uint16_t vehicle = 0;
    for (const FILE_LOCAL::AnnouncedObject& announced : s.announced) {
        if (!announced.made) {
            return false;
        }
        const GameObject* object = objects->GetObject(announced.guid);
        if (object == nullptr) {
            continue;
        }
        if (soldier == 0 && object->IsKindOf(ObjectClassId::Avatar)) {
            soldier = announced.guid;
        } else if (vehicle == 0 && object->IsKindOf(ObjectClassId::Vehicle)) {
            vehicle = announced.guid;
        }
    }
    if (soldier == 0 || vehicle == 0) {
        return true;
    }
    s.seating.Step(*s.peer, *objects, soldier, vehicle);
    return s.seating.IsDone();
}

void ProgramLogin::StartWorldScript() {
    State& s = *mState;
    testpeer::ScriptObjects objects;
    // The first object of each type goes by the type's name.
    for (const FILE_LOCAL::AnnouncedObject& announced : s.announced) {
        objects.emplace(announced.type, announced.guid);
    }
    if (s.door.made) {
        objects.emplace(FILE_LOCAL::kMapDoorType, FILE_LOCAL::kMapDoorGuid);
    }
    if (s.player.sent) {
        objects.emplace("player", s.player.guid);
    }
    testpeer::ScriptObjectMaker maker(*s.game->GetObjectManager(),
                                      FILE_LOCAL::kFirstScriptObjectGuid,
                                      FILE_LOCAL::kLastScriptObjectGuid);
    s.worldScript.Start(PeerWorldScript::FileOf(FILE_LOCAL::kSampleMapName), *s.peer, objects,
                        maker, PeerCombat::ServedRequests());
    // The walk of a soldier who lies dead waits until he stands again.
    s.worldScript.SetHold(
        [&combat = s.combat](const testpeer::Bytes& packet) { return combat.IsHeld(packet); });
}

void ProgramLogin::ArmTheSoldiers() {
    State& s = *mState;
    GameObjectManager* objects = s.game != nullptr ? s.game->GetObjectManager() : nullptr;
    if (objects == nullptr) {
        return;
    }
    if (s.player.sent && !s.playerArmed) {
        // After his death the world makes him afresh where he first stood.
        s.playerArmed = true;
        s.combat.SetPlayer(
            s.player.guid, FILE_LOCAL::kPlayerSpawn,
            [id = s.player.characterId](GameObjectManager& records) {
                peercharacters::PlayedSoldier again = peercharacters::BuildPlayedSoldier(
                    records, id, FILE_LOCAL::kPlayerSpawn, FILE_LOCAL::kPlayerHeading);
                std::vector<testpeer::Bytes> packets;
                if (!again.create.empty()) {
                    packets.push_back(std::move(again.create));
                    packets.push_back(std::move(again.current));
                }
                return packets;
            });
    }
    // Every soldier the world placed, or its script made, can be shot once
    // the client has him (the player's own soldier is not the world's).
    const auto add = [&](uint16_t guid, const testpeer::Bytes& create) {
        const GameObject* object = objects->GetObject(guid);
        if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar) && guid != s.player.guid) {
            s.combat.AddSoldier(guid, create);
        }
    };
    for (const FILE_LOCAL::AnnouncedObject& announced : s.announced) {
        add(announced.guid, announced.create);
    }
    for (const auto& [guid, create] : s.worldScript.CreatedObjects()) {
        add(guid, create);
    }
}

bool ProgramLogin::TakeAllObjectsMade() {
    if (mState == nullptr || mState->allMadeTaken || mState->announced.empty()) {
        return false;
    }
    if (mState->door.sent && !mState->door.opened) {
        return false;
    }
    for (const FILE_LOCAL::AnnouncedObject& announced : mState->announced) {
        if (!announced.made) {
            return false;
        }
    }
    mState->allMadeTaken = true;
    return true;
}

void ProgramLogin::Stop(bool ok) {
    if (mState != nullptr) {
        mState->login.Logout();
        mState->login.Shutdown();
        mState.reset();
    }
    std::printf(ok ? "Stopped cleanly.\n" : "Stopped with an error.\n");
}
