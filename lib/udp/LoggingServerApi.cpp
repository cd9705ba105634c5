#include "udp/LoggingServerApi.h"

#include "core/FileLocal.h"
#include "platform/os/Clock.h"
#include "udp/LoggingServerHandler.h"
#include "udp/LogicalPacket.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"
#include "udp/UdpReliableChannel.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
namespace FILE_LOCAL {

void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

uint32_t GetBe32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Copies at most capacity - 1 characters and terminates.
void CopyField(char* field, int capacity, const char* text) {
    const size_t length = text != nullptr ? strnlen(text, static_cast<size_t>(capacity - 1)) : 0;
    if (length > 0) {
        std::memcpy(field, text, length);
    }
    std::memset(field + length, 0, static_cast<size_t>(capacity) - length);
}

// Appends a zero-terminated text; false when it doesn't fit.
bool PutText(uint8_t* out, int capacity, int& at, const char* text, size_t length) {
    if (at + static_cast<int>(length) + 1 > capacity) {
        return false;
    }
    if (length > 0) {
        std::memcpy(out + at, text, length);
    }
    at += static_cast<int>(length);
    out[at++] = 0;
    return true;
}

// A zero-terminated text inside [data + at, data + length); null when
// unterminated.
const char* TakeText(const uint8_t* data, int length, int& at) {
    if (at >= length) {
        return nullptr;
    }
    const void* end = std::memchr(data + at, 0, static_cast<size_t>(length - at));
    if (end == nullptr) {
        return nullptr;
    }
    const char* text = reinterpret_cast<const char*>(data + at);
    at = static_cast<int>(static_cast<const uint8_t*>(end) - data) + 1;
    return text;
}

}  // namespace FILE_LOCAL
}  // namespace

LoggingServerApi::LoggingServerApi(LoggingServerHandler* handler, int queueCapacity)
    : mHandler(handler),
      mStartTime(static_cast<uint32_t>(platform::os::GetSystemTimeSeconds())),
      mQueue(static_cast<size_t>(std::max(queueCapacity, 1))),
      mCapacity(std::max(queueCapacity, 1)) {}

LoggingServerApi::~LoggingServerApi() {
    while (mCount > 0) {
        PopOldest();
    }
    Disconnect();
    CryptoPP::SecureWipeBuffer(reinterpret_cast<uint8_t*>(mPassword), sizeof(mPassword));
}

uint64_t LoggingServerApi::Now() const {
    if (mClock) {
        return mClock();
    }
    return platform::os::QueryCounter() / (platform::os::QueryCounterFrequency() / 1000);
}

void LoggingServerApi::Disconnect() {
    if (mConnection != nullptr) {
        // Ending on our own initiative: no callbacks into a handler that may be
        // going away.
        mConnection->SetHandler(nullptr);
        mConnection->InternalDisconnect(0, DisconnectApplication);
        mConnection.Reset();
    }
    mManager.Reset();
}

UdpManagerParams LoggingServerApi::MakeManagerParams() {
    UdpManagerParams params;
    params.connectionLimit = 3;
    params.localPort = 0;
    params.socketSendBufferBytes = 131072;
    params.socketReceiveBufferBytes = 16384;
    params.receiveRingSize = 3;
    params.keepAliveIntervalMs = 30000;
    params.natProbeIntervalMs = 0;
    params.silenceTimeoutMs = 91000;
    params.batchHoldMs = 0;
    params.maxDatagramBytes = 1460;
    params.addressTableSize = 10;
    params.clockSyncIntervalMs = 0;
    params.packetPoolLimit = 1000;
    params.checksumBytes = 2;
    params.reliable[0].windowBytesLimit = 131072;
    params.reliable[0].sendWindowPackets = 512;
    params.reliable[0].receiveWindowPackets = 512;
    params.reliable[0].flushOnSend = false;
    return params;
}

