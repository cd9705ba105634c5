#pragma once
// Client of the logging server's protocol: logs in with a user name, a
// password and a target directory, then sends one packet per line of text,
// tagged with a log name and a sequence number, on reliable channel 0.  Sent
// lines are kept for three minutes and sent again after every accepted login.
//
// The password never travels in the clear: the connection is always an
// enciphered session.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/RefPtr.h"
#include "udp/UdpConnectionHandler.h"
#include "udp/UdpManagerParams.h"

class LogicalPacket;
class LoggingServerHandler;
class UdpConnection;
class UdpManager;

enum LoggingServerStatus : int {
    LoggingServerDisconnected = 0,
    LoggingServerReady = 1,
    LoggingServerConnecting = 2,
    LoggingServerLoggingIn = 3,
};

class LoggingServerApi : public UdpConnectionHandler {
public:
    enum PacketType : uint8_t { PacketLogin = 1, PacketLine = 2 };
    enum ReplyType : uint8_t { ReplyLogin = 1, ReplyNotice = 2, ReplyNoticeText = 3 };

    static constexpr int kTextFieldBytes = 256;
    static constexpr int kTextBufferBytes = 16384;
    static constexpr int kPacketBufferBytes = 16384;
    static constexpr int kChannel = 4;  // reliable channel 0
    static constexpr uint64_t kKeepSentMs = 180000;
    static constexpr int kConnectTimeoutMs = 30000;

    LoggingServerApi(LoggingServerHandler* handler, int queueCapacity);
    ~LoggingServerApi() override;
    LoggingServerApi(const LoggingServerApi&) = delete;
    LoggingServerApi& operator=(const LoggingServerApi&) = delete;

    UdpConnection* Connect(const char* hostName, int32_t port, const char* userName,
                           const char* password, const char* directory);
    void LogText(const char* logName, uint32_t flags, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void Process();
    LoggingServerStatus GetStatus() const;
    void WaitForFlush(int milliseconds);
    void QueuePacket(LogicalPacket* packet);

    void OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) override;
    void OnConnectComplete(UdpConnection* connection) override;
    void OnTerminated(UdpConnection* connection) override;

    // The transport settings of a connection to the logging server.
    static UdpManagerParams MakeManagerParams();
    // Packet forms; each returns the length written, or -1 when it doesn't fit.
    static int BuildLoginPacket(const char* userName, const char* password, const char* directory,
                                uint32_t startTime, uint8_t* out, int capacity);
    // The line is cut so that the packet fits.
    static int BuildLinePacket(uint32_t flags, const char* logName, const char* line,
                               int lineLength, uint32_t sequence, uint8_t* out, int capacity);

    // The handler to report to; null stops all reports.
    void SetHandler(LoggingServerHandler* handler) { mHandler = handler; }

    // Test seams: the millisecond tick count and extra transport settings
    // (applied at the next Connect).
    void SetClock(std::function<uint64_t()> clock) { mClock = std::move(clock); }
    void SetParamsHook(std::function<void(UdpManagerParams&)> hook) {
        mParamsHook = std::move(hook);
    }

    uint32_t GetNextSequenceNumber() const { return mNextSequence; }
    uint32_t GetStartTime() const { return mStartTime; }
    int GetQueuedCount() const { return mCount; }
    bool IsAuthenticated() const { return mAuthenticated; }
    UdpConnection* GetConnection() const { return mConnection.Get(); }
    UdpManager* GetManager() const { return mManager.Get(); }

private:
    struct Entry {
        RefPtr<LogicalPacket> packet;
        uint64_t lastSent = 0;
    };

    uint64_t Now() const;
    bool IsConnected() const;
    int64_t ReliableBytesPending() const;
    void SendEntry(Entry& entry);
    void Disconnect();
    void SendLogin();
    Entry& At(int index) { return mQueue[static_cast<size_t>((mOldest + index) % mCapacity)]; }
    void PopOldest();

    LoggingServerHandler* mHandler;
    RefPtr<UdpManager> mManager;
    RefPtr<UdpConnection> mConnection;
    bool mAuthenticated = false;
    bool mLoginSent = false;
    char mUserName[kTextFieldBytes] = {};
    char mPassword[kTextFieldBytes] = {};
    char mDirectory[kTextFieldBytes] = {};
    uint32_t mStartTime;
    uint32_t mNextSequence = 1;
    std::vector<Entry> mQueue;
    int mCapacity;
    int mOldest = 0;
    int mCount = 0;
    std::function<uint64_t()> mClock;
    std::function<void(UdpManagerParams&)> mParamsHook;
};
