#pragma once
#include <cstdint>

// A wrapping count of ticks since the last reset, taken from the game clock:
// ((now - base) ms * ticks per second / 1000) truncated, masked to `bits`.
class NetworkTimestamp {
public:
    NetworkTimestamp(int bits, int ticksPerSecond);

    void Reset();
    uint32_t Now() const;
    // The names the engine front's wrapping tick counter uses.
    void Start() { Reset(); }
    uint32_t Read() const { return Now(); }

private:
    uint32_t mMask;
    float mFactor;
    uint32_t mBase = 0;
};

// The engine front's name for the same counter.
using WrappingTicks = NetworkTimestamp;