UdpConnection* LoggingServerApi::Connect(const char* hostName, int32_t port, const char* userName,
                                         const char* password, const char* directory) {
    mAuthenticated = false;
    FILE_LOCAL::CopyField(mUserName, kTextFieldBytes, nullptr);
    FILE_LOCAL::CopyField(mPassword, kTextFieldBytes, nullptr);
    FILE_LOCAL::CopyField(mDirectory, kTextFieldBytes, nullptr);
    if (mConnection != nullptr) {
        mConnection->InternalDisconnect(0, DisconnectApplication);
        mConnection.Reset();
    }
    mManager.Reset();
    FILE_LOCAL::CopyField(mUserName, kTextFieldBytes, userName);
    FILE_LOCAL::CopyField(mPassword, kTextFieldBytes, password);
    FILE_LOCAL::CopyField(mDirectory, kTextFieldBytes, directory);

    UdpManagerParams params = MakeManagerParams();
    if (mParamsHook) {
        mParamsHook(params);
    }
    mManager = RefPtr<UdpManager>::Adopt(new (std::nothrow) UdpManager(params));
    if (mManager != nullptr) {
        // The login carries the password: it only ever goes over an enciphered
        // session.
        mConnection = RefPtr<UdpConnection>::Adopt(mManager->EstablishSecureConnection(
            hostName != nullptr ? hostName : "", port, kConnectTimeoutMs));
        if (mConnection != nullptr) {
            mConnection->SetHandler(this);
        }
    }
    mLoginSent = false;
    return mConnection.Get();
}

int LoggingServerApi::BuildLoginPacket(const char* userName, const char* password,
                                       const char* directory, uint32_t startTime, uint8_t* out,
                                       int capacity) {
    int at = 0;
    if (capacity < 1) {
        return -1;
    }
    out[at++] = PacketLogin;
    for (const char* text : {userName, password, directory}) {
        const char* t = text != nullptr ? text : "";
        if (!FILE_LOCAL::PutText(out, capacity, at, t, std::strlen(t))) {
            return -1;
        }
    }
    if (at + 4 > capacity) {
        return -1;
    }
    FILE_LOCAL::PutBe32(out + at, startTime);
    return at + 4;
}

int LoggingServerApi::BuildLinePacket(uint32_t flags, const char* logName, const char* line,
                                      int lineLength, uint32_t sequence, uint8_t* out,
                                      int capacity) {
    const size_t nameLength = std::strlen(logName != nullptr ? logName : "");
    const int fixed = 1 + 4 + static_cast<int>(nameLength) + 1 + 1 + 4;
    if (fixed > capacity || lineLength < 0) {
        return -1;
    }
    const int kept = std::min(lineLength, capacity - fixed);
    int at = 0;
    out[at++] = PacketLine;
    FILE_LOCAL::PutBe32(out + at, flags);
    at += 4;
    FILE_LOCAL::PutText(out, capacity, at, logName != nullptr ? logName : "", nameLength);
    FILE_LOCAL::PutText(out, capacity, at, line, static_cast<size_t>(kept));
    FILE_LOCAL::PutBe32(out + at, sequence);
    return at + 4;
}

void LoggingServerApi::LogText(const char* logName, uint32_t flags, const char* format, ...) {
    char text[kTextBufferBytes];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written < 0) {
        return;
    }
    const int length = std::min(written, kTextBufferBytes - 1);
    uint8_t packet[kPacketBufferBytes];
    int start = 0;
    while (start < length) {
        const char* newline = static_cast<const char*>(
            std::memchr(text + start, '\n', static_cast<size_t>(length - start)));
        const int end = newline != nullptr ? static_cast<int>(newline - text) : length;
        if (end > start) {
            const int n = BuildLinePacket(flags, logName, text + start, end - start, mNextSequence,
                                          packet, sizeof(packet));
            if (n > 0) {
                mNextSequence++;
                QueuePacket(RefPtr<LogicalPacket>::Adopt(mManager != nullptr
                                                             ? mManager->CreatePacket(packet, n)
                                                             : CreateLogicalPacket(packet, n))
                                .Get());
            }
        }
        start = end + 1;
    }
}

bool LoggingServerApi::IsConnected() const {
    return mConnection != nullptr && mConnection->GetStatus() == UdpConnection::StatusConnected;
}

void LoggingServerApi::SendEntry(Entry& entry) {
    entry.lastSent = Now();
    mConnection->Send(kChannel, entry.packet.Get());
}

void LoggingServerApi::PopOldest() {
    mQueue[static_cast<size_t>(mOldest)] = Entry{};
    mOldest = (mOldest + 1) % mCapacity;
    mCount--;
}

void LoggingServerApi::QueuePacket(LogicalPacket* packet) {
    if (packet == nullptr) {
        return;
    }
    if (mCount == mCapacity) {
        PopOldest();
    }
    Entry& entry = At(mCount);
    mCount++;
    entry.packet = RefPtr<LogicalPacket>(packet);
    entry.lastSent = 0;
    if (IsConnected() && mAuthenticated) {
        SendEntry(entry);
    }
}

