/*
 * Runs one peer's side of a UDP connection. Outgoing messages are routed by channel to the shared
 * batch, to a datagram of their own or to a reliable channel; batches and single packets then pass
 * through SendTransportPacket, which encodes them and adds a checksum or the session's cipher
 * before SendDirect gives them to the manager. GiveTime is the timed side: it retries connecting,
 * services session and channels, flushes the batch, applies timeouts and tells the manager when to
 * come back. InternalDisconnect clears mManager, so code that may have led there tests the pointer
 * again before going on.
 */
#include "udp/UdpConnection.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/FileLocal.h"
#include "udp/UdpManager.h"
#include "udp/UdpPacketFormat.h"
#include "udp/UdpReliableChannel.h"
#include "udp/UdpSession.h"

namespace {
namespace FILE_LOCAL {
constexpr int kScratchBytes = 16384 + 64;
}  // namespace FILE_LOCAL
}  // namespace

UdpConnection::UdpConnection(UdpManager* manager, uint32_t address, uint16_t port,
                             uint32_t connectCode, int connectTimeoutMs, bool initiating,
                             std::unique_ptr<UdpSession> session)
    : mManager(manager),
      mRemoteAddress(address),
      mRemotePort(port),
      mInitiating(initiating),
      mStatus(initiating ? StatusNegotiating : StatusConnected),
      mConnectCode(connectCode),
      mConnectTimeoutMs(initiating ? connectTimeoutMs : 0),
      mSession(std::move(session)) {
    const UdpManagerParams& params = manager->GetParams();
    const uint64_t now = manager->Now();
    mCreationTime = now;
    mLastReceive = now;
    // The first connect request goes out at the first service.
    mLastSend = now - static_cast<uint64_t>(std::max(params.connectRetryMs, 0));
    mSilenceTimeoutMs = params.silenceTimeoutMs;
    mMaxDatagram = params.maxDatagramBytes;
    // What the session adds to a packet comes off the datagram budget, so that batches are cut
    // short enough to leave space for it.
    if (mSession) {
        mMaxDatagram -= mSession->Overhead();
    }
    // At least 16 bytes, so the batch header has storage even under a tiny or negative configured
    // size.
    mBatch.resize(static_cast<size_t>(std::max(params.maxDatagramBytes, 16)));
    const size_t scratch =
        static_cast<size_t>(FILE_LOCAL::kScratchBytes + std::max(params.customStage1ExtraBytes, 0) +
                            std::max(params.customStage2ExtraBytes, 0));
    for (auto& buffer : mSendScratch) {
        buffer.resize(scratch);
    }
    for (auto& buffer : mReceiveScratch) {
        buffer.resize(scratch);
    }
    mPieceBuffer.resize(scratch);
    mGatherBuffer.resize(scratch);
    // The accepting side picks the seed, checksum width and encodings itself and can build its
    // encoders now. An initiating connection leaves them alone here.
    if (!initiating) {
        mChecksumSeed = UdpManager::RandomWord();
        mChecksumBytes = std::clamp(params.checksumBytes, 0, 4);
        mEncodeStage1 = params.encodeStage1;
        mEncodeStage2 = params.encodeStage2;
        // A method that cannot run here falls back to no encoding; otherwise RunStage would fail
        // on each packet and nothing would be sent.
        if (!ValidStage(mEncodeStage1)) {
            mEncodeStage1 = UdpPacketFormat::EncodeNone;
        }
        if (!ValidStage(mEncodeStage2)) {
            mEncodeStage2 = UdpPacketFormat::EncodeNone;
        }
        BuildEncoders();
    }
}

UdpConnection::~UdpConnection() {
    // Handler calls below take and drop references; keep them from
    // reaching zero a second time.
    mRefCount = 1 << 30;
    if (mManager != nullptr) {
        InternalDisconnect(0, DisconnectDestroyed);
    }
}

void UdpConnection::Release() {
    if (--mRefCount == 0) {
        RefPtr<UdpConnection>::DestroyLast(this);
    }
}

uint64_t UdpConnection::Now() const {
    // A detached connection has no clock and reports 0, so times taken after a disconnect must not
    // be compared with earlier ones.
    return mManager != nullptr ? mManager->Now() : 0;
}

bool UdpConnection::ValidStage(int32_t method) const {
    if (method == UdpPacketFormat::EncodeNone || method == UdpPacketFormat::EncodeKeyStream ||
        method == UdpPacketFormat::EncodeXorChain) {
        return true;
    }
    if (method == UdpPacketFormat::EncodeCustom1 || method == UdpPacketFormat::EncodeCustom2) {
        // The custom methods are carried out by the manager's handler, so without one they do not
        // count as valid.
        return mManager != nullptr && mManager->GetParams().handler != nullptr;
    }
    return false;
}

