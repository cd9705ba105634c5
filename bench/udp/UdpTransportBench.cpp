// Transport throughput on loopback: unreliable datagrams (alone and batched)
// and the reliable channel.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchPair.h"

namespace {

// Channel 1: every send is its own datagram; measures packets per second.
void BM_UnreliableDatagrams(benchmark::State& state) {
    udpbench::BenchPair pair;
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x41);
    constexpr int kBurst = 32;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            pair.connection->Send(1, payload.data(), size);
        }
        sent += kBurst;
        pair.Pump();
    }
    for (int i = 0; i < 100 && pair.Received() < sent; ++i) {
        pair.Pump();
    }
    state.SetItemsProcessed(static_cast<int64_t>(pair.Received()));
    state.SetBytesProcessed(static_cast<int64_t>(pair.Received()) * size);
    state.counters["lost"] = static_cast<double>(sent - pair.Received());
}
BENCHMARK(BM_UnreliableDatagrams)->Arg(16)->Arg(200)->Arg(1200);

// Channel 0: small sends share batches.
void BM_BatchedSmallSends(benchmark::State& state) {
    udpbench::BenchPair pair;
    std::vector<uint8_t> payload(24, 0x42);
    constexpr int kBurst = 256;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            pair.connection->Send(0, payload.data(), 24);
        }
        sent += kBurst;
        pair.Pump();
    }
    for (int i = 0; i < 100 && pair.Received() < sent; ++i) {
        pair.Pump();
    }
    state.SetItemsProcessed(static_cast<int64_t>(pair.Received()));
    state.SetBytesProcessed(static_cast<int64_t>(pair.Received()) * 24);
}
BENCHMARK(BM_BatchedSmallSends);

// Reliable channel 0 (channel 4): every message arrives; measures delivered throughput.
void BM_ReliableMessages(benchmark::State& state) {
    udpbench::BenchPair pair;
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x43);
    const int burst = size >= 4096 ? 16 : 256;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i) {
            pair.connection->Send(4, payload.data(), size);
        }
        sent += static_cast<uint64_t>(burst);
        while (pair.Received() < sent) {
            pair.Pump();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent) * size);
}
BENCHMARK(BM_ReliableMessages)->Arg(100)->Arg(8192)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
