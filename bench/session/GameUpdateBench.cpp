// The game's per-frame update with a full registry: 2,000 objects, 50 of
// them waiting out their deferred deletion.  Beside it the floor: the same
// watch-list scan alone, which is all of the update that grows with the
// watched objects.  The ratio should stay small and flat.
#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "core/GameClock.h"
#include "core/text/CommandParser.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {

constexpr uint16_t kObjects = 2000;
constexpr uint16_t kWatched = 50;

// Plain objects in a slab the manager owns, as the client's pooled storage.
class BenchObjectManager : public SharedPropertiesManager<GameObjectManager> {
public:
    explicit BenchObjectManager(size_t capacity) : mSlab(capacity) { SetLogDeletions(false); }
    void ReleaseObject(GameObject* object) override { object->~GameObject(); }
    LocalGuidFactoryInterface* GetLocalGuidFactory() override { return nullptr; }
    TimedEventManager* GetTimedEventManager() override { return nullptr; }
    uint32_t ResolveTypeId(StringRef) override { return 0; }
    GameObject* CallCreateFunction(uint32_t, StringRef name, uint16_t guid) override {
        return new (&mSlab[guid - 1u]) GameObject(nullptr, name, guid);
    }

private:
    struct alignas(GameObject) Slot {
        unsigned char bytes[sizeof(GameObject)];
    };
    std::vector<Slot> mSlab;
};

void BM_GameUpdate(benchmark::State& state) {
    CommandParser parser;
    BenchObjectManager manager(kObjects);
    StringRef type("bench_object");
    std::vector<GameObject*> objects;
    for (uint16_t guid = 1; guid <= kObjects; ++guid) {
        objects.push_back(manager.CreateGameObject(type, guid, 0));
    }
    KorvaneGame game;
    game.SetObjectManager(&manager);
    for (uint16_t i = 0; i < kWatched; ++i) {
        game.Watches().WatchObject(objects[i], GameClock::Get()->now);
    }
    for (auto _ : state) {
        game.Update(0.016f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    game.ResetWorldState();
    game.SetObjectManager(nullptr);
    manager.ProcessFrame();
}
BENCHMARK(BM_GameUpdate);

struct Watched {
    uint32_t stamp;
    void* object;
};

void BM_WatchListScanFloor(benchmark::State& state) {
    std::vector<Watched> watched(kWatched, Watched{0, nullptr});
    uint32_t now = 1;
    for (auto _ : state) {
        int due = 0;
        for (const Watched& entry : watched) {
            due += now - entry.stamp > 5000 ? 1 : 0;
        }
        benchmark::DoNotOptimize(due);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_WatchListScanFloor);

}  // namespace

BENCHMARK_MAIN();
