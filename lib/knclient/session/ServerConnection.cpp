#include "knclient/session/ServerConnection.h"

#include <cstring>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/session/NetCommInterface.h"
#include "knclient/session/ServerConnectionSettings.h"
#include "platform/net/DatagramSocket.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"

// ---------------------------------------------------------------- ConnectionCallbackInterface

void ConnectionCallbackInterface::onConnectionClosed() {
    if (mWrapper != nullptr) {
        mWrapper->NotifyClosed();
    }
}

void ConnectionCallbackInterface::onConnectFailed() {
    if (mWrapper != nullptr) {
        mWrapper->NotifyConnectFailed();
    }
}

void ConnectionCallbackInterface::onConnectionOpened() {
    if (mWrapper != nullptr) {
        mWrapper->NotifyOpened();
    }
}

void ConnectionCallbackInterface::onConnectionNotice(int value) {
    if (mWrapper != nullptr) {
        mWrapper->NotifyConnectionNotice(value);
    }
}

void ConnectionCallbackInterface::onReceive(const uint8_t* data, uint32_t length) {
    if (mWrapper == nullptr) {
        return;
    }
    if (length == 0) {
        klog::Error("ConnectionCallbackInterface", "onReceive", "Received a packet of 0 length");
        return;
    }
    mWrapper->OnPacket(data, length);
}

// ---------------------------------------------------------------- CPConnectionCallback

CPConnectionCallback& CPConnectionCallback::Get() {
    return Services::Require<CPConnectionCallback>();
}

void CPConnectionCallback::OnRoutePacket(UdpConnection* connection, const unsigned char* data,
                                         int length) {
    auto* wrapper = static_cast<ServerConnection*>(connection->GetUserData());
    if (wrapper != nullptr && length >= 0) {
        wrapper->RoutePacket(data, static_cast<uint32_t>(length));
    }
}

void CPConnectionCallback::OnConnectComplete(UdpConnection* connection) {
    auto* wrapper = static_cast<ServerConnection*>(connection->GetUserData());
    if (wrapper != nullptr) {
        wrapper->ConnectComplete(connection);
    }
}

void CPConnectionCallback::OnTerminated(UdpConnection* connection) {
    auto* wrapper = static_cast<ServerConnection*>(connection->GetUserData());
    if (wrapper != nullptr) {
        wrapper->Terminated(connection);
    }
}

// ---------------------------------------------------------------- ServerConnection

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() {
    mHeld.clear();
    // An open connection ended by the wrapper's destruction is a close the
    // owner hears about (unless it closed this wrapper on purpose before).
    // One still connecting is dropped without a word: a failed-connect report
    // would invite the owner to retry on a wrapper that is going away.
    bool closedOpenConnection = false;
    if (mConnection != nullptr) {
        const RefPtr<UdpConnection> connection = std::move(mConnection);
        closedOpenConnection =
            mOpened && connection->GetStatus() != UdpConnection::StatusDisconnected;
        // The event is reported below, once the wrapper has let go of the
        // transport, rather than from inside the transport's own call.
        connection->SetUserData(nullptr);
        connection->SetHandler(nullptr);
        connection->InternalDisconnect(0, DisconnectApplication);
    }
    mManager.Reset();
    ReleaseRetired();
    if (mCallback && mCallback->GetWrapper() == this) {
        mCallback->SetWrapper(nullptr);
    }
    if (closedOpenConnection) {
        NotifyClosed();
    }
}

bool ServerConnection::IsConnected() const {
    return mConnection != nullptr && mConnection->GetStatus() == UdpConnection::StatusConnected;
}

void ServerConnection::EndConnection(bool quiet) {
    if (mConnection == nullptr) {
        return;
    }
    // Cleared first: the owner hears of the close from inside the transport
    // and may call back into this wrapper (even Connect again).
    const RefPtr<UdpConnection> connection = std::move(mConnection);
    if (quiet || !mOpened) {
        // A connect attempt its owner replaces or gives up has not failed.
        connection->SetUserData(nullptr);
    }
    connection->InternalDisconnect(0, DisconnectApplication);
    // The termination event (if any) has been reported by now.
    connection->SetUserData(nullptr);
}

void ServerConnection::RetireManager() {
    if (mManager == nullptr) {
        return;
    }
    if (mUpdateDepth > 0) {
        // Its GiveTime is still on the stack: release it when Update returns.
        mRetiredManagers.push_back(std::move(mManager));
    }
    mManager.Reset();
}

void ServerConnection::ReleaseRetired() {
    // Moved out first: a manager's destruction may call back into here.
    std::vector<RefPtr<UdpManager>> retired;
    retired.swap(mRetiredManagers);
}

