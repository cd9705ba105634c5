// Engine memory: block heap and manager against the general heap, and pool
// take/give, for small and whole-block requests.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"

namespace {

MyMem& BenchMemory() {
    // Created once, shared by the benchmarks below and never deleted, so no destructor runs for it
    // at exit.
    static MyMem* mem = new MyMem(209715200);
    return *mem;
}

std::vector<int32_t> BenchSizes(int32_t maxSize) {
    // The fixed seed gives both heaps the same sequence of sizes for the same argument, from 1 up
    // to and including maxSize.
    std::mt19937 rng(42);
    std::vector<int32_t> sizes(4096);
    for (int32_t& s : sizes) {
        s = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(maxSize));
    }
    return sizes;
}

// Allocates a window of live blocks and frees the oldest as it goes.
void BM_MyMemAllocFree(benchmark::State& state) {
    MyMem& mem = BenchMemory();
    const auto sizes = BenchSizes(static_cast<int32_t>(state.range(0)));
    std::vector<void*> window(256, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        // A reference, so the new block replaces the freed one in the window. Each block lives for
        // 256 iterations; during the first 256 the slot is still null when it is freed.
        void*& slot = window[i % window.size()];
        mem.Free(slot);
        slot = mem.Alloc(MemCategory::UserData, sizes[i % sizes.size()], 1);
        benchmark::DoNotOptimize(slot);
        ++i;
    }
    // The heap outlives this run, so blocks left here would still occupy it in the next one.
    for (void* p : window) {
        mem.Free(p);
    }
}
BENCHMARK(BM_MyMemAllocFree)->Arg(496)->Arg(8192);

void BM_MallocFree(benchmark::State& state) {
    const auto sizes = BenchSizes(static_cast<int32_t>(state.range(0)));
    std::vector<void*> window(256, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        void*& slot = window[i % window.size()];
        std::free(slot);
        // Asks for 16 bytes more than the other benchmark does for the same entry: 496 becomes
        // 512.
        slot = std::malloc(static_cast<size_t>(sizes[i % sizes.size()]) + 16);
        benchmark::DoNotOptimize(slot);
        ++i;
    }
    for (void* p : window) {
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree)->Arg(496)->Arg(8192);

void BM_PoolTakeGive(benchmark::State& state) {
    MyPool& pools = *BenchMemory().pools;
    // Keeps at most 64 nodes out at once, each given back 64 iterations after it was taken.
    std::vector<void*> window(64, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        void*& slot = window[i % window.size()];
        pools.FreeQuadTreeNode(slot);
        slot = pools.AllocQuadTreeNode();
        benchmark::DoNotOptimize(slot);
        ++i;
    }
    for (void* p : window) {
        pools.FreeQuadTreeNode(p);
    }
}
BENCHMARK(BM_PoolTakeGive);

}  // namespace
