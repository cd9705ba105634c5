// The damage indicator's frame with the eleven arcs it allows at once: the
// per-frame step turns, fades, sizes and places every arc, and must not
// allocate once the arcs exist (the "allocations" counter stays 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/GameClock.h"
#include "core/text/StringRef.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/status/HUDDamage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIPage.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

// Every allocation of the process is counted.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

void BM_DamageArcsFrame(benchmark::State& state) {
    // A clock held still, so the arcs never age out of the frame.
    GameClock::ReplaceInstance(std::make_unique<GameClock>(
        GameClockCounter{[] { return uint64_t{1000}; }, 1000}, 0, false));
    GameClock::Get()->Update();
    KorvaneGame* game = KorvaneGame::GetInstance();
    auto player = std::make_unique<GameObject>(nullptr, InternName("bench_player"), 1);
    game->SetPlayerObject(player.get(), 0, 0);
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetSize(UIPoint(1024, 768));
    HUDDamage arcs(page.Get());
    for (uint16_t source = 1; source <= HUDDamage::kMaxArcs; ++source) {
        arcs.AddHit(source, source * 1400, static_cast<float>(source * 7), false);
    }
    int32_t facing = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        facing = (facing + 37) % 16384;
        player->SetOrientation(0, 0, facing);
        const uint64_t before = gAllocations.load(std::memory_order_relaxed);
        arcs.Update();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(arcs.GetArcs().data());
    }
    state.counters["arcs"] = static_cast<double>(arcs.GetArcs().size());
    state.counters["allocations"] = static_cast<double>(allocations);
    game->SetPlayerObject(nullptr, 0, 0);
}
BENCHMARK(BM_DamageArcsFrame);

}  // namespace

BENCHMARK_MAIN();
