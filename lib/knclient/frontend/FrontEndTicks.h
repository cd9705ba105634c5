#pragma once
#include <cstdint>

// The front-end screens' 16 ms step clock.  The first reading only starts
// the clock; a frame more than 100 ms after the last step restarts it
// without stepping (a stall is lost, not replayed), and otherwise every
// whole 16 ms past the last step is one step.
class FrontEndTicks {
public:
    static constexpr uint32_t kStep = 16;
    static constexpr uint32_t kStall = 100;

    // The number of steps to run for a frame at `now` (milliseconds).
    uint32_t Advance(uint32_t now) {
        if (mFirst) {
            mFirst = false;
            mLast = now;
            return 0;
        }
        if (now - mLast > kStall) {
            mLast = now;
            return 0;
        }
        uint32_t steps = 0;
        while (mLast + kStep < now) {
            mLast += kStep;
            ++steps;
        }
        return steps;
    }
    // The next reading starts the clock again.
    void Restart() { mFirst = true; }
    bool IsRestarting() const { return mFirst; }

private:
    uint32_t mLast = 0;
    bool mFirst = true;
};
