#pragma once
#include <cstdint>

// How fast the processor's time-stamp counter runs, which the engine's
// profiling timers need to turn counter ticks into time.

// Where a measurement takes its ticks from; the system's counters normally,
// a scripted source in tests.
class TimestampSource {
public:
    virtual ~TimestampSource() = default;
    virtual bool HasTimestampCounter() = 0;
    virtual uint64_t ReadTimestamp() = 0;
    // The system's high-resolution counter and its ticks per second.
    virtual uint64_t ReadCounter() = 0;
    virtual uint64_t CounterFrequency() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Around the measurement: first processor only, highest priority.
    virtual void BeginMeasurement() {}
    virtual void EndMeasurement() {}

    static TimestampSource& System();
};

class TimestampFrequencyMeter {
public:
    explicit TimestampFrequencyMeter(TimestampSource& source) : source_(source) {}

    // Ticks per second over durationMs, not stored; 0 without a time-stamp
    // counter or a counter frequency.
    uint64_t Measure(uint32_t durationMs);
    // Duration 0 returns the stored value (0 when none); otherwise measures
    // and stores.
    uint64_t MeasureTimestampFrequency(uint32_t durationMs);
    // Measures over 10 ms while nothing is stored; the stored value in MHz.
    double GetProcessorMHz();
    uint64_t GetStoredFrequency() const { return frequency_; }

    // The process-wide meter on the system's counters.
    static TimestampFrequencyMeter& Process();

private:
    TimestampSource& source_;
    uint64_t frequency_ = 0;
};

// The process-wide meter's operations.
double GetProcessorMHz();
uint64_t MeasureTimestampFrequency(uint32_t durationMs);
