#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine3d {
class PerformanceMonitor;
}

// The engine statistics the HUD's debug panel lists: eleven lines of text
// (at most 79 characters) with a colour each (0xRRGGBB), read from the
// engine's performance monitor: frame number, frame rate and its mean
// (green at or above the monitor's threshold, red below), frame time,
// render layers, waiting console messages and the five busiest counters of
// the frame so far.
struct HUDEngineStatistics {
    struct Line {
        std::string text;
        int32_t colour = -1;
    };
    static constexpr size_t kLines = 11;
    static constexpr size_t kLineLength = 79;
    std::array<Line, kLines> lines;

    // False (statistics off) while the monitor is not profiling.
    bool Read(const engine3d::PerformanceMonitor& monitor);
};
