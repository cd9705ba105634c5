// Transport on loopback: unreliable datagrams (alone and batched), the
// reliable channel's round trip and throughput, a burst after an idle spell,
// and throughput through a relay that drops 5 % of the datagrams each way.
// Rows "as the client runs" use the client's own transport settings
// (serverconnection::Params) on both ends; the other rows tune the settings
// they name.  The ENet figures of the same shapes run in the same binary
// (EnetBench.cpp) with ENet's defaults; the run ends with the ratios and each
// row's settings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchPair.h"
#include "ClientBursts.h"
#include "knclient/session/ServerConnectionSettings.h"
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

// One burst of reliable messages (channel 4), pumped until all arrived.
uint64_t SendBurst(udpbench::BenchPair& pair, const std::vector<uint8_t>& payload, int count,
                   uint64_t sent) {
    for (int i = 0; i < count; ++i) {
        pair.connection->Send(4, payload.data(), static_cast<int>(payload.size()));
    }
    sent += static_cast<uint64_t>(count);
    while (pair.Received() < sent) {
        pair.Pump();
    }
    return sent;
}

// Sends bursts of reliable messages (channel 4) and waits for all of them:
// delivered throughput.  With a warm-up, bursts run that long first, so the
// timers have measured the path before the figures count.
void RunReliableBursts(benchmark::State& state, udpbench::BenchPair& pair,
                       std::chrono::milliseconds warmUp = std::chrono::milliseconds(0)) {
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x43);
    const int burst = size >= 4096 ? 16 : 256;
    uint64_t sent = 0;
    const auto warmEnd = std::chrono::steady_clock::now() + warmUp;
    while (std::chrono::steady_clock::now() < warmEnd) {
        sent = SendBurst(pair, payload, burst, sent);
    }
    UdpConnectionStatistics before;
    pair.connection->GetStats(&before);
    const uint64_t start = sent;
    for (auto _ : state) {
        sent = SendBurst(pair, payload, burst, sent);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent - start));
    state.SetBytesProcessed(static_cast<int64_t>(sent - start) * size);
    UdpConnectionStatistics stats;
    pair.connection->GetStats(&stats);
    state.counters["fast_resends"] = static_cast<double>(stats.fastResends - before.fastResends);
    state.counters["timeout_resends"] =
        static_cast<double>(stats.timeoutResends - before.timeoutResends);
    state.counters["avg_ack_ms"] = stats.reliableAverageAckTime;
}

