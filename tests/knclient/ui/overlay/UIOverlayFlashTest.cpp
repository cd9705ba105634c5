/*
 * Checks the flash values, colours and scales that run through a list of keyframes as the game
 * clock advances. A keyframe holds the time taken to reach it from the one before and the value it
 * ends on, so a time of 0 is a jump. SetFlash also takes the number of loops, with 0 for endless.
 * The clock's counter stands still, so time moves only when a test calls At.
 */
#include "knclient/ui/overlay/UIOverlayFlashValue.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameClock.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class UIOverlayFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        At(10000);
    }
    void TearDown() override { GameClock::DestroyInstance(); }
    static void At(uint32_t ms) { GameClock::Get()->now = ms; }
};

TEST_F(UIOverlayFlashTest, ABlinkShowsEachColourForHalfTheCycleForeverAndRestsOnTheLast) {
    UIOverlayFlashColor color;
    // The cycle is 1000 ms: red is held to 500, then a jump to blue, which is held to the end.
    const UIOverlayFlashColor::Keyframe keys[4] = {
        {0, kRed}, {500, kRed}, {0, kBlue}, {500, kBlue}};
    color.SetFlash(keys, 4, 0);
    for (uint32_t cycle : {0u, 1u, 57u}) {
        At(10000 + cycle * 1000 + 250);
        EXPECT_EQ(color.GetValue(), kRed) << cycle;
        At(10000 + cycle * 1000 + 750);
        EXPECT_EQ(color.GetValue(), kBlue) << cycle;
    }
    EXPECT_TRUE(color.IsAnimating());
    color.Stop();
    // 250 ms into a cycle would show red if the flash still ran; a stopped one keeps its last
    // keyframe.
    At(10000 + 250);
    EXPECT_EQ(color.GetValue(), kBlue);
}

TEST_F(UIOverlayFlashTest, APulseOfTwoLoopsRestsOnItsBase) {
    constexpr uint32_t kBase = 0xFF000000u;
    constexpr uint32_t kPeak = 0xFFC8C8C8u;
    UIOverlayFlashColor color;
    const UIOverlayFlashColor::Keyframe keys[3] = {{0, kBase}, {300, kPeak}, {300, kBase}};
    color.SetFlash(keys, 3, 2);
    At(10000 + 300);
    EXPECT_EQ(color.GetValue(), kPeak);
    // One cycle is 600 ms, so 900 is 300 ms into the second, and the flash ends at 1200.
    At(10000 + 900);
    EXPECT_EQ(color.GetValue(), kPeak);  // the second cycle
    At(10000 + 1200);
    EXPECT_EQ(color.GetValue(), kBase);
    EXPECT_FALSE(color.IsAnimating());
    At(10000 + 1500);
    EXPECT_EQ(color.GetValue(), kBase);
}

TEST_F(UIOverlayFlashTest, AHalfWayFadeDividesEachChannel) {
    UIOverlayFlashColor color;
    // 255 * 500 / 1000 is 127.5, cut to 127 or 0x7F. Alpha is 0xFF at both ends and stays so.
    EXPECT_EQ(color.LerpTimed(0xFF000000u, 0xFFFFFFFFu, 500, 1000), 0xFF7F7F7Fu);
    EXPECT_EQ(color.LerpTimed(0x10203040u, 0x90A0B0C0u, 0, 1000), 0x10203040u);
    // A duration of 0 gives the target at once, with no division by it.
    EXPECT_EQ(color.LerpTimed(0x10203040u, 0x90A0B0C0u, 7, 0), 0x90A0B0C0u);
    // A long fade does not overflow its products.
    EXPECT_EQ(color.LerpTimed(0x00000000u, 0xFFFFFFFFu, 1 << 29, 1 << 30), 0x7F7F7F7Fu);
}

TEST_F(UIOverlayFlashTest, ReissuingTheSameFlashMidCycleDoesNotJump) {
    UIOverlayFlashColor color;
    const UIOverlayFlashColor::Keyframe keys[3] = {
        {0, 0xFF000000u}, {1000, 0xFFFFFFFFu}, {1000, 0xFF000000u}};
    color.SetFlash(keys, 3, 0);
    At(10000 + 500);
    const uint32_t before = color.GetValue();
    // An identical list keeps the first start time. A restart would drop the value from mid-fade
    // back to black, which would show whenever a caller sets the same flash again.
    color.SetFlash(keys, 3, 0);
    EXPECT_EQ(color.GetValue(), before);
    // Other keyframes restart it.
    const UIOverlayFlashColor::Keyframe other[2] = {{0, kRed}, {1000, kBlue}};
    color.SetFlash(other, 2, 0);
    EXPECT_EQ(color.GetValue(), kRed);
}

TEST_F(UIOverlayFlashTest, AScaleNeverReachesZero) {
    UIOverlayFlashScale scale;
    const UIOverlayFlashScale::Keyframe keys[3] = {{0, 1.0f}, {100, 0.0f}, {100, 1.0f}};
    scale.SetFlash(keys, 3, 0);
    At(10000 + 100);
    EXPECT_EQ(scale.GetValue(), UIOverlayFlashScale::kFloor);
    // Negative zero counts as positive, while a tiny negative value goes to the negative floor and
    // so keeps its mirroring. A scale of exactly 0 would leave a transform without an inverse.
    scale.SetValue(-0.0f);
    EXPECT_EQ(scale.GetValue(), UIOverlayFlashScale::kFloor);
    scale.SetValue(-1e-9f);
    EXPECT_EQ(scale.GetValue(), -UIOverlayFlashScale::kFloor);
}

TEST_F(UIOverlayFlashTest, AnEmptyListAndAZeroCycleStartNothing) {
    UIOverlayFlashColor color(kRed);
    color.SetFlash(nullptr, 0, 0);
    EXPECT_FALSE(color.IsAnimating());
    const UIOverlayFlashColor::Keyframe jump[1] = {{0, kBlue}};
    // With no duration there is no cycle to run, so the keyframe's value is simply taken over.
    color.SetFlash(jump, 1, 0);
    EXPECT_FALSE(color.IsAnimating());
    EXPECT_EQ(color.GetValue(), kBlue);
}

}  // namespace
