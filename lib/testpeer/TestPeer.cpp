#include "testpeer/TestPeer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/PingMsg.h"
#include "knclient/net/KorvaneBitStream.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"

namespace testpeer {

namespace {
namespace FILE_LOCAL {
UdpManagerParams ServerParams(UdpManagerHandler* handler, uint16_t port,
                              const PeerOptions& options) {
    UdpManagerParams params;
    params.handler = handler;
    params.localPort = port;
    params.connectionLimit = options.connectionLimit;
    params.negotiationTimeoutMs = options.halfOpenExpiryMs;
    params.secureSession = true;
    params.keepAliveIntervalMs = 10000;
    params.closeLingerMs = 0;
    std::snprintf(params.bindAddress, sizeof params.bindAddress, "127.0.0.1");
    return params;
}
}  // namespace FILE_LOCAL
}  // namespace

TestPeer::TestPeer() = default;

TestPeer::~TestPeer() {
    for (RefPtr<UdpConnection>* client : {&mLoginClient, &mWorldClient}) {
        if (*client) {
            (*client)->SetHandler(nullptr);
            (*client)->InternalDisconnect(0, DisconnectApplication);
            client->Reset();
        }
    }
    ReleaseEnded();
    mLoginManager.Reset();
    mWorldManager.Reset();
}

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

void TestPeer::Pump() {
    ReleaseEnded();
    if (mLoginManager != nullptr) {
        mLoginManager->GiveTime(5, true);
    }
    if (mWorldManager != nullptr) {
        mWorldManager->GiveTime(5, true);
    }
    AnswerPings();
    SendWorldKeepAlive();
}

void TestPeer::SendWorldKeepAlive() {
    if (script.worldKeepAliveMs == 0 || mWorldClient == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < mNextWorldKeepAlive) {
        return;
    }
    mNextWorldKeepAlive = now + std::chrono::milliseconds(script.worldKeepAliveMs);
    KeepAliveMessage message(0);
    (void)SendToWorldClient(Serialise(message), false);
}

void TestPeer::Wait(int maxWaitMs, UdpManager* const* clientManagers, int clientCount) {
    std::vector<UdpManager*> managers = {mLoginManager.Get(), mWorldManager.Get()};
    for (int i = 0; i < clientCount; ++i) {
        managers.push_back(clientManagers[i]);
    }
    const platform::net::DatagramSocket* others[] = {&mPingSocket};
    UdpManager::WaitAny(managers.data(), static_cast<int>(managers.size()), maxWaitMs, others,
                        mPingSocket.IsOpen() ? 1 : 0);
}

Bytes TestPeer::Serialise(NetMessage& message) {
    message.Write();
    return Bytes(message.GetData(), message.GetData() + message.GetSize());
}

void TestPeer::OnConnectRequest(UdpConnection* connection) {
    RefPtr<UdpConnection>* slot =
        connection->GetManager() == mLoginManager.Get() ? &mLoginClient : &mWorldClient;
    if (*slot) {
        (*slot)->SetHandler(nullptr);
        mEnded.push_back(std::move(*slot));
    }
    connection->SetHandler(this);
    *slot = RefPtr<UdpConnection>(connection);
}

void TestPeer::OnTerminated(UdpConnection* connection) {
    for (RefPtr<UdpConnection>* client : {&mLoginClient, &mWorldClient}) {
        if (*client == connection) {
            // The connection still runs its own termination: let go of it later.
            connection->SetHandler(nullptr);
            mEnded.push_back(std::move(*client));
        }
    }
}

void TestPeer::ReleaseEnded() {
    std::vector<RefPtr<UdpConnection>> ended;
    ended.swap(mEnded);
}

void TestPeer::OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) {
    if (connection == mLoginClient) {
        OnLoginPacket(data, length);
    } else if (connection == mWorldClient) {
        const size_t keep = std::max<size_t>(options.worldPacketRecord, 1);
        if (mWorldPackets.size() >= 2 * keep) {
            const size_t drop = mWorldPackets.size() - keep + 1;
            mWorldPackets.erase(mWorldPackets.begin(),
                                mWorldPackets.begin() + static_cast<std::ptrdiff_t>(drop));
            mWorldPacketsDropped += drop;
        }
        mWorldPackets.emplace_back(data, data + length);
        OnWorldPacket(data, length);
    }
}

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

