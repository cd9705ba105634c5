#pragma once
// A connected pair of managers on loopback for the benchmarks.
#include <cstdint>
#include <vector>

#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"

namespace udpbench {

struct CountingHandler : UdpConnectionHandler {
    void OnRoutePacket(UdpConnection*, const unsigned char*, int length) override {
        ++packets;
        bytes += static_cast<uint64_t>(length);
    }
    void OnConnectComplete(UdpConnection*) override { connected = true; }
    void OnTerminated(UdpConnection*) override {}
    uint64_t packets = 0;
    uint64_t bytes = 0;
    bool connected = false;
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

class BenchPair {
public:
    explicit BenchPair(int maxDatagram = 1460) {
        UdpManagerParams params;
        params.maxDatagramBytes = maxDatagram;
        params.socketReceiveBufferBytes = 4 * 1024 * 1024;
        params.socketSendBufferBytes = 4 * 1024 * 1024;
        params.closeLingerMs = 0;
        params.batchHoldMs = 1;
        params.reliable[0].windowBytesLimit = 4 * 1024 * 1024;
        params.reliable[0].sendWindowPackets = 4000;
        params.reliable[0].receiveWindowPackets = 4000;
        UdpManagerParams serverParams = params;
        serverParams.handler = &accept;
        server = new UdpManager(serverParams);
        client = new UdpManager(params);
        connection = client->EstablishConnection("127.0.0.1", server->GetLocalPort());
        connection->SetHandler(&clientHandler);
        while (!clientHandler.connected || accept.accepted == nullptr) {
            Pump();
        }
    }
    ~BenchPair() {
        connection->Release();
        accept.accepted->Release();
        client->Release();
        server->Release();
    }
    void Pump() {
        client->GiveTime(1, true);
        server->GiveTime(1, true);
    }
    uint64_t Received() const { return accept.handler.packets; }

    AcceptAll accept;
    CountingHandler clientHandler;
    UdpManager* server;
    UdpManager* client;
    UdpConnection* connection;
};

}  // namespace udpbench
