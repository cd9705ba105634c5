/*
 * Carries packets reliably over a datagram connection, as both sender and receiver. Outgoing data
 * may gather in a coalescing group, waits in a circular queue, and is cut by FillOne into numbered
 * slots of a ring, which GiveTime or SendNewNow transmit. Acknowledgements empty those slots,
 * adjust the congestion window and the average ack time, and clear the service time so that
 * GiveTime runs again. Incoming packets are widened to 64-bit sequences, held in a second ring
 * while something before them is missing, and passed to the connection directly or through
 * reassembly. Both rings are indexed by sequence modulo their size.
 */
#include "udp/UdpReliableChannel.h"

#include <algorithm>
#include <cstring>

#include "udp/LogicalPacket.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"
#include "udp/UdpPacketFormat.h"

UdpReliableChannel::UdpReliableChannel(UdpConnection* connection, int channel,
                                       const ReliableChannelSettings& settings)
    : mConnection(connection), mChannel(channel), mSettings(settings) {
    // The upper bound keeps 16-bit wire sequences unambiguous: WidenSent needs outstanding slots
    // to span less than 65536, and ProcessData reads a signed 16-bit difference, which reaches
    // 32767 ahead.
    mSettings.sendWindowPackets = std::clamp(mSettings.sendWindowPackets, 1, 30000);
    mSettings.receiveWindowPackets = std::max(mSettings.receiveWindowPackets, 1);
    int fragment = mSettings.fragmentBytes;
    if (fragment <= 0 || fragment > connection->GetMaxDatagram()) {
        fragment = connection->GetMaxDatagram();
    }
    // The 4 is the data header: two type bytes and a 16-bit sequence. With a 496-byte fragment
    // size, no encode overhead and a 2-byte checksum, 490 bytes of payload remain.
    mMaxPayload = fragment - connection->GetEncodeOverhead() - connection->GetChecksumBytes() - 4;
    if (mSettings.burstBytesLimit > 0 && mSettings.burstBytesLimit < mMaxPayload) {
        mMaxPayload = mSettings.burstBytesLimit;
    }
    // A payload must hold at least a fragment's total and one byte.
    mMaxPayload = std::max(mMaxPayload, 16);
    // An item in an empty group costs 2 header bytes and up to 3 for its compact length, so
    // anything within this threshold fits. With coalescing off, -1 makes even an empty send exceed
    // the threshold.
    mCoalesceThreshold = mSettings.coalesceSmall ? mMaxPayload - 5 : -1;
    const int64_t p = mMaxPayload;
    mCongestionFloor = std::max<int64_t>(p, mSettings.congestionFloorBytes);
    // For a payload of 490 this gives min(max(980, 4380), 1960) = 1960; for 1400 it gives
    // min(max(2800, 4380), 5600) = 4380. The floor can raise either result.
    mInitialWindow = std::max(std::min(std::max<int64_t>(2 * p, 4380), 4 * p), mCongestionFloor);
    mCongestionWindow = mInitialWindow;
    mLargestWindow = mInitialWindow;
    mSlowStartThreshold =
        std::min<int64_t>(mSettings.windowBytesLimit, p * mSettings.sendWindowPackets);
    mWindow.resize(static_cast<size_t>(mSettings.sendWindowPackets));
    mReceiveWindow.resize(static_cast<size_t>(mSettings.receiveWindowPackets));
}

UdpReliableChannel::~UdpReliableChannel() {
    // Unlinks from the head until the tail is its own successor. Packets already cut into slots
    // are released separately by the slots' own references; a half-cut head is held by both.
    while (mQueueTail != nullptr) {
        LogicalPacket* head = mQueueTail->mLink;
        if (head == mQueueTail) {
            mQueueTail = nullptr;
        } else {
            mQueueTail->mLink = head->mLink;
        }
        head->mLink = nullptr;
        RefPtr<LogicalPacket>::Adopt(head).Reset();  // the queue's reference
    }
}

