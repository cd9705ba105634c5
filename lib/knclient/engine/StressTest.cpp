/*
 * Cycles through the maps by sending console commands from a per-frame countdown.
 * StressTest::Frame draws the next map from a ShuffleDeck, loads it, and on the following frame
 * warps and asks for memory reports.
 */
#include "knclient/engine/StressTest.h"

#include <cstdio>

#include "core/diagnostics/Log.h"

ShuffleDeck::ShuffleDeck(int32_t seed, int32_t count)
    : mSeed(uint32_t(seed)), mValues(size_t(count > 0 ? count : 0)) {
    for (size_t i = 0; i < mValues.size(); ++i) {
        mValues[i] = int32_t(i);
    }
    mRemaining = int32_t(mValues.size());
}

int32_t ShuffleDeck::Draw(bool& refilled) {
    refilled = false;
    if (mValues.empty()) {
        return 0;
    }
    if (mRemaining == 0) {
        mRemaining = int32_t(mValues.size());
        refilled = true;
    }
    mSeed = mSeed * 214013u + 2531011u;
    const int32_t index = int32_t((mSeed >> 16) & 0x7FFF) % mRemaining;
    const int32_t value = mValues[size_t(index)];
    // Swaps the drawn value behind the remaining part, so it can't come up again until a refill.
    // Refilling only resets the count and keeps the shuffled order.
    mValues[size_t(index)] = mValues[size_t(mRemaining - 1)];
    mValues[size_t(mRemaining - 1)] = value;
    --mRemaining;
    return value;
}

void StressTest::Frame(const std::function<void(const std::string&)>& run,
                       const std::function<void(const char*)>& runEngine) {
    const int32_t was = mCountdown--;
    char line[64];
    // The countdown starts at 1, so the first call loads a map. The second takes it to -1, reports
    // and sets 100; the next load is on call 102.
    if (was == 1) {
        ++mMapsLoaded;
        bool refilled = false;
        mCurrent = mDeck.Draw(refilled);
        if (mCurrent < 16) {
            std::snprintf(line, sizeof line, "knc_loadmap map%02d", mCurrent + 1);
            klog::Debug("StressTest", "Frame", "MAP%02d : %d", mCurrent + 1, mMapsLoaded);
        } else {
            std::snprintf(line, sizeof line, "knc_loadmap ugd%02d", mCurrent - 15);
            klog::Debug("StressTest", "Frame", "UGD%02d : %d", mCurrent - 15, mMapsLoaded);
        }
        run(line);
    } else if (mCountdown < 0) {
        if (mCurrent < 13) {
            run("knc_warp 3000 3000");
        }
        run("heap");
        runEngine("mem");
        mCountdown = kFramesPerMap;
    }
}
