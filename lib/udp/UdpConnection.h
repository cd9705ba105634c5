#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "udp/LogicalPacket.h"
#include "udp/UdpConnectionHandler.h"

class UdpManager;
class UdpSession;
class UdpReliableChannel;

enum DisconnectReason : int32_t {
    DisconnectNone = 0,
    DisconnectIcmpError = 1,
    DisconnectTimeout = 2,
    DisconnectOtherSide = 3,
    DisconnectManagerDeleted = 4,
    DisconnectConnectFailed = 5,
    DisconnectApplication = 6,
    DisconnectUnreachableConnection = 7,
    DisconnectReliableTooLong = 8,
    DisconnectConnectCodeMismatch = 9,
    DisconnectRefused = 10,
    DisconnectCrossedRequestOther = 11,
    DisconnectCrossedRequestSame = 12,
    DisconnectReliableOverflow = 13,
    DisconnectDestroyed = 14,
};

struct UdpConnectionStatistics {
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    uint64_t datagramsSent = 0;
    uint64_t datagramsReceived = 0;
    uint64_t checksumRejects = 0;
    uint64_t staleOrderedDropped = 0;
    uint64_t duplicateReliable = 0;
    uint64_t fastResends = 0;
    uint64_t timeoutResends = 0;
    uint64_t applicationPacketsSent = 0;
    uint64_t applicationPacketsReceived = 0;
    uint64_t servicePasses = 0;
    uint64_t corruptPackets = 0;
    int32_t msSinceClockSync = -1;
    uint32_t acceptedRoundTrip = 0;
    uint32_t averageRoundTrip = 0;
    uint32_t lowestRoundTrip = 0;
    uint32_t highestRoundTrip = 0;
    uint32_t lastRoundTrip = 0;
    uint32_t reliableAverageAckTime = 0;
    uint64_t syncOwnSent = 0;
    uint64_t syncOwnReceived = 0;
    uint64_t syncPeerSent = 0;
    uint64_t syncPeerReceived = 0;
    float shareOwnArrived = 1.0f;
    float sharePeerArrived = 1.0f;
};

// One conversation with one remote UDP address, owned by a UdpManager.
class UdpConnection {
public:
    enum Status {
        StatusNegotiating = 0,
        StatusConnected = 1,
        StatusDisconnected = 2,
        StatusDisconnectPending = 3,
        StatusNegotiatingSession = 5,
    };

    // Made by the manager: an initiating connection (connectCode drawn by the
    // manager) or an accepting one (code taken from the request).
    UdpConnection(UdpManager* manager, uint32_t address, uint16_t port, uint32_t connectCode,
                  int connectTimeoutMs, bool initiating, std::unique_ptr<UdpSession> session);
    UdpConnection(const UdpConnection&) = delete;
    UdpConnection& operator=(const UdpConnection&) = delete;

    void AddRef() { ++mRefCount; }
    void Release();
    int RefCount() const { return mRefCount; }

    bool Send(int channel, const void* data, int length);
    bool Send(int channel, LogicalPacket* packet);
    bool SendOnChannel(int channel, const uint8_t* piece1, int length1, const uint8_t* piece2,
                       int length2);
    void InternalDisconnect(int lingerMs, DisconnectReason reason);
    void Disconnect(int lingerMs = 0) { InternalDisconnect(lingerMs, DisconnectApplication); }
    void SetSilent(bool silent) { mSilent = silent; }
    void GetStats(UdpConnectionStatistics* stats);

    // Called by the manager.
    void GiveTime();
    void ProcessRawPacket(const uint8_t* data, int length);
    void OnIcmpError();
    void StartInitiating();

    int GetStatus() const { return mStatus; }
    DisconnectReason GetDisconnectReason() const { return mDisconnectReason; }
    DisconnectReason GetPeerDisconnectReason() const { return mPeerDisconnectReason; }
    uint32_t GetRemoteAddress() const { return mRemoteAddress; }
    uint16_t GetRemotePort() const { return mRemotePort; }
    uint32_t GetConnectCode() const { return mConnectCode; }
    uint32_t GetChecksumSeed() const { return mChecksumSeed; }
    int GetChecksumBytes() const { return mChecksumBytes; }
    int GetEncodeStage(int stage) const { return stage == 1 ? mEncodeStage1 : mEncodeStage2; }
    int GetMaxDatagram() const { return mMaxDatagram; }
    int GetEncodeOverhead() const { return mEncodeOverhead; }
    uint32_t GetPeerProtocol() const { return mPeerProtocol; }
    int32_t GetServerTimeOffset() const { return mServerTimeOffset; }
    UdpReliableChannel* GetReliableChannel(int index) const { return mChannels[index].get(); }
    bool IsInitiating() const { return mInitiating; }
    // An accepting connection whose session is still being negotiated: the
    // application has not been told of it yet.
    bool IsHalfOpen() const {
        return !mInitiating && mHoldsCreationReference && mStatus != StatusDisconnected;
    }
    UdpManager* GetManager() const { return mManager; }
    void* GetUserData() const { return mUserData; }
    void SetUserData(void* data) { mUserData = data; }
    UdpConnectionHandler* GetHandler() const { return mHandler; }
    void SetHandler(UdpConnectionHandler* handler) { mHandler = handler; }
    bool HasSession() const { return mSession != nullptr; }

    // Used by the reliable channels.
    int AddToBatch(const uint8_t* piece1, int length1, const uint8_t* piece2, int length2);
    void OverwriteBatch(int position, const uint8_t* data, int length);
    void FlushBatch();
    bool SendTransportPacket(const uint8_t* data, int length);
    void ProcessCookedPacket(const uint8_t* data, int length);
    void ReportCorrupt(const uint8_t* data, int length, int reason);
    void Reschedule();
    // After an application send outside the manager's GiveTime: with no
    // batch hold, new reliable data and the batch leave now; a batch whose
    // hold has run out leaves too.
    void FlushHeldSends();
    // The new data kept for the end of the manager's hold leaves now.
    void SendHeld();
    UdpConnectionStatistics& Stats() { return mStats; }
    uint64_t Now() const;