bool TestPeer::SendToLoginClient(const Bytes& packet, bool reliable) {
    return mLoginClient != nullptr &&
           mLoginClient->Send(reliable ? 4 : 0, packet.data(), static_cast<int>(packet.size()));
}

bool TestPeer::SendToWorldClient(const Bytes& packet, bool reliable) {
    return mWorldClient != nullptr &&
           mWorldClient->Send(reliable ? 4 : 0, packet.data(), static_cast<int>(packet.size()));
}

void TestPeer::DisconnectWorldClient() {
    if (mWorldClient != nullptr) {
        // Its termination clears mWorldClient.
        const RefPtr<UdpConnection> connection = mWorldClient;
        connection->Disconnect(0);
    }
}

void TestPeer::OnTransferRequest(const uint8_t* data, int length) {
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
    mTransferRequests.push_back(name);
    if (script.connectToWorld >= 0) {
        return;
    }
    for (size_t i = 0; i < script.worlds.size(); ++i) {
        if (script.worlds[i].name == name) {
            (void)SendConnectToWorld(static_cast<int>(i));
            return;
        }
    }
    ActionResultMessage refused;
    refused.SetResult(false, 3);
    (void)SendToLoginClient(Serialise(refused));
}

void TestPeer::OnLoginPacket(const uint8_t* data, int length) {
    if (length > 0 && data[0] == ConnectToWorldRequestMessage::kOpcode) {
        OnTransferRequest(data, length);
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
    seen.passwordMatches = !seen.useToken && login.GetPassword() == expectedPassword;
    mLogins.push_back(seen);

    PeerScript::LoginAnswer answer;
    if (!script.loginAnswers.empty()) {
        answer = script.loginAnswers.front();
        script.loginAnswers.pop_front();
    }
    LoginRespMessage response;
    response.SetToken(script.sessionToken);
    response.SetResult(answer.errorCode, answer.accountStatus, 0, script.accountId);
    response.SetUserName(script.accountName.c_str());
    response.SetPrivilege(script.privilegeLevel, 0);
    SendToLoginClient(Serialise(response));
    if (answer.errorCode != 0 || answer.accountStatus != 1) {
        return;
    }
    if (script.sendWorldList) {
        SendWorldList();
        if (script.connectToWorld >= 0) {
            SendConnectToWorld(script.connectToWorld);
        }
    }
}

void TestPeer::SendWorldList() {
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
    SendToLoginClient(Serialise(list));
}

bool TestPeer::SendConnectToWorld(int worldIndex) {
    if (worldIndex < 0 || static_cast<size_t>(worldIndex) >= script.worlds.size()) {
        return false;
    }
    ConnectToWorldMessage redirect;
    redirect.SetWorld(script.worlds[static_cast<size_t>(worldIndex)].name.c_str(), "127.0.0.1",
                      GetWorldPort());
    return SendToLoginClient(Serialise(redirect));
}

void TestPeer::OnWorldPacket(const uint8_t* data, int length) {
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
                SendToWorldClient(packet);
            }
        }
        return;
    }
    if (length > 0 && data[0] == BeginZoningMessage::kOpcode) {
        if (script.onZoneEntry) {
            script.onZoneEntry(script);
        }
        for (const Bytes& packet : script.afterZoneEntry) {
            SendToWorldClient(packet);
        }
        return;
    }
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
    if (script.onWorldEntry) {
        script.onWorldEntry(script);
    }
    for (const Bytes& packet : script.afterWorldEntry) {
        SendToWorldClient(packet);
    }
}

void TestPeer::AnswerPings() {
    uint8_t buffer[512];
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
