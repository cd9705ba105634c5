#pragma once
#include <cstdint>
#include <functional>

class UdpManagerHandler;

// Settings of one reliable channel.
struct ReliableChannelSettings {
    int32_t windowBytesLimit = 204800;
    int32_t sendWindowPackets = 400;
    int32_t receiveWindowPackets = 400;
    int32_t fragmentBytes = 0;
    int32_t burstBytesLimit = 0;
    int32_t minSendGapMs = 0;
    int32_t resendBaseMs = 300;
    int32_t resendRttPercent = 125;
    int32_t resendMaxMs = 5000;
    int32_t congestionFloorBytes = 0;
    bool deliverOutOfOrder = false;
    bool flushOnSend = false;
    bool coalesceSmall = true;
    bool replacePendingAck = true;
    // Largest packet a fragment train may announce; a larger one is refused
    // and the rest of its train dropped.
    int32_t reassemblyLimitBytes = 16 * 1024 * 1024;
};

// Configuration of a UdpManager, copied whole at construction.
struct UdpManagerParams {
    UdpManagerHandler* handler = nullptr;
    int32_t connectionLimit = 10;
    int32_t localPort = 0;
    int32_t localPortSpan = 0;
    int32_t socketSendBufferBytes = 65536;
    int32_t socketReceiveBufferBytes = 65536;
    int32_t receiveRingSize = 100;
    int32_t keepAliveIntervalMs = 0;
    int32_t natProbeIntervalMs = 0;
    bool answerUnknownSenders = true;
    bool acceptRemap = true;
    bool acceptRemapFromOtherHost = false;
    int32_t icmpGraceMs = 5000;
    int32_t silenceTimeoutMs = 0;
    // An accepting connection whose session negotiation hears nothing for
    // this long ends (a peer that sent a connect request and went away must
    // not hold a connection slot); 0: the silence timeout applies.
    int32_t negotiationTimeoutMs = 0;
    // Accepting connections still negotiating their session (half-open)
    // held at once; a connect request beyond it lets the oldest half-open one
    // go, and so does one that finds the connection limit reached while a
    // half-open one holds a slot: a flood of connect requests followed by
    // silence then never keeps a client that completes its session out.
    // 0: half-open connections have no bound of their own.
    int32_t halfOpenLimit = 0;
    int32_t reliableGiveUpMs = 90000;
    int32_t reliableBacklogLimitBytes = 0;
    int32_t batchHoldMs = 50;
    int32_t batchMaxBytes = -1;
    int32_t maxDatagramBytes = 512;
    int32_t addressTableSize = 100;
    bool serviceAllEachTick = false;
    int32_t clockSyncIntervalMs = 0;
    int32_t closeLingerMs = 10;
    int32_t packetPoolLimit = 1000;
    int32_t packetPoolPrefill = 0;
    int32_t packetPoolBufferBytes = -1;
    int32_t wrapperPoolLimit = 1000;
    bool honourIcmpErrors = true;
    bool honourIcmpErrorsWhileConnecting = false;
    int32_t connectRetryMs = 1000;
    char bindAddress[32] = {};
    ReliableChannelSettings reliable[4];
    int32_t customStage1ExtraBytes = 0;
    int32_t customStage2ExtraBytes = 0;
    int32_t simDropOutPercent = 0;
    int32_t simDropInPercent = 0;
    int32_t simInBytesPerSec = 0;
    int32_t simOutBytesPerSec = 0;
    int32_t simOutQueueLimit = 0;
    int32_t simPerPeerQueueLimit = 0;
    int32_t checksumBytes = 0;
    int32_t encodeStage1 = 0;
    int32_t encodeStage2 = 0;
    bool secureSession = false;
    uint16_t rekeyExponent = 0;

    // The 32-bit millisecond tick count the manager's clock is built from;
    // empty means the system's monotonic tick. Tests inject their own.
    std::function<uint32_t()> tickSource;
};