    // Links kept by the manager.
    UdpConnection* mListPrev = nullptr;
    UdpConnection* mListNext = nullptr;
    UdpConnection* mAddressNext = nullptr;
    UdpConnection* mCodeNext = nullptr;
    int mQueueIndex = -1;
    int64_t mSimQueuedBytes = 0;
    void Detach() { mManager = nullptr; }
    void SetRemote(uint32_t address, uint16_t port);
    // An accepting connection negotiating a session keeps the reference it
    // was made with until the session completes or the connection ends.
    void HoldCreationReference();

private:
    friend class RefPtr<UdpConnection>;
    ~UdpConnection();

    void SendDirect(const uint8_t* data, int length);
    void SendConnectRequest();
    void SendTerminate(uint32_t code, uint32_t reason, bool direct);
    void ProcessConnectRequest(const uint8_t* data, int length);
    void ProcessConnectConfirm(const uint8_t* data, int length);
    void ProcessNotConnected();
    void ProcessTerminate(const uint8_t* data, int length);
    void ProcessClockSyncRequest(const uint8_t* data, int length);
    void ProcessClockSyncReply(const uint8_t* data, int length);
    void ProcessOrdered(const uint8_t* data, int length, uint16_t* lastAccepted);
    void ProcessItems(const uint8_t* data, int length, bool compact);
    void ProcessSessionDatagram(const uint8_t* data, int length);
    bool ValidStage(int32_t method) const;
    int MappedChannel(int channel, int total) const;
    void ReleaseCreationReference();
    void ProcessDeciphered(const uint8_t* data, int length);
    void DeliverApplication(const uint8_t* data, int length);
    void CompleteAccept();
    void DropSession();
    bool BuildEncoders();
    int EncodeStage(int method, int stage, uint8_t* dest, const uint8_t* source, int length);
    int DecodeStage(int method, int stage, uint8_t* dest, const uint8_t* source, int length);
    // One encode or decode stage; `encode` picks the direction.
    int RunStage(bool encode, int method, int stage, uint8_t* dest, const uint8_t* source,
                 int length);
    uint64_t ServiceConnected(uint64_t now);
    void SendClockSyncRequest(uint64_t now);
    void LogText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void CountChecksumReject(const uint8_t* data, int length);
    int Room() const { return mMaxDatagram - mEncodeOverhead - mChecksumBytes; }
    UdpReliableChannel* Channel(int index);

    UdpManager* mManager;
    uint32_t mRemoteAddress;
    uint16_t mRemotePort;
    bool mInitiating;
    int mRefCount = 1;
    int mStatus;
    void* mUserData = nullptr;
    UdpConnectionHandler* mHandler = nullptr;
    uint32_t mConnectCode;
    UdpConnectionStatistics mStats;
    uint64_t mCreationTime;
    int mConnectTimeoutMs;
    int mSilenceTimeoutMs;
    DisconnectReason mDisconnectReason = DisconnectNone;
    DisconnectReason mPeerDisconnectReason = DisconnectNone;
    bool mBeingServiced = false;
    // On the manager's list of connections whose new data waits for the end
    // of its hold.
    bool mSendsDeferred = false;
    bool mSilent = false;
    bool mHoldsCreationReference = false;

    std::unique_ptr<UdpSession> mSession;
    std::vector<uint8_t> mKeptRequest;
    std::vector<uint8_t> mKeptConfirm;

    std::unique_ptr<UdpReliableChannel> mChannels[4];

    uint32_t mChecksumSeed = 0;
    int mChecksumBytes = 0;
    int32_t mEncodeStage1 = 0;
    int32_t mEncodeStage2 = 0;
    int mMaxDatagram;
    uint32_t mPeerProtocol = 0;
    int mEncodeOverhead = 0;
    std::vector<uint8_t> mKeyStream;

    // Timers.
    uint64_t mLastClockSyncRequest = 0;
    bool mClockSyncRequested = false;
    uint64_t mBatchStart = 0;
    uint64_t mLastSend;
    uint64_t mLastReceive;
    uint64_t mLastPortProbe = 0;
    uint64_t mFirstNotConnected = 0;
    bool mNotConnectedPending = false;
    uint64_t mFirstIcmpError = 0;
    bool mIcmpPending = false;
    uint64_t mDisconnectPendingStart = 0;
    int mDisconnectLingerMs = 0;

    // Clock sync.
    uint64_t mSyncSum = 0;
    uint32_t mSyncCount = 0;
    uint32_t mSyncLowest = 0;
    uint32_t mSyncHighest = 0;
    uint32_t mSyncLast = 0;
    uint32_t mAcceptedRoundTrip = 0;
    uint64_t mLastAcceptedSync = 0;
    bool mSyncAccepted = false;
    int32_t mServerTimeOffset = 0;

    uint16_t mOrderedSendSequence = 0;
    uint16_t mLastOrdered26 = 0;
    uint16_t mLastOrdered27 = 0;

    std::vector<uint8_t> mBatch;
    int mBatchLength = 0;
    int mBatchPieces = 0;

    // Scratch areas: send side and receive side never share one, since
    // receiving may send.
    std::vector<uint8_t> mSendScratch[3];
    std::vector<uint8_t> mReceiveScratch[3];
    std::vector<uint8_t> mPieceBuffer;
    std::vector<uint8_t> mGatherBuffer;
    int mNestingDepth = 0;
};
