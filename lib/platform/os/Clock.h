#pragma once
#include <cstdint>

namespace platform::os {

// Milliseconds since an arbitrary start, from the monotonic clock.
uint32_t GetTickMilliseconds();

// High-resolution counter and its frequency (ticks per second).
uint64_t QueryCounter();
uint64_t QueryCounterFrequency();

void SleepMilliseconds(uint32_t ms);

}  // namespace platform::os
