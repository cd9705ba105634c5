/*
 * Finds how many time-stamp ticks pass per second by reading the time-stamp counter and the
 * system's high-resolution counter on both sides of a sleep and relating the two differences. The
 * meter reaches the counters only through its source, so the same arithmetic runs on scripted
 * values. The free functions at the end share one process-wide meter, so a value stored through
 * one is seen by the other.
 */
#include "core/diagnostics/ProcessorSpeed.h"

#include <optional>

#include "core/FileLocal.h"
#include "platform/os/Clock.h"
#include "platform/sysinfo/Processor.h"

namespace {
namespace FILE_LOCAL {

class SystemTimestampSource : public TimestampSource {
public:
    bool HasTimestampCounter() override { return platform::sysinfo::HasTimestampCounter(); }
    uint64_t ReadTimestamp() override { return platform::sysinfo::ReadTimestampCounter(); }
    uint64_t ReadCounter() override { return platform::os::QueryCounter(); }
    uint64_t CounterFrequency() override { return platform::os::QueryCounterFrequency(); }
    void Sleep(uint32_t milliseconds) override { platform::os::SleepMilliseconds(milliseconds); }
    void BeginMeasurement() override {
        // Opens the scope that EndMeasurement closes; calling this again first ends a scope still
        // held.
        priority_.emplace();
        platform::sysinfo::SerializeInstructions();
    }
    void EndMeasurement() override { priority_.reset(); }

private:
    std::optional<platform::sysinfo::ScopedMeasurementPriority> priority_;
};

constexpr uint32_t kDefaultMeasurementMs = 10;

}  // namespace FILE_LOCAL
}  // namespace

TimestampSource& TimestampSource::System() {
    static FILE_LOCAL::SystemTimestampSource source;
    return source;
}

uint64_t TimestampFrequencyMeter::Measure(uint32_t durationMs) {
    if (!source_.HasTimestampCounter()) {
        return 0;
    }
    const uint64_t counterFrequency = source_.CounterFrequency();
    if (counterFrequency == 0) {
        return 0;
    }
    source_.BeginMeasurement();
    const uint64_t counterStart = source_.ReadCounter();
    const uint64_t stampStart = source_.ReadTimestamp();
    source_.Sleep(durationMs);
    // Read in the same order as at the start, so the delay between the two reads largely cancels
    // out.
    const uint64_t counterEnd = source_.ReadCounter();
    const uint64_t stampEnd = source_.ReadTimestamp();
    source_.EndMeasurement();
    const uint64_t counterTicks = counterEnd - counterStart;
    if (counterTicks == 0) {
        return 0;
    }
    // Uses the time that really passed, as a sleep can overrun: 120000 ticks at 10000000 per
    // second are 0.012 s, and 36000000 stamps in that time give 3000000000.
    const double seconds =
        static_cast<double>(counterTicks) / static_cast<double>(counterFrequency);
    return static_cast<uint64_t>(static_cast<double>(stampEnd - stampStart) / seconds);
}

uint64_t TimestampFrequencyMeter::MeasureTimestampFrequency(uint32_t durationMs) {
    if (durationMs == 0) {
        return frequency_;
    }
    frequency_ = Measure(durationMs);
    return frequency_;
}

double TimestampFrequencyMeter::GetProcessorMHz() {
    // A failed measurement stores 0, so the next call tries again.
    if (frequency_ == 0) {
        MeasureTimestampFrequency(FILE_LOCAL::kDefaultMeasurementMs);
    }
    return static_cast<double>(frequency_) * 0.000001;
}

TimestampFrequencyMeter& TimestampFrequencyMeter::Process() {
    static TimestampFrequencyMeter meter(TimestampSource::System());
    return meter;
}

double GetProcessorMHz() {
    return TimestampFrequencyMeter::Process().GetProcessorMHz();
}

uint64_t MeasureTimestampFrequency(uint32_t durationMs) {
    return TimestampFrequencyMeter::Process().MeasureTimestampFrequency(durationMs);
}
