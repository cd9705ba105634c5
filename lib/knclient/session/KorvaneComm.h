#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CommandParser.h"
#include "knclient/session/NetCommInterface.h"
#include "knclient/session/SessionReceivers.h"

class DisconnectMessage;
class KorvaneBitStream;
class NetMessage;
class NetworkTimestamp;
class ServerConnection;
struct KorvaneCommDispatch;

// The client's one session with the world server: owns the connection that
// carries the world traffic, sends every upstream message through one path,
// decodes and routes every downstream message, counts the bytes both ways,
// notices a silent server and keeps the credentials the login session hands
// over.
class KorvaneComm : public CommandParserInterface, public NetCommInterface {
public:
    // Session bits.
    enum Flags : uint32_t {
        kInitialised = 0x01,
        kLinkStalled = 0x02,
        kOffline = 0x04,
        kConnected = 0x08,
        kClosed = 0x10,
        kDisconnectExpected = 0x20,
        kChangingZoneServers = 0x40,
    };
    enum CommandId { kCommandConnect = 0, kCommandDisconnect = 1 };

    static constexpr int kTokenSize = 32;
    static constexpr int kWorldNameCapacity = 33;
    static constexpr uint32_t kStallMs = 1500;
    static constexpr uint32_t kMaxStallCount = 6;

    KorvaneComm();
    ~KorvaneComm() override;

    bool Initialize(bool offline);
    void Update(uint32_t nowMs);

    bool SendNetMessage(NetMessage& message, bool reliable);
    bool SendMessage(NetMessage& message) { return SendNetMessage(message, true); }
    void SetDeliver(bool on);
    // A fresh idle connection in place of the current one.  The old one is
    // destroyed at once, or when the connection's update returns if it is
    // running now.
    int ResetConnection();

    bool HandleCommand(int id, const ArgList& args) override;

    // NetCommInterface.
    bool IsConnected() const override { return (mFlags & kConnected) != 0; }
    void OnConnectionClosed() override;
    void OnConnectFailed() override;
    void OnConnectionOpened() override;
    void OnConnectionNotice(int) override {}
    // The receive dispatcher.
    void OnReceive(const uint8_t* data, uint32_t length) override;
    void OnPacketHeld() override;
    bool SendRaw(const uint8_t* data, uint32_t length, bool reliable) override;
    void AdoptCallback(ServerConnection& other) override;

    // Ends the world connection with the server's texts.
    void OnDisconnectMessage(const DisconnectMessage& message);

    // Credentials from the login session.
    void SetSessionToken(const uint8_t (&token)[kTokenSize]);
    void GetSessionToken(uint8_t (&token)[kTokenSize]) const;
    void SetAccountNumber(uint32_t number) { mAccountNumber = number; }
    uint32_t GetAccountNumber() const { return mAccountNumber; }
    void SetAccountName(const char* name);
    const std::vector<uint8_t>& GetAccountName() const { return mAccountName; }
    const char* GetWorldServerName() const { return mWorldServerName; }

    void SetReceivers(const SessionReceivers& receivers) { mReceivers = receivers; }
    const SessionReceivers& GetReceivers() const { return mReceivers; }

    uint32_t GetFlags() const { return mFlags; }
    bool IsLinkStalled() const { return (mFlags & kLinkStalled) != 0; }
    ServerConnection* GetConnection() const { return mConnection.get(); }
    NetworkTimestamp* GetTimestamp() const { return mTimestamp.get(); }
    int32_t GetBytesUp() const { return mBytesUp; }
    int32_t GetBytesDown() const { return mBytesDown; }
    uint32_t GetStallCount() const { return mStallCount; }

private:
    friend struct KorvaneCommDispatch;

    // Holds the session busy (update, dispatch, replay) for a scope:
    // connections replaced meanwhile are destroyed when the outermost ends.
    class BusyScope {
    public:
        explicit BusyScope(int& depth) : mDepth(depth) { ++mDepth; }
        ~BusyScope() { --mDepth; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        int& mDepth;
    };

    // Runs a "ui_" console line with the UI's parser as the only allowed owner.
    void RunUICommand(const char* text);
    // Decodes and routes one packet (the dispatcher's body).
    void DispatchPacket(KorvaneBitStream& stream);
    void ReleaseRetiredConnections();

    uint32_t mFlags = kOffline;
    int mBusyDepth = 0;
    std::unique_ptr<ServerConnection> mConnection;
    // Connections replaced while their own update was running.
    std::vector<std::unique_ptr<ServerConnection>> mRetired;
    std::vector<uint8_t> mAccountName;
    uint8_t mSessionToken[kTokenSize] = {};
    uint32_t mAccountNumber = 0;
    char mWorldServerName[kWorldNameCapacity] = {};
    uint32_t mStallDeadline = 0;
    uint32_t mStallCount = 0;
    uint32_t mNextStatisticsTime = 0;
    int32_t mBytesUp = 0;
    int32_t mBytesDown = 0;
    std::unique_ptr<NetworkTimestamp> mTimestamp;
    SessionReceivers mReceivers;
};
