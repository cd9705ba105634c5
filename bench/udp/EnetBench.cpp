// The same reliable traffic over ENet, for comparison with the transport's
// reliable channel in the same binary: round trip, bursts, a burst after an
// idle spell, and bursts through the dropping relay.  ENet runs with its
// defaults throughout: 1400-byte MTU, 64 KiB window, no bandwidth limits,
// resend timeout from its measured round trip (starting at 500 ms).
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ClientBursts.h"
#include "DropRelay.h"

namespace {

class EnetPair {
public:
    explicit EnetPair(int dropPercent = 0) {
        enet_initialize();
        ENetAddress address{};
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
        if (dropPercent > 0) {
            relay = std::make_unique<udpbench::DropRelay>(bound.port, dropPercent, 1234);
            bound.port = relay->Port();
        }
        client = enet_host_create(nullptr, 1, 1, 0, 0);
        peer = enet_host_connect(client, &bound, 1, 0);
        while (!connected || serverPeer == nullptr) {
            Pump();
        }
    }
    ~EnetPair() {
        enet_host_destroy(client);
        enet_host_destroy(server);
        enet_deinitialize();
    }
    void Service(ENetHost* host, bool isClient) {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                if (isClient) {
                    connected = true;
                } else {
                    serverPeer = event.peer;
                }
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                if (isClient) {
                    ++echoes;
                } else {
                    ++received;
                    for (int i = 0; i < replyCount; ++i) {
                        enet_peer_send(serverPeer, 0,
                                       enet_packet_create(reply.data(), reply.size(),
                                                          ENET_PACKET_FLAG_RELIABLE));
                    }
                    if (replyCount > 0) {
                        enet_host_flush(server);
                    }
                    if (echo) {
                        enet_peer_send(
                            serverPeer, 0,
                            enet_packet_create(event.packet->data, event.packet->dataLength,
                                               ENET_PACKET_FLAG_RELIABLE));
                        enet_host_flush(server);
                    }
                }
                enet_packet_destroy(event.packet);
            }
        }
    }
    void Pump() {
        Service(client, true);
        if (relay) {
            relay->Pump();
        }
        Service(server, false);
        if (relay) {
            relay->Pump();
        }
    }

    std::unique_ptr<udpbench::DropRelay> relay;
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    ENetPeer* serverPeer = nullptr;
    bool connected = false;
    bool echo = false;
    int replyCount = 0;  // reliable replies of `reply` to every packet
    std::vector<uint8_t> reply;
    uint64_t received = 0;
    uint64_t echoes = 0;
};

void BM_EnetRoundTrip(benchmark::State& state) {
    EnetPair pair;
    pair.echo = true;
    std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x44);
    for (auto _ : state) {
        const uint64_t before = pair.echoes;
        enet_peer_send(
            pair.peer, 0,
            enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pair.client);
        while (pair.echoes == before) {
            pair.Pump();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EnetRoundTrip)->Arg(64)->UseRealTime();

uint64_t SendEnetBurst(EnetPair& pair, const std::vector<uint8_t>& payload, int count,
                       uint64_t sent, bool flushEach) {
    for (int i = 0; i < count; ++i) {
        ENetPacket* packet =
            enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(pair.peer, 0, packet);
        if (flushEach) {
            enet_host_flush(pair.client);
        }
    }
    enet_host_flush(pair.client);
    sent += static_cast<uint64_t>(count);
    while (pair.received < sent) {
        pair.Pump();
    }
    return sent;
}

// With a warm-up, bursts run that long first: ENet's resend timeout starts
// from a 500 ms round-trip estimate and settles only after many samples.
void RunEnetBursts(benchmark::State& state, int dropPercent, bool flushEach = false,
                   std::chrono::milliseconds warmUp = std::chrono::milliseconds(0)) {
    EnetPair pair(dropPercent);
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x43);
    const int burst = size >= 4096 ? 16 : 256;
    uint64_t sent = 0;
    const auto warmEnd = std::chrono::steady_clock::now() + warmUp;
    while (std::chrono::steady_clock::now() < warmEnd) {
        sent = SendEnetBurst(pair, payload, burst, sent, flushEach);
    }
    const uint64_t start = sent;
    for (auto _ : state) {
        sent = SendEnetBurst(pair, payload, burst, sent, flushEach);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent - start));
    state.SetBytesProcessed(static_cast<int64_t>(sent - start) * size);
    state.counters["rtt_ms"] = pair.peer->roundTripTime;
}

void BM_EnetReliableMessages(benchmark::State& state) {
    RunEnetBursts(state, 0);
}
BENCHMARK(BM_EnetReliableMessages)->Arg(64)->Arg(16384)->UseRealTime();

// The same bursts, as many as the rows of ours as the client runs send.
void BM_EnetReliableMessagesCounted(benchmark::State& state) {
    RunEnetBursts(state, 0);
}
BENCHMARK(BM_EnetReliableMessagesCounted)
    ->Arg(64)
    ->Iterations(udpbench::kClientBursts)
    ->UseRealTime();

// Every send leaves at once, as ours do with batching off; the burst above
// lets ENet pack a whole burst into a few datagrams at its one flush.
void BM_EnetReliableMessagesFlushEach(benchmark::State& state) {
    RunEnetBursts(state, 0, true);
}
BENCHMARK(BM_EnetReliableMessagesFlushEach)->Arg(64)->UseRealTime();

void BM_EnetLossyReliable(benchmark::State& state) {
    RunEnetBursts(state, 5, false, std::chrono::seconds(2));
}
BENCHMARK(BM_EnetLossyReliable)->Arg(1024)->MinTime(10)->UseRealTime();

// Arguments: burst bytes, message bytes (as BM_BurstAfterIdleAsClient).
void BM_EnetBurstAfterIdle(benchmark::State& state) {
    EnetPair pair;
    const int total = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const int count = (total + size - 1) / size;
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x45);
    uint64_t sent = 0;
    for (auto _ : state) {
        const auto idleEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (std::chrono::steady_clock::now() < idleEnd) {
            pair.Pump();
        }
        const auto start = std::chrono::steady_clock::now();
        sent = SendEnetBurst(pair, payload, count, sent, false);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent) * size);
}
BENCHMARK(BM_EnetBurstAfterIdle)->Args({17408, 1024})->Iterations(200)->UseManualTime();

// Arguments as BM_ReplyBurstAfterIdleAsClient: the client asks after 30 ms of
// silence, the server answers with the burst on receipt.
void BM_EnetReplyBurstAfterIdle(benchmark::State& state) {
    EnetPair pair;
    const int total = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    pair.replyCount = (total + size - 1) / size;
    pair.reply.assign(static_cast<size_t>(size), 0x46);
    const uint8_t request[8] = {0x47};
    for (auto _ : state) {
        const auto idleEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (std::chrono::steady_clock::now() < idleEnd) {
            pair.Pump();
        }
        const uint64_t expected = pair.echoes + static_cast<uint64_t>(pair.replyCount);
        const auto start = std::chrono::steady_clock::now();
        enet_peer_send(pair.peer, 0,
                       enet_packet_create(request, sizeof request, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pair.client);
        while (pair.echoes < expected) {
            pair.Pump();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_EnetReplyBurstAfterIdle)->Args({17408, 1024})->Iterations(200)->UseManualTime();

}  // namespace
