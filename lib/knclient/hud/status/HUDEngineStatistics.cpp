/*
 * Writes a performance monitor's figures into a fixed set of coloured text lines: six about the
 * frame, then the busiest counters, then blanks up to kLines.
 */
#include "knclient/hud/status/HUDEngineStatistics.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game_engine/PerformanceMonitor.h"

bool HUDEngineStatistics::Read(const engine3d::PerformanceMonitor& monitor) {
    using engine3d::PerformanceMonitor;
    // With profiling off, the lines keep their earlier contents.
    if ((monitor.GetState() & PerformanceMonitor::kProfiling) == 0) {
        return false;
    }
    constexpr int32_t kWhite = 0xFFFFFF;
    constexpr int32_t kGreen = 0x40FF40;
    constexpr int32_t kRed = 0xFF4040;
    char text[kLineLength + 1];
    size_t line = 0;
    // Takes whatever the shared buffer holds at that moment, so each add must follow the text
    // meant for it.
    const auto add = [&](int32_t colour) {
        lines[line].text = text;
        lines[line].colour = colour;
        ++line;
    };
    const auto rateColour = [&monitor](float rate) {
        return rate < monitor.GetThreshold() ? kRed : kGreen;
    };
    std::snprintf(text, sizeof text, "Frame %d", monitor.GetFrameNumber());
    add(kWhite);
    std::snprintf(text, sizeof text, "Frame rate %.1f", double(monitor.GetFrameRate()));
    add(rateColour(monitor.GetFrameRate()));
    std::snprintf(text, sizeof text, "Mean frame rate %.1f", double(monitor.GetMeanFrameRate()));
    add(rateColour(monitor.GetMeanFrameRate()));
    const float rate = monitor.GetFrameRate();
    // A rate of 50 prints 20.00 ms; a rate of zero prints 0.00 instead of dividing by it.
    std::snprintf(text, sizeof text, "Frame time %.2f ms", rate > 0.0f ? 1000.0 / rate : 0.0);
    add(kWhite);
    std::snprintf(text, sizeof text, "Render layers 0x%08X", monitor.GetLayers());
    add(kWhite);
    std::snprintf(text, sizeof text, "Console messages %zu", monitor.MessageCount());
    add(kWhite);
    // The busiest counters of the frame so far, by cycles.
    std::vector<int> busiest;
    for (int id = 0; id < PerformanceMonitor::kCounters; ++id) {
        if (monitor.GetCounterCount(id) > 0) {
            busiest.push_back(id);
        }
    }
    // Being stable, the sort leaves counters with equal totals in order of their ids.
    std::stable_sort(busiest.begin(), busiest.end(), [&monitor](int a, int b) {
        return monitor.GetCounterTotal(a) > monitor.GetCounterTotal(b);
    });
    // Runs until the lines are full, not the counters: surplus counters are dropped, and unused
    // lines are blanked so that no counter from an earlier read remains.
    for (size_t i = 0; line < kLines; ++i) {
        text[0] = 0;
        if (i < busiest.size()) {
            std::snprintf(text, sizeof text, "Counter %d: %d x, %.0f cycles", busiest[i],
                          monitor.GetCounterCount(busiest[i]),
                          double(monitor.GetCounterTotal(busiest[i])));
        }
        add(kWhite);
    }
    return true;
}
