// Transport on loopback: unreliable datagrams (alone and batched), the
// reliable channel's round trip and throughput, and throughput through a
// relay that drops 5 % of the datagrams each way.  The ENet figures of the
// same shapes run in the same binary (EnetBench.cpp); the run ends with the
// ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchPair.h"
#include "support/Ratios.h"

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

// One reliable message to the server and its echo back, batching off (hold
// 0): the time of one round trip.
void BM_ReliableRoundTrip(benchmark::State& state) {
    udpbench::PairOptions options;
    options.batchHoldMs = 0;
    udpbench::BenchPair pair(options);
    pair.accept.handler.echoChannel = 4;
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x44);
    for (auto _ : state) {
        const uint64_t before = pair.clientHandler.packets;
        pair.connection->Send(4, payload.data(), size);
        while (pair.clientHandler.packets == before) {
            pair.Pump();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReliableRoundTrip)->Arg(64)->UseRealTime();

// Sends bursts of reliable messages (channel 4) and waits for all of them:
// delivered throughput.
void RunReliableBursts(benchmark::State& state, const udpbench::PairOptions& options) {
    udpbench::BenchPair pair(options);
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
    UdpConnectionStatistics stats;
    pair.connection->GetStats(&stats);
    state.counters["fast_resends"] = static_cast<double>(stats.fastResends);
    state.counters["timeout_resends"] = static_cast<double>(stats.timeoutResends);

    state.counters["avg_ack_ms"] = stats.reliableAverageAckTime;
}

// Arguments: message size, batch hold in ms.
void BM_ReliableMessages(benchmark::State& state) {
    udpbench::PairOptions options;
    options.poolBufferBytes = std::max(static_cast<int>(state.range(0)), options.maxDatagram);
    options.batchHoldMs = static_cast<int>(state.range(1));
    RunReliableBursts(state, options);
}
BENCHMARK(BM_ReliableMessages)
    ->Args({64, 0})
    ->Args({64, 1})
    ->Args({16384, 0})
    ->Args({16384, 1})
    ->UseRealTime();

// Through a relay that drops 5 % each way.  Resend timing set as close to
// ENet's RTT-based timer on loopback as the settings go: a 10 ms base and a
// 100 ms cap (the cap also bounds the average ack time that each timeout
// resend raises by 100 ms); the formulas are unchanged.
void BM_LossyReliable(benchmark::State& state) {
    udpbench::PairOptions options;
    options.dropPercent = 5;
    options.resendBaseMs = 10;
    options.resendMaxMs = static_cast<int>(state.range(1));
    RunReliableBursts(state, options);
}
BENCHMARK(BM_LossyReliable)->Args({1024, 100})->Args({1024, 5000})->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const std::string bytes = "bytes_per_second";
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"round trip 64 B, batching off (time)", "BM_ReliableRoundTrip/64/real_time",
             "BM_EnetRoundTrip/64/real_time", "", false},
            {"reliable throughput 64 B, batching off", "BM_ReliableMessages/64/0/real_time",
             "BM_EnetReliableMessages/64/real_time", bytes},
            {"same, ENet flushing every send", "BM_ReliableMessages/64/0/real_time",
             "BM_EnetReliableMessagesFlushEach/64/real_time", bytes},
            {"reliable throughput 64 B, hold 1 ms", "BM_ReliableMessages/64/1/real_time",
             "BM_EnetReliableMessages/64/real_time", bytes},
            {"reliable throughput 16 KiB, batching off", "BM_ReliableMessages/16384/0/real_time",
             "BM_EnetReliableMessages/16384/real_time", bytes},
            {"reliable throughput 16 KiB, hold 1 ms", "BM_ReliableMessages/16384/1/real_time",
             "BM_EnetReliableMessages/16384/real_time", bytes},
            {"reliable throughput 1 KiB, 5 % loss", "BM_LossyReliable/1024/100/real_time",
             "BM_EnetLossyReliable/1024/real_time", bytes},
            {"same, resend cap left at 5000 ms", "BM_LossyReliable/1024/5000/real_time",
             "BM_EnetLossyReliable/1024/real_time", bytes},
        });
}
