/*
 * Plays a login server and a world server on the loopback address, so that a client can be taken
 * through login, world choice and world entry. Start opens two UDP managers and a ping socket;
 * Pump must then be called again and again, as it gives the managers time and sends the timed
 * traffic. The managers' callbacks record what clients send and answer it from `script`. An
 * account made at login is found again at world entry by its token, and a client that ends leaves
 * its list at once while its connection is released at a later pump.
 */
#include "testpeer/TestPeer.h"

#include <arpa/inet.h>
#include <sys/random.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/PingMsg.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "testpeer/PeerChat.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"

namespace testpeer {

namespace {
namespace FILE_LOCAL {
// Both servers get the same settings apart from the port. The limits are copied from the options
// when Start runs, so changing them later does not reach a running manager, whereas clientsAtOnce
// and worldPacketRecord are read at each use.
UdpManagerParams ServerParams(UdpManagerHandler* handler, uint16_t port,
                              const PeerOptions& options) {
    UdpManagerParams params;
    params.handler = handler;
    params.localPort = port;
    params.connectionLimit = options.connectionLimit;
    params.negotiationTimeoutMs = options.halfOpenExpiryMs;
    params.halfOpenLimit = options.halfOpenLimit;
    params.secureSession = true;
    params.keepAliveIntervalMs = 10000;
    params.closeLingerMs = 0;
    std::snprintf(params.bindAddress, sizeof params.bindAddress, "127.0.0.1");
    return params;
}
}  // namespace FILE_LOCAL
}  // namespace

TestPeer::TestPeer() = default;

// Each handler is cleared before its connection is closed, so that the termination does not call
// OnTerminated and erase from the list being walked here. The connections are let go before the
// managers they belong to.
TestPeer::~TestPeer() {
    for (std::vector<Client>* clients : {&mLoginClients, &mWorldClients}) {
        for (Client& client : *clients) {
            client.connection->SetHandler(nullptr);
            client.connection->InternalDisconnect(0, DisconnectApplication);
        }
        clients->clear();
    }
    ReleaseEnded();
    mLoginManager.Reset();
    mWorldManager.Reset();
}

// False when any of the three sockets could not be opened or bound. The ping socket is bound to
// port 0, which lets the system choose a free port; clients learn it from the world list.
bool TestPeer::Start(uint16_t loginPort, uint16_t worldPort) {
    mLoginManager = RefPtr<UdpManager>::Adopt(
        new UdpManager(FILE_LOCAL::ServerParams(this, loginPort, options)));
    mWorldManager = RefPtr<UdpManager>::Adopt(
        new UdpManager(FILE_LOCAL::ServerParams(this, worldPort, options)));
    if (mLoginManager->GetSocketState() != UdpManager::SocketOpen ||
        mWorldManager->GetSocketState() != UdpManager::SocketOpen) {
        return false;
    }
    return mPingSocket.Open() && mPingSocket.Bind(platform::net::LoopbackAddress(), 0);
}

uint16_t TestPeer::GetLoginPort() const {
    return mLoginManager != nullptr ? mLoginManager->GetLocalPort() : 0;
}

uint16_t TestPeer::GetWorldPort() const {
    return mWorldManager != nullptr ? mWorldManager->GetLocalPort() : 0;
}

// Connections that ended during the last pump are released first, when their own termination code
// is no longer on the call stack.
void TestPeer::Pump() {
    ReleaseEnded();
    if (mLoginManager != nullptr) {
        mLoginManager->GiveTime(5, true);
    }
    if (mWorldManager != nullptr) {
        mWorldManager->GiveTime(5, true);
    }
    AnswerPings();
    SendWorldTraffic();
}

// The next due time counts from now and not from the last due time, so a late pump sends one
// message instead of a burst: with an interval of 1000 ms and a pump after 3500 ms, one keep-alive
// goes out and the next is due 1000 ms later.
void TestPeer::SendWorldTraffic() {
    if (script.worldKeepAliveMs == 0 && script.chatTickerMs == 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    for (Client& client : mWorldClients) {
        if (script.worldKeepAliveMs != 0 && now >= client.nextKeepAlive) {
            client.nextKeepAlive = now + std::chrono::milliseconds(script.worldKeepAliveMs);
            KeepAliveMessage message(0);
            (void)SendTo(&client, Serialise(message), false);
        }
        if (script.chatTickerMs != 0 && client.enteredWorld && now >= client.nextChatLine) {
            client.nextChatLine = now + std::chrono::milliseconds(script.chatTickerMs);
            PeerAccount* account =
                client.account >= 0 ? &mAccounts[static_cast<size_t>(client.account)] : nullptr;
            const uint32_t number = account != nullptr ? account->chatLinesSent + 1 : 1;
            ChatMsg line;
            line.mChatType = kChatTickerType;
            line.mName = u"korvane-testpeer";
            line.SetText(script.chatTickerText + " " + std::to_string(number));
            if (SendTo(&client, Serialise(line), true) && account != nullptr) {
                account->chatLinesSent = number;
            }
        }
    }
}

// The caller's own client managers are waited on together with the peer's, so that one thread can
// drive both ends without sleeping through traffic for either.
void TestPeer::Wait(int maxWaitMs, UdpManager* const* clientManagers, int clientCount) {
    std::vector<UdpManager*> managers = {mLoginManager.Get(), mWorldManager.Get()};
    for (int i = 0; i < clientCount; ++i) {
        managers.push_back(clientManagers[i]);
    }
    const platform::net::DatagramSocket* others[] = {&mPingSocket};
    UdpManager::WaitAny(managers.data(), static_cast<int>(managers.size()), maxWaitMs, others,
                        mPingSocket.IsOpen() ? 1 : 0);
}

// Write must come first, since it fills the buffer that GetData and GetSize describe. The result
// is a copy and outlives the message.
Bytes TestPeer::Serialise(NetMessage& message) {
    message.Write();
    return Bytes(message.GetData(), message.GetData() + message.GetSize());
}

// The pointer leads into the list itself, so it holds only until a client is added or removed.
TestPeer::Client* TestPeer::Find(std::vector<Client>& clients, UdpConnection* connection) {
    for (Client& client : clients) {
        if (client.connection == connection) {
            return &client;
        }
    }
    return nullptr;
}

// A null client gives false, which is how the senders below report that nobody is connected.
bool TestPeer::SendTo(Client* client, const Bytes& packet, bool reliable) {
    return client != nullptr && client->connection != nullptr &&
           client->connection->Send(reliable ? 4 : 0, packet.data(),
                                    static_cast<int>(packet.size()));
}

// Takes a client off its list, whether it ended or was pushed out by a newer one; for a world
// client with an account both count as a lost session. The erase moves the later entries down, so
// pointers and indices into the list must not be used afterwards.
void TestPeer::LetGo(std::vector<Client>& clients, size_t index) {
    Client& client = clients[index];
    client.connection->SetHandler(nullptr);
    if (&clients == &mWorldClients && client.account >= 0) {
        PeerAccount& account = mAccounts[static_cast<size_t>(client.account)];
        account.inWorld = false;
        ++account.worldSessionsLost;
    }
    // The connection may still be running its own termination: let go of
    // it at the next pump.
    mEnded.push_back(std::move(client.connection));
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(index));
}

// The manager a connection came in on tells login from world. New clients join at the back and the
// oldest leave from the front: with clientsAtOnce at 1, a second connection displaces the first. A
// setting of 0 counts as 1, so the newcomer itself is kept.
void TestPeer::OnConnectRequest(UdpConnection* connection) {
    std::vector<Client>& clients =
        connection->GetManager() == mLoginManager.Get() ? mLoginClients : mWorldClients;
    connection->SetHandler(this);
    Client client;
    client.connection = RefPtr<UdpConnection>(connection);
    clients.push_back(std::move(client));
    while (clients.size() > std::max<size_t>(options.clientsAtOnce, 1)) {
        LetGo(clients, 0);
    }
}

// A connection that was already let go is in neither list, and nothing happens. The return right
// after LetGo matters, as the erase has changed the list being walked.
void TestPeer::OnTerminated(UdpConnection* connection) {
    for (std::vector<Client>* clients : {&mLoginClients, &mWorldClients}) {
        for (size_t i = 0; i < clients->size(); ++i) {
            if ((*clients)[i].connection == connection) {
                LetGo(*clients, i);
                return;
            }
        }
    }
}

// The list is swapped out before the references drop at the end of the function, so mEnded is
// already empty and usable should a release lead back into this object.
void TestPeer::ReleaseEnded() {
    std::vector<RefPtr<UdpConnection>> ended;
    ended.swap(mEnded);
}

void TestPeer::OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) {
    if (Client* client = Find(mLoginClients, connection)) {
        OnLoginPacket(*client, data, length);
    } else if (Client* world = Find(mWorldClients, connection)) {
        const size_t keep = std::max<size_t>(options.worldPacketRecord, 1);
        // Trimming waits until twice the wanted number is stored, so the costly erase at the front
        // is rare. With keep at 100, the packet arriving at 200 stored drops 101, leaving 99, and
        // is then added as the 100th. The dropped count keeps the packets' overall numbers steady.
        if (mWorldPackets.size() >= 2 * keep) {
            const size_t drop = mWorldPackets.size() - keep + 1;
            mWorldPackets.erase(mWorldPackets.begin(),
                                mWorldPackets.begin() + static_cast<std::ptrdiff_t>(drop));
            mWorldPacketsDropped += drop;
        }
        mWorldPackets.emplace_back(data, data + length);
        OnWorldPacket(*world, data, length);
    }
}

