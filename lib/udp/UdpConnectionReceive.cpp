// Receive side of UdpConnection: the raw datagram pipeline (session, footer,
// decode stages) and the dispatch of transport packet types.
#include <algorithm>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "platform/net/DatagramSocket.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"
#include "udp/UdpPacketFormat.h"
#include "udp/UdpReliableChannel.h"
#include "udp/UdpSession.h"

namespace {
namespace FILE_LOCAL {
// Smallest maximum datagram a peer may announce: room for the largest
// transport packet (clock sync) with a footer and a session record around it.
constexpr int kMinDatagramBytes = 128;
// Groups and batches nested deeper than this are refused.
constexpr int kMaxNesting = 8;
}  // namespace FILE_LOCAL
}  // namespace

void UdpConnection::CountChecksumReject(const uint8_t* data, int length) {
    ++mStats.checksumRejects;
    if (mManager != nullptr) {
        mManager->CountChecksumReject();
    }
    klog::Info("UdpConnection", "ProcessRawPacket",
               "%s:%u: datagram of %d bytes failed its check; dropped",
               platform::net::FormatAddress(mRemoteAddress).c_str(),
               static_cast<unsigned>(mRemotePort), length);
    if (mHandler != nullptr) {
        const RefPtr<UdpConnection> self(this);
        mHandler->OnCrcReject(this, data, length);
    }
}

void UdpConnection::ReportCorrupt(const uint8_t* data, int length, int reason) {
    if (mStatus != StatusConnected) {
        return;
    }
    klog::Info("UdpConnection", "ProcessCookedPacket",
               "%s:%u: corrupt packet (reason %d, %d bytes); dropped",
               platform::net::FormatAddress(mRemoteAddress).c_str(),
               static_cast<unsigned>(mRemotePort), reason, length);
    ++mStats.corruptPackets;
    if (mManager != nullptr) {
        mManager->CountCorrupt();
    }
    if (mHandler != nullptr) {
        const RefPtr<UdpConnection> self(this);
        mHandler->OnPacketCorrupt(this, data, length, reason);
    }
}

void UdpConnection::ProcessRawPacket(const uint8_t* data, int length) {
    if (mManager == nullptr || mStatus == StatusDisconnected) {
        return;
    }
    const uint64_t now = mManager->Now();
    mStats.bytesReceived += static_cast<uint64_t>(std::max(length, 0));
    ++mStats.datagramsReceived;
    mLastReceive = now;
    mIcmpPending = false;
    if (length <= 0) {
        ReportCorrupt(data, 0, 5);
        return;
    }
    const bool control = length >= 2 && data[0] == 0x00 && UdpPacketFormat::IsControlType(data[1]);
    if (!(control && data[1] == UdpPacketFormat::kNotConnected)) {
        mNotConnectedPending = false;
    }
    if (mStatus == StatusNegotiatingSession) {
        ProcessSessionDatagram(data, length);
        return;
    }
    if (control) {
        ProcessCookedPacket(data, length);
        return;
    }
    if (mStatus == StatusNegotiating) {
        return;
    }
    if (mSession) {
        uint8_t* out = mReceiveScratch[2].data();
        int outLength = static_cast<int>(mReceiveScratch[2].size());
        if (mSession->ProcessRecord(now, data, length, out, &outLength) != SessionResult::Ok) {
            CountChecksumReject(data, length);
            return;
        }
        if (outLength > 0) {
            ProcessDeciphered(out, outLength);
        }
        return;
    }
    if (mChecksumBytes > 0) {
        if (length < mChecksumBytes) {
            ReportCorrupt(data, length, 6);
            return;
        }
        const int body = length - mChecksumBytes;
        const uint32_t crc = UdpPacketFormat::ChecksumOf(data, body, mChecksumSeed);
        uint32_t footer = 0;
        for (int i = 0; i < mChecksumBytes; ++i) {
            footer = (footer << 8) | data[body + i];
        }
        const uint32_t mask =
            mChecksumBytes == 4 ? 0xFFFFFFFFu : ((1u << (8 * mChecksumBytes)) - 1u);
        if ((crc & mask) != footer) {
            CountChecksumReject(data, length);
            return;
        }
        length = body;
        if (length == 0) {
            ReportCorrupt(data, 0, 5);
            return;
        }
    }
    ProcessDeciphered(data, length);
}