void UdpReliableChannel::Send(const uint8_t* data, int length, const uint8_t* data2, int length2) {
    UdpManager* manager = mConnection->GetManager();
    if (manager == nullptr) {
        return;
    }
    const int total = length + length2;
    // With nothing queued, the service time may have been set far ahead. Zero means no
    // appointment, so the next GiveTime does not return early.
    if (mCountQueued == 0) {
        mNextServiceTime = 0;
        mConnection->Reschedule();
    }
    if (total > mCoalesceThreshold) {
        // Older small sends must enter the queue before this larger one, or the receiver would get
        // them out of order.
        FlushCoalescing();
        Enqueue(RefPtr<LogicalPacket>::Adopt(manager->CreatePacket(data, length, data2, length2))
                    .Get());
    } else {
        // Three bytes is the longest length prefix needed here. With a payload of 490 and 400
        // bytes in the group, an item of 87 still fits in the 90 left, while one of 88 starts a
        // new group.
        if (mCoalesce != nullptr && mMaxPayload - mCoalesce->Length() < total + 3) {
            FlushCoalescing();
        }
        if (mCoalesce == nullptr) {
            // Created at full payload size and then shortened to its header, so later items can be
            // written in place behind the current length.
            mCoalesce = RefPtr<LogicalPacket>::Adopt(manager->CreatePacket(nullptr, mMaxPayload));
            mCoalesce->Data()[0] = 0x00;
            mCoalesce->Data()[1] = UdpPacketFormat::kGroup;
            mCoalesce->SetLength(2);
            mCoalesceItems = 0;
        }
        uint8_t* out = mCoalesce->Data() + mCoalesce->Length();
        out += UdpPacketFormat::WriteCompactNumber(out, static_cast<uint32_t>(total));
        if (length > 0) {
            std::memcpy(out, data, static_cast<size_t>(length));
        }
        if (length2 > 0) {
            std::memcpy(out + length, data2, static_cast<size_t>(length2));
        }
        out += total;
        mCoalesce->SetLength(static_cast<int>(out - mCoalesce->Data()));
        ++mCoalesceItems;
    }
    if (mSettings.flushOnSend) {
        GiveTime();
    }
}

void UdpReliableChannel::Send(LogicalPacket* packet) {
    if (mCountQueued == 0) {
        mNextServiceTime = 0;
        mConnection->Reschedule();
    }
    FlushCoalescing();
    Enqueue(packet);
    if (mSettings.flushOnSend) {
        GiveTime();
    }
}

void UdpReliableChannel::FlushCoalescing() {
    if (mCoalesce == nullptr) {
        return;
    }
    // Moving the group out leaves mCoalesce null, so the next small send starts a fresh group.
    const RefPtr<LogicalPacket> group = std::move(mCoalesce);
    // A lone item gains nothing from the group wrapping: it is copied out without the 2-byte
    // header and length prefix and travels as an ordinary packet.
    if (mCoalesceItems == 1) {
        uint32_t itemLength = 0;
        const int read = UdpPacketFormat::ReadCompactNumber(group->DataConst() + 2,
                                                            group->Length() - 2, &itemLength);
        const auto single = RefPtr<LogicalPacket>::Adopt(mConnection->GetManager()->CreatePacket(
            group->DataConst() + 2 + read, static_cast<int>(itemLength)));
        Enqueue(single.Get());
    } else {
        Enqueue(group.Get());
    }
    mCoalesceItems = 0;
}

// Appends at the tail of the circular list. A sole packet links to itself, so a non-null mLink
// always marks a packet as queued. Adding B after A sets B->mLink to A (the head), A->mLink to B,
// and the tail to B.
void UdpReliableChannel::Enqueue(LogicalPacket* packet) {
    // The queue holds one reference on each packet in it, given back when the
    // packet leaves the queue.  A packet already waiting in some queue is
    // shared through a wrapper.
    LogicalPacket* queued = packet->mLink != nullptr
                                ? mConnection->GetManager()->CreateWrappedPacket(packet)
                                : RefPtr<LogicalPacket>(packet).Disown();
    if (mQueueTail == nullptr) {
        queued->mLink = queued;
    } else {
        queued->mLink = mQueueTail->mLink;
        mQueueTail->mLink = queued;
    }
    mQueueTail = queued;
    ++mCountQueued;
    mBytesQueued += queued->Length();
}

