#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "core/engine3d/CommandParser.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {

class RenderCore;

// Measures the engine frame by frame from the processor's cycle counter: the
// frame rate and its mean, 124 numbered counters that code starts and stops
// around its work, and, when a frame is slower than the threshold, a burst
// of comma-separated rows in "kn_performance_data.txt".  It also holds the
// render-layer word, the console's message list and three console tokens.
class PerformanceMonitor final : public PerformanceMonitorLink, public CommandParserInterface {
public:
    // State bits beside the render core's logging bit (kLoggingOn).
    static constexpr uint32_t kProfiling = 0x1, kFileOpened = 0x4, kUnflushed = 0x10, kBurst = 0x20,
                              kMonitoringStarted = 0x80;
    static constexpr int kCounters = 124;
    static constexpr int kBurstFrames = 8;
    static constexpr size_t kMessageLimit = 2047;
    static constexpr const char* kDataFileName = "kn_performance_data.txt";
    enum TokenId : int { kEventToken = 130, kThresholdToken = 131, kMemToken = 133 };

    using CycleCounter = std::function<uint64_t()>;
    struct Links {
        RenderCore* core = nullptr;
        MeshRenderList* meshList = nullptr;
        const RenderOptions* options = nullptr;
        // Live effects of the effect factory, for the "EffTotal" column.
        std::function<int32_t()> liveEffects;
        // The cycle counter; the platform's when empty.
        CycleCounter counter;
    };

    PerformanceMonitor(std::string writableFolder, Links links);
    ~PerformanceMonitor() override;

    // PerformanceMonitorLink: on the first frame profiling starts with
    // threshold 60 and delay 1000; then every frame updates.
    void FrameHousekeeping() override;
    void ToggleLogging() override;
    void WriteMemoryReport() override;

    void Enable() { state_ |= kProfiling; }
    // Sets the logging bit without posting (start-up settings).
    void EnableLogging() { state_ |= kLoggingOn; }
    void SetLogThreshold(int fps);
    void SetLogDelay(int frame);
    void Update();
    void LogEvent(bool echo, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void AddMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The oldest message without its line feed, cut at 2,047 characters.
    bool PopMessage(std::string& out);
    size_t MessageCount() const { return messages_.size(); }

    void EnableLayer(uint32_t bits);
    void DisableLayer(uint32_t bits);
    bool IsLayerEnabled(uint32_t bits) const override { return (layers_ & bits) != 0; }
    uint32_t GetLayers() const { return layers_; }
    void SetCpuClock(float cyclesPerSecond);
    // One console line through the engine parser, this monitor its owner.
    bool ExecuteLine(const char* text);
    void StartCounter(int id) override;
    void StopCounter(int id) override;
    // Samples and cycle total of a timer since the last update.
    int32_t GetCounterCount(int id) const;
    float GetCounterTotal(int id) const;

    void HandleToken(int id, int count, const char* const* tokens) override;

    float GetThreshold() const { return threshold_; }
    float GetFrameRate() const { return frameRate_; }
    float GetMeanFrameRate() const { return meanFrameRate_; }
    int32_t GetFrameNumber() const { return frameNumber_; }
    uint32_t GetState() const { return state_; }
    std::string DataPath() const { return folder_ + "/" + kDataFileName; }

private:
    struct Counter {
        uint64_t start = 0;
        uint32_t flags = 0;
        float total = 0;
        int32_t count = 0;
    };

    bool OpenFile();
    void WriteHeader();
    void WriteRow();
    void ApplyLayerSideEffect(uint32_t bits, bool on);
    void PostLayer(uint32_t bits, bool on);

    std::string folder_;
    Links links_;
    float threshold_ = 30.0f;
    int32_t delay_ = 0;
    int32_t burstCountdown_ = 0;
    int32_t frameNumber_ = 0;
    int32_t lastFlushFrame_ = 0;
    std::FILE* file_ = nullptr;
    uint64_t cycleBase_ = 0;
    float clock_ = 0;
    float lastReading_ = 0, windowStart_ = 0, frameTime_ = 0, frameRate_ = 0, frameCycles_ = 0,
          meanFrameRate_ = 0, windowSum_ = 0;
    int32_t windowCount_ = 0;
    uint32_t layers_ = 0x7FFFFFFF;
    int32_t meanCountdown_ = 0;
    float clockRate_ = 2.0e9f, cyclesPerFrame_ = 33333334.0f, secondsPerCycle_ = 5e-10f;
    std::deque<std::string> messages_;
    std::array<Counter, kCounters> counters_{};
    float rowScale_ = 0;
};

}  // namespace engine3d
