// Teardown of the object registry: destroying N registered objects and the
// deletion pass of the next frame, per object, beside a flat table that only
// nulls an index and frees the object.  The cost per object should not grow
// with N.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "support/Ratios.h"

namespace {

// A manager that makes plain objects in a slab it owns, as the client's
// pooled storage does, so the heap's own costs stay out of the figures.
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

void BM_RegistryTeardown(benchmark::State& state) {
    const auto count = static_cast<uint16_t>(state.range(0));
    BenchObjectManager manager(count);
    StringRef type("bench_object");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        objects.reserve(count);
        for (uint16_t guid = 1; guid <= count; ++guid) {
            objects.push_back(manager.CreateGameObject(type, guid, 0));
        }
        state.ResumeTiming();
        for (GameObject* object : objects) {
            manager.DestroyGameObject(object, true);
        }
        manager.ProcessFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RegistryTeardown)->Arg(6000)->Arg(20000)->Arg(60000);

// The two halves of the teardown on their own: the destroy calls, and the
// next frame's deletion pass.
void BM_RegistryTeardownPart(benchmark::State& state) {
    const auto count = static_cast<uint16_t>(state.range(0));
    const bool destroyPart = state.range(1) == 0;
    BenchObjectManager manager(count);
    StringRef type("bench_object");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        objects.reserve(count);
        for (uint16_t guid = 1; guid <= count; ++guid) {
            objects.push_back(manager.CreateGameObject(type, guid, 0));
        }
        if (destroyPart) {
            state.ResumeTiming();
        }
        for (GameObject* object : objects) {
            manager.DestroyGameObject(object, true);
        }
        if (destroyPart) {
            state.PauseTiming();
        } else {
            state.ResumeTiming();
        }
        manager.ProcessFrame();
        if (destroyPart) {
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RegistryTeardownPart)->ArgsProduct({{6000, 60000}, {0, 1}});

// The floor: an index table and a deferred list over the same kind of slab,
// nothing else.
struct FlatObject {
    uint16_t guid = 0;
    bool destroyed = false;
    std::array<char, sizeof(GameObject)> body{};
};

void BM_FlatTableTeardown(benchmark::State& state) {
    const auto count = static_cast<uint16_t>(state.range(0));
    std::vector<FlatObject*> table(65536, nullptr);
    std::vector<FlatObject*> deferred;
    std::vector<FlatObject> slab(count);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FlatObject*> objects;
        objects.reserve(count);
        for (uint16_t guid = 1; guid <= count; ++guid) {
            FlatObject* object = &slab[guid - 1u];
            object->guid = guid;
            object->destroyed = false;
            table[guid] = object;
            objects.push_back(object);
        }
        state.ResumeTiming();
        for (FlatObject* object : objects) {
            if (!object->destroyed) {
                object->destroyed = true;
                table[object->guid] = nullptr;
                deferred.push_back(object);
            }
        }
        for (FlatObject* object : deferred) {
            object->body[0] = 0;  // "released"
        }
        benchmark::DoNotOptimize(deferred.data());
        deferred.clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_FlatTableTeardown)->Arg(6000)->Arg(20000)->Arg(60000);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"teardown 6,000 vs flat table", "BM_RegistryTeardown/6000",
             "BM_FlatTableTeardown/6000", rate},
            {"teardown 20,000 vs flat table", "BM_RegistryTeardown/20000",
             "BM_FlatTableTeardown/20000", rate},
            {"teardown 60,000 vs flat table", "BM_RegistryTeardown/60000",
             "BM_FlatTableTeardown/60000", rate},
            {"flatness: per object 60,000 vs 6,000", "BM_RegistryTeardown/60000",
             "BM_RegistryTeardown/6000", rate},
            {"flatness: per object 20,000 vs 6,000", "BM_RegistryTeardown/20000",
             "BM_RegistryTeardown/6000", rate},
            {"destroy calls: per object 60,000 vs 6,000", "BM_RegistryTeardownPart/60000/0",
             "BM_RegistryTeardownPart/6000/0", rate},
            {"deletion pass: per object 60,000 vs 6,000", "BM_RegistryTeardownPart/60000/1",
             "BM_RegistryTeardownPart/6000/1", rate},
            // The same growth of the floor: what the memory of 60,000 objects
            // (some 39 MB) costs beside 6,000 whatever the code does.
            {"floor's flatness: 60,000 vs 6,000", "BM_FlatTableTeardown/60000",
             "BM_FlatTableTeardown/6000", rate},
        });
}
