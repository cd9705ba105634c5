#include "core/diagnostics/ProcessorSpeed.h"

#include "core/FileLocal.h"

#include <gtest/gtest.h>

namespace {
namespace FILE_LOCAL {

// Counters that advance by fixed steps on every sleep.
class ScriptedSource : public TimestampSource {
public:
    bool hasCounter = true;
    uint64_t stampPerMs = 3000000;  // 3 GHz
    uint64_t counterFrequency = 1000000000;
    int measurements = 0;
    uint32_t sleptMs = 0;

    bool HasTimestampCounter() override { return hasCounter; }
    uint64_t ReadTimestamp() override { return stamp_; }
    uint64_t ReadCounter() override { return counter_; }
    uint64_t CounterFrequency() override { return counterFrequency; }
    void Sleep(uint32_t ms) override {
        sleptMs += ms;
        stamp_ += stampPerMs * ms;
        counter_ += counterFrequency / 1000 * ms;
    }
    void BeginMeasurement() override { ++measurements; }

private:
    uint64_t stamp_ = 1000;
    uint64_t counter_ = 5000;
};

TEST(ProcessorSpeed, MeasuresAndStores) {
    ScriptedSource source;
    TimestampFrequencyMeter meter(source);
    EXPECT_EQ(meter.MeasureTimestampFrequency(0), 0u);
    EXPECT_DOUBLE_EQ(meter.GetProcessorMHz(), 3000.0);
    EXPECT_EQ(source.sleptMs, 10u);
    EXPECT_DOUBLE_EQ(meter.GetProcessorMHz(), 3000.0);
    EXPECT_EQ(source.measurements, 1);
    EXPECT_EQ(meter.MeasureTimestampFrequency(0), 3000000000u);
    source.stampPerMs = 2400000;
    EXPECT_EQ(meter.MeasureTimestampFrequency(4), 2400000000u);
    EXPECT_EQ(meter.Measure(1), 2400000000u);
}

TEST(ProcessorSpeed, NoTimestampCounterRetriesEveryTime) {
    ScriptedSource source;
    source.hasCounter = false;
    TimestampFrequencyMeter meter(source);
    EXPECT_EQ(meter.GetProcessorMHz(), 0.0);
    EXPECT_EQ(meter.GetProcessorMHz(), 0.0);
    EXPECT_EQ(source.measurements, 0);
    source.hasCounter = true;
    source.counterFrequency = 0;
    EXPECT_EQ(meter.MeasureTimestampFrequency(10), 0u);
}

TEST(ProcessorSpeed, RealCounterRuns) {
    TimestampFrequencyMeter meter(TimestampSource::System());
    EXPECT_GT(meter.Measure(2), 1000000u);
}

}  // namespace FILE_LOCAL
}  // namespace
