/*
 * Checks the overhead map's respawn countdown: when its window and pages show, and how the
 * remaining time falls. The fixture takes the progress window from the map, and the tests put the
 * map into the respawn wait, call Update with chosen times and read back the remaining time and
 * the bar. ShowRespawnDisplay alone leaves the window hidden in release mode; ShowRespawnChoice
 * after it starts the visible countdown. A last test runs a window that has no page.
 */
#include "knclient/hud/map/OverheadMapRespawn.h"

#include <gtest/gtest.h>

#include "core/math/Vector3d.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIProgressbar.h"

namespace {

class OverheadMapRespawnProgressTest : public hudtest::HUDFixture {
protected:
    // Both pointers stay null if the HUD or map is missing; Page and Bar dereference progress, so
    // tests assert it first.
    OverheadMapRespawnProgressTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        progress = map != nullptr ? map->GetRespawnProgress() : nullptr;
    }
    UIPage* Page(const char* path) const {
        return static_cast<UIPage*>(
            progress->GetWidget()->GetObjectFromPathTyped(path, UITypeId::Page));
    }
    UIProgressbar* Bar() const {
        return static_cast<UIProgressbar*>(progress->GetWidget()->GetObjectFromPathTyped(
            "RespawnCountdown.RespawnProgress", UITypeId::Progressbar));
    }
    // The map opens for the respawn wait with a delay, as after a death.
    void Wait(uint32_t delay) {
        (void)map->SetVisible(true);
        map->ShowRespawnDisplay(Vector3d(), 1, delay);
        map->ShowRespawnChoice(1, delay);
    }
    OverheadMapUI* map = nullptr;
    OverheadMapRespawnProgress* progress = nullptr;
};

TEST_F(OverheadMapRespawnProgressTest, TheCountdownShowsOnlyWhileWaitingAndFallsToZero) {
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->GetWidget(), nullptr);
    ASSERT_NE(Bar(), nullptr);
    (void)map->SetVisible(true);
    map->ShowRespawnDisplay(Vector3d(), 1, 4000);
    EXPECT_TRUE(progress->IsReleaseMode());
    EXPECT_FALSE(progress->GetWidget()->IsVisible());
    EXPECT_FALSE(Page("Release")->IsVisible());

    map->ShowRespawnChoice(1, 4000);
    EXPECT_FALSE(progress->IsReleaseMode());
    ASSERT_TRUE(progress->GetWidget()->IsVisible());
    EXPECT_TRUE(Page("RespawnCountdown")->IsVisible());
    EXPECT_FALSE(Page("Release")->IsVisible());

    // The first update after showing only stamps the time.
    progress->Update(10000);
    EXPECT_EQ(progress->GetRespawnRemaining(), 4000u);
    // Counted from the stamp at 10000 with a total of 4000: at 11000, 3000 of 4000 is left, or
    // 0.75. At 20000 the elapsed time exceeds the total, and the unsigned remainder must stay at 0
    // instead of wrapping.
    const struct {
        uint32_t now;
        float fraction;
    } steps[] = {{11000, 0.75f}, {13000, 0.25f}, {14000, 0.0f}, {20000, 0.0f}};
    for (const auto& step : steps) {
        progress->Update(step.now);
        EXPECT_FLOAT_EQ(Bar()->GetProgress(), step.fraction) << step.now;
    }
    EXPECT_EQ(progress->GetRespawnRemaining(), 0u);

    // Alive again: the map leaves the wait and the countdown hides.
    map->LeaveRespawnMode();
    EXPECT_FALSE(progress->GetWidget()->IsVisible());
}

TEST_F(OverheadMapRespawnProgressTest, ATotalOfZeroKeepsTheBarAtZeroAndTheCountdownHidden) {
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(Bar(), nullptr);
    Wait(0);
    EXPECT_FALSE(Page("RespawnCountdown")->IsVisible());
    progress->Update(500);
    progress->Update(900);
    // With a total of 0 there is no share to compute, so the fraction has to read 0.
    EXPECT_FLOAT_EQ(progress->GetFraction(), 0.0f);
    EXPECT_FLOAT_EQ(Bar()->GetProgress(), 0.0f);
}

TEST(OverheadMapRespawnProgressAloneTest, WithoutItsPageTheWindowStillCounts) {
    OverheadMapRespawnProgress progress;
    EXPECT_FALSE(progress.AttachWidget(nullptr));
    progress.SetRespawnTotal(1000);
    progress.SetRespawnRemaining(1000);
    progress.SetReleaseMode(false);
    progress.Update(5);
    progress.Update(505);
    // Not shown: the countdown holds.
    EXPECT_EQ(progress.GetRespawnRemaining(), 1000u);
    EXPECT_FLOAT_EQ(progress.GetFraction(), 1.0f);
    // The stamp moves even though nothing is counted, so the 500 spent hidden is not charged by a
    // later update.
    EXPECT_EQ(progress.GetLastUpdate(), 505u);
}

}  // namespace