void UdpConnection::LogText(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 255 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (mHandler != nullptr) {
        // The handler may drop its reference during the call; this one keeps the object alive
        // until the call returns.
        const RefPtr<UdpConnection> self(this);
        mHandler->OnLogText(this, text);
    }
}

void UdpConnection::SetRemote(uint32_t address, uint16_t port) {
    mRemoteAddress = address;
    mRemotePort = port;
}

void UdpConnection::HoldCreationReference() {
    mHoldsCreationReference = true;
}

void UdpConnection::ReleaseCreationReference() {
    if (mHoldsCreationReference) {
        // Cleared before Release, which may destroy the object. The flag also makes a second call
        // do nothing.
        mHoldsCreationReference = false;
        Release();
    }
}

// Works out the extra bytes the chosen stages may add and prepares the key stream. The stages and
// mChecksumSeed must be set beforehand. A custom method used in both stages counts twice: with 8
// extra bytes configured for it, the overhead becomes 16.
bool UdpConnection::BuildEncoders() {
    const UdpManagerParams& params = mManager->GetParams();
    mEncodeOverhead = 0;
    for (int32_t method : {mEncodeStage1, mEncodeStage2}) {
        if (method == UdpPacketFormat::EncodeCustom1) {
            mEncodeOverhead += std::max(params.customStage1ExtraBytes, 0);
        } else if (method == UdpPacketFormat::EncodeCustom2) {
            mEncodeOverhead += std::max(params.customStage2ExtraBytes, 0);
        }
    }
    if ((mEncodeStage1 == UdpPacketFormat::EncodeKeyStream ||
         mEncodeStage2 == UdpPacketFormat::EncodeKeyStream) &&
        mKeyStream.empty()) {
        // One key byte for every byte a datagram of our largest size may hold.
        mKeyStream = UdpPacketFormat::MakeKeyStream(mChecksumSeed, params.maxDatagramBytes + 4);
    }
    return true;
}

int UdpConnection::EncodeStage(int method, int stage, uint8_t* dest, const uint8_t* source,
                               int length) {
    return RunStage(true, method, stage, dest, source, length);
}

int UdpConnection::DecodeStage(int method, int stage, uint8_t* dest, const uint8_t* source,
                               int length) {
    return RunStage(false, method, stage, dest, source, length);
}

// Applies one encoding in either direction and returns the full output length, or -1 on failure.
// The leading bytes that UntouchedPrefix reports are copied as they are and only the rest is
// transformed. Source and dest must not overlap, since the bytes are moved with memcpy.
int UdpConnection::RunStage(bool encode, int method, int stage, uint8_t* dest,
                            const uint8_t* source, int length) {
    const int prefix = UdpPacketFormat::UntouchedPrefix(source, length);
    std::memcpy(dest, source, static_cast<size_t>(prefix));
    const int rest = length - prefix;
    uint8_t* out = dest + prefix;
    const uint8_t* in = source + prefix;
    switch (method) {
        case UdpPacketFormat::EncodeNone:
            std::memcpy(out, in, static_cast<size_t>(rest));
            return length;
        case UdpPacketFormat::EncodeCustom1:
        case UdpPacketFormat::EncodeCustom2: {
            UdpManagerHandler* handler =
                mManager != nullptr ? mManager->GetParams().handler : nullptr;
            if (handler == nullptr) {
                return -1;
            }
            const bool first = method == UdpPacketFormat::EncodeCustom1;
            const int n = encode ? (first ? handler->EncodeStage1(this, out, in, rest)
                                          : handler->EncodeStage2(this, out, in, rest))
                                 : (first ? handler->DecodeStage1(this, out, in, rest)
                                          : handler->DecodeStage2(this, out, in, rest));
            // A custom stage may change the length, so its own result is used, with the untouched
            // prefix added back.
            return n < 0 ? -1 : n + prefix;
        }
        case UdpPacketFormat::EncodeKeyStream:
            // The stream holds one key byte per data byte; a longer packet is refused, since
            // encoding it would read past the end of the stream.
            if (rest > static_cast<int>(mKeyStream.size())) {
                return -1;
            }
            if (encode) {
                UdpPacketFormat::KeyStreamEncode(out, in, rest, mChecksumSeed, mKeyStream.data());
            } else {
                UdpPacketFormat::KeyStreamDecode(out, in, rest, mChecksumSeed, mKeyStream.data());
            }
            return length;
        case UdpPacketFormat::EncodeXorChain:
            if (encode) {
                UdpPacketFormat::XorChainEncode(out, in, rest, mChecksumSeed);
            } else {
                UdpPacketFormat::XorChainDecode(out, in, rest, mChecksumSeed);
            }
            return length;
        default:
            (void)stage;
            return -1;
    }
}

// ---- Sending ----

