/*
 * The tests run GameClock on a counter moved by hand, so milliseconds, frame seconds and wall
 * seconds come out as exact, repeatable figures. Time moves in two steps: the test advances the
 * counter, then Update turns the new ticks into clock time. Scale and frequency changes are made
 * between such steps to show that time already counted stays as it was. The last test uses the
 * shared real clock instead.
 */
#include "core/GameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace game_clock_test_detail {

// A counter the test moves by hand: 1,000,000 ticks a second.
struct ManualCounter {
    // Starts away from zero, so the clock has to count from its first reading and not from tick 0.
    uint64_t ticks = 5000000;
    GameClockCounter Counter() {
        // The function holds a pointer to this object, so the counter must outlive the clock. The
        // tests declare it first, which destroys it last.
        return GameClockCounter{[this] { return ticks; }, 1000000};
    }
    void AdvanceMs(double ms) { ticks += static_cast<uint64_t>(ms * 1000.0); }
};

}  // namespace game_clock_test_detail

using game_clock_test_detail::ManualCounter;

TEST(GameClock, ElapsedTimeFrameSecondsAndWallSeconds) {
    ManualCounter counter;
    GameClock clock(counter.Counter(), 1000, false);
    EXPECT_EQ(clock.wallSeconds, 1000u);
    counter.AdvanceMs(1500);
    clock.Update();  // first update: now was 0, frame seconds stay 0
    EXPECT_EQ(clock.now, 1500u);
    EXPECT_EQ(clock.frameSeconds, 0.0f);
    counter.AdvanceMs(1500);
    clock.Update();
    EXPECT_EQ(clock.now, 3000u);
    EXPECT_FLOAT_EQ(clock.frameSeconds, 1.5f);
    EXPECT_EQ(clock.frameSecondsCopy, clock.frameSeconds);
    EXPECT_EQ(clock.wallSeconds, 1003u);
}

TEST(GameClock, SubMillisecondRemaindersCarryOver) {
    ManualCounter counter;
    GameClock clock(counter.Counter(), 0, false);
    for (int i = 0; i < 100; ++i) {
        // Half a millisecond is 500 ticks, below the clock's unit. If Update dropped the
        // remainder, now would still be 0 after the loop instead of 50.
        counter.AdvanceMs(0.5);
        clock.Update();
    }
    EXPECT_EQ(clock.now, 50u);
}

TEST(GameClock, TimeScaleAppliesOnlyToLaterTime) {
    ManualCounter counter;
    GameClock clock(counter.Counter(), 0, false);
    counter.AdvanceMs(10000);
    // No Update came before: SetTimeScale itself brings now up to 10000 at the old scale and
    // returns it. The next 2000 ms then count half, giving 11000 and a frame of one second.
    EXPECT_EQ(clock.SetTimeScale(0.5), 10000u);
    EXPECT_EQ(clock.GetTimeScale(), 131072u);
    counter.AdvanceMs(2000);
    clock.Update();
    EXPECT_EQ(clock.now, 11000u);
    EXPECT_FLOAT_EQ(clock.frameSeconds, 1.0f);

    // The scale is a whole number with 262144 for normal speed, so 2.5 becomes 655360. Negative
    // rates end at 0 and too large ones at the highest 32-bit value.
    const std::pair<double, uint32_t> scales[] = {{1.0000001, 262144}, {1.0, 262144},
                                                  {2.5, 655360},       {0.0, 0},
                                                  {-3.0, 0},           {1e12, 0xFFFFFFFFu}};
    for (const auto& [rate, expected] : scales) {
        clock.SetTimeScale(rate);
        EXPECT_EQ(clock.GetTimeScale(), expected) << rate;
    }
    clock.SetTimeScale(std::nan(""));
    EXPECT_EQ(clock.GetTimeScale(), 0xFFFFFFFFu);  // not a number: unchanged
}

TEST(GameClock, FoldsAfterAnHourWithoutAJump) {
    ManualCounter counter;
    GameClock clock(counter.Counter(), 0, false);
    clock.SetTimeScale(1.5);
    uint32_t previous = 0;
    // Thirty steps of 100 s at scale 1.5 give 4,500,000 ms, which crosses the hour. Checking the
    // steps one by one shows the exact place of a jump.
    for (int i = 0; i < 30; ++i) {
        counter.AdvanceMs(100000);
        clock.Update();
        EXPECT_EQ(clock.now - previous, 150000u) << i;
        previous = clock.now;
    }
    EXPECT_EQ(clock.now, 4500000u);
}

TEST(GameClock, NewFrequencyChangesTheRateNotThePast) {
    ManualCounter counter;
    GameClock clock(counter.Counter(), 0, false);
    counter.AdvanceMs(1000);
    clock.Update();
    // An offered frequency waits for the next Update. The 1,000,000 ticks after it count as 500
    // ms, while the first second stays 1000 ms, hence 1500.
    clock.OfferFrequency(2000000);  // the counter really runs twice as fast
    clock.OfferFrequency(3000000);  // dropped while one is pending
    clock.OfferFrequency(0);
    counter.AdvanceMs(1000);  // 1,000,000 ticks: half a second now
    clock.Update();
    EXPECT_EQ(clock.GetFrequency(), 2000000u);
    EXPECT_EQ(clock.now, 1500u);
}

TEST(GameClock, WithoutACounterNothingMoves) {
    GameClock clock(GameClockCounter{}, 77, false);
    clock.Update();
    EXPECT_EQ(clock.now, 0u);
    EXPECT_EQ(clock.wallSeconds, 77u);
}

TEST(GameClock, RealClockRunsAndStops) {
    // Drops an instance that an earlier user may have left, so that Get builds a new one.
    GameClock::DestroyInstance();
    GameClock* clock = GameClock::Get();
    EXPECT_EQ(GameClock::Get(), clock);
    clock->Update();
    EXPECT_GT(clock->wallSeconds, 1600000000u);
    GameClock::DestroyInstance();  // joins the calibration thread promptly
}