void UdpConnection::ProcessDeciphered(const uint8_t* data, int length) {
    if (length <= 0) {
        return;
    }
    if (data[0] == 0x00 && length < 2) {
        ReportCorrupt(data, length, 3);
        return;
    }
    if (mEncodeStage2 != UdpPacketFormat::EncodeNone) {
        const int n = DecodeStage(mEncodeStage2, 2, mReceiveScratch[0].data(), data, length);
        if (n < 0) {
            ReportCorrupt(data, length, 4);
            return;
        }
        data = mReceiveScratch[0].data();
        length = n;
    }
    if (mEncodeStage1 != UdpPacketFormat::EncodeNone) {
        const int n = DecodeStage(mEncodeStage1, 1, mReceiveScratch[1].data(), data, length);
        if (n < 0) {
            ReportCorrupt(data, length, 4);
            return;
        }
        data = mReceiveScratch[1].data();
        length = n;
    }
    ProcessCookedPacket(data, length);
}

void UdpConnection::ProcessSessionDatagram(const uint8_t* data, int length) {
    if (!mInitiating && !mKeptRequest.empty() &&
        static_cast<size_t>(length) == mKeptRequest.size() &&
        std::memcmp(data, mKeptRequest.data(), mKeptRequest.size()) == 0) {
        // The peer never saw our confirm: start over with a new session.
        DropSession();
        mStatus = StatusConnected;
        ProcessConnectRequest(data, length);
        return;
    }
    if (mInitiating && !mKeptConfirm.empty() &&
        static_cast<size_t>(length) == mKeptConfirm.size() &&
        std::memcmp(data, mKeptConfirm.data(), mKeptConfirm.size()) == 0) {
        return;
    }
    if (length >= 2 && data[0] == 0x00 && UdpPacketFormat::IsControlType(data[1])) {
        ProcessCookedPacket(data, length);
        return;
    }
    if (!mSession) {
        return;
    }
    uint8_t* out = mReceiveScratch[2].data();
    int outLength = static_cast<int>(mReceiveScratch[2].size());
    const SessionResult result =
        mSession->ProcessRecord(mManager->Now(), data, length, out, &outLength);
    switch (result) {
        case SessionResult::InitiatorEstablished:
            mStatus = StatusConnected;
            if (mHandler != nullptr) {
                const RefPtr<UdpConnection> self(this);
                mHandler->OnConnectComplete(this);
            }
            break;
        case SessionResult::AcceptorEstablished:
            mStatus = StatusConnected;
            CompleteAccept();
            if (mStatus == StatusConnected && outLength > 0) {
                ProcessDeciphered(out, outLength);
            }
            break;
        case SessionResult::Ok:
            if (outLength > 0) {
                SendDirect(out, outLength);
            }
            break;
        default:
            LogText(
                "Disconnecting due to negotiation failure.  Inbound message length=%d, "
                "data[0]=0x%x, data[1]=0x%x",
                length, length > 0 ? data[0] : 0, length > 1 ? data[1] : 0);
            mStatus = StatusNegotiating;
            InternalDisconnect(0, DisconnectConnectFailed);
            break;
    }
}

void UdpConnection::CompleteAccept() {
    UdpManagerHandler* handler = mManager != nullptr ? mManager->GetParams().handler : nullptr;
    const int before = mRefCount;
    if (handler != nullptr) {
        handler->OnConnectRequest(this);
    }
    if (mRefCount <= before && mStatus == StatusConnected) {
        // The application kept no reference of its own.
        InternalDisconnect(0, DisconnectRefused);
    }
    ReleaseCreationReference();
}

void UdpConnection::DropSession() {
    if (mSession) {
        mMaxDatagram += mSession->Overhead();
        mSession.reset();
    }
    mKeptRequest.clear();
}