bool UdpConnection::Send(int channel, const void* data, int length) {
    if (mStatus != StatusConnected || length <= 0 || data == nullptr) {
        return false;
    }
    ++mStats.applicationPacketsSent;
    mManager->CountApplicationSent();
    const auto* bytes = static_cast<const uint8_t*>(data);
    static const uint8_t kZero = 0x00;
    // The transport's own packets start with 0x00 and a type byte, so a message that starts with
    // 0x00 gets one more in front to keep the two apart. The message 00 05 travels as 00 00 05,
    // while 07 05 travels unchanged.
    const bool sent = bytes[0] != 0x00 ? SendOnChannel(channel, bytes, length, nullptr, 0)
                                       : SendOnChannel(channel, &kZero, 1, bytes, length);
    FlushHeldSends();
    return sent;
}

bool UdpConnection::Send(int channel, LogicalPacket* packet) {
    if (mStatus != StatusConnected || packet == nullptr || packet->Length() <= 0) {
        return false;
    }
    ++mStats.applicationPacketsSent;
    mManager->CountApplicationSent();
    const uint8_t* bytes = packet->DataConst();
    const int length = packet->Length();
    // A packet that is already in transport form starts with 0x00 on purpose and must not get the
    // extra byte.
    const bool plain = bytes[0] != 0x00 || packet->IsTransportPacket();
    bool sent = true;
    // On a reliable channel the packet object itself is handed over, not its bytes. The mapped
    // number is tested, so an oversized message sent on channel 0 to 3 takes this path too.
    if (plain && MappedChannel(channel, length) >= 4) {
        const int reliable = MappedChannel(channel, length) - 4;
        Channel(reliable)->Send(packet);
    } else if (plain) {
        sent = SendOnChannel(channel, bytes, length, nullptr, 0);
    } else {
        static const uint8_t kZero = 0x00;
        sent = SendOnChannel(channel, &kZero, 1, bytes, length);
    }
    FlushHeldSends();
    return sent;
}

// Decides when messages queued by Send leave. Inside the manager's own pass nothing is done here,
// since GiveTime flushes when the connection is serviced. If the manager defers held sends, the
// connection registers once and SendHeld brings it back later. Otherwise a hold of 0 sends at
// once, and a positive hold lets the batch wait until it is that old.
void UdpConnection::FlushHeldSends() {
    if (mManager == nullptr || mManager->InGiveTime() || mStatus != StatusConnected) {
        return;
    }
    if (mManager->DefersHeldSends()) {
        if (!mSendsDeferred) {
            mSendsDeferred = true;
            mManager->DeferHeldSends(this);
        }
        return;
    }
    const int hold = mManager->GetParams().batchHoldMs;
    // What leaves now goes out in one batch of datagrams.  The manager is
    // kept for the batch's end even if the connection lets go of it.
    const RefPtr<UdpManager> manager(mManager);
    const UdpManager::PassClock pass(*manager);
    manager->HoldSends();
    if (hold <= 0) {
        for (auto& channel : mChannels) {
            // Sending can end in a disconnect that clears mManager, so it is tested again for each
            // channel.
            if (channel && mManager != nullptr) {
                channel->SendNewNow();
            }
        }
    }
    // Two bytes are only the batch header; from three on there is at least one piece to send.
    if (mManager != nullptr && mBatchLength >= 3 &&
        (hold <= 0 || Now() - mBatchStart >= static_cast<uint64_t>(hold))) {
        FlushBatch();
    }
    manager->ReleaseSends();
}

void UdpConnection::SendHeld() {
    // Cleared first, so that the flush, or a later Send, can register with the manager again.
    mSendsDeferred = false;
    FlushHeldSends();
}

// Moves a message that does not fit one datagram from the unreliable channels to 4, the first
// reliable one. Channels 2 and 3 carry a 4-byte header, so their limit is lower: with Room() at
// 500, 498 bytes stay on channel 0 but move from channel 2 to 4, as 498 is above 496.
int UdpConnection::MappedChannel(int channel, int total) const {
    if ((channel == 0 || channel == 1) && total > Room()) {
        return 4;
    }
    if ((channel == 2 || channel == 3) && total > Room() - 4) {
        return 4;
    }
    return channel;
}