void RunReliableBursts(benchmark::State& state, const udpbench::PairOptions& options) {
    udpbench::BenchPair pair(options);
    RunReliableBursts(state, pair);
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

// 64 B messages as the client sends them: both ends with the client's own
// settings (Params(false) as to the world server, Params(true) with the
// enciphered session of the login server), each burst of 256 sends made
// inside one hold of the manager, as a frame step's sends are
// (ClientSessions), then pumped until every message arrived.  An enciphered
// pair is made anew (untimed) every 100 bursts, so its records stay below
// the session's sequence reset.  Arguments: message size, enciphered.
void BM_ReliableMessagesAsClient(benchmark::State& state) {
    const bool enciphered = state.range(1) != 0;
    const UdpManagerParams params = serverconnection::Params(enciphered);
    auto pair = std::make_unique<udpbench::BenchPair>(params, 0);
    const int size = static_cast<int>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x48);
    constexpr int kBurst = 256;
    constexpr int kBurstsPerSession = 100;
    uint64_t sent = 0;
    uint64_t total = 0;
    int bursts = 0;
    for (auto _ : state) {
        if (enciphered && ++bursts > kBurstsPerSession) {
            state.PauseTiming();
            pair.reset();
            pair = std::make_unique<udpbench::BenchPair>(params, 0);
            sent = 0;
            bursts = 1;
            state.ResumeTiming();
        }
        pair->client->HoldSends();
        for (int i = 0; i < kBurst; ++i) {
            pair->connection->Send(4, payload.data(), size);
        }
        pair->client->ReleaseSends();
        sent += kBurst;
        total += kBurst;
        while (pair->Received() < sent) {
            pair->Pump();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
    state.SetBytesProcessed(static_cast<int64_t>(total) * size);
}
BENCHMARK(BM_ReliableMessagesAsClient)
    ->Args({64, 0})
    ->Args({64, 1})
    ->Iterations(udpbench::kClientBursts)
    ->UseRealTime();

// Through a relay that drops 5 % each way, as the client runs (its own
// settings on both ends), after a 2 s warm-up, over a run of 10 s or more.
void BM_LossyReliableAsClient(benchmark::State& state) {
    udpbench::BenchPair pair(serverconnection::Params(false), 5);
    RunReliableBursts(state, pair, std::chrono::seconds(2));
}
BENCHMARK(BM_LossyReliableAsClient)->Arg(1024)->MinTime(10)->UseRealTime();

// The same path with the bench's tuning (1460-byte datagrams, hold 1 ms,
// 1000-packet and 4 MiB windows, 64 KiB floor) and resend timing as close to
// ENet's RTT-based timer on loopback as the settings go: a 10 ms base and a
// cap of 100 or 5000 ms (the cap also bounds the average ack time that each
// timeout resend raises by 100 ms).
void BM_LossyReliable(benchmark::State& state) {
    udpbench::PairOptions options;
    options.dropPercent = 5;
    options.resendBaseMs = 10;
    options.resendMaxMs = static_cast<int>(state.range(1));
    udpbench::BenchPair pair(options);
    RunReliableBursts(state, pair, std::chrono::seconds(2));
}
BENCHMARK(BM_LossyReliable)->Args({1024, 100})->Args({1024, 5000})->MinTime(10)->UseRealTime();

// A burst of reliable messages after an idle spell, as the client runs: both
// ends are serviced (as the frame loop does) through 30 ms of silence, in
// which the channel drains and its window returns to the initial window;
// then the burst is sent inside one frame step, as the client's game sends
// (what a step sends leaves together at its end, ClientSessions), and the
// time until the last message arrived counts.
// Arguments: burst bytes, message bytes.
void RunBurstAfterIdle(benchmark::State& state, udpbench::BenchPair& pair) {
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
        pair.client->HoldSends();
        for (int i = 0; i < count; ++i) {
            pair.connection->Send(4, payload.data(), size);
        }
        pair.client->ReleaseSends();
        sent += static_cast<uint64_t>(count);
        while (pair.Received() < sent) {
            pair.Pump();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent) * size);
}

void BM_BurstAfterIdleAsClient(benchmark::State& state) {
    udpbench::BenchPair pair(serverconnection::Params(false), 0);
    RunBurstAfterIdle(state, pair);
}
BENCHMARK(BM_BurstAfterIdleAsClient)->Args({17408, 1024})->Iterations(200)->UseManualTime();

// The same with the protocol's defaults where the client sets nothing (no
// congestion floor: the first window is three datagrams) but the client's
// datagram size and hold: what the floor buys.
void BM_BurstAfterIdleNoFloor(benchmark::State& state) {
    UdpManagerParams params = serverconnection::Params(false);
    params.reliable[0].congestionFloorBytes = 0;
    udpbench::BenchPair pair(params, 0);
    RunBurstAfterIdle(state, pair);
}
BENCHMARK(BM_BurstAfterIdleNoFloor)->Args({17408, 1024})->Iterations(200)->UseManualTime();

// A zone entry as it happens: after 30 ms of silence the client asks (a
// message of its own, which leaves at once), and the
// server answers inside its service with the burst (17 messages of 1 KiB);
// the time from the request until the last reply arrived counts.  Both ends
// run the client's settings.
void BM_ReplyBurstAfterIdleAsClient(benchmark::State& state) {
    udpbench::BenchPair pair(serverconnection::Params(false), 0);
    const int total = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    pair.accept.handler.replyCount = (total + size - 1) / size;
    pair.accept.handler.reply.assign(static_cast<size_t>(size), 0x46);
    const uint8_t request[8] = {0x47};
    for (auto _ : state) {
        const auto idleEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (std::chrono::steady_clock::now() < idleEnd) {
            pair.Pump();
        }
        const uint64_t expected =
            pair.clientHandler.packets + static_cast<uint64_t>(pair.accept.handler.replyCount);
        const auto start = std::chrono::steady_clock::now();
        pair.connection->Send(4, request, sizeof request);
        while (pair.clientHandler.packets < expected) {
            pair.Pump();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_ReplyBurstAfterIdleAsClient)->Args({17408, 1024})->Iterations(200)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const std::string bytes = "bytes_per_second";
    const std::string tuned =
        "ours tuned: 1460 B datagrams, windows 1000 packets / 4 MiB, 64 KiB floor, resend 300 ms"
        " base / 5000 ms cap; ENet defaults (1400 B MTU, 64 KiB window)";
    const std::string client =
        "ours as the client runs (ServerConnection's settings both ends: 496 B datagrams, hold " +
        std::to_string(serverconnection::kBatchHoldMs) + " ms, windows 500 packets / 200000 B, " +
        std::to_string(serverconnection::kCongestionFloorBytes / 1024) + " KiB floor, resend " +
        std::to_string(serverconnection::kResendBaseMs) + " ms base / " +
        std::to_string(serverconnection::kResendMaxMs) +
        " ms cap, 2-byte checksum); ENet defaults (1400 B MTU, 64 KiB window)";
    const std::string bursts = std::to_string(udpbench::kClientBursts);
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"reliable throughput 64 B as the client runs",
             "BM_ReliableMessagesAsClient/64/0/iterations:" + bursts + "/real_time",
             "BM_EnetReliableMessagesCounted/64/iterations:" + bursts + "/real_time", bytes, true,
             client + "; " + bursts +
                 " bursts of 256 sends each side, ours inside one hold per burst, ENet one flush"},
            {"same, enciphered session",
             "BM_ReliableMessagesAsClient/64/1/iterations:" + bursts + "/real_time",
             "BM_EnetReliableMessagesCounted/64/iterations:" + bursts + "/real_time", bytes, true,
             "ours as the client's enciphered connections run (Params(true) both ends); ENet "
             "as above, without encryption"},
            {"burst 17 KiB after 30 ms idle (time)",
             "BM_BurstAfterIdleAsClient/17408/1024/iterations:200/manual_time",
             "BM_EnetBurstAfterIdle/17408/1024/iterations:200/manual_time", "", false,
             client + "; 17 messages of 1 KiB sent in one frame step"},
            {"17 KiB reply to a request after 30 ms idle (time)",
             "BM_ReplyBurstAfterIdleAsClient/17408/1024/iterations:200/manual_time",
             "BM_EnetReplyBurstAfterIdle/17408/1024/iterations:200/manual_time", "", false,
             client + "; the server answers inside its service"},
            {"same, without the floor (time)",
             "BM_BurstAfterIdleNoFloor/17408/1024/iterations:200/manual_time",
             "BM_EnetBurstAfterIdle/17408/1024/iterations:200/manual_time", "", false,
             "ours as the client runs but congestion floor 0 (initial window 1960 B)"},
            {"reliable throughput 1 KiB, 5 % loss",
             "BM_LossyReliableAsClient/1024/min_time:10.000/real_time",
             "BM_EnetLossyReliable/1024/min_time:10.000/real_time", bytes, true,
             client + "; both warmed 2 s, then 10 s or more"},
            {"same, tuned, resend 10 ms / cap 100 ms",
             "BM_LossyReliable/1024/100/min_time:10.000/real_time",
             "BM_EnetLossyReliable/1024/min_time:10.000/real_time", bytes, true,
             "ours tuned: 1460 B datagrams, hold 1 ms, windows 1000 packets / 4 MiB, 64 KiB "
             "floor, resend 10 ms base / 100 ms cap; ENet defaults; both warmed 2 s"},
            {"same, tuned, resend 10 ms / cap 5000 ms",
             "BM_LossyReliable/1024/5000/min_time:10.000/real_time",
             "BM_EnetLossyReliable/1024/min_time:10.000/real_time", bytes, true,
             "ours tuned as above but a 5000 ms cap"},
            {"round trip 64 B, batching off (time)", "BM_ReliableRoundTrip/64/real_time",
             "BM_EnetRoundTrip/64/real_time", "", false, tuned + "; ours hold 0"},
            {"reliable throughput 64 B, batching off", "BM_ReliableMessages/64/0/real_time",
             "BM_EnetReliableMessages/64/real_time", bytes, true,
             tuned + "; ours hold 0, ENet one flush per 256 sends"},
            {"same, ENet flushing every send", "BM_ReliableMessages/64/0/real_time",
             "BM_EnetReliableMessagesFlushEach/64/real_time", bytes, true,
             tuned + "; ours hold 0, ENet a flush per send"},
            {"reliable throughput 64 B, hold 1 ms", "BM_ReliableMessages/64/1/real_time",
             "BM_EnetReliableMessages/64/real_time", bytes, true, tuned + "; ours hold 1 ms"},
            {"reliable throughput 16 KiB, batching off", "BM_ReliableMessages/16384/0/real_time",
             "BM_EnetReliableMessages/16384/real_time", bytes, true, tuned + "; ours hold 0"},
            {"reliable throughput 16 KiB, hold 1 ms", "BM_ReliableMessages/16384/1/real_time",
             "BM_EnetReliableMessages/16384/real_time", bytes, true, tuned + "; ours hold 1 ms"},
        });
}
