#pragma once
// A connected pair of managers on loopback for the benchmarks, optionally
// through a relay that drops datagrams.
#include <cstdint>
#include <memory>
#include <vector>

#include "DropRelay.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"

namespace udpbench {

struct CountingHandler : UdpConnectionHandler {
    void OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) override {
        ++packets;
        bytes += static_cast<uint64_t>(length);
        if (echoChannel >= 0) {
            connection->Send(echoChannel, data, length);
        }
        // Answered inside the manager's service, as a server answers a
        // request: the reply leaves with that service pass.
        for (int i = 0; i < replyCount; ++i) {
            connection->Send(4, reply.data(), static_cast<int>(reply.size()));
        }
    }
    void OnConnectComplete(UdpConnection*) override { connected = true; }
    void OnTerminated(UdpConnection*) override {}
    uint64_t packets = 0;
    uint64_t bytes = 0;
    bool connected = false;
    int echoChannel = -1;  // when set, every packet is sent back on it
    int replyCount = 0;    // reliable replies of `reply` to every packet
    std::vector<uint8_t> reply;
};

struct AcceptAll : UdpManagerHandler {
    void OnConnectRequest(UdpConnection* connection) override {
        connection->AddRef();
        connection->SetHandler(&handler);
        accepted = connection;
    }
    CountingHandler handler;
    UdpConnection* accepted = nullptr;
};

struct PairOptions {
    int maxDatagram = 1460;
    int batchHoldMs = 1;
    // Window in packets; the managers size their socket buffers from it.
    int windowPackets = 1000;
    int windowBytes = 4 * 1024 * 1024;
    // Resend timing; the defaults are the protocol's, a benchmark against a
    // peer with RTT-based timers may set the base lower.
    int resendBaseMs = 300;
    int resendMaxMs = 5000;  // also the cap of the average ack time
    // Smallest congestion window, which is also the window a burst starts
    // with after an idle spell; ENet's default window is 64 KiB.
    int congestionFloorBytes = 64 * 1024;
    int dropPercent = 0;  // through a relay when above 0
    // Pooled packet size; messages up to it come from the pool instead of
    // the heap (-1: the datagram size).
    int poolBufferBytes = -1;
};

// The settings PairOptions stands for, for both ends of a pair.
inline UdpManagerParams ParamsOf(const PairOptions& options) {
    UdpManagerParams params;
    params.maxDatagramBytes = options.maxDatagram;
    params.closeLingerMs = 0;
    params.batchHoldMs = options.batchHoldMs;
    params.reliable[0].windowBytesLimit = options.windowBytes;
    params.reliable[0].sendWindowPackets = options.windowPackets;
    params.reliable[0].receiveWindowPackets = options.windowPackets;
    params.reliable[0].resendBaseMs = options.resendBaseMs;
    params.reliable[0].resendMaxMs = options.resendMaxMs;
    params.reliable[0].congestionFloorBytes = options.congestionFloorBytes;
    params.packetPoolLimit = 2 * options.windowPackets;
    params.packetPoolBufferBytes = options.poolBufferBytes;
    return params;
}

class BenchPair {
public:
    explicit BenchPair(const PairOptions& options = PairOptions{})
        : BenchPair(ParamsOf(options), options.dropPercent) {}
    // Both ends run with `params` (the accepting end adds its handler).
    BenchPair(const UdpManagerParams& params, int dropPercent) {
        UdpManagerParams serverParams = params;
        serverParams.handler = &accept;
        server = new UdpManager(serverParams);
        client = new UdpManager(params);
        uint16_t port = server->GetLocalPort();
        if (dropPercent > 0) {
            relay = std::make_unique<DropRelay>(port, dropPercent, 1234);
            port = relay->Port();
        }
        // Settings with the enciphered session connect as the client does
        // then.
        connection = params.secureSession ? client->EstablishSecureConnection("127.0.0.1", port)
                                          : client->EstablishConnection("127.0.0.1", port);
        connection->SetHandler(&clientHandler);
        if (params.secureSession) {
            // The accepting end of a session completes on the first data
            // record, which the counts below leave out.
            while (connection->GetStatus() != UdpConnection::StatusConnected) {
                Pump();
            }
            const uint8_t hello = 0;
            connection->Send(1, &hello, 1);
        }
        while (!clientHandler.connected || accept.accepted == nullptr ||
               (accept.handler.packets == 0 && params.secureSession)) {
            Pump();
        }
        accept.handler.packets = 0;
        accept.handler.bytes = 0;
    }
    ~BenchPair() {
        connection->Release();
        accept.accepted->Release();
        client->Release();
        server->Release();
    }
    void Pump() {
        client->GiveTime(1, true);
        if (relay) {
            relay->Pump();
        }
        server->GiveTime(1, true);
        if (relay) {
            relay->Pump();
        }
    }
    uint64_t Received() const { return accept.handler.packets; }

    AcceptAll accept;
    CountingHandler clientHandler;
    std::unique_ptr<DropRelay> relay;
    UdpManager* server;
    UdpManager* client;
    UdpConnection* connection;
};

}  // namespace udpbench
