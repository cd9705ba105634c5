/*
 * Limits the frame rate by sleeping until each frame's due time, in microseconds, with clock and
 * sleep replaceable by the caller.
 */
#include "knclient/shell/FramePacer.h"

#include <chrono>
#include <thread>

FramePacer::FramePacer()
    : FramePacer(
          [] {
              return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
          },
          [](uint64_t microseconds) {
              std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
          }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : mClock(std::move(clock)), mSleep(std::move(sleep)) {}

void FramePacer::SetFrameCap(uint32_t framesPerSecond) {
    mFrameCap = framesPerSecond;
    // A cap of 60 gives 16666; 0 means no waiting.
    mPeriod = framesPerSecond == 0 ? 0 : 1000000u / framesPerSecond;
    mStarted = false;
}

void FramePacer::WaitForNextFrame() {
    if (mPeriod == 0) {
        return;
    }
    const uint64_t now = mClock();
    if (!mStarted) {
        // The first step sets the beat; there is no period to wait out yet.
        mStarted = true;
        mDue = now + mPeriod;
        return;
    }
    if (now < mDue) {
        mSleep(mDue - now);
        // Counting from the due time, not the wake-up, keeps sleep overshoot from adding up.
        mDue += mPeriod;
    } else {
        // A late frame restarts the beat, so no burst of short frames follows.
        mDue = now + mPeriod;
    }
}
