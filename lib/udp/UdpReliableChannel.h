#pragma once
#include <cstdint>
#include <vector>

#include "core/RefPtr.h"
#include "udp/UdpManagerParams.h"

class LogicalPacket;
class UdpConnection;

// One of a connection's four reliable channels: every packet delivered once
// and in order, fragmentation and reassembly, coalescing of small sends,
// acknowledgements and a congestion window.
class UdpReliableChannel {
public:
    UdpReliableChannel(UdpConnection* connection, int channel,
                       const ReliableChannelSettings& settings);
    ~UdpReliableChannel();
    UdpReliableChannel(const UdpReliableChannel&) = delete;
    UdpReliableChannel& operator=(const UdpReliableChannel&) = delete;

    void Send(const uint8_t* data, int length, const uint8_t* data2, int length2);
    void Send(LogicalPacket* packet);
    // A received data (types 9..12) or fragment (13..16) packet.
    void ProcessData(const uint8_t* packet, int length);
    void Ack(uint16_t sequence);
    void AckThrough(uint16_t sequence);
    // Service routine; returns the time until it wants service again.
    int GiveTime();
    // Puts queued data that the windows leave room for on the wire at once
    // (first transmissions only; resends stay with GiveTime).  For sends on a
    // connection that holds nothing back.
    void SendNewNow();
    int64_t BytesPending() const { return mBytesQueued + mBytesInFlight; }
    void ForgetPendingAck() { mPendingAckPosition = -1; }

    int MaxPayload() const { return mMaxPayload; }
    int64_t CongestionWindow() const { return mCongestionWindow; }
    int64_t SlowStartThreshold() const { return mSlowStartThreshold; }
    int64_t InitialWindow() const { return mInitialWindow; }
    int AverageAckTime() const { return mAverageAckTime; }
    uint64_t FastResends() const { return mFastResends; }
    uint64_t TimeoutResends() const { return mTimeoutResends; }
    uint64_t Duplicates() const { return mDuplicates; }
    uint64_t NextSequence() const { return mNextSequence; }

    // Bytes the receive side holds: the reassembly buffer and the packets
    // stored ahead of the expected sequence.
    size_t HeldBytes() const;

    // A reassembly buffer up to this size is kept for the next train.
    static constexpr size_t kKeptReassemblyBytes = 65536;

private:
    struct SendSlot {
        uint64_t firstSend = 0;
        uint64_t lastSend = 0;
        // Places of the first and the last transmission in the channel's
        // sending order: the clock's milliseconds cannot tell apart packets
        // sent in the same millisecond, the order can.
        uint64_t firstOrder = 0;
        uint64_t lastOrder = 0;
        RefPtr<LogicalPacket> packet;
        int offset = 0;  // this slot's part of the packet's data
        int length = 0;
        bool first = false;  // first part of a fragmented packet
        bool whole = false;  // the slot holds the whole packet
        bool sent = false;
    };
    struct ReceiveSlot {
        std::vector<uint8_t> data;
        int kind = -1;  // -1 empty, 0 whole, 1 fragment, 2 whole and already delivered
    };

    void Enqueue(LogicalPacket* packet);
    void FlushCoalescing();
    bool FillOne(int64_t* budget);
    void SendSlotNow(uint64_t sequence, SendSlot& slot);
    // Stamps a transmission of the slot at `now`.
    void MarkSent(SendSlot& slot, uint64_t now);
    void AcknowledgeOne(uint64_t sequence);
    void Deliver(const uint8_t* data, int length, int kind);
    void Reassemble(const uint8_t* data, int length);
    void SendAck(bool through, uint64_t sequence);
    void CountDuplicate();
    uint64_t WidenSent(uint16_t value) const;

    UdpConnection* mConnection;
    int mChannel;
    ReliableChannelSettings mSettings;
    int mMaxPayload;

    // Send side.
    uint64_t mNextSequence = 0;
    uint64_t mOldestUnacked = 0;
    std::vector<SendSlot> mWindow;
    LogicalPacket* mQueueTail = nullptr;  // circular list through mLink; tail->mLink is the head
    int64_t mCountQueued = 0;
    int64_t mBytesQueued = 0;
    int64_t mBytesInFlight = 0;
    int mFragmentOffset = 0;
    RefPtr<LogicalPacket> mCoalesce;
    int mCoalesceItems = 0;
    int mCoalesceThreshold;

    // Congestion.
    int64_t mInitialWindow;
    int64_t mCongestionWindow;
    int64_t mSlowStartThreshold;
    int64_t mLargestWindow;
    int64_t mCongestionFloor;
    int mAverageAckTime = 800;
    bool mWindowFull = false;
    uint64_t mLastAckedSendTime = 0;
    // The most recently acknowledged packet's first transmission in the
    // sending order, and the counter of that order.
    uint64_t mLastAckedSendOrder = 0;
    uint64_t mSendOrder = 0;
    uint64_t mLastSendTime = 0;
    uint64_t mNextServiceTime = 0;
    std::vector<uint64_t> mSendList;

    // Receive side.
    uint64_t mNextExpected = 0;
    std::vector<ReceiveSlot> mReceiveWindow;
    // The train being reassembled: it grows with the fragments that arrive,
    // never beyond the announced total. A refused train is counted off
    // without being stored (mReassemblyRefused).
    std::vector<uint8_t> mReassembly;
    uint32_t mReassemblyTotal = 0;
    uint32_t mReassemblyReceived = 0;
    bool mReassembling = false;
    bool mReassemblyRefused = false;
    bool mDelivering = false;
    int mPendingAckPosition = -1;

    uint64_t mFastResends = 0;
    uint64_t mTimeoutResends = 0;
    uint64_t mDuplicates = 0;
};