// Cuts the next slot from the head packet and gives it mNextSequence, without sending it. The
// budget only has to be positive on entry, so the last slot may overrun it by almost a full
// payload. Returns false when the ring is full, the budget is spent or there is no data.
bool UdpReliableChannel::FillOne(int64_t* budget) {
    if (mNextSequence - mOldestUnacked >= static_cast<uint64_t>(mWindow.size()) || *budget <= 0) {
        return false;
    }
    // The open group is closed only once the queue is empty, so it can keep collecting small sends
    // while older packets wait.
    if (mQueueTail == nullptr) {
        FlushCoalescing();
        if (mQueueTail == nullptr) {
            return false;
        }
    }
    LogicalPacket* head = mQueueTail->mLink;
    const int length = head->Length();
    const int remaining = length - mFragmentOffset;
    SendSlot& slot = mWindow[mNextSequence % mWindow.size()];
    slot = SendSlot{};
    slot.whole = mFragmentOffset == 0 && length <= mMaxPayload;
    slot.first = mFragmentOffset == 0 && !slot.whole;
    // The first fragment also carries the 4-byte total, so it holds 4 bytes less. With a payload
    // of 490, a 1000-byte packet becomes parts of 486, 490 and 24 at offsets 0, 486 and 976.
    const int part = std::min(remaining, slot.first ? mMaxPayload - 4 : mMaxPayload);
    // The slot takes its own reference, since the queue gives its one up below while the data may
    // still have to be resent. Fragments of one packet share the same LogicalPacket.
    slot.packet = RefPtr<LogicalPacket>(head);
    slot.offset = mFragmentOffset;
    slot.length = part;
    if (mFragmentOffset + part >= length) {
        mFragmentOffset = 0;
        if (head == mQueueTail) {
            mQueueTail = nullptr;
        } else {
            mQueueTail->mLink = head->mLink;
        }
        // Enqueue reads a non-null mLink as "already queued", so it has to be cleared when the
        // packet leaves.
        head->mLink = nullptr;
        --mCountQueued;
        RefPtr<LogicalPacket>::Adopt(head).Reset();  // the queue's reference
    } else {
        mFragmentOffset += part;
    }
    mBytesInFlight += part;
    mBytesQueued -= part;
    ++mNextSequence;
    *budget -= part;
    return true;
}

// Rebuilds the header from the slot on every transmission, so a resend carries the same sequence
// and bytes. The channel is added to the base type: a fragment on channel 2 has type 13 + 2 = 15.
void UdpReliableChannel::SendSlotNow(uint64_t sequence, SendSlot& slot) {
    uint8_t header[8];
    header[0] = 0x00;
    header[1] = static_cast<uint8_t>(
        (slot.whole ? UdpPacketFormat::kReliableData0 : UdpPacketFormat::kReliableFragment0) +
        mChannel);
    UdpPacketFormat::Put16(header + 2, static_cast<uint32_t>(sequence & 0xFFFF));
    int headerLength = 4;
    if (slot.first) {
        UdpPacketFormat::Put32(header + 4, static_cast<uint32_t>(slot.packet->Length()));
        headerLength = 8;
    }
    mConnection->AddToBatch(header, headerLength, slot.packet->DataConst() + slot.offset,
                            slot.length);
}

