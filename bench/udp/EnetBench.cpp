// The same reliable payloads over ENet, for comparison with the transport's
// reliable channel in the same binary.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <vector>

namespace {

class EnetPair {
public:
    EnetPair() {
        enet_initialize();
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = 0;
        server = enet_host_create(&address, 1, 1, 0, 0);
        ENetAddress bound{};
        bound.host = address.host;
        bound.port = server->address.port;
        if (bound.port == 0) {
            // Older ENet leaves the bound port in the socket only.
            enet_socket_get_address(server->socket, &bound);
        }
        client = enet_host_create(nullptr, 1, 1, 0, 0);
        peer = enet_host_connect(client, &bound, 1, 0);
        bool connected = false;
        while (!connected || serverPeer == nullptr) {
            Service(client, &connected);
            Service(server, nullptr);
        }
    }
    ~EnetPair() {
        enet_host_destroy(client);
        enet_host_destroy(server);
        enet_deinitialize();
    }
    void Service(ENetHost* host, bool* connected) {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                if (connected != nullptr) {
                    *connected = true;
                } else {
                    serverPeer = event.peer;
                }
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                ++received;
                enet_packet_destroy(event.packet);
            }
        }
    }
    void Pump() {
        Service(client, nullptr);
        Service(server, nullptr);
    }

    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    ENetPeer* serverPeer = nullptr;
    uint64_t received = 0;
};

void BM_EnetReliableMessages(benchmark::State& state) {
    EnetPair pair;
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x43);
    const int burst = size >= 4096 ? 16 : 256;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i) {
            ENetPacket* packet =
                enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE);
            enet_peer_send(pair.peer, 0, packet);
        }
        enet_host_flush(pair.client);
        sent += static_cast<uint64_t>(burst);
        while (pair.received < sent) {
            pair.Pump();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent) * size);
}
BENCHMARK(BM_EnetReliableMessages)->Arg(100)->Arg(8192)->UseRealTime();

}  // namespace