void UdpConnection::ProcessCookedPacket(const uint8_t* data, int length) {
    if (length <= 0 || mStatus == StatusDisconnected) {
        return;
    }
    if (data[0] != 0x00) {
        DeliverApplication(data, length);
        return;
    }
    if (length < 2) {
        ReportCorrupt(data, length, 3);
        return;
    }
    const uint8_t type = data[1];
    switch (type) {
        case UdpPacketFormat::kEscapedData:
            DeliverApplication(data + 1, length - 1);
            return;
        case UdpPacketFormat::kConnectRequest:
            ProcessConnectRequest(data, length);
            return;
        case UdpPacketFormat::kConnectConfirm:
            ProcessConnectConfirm(data, length);
            return;
        case UdpPacketFormat::kBatch:
            ProcessItems(data, length, false);
            return;
        case UdpPacketFormat::kTerminate:
            ProcessTerminate(data, length);
            return;
        case UdpPacketFormat::kClockSyncRequest:
            ProcessClockSyncRequest(data, length);
            return;
        case UdpPacketFormat::kClockSyncReply:
            ProcessClockSyncReply(data, length);
            return;
        case UdpPacketFormat::kGroup:
            ProcessItems(data, length, true);
            return;
        case UdpPacketFormat::kOrderedData:
            ProcessOrdered(data, length, &mLastOrdered26);
            return;
        case UdpPacketFormat::kOrderedData2:
            ProcessOrdered(data, length, &mLastOrdered27);
            return;
        case UdpPacketFormat::kNotConnected:
            ProcessNotConnected();
            return;
        default:
            break;
    }
    if (type >= UdpPacketFormat::kReliableData0 && type < UdpPacketFormat::kAck0) {
        if (mStatus != StatusConnected && mStatus != StatusDisconnectPending) {
            return;
        }
        if (length <= 4) {
            ReportCorrupt(data, length, 2);
            return;
        }
        const int channel = (type - UdpPacketFormat::kReliableData0) % 4;
        Channel(channel)->ProcessData(data, length);
        return;
    }
    if (type >= UdpPacketFormat::kAck0 && type < UdpPacketFormat::kGroup) {
        if (length < 4) {
            return;
        }
        const bool through = type >= UdpPacketFormat::kAckThrough0;
        const int channel = (type - UdpPacketFormat::kAck0) % 4;
        if (!mChannels[channel]) {
            return;
        }
        if (through) {
            mChannels[channel]->AckThrough(UdpPacketFormat::Get16(data + 2));
        } else {
            mChannels[channel]->Ack(UdpPacketFormat::Get16(data + 2));
        }
    }
    // Types 4, 6, 28, 30 and above 30: nothing to do.
}

void UdpConnection::ProcessItems(const uint8_t* data, int length, bool compact) {
    if (mNestingDepth >= FILE_LOCAL::kMaxNesting) {
        ReportCorrupt(data, length, 1);
        return;
    }
    ++mNestingDepth;
    const uint8_t* p = data + 2;
    int left = length - 2;
    while (left > 0 && mStatus != StatusDisconnected) {
        uint32_t itemLength = 0;
        int read;
        if (compact) {
            read = UdpPacketFormat::ReadCompactNumber(p, left, &itemLength);
        } else {
            itemLength = p[0];
            read = 1;
        }
        if (read == 0 || itemLength > static_cast<uint32_t>(left - read)) {
            ReportCorrupt(data, length, 1);
            break;
        }
        p += read;
        left -= read;
        ProcessCookedPacket(p, static_cast<int>(itemLength));
        p += itemLength;
        left -= static_cast<int>(itemLength);
    }
    --mNestingDepth;
}

void UdpConnection::DeliverApplication(const uint8_t* data, int length) {
    if (mStatus != StatusConnected || length <= 0) {
        return;
    }
    ++mStats.applicationPacketsReceived;
    if (mManager != nullptr) {
        mManager->CountApplicationReceived();
    }
    if (mHandler != nullptr) {
        const RefPtr<UdpConnection> self(this);
        mHandler->OnRoutePacket(this, data, length);
    }
}