// `seen` numbers packets from the first one ever recorded, not from the start of the present
// record. With 101 dropped and 100 stored, a call with 50 begins at 101, passing over the lost
// ones, and returns 201, the value to hand in next time.
size_t TestPeer::VisitWorldPacketsSince(size_t seen,
                                        const std::function<void(const Bytes&)>& visit) const {
    // The record is read afresh each turn: a visit may send, and a send may
    // let the link hand in (and drop) packets.
    for (seen = std::max(seen, mWorldPacketsDropped);
         seen < mWorldPacketsDropped + mWorldPackets.size();
         seen = std::max(seen + 1, mWorldPacketsDropped)) {
        visit(mWorldPackets[seen - mWorldPacketsDropped]);
    }
    return seen;
}

// The client at the back is the newest connection, which is the one meant when several are
// connected.
bool TestPeer::SendToLoginClient(const Bytes& packet, bool reliable) {
    return SendTo(mLoginClients.empty() ? nullptr : &mLoginClients.back(), packet, reliable);
}

bool TestPeer::SendToWorldClient(const Bytes& packet, bool reliable) {
    return SendTo(mWorldClients.empty() ? nullptr : &mWorldClients.back(), packet, reliable);
}

size_t TestPeer::SendToAllWorldClients(const Bytes& packet, bool reliable) {
    size_t sent = 0;
    for (Client& client : mWorldClients) {
        sent += SendTo(&client, packet, reliable) ? 1 : 0;
    }
    return sent;
}