// One service pass: walk the window from the oldest unacknowledged slot, filling new slots at its
// end, collect what is due, then send that list while the congestion limit allows. The return
// value is the wait in milliseconds, also stored as the next service time.
int UdpReliableChannel::GiveTime() {
    UdpManager* manager = mConnection->GetManager();
    if (manager == nullptr) {
        return 600000;
    }
    const uint64_t now = manager->Now();
    if (mNextServiceTime != 0 && now < mNextServiceTime) {
        return static_cast<int>(mNextServiceTime - now);
    }
    if (mSettings.minSendGapMs > 0 && mLastSendTime != 0 &&
        now - mLastSendTime < static_cast<uint64_t>(mSettings.minSendGapMs)) {
        return static_cast<int>(static_cast<uint64_t>(mSettings.minSendGapMs) -
                                (now - mLastSendTime));
    }
    // A base of 300, 125 percent and an average of 800 would give 300 + 1000 = 1300 ms, subject to
    // the cap.
    const int64_t timeout = std::min<int64_t>(
        mSettings.resendBaseMs +
            static_cast<int64_t>(mSettings.resendRttPercent) * mAverageAckTime / 100,
        mSettings.resendMaxMs);
    mWindowFull = false;
    int64_t wait = 600000;
    const size_t windowSize = mWindow.size();
    // Nothing is queued or in flight, so the window returns to its initial size, while the
    // threshold is set to the largest window reached, letting slow start climb back to that level.
    if (mBytesInFlight == 0 && mBytesQueued == 0 && mCoalesce == nullptr &&
        mOldestUnacked == mNextSequence) {
        mCongestionWindow = mInitialWindow;
        mSlowStartThreshold = mLargestWindow;
    } else {
        int64_t limit = std::min<int64_t>(mCongestionWindow, mSettings.windowBytesLimit);
        int64_t budget = limit;
        // Due: last sent before now - T, or before the send of the most
        // recently acknowledged packet.  The second test compares sending
        // order, so a packet sent in the same millisecond as a later one that
        // was acknowledged counts as sent before it (a burst on a fast link
        // goes out within one millisecond).
        const uint64_t dueMark =
            now >= static_cast<uint64_t>(timeout) ? now - static_cast<uint64_t>(timeout) : 0;
        mSendList.clear();
        int64_t outstanding = 0;
        for (uint64_t sequence = mOldestUnacked;; ++sequence) {
            if (sequence == mNextSequence) {
                // FillOne gets a copy because the slot's length is charged to the real budget
                // below, together with the slots that were already in the window.
                int64_t fillBudget = budget;
                if (!FillOne(&fillBudget)) {
                    break;
                }
            }
            SendSlot& slot = mWindow[sequence % windowSize];
            // A hole: this slot was acknowledged before an older one.
            if (slot.packet == nullptr) {
                continue;
            }
            if (!slot.sent && budget <= 0) {
                break;
            }
            budget -= slot.length;
            if (!slot.sent || slot.lastSend < dueMark || slot.lastOrder < mLastAckedSendOrder) {
                if (mSendList.size() < 10000) {
                    mSendList.push_back(sequence);
                }
            } else {
                outstanding += slot.length;
                // The wait shrinks to the earliest moment at which a slot still in flight would
                // time out.
                wait = std::min<int64_t>(wait, timeout - static_cast<int64_t>(now - slot.lastSend));
            }
        }
        int64_t burst = 0;
        // The average ack time backs off once per pass that resends on
        // timeout: one expiry of the timer is one sign of a slower path,
        // however many slots it finds due.  (Counted per slot, the slots of
        // one pass whose acknowledgements shared a lost datagram would push
        // the timer to its cap at once, and every later loss would wait that
        // long.)
        bool backedOff = false;
        for (uint64_t sequence : mSendList) {
            // Only bytes not considered lost count as outstanding. Due slots add to it as they are
            // sent again, so resends fit even into a reduced window.
            if (outstanding >= limit) {
                mWindowFull = true;
                break;
            }
            SendSlot& slot = mWindow[sequence % windowSize];
            if (slot.packet == nullptr) {
                continue;
            }
            if (slot.sent) {
                // The time limit runs from the first transmission, so resending does not extend
                // it. Zero or less turns it off.
                const int giveUp = manager->GetParams().reliableGiveUpMs;
                if (giveUp > 0 && now - slot.firstSend > static_cast<uint64_t>(giveUp)) {
                    mConnection->InternalDisconnect(0, DisconnectReliableTooLong);
                    return 0;
                }
                const int64_t p = mMaxPayload;
                // Nothing sent after this slot has been acknowledged, so the timer alone made it
                // due: restart from the initial window. Otherwise a later packet got through and
                // this one was probably lost, which costs a third of the window, for example 9000
                // to 6000. That reduction applies per slot, so a second one gives 4000.
                if (slot.lastOrder >= mLastAckedSendOrder) {
                    mSlowStartThreshold = std::max(outstanding / 2, 2 * p);
                    mCongestionWindow = mInitialWindow;
                    if (!backedOff) {
                        mAverageAckTime = std::min(mAverageAckTime + 100, mSettings.resendMaxMs);
                        backedOff = true;
                    }
                    ++mTimeoutResends;
                } else {
                    mCongestionWindow = std::max(mCongestionWindow * 2 / 3, mCongestionFloor);
                    mSlowStartThreshold = mCongestionWindow;
                    ++mFastResends;
                }
                // The window has just changed, so the remaining slots are checked against the new
                // limit.
                limit = std::min<int64_t>(mCongestionWindow, mSettings.windowBytesLimit);
            }
            MarkSent(slot, now);
            SendSlotNow(sequence, slot);
            wait = std::min(wait, timeout);
            outstanding += slot.length;
            mLastSendTime = now;
            if (mSettings.burstBytesLimit > 0) {
                burst += slot.length;
                if (burst >= mSettings.burstBytesLimit) {
                    break;
                }
            }
            // The connection may have lost its manager during the send; the pass then ends without
            // touching the schedule.
            if (mConnection->GetManager() == nullptr) {
                return 0;
            }
        }
        if (outstanding >= limit) {
            mWindowFull = true;
        }
    }
    int64_t result = wait;
    if (mSettings.minSendGapMs > 0) {
        result = std::max<int64_t>(
            result, mSettings.minSendGapMs - static_cast<int64_t>(now - mLastSendTime));
    }
    result = std::max<int64_t>(result, 0);
    mNextServiceTime = now + static_cast<uint64_t>(result);
    return static_cast<int>(result);
}

