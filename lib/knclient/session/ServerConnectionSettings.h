#pragma once
// The transport settings of the client's server connections, in one place:
// ServerConnection's manager is made with them, and the transport benchmark's
// rows "as the client runs" use the same record.  Header only, so that a
// benchmark can take them without linking the client.
#include "udp/UdpManagerParams.h"

namespace serverconnection {

// Smallest congestion window of the reliable channel.  The first window after
// connecting or after an idle spell is at least this, so a burst of up to
// 64 KiB (a zone entry) leaves in one flight instead of waiting a round of
// acknowledgements for every few datagrams; fast resends shrink the window no
// further than this either.  64 KiB is the window a peer without bandwidth
// limits commonly starts with.
constexpr int kCongestionFloorBytes = 64 * 1024;

// Resend timeout = base + 125 % of the measured average ack time, capped.  A
// small base lets the timeout follow the measured round trip (the 125 % keeps
// it above it); the cap bounds both the timeout and the average ack time that
// stale acknowledgements and timeout resends raise.
constexpr int kResendBaseMs = 10;
constexpr int kResendMaxMs = 1000;

// No batch hold.  Pieces too small to travel alone (acknowledgements, the
// tail fragment of a message, a short group of messages) still share a batch
// within one service pass, and the acknowledgements of every datagram read in
// one pass share one; the batch leaves at the end of that pass, and what the
// game sends in one frame step leaves at the end of the step (ClientSessions).
// With a hold, each of those waits the hold plus the service's rescheduling
// margin: every round of a window, and the end of every burst, would cost
// that much (a 17 KiB burst after an idle spell takes about 67 ms with the
// 60 ms hold instead of well under 1 ms).
constexpr int kBatchHoldMs = 0;

inline UdpManagerParams Params(bool encrypted) {
    UdpManagerParams params;
    params.connectionLimit = 3;
    params.localPort = 0;
    params.socketSendBufferBytes = 32768;
    params.socketReceiveBufferBytes = 32768;
    params.receiveRingSize = 1;
    params.keepAliveIntervalMs = 10000;
    params.natProbeIntervalMs = 0;
    params.silenceTimeoutMs = 60000;
    params.batchHoldMs = kBatchHoldMs;
    params.batchMaxBytes = 400;
    params.maxDatagramBytes = 496;
    params.addressTableSize = 10;
    params.clockSyncIntervalMs = 10000;
    params.packetPoolLimit = 50;
    params.packetPoolBufferBytes = 512;
    ReliableChannelSettings& channel = params.reliable[0];
    channel.windowBytesLimit = 200000;
    channel.sendWindowPackets = 500;
    channel.receiveWindowPackets = 500;
    channel.burstBytesLimit = 0;
    channel.minSendGapMs = 0;
    channel.deliverOutOfOrder = false;
    channel.flushOnSend = false;
    channel.congestionFloorBytes = kCongestionFloorBytes;
    channel.resendBaseMs = kResendBaseMs;
    channel.resendMaxMs = kResendMaxMs;
    params.customStage1ExtraBytes = 16;
    params.checksumBytes = 2;
    params.secureSession = encrypted;
    return params;
}

}  // namespace serverconnection
