/*
 * Reads the POSIX clocks; ticks and the counter share one monotonic nanosecond reading, so setting
 * the system time does not move them.
 */
#include "platform/os/Clock.h"

#include <time.h>

namespace platform::os {

namespace {
uint64_t MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}
}  // namespace

// The cast keeps the low 32 bits, so the value wraps to 0 after about 49.7 days.
uint32_t GetTickMilliseconds() {
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000ull);
}

uint64_t QueryCounter() {
    return MonotonicNanoseconds();
}

uint64_t QueryCounterFrequency() {
    return 1000000000ull;
}

void SleepMilliseconds(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep stores the time left in ts, so the loop sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

int64_t GetSystemTimeSeconds() {
    return static_cast<int64_t>(time(nullptr));
}

bool GetLocalTime(int64_t seconds, std::tm& out) {
    const time_t value = static_cast<time_t>(seconds);
    return localtime_r(&value, &out) != nullptr;
}

}  // namespace platform::os