void UdpReliableChannel::MarkSent(SendSlot& slot, uint64_t now) {
    slot.lastSend = now;
    // Incremented before use, so orders start at 1. While mLastAckedSendOrder is still 0, no slot
    // can count as overtaken.
    slot.lastOrder = ++mSendOrder;
    if (!slot.sent) {
        slot.firstSend = now;
        slot.firstOrder = slot.lastOrder;
        slot.sent = true;
    }
}

void UdpReliableChannel::SendNewNow() {
    UdpManager* manager = mConnection->GetManager();
    if (manager == nullptr || (mQueueTail == nullptr && mCoalesce == nullptr)) {
        return;
    }
    const uint64_t now = manager->Now();
    if (mSettings.minSendGapMs > 0 && mLastSendTime != 0 &&
        now - mLastSendTime < static_cast<uint64_t>(mSettings.minSendGapMs)) {
        return;
    }
    // What GiveTime would do for new data when nothing is due: fill the
    // window while the budget (limit less every byte in the window) lasts,
    // and send each new slot.  Bytes in the window bound what is outstanding.
    const int64_t limit = std::min<int64_t>(mCongestionWindow, mSettings.windowBytesLimit);
    while (mBytesInFlight < limit) {
        int64_t budget = limit - mBytesInFlight;
        // FillOne advances mNextSequence, so the new slot's number must be read first.
        const uint64_t sequence = mNextSequence;
        if (!FillOne(&budget)) {
            break;
        }
        SendSlot& slot = mWindow[sequence % mWindow.size()];
        MarkSent(slot, now);
        mLastSendTime = now;
        SendSlotNow(sequence, slot);
        if (mConnection->GetManager() == nullptr) {
            return;
        }
    }
    if (mBytesInFlight >= limit) {
        mWindowFull = true;
    }
}