int32_t ServerConnection::Connect(const char* address, uint16_t port, bool encrypted) {
    const bool redirect = mReleasePending;
    mReleasePending = false;
    // A redirect replaces the old connection quietly; otherwise the owner hears
    // that it closed (unless this wrapper was closed on purpose before).
    EndConnection(redirect);
    if (redirect) {
        RetireManager();
    }

    auto callback = std::make_shared<ConnectionCallbackInterface>(this);
    if (mCallback && mCallback->GetWrapper() == this) {
        mCallback->SetWrapper(nullptr);
    }
    mCallback = std::move(callback);

    if (mManager == nullptr) {
        const UdpManagerParams params = serverconnection::Params(encrypted);
        auto manager = RefPtr<UdpManager>::Adopt(new (std::nothrow) UdpManager(params));
        if (manager == nullptr || manager->GetSocketState() != UdpManager::SocketOpen) {
            mConnectError = "the UDP socket could not be opened";
            return -1;
        }
        mManager = std::move(manager);
    }

    // Resolved here, once, so that a name that does not resolve is told
    // apart from the other reasons a connection cannot start.
    uint32_t resolved = 0;
    if (!platform::net::ResolveHostAddress(address, &resolved)) {
        mConnectError = "the host name does not resolve";
        return -1;
    }
    const std::string dotted = platform::net::FormatAddress(resolved);
    UdpConnection* connection =
        encrypted ? mManager->EstablishSecureConnection(dotted.c_str(), port, mConnectTimeoutMs)
                  : mManager->EstablishConnection(dotted.c_str(), port, mConnectTimeoutMs);
    if (connection == nullptr) {
        mConnectError = "the connection could not be started";
        return -1;
    }
    mConnectError = "";
    connection->SetHandler(&CPConnectionCallback::Get());
    connection->SetUserData(this);
    mConnection = RefPtr<UdpConnection>::Adopt(connection);
    mOpened = false;
    return 0;
}

void ServerConnection::Disconnect() {
    if (mConnection == nullptr) {
        return;
    }
    mClosing = true;
    EndConnection(true);
}

bool ServerConnection::MarkForRelease() {
    const bool previous = mReleasePending;
    mReleasePending = true;
    return previous;
}

void ServerConnection::ReleaseIfMarked() {
    if (!mReleasePending) {
        return;
    }
    if (mConnection != nullptr) {
        mClosing = true;
        EndConnection(true);
    }
    RetireManager();
    mReleasePending = false;
}

void ServerConnection::Update() {
    if (mManager != nullptr) {
        ++mUpdateDepth;
        // The manager may be retired by what its own packets cause.
        RefPtr<UdpManager>(mManager)->GiveTime(50, true);
        --mUpdateDepth;
    }
    if (mUpdateDepth == 0) {
        ReleaseIfMarked();
        ReleaseRetired();
    }
}

bool ServerConnection::Send(const uint8_t* data, uint32_t length, bool reliable) {
    if (mConnection == nullptr) {
        return false;
    }
    return mConnection->Send(reliable ? 4 : 0, data, static_cast<int>(length));
}

void ServerConnection::SetDeliver(bool on) {
    mDelivering = on;
    if (!mCallback) {
        return;
    }
    ServerConnection* other = mCallback->GetWrapper();
    if (other != nullptr && other != this) {
        other->SetDeliver(on);
    }
    while (mDelivering && !mHeld.empty()) {
        std::vector<uint8_t> packet = std::move(mHeld.front());
        mHeld.pop_front();
        if (mOwner != nullptr) {
            mOwner->OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
        }
    }
}

void ServerConnection::HoldFront(const uint8_t* data, uint32_t length) {
    mHeld.emplace_front(data, data + length);
}

void ServerConnection::OnPacket(const uint8_t* data, uint32_t length) {
    RoutePacket(data, length);
}

void ServerConnection::RoutePacket(const uint8_t* data, uint32_t length) {
    if (mOwner == nullptr) {
        return;
    }
    if (mDelivering) {
        mOwner->OnReceive(data, length);
        return;
    }
    mOwner->OnPacketHeld();
    mHeld.emplace_back(data, data + length);
}

void ServerConnection::ConnectComplete(UdpConnection* connection) {
    if (connection != mConnection) {
        return;
    }
    if (connection->GetStatus() == UdpConnection::StatusConnected) {
        mOpened = true;
        NotifyOpened();
    } else {
        NotifyConnectFailed();
    }
}

void ServerConnection::Terminated(UdpConnection* connection) {
    if (connection == mConnection && !mOpened) {
        // A connection that never opened (time-out, refused handshake) is a
        // failed connect, not a closed session.
        if (!mClosing) {
            NotifyConnectFailed();
        }
        return;
    }
    NotifyClosed();
}

void ServerConnection::NotifyClosed() {
    if (!mClosing && mOwner != nullptr) {
        mOwner->OnConnectionClosed();
    }
}

void ServerConnection::NotifyConnectFailed() {
    if (mOwner != nullptr) {
        mOwner->OnConnectFailed();
    }
}

void ServerConnection::NotifyOpened() {
    if (mOwner != nullptr) {
        mOwner->OnConnectionOpened();
    }
}

void ServerConnection::NotifyConnectionNotice(int value) {
    if (mOwner != nullptr) {
        mOwner->OnConnectionNotice(value);
    }
}

uint32_t ServerConnection::GetPing() const {
    if (mConnection == nullptr) {
        return 0;
    }
    UdpConnectionStatistics stats;
    mConnection->GetStats(&stats);
    return stats.lastRoundTrip;
}

float ServerConnection::GetPacketLoss() const {
    if (mConnection == nullptr) {
        return 0.0f;
    }
    UdpConnectionStatistics stats;
    mConnection->GetStats(&stats);
    return 1.0f - (stats.shareOwnArrived + stats.sharePeerArrived) * 0.5f;
}

void ServerConnection::AdoptCallbackOf(const ServerConnection& other) {
    if (!other.mCallback) {
        return;
    }
    if (mCallback && mCallback->GetWrapper() == this && mCallback.use_count() == 1) {
        mCallback->SetWrapper(nullptr);
    }
    mCallback = other.mCallback;
}
