#pragma once
#include <cstdint>
#include <memory>

#include "core/GameClock.h"

// The process's game clock while it lives, reading a millisecond count the
// test sets: the UI module's frame steps it as it would the real one.  Its
// first reading is its zero, so a frame at Set(t) has the clock at t, and
// the first frame's step is 0.
class ScriptedGameClock {
public:
    ScriptedGameClock() {
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[ticks = mTicks] { return *ticks; }, 1000}, 0, false));
    }
    ~ScriptedGameClock() { GameClock::DestroyInstance(); }
    ScriptedGameClock(const ScriptedGameClock&) = delete;
    ScriptedGameClock& operator=(const ScriptedGameClock&) = delete;

    void Set(uint32_t milliseconds) { *mTicks = milliseconds; }

private:
    std::shared_ptr<uint64_t> mTicks = std::make_shared<uint64_t>(0);
};