void TestPeer::DisconnectWorldClient() {
    if (!mWorldClients.empty()) {
        // Its termination lets it go.
        const RefPtr<UdpConnection> connection = mWorldClients.back().connection;
        // The local reference keeps the connection alive through this call, since its termination
        // may erase the client entry that held the other one.
        connection->Disconnect(0);
    }
}

// Returns the account's index, which clients store in place of a pointer because the vector may
// move as it grows. With accountId 1000, the third account gets id 1002 and, if no user name was
// given, the name "account3".
int TestPeer::MakeAccount(const std::string& userName) {
    PeerAccount account;
    account.name = userName.empty() ? "account" + std::to_string(mAccounts.size() + 1) : userName;
    account.id = script.accountId + static_cast<uint32_t>(mAccounts.size());
    // A token another client could not guess: its world connection shows it.
    if (::getrandom(account.token, sizeof account.token, 0) !=
        static_cast<ssize_t>(sizeof account.token)) {
        for (size_t i = 0; i < sizeof account.token; ++i) {
            account.token[i] = static_cast<uint8_t>(account.id >> (8 * (i % 4)));
        }
    }
    mAccounts.push_back(account);
    return static_cast<int>(mAccounts.size()) - 1;
}

void TestPeer::OnTransferRequest(Client& client, const uint8_t* data, int length) {
    KorvaneBitStream stream(data, static_cast<uint32_t>(length));
    ConnectToWorldRequestMessage request;
    try {
        request.ReadFrom(stream);
    } catch (const BitStream::EBufferUnderflow&) {
        return;
    }
    if (!request.IsValid()) {
        return;
    }
    const std::string name = request.GetWorldName();
    // The request is recorded before it is decided whether to answer, so a test sees it even when
    // the script leaves it unanswered.
    mTransferRequests.push_back(name);
    if (script.connectToWorld >= 0) {
        return;
    }
    for (size_t i = 0; i < script.worlds.size(); ++i) {
        if (script.worlds[i].name == name) {
            (void)SendTo(&client, ConnectToWorldPacket(static_cast<int>(i)), true);
            return;
        }
    }
    // A name that matches no scripted world is answered with a refusal, so the client is not left
    // waiting.
    ActionResultMessage refused;
    refused.SetResult(false, 3);
    (void)SendTo(&client, Serialise(refused), true);
}

