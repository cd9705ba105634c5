// The string table's lookups: a binary search over 20,000 keys that
// allocates nothing for a key it holds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/StringTable.h"

namespace {

// Builds one table of 20,000 generated entries on first use and times hits, a miss and the
// expansion of a text against it. The benchmarks fetch the shared table before their timed loops,
// so building it is not measured.
constexpr int kKeys = 20000;

StringTable& Table() {
    static const std::unique_ptr<StringTable> table = [] {
        auto t = std::make_unique<StringTable>();
        std::string file;
        for (int k = 0; k < kKeys; ++k) {
            // 100003 is prime and above kKeys, so the key numbers are distinct but unsorted: 0,
            // 7919, 15838, and 2944 for k = 13.
            file += "@Key" + std::to_string(k * 7919 % 100003) + "=Text number " +
                    std::to_string(k) + "\n";
        }
        t->ParseBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file.data()), file.size()),
            false);
        return t;
    }();
    return *table;
}

void BM_LookupKnown(benchmark::State& state) {
    StringTable& table = Table();
    std::vector<std::string> keys;
    for (int k = 0; k < 1024; ++k) {
        // The largest k * 19 is 19437, below kKeys, so each key is in the table; the spelling
        // differs from the file's "@Key", so a hit needs a lookup that ignores case.
        keys.push_back("@KEY" + std::to_string(k * 19 * 7919 % 100003));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup(keys[i++ & 1023].c_str()));
    }
}
BENCHMARK(BM_LookupKnown);

void BM_LookupUnknown(benchmark::State& state) {
    StringTable& table = Table();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup("@NoSuchKey"));
    }
}
BENCHMARK(BM_LookupUnknown);

void BM_ExpandReference(benchmark::State& state) {
    StringTable& table = Table();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.ExpandText(u"@Key7919^one~^two~ and @Key15838"));
    }
}
BENCHMARK(BM_ExpandReference);

}  // namespace

BENCHMARK_MAIN();