bool UdpConnection::SendOnChannel(int channel, const uint8_t* piece1, int length1,
                                  const uint8_t* piece2, int length2) {
    if (channel < 0 || channel > 7 || mStatus != StatusConnected) {
        return false;
    }
    // A null piece counts as empty whatever length came with it, so the total and the copies below
    // agree.
    length1 = piece1 != nullptr ? std::max(length1, 0) : 0;
    length2 = piece2 != nullptr ? std::max(length2, 0) : 0;
    const int total = length1 + length2;
    channel = MappedChannel(channel, total);
    switch (channel) {
        case 0:
            AddToBatch(piece1, length1, piece2, length2);
            return true;
        case 1: {
            uint8_t* buffer = mPieceBuffer.data();
            std::memcpy(buffer, piece1, static_cast<size_t>(length1));
            if (length2 > 0) {
                std::memcpy(buffer + length1, piece2, static_cast<size_t>(length2));
            }
            return SendTransportPacket(buffer, total);
        }
        case 2:
        case 3: {
            uint8_t* buffer = mPieceBuffer.data();
            buffer[0] = 0x00;
            buffer[1] = UdpPacketFormat::kOrderedData2;
            // Channels 2 and 3 draw from the same counter, so batched and immediate ordered
            // messages form one sequence. The counter goes up before it is written.
            UdpPacketFormat::Put16(buffer + 2, ++mOrderedSendSequence);
            std::memcpy(buffer + 4, piece1, static_cast<size_t>(length1));
            if (length2 > 0) {
                std::memcpy(buffer + 4 + length1, piece2, static_cast<size_t>(length2));
            }
            // The two ordered channels differ only here: 2 may wait in the batch, 3 leaves in its
            // own datagram at once.
            if (channel == 2) {
                AddToBatch(buffer, total + 4, nullptr, 0);
                return true;
            }
            return SendTransportPacket(buffer, total + 4);
        }
        default:
            // Channels 4 to 7 are the reliable channels 0 to 3.
            Channel(channel - 4)->Send(piece1, length1, piece2, length2);
            return true;
    }
}

// Creates a reliable channel at first use, which is why loops over mChannels skip empty entries.
// The index is not checked here, and the connection must still have its manager, whose parameters
// configure the channel.
UdpReliableChannel* UdpConnection::Channel(int index) {
    auto& channel = mChannels[index];
    if (!channel) {
        channel = std::make_unique<UdpReliableChannel>(this, index,
                                                       mManager->GetParams().reliable[index]);
    }
    return channel.get();
}

// Adds one message to the batch as a length byte followed by its data. Returns where the data
// starts in the batch, for a later OverwriteBatch, or -1 when it has already left.
int UdpConnection::AddToBatch(const uint8_t* piece1, int length1, const uint8_t* piece2,
                              int length2) {
    length1 = piece1 != nullptr ? length1 : 0;
    length2 = piece2 != nullptr ? length2 : 0;
    const int total = length1 + length2;
    const int limit = std::min(mMaxDatagram, mManager->GetParams().batchMaxBytes);
    // The length has to fit one byte, so 256 and up go out alone. The 3 stands for the two header
    // bytes and the length byte that even a batch of one piece needs.
    if (total >= 256 || limit < total + 3 || Room() < total + 3) {
        // The older pieces leave first, so this message does not overtake them.
        if (mBatchLength > 2) {
            FlushBatch();
        }
        if (length2 == 0) {
            SendTransportPacket(piece1, length1);
        } else {
            // Pieces may live in the piece buffer already (ordered sends), so
            // gather them in a receive-free scratch area.
            uint8_t* buffer = mGatherBuffer.data();
            std::memmove(buffer, piece1, static_cast<size_t>(length1));
            std::memcpy(buffer + length1, piece2, static_cast<size_t>(length2));
            SendTransportPacket(buffer, total);
        }
        return -1;
    }
    // The length byte needs a place as well. With Room() at 500 and 450 bytes batched, a 60-byte
    // piece needs 61 but only 50 are left, so the batch goes first and the piece opens a new one.
    if (Room() - mBatchLength < total + 1) {
        FlushBatch();
    }
    if (mBatchLength == 0) {
        mBatch[0] = 0x00;
        mBatch[1] = UdpPacketFormat::kBatch;
        mBatchLength = 2;
        mBatchPieces = 0;
        mBatchStart = Now();
        // The manager may have planned the next service long after the hold time of this new
        // batch, so it is asked to come sooner.
        Reschedule();
    }
    mBatch[static_cast<size_t>(mBatchLength++)] = static_cast<uint8_t>(total);
    // Taken after the length byte was written, so it points at the data itself.
    const int position = mBatchLength;
    if (length1 > 0) {
        std::memcpy(mBatch.data() + mBatchLength, piece1, static_cast<size_t>(length1));
    }
    if (length2 > 0) {
        std::memcpy(mBatch.data() + mBatchLength + length1, piece2, static_cast<size_t>(length2));
    }
    mBatchLength += total;
    ++mBatchPieces;
    if (mBatchLength >= limit) {
        FlushBatch();
        return -1;
    }
    return position;
}

// Replaces data that still waits in the batch. The check keeps the write behind the header and
// inside the filled part, but it cannot tell one batch from the next: a position is good only
// until FlushBatch runs.
void UdpConnection::OverwriteBatch(int position, const uint8_t* data, int length) {
    if (position >= 3 && position + length <= mBatchLength) {
        std::memcpy(mBatch.data() + position, data, static_cast<size_t>(length));
    }
}