// A transfer request is told apart by its opcode; anything else is tried as a login. One that is
// cut short or invalid is dropped without an answer or a record.
void TestPeer::OnLoginPacket(Client& client, const uint8_t* data, int length) {
    if (length > 0 && data[0] == ConnectToWorldRequestMessage::kOpcode) {
        OnTransferRequest(client, data, length);
        return;
    }
    KorvaneBitStream stream(data, static_cast<uint32_t>(length));
    LoginMessage login;
    try {
        login.ReadFrom(stream);
    } catch (const BitStream::EBufferUnderflow&) {
        return;
    }
    if (!login.IsValid()) {
        return;
    }
    SeenLogin seen;
    seen.versionMajor = login.GetVersionMajor();
    seen.versionMinor = login.GetVersionMinor();
    seen.versionRevision = login.GetVersionRevision();
    seen.buildDate = login.GetBuildDate();
    seen.useToken = login.GetUseToken() == 1;
    std::memcpy(seen.token, login.GetToken(), sizeof seen.token);
    seen.userName = login.GetUserName();
    // Stays false for a login by token, where no password is compared.
    seen.passwordMatches = !seen.useToken && login.GetPassword() == expectedPassword;
    mLogins.push_back(seen);
    // The login is already recorded at this point, so a test can still inspect one that was turned
    // away.
    if (closeAtLogin) {
        // Its termination lets it go.
        const RefPtr<UdpConnection> connection = client.connection;
        connection->Disconnect(0);
        return;
    }

    PeerScript::LoginAnswer answer;
    // Scripted answers are used up one per login, in order; once the queue is empty the default
    // answer applies.
    if (!script.loginAnswers.empty()) {
        answer = script.loginAnswers.front();
        script.loginAnswers.pop_front();
    }
    LoginRespMessage response;
    // Only a login that succeeds gets an account of its own. A refused one, or any login with
    // accountPerLogin off, is answered with the script's shared token, id and name.
    if (options.accountPerLogin && answer.errorCode == 0 && answer.accountStatus == 1) {
        client.account = MakeAccount(seen.userName);
        const PeerAccount& account = mAccounts[static_cast<size_t>(client.account)];
        response.SetToken(account.token);
        response.SetResult(answer.errorCode, answer.accountStatus, 0, account.id);
        response.SetUserName(account.name.c_str());
    } else {
        response.SetToken(script.sessionToken);
        response.SetResult(answer.errorCode, answer.accountStatus, 0, script.accountId);
        response.SetUserName(script.accountName.c_str());
    }
    response.SetPrivilege(script.privilegeLevel, 0);
    (void)SendTo(&client, Serialise(response), true);
    if (answer.errorCode != 0 || answer.accountStatus != 1) {
        return;
    }
    // The redirect follows the list, so the client knows the worlds before it is sent to one. With
    // sendWorldList off, neither goes out from here.
    if (script.sendWorldList) {
        (void)SendTo(&client, WorldListPacket(), true);
        if (script.connectToWorld >= 0) {
            (void)SendTo(&client, ConnectToWorldPacket(script.connectToWorld), true);
        }
    }
}

Bytes TestPeer::WorldListPacket() {
    QRNWorldStatusMessage list;
    for (const PeerWorld& world : script.worlds) {
        WorldInfo info;
        std::snprintf(info.mName, sizeof info.mName, "%s", world.name.c_str());
        info.mLoad = world.load;
        info.mServerType = world.serverType;
        info.mStatus = world.status;
        info.mEmpireNeed = world.empireNeed;
        if (world.pingable) {
            info.mAddressCount = 1;
            info.mAddresses[0] = ntohl(platform::net::LoopbackAddress());
            info.mPorts[0] = GetPingPort();
        }
        list.AddWorld(info);
    }
    return Serialise(list);
}

void TestPeer::SendWorldList() {
    (void)SendToLoginClient(WorldListPacket());
}

// Empty for an index outside the script's worlds. Each world leads to the same world port, so only
// the name in the message differs.
Bytes TestPeer::ConnectToWorldPacket(int worldIndex) {
    if (worldIndex < 0 || static_cast<size_t>(worldIndex) >= script.worlds.size()) {
        return {};
    }
    ConnectToWorldMessage redirect;
    redirect.SetWorld(script.worlds[static_cast<size_t>(worldIndex)].name.c_str(), "127.0.0.1",
                      GetWorldPort());
    return Serialise(redirect);
}

