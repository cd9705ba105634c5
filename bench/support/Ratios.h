#pragma once
// Runs the registered benchmarks and then prints, for each comparison, our
// figure beside the peer's and their ratio, so one run on a loaded machine
// gives figures taken under the same conditions.
//
// A figure is the run's counter of that name (rates such as
// items_per_second, or a counter the benchmark sets); without such a counter
// it is the real time per iteration in ns.  Run with --benchmark_repetitions
// (and --benchmark_enable_random_interleaving, so ours and the peer's
// alternate) to compare medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

struct Comparison {
    std::string label;
    std::string ours;  // benchmark name (with its arguments, e.g. "BM_X/64")
    std::string peer;
    std::string counter;  // empty: real time per iteration (lower is better)
    bool higherIsBetter = true;
    // Printed under the row when set: what each side runs with.
    std::string settings = {};
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                mRuns[run.benchmark_name()] = run;
            }
        }
    }
    // False when the benchmark did not run (filtered out or failed).  With
    // repetitions the figure is the median of the runs.
    bool Figure(const std::string& name, const std::string& counter, double* value) const {
        auto found = mRuns.find(name + "_median");
        if (found == mRuns.end()) {
            found = mRuns.find(name);
        }
        if (found == mRuns.end()) {
            return false;
        }
        if (counter.empty()) {
            *value = found->second.GetAdjustedRealTime();
            return true;
        }
        auto at = found->second.counters.find(counter);
        if (at == found->second.counters.end()) {
            return false;
        }
        *value = at->second.value;
        return true;
    }

private:
    std::map<std::string, Run> mRuns;
};

// Prints "label: ours X, peer Y, ratio ours/peer R" where R > 1 means ours is
// better (for rates: ours / peer; for times: peer / ours).
inline void PrintComparisons(const CollectingReporter& reporter,
                             const std::vector<Comparison>& comparisons) {
    std::printf("\n%-44s %14s %14s %8s\n", "comparison", "ours", "peer", "ratio");
    for (const Comparison& c : comparisons) {
        double ours = 0.0;
        double peer = 0.0;
        if (!reporter.Figure(c.ours, c.counter, &ours) ||
            !reporter.Figure(c.peer, c.counter, &peer) || ours <= 0.0 || peer <= 0.0) {
            std::printf("%-44s %14s %14s %8s\n", c.label.c_str(), "-", "-", "-");
            continue;
        }
        double ratio = c.higherIsBetter ? ours / peer : peer / ours;
        std::printf("%-44s %14.4g %14.4g %8.3f\n", c.label.c_str(), ours, peer, ratio);
        if (!c.settings.empty()) {
            std::printf("    %s\n", c.settings.c_str());
        }
    }
    std::printf("(ratio above 1: ours is better; %s)\n",
                "rates compare ours / peer, times peer / ours");
}

inline int RunAndCompare(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintComparisons(reporter, comparisons);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchratio
