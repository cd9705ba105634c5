#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/net/DatagramSocket.h"
#include "udp/LogicalPacket.h"
#include "udp/UdpConnectionQueue.h"
#include "udp/UdpManagerHandler.h"
#include "udp/UdpManagerParams.h"

class UdpConnection;

// Totals over every connection of a manager.
struct UdpManagerStatistics {
    uint64_t bytesSent = 0;
    uint64_t datagramsSent = 0;
    uint64_t bytesReceived = 0;
    uint64_t datagramsReceived = 0;
    uint64_t sendFailures = 0;
    uint64_t checksumRejects = 0;
    uint64_t staleOrderedDropped = 0;
    uint64_t duplicateReliable = 0;
    uint64_t applicationPacketsSent = 0;
    uint64_t applicationPacketsReceived = 0;
    uint64_t oversizedDropped = 0;
    uint64_t corruptPackets = 0;
};

// Owns one non-blocking UDP socket and every connection that talks through
// it; everything happens inside GiveTime.
class UdpManager {
public:
    enum SocketState { SocketOpen = 0, SocketCreateFailed = 1, SocketBindFailed = 2 };

    explicit UdpManager(const UdpManagerParams& params);
    UdpManager(const UdpManager&) = delete;
    UdpManager& operator=(const UdpManager&) = delete;

    void AddRef() { ++mRefCount; }
    void Release();

    // Reads datagrams for at most maxPollMs and gives due connections time;
    // true when at least one datagram was processed.
    bool GiveTime(int maxPollMs = 50, bool serviceConnections = true);
    // Sleeps until a datagram arrives or the next connection is due, at most
    // maxWaitMs; an owner that calls Wait then GiveTime in its loop spends no
    // processor time while idle and never polls an empty socket.  True when
    // the socket has something to read or datagrams already read wait.
    bool Wait(int maxWaitMs);
    // Wait over several managers and other sockets their owner reads (a test
    // server's ping socket): sleeps until any socket has something to read
    // or the first connection of any manager is due, at most maxWaitMs.
    static bool WaitAny(UdpManager* const* managers, int count, int maxWaitMs,
                        const platform::net::DatagramSocket* const* others = nullptr,
                        int otherCount = 0);
    // True while GiveTime runs: sends made then leave in its service pass.
    bool InGiveTime() const { return mGiveTimeDepth > 0; }
    // Datagrams sent between HoldSends and the matching ReleaseSends leave
    // together, in order, when the last hold ends (one system call for the
    // fragments of one large send).
    // Outside GiveTime, the new data that connections are sent meanwhile
    // waits for the end of the last hold too and then leaves as a service
    // pass would send it: small messages grouped, small pieces batched
    // (a frame step's messages in a few datagrams, not one each).
    void HoldSends() { ++mHoldSendsDepth; }
    void ReleaseSends();
    // True while sends are held and the new data of connections waits for
    // the end of the hold (DeferHeldSends).
    bool DefersHeldSends() const { return mHoldSendsDepth > 0 && !mReleasingHeld; }
    // The connection's new data leaves when the last hold ends.
    void DeferHeldSends(UdpConnection* connection);

    UdpConnection* EstablishConnection(const char* hostName, int port, int connectTimeoutMs = 0);
    UdpConnection* EstablishSecureConnection(const char* hostName, int port,
                                             int connectTimeoutMs = 0);

    LogicalPacket* CreatePacket(const void* data, int length, const void* data2 = nullptr,
                                int length2 = 0);
    WrappedLogicalPacket* CreateWrappedPacket(LogicalPacket* packet);

    void SendDatagram(UdpConnection* connection, const uint8_t* data, int length, uint32_t address,
                      uint16_t port);
    void SendPortProbe(uint32_t address, uint16_t port);