bool TestPeer::SendConnectToWorld(int worldIndex) {
    const Bytes packet = ConnectToWorldPacket(worldIndex);
    return !packet.empty() && SendToLoginClient(packet);
}

// The first byte picks the branch, and each branch returns when done. A packet that fits none gets
// no answer, though OnRoutePacket has already recorded it; with answerChat off, chat lines end up
// that way too.
void TestPeer::OnWorldPacket(Client& client, const uint8_t* data, int length) {
    if (length > 0 && data[0] == CharacterRequestMessage::kOpcode) {
        KorvaneBitStream stream(data, static_cast<uint32_t>(length));
        CharacterRequestMessage request;
        try {
            request.ReadFrom(stream);
        } catch (const BitStream::EBufferUnderflow&) {
            return;
        }
        mCharacterRequests.push_back({request.GetCharacterId(), request.GetRequestCode()});
        // Playing (0) or entering at a hot spot (3) loads the map.
        if (request.GetRequestCode() == 0 || request.GetRequestCode() == 3) {
            for (const Bytes& packet : script.afterPlayRequest) {
                (void)SendTo(&client, packet, true);
            }
        }
        return;
    }
    if (length > 0 && data[0] == ChatMsg::kOpcode && script.answerChat) {
        const ChatAnswer answer = AnswerChat(Bytes(data, data + length), script.speakerName);
        for (const Bytes& packet : answer.packets) {
            (void)SendTo(&client, packet, true);
        }
        // The order to leave is a packet of the opcode alone. The connection is not closed here,
        // so the client stays listed until it ends the session or is pushed out.
        if (answer.leave) {
            (void)SendTo(&client, Bytes{NetMessageCatalogue::kDisconnectCommandOpcode}, true);
        }
        return;
    }
    if (length > 0 && data[0] == BeginZoningMessage::kOpcode) {
        // The hook runs before the packets are sent and is handed the script, so it can still
        // change afterZoneEntry for this very entry.
        if (script.onZoneEntry) {
            script.onZoneEntry(script);
        }
        for (const Bytes& packet : script.afterZoneEntry) {
            (void)SendTo(&client, packet, true);
        }
        return;
    }
    // The length is tested before the first byte is read, because an empty packet has none.
    if (length <= 0 || data[0] != ConnectToWorldRequestMessage::kOpcode) {
        return;
    }
    KorvaneBitStream stream(data, static_cast<uint32_t>(length));
    ConnectToWorldRequestMessage request;
    try {
        request.ReadFrom(stream);
    } catch (const BitStream::EBufferUnderflow&) {
        return;
    }
    if (!request.IsValid()) {
        return;
    }
    SeenWorldRequest seen;
    seen.worldName = request.GetWorldName();
    std::memcpy(seen.token, request.GetToken(), sizeof seen.token);
    seen.versionMajor = request.GetVersionMajor();
    seen.versionMinor = request.GetVersionMinor();
    seen.versionBuild = request.GetVersionBuild();
    mWorldRequests.push_back(seen);
    // The session token names the account whose world session this is.
    for (size_t i = 0; i < mAccounts.size(); ++i) {
        if (std::memcmp(mAccounts[i].token, seen.token, sizeof seen.token) == 0) {
            client.account = static_cast<int>(i);
            mAccounts[i].inWorld = true;
        }
    }
    // From now on the client gets chat ticker lines, the first a full interval after entry: at
    // 2000 ms, two seconds from here.
    client.enteredWorld = true;
    client.nextChatLine =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(script.chatTickerMs);
    // As at zone entry, the hook comes first and may still alter what afterWorldEntry sends.
    if (script.onWorldEntry) {
        script.onWorldEntry(script);
    }
    for (const Bytes& packet : script.afterWorldEntry) {
        (void)SendTo(&client, packet, true);
    }
}

void TestPeer::AnswerPings() {
    uint8_t buffer[512];
    // At most eight datagrams are taken per pump, so a busy ping socket cannot hold up the rest;
    // what remains waits for the next call. A datagram that is no ping uses up a turn and is
    // dropped.
    for (int i = 0; i < 8; ++i) {
        const platform::net::ReceiveResult result = mPingSocket.ReceiveFrom(buffer, sizeof buffer);
        if (result.status != platform::net::ReceiveStatus::Datagram) {
            return;
        }
        // A ping goes back as it came.
        if (result.length > 0 && buffer[0] == PingMsg::kOpcode) {
            mPingSocket.SendTo(buffer, static_cast<size_t>(result.length), result.address,
                               result.port);
            ++mPingsAnswered;
        }
    }
}

}  // namespace testpeer
