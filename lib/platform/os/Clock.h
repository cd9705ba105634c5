#pragma once
#include <cstdint>
#include <ctime>

namespace platform::os {

// Milliseconds since an arbitrary start, from the monotonic clock.
uint32_t GetTickMilliseconds();

// High-resolution counter and its frequency (ticks per second).
uint64_t QueryCounter();
uint64_t QueryCounterFrequency();

void SleepMilliseconds(uint32_t ms);

// The system time in seconds since 1970.
int64_t GetSystemTimeSeconds();
// Broken-down local time of a system time; false when it can't be converted.
bool GetLocalTime(int64_t seconds, std::tm& out);

}  // namespace platform::os