    int GetSocketState() const { return mSocketState; }
    int GetConnectionCount() const { return mConnectionCount; }
    uint16_t GetLocalPort() const { return mSocket.LocalPort(); }
    const UdpManagerParams& GetParams() const { return mParams; }
    const UdpManagerStatistics& GetStats() const { return mStats; }
    int GetAddressTableSize() const { return static_cast<int>(mAddressTable.size()); }
    int GetConnectCodeTableSize() const { return static_cast<int>(mCodeTable.size()); }
    int GetFreePooledCount() const { return mFreePooledCount; }

    // 64-bit milliseconds: the tick count, with the high word counting wraps.
    // Inside a pass (PassClock) every caller gets the pass's reading.
    uint64_t Now();
    // While one is alive, Now() answers the reading taken when the outermost
    // one began, refreshed by the manager at each receive batch and before
    // it serves its connections: the clock is read once per service step,
    // not once per packet, acknowledgement and datagram.  A millisecond
    // clock read a few microseconds apart answers the same.
    class PassClock {
    public:
        explicit PassClock(UdpManager& manager);
        ~PassClock();
        PassClock(const PassClock&) = delete;
        PassClock& operator=(const PassClock&) = delete;

    private:
        UdpManager& mManager;
    };
    // Time since the receive loop last found the socket empty, for the
    // datagram being processed.
    uint64_t ReceiveBacklogAgeMs() const { return mBacklogAge; }
    uint64_t ServiceTime() const { return mServiceTime; }

    // Next number for the given purpose from the system's random source.
    static uint32_t RandomWord();
    // Table size rule: the next odd number from `requested` with no factor
    // among the first 1000 primes whose square is below it.
    static int TableSizeFor(int requested);

    // Used by connections.
    void Schedule(UdpConnection* connection, uint64_t dueTime);
    void AddPending(UdpConnection* connection);
    void RemoveConnection(UdpConnection* connection);
    void CountChecksumReject() { ++mStats.checksumRejects; }
    void CountStaleOrdered() { ++mStats.staleOrderedDropped; }
    void CountDuplicateReliable() { ++mStats.duplicateReliable; }
    void CountApplicationSent() { ++mStats.applicationPacketsSent; }
    void CountApplicationReceived() { ++mStats.applicationPacketsReceived; }
    void CountCorrupt() { ++mStats.corruptPackets; }

    // Used by pooled and wrapped packets.
    void RegisterPooledPacket(PooledLogicalPacket* packet);
    void UnregisterPooledPacket(PooledLogicalPacket* packet);
    bool ReturnPooledPacket(PooledLogicalPacket* packet);
    void RegisterWrappedPacket(WrappedLogicalPacket* packet);
    void UnregisterWrappedPacket(WrappedLogicalPacket* packet);
    bool ReturnWrappedPacket(WrappedLogicalPacket* packet);

private:
    struct RingEntry {
        std::vector<uint8_t> data;
        int length = 0;
        uint32_t address = 0;
        uint16_t port = 0;
    };
    struct SimQueued {
        std::vector<uint8_t> data;
        uint32_t address;
        uint16_t port;
        UdpConnection* connection;
    };