// Restores the full sequence as the highest value not above mNextSequence with these low 16 bits.
// With mNextSequence at 65541, a wire value of 3 becomes 65539, while 65534 first becomes 131070
// and is then lowered to 65534.
uint64_t UdpReliableChannel::WidenSent(uint16_t value) const {
    uint64_t v = (mNextSequence & ~static_cast<uint64_t>(0xFFFF)) | value;
    if (v > mNextSequence) {
        v -= 0x10000;  // wraps to a huge value below the first 65536, which is then ignored
    }
    return v;
}

void UdpReliableChannel::Ack(uint16_t sequence) {
    AcknowledgeOne(WidenSent(sequence));
}

void UdpReliableChannel::AckThrough(uint16_t sequence) {
    const uint64_t through = WidenSent(sequence);
    // An acknowledgement from before the window frees nothing. It raises the average ack time, up
    // to the cap, which makes the resend timer more patient.
    if (through < mOldestUnacked || through >= mNextSequence + 0x10000) {
        mAverageAckTime = std::min(mAverageAckTime + 400, mSettings.resendMaxMs);
        return;
    }
    const uint64_t last = std::min(through, mNextSequence - 1);
    // The second condition matters when nothing has been numbered yet: mNextSequence - 1 then
    // wraps to a huge value and no longer bounds the loop.
    for (uint64_t s = mOldestUnacked; s <= last && s < mNextSequence; ++s) {
        AcknowledgeOne(s);
    }
}

void UdpReliableChannel::AcknowledgeOne(uint64_t sequence) {
    if (sequence < mOldestUnacked || sequence >= mNextSequence) {
        return;
    }
    SendSlot& slot = mWindow[sequence % mWindow.size()];
    // Repeated acknowledgements, and those for slots filled but not yet sent, change nothing.
    if (slot.packet == nullptr || !slot.sent) {
        return;
    }
    UdpManager* manager = mConnection->GetManager();
    const uint64_t now = manager != nullptr ? manager->Now() : slot.lastSend;
    mNextServiceTime = 0;
    // The window grows only if it was what held sending back. Below the threshold each
    // acknowledgement adds a full payload; above it, roughly one payload per window: with 490 and
    // a window of 4900, 490 * 490 / 4900 = 49 bytes.
    if (mWindowFull) {
        const int64_t p = mMaxPayload;
        if (mCongestionWindow < mSlowStartThreshold) {
            mCongestionWindow += p;
        } else {
            mCongestionWindow += std::max<int64_t>(p * p / mCongestionWindow, 1);
        }
        mLargestWindow = std::max(mLargestWindow, mCongestionWindow);
    }
    // After a resend it is unclear which transmission was acknowledged, so only single sends are
    // measured. The new sample weighs a quarter: an average of 800 and a sample of 100 give (100 +
    // 2400) / 4 = 625.
    if (slot.firstOrder == slot.lastOrder) {  // sent exactly once
        mAverageAckTime = std::min<int>(
            static_cast<int>((static_cast<int64_t>(now - slot.firstSend) + 3 * mAverageAckTime) /
                             4),
            mSettings.resendMaxMs);
    }
    mLastAckedSendTime = slot.firstSend;
    // Uses the first transmission, the earliest one the acknowledgement can refer to, so packets
    // sent between it and a resend are not taken for lost.
    mLastAckedSendOrder = slot.firstOrder;
    mBytesInFlight -= slot.length;
    slot = SendSlot{};
    // Slides over slots acknowledged earlier. If 6 and 7 were already acknowledged, acknowledging
    // 5 moves the oldest to 8 and frees three places in the ring.
    while (mOldestUnacked < mNextSequence &&
           mWindow[mOldestUnacked % mWindow.size()].packet == nullptr) {
        ++mOldestUnacked;
    }
    mConnection->Reschedule();
}

