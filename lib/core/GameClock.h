#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/os/Thread.h"

// The counter the clock runs on: a reading function and its ticks per
// second.  An empty reading function means the system has no counter.
struct GameClockCounter {
    std::function<uint64_t()> read;
    uint64_t frequency = 0;
};

// The client's one notion of time: game milliseconds since creation (scaled
// by the server's time scale), the wall-clock second and the last frame's
// length.  Readers call GameClock::Get() and read the fields.
class GameClock {
public:
    // The real clock: the platform's high-resolution counter, the system time
    // and the calibration thread.
    GameClock();
    // A clock on the given counter (tests and headless runs); the calibration
    // thread only runs when `calibrate` is set.
    GameClock(GameClockCounter counter, int64_t startTime, bool calibrate);
    ~GameClock();
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    // The global clock, created on the first call.
    static GameClock* Get();
    // Stops and deletes the global clock (shut-down); a later Get() makes
    // a new one.
    static void DestroyInstance();
    // Makes `clock` the global clock, deleting the previous one.
    static void ReplaceInstance(std::unique_ptr<GameClock> clock);

    void Update();
    // Settles the time so far and sets the new rate; returns now.
    uint32_t SetTimeScale(double rate);
    // Ends the calibration thread; called once before the clock is deleted.
    void Stop();

    // What the calibration thread hands over: a measured frequency, taken at
    // the next update.  Zero, or a second one while one is pending, is
    // dropped.
    void OfferFrequency(uint64_t ticksPerSecond);

    uint32_t GetTimeScale() const { return timeScale_; }
    uint64_t GetFrequency() const { return frequency_; }

    static constexpr uint32_t kUnitTimeScale = 262144;  // 1.0 with 18 fraction bits
    static constexpr uint32_t kFoldMilliseconds = 3600000;

    uint32_t now = 0;
    uint32_t wallSeconds = 0;
    float frameSeconds = 0.0f;
    float frameSecondsCopy = 0.0f;

private:
    void CalibrationThread();

    GameClockCounter counter_;
    uint64_t frequency_ = 0;
    uint64_t base_ = 0;
    uint32_t unscaledTotal_ = 0;
    uint32_t foldedTime_ = 0;
    uint32_t timeScale_ = kUnitTimeScale;
    int64_t startTime_ = 0;
    uint64_t pendingFrequency_ = 0;
    bool pending_ = false;
    std::mutex lock_;
    platform::os::ManualResetEvent stopEvent_;
    platform::os::Thread calibration_;
};