void UdpConnection::FlushBatch() {
    const int length = mBatchLength;
    const int pieces = mBatchPieces;
    // Emptied before anything is sent, so a flush that comes back in from the send finds nothing
    // to send a second time.
    mBatchLength = 0;
    mBatchPieces = 0;
    for (auto& channel : mChannels) {
        if (channel) {
            // A position remembered from this batch would point into the next one, so each channel
            // is told to forget it.
            channel->ForgetPendingAck();
        }
    }
    if (length > 2) {
        // A lone piece goes without the batch wrapping, which saves three bytes. A 10-byte message
        // makes mBatchLength 13, and bytes 3 to 12 are sent.
        if (pieces == 1) {
            SendTransportPacket(mBatch.data() + 3, mBatch[2]);
        } else {
            SendTransportPacket(mBatch.data(), length);
        }
    }
}

// Prepares one packet and sends it: stage 1, stage 2, then either a checksum or the session. Each
// step writes to a different scratch buffer from the one it reads, so the caller's data stays
// unchanged. Returns false if the connection cannot send or a step fails; nothing has left in that
// case. A connection in its linger period may still send.
bool UdpConnection::SendTransportPacket(const uint8_t* data, int length) {
    if ((mStatus != StatusConnected && mStatus != StatusDisconnectPending) || length <= 0 ||
        mManager == nullptr) {
        return false;
    }
    const uint8_t* current = data;
    uint8_t* writable = nullptr;
    if (mEncodeStage1 != UdpPacketFormat::EncodeNone) {
        const int n = EncodeStage(mEncodeStage1, 1, mSendScratch[0].data(), current, length);
        if (n < 0) {
            return false;
        }
        current = writable = mSendScratch[0].data();
        length = n;
    }
    if (mEncodeStage2 != UdpPacketFormat::EncodeNone) {
        const int n = EncodeStage(mEncodeStage2, 2, mSendScratch[1].data(), current, length);
        if (n < 0) {
            return false;
        }
        current = writable = mSendScratch[1].data();
        length = n;
    }
    if (mChecksumBytes > 0 && !mSession) {
        // No stage has run, so the data still belongs to the caller; it is copied to get room for
        // the checksum behind it.
        if (writable == nullptr) {
            std::memcpy(mSendScratch[0].data(), current, static_cast<size_t>(length));
            writable = mSendScratch[0].data();
        }
        const uint32_t crc = UdpPacketFormat::ChecksumOf(writable, length, mChecksumSeed);
        // Appends the low bytes of the checksum, highest first. With 2 bytes and a value of
        // 0x12345678 this writes 56, then 78.
        for (int i = mChecksumBytes - 1; i >= 0; --i) {
            writable[length++] = static_cast<uint8_t>(crc >> (8 * i));
        }
        current = writable;
    }
    if (mSession) {
        // Holds the buffer's capacity on the way in and the number of bytes to send on the way
        // out.
        int outLength = static_cast<int>(mSendScratch[2].size());
        if (mSession->WriteData(current, length, mSendScratch[2].data(), &outLength) !=
            SessionResult::Ok) {
            return false;
        }
        SendDirect(mSendScratch[2].data(), outLength);
        return true;
    }
    SendDirect(current, length);
    return true;
}

// Sends bytes as they are, without encoding or a status check, so connect requests and session
// handshake data can pass before the connection is up. It also moves mLastSend, from which the
// connect retry, keep-alive and port probe are timed.
void UdpConnection::SendDirect(const uint8_t* data, int length) {
    if (mManager == nullptr) {
        return;
    }
    mManager->SendDatagram(this, data, length, mRemoteAddress, mRemotePort);
    mStats.bytesSent += static_cast<uint64_t>(length);
    ++mStats.datagramsSent;
    mLastSend = mManager->Now();
    Reschedule();
}

void UdpConnection::Reschedule() {
    // During a service pass the request is dropped, because GiveTime sets the next time itself
    // when it ends.
    if (mManager != nullptr && !mBeingServiced) {
        mManager->Schedule(this, mManager->ServiceTime());
    }
}

void UdpConnection::SendConnectRequest() {
    uint8_t request[UdpPacketFormat::kConnectRequestBytes];
    request[0] = 0x00;
    request[1] = UdpPacketFormat::kConnectRequest;
    UdpPacketFormat::Put32(request + 2, UdpPacketFormat::kProtocolValue);
    UdpPacketFormat::Put32(request + 6, mConnectCode);
    UdpPacketFormat::Put32(request + 10,
                           static_cast<uint32_t>(mManager->GetParams().maxDatagramBytes));
    // Goes out directly because SendTransportPacket refuses to send while the connection is still
    // negotiating.
    SendDirect(request, sizeof(request));
}