void UdpReliableChannel::ProcessData(const uint8_t* packet, int length) {
    if (length <= 4) {
        mConnection->ReportCorrupt(packet, length, 2);
        return;
    }
    if (mDelivering) {
        // Reliable data inside this channel's own payload: refused.
        mConnection->ReportCorrupt(packet, length, 2);
        return;
    }
    const bool fragment = packet[1] >= UdpPacketFormat::kReliableFragment0;
    // The signed 16-bit difference handles wraparound: with 65534 expected and 2 on the wire it is
    // 4, so s becomes 65538.
    const int16_t difference =
        static_cast<int16_t>(UdpPacketFormat::Get16(packet + 2) - (mNextExpected & 0xFFFF));
    const int64_t s = static_cast<int64_t>(mNextExpected) + difference;
    const int64_t expected = static_cast<int64_t>(mNextExpected);
    const int64_t windowSize = static_cast<int64_t>(mReceiveWindow.size());
    if (s >= expected + windowSize) {
        return;  // beyond the receive window: the sender will resend
    }
    const uint8_t* payload = packet + 4;
    const int payloadLength = length - 4;
    mDelivering = true;
    if (s < expected) {
        CountDuplicate();
    } else if (s == expected) {
        ++mNextExpected;
        Deliver(payload, payloadLength, fragment ? 1 : 0);
        // Drains stored packets that are now in order, up to the first gap. Delivery can
        // disconnect the connection, so the status is checked before each one.
        while (mConnection->GetStatus() != UdpConnection::StatusDisconnected) {
            ReceiveSlot& slot = mReceiveWindow[mNextExpected % mReceiveWindow.size()];
            if (slot.kind < 0) {
                break;
            }
            const int kind = slot.kind;
            // The slot is marked empty first, but its data is cleared only after Deliver has
            // finished reading it.
            slot.kind = -1;
            ++mNextExpected;
            if (kind != 2) {
                Deliver(slot.data.data(), static_cast<int>(slot.data.size()), kind);
            }
            slot.data.clear();
        }
    } else {
        ReceiveSlot& slot = mReceiveWindow[static_cast<uint64_t>(s) % mReceiveWindow.size()];
        if (slot.kind >= 0) {
            CountDuplicate();
        } else {
            slot.data.assign(payload, payload + payloadLength);
            slot.kind = fragment ? 1 : 0;
            // A whole packet may be delivered early; kind 2 keeps its place so that a repeat is
            // recognized and the drain loop skips it. Fragments have to wait because reassembly
            // relies on their order.
            if (mSettings.deliverOutOfOrder && !fragment) {
                slot.kind = 2;
                Deliver(slot.data.data(), static_cast<int>(slot.data.size()), 0);
            }
        }
    }
    mDelivering = false;
    if (mConnection->GetManager() == nullptr) {
        return;
    }
    // Expecting 10, an arriving 12 is acknowledged singly. Then 10 yields "through 10", and 11
    // releases 12 as well and yields "through 12". An old duplicate repeats the cumulative
    // acknowledgement, in case the earlier one was lost.
    if (s >= static_cast<int64_t>(mNextExpected)) {
        mPendingAckPosition = -1;
        SendAck(false, static_cast<uint64_t>(s));
    } else {
        SendAck(true, mNextExpected - 1);
    }
}

void UdpReliableChannel::CountDuplicate() {
    ++mDuplicates;
    ++mConnection->Stats().duplicateReliable;
    if (UdpManager* manager = mConnection->GetManager()) {
        manager->CountDuplicateReliable();
    }
}

