#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "knclient/session/NetCommInterface.h"
#include "knclient/session/SentMessageListener.h"
#include "knclient/session/SessionReceivers.h"
#include "platform/net/DatagramSocket.h"

class KorvaneBitStream;
class KorvaneComm;
class NetMessage;
class QRNWorldStatusMessage;
class LoginRespMessage;
class ServerConnection;

// One login server of the client's configuration.
struct LoginServerAddress {
    std::string host;
    uint16_t port = 0;
};

// One row of the server list: property names and texts in the order they are set.
using ServerListRow = std::vector<std::pair<std::string, std::string>>;

// What the login session calls in the front end's login and server-select
// screens.  Every operation defaults to doing nothing.
class ServerSelectInterface {
public:
    virtual ~ServerSelectInterface() = default;

    // The localized text of a key; an unknown key yields its own text.
    virtual std::string Localize(const std::string& key) { return key; }
    // The server list's data source.
    virtual void ClearServerList() {}
    virtual void AddServerRow(const ServerListRow& row) { (void)row; }
    // The "ServerName" of the list box's selected row (empty without one).
    virtual std::string GetSelectedServerName() { return {}; }
    // Selects a row by index, -1 for none.
    virtual void SelectServerRow(int index) { (void)index; }
    // A ping reply: the world's round trip in milliseconds.
    virtual void OnPingResult(int worldIndex, uint32_t roundTripMs) {
        (void)worldIndex, (void)roundTripMs;
    }
    // The UI clock's tick count (60 a second).
    virtual uint32_t GetUITicks() { return 0; }
    // A privileged account: the chat's anonymous mode becomes available and on.
    virtual void EnableAnonymousChat() {}
    // The session goes away; the screen drops its pointer to it.
    virtual void DetachSession() {}
};

// The client's session with a login server: logs in with a password or a
// token, turns the world list into server-list rows, pings the worlds on a
// socket of its own and hands the client over to a world server.
class LoginComm : public NetCommInterface {
public:
    static constexpr int kTokenSize = 32;
    static constexpr int kUserNameCapacity = 33;
    static constexpr int kMaxRetries = 5;
    static constexpr uint32_t kPingStaleTicks = 2500;
    static constexpr int kLocationPrefixLength = 6;

    explicit LoginComm(KorvaneComm* world);
    ~LoginComm() override;
    LoginComm(const LoginComm&) = delete;
    LoginComm& operator=(const LoginComm&) = delete;

    void SetReceivers(const SessionReceivers& receivers) { mReceivers = receivers; }
    // Told of each message the connection took (null: nobody).
    void SetSentListener(SentMessageListener* listener) { mSentListener = listener; }
    void SetServerSelect(ServerSelectInterface* screen) { mScreen = screen; }
    void SetLoginServers(std::vector<LoginServerAddress> servers) {
        mLoginServers = std::move(servers);
    }
    // Site prefixes (six characters of a world name) and their location keys;
    // the default location is "@serverlocation0".
    void SetLocations(const std::map<std::string, std::string>& prefixToKey);
    // How long each connect attempt waits for a login server (the
    // connection's default unless set); kept across Initialize.
    void SetConnectTimeout(int milliseconds);

    bool Initialize();
    // False when no connect could be started in any of the attempts (the
    // front end is told).
    bool Login(const char* userName, const std::string& password);
    bool LoginWithToken(const uint8_t (&token)[kTokenSize], const char* userName);
    void Logout();
    void Shutdown();
    void Update();
    void SendPings();
    bool SendMessage(NetMessage& message, bool reliable);

    // NetCommInterface.
    bool IsConnected() const override { return mConnected; }
    void OnConnectionClosed() override;
    void OnConnectFailed() override;
    void OnConnectionOpened() override;
    void OnReceive(const uint8_t* data, uint32_t length) override;
    bool SendRaw(const uint8_t* data, uint32_t length, bool reliable) override;
    void AdoptCallback(ServerConnection& other) override;

    bool IsAwaitingResponse() const { return mAwaitingResponse; }
    bool HasWorldList() const { return mWorldListReceived; }
    bool IsClosedByThisSide() const { return mClosedByThisSide; }
    bool HoldsPassword() const { return !mPassword.empty(); }
    int GetAttemptCount() const { return mAttempts; }
    const QRNWorldStatusMessage& GetWorldList() const { return *mWorldList; }
    ServerConnection* GetConnection() const { return mConnection.get(); }
    uint16_t GetPingPort() const { return mPingSocket.LocalPort(); }
    // The last round trip of a world (0 before a reply).
    uint32_t GetLastPing(int worldIndex) const;

    // Failed login answers in this run of the program.
    static int GetFailedLoginCount() { return sFailedLogins; }
    static void ResetFailedLoginCount() { sFailedLogins = 0; }

private:
    struct PingTarget {
        uint32_t address = 0;  // network order
        uint16_t port = 0;
        bool sent = false;
        bool answered = false;
        uint32_t lastPing = 0;
        uint32_t lastTick = 0;
    };

    bool ConnectToLoginServer();
    // One connect to a server picked from the clock (moved on by `skip`
    // places); false (logged with the host and the reason) when it cannot
    // start.
    bool StartAttempt(size_t skip);
    void HandleLoginResponse(const LoginRespMessage& response);
    void RebuildServerList();
    std::string LocationOf(const char* worldName) const;
    void ReadPingReply();
    void WipePassword();
    void ReportLoginFailed();
    void ReleaseRetired();

    KorvaneComm* mWorld;
    SessionReceivers mReceivers;
    SentMessageListener* mSentListener = nullptr;
    ServerSelectInterface* mScreen = nullptr;
    std::vector<LoginServerAddress> mLoginServers;
    std::unique_ptr<ServerConnection> mConnection;
    std::vector<std::unique_ptr<ServerConnection>> mRetired;
    int mBusyDepth = 0;
    platform::net::DatagramSocket mPingSocket;
    std::unique_ptr<QRNWorldStatusMessage> mWorldList;
    bool mConnected = false;
    bool mClosedByThisSide = false;
    bool mAwaitingResponse = false;
    bool mWorldListReceived = false;
    std::vector<PingTarget> mPings;
    int mAttempts = 0;
    int mConnectTimeoutMs = 0;
    bool mUseToken = false;
    uint8_t mToken[kTokenSize] = {};
    char mUserName[kUserNameCapacity] = {};
    std::string mPassword;
    std::map<std::string, std::string> mLocations;
    std::string mDefaultLocationKey = "@serverlocation0";

    static inline int sFailedLogins = 0;
};
