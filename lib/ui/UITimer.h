#pragma once
#include <cstdint>

// The UI's millisecond clock: the platform's monotonic tick count (32 bits,
// wrapping), replaceable by tests.
class UITimer {
public:
    using Source = uint32_t (*)();

    static uint32_t GetTime();
    // The caret blinks every 530 ms: 31 ticks of 1/60 s.
    static int32_t GetCaretBlinkTicks() { return 31; }
    // Null restores the platform clock.
    static void SetSource(Source source);
};