void UdpConnection::ProcessConnectRequest(const uint8_t* data, int length) {
    if (length < UdpPacketFormat::kConnectRequestBytes || mManager == nullptr) {
        return;
    }
    const uint32_t code = UdpPacketFormat::Get32(data + 6);
    if (mStatus == StatusNegotiating) {
        // Both ends are connecting to each other.
        SendTerminate(
            mConnectCode,
            code == mConnectCode ? DisconnectCrossedRequestSame : DisconnectCrossedRequestOther,
            true);
        return;
    }
    if (code != mConnectCode) {
        InternalDisconnect(0, DisconnectConnectCodeMismatch);
        return;
    }
    if (mInitiating || mStatus != StatusConnected) {
        return;
    }
    const UdpManagerParams& params = mManager->GetParams();
    const uint32_t requested = UdpPacketFormat::Get32(data + 10);
    if (requested < static_cast<uint32_t>(FILE_LOCAL::kMinDatagramBytes)) {
        klog::Info("UdpConnection", "ProcessConnectRequest",
                   "%s:%u: maximum datagram %u is too small; refused",
                   platform::net::FormatAddress(mRemoteAddress).c_str(),
                   static_cast<unsigned>(mRemotePort), requested);
        InternalDisconnect(0, DisconnectConnectFailed);
        return;
    }
    int negotiated = static_cast<int>(
        std::min<uint32_t>(static_cast<uint32_t>(params.maxDatagramBytes), requested));
    if (params.secureSession) {
        std::unique_ptr<UdpSession> session = CreateUdpSession(false, params.rekeyExponent);
        if (session == nullptr) {
            LogText("Connect request refused: no session available");
            InternalDisconnect(0, DisconnectConnectFailed);
            return;
        }
        mSession = std::move(session);
        mStatus = StatusNegotiatingSession;
        mKeptRequest.assign(data, data + length);
    }
    mPeerProtocol = UdpPacketFormat::Get32(data + 2);
    // The confirm carries the final size, the session's overhead already
    // taken off the smaller end's datagram, so that no record the requester
    // sends outgrows either end's receive buffer.
    if (mSession) {
        negotiated -= mSession->Overhead();
    }
    mMaxDatagram = negotiated;
    uint8_t confirm[UdpPacketFormat::kConnectConfirmBytes];
    confirm[0] = 0x00;
    confirm[1] = UdpPacketFormat::kConnectConfirm;
    UdpPacketFormat::Put32(confirm + 2, mConnectCode);
    UdpPacketFormat::Put32(confirm + 6, mChecksumSeed);
    confirm[10] = static_cast<uint8_t>(mChecksumBytes);
    confirm[11] = static_cast<uint8_t>(mEncodeStage1);
    confirm[12] = static_cast<uint8_t>(mEncodeStage2);
    UdpPacketFormat::Put32(confirm + 13, static_cast<uint32_t>(negotiated));
    UdpPacketFormat::Put32(confirm + 17, UdpPacketFormat::kProtocolValue);
    SendDirect(confirm, sizeof(confirm));
}

