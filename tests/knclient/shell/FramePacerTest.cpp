/*
 * Runs FramePacer on a scripted clock and compares the exact sleeps it asks for.
 */
#include "knclient/shell/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scripted clock in microseconds; each sleep moves it by what was asked
// plus the case's oversleep.
struct PacedRun {
    uint64_t now = 0;
    uint64_t oversleep = 0;
    std::vector<uint64_t> sleeps;
    // Both callbacks hold this, so a PacedRun must stay where it was built; a copy would go on
    // moving the first one's clock.
    FramePacer pacer{[this] { return now; },
                     [this](uint64_t microseconds) {
                         sleeps.push_back(microseconds);
                         now += microseconds + oversleep;
                     }};
};

TEST(FramePacerTest, SleepsOutTheRestOfEachPeriodWithoutMakingUpLateFrames) {
    struct Case {
        const char* name;
        uint32_t cap;
        uint64_t oversleep;
        std::vector<uint64_t> stepMicroseconds;  // the work of each frame
        std::vector<uint64_t> sleeps;
    };
    // Take the oversleep row: a cap of 50 gives a period of 20000. The first step sets the beat at
    // 5000, the second ends at 10000 and sleeps 15000 to reach 25000, but wakes at 26000. The
    // third ends at 31000 and sleeps 14000 to reach 45000.
    const Case cases[] = {
        {"no cap never sleeps", 0, 0, {1000, 1000, 1000}, {}},
        {"the first step only sets the beat", 100, 0, {3000}, {}},
        {"short frames sleep the rest", 100, 0, {3000, 3000, 9000}, {7000, 1000}},
        {"a late frame sleeps nothing and starts a new beat", 100, 0, {1000, 25000, 2000}, {8000}},
        {"an oversleep is taken off the next period", 50, 1000, {5000, 5000, 5000}, {15000, 14000}},
        {"a cap above a million a second has no period", 2000000, 0, {10, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacedRun run;
        run.oversleep = c.oversleep;
        run.pacer.SetFrameCap(c.cap);
        for (uint64_t work : c.stepMicroseconds) {
            run.now += work;
            run.pacer.WaitForNextFrame();
        }
        EXPECT_EQ(run.sleeps, c.sleeps);
    }
}

// The beat restarts at 50000, so with a period of 100000 and 1000 of work the sleep is 99000.
// Counted from the old beat at 0 it would be 49000 or less.
TEST(FramePacerTest, ChangingTheCapStartsANewBeat) {
    PacedRun run;
    run.pacer.SetFrameCap(100);
    run.pacer.WaitForNextFrame();
    run.now += 50000;
    run.pacer.SetFrameCap(10);
    run.pacer.WaitForNextFrame();  // sets the new beat
    run.now += 1000;
    run.pacer.WaitForNextFrame();
    EXPECT_EQ(run.sleeps, (std::vector<uint64_t>{99000}));
    EXPECT_EQ(run.pacer.GetFrameCap(), 10u);
}

}  // namespace
