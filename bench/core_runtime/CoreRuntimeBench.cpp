// Hot paths of the core runtime: name lookups, log calls below the
// threshold, clock observer passes and idle timed-event updates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClockObserver.h"
#include "core/TimedEvent.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/text/NamePool.h"
#include "core/text/StringRef.h"

namespace core_runtime_bench {

// Times Intern on names the store already holds. Argument 0 uses the store as filled; argument 1
// adds 1,025 more names and calls Compact first.
void InternKnownNames(benchmark::State& state) {
    NameStore store;
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i) {
        names.push_back("object_class_" + std::to_string(i));
        store.Intern(names.back().c_str());
    }
    if (state.range(0) != 0) {
        store.Intern("one more to pass the threshold");
        for (int i = 0; i < 1024; ++i) {
            store.Intern(("filler" + std::to_string(i)).c_str());
        }
        store.Compact();
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Intern(names[i].c_str()));
        // 7919 shares no factor with 20,000, so the walk reaches every name before repeating, in
        // jumps instead of insertion order: 0, 7919, 15838, 3757.
        i = (i + 7919) % names.size();
    }
}
BENCHMARK(InternKnownNames)->Arg(0)->Arg(1);

void LogBelowThreshold(benchmark::State& state) {
    LogDevice* device = LogDeviceManager::Get()->GetDefaultDevice();
    // Puts the Debug calls below the threshold. The argument ++value is still evaluated for each
    // call.
    device->threshold = LogLevel::Error;
    int value = 0;
    for (auto _ : state) {
        device->Log(LogLevel::Debug, "Bench", "LogBelowThreshold", "value %d", ++value);
    }
    device->threshold = LogLevel::Debug;
}
BENCHMARK(LogBelowThreshold);

class CountingObserver : public ClockObserver {
public:
    void OnClock(GameClock*) override { ++ticks; }
    int ticks = 0;
};

void ClockObserverPass(benchmark::State& state) {
    ClockObserverManager manager;
    std::vector<std::unique_ptr<CountingObserver>> observers;
    for (int i = 0; i < state.range(0); ++i) {
        // The manager is given raw addresses. Holding the observers by pointer keeps those
        // addresses valid while the vector grows.
        observers.push_back(std::make_unique<CountingObserver>());
        manager.Register(observers.back().get(), 20);
    }
    for (auto _ : state) {
        // CountingObserver ignores its clock argument, so the pass is given null.
        manager.Update(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ClockObserverPass)->Arg(100)->Arg(4000);

class PatientCallback : public TimedEventCallbackInterface {};

void TimedEventsNothingDue(benchmark::State& state) {
    TimedEventManager manager(0);
    PatientCallback callback;
    for (int i = 0; i < 1000; ++i) {
        manager.AddTimedEvent(i, 1000000 + i, 0, 0, 0, &callback);
    }
    uint32_t now = 0;
    for (auto _ : state) {
        // The time cycles through 0 to 49,999, far below the events' values of 1,000,000 and up,
        // so no event falls due however long the run.
        manager.Update(++now % 50000);
    }
}
BENCHMARK(TimedEventsNothingDue);

}  // namespace core_runtime_bench