void UdpConnection::ProcessConnectConfirm(const uint8_t* data, int length) {
    if (mStatus != StatusNegotiating || length < UdpPacketFormat::kConnectConfirmMinBytes ||
        mManager == nullptr) {
        return;
    }
    if (UdpPacketFormat::Get32(data + 2) != mConnectCode) {
        return;
    }
    const UdpManagerParams& params = mManager->GetParams();
    const uint32_t seed = UdpPacketFormat::Get32(data + 6);
    const int checksumBytes = data[10];
    const int stage1 = data[11];
    const int stage2 = data[12];
    const uint32_t theirMax = UdpPacketFormat::Get32(data + 13);
    const int overhead = mSession ? mSession->Overhead() : 0;
    if (checksumBytes > 4 || !ValidStage(stage1) || !ValidStage(stage2) ||
        theirMax < static_cast<uint32_t>(FILE_LOCAL::kMinDatagramBytes - overhead)) {
        klog::Info(
            "UdpConnection", "ProcessConnectConfirm",
            "%s:%u: unacceptable confirm (checksum bytes %d, encode stages %d and %d, maximum "
            "datagram %u); connection ended",
            platform::net::FormatAddress(mRemoteAddress).c_str(),
            static_cast<unsigned>(mRemotePort), checksumBytes, stage1, stage2, theirMax);
        InternalDisconnect(0, DisconnectConnectFailed);
        return;
    }
    mChecksumSeed = seed;
    mChecksumBytes = checksumBytes;
    mEncodeStage1 = stage1;
    mEncodeStage2 = stage2;
    // The confirmed size already has the session's overhead taken off; only
    // our own size still needs it.
    mMaxDatagram = static_cast<int>(std::min<uint32_t>(
        theirMax, static_cast<uint32_t>(std::max(params.maxDatagramBytes - overhead, 0))));
    mPeerProtocol =
        length >= UdpPacketFormat::kConnectConfirmBytes ? UdpPacketFormat::Get32(data + 17) : 0;
    mKeptConfirm.assign(data, data + length);
    BuildEncoders();
    if (!mSession) {
        mStatus = StatusConnected;
        if (mHandler != nullptr) {
            const RefPtr<UdpConnection> self(this);
            mHandler->OnConnectComplete(this);
        }
        return;
    }
    mStatus = StatusNegotiatingSession;
    int outLength = static_cast<int>(mSendScratch[2].size());
    if (mSession->Start(mSendScratch[2].data(), &outLength) != SessionResult::Ok) {
        // The session could not start: ended without telling the handler.
        if (mDisconnectReason == DisconnectNone) {
            mDisconnectReason = DisconnectConnectFailed;
        }
        mManager->RemoveConnection(this);
        mManager = nullptr;
        mStatus = StatusDisconnected;
        return;
    }
    SendDirect(mSendScratch[2].data(), outLength);
}

void UdpConnection::ProcessTerminate(const uint8_t* data, int length) {
    if (length < UdpPacketFormat::kTerminateMinBytes ||
        UdpPacketFormat::Get32(data + 2) != mConnectCode) {
        return;
    }
    if (length >= UdpPacketFormat::kTerminateBytes) {
        mPeerDisconnectReason = static_cast<DisconnectReason>(UdpPacketFormat::Get16(data + 6));
    }
    mSilent = true;
    InternalDisconnect(0, DisconnectOtherSide);
}

void UdpConnection::ProcessNotConnected() {
    if (mManager == nullptr) {
        return;
    }
    const uint64_t now = mManager->Now();
    if (mManager->GetParams().acceptRemap) {
        if (!mNotConnectedPending) {
            mNotConnectedPending = true;
            mFirstNotConnected = now;
        }
        if (now - mFirstNotConnected < 5000) {
            uint8_t remap[UdpPacketFormat::kAddressRemapBytes];
            remap[0] = 0x00;
            remap[1] = UdpPacketFormat::kAddressRemap;
            UdpPacketFormat::Put32(remap + 2, mConnectCode);
            UdpPacketFormat::Put32(remap + 6, mChecksumSeed);
            SendDirect(remap, sizeof(remap));
            return;
        }
    }
    InternalDisconnect(0, DisconnectUnreachableConnection);
}

void UdpConnection::OnIcmpError() {
    if (mManager == nullptr) {
        return;
    }
    const UdpManagerParams& params = mManager->GetParams();
    if (!params.honourIcmpErrors ||
        (mStatus == StatusNegotiating && !params.honourIcmpErrorsWhileConnecting)) {
        return;
    }
    const uint64_t now = mManager->Now();
    if (params.icmpGraceMs > 0) {
        if (!mIcmpPending) {
            mIcmpPending = true;
            mFirstIcmpError = now;
            return;
        }
        if (now - mFirstIcmpError < static_cast<uint64_t>(params.icmpGraceMs)) {
            return;
        }
    }
    LogText("Disconnect due to ICMP port unreachable");
    InternalDisconnect(0, DisconnectIcmpError);
}