void LoggingServerApi::SendLogin() {
    uint8_t packet[1 + 3 * kTextFieldBytes + 4];
    const int n =
        BuildLoginPacket(mUserName, mPassword, mDirectory, mStartTime, packet, sizeof(packet));
    if (n > 0) {
        mConnection->Send(kChannel, packet, n);
    }
    CryptoPP::SecureWipeBuffer(packet, sizeof(packet));
    mLoginSent = true;
}

void LoggingServerApi::Process() {
    if (IsConnected() && !mLoginSent) {
        SendLogin();
    }
    while (IsConnected() && mAuthenticated && mCount > 0) {
        const Entry& oldest = At(0);
        if (oldest.lastSent == 0 || Now() - oldest.lastSent <= kKeepSentMs) {
            break;
        }
        PopOldest();
    }
    if (mManager != nullptr) {
        mManager->GiveTime(50, true);
    }
}

LoggingServerStatus LoggingServerApi::GetStatus() const {
    if (mConnection == nullptr) {
        return LoggingServerDisconnected;
    }
    switch (mConnection->GetStatus()) {
        case UdpConnection::StatusNegotiating:
            return LoggingServerConnecting;
        case UdpConnection::StatusConnected:
            return mAuthenticated ? LoggingServerReady : LoggingServerLoggingIn;
        default:
            return LoggingServerDisconnected;
    }
}

int64_t LoggingServerApi::ReliableBytesPending() const {
    int64_t total = 0;
    for (int i = 0; i < 4; i++) {
        if (const UdpReliableChannel* channel = mConnection->GetReliableChannel(i)) {
            total += channel->BytesPending();
        }
    }
    return total;
}

void LoggingServerApi::WaitForFlush(int milliseconds) {
    const uint64_t start = Now();
    for (;;) {
        if (mConnection == nullptr) {
            return;
        }
        const int status = mConnection->GetStatus();
        if (status != UdpConnection::StatusNegotiating &&
            status != UdpConnection::StatusConnected) {
            return;
        }
        const uint64_t elapsed = std::min<uint64_t>(Now() - start, 2000000000);
        if (elapsed >= static_cast<uint64_t>(std::max(milliseconds, 0))) {
            return;
        }
        if (ReliableBytesPending() == 0 && mCount == 0) {
            return;
        }
        Process();
    }
}

void LoggingServerApi::OnRoutePacket(UdpConnection* connection, const unsigned char* data,
                                     int length) {
    if (length < 1 || mHandler == nullptr) {
        return;
    }
    switch (data[0]) {
        case ReplyLogin: {
            if (length < 2) {
                return;
            }
            mAuthenticated = data[1] != 0;
            if (mAuthenticated && connection->GetStatus() == UdpConnection::StatusConnected) {
                for (int i = 0; i < mCount; i++) {
                    SendEntry(At(i));
                }
            }
            mHandler->LshOnLoginConfirm(mAuthenticated);
            break;
        }
        case ReplyNotice: {
            if (length < 13) {
                return;
            }
            int at = 13;
            const char* first = FILE_LOCAL::TakeText(data, length, at);
            const char* second =
                first != nullptr ? FILE_LOCAL::TakeText(data, length, at) : nullptr;
            if (second == nullptr) {
                return;
            }
            mHandler->LshOnNotice(FILE_LOCAL::GetBe32(data + 1), FILE_LOCAL::GetBe32(data + 5),
                                  FILE_LOCAL::GetBe32(data + 9), first, second, data + at,
                                  length - at);
            break;
        }
        case ReplyNoticeText: {
            int at = 1;
            if (const char* text = FILE_LOCAL::TakeText(data, length, at)) {
                mHandler->LshOnNoticeText(text);
            }
            break;
        }
        default:
            break;
    }
}

void LoggingServerApi::OnConnectComplete(UdpConnection* /*connection*/) {
    if (mHandler != nullptr) {
        mHandler->LshOnConnectComplete();
    }
}

void LoggingServerApi::OnTerminated(UdpConnection* connection) {
    if (mHandler != nullptr) {
        mHandler->LshOnTerminated(static_cast<uint32_t>(connection->GetDisconnectReason()));
    }
}
