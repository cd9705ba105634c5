/*
 * Turns a tick counter into a scaled millisecond clock, and derives wall-clock seconds and the
 * frame time from it. Update does the conversion, and SetTimeScale calls it before switching
 * rates. A background thread measures the counter's frequency about once a second and leaves it in
 * pendingFrequency_ under lock_, where the next Update picks it up. Without a usable counter the
 * clock stands still.
 */
#include "core/GameClock.h"

#include <cmath>
#include <limits>

#include "core/Services.h"
#include "platform/os/Clock.h"

GameClock::GameClock()
    : GameClock(GameClockCounter{platform::os::QueryCounter, platform::os::QueryCounterFrequency()},
                platform::os::GetSystemTimeSeconds(), true) {}

GameClock::GameClock(GameClockCounter counter, int64_t startTime, bool calibrate)
    : counter_(std::move(counter)) {
    if (counter_.read && counter_.frequency != 0) {
        frequency_ = counter_.frequency;
        base_ = counter_.read();
    } else {
        counter_.read = nullptr;  // no counter: the clock can't be updated
    }
    if (calibrate && counter_.read) {
        if (calibration_.Start([this] { CalibrationThread(); })) {
            calibration_.SetAffinity(1);
            calibration_.SetTimeCriticalPriority();
        }
    }
    startTime_ = startTime;
    wallSeconds = static_cast<uint32_t>(startTime);
}

GameClock::~GameClock() {
    Stop();
}

GameClock* GameClock::Get() {
    return &Services::Require<GameClock>();
}

void GameClock::DestroyInstance() {
    // The destructor stops the calibration thread.
    Services::Destroy<GameClock>();
}

void GameClock::ReplaceInstance(std::unique_ptr<GameClock> clock) {
    Services::Install(std::move(clock));
}

void GameClock::Update() {
    const uint32_t previous = now;
    if (!counter_.read) {
        return;
    }
    const uint64_t current = counter_.read();
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (pending_) {
            frequency_ = pendingFrequency_;
            pending_ = false;
        }
    }
    const uint64_t elapsed = (current - base_) * 1000 / frequency_;
    // Advances only by the ticks of whole milliseconds, so the remainder counts next time: at
    // 3000000 ticks a second, 10000 ticks give 3 ms and use up 9000.
    base_ += elapsed * frequency_ / 1000;
    unscaledTotal_ += static_cast<uint32_t>(elapsed);
    // The scale has 18 fraction bits: 131072 turns 1000 ms into 500.
    uint32_t scaled =
        static_cast<uint32_t>((static_cast<uint64_t>(unscaledTotal_) * timeScale_) >> 18);
    if (scaled > kFoldMilliseconds) {
        foldedTime_ += scaled;
        unscaledTotal_ = 0;
        scaled = 0;
    }
    now = foldedTime_ + scaled;
    wallSeconds = static_cast<uint32_t>(startTime_ + now / 1000);
    if (previous != 0) {
        frameSeconds = static_cast<float>(static_cast<uint32_t>(now - previous) * 0.001);
        frameSecondsCopy = frameSeconds;
    }
}

uint32_t GameClock::SetTimeScale(double rate) {
    // Time up to here is settled at the old rate and folded, so the new rate applies to later time
    // alone.
    Update();
    foldedTime_ = now;
    unscaledTotal_ = 0;
    // The rate comes from the server: a value that is not a number keeps the
    // current scale, others are held to what the 32-bit scale can express.
    if (!std::isnan(rate)) {
        const double scaled = std::trunc(rate * kUnitTimeScale);
        if (scaled <= 0.0) {
            timeScale_ = 0;
        } else if (scaled >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
            timeScale_ = std::numeric_limits<uint32_t>::max();
        } else {
            timeScale_ = static_cast<uint32_t>(scaled);
        }
    }
    return now;
}

void GameClock::Stop() {
    stopEvent_.Set();
    // Joining comes before the lock, which the thread may need in OfferFrequency, and before the
    // reset, because until then the thread could still offer a value.
    calibration_.Join();
    std::lock_guard<std::mutex> guard(lock_);
    pending_ = false;
}

void GameClock::OfferFrequency(uint64_t ticksPerSecond) {
    std::lock_guard<std::mutex> guard(lock_);
    // Zero would become a divisor in Update. While one offer waits, newer ones are dropped.
    if (ticksPerSecond != 0 && !pending_) {
        pendingFrequency_ = ticksPerSecond;
        pending_ = true;
    }
}

void GameClock::CalibrationThread() {
    for (;;) {
        const uint64_t start = counter_.read();
        const bool stopped = stopEvent_.Wait(1000);
        const uint64_t end = counter_.read();
        // An interval cut short by Stop isn't a full second and would give too low a frequency.
        if (stopped) {
            return;
        }
        OfferFrequency(end - start);
    }
}