void UdpConnection::ProcessOrdered(const uint8_t* data, int length, uint16_t* lastAccepted) {
    if (length < 4) {
        return;
    }
    const uint16_t sequence = UdpPacketFormat::Get16(data + 2);
    uint32_t difference = static_cast<uint16_t>(sequence - *lastAccepted);
    if (difference == 0) {
        difference = 65536;
    }
    if (difference >= 1 && difference <= 29999) {
        *lastAccepted = sequence;
        ProcessCookedPacket(data + 4, length - 4);
        return;
    }
    ++mStats.staleOrderedDropped;
    if (mManager != nullptr) {
        mManager->CountStaleOrdered();
    }
}

void UdpConnection::ProcessClockSyncRequest(const uint8_t* data, int length) {
    if (length < UdpPacketFormat::kClockSyncBytes || mManager == nullptr ||
        mManager->ReceiveBacklogAgeMs() > 1000) {
        return;
    }
    uint8_t reply[UdpPacketFormat::kClockSyncBytes];
    reply[0] = 0x00;
    reply[1] = UdpPacketFormat::kClockSyncReply;
    std::memcpy(reply + 2, data + 2, 2);
    UdpPacketFormat::Put32(reply + 4, static_cast<uint32_t>(mManager->Now()));
    std::memcpy(reply + 8, data + 24, 8);
    std::memcpy(reply + 16, data + 32, 8);
    UdpPacketFormat::Put64(reply + 24, mStats.datagramsSent + 1);
    UdpPacketFormat::Put64(reply + 32, mStats.datagramsReceived);
    mStats.acceptedRoundTrip = UdpPacketFormat::Get32(data + 4);
    mStats.averageRoundTrip = UdpPacketFormat::Get32(data + 8);
    mStats.lowestRoundTrip = UdpPacketFormat::Get32(data + 12);
    mStats.highestRoundTrip = UdpPacketFormat::Get32(data + 16);
    mStats.lastRoundTrip = UdpPacketFormat::Get32(data + 20);
    mStats.syncOwnSent = mStats.datagramsSent;
    mStats.syncOwnReceived = mStats.datagramsReceived;
    mStats.syncPeerSent = UdpPacketFormat::Get64(data + 24);
    mStats.syncPeerReceived = UdpPacketFormat::Get64(data + 32);
    SendTransportPacket(reply, sizeof(reply));
}

void UdpConnection::ProcessClockSyncReply(const uint8_t* data, int length) {
    if (length < UdpPacketFormat::kClockSyncBytes || mManager == nullptr ||
        mManager->ReceiveBacklogAgeMs() > 1000) {
        return;
    }
    const uint64_t now = mManager->Now();
    const uint32_t t = static_cast<uint16_t>(UdpPacketFormat::Get16(data + 2) - (now & 0xFFFF));
    const uint32_t r = (t & 0x8000) != 0 ? 0xFFFF - t : t;
    mSyncSum += r;
    ++mSyncCount;
    mSyncLowest = mSyncCount == 1 ? r : std::min(mSyncLowest, r);
    mSyncHighest = std::max(mSyncHighest, r);
    mSyncLast = r;
    const uint32_t b = mAcceptedRoundTrip;
    const uint64_t a =
        mSyncAccepted ? std::min<uint64_t>(now - mLastAcceptedSync, 2000000000ull) : 2000000000ull;
    if (b + 20 >= r || a > 120000) {
        if (r < 2 * b || a > 240000) {
            mServerTimeOffset = static_cast<int32_t>(r / 2 + UdpPacketFormat::Get32(data + 4) -
                                                     static_cast<uint32_t>(now));
            mAcceptedRoundTrip = r;
            mLastAcceptedSync = now;
            mSyncAccepted = true;
        }
    }
    mStats.averageRoundTrip = static_cast<uint32_t>(mSyncSum / mSyncCount);
    mStats.highestRoundTrip = mSyncHighest;
    mStats.lowestRoundTrip = mSyncLowest;
    mStats.acceptedRoundTrip = mAcceptedRoundTrip;
    mStats.lastRoundTrip = mSyncLast;
    mStats.syncOwnSent = UdpPacketFormat::Get64(data + 8);
    mStats.syncOwnReceived = UdpPacketFormat::Get64(data + 16);
    mStats.syncPeerSent = UdpPacketFormat::Get64(data + 24);
    mStats.syncPeerReceived = UdpPacketFormat::Get64(data + 32);
}
