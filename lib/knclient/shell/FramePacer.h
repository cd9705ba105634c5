#pragma once
#include <cstdint>
#include <functional>

// Holds the pump's idle turns to a frame cap, so that a window without
// vertical sync (or SDL's dummy video driver) does not keep a core busy:
// after each frame step it sleeps until one frame period has passed since
// the previous step's due time.  A step that ran late is not made up by
// shorter periods afterwards; the next one is due a full period after it.
class FramePacer {
public:
    // Microseconds of a monotonic clock, and a sleep of that many.
    using Clock = std::function<uint64_t()>;
    using Sleep = std::function<void(uint64_t)>;

    // The steady clock and the thread's sleep.
    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    // Frames per second at most; 0 turns the pacing off.
    void SetFrameCap(uint32_t framesPerSecond);
    uint32_t GetFrameCap() const { return mFrameCap; }
    // Called once after each frame step: waits out the rest of the period.
    void WaitForNextFrame();

private:
    Clock mClock;
    Sleep mSleep;
    uint32_t mFrameCap = 0;
    uint64_t mPeriod = 0;
    uint64_t mDue = 0;
    bool mStarted = false;
};