void UdpConnection::SendTerminate(uint32_t code, uint32_t reason, bool direct) {
    uint8_t packet[UdpPacketFormat::kTerminateBytes];
    packet[0] = 0x00;
    packet[1] = UdpPacketFormat::kTerminate;
    UdpPacketFormat::Put32(packet + 2, code);
    UdpPacketFormat::Put16(packet + 6, reason);
    // The direct form skips the encodings and the status check; the other goes out only while
    // connected or lingering.
    if (direct) {
        SendDirect(packet, sizeof(packet));
    } else {
        SendTransportPacket(packet, sizeof(packet));
    }
}

void UdpConnection::SendClockSyncRequest(uint64_t now) {
    uint8_t packet[UdpPacketFormat::kClockSyncBytes];
    packet[0] = 0x00;
    packet[1] = UdpPacketFormat::kClockSyncRequest;
    // Only the low 16 bits of the clock are sent, so the value repeats after 65536 ms.
    UdpPacketFormat::Put16(packet + 2, static_cast<uint32_t>(now & 0xFFFF));
    UdpPacketFormat::Put32(packet + 4, mAcceptedRoundTrip);
    UdpPacketFormat::Put32(packet + 8,
                           mSyncCount > 0 ? static_cast<uint32_t>(mSyncSum / mSyncCount) : 0);
    UdpPacketFormat::Put32(packet + 12, mSyncLowest);
    UdpPacketFormat::Put32(packet + 16, mSyncHighest);
    UdpPacketFormat::Put32(packet + 20, mSyncLast);
    // One more than the count so far, so that this request is included in it.
    UdpPacketFormat::Put64(packet + 24, mStats.datagramsSent + 1);
    UdpPacketFormat::Put64(packet + 32, mStats.datagramsReceived);
    mLastClockSyncRequest = now;
    mClockSyncRequested = true;
    SendTransportPacket(packet, sizeof(packet));
}

// ---- Service ----

void UdpConnection::GiveTime() {
    if (mManager == nullptr) {
        return;
    }
    // Keeps the sends below from rescheduling one by one; the single Schedule call at the end
    // covers them all.
    mBeingServiced = true;
    ++mStats.servicePasses;
    const UdpManagerParams& params = mManager->GetParams();
    const uint64_t now = mManager->Now();
    // Milliseconds until the next service is needed. It starts at ten minutes, and the cases below
    // bring it down to their nearest deadline.
    uint64_t wait = 600000;
    switch (mStatus) {
        case StatusNegotiating: {
            if (mConnectTimeoutMs > 0 &&
                now - mCreationTime > static_cast<uint64_t>(mConnectTimeoutMs)) {
                InternalDisconnect(0, DisconnectConnectFailed);
                break;
            }
            const uint64_t retry = static_cast<uint64_t>(std::max(params.connectRetryMs, 1));
            const uint64_t since = now - mLastSend;
            if (since >= retry) {
                SendConnectRequest();
                wait = retry;
            } else {
                // With a retry time of 1000 and the last request 400 ms ago, the next service is
                // due in 600.
                wait = retry - since;
            }
            break;
        }
        case StatusConnected:
        case StatusDisconnectPending:
            wait = ServiceConnected(now);
            break;
        case StatusNegotiatingSession: {
            wait = 1000;
            if (mSession) {
                int outLength = static_cast<int>(mSendScratch[2].size());
                const SessionResult result =
                    mSession->GiveTime(now, mSendScratch[2].data(), &outLength);
                // Sent before the result is looked at, so the session's last bytes leave even when
                // the handshake has failed.
                if (outLength > 0) {
                    SendDirect(mSendScratch[2].data(), outLength);
                }
                if (result == SessionResult::HandshakeFailure) {
                    InternalDisconnect(0, DisconnectConnectFailed);
                    break;
                }
            }
            if (mConnectTimeoutMs > 0 &&
                now - mCreationTime > static_cast<uint64_t>(mConnectTimeoutMs)) {
                InternalDisconnect(0, DisconnectConnectFailed);
                break;
            }
            // An accepted connection may have its own limit for a peer that goes quiet during
            // negotiation; the initiating side uses the general silence limit.
            const int silence = !mInitiating && params.negotiationTimeoutMs > 0
                                    ? params.negotiationTimeoutMs
                                    : mSilenceTimeoutMs;
            if (silence > 0) {
                const uint64_t since = now - mLastReceive;
                if (since >= static_cast<uint64_t>(silence)) {
                    InternalDisconnect(0, DisconnectTimeout);
                    break;
                }
                wait = std::min<uint64_t>(wait, static_cast<uint64_t>(silence) - since);
            }
            break;
        }
        default:
            break;
    }
    mBeingServiced = false;
    // A disconnect above clears mManager, and a connection that is finished must not be put back
    // on the schedule.
    if (mManager != nullptr && mStatus != StatusDisconnected) {
        mManager->Schedule(this, std::max(now + wait + 5, mManager->ServiceTime()));
    }
}