void UdpReliableChannel::SendAck(bool through, uint64_t sequence) {
    uint8_t ack[4];
    ack[0] = 0x00;
    ack[1] = static_cast<uint8_t>(
        (through ? UdpPacketFormat::kAckThrough0 : UdpPacketFormat::kAck0) + mChannel);
    UdpPacketFormat::Put16(ack + 2, static_cast<uint32_t>(sequence & 0xFFFF));
    // The stored position refers to the connection's current batch, so it is usable only until
    // ForgetPendingAck is called.
    if (through && mSettings.replacePendingAck && mPendingAckPosition >= 0) {
        mConnection->OverwriteBatch(mPendingAckPosition, ack, 4);
        return;
    }
    const int position = mConnection->AddToBatch(ack, 4, nullptr, 0);
    // Only a cumulative acknowledgement may later be replaced in place: a
    // newer one covers it, while a single acknowledgement would be lost.
    mPendingAckPosition = through ? position : -1;
}

void UdpReliableChannel::Deliver(const uint8_t* data, int length, int kind) {
    if (kind != 1) {
        mConnection->ProcessCookedPacket(data, length);
        return;
    }
    Reassemble(data, length);
}

// Joins fragments arriving in sequence order. The first one starts with the 32-bit total, and the
// train ends when that many bytes have been counted, since fragments carry no end mark.
void UdpReliableChannel::Reassemble(const uint8_t* data, int length) {
    if (!mReassembling) {
        if (length < 4) {
            mConnection->ReportCorrupt(data, length, 2);
            return;
        }
        const uint32_t total = UdpPacketFormat::Get32(data);
        const uint32_t limit = static_cast<uint32_t>(std::max(mSettings.reassemblyLimitBytes, 0));
        mReassemblyTotal = total;
        mReassemblyReceived = 0;
        mReassembling = true;
        mReassemblyRefused = total == 0 || total > limit;
        data += 4;
        length -= 4;
        if (mReassemblyRefused) {
            // The sender goes on with the rest of this packet's fragments:
            // they are counted off and dropped below, never read as the
            // first fragment of a new packet.
            mConnection->ReportCorrupt(data - 4, length + 4, 2);
        }
    }
    // Bytes beyond the announced total are ignored.
    const uint32_t take =
        std::min<uint32_t>(static_cast<uint32_t>(length), mReassemblyTotal - mReassemblyReceived);
    if (!mReassemblyRefused && take > 0) {
        // Grow with what arrives, never past the announced total, so a first
        // fragment that announces much and sends little costs little.
        const size_t needed = static_cast<size_t>(mReassemblyReceived) + take;
        // Capacity at least doubles within the total, to limit copying. For a large train, parts
        // of 486, 490 and 490 bytes request 486, 976 and then 1952 bytes.
        if (needed > mReassembly.capacity()) {
            mReassembly.reserve(
                std::max(needed, std::min<size_t>(2 * mReassembly.capacity(), mReassemblyTotal)));
        }
        if (needed > mReassembly.size()) {
            mReassembly.resize(needed);
        }
        std::memcpy(mReassembly.data() + mReassemblyReceived, data, take);
    }
    mReassemblyReceived += take;
    if (mReassemblyReceived < mReassemblyTotal) {
        return;
    }
    mReassembling = false;
    if (mReassemblyRefused) {
        mReassemblyRefused = false;
        return;
    }
    // The length comes from the total, not from size(): a buffer kept from an earlier, longer
    // train is still larger and has old bytes at its end.
    mConnection->ProcessCookedPacket(mReassembly.data(), static_cast<int>(mReassemblyTotal));
    const size_t kept = std::min<size_t>(
        kKeptReassemblyBytes, static_cast<size_t>(std::max(mSettings.reassemblyLimitBytes, 0)));
    if (mReassembly.capacity() > kept) {
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(mReassembly);
    }
}

size_t UdpReliableChannel::HeldBytes() const {
    // Capacity is counted rather than size, because cleared slots and a kept reassembly buffer
    // still occupy their memory.
    size_t held = mReassembly.capacity();
    for (const ReceiveSlot& slot : mReceiveWindow) {
        held += slot.data.capacity();
    }
    return held;
}
