/*
 * Checks that the counter, scaled by its frequency, and the millisecond tick both see at least 5
 * ms pass during a 5 ms sleep.
 */
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

TEST(PlatformClock, CounterAdvancesAcrossSleep) {
    const uint64_t before = platform::os::QueryCounter();
    const uint32_t ms = platform::os::GetTickMilliseconds();
    platform::os::SleepMilliseconds(5);
    const uint64_t elapsed = platform::os::QueryCounter() - before;
    EXPECT_GE(elapsed, 5 * platform::os::QueryCounterFrequency() / 1000);
    EXPECT_GE(platform::os::GetTickMilliseconds() - ms, 5u);
}
