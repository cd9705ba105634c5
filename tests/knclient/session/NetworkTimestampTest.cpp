#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/session/NetworkTimestamp.h"

namespace {

TEST(WrappingTicksTest, TenBitsAtThirtyAStepWrapAfterAboutThirtyFourSeconds) {
    GameClock::Get()->now = 5000;
    WrappingTicks ticks(10, 30);
    ticks.Start();
    struct Case {
        uint32_t elapsed, read;
    };
    const Case cases[] = {{0, 0},        {33, 0},    {34, 1},   {1000, 30},
                          {34120, 1023}, {34140, 0}, {68300, 1}};
    for (const Case& c : cases) {
        GameClock::Get()->now = 5000 + c.elapsed;
        EXPECT_EQ(ticks.Read(), c.read) << c.elapsed;
    }
    // The game clock itself wraps: the difference stays right.
    GameClock::Get()->now = 0xFFFFFFF0u;
    ticks.Start();
    GameClock::Get()->now = 0xFFFFFFF0u + 1000u;
    EXPECT_EQ(ticks.Read(), 30u);
    GameClock::Get()->now = 0;
}

}  // namespace
