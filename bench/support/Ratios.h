#pragma once
// Runs the registered benchmarks and then prints, for each comparison, our
// figure beside the peer's and their ratio, so one run on a loaded machine
// gives figures taken under the same conditions.
//
// A figure is the run's counter of that name (rates such as
// items_per_second, or a counter the benchmark sets); without such a counter
// it is the real time per iteration in ns.  Run with --benchmark_repetitions
// (and --benchmark_enable_random_interleaving, so ours and the peer's
// alternate) to compare medians.  With repetitions each row also shows the
// spread: the lowest and highest ratio of the repetitions taken pairwise (the
// i-th of ours beside the i-th of the peer; shown when the single runs are
// reported, i.e. without --benchmark_report_aggregates_only) and each side's
// coefficient of variation.
#include <benchmark/benchmark.h>

#include <algorithm>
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
            if (run.error_occurred) {
                continue;
            }
            mRuns[run.benchmark_name()] = run;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) {
                mRepetitions[run.benchmark_name()].push_back(run);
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
        return found != mRuns.end() && ValueOf(found->second, counter, value);
    }
    // The coefficient of variation of the repetitions (a fraction); false
    // without repetitions.
    bool Variation(const std::string& name, const std::string& counter, double* value) const {
        auto found = mRuns.find(name + "_cv");
        if (found == mRuns.end()) {
            return false;
        }
        if (counter.empty()) {
            // A fraction of the time, not a time: not scaled by the unit.
            *value = found->second.real_accumulated_time;
            return true;
        }
        return ValueOf(found->second, counter, value);
    }
    // The figure of each repetition, in the order they ran.
    std::vector<double> Repetitions(const std::string& name, const std::string& counter) const {
        std::vector<double> values;
        auto found = mRepetitions.find(name);
        if (found != mRepetitions.end()) {
            for (const Run& run : found->second) {
                double value = 0.0;
                if (ValueOf(run, counter, &value)) {
                    values.push_back(value);
                }
            }
        }
        return values;
    }

private:
    static bool ValueOf(const Run& run, const std::string& counter, double* value) {
        if (counter.empty()) {
            *value = run.GetAdjustedRealTime();
            return true;
        }
        auto at = run.counters.find(counter);
        if (at == run.counters.end()) {
            return false;
        }
        *value = at->second.value;
        return true;
    }

    std::map<std::string, Run> mRuns;
    std::map<std::string, std::vector<Run>> mRepetitions;
};

// Prints "label: ours X, peer Y, ratio ours/peer R" where R > 1 means ours is
// better (for rates: ours / peer; for times: peer / ours).
inline void PrintComparisons(const CollectingReporter& reporter,
                             const std::vector<Comparison>& comparisons) {
    std::printf("\n%-44s %14s %14s %8s %15s %15s\n", "comparison", "ours", "peer", "ratio",
                "pairs lo-hi", "cv ours/peer");
    for (const Comparison& c : comparisons) {
        double ours = 0.0;
        double peer = 0.0;
        if (!reporter.Figure(c.ours, c.counter, &ours) ||
            !reporter.Figure(c.peer, c.counter, &peer) || ours <= 0.0 || peer <= 0.0) {
            std::printf("%-44s %14s %14s %8s\n", c.label.c_str(), "-", "-", "-");
            continue;
        }
        const auto ratioOf = [&c](double o, double p) { return c.higherIsBetter ? o / p : p / o; };
        const double ratio = ratioOf(ours, peer);
        char pairs[32] = "-";
        const std::vector<double> ourRuns = reporter.Repetitions(c.ours, c.counter);
        const std::vector<double> peerRuns = reporter.Repetitions(c.peer, c.counter);
        const size_t paired = std::min(ourRuns.size(), peerRuns.size());
        if (paired > 1) {
            double lo = 0.0;
            double hi = 0.0;
            for (size_t i = 0; i < paired; ++i) {
                if (ourRuns[i] <= 0.0 || peerRuns[i] <= 0.0) {
                    continue;
                }
                const double r = ratioOf(ourRuns[i], peerRuns[i]);
                lo = (lo == 0.0 || r < lo) ? r : lo;
                hi = std::max(hi, r);
            }
            std::snprintf(pairs, sizeof pairs, "%.3f-%.3f", lo, hi);
        }
        char variation[32] = "-";
        double ourCv = 0.0;
        double peerCv = 0.0;
        if (reporter.Variation(c.ours, c.counter, &ourCv) &&
            reporter.Variation(c.peer, c.counter, &peerCv)) {
            std::snprintf(variation, sizeof variation, "%.1f%%/%.1f%%", 100.0 * ourCv,
                          100.0 * peerCv);
        }
        std::printf("%-44s %14.4g %14.4g %8.3f %15s %15s\n", c.label.c_str(), ours, peer, ratio,
                    pairs, variation);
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