// Does the timed work of a connection that is up or lingering and returns the milliseconds until
// something is due again. After each step that may disconnect it returns at once, since the later
// steps need the manager and its parameters.
uint64_t UdpConnection::ServiceConnected(uint64_t now) {
    const UdpManagerParams& params = mManager->GetParams();
    uint64_t wait = 600000;
    if (mSession) {
        int outLength = static_cast<int>(mSendScratch[2].size());
        const SessionResult result = mSession->GiveTime(now, mSendScratch[2].data(), &outLength);
        if (outLength > 0) {
            SendDirect(mSendScratch[2].data(), outLength);
        }
        // Stricter than during negotiation: any result other than Ok ends the connection here.
        if (result != SessionResult::Ok) {
            InternalDisconnect(0, DisconnectConnectFailed);
            return wait;
        }
    }
    if (params.clockSyncIntervalMs > 0) {
        // If no request was ever sent, the age is made huge, so that the first one goes out at
        // once.
        const uint64_t w = mClockSyncRequested ? now - mLastClockSyncRequest : UINT64_MAX / 2;
        const uint64_t interval = static_cast<uint64_t>(params.clockSyncIntervalMs);
        // A slow or little-measured connection is asked more often than the interval says. At an
        // interval of 45000 and a round trip of 1500, a request 6000 ms old is already renewed,
        // because above 1000 the limit is 5000.
        if (w > interval || (mAcceptedRoundTrip > 3000 && w > 2000) ||
            (mAcceptedRoundTrip > 1000 && w > 5000) || (mSyncCount < 2 && w > 10000)) {
            SendClockSyncRequest(now);
            wait = std::min(wait, interval + 1);
        } else {
            // The age must exceed the interval, so the first due moment is one millisecond past
            // it. In this branch w is at most the interval, so the subtraction cannot wrap.
            wait = std::min(wait, interval + 1 - w);
        }
    }
    int64_t pending = 0;
    for (auto& channel : mChannels) {
        if (channel) {
            wait =
                std::min<uint64_t>(wait, static_cast<uint64_t>(std::max(channel->GiveTime(), 0)));
            // The channel's work may have disconnected the connection; the remaining channels are
            // then left alone.
            if (mManager == nullptr) {
                return wait;
            }
            pending += channel->BytesPending();
        }
    }
    // The limit applies to the sum over the reliable channels, not to each one.
    if (params.reliableBacklogLimitBytes > 0 && pending >= params.reliableBacklogLimitBytes) {
        InternalDisconnect(0, DisconnectReliableOverflow);
        return wait;
    }
    // Comes after the channels, so what they have just put in the batch can leave in this same
    // pass.
    if (mBatchLength >= 3) {
        const uint64_t hold = static_cast<uint64_t>(std::max(params.batchHoldMs, 0));
        const uint64_t elapsed = now - mBatchStart;
        if (elapsed >= hold) {
            FlushBatch();
        } else {
            wait = std::min(wait, hold - elapsed);
        }
    }
    if (params.keepAliveIntervalMs > 0) {
        const uint64_t interval = static_cast<uint64_t>(params.keepAliveIntervalMs);
        // Other datagrams move mLastSend too, so a keep-alive goes out only when the connection
        // has been quiet for the whole interval.
        const uint64_t since = now - mLastSend;
        if (since >= interval) {
            const uint8_t keepAlive[2] = {0x00, UdpPacketFormat::kKeepAlive};
            SendTransportPacket(keepAlive, 2);
            wait = std::min(wait, interval);
        } else {
            wait = std::min(wait, interval - since);
        }
    }
    if (params.natProbeIntervalMs > 0) {
        const uint64_t interval = static_cast<uint64_t>(params.natProbeIntervalMs);
        // The probe is sent by the manager and does not go through SendDirect, so its time is kept
        // separately. Without mLastPortProbe an otherwise quiet connection would probe on each
        // pass.
        const uint64_t since = now - std::max(mLastSend, mLastPortProbe);
        if (since >= interval) {
            mManager->SendPortProbe(mRemoteAddress, mRemotePort);
            mLastPortProbe = now;
            wait = std::min(wait, interval);
        } else {
            wait = std::min(wait, interval - since);
        }
    }
    if (mStatus == StatusDisconnectPending) {
        // Lingering ends when the reliable channels have nothing pending or the time is up,
        // whichever comes first. The peer is told the reason stored when the disconnect began.
        if (now - mDisconnectPendingStart >= static_cast<uint64_t>(mDisconnectLingerMs) ||
            pending == 0) {
            InternalDisconnect(0, mDisconnectReason);
            return wait;
        }
        wait = std::min(
            wait, static_cast<uint64_t>(mDisconnectLingerMs) - (now - mDisconnectPendingStart));
    }
    if (mSilenceTimeoutMs > 0) {
        const uint64_t timeout = static_cast<uint64_t>(mSilenceTimeoutMs);
        const uint64_t since = now - mLastReceive;
        if (since >= timeout) {
            InternalDisconnect(0, DisconnectTimeout);
            return wait;
        }
        wait = std::min(wait, timeout - since);
    }
    return wait;
}