    friend class RefPtr<UdpManager>;
    ~UdpManager();
    // The longest this manager may sleep, at most `timeout` ms: 0 when a
    // connection is already due.
    int64_t WaitLimit(int64_t timeout);
    // Pooled packets are made this many at a time, in one allocation.
    static constexpr int kPoolBlockPackets = 32;
    // Makes up to `wanted` free pooled packets in one block (no more than
    // the pool's limit leaves room for, at least one); returns how many.
    int GrowPool(int wanted);
    void OpenSocket(uint16_t port);
    // Socket buffer sizes: the settings, raised to hold a full window of the
    // widest reliable channel so the kernel does not drop what the window
    // allows in flight.
    int SocketBufferBytes(int configured, bool receive) const;
    // Takes the next datagram read into the ring; null when nothing is
    // available.
    RingEntry* ReadDatagram();
    // Reads the waiting datagrams (as many as fit in the ring's next slots,
    // up to kReceiveBatch) with one system call; false when none came.
    bool ReadBatch();
    void RouteDatagram(const RingEntry& entry);
    void AcceptConnection(const RingEntry& entry);
    void HandleRemap(const RingEntry& entry);
    void SendNow(const uint8_t* data, int length, uint32_t address, uint16_t port);
    // Datagrams sent inside GiveTime are collected and leave together, in
    // order, at the end of the call (or every kOutgoingBatch datagrams).
    void FlushOutgoing();
    void SendSimulatedQueue();
    bool SimulatedDrop(int percent);
    UdpConnection* FindByAddress(uint32_t address, uint16_t port) const;
    // Both Establish forms: the peer resolved and not yet connected, then a
    // connection (with an encrypted session when `secure`) that starts at once.
    UdpConnection* Establish(const char* hostName, int port, int connectTimeoutMs, bool secure);
    UdpConnection* FindByCode(uint32_t code) const;
    void AddConnection(UdpConnection* connection);
    // Lets the oldest half-open connection go when the half-open bound, or
    // the connection limit, leaves no room for a new connect request.
    void MakeRoomForConnectRequest();
    void ServiceConnections();
    size_t AddressSlot(uint32_t address, uint16_t port) const;
    size_t CodeSlot(uint32_t code) const;

    UdpManagerParams mParams;
    int mRefCount = 1;
    platform::net::DatagramSocket mSocket;
    int mSocketState = SocketOpen;
    int mDefaultTtl = 32;

    // Clock.
    uint32_t mLastTick = 0;
    uint32_t mWrapCount = 0;
    bool mClockStarted = false;
    // The reading of the open pass (PassClock), valid while the depth is
    // above 0.
    uint64_t mPassNow = 0;
    int mPassDepth = 0;
    uint64_t ReadClock();
    void RefreshPassClock() {
        if (mPassDepth > 0) {
            mPassNow = ReadClock();
        }
    }

    std::vector<RingEntry> mRing;
    int mRingNext = 0;
    // The batch read last: results for the ring slots from mBatchSlot on,
    // handed out one by one from mBatchNext.  Reads wait until it is used up,
    // so a nested GiveTime goes on with it and the order of arrival holds.
    static constexpr int kReceiveBatch = 32;
    platform::net::ReceiveResult mBatch[kReceiveBatch];
    int mBatchSlot = 0;
    int mBatchNext = 0;
    int mBatchCount = 0;

    std::vector<UdpConnection*> mAddressTable;
    std::vector<UdpConnection*> mCodeTable;
    UdpConnection* mFirstConnection = nullptr;
    int mConnectionCount = 0;
    std::vector<RefPtr<UdpConnection>> mPending;

    std::unique_ptr<UdpConnectionQueue> mQueue;
    uint64_t mServiceTime = 0;
    int mGiveTimeDepth = 0;
    int mHoldSendsDepth = 0;
    // Connections whose new data waits for the end of the hold, and whether
    // that end is sending it now.
    std::vector<RefPtr<UdpConnection>> mHeldConnections;
    bool mReleasingHeld = false;

    struct Outgoing {
        size_t offset;
        int length;
        uint32_t address;
        uint16_t port;
    };
    static constexpr size_t kOutgoingBatch = 64;
    std::vector<Outgoing> mOutgoing;
    std::vector<uint8_t> mOutgoingBytes;

    PooledLogicalPacket* mAllPooled = nullptr;
    PooledLogicalPacket* mFreePooled = nullptr;
    int mFreePooledCount = 0;
    WrappedLogicalPacket* mAllWrapped = nullptr;
    WrappedLogicalPacket* mFreeWrapped = nullptr;
    int mFreeWrappedCount = 0;

    std::deque<SimQueued> mSimQueue;
    int64_t mSimQueuedBytes = 0;
    uint64_t mSimNextSend = 0;
    uint64_t mSimNextRead = 0;
    uint32_t mSimRandom = 0;

    uint64_t mBacklogMark = 0;
    uint64_t mBacklogAge = 0;

    UdpManagerStatistics mStats;
};
