#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/RefPtr.h"
#include "udp/UdpConnectionHandler.h"

class NetCommInterface;
class ServerConnection;
class UdpConnection;
class UdpManager;

// Per-wrapper forwarding object for connection events and packets.
class ConnectionCallbackInterface {
public:
    explicit ConnectionCallbackInterface(ServerConnection* wrapper) : mWrapper(wrapper) {}
    virtual ~ConnectionCallbackInterface() = default;
    ConnectionCallbackInterface(const ConnectionCallbackInterface&) = delete;
    ConnectionCallbackInterface& operator=(const ConnectionCallbackInterface&) = delete;

    virtual void onConnectionClosed();
    virtual void onConnectFailed();
    virtual void onConnectionOpened();
    virtual void onConnectionNotice(int value);
    virtual void onReceive(const uint8_t* data, uint32_t length);

    ServerConnection* GetWrapper() const { return mWrapper; }
    void SetWrapper(ServerConnection* wrapper) { mWrapper = wrapper; }

private:
    ServerConnection* mWrapper;
};

// The transport-side handler shared by every wrapper; it finds the wrapper
// through the connection's user data.
class CPConnectionCallback : public UdpConnectionHandler {
public:
    static CPConnectionCallback& Get();

    void OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) override;
    void OnConnectComplete(UdpConnection* connection) override;
    void OnTerminated(UdpConnection* connection) override;
};

// The client's wrapper around one transport connection to one server.  It owns
// the manager and the connection, reports to its owner, sends reliably or not,
// and can hold received packets while its owner cannot take them, handing them
// over later in arrival order.
class ServerConnection {
public:
    // How long a connect may wait for the server's answer.
    static constexpr int kDefaultConnectTimeoutMs = 10000;

    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    void SetOwner(NetCommInterface* owner) { mOwner = owner; }
    NetCommInterface* GetOwner() const { return mOwner; }

    // 0 when the connect was started (the outcome arrives inside Update), -1
    // when it could not be.
    int32_t Connect(const char* address, uint16_t port, bool encrypted);
    // Why the last Connect could not start (empty after one that started).
    const char* GetConnectError() const { return mConnectError; }
    // Taken by the next Connect; values below 1 ms keep the default.
    void SetConnectTimeout(int milliseconds) {
        mConnectTimeoutMs = milliseconds > 0 ? milliseconds : kDefaultConnectTimeoutMs;
    }
    // Ends the connection without telling the owner.
    void Disconnect();
    // Marks the connection for a quiet replacement: the next Connect ends the
    // old connection without a closed event and starts on a fresh manager;
    // without a Connect, the end of the next Update ends both quietly.
    bool MarkForRelease();
    void ReleaseIfMarked();
    // Gives the transport up to 50 ms; every packet and connection event of
    // this wrapper is reported inside this call.
    void Update();
    bool Send(const uint8_t* data, uint32_t length, bool reliable);
    void SetDeliver(bool on);
    bool IsDelivering() const { return mDelivering; }
    // Puts a copy of the bytes at the front of the held queue.
    void HoldFront(const uint8_t* data, uint32_t length);
    void OnPacket(const uint8_t* data, uint32_t length);

    void NotifyClosed();
    void NotifyConnectFailed();
    void NotifyOpened();
    void NotifyConnectionNotice(int value);

    uint32_t GetPing() const;
    float GetPacketLoss() const;

    bool IsConnected() const;
    bool IsUpdating() const { return mUpdateDepth > 0; }
    size_t GetHeldCount() const { return mHeld.size(); }
    UdpConnection* GetConnection() const { return mConnection.Get(); }
    // The transport manager, for a frame loop that sleeps in its Wait; null
    // before the first Connect.
    UdpManager* GetManager() const { return mManager.Get(); }
    ConnectionCallbackInterface* GetCallback() const { return mCallback.get(); }
    // Takes over the callback object of `other` in place of its own; the
    // object lives as long as one wrapper holds it.
    void AdoptCallbackOf(const ServerConnection& other);

    // Called by the shared transport handler.
    void RoutePacket(const uint8_t* data, uint32_t length);
    void ConnectComplete(UdpConnection* connection);
    void Terminated(UdpConnection* connection);

private:
    void EndConnection(bool quiet);
    void RetireManager();
    void ReleaseRetired();

    NetCommInterface* mOwner = nullptr;
    std::shared_ptr<ConnectionCallbackInterface> mCallback;
    RefPtr<UdpManager> mManager;
    RefPtr<UdpConnection> mConnection;
    int mConnectTimeoutMs = kDefaultConnectTimeoutMs;
    const char* mConnectError = "";
    bool mOpened = false;
    bool mReleasePending = false;
    bool mClosing = false;
    bool mDelivering = true;
    int mUpdateDepth = 0;
    std::deque<std::vector<uint8_t>> mHeld;
    // Managers given up while their own time slice was running.
    std::vector<RefPtr<UdpManager>> mRetiredManagers;
};