// Ends the connection, either at once or after a linger period in which reliable data can still
// get through. A positive lingerMs only marks the connection as pending; ServiceConnected calls
// again with 0 to finish. The final part sends the terminate packet, leaves the manager and then
// tells the handler, in that order.
void UdpConnection::InternalDisconnect(int lingerMs, DisconnectReason reason) {
    LogText("InternalDisconnect( DisconnectReason=%d )  mStatus=%d", static_cast<int>(reason),
            mStatus);
    // The first reason is kept, so a timeout during the linger period does not replace it.
    if (mDisconnectReason == DisconnectNone) {
        mDisconnectReason = reason;
    }
    if (mStatus == StatusNegotiating) {
        lingerMs = 0;
    }
    if (mManager != nullptr && lingerMs > 0 && mStatus != StatusDisconnected) {
        // A second request to linger does not extend the first, but a call with lingerMs 0 still
        // ends the connection now.
        if (mStatus == StatusDisconnectPending) {
            return;
        }
        // What is already batched leaves now instead of waiting out its hold time.
        FlushBatch();
        mDisconnectPendingStart = mManager->Now();
        mDisconnectLingerMs = lingerMs;
        mStatus = StatusDisconnectPending;
        mManager->AddPending(this);
        // Serviced right away, so a connection with nothing pending does not wait for its next
        // regular turn.
        mManager->Schedule(this, mManager->Now());
        return;
    }
    const int previous = mStatus;
    const bool attached = mManager != nullptr;
    if (attached) {
        if (!mSilent && (mStatus == StatusConnected || mStatus == StatusDisconnectPending)) {
            // Has to come before mManager and mStatus change, because SendTransportPacket refuses
            // without them.
            SendTerminate(mConnectCode, static_cast<uint32_t>(mDisconnectReason), false);
        }
        mManager->RemoveConnection(this);
        mManager = nullptr;
    }
    mStatus = StatusDisconnected;
    // The handler may drop the last outside reference while it is told; this
    // reference keeps the connection alive until it is done with itself.  The
    // creation reference goes while it is held, so only the last Release can
    // destroy the connection.
    AddRef();
    // Both conditions make sure the handler is told once, even when this runs again on a finished
    // connection.
    if (previous != StatusDisconnected && attached && mHandler != nullptr) {
        mHandler->OnTerminated(this);
    }
    if (mHoldsCreationReference) {
        mHoldsCreationReference = false;
        --mRefCount;
    }
    Release();
}

void UdpConnection::GetStats(UdpConnectionStatistics* stats) {
    // After a disconnect the caller's structure is left as it was, not cleared.
    if (mManager == nullptr || stats == nullptr) {
        return;
    }
    *stats = mStats;
    const uint64_t now = mManager->Now();
    // -1 means clock sync is switched off and 2000000000 that no answer was accepted yet. Real
    // ages are capped at the same number, which fits the signed 32-bit field.
    if (mManager->GetParams().clockSyncIntervalMs <= 0) {
        stats->msSinceClockSync = -1;
    } else if (mSyncAccepted) {
        stats->msSinceClockSync =
            static_cast<int32_t>(std::min<uint64_t>(now - mLastAcceptedSync, 2000000000ull));
    } else {
        stats->msSinceClockSync = 2000000000;
    }
    // Taken from reliable channel 0 alone; the resend counts below add up all the channels.
    stats->reliableAverageAckTime =
        mChannels[0] ? static_cast<uint32_t>(mChannels[0]->AverageAckTime()) : 0;
    stats->fastResends = 0;
    stats->timeoutResends = 0;
    for (auto& channel : mChannels) {
        if (channel) {
            stats->fastResends += channel->FastResends();
            stats->timeoutResends += channel->TimeoutResends();
        }
    }
    // Before any counts are known, the share is reported as complete. With 200 sent and 190
    // received by the peer it is 0.95.
    stats->shareOwnArrived = stats->syncOwnSent == 0 ? 1.0f
                                                     : static_cast<float>(stats->syncPeerReceived) /
                                                           static_cast<float>(stats->syncOwnSent);
    stats->sharePeerArrived =
        stats->syncPeerSent == 0
            ? 1.0f
            : static_cast<float>(stats->syncOwnReceived) / static_cast<float>(stats->syncPeerSent);
}
