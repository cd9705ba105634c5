/*
 * Checks the status overlay's three bars through the live HUD window: a test sets a maximum and a
 * value, then reads back the text, the unclamped fraction and the share the bar draws. The same
 * numbers are also reached from the other end, by changing the player avatar, whose notices update
 * the overlay. A bar keeps its maximum and value between calls, so a result depends on the calls
 * before it. The grid test at the end needs no overlay and checks how a point maps to a cell of a
 * bare grid.
 */
#include "knclient/hud/status/HUDStatusOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/GridCellAtPoint.h"
#include "knclient/hud/views/HUDView.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDStatusOverlayTest : public HUDFixture {
protected:
    // The avatar record has to be there before a test calls MakePlayer or creates an "avatar" by
    // name.
    HUDStatusOverlayTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
    }
    HUDStatusOverlay* Status() const {
        return hud->GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    }
    // Gives "(none)" when the bar has no text widget, so a missing widget can't be taken for the
    // empty text of a bar that was given no number yet.
    std::u16string Text(int32_t bar) const {
        UIText* text = Status()->GetTextWidget(bar);
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    // A missing bar gives -1, which can't be mistaken for a drawn share, since those are clamped
    // to 0 to 1.
    float Drawn(int32_t bar) const {
        UIProgressbar* widget = Status()->GetBarWidget(bar);
        return widget != nullptr ? widget->GetProgress() : -1.0f;
    }
};

TEST_F(HUDStatusOverlayTest, AttachFindsTheSixWidgetsAndShowsThePage) {
    HUDStatusOverlay* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetWidget(), nullptr);
    for (int32_t bar = 0; bar < HUDStatusOverlay::kBars; ++bar) {
        EXPECT_NE(status->GetBarWidget(bar), nullptr) << bar;
        EXPECT_NE(status->GetTextWidget(bar), nullptr) << bar;
    }
    EXPECT_TRUE(status->GetWidget()->IsVisible());
    EXPECT_FLOAT_EQ(status->GetNormalOpacity(), 0.6f);
    EXPECT_FLOAT_EQ(status->GetHoverOpacity(), 0.85f);
    EXPECT_TRUE(status->HasFlag(HUDWindow::kWholeScreenBounds));
    EXPECT_TRUE(status->HasFlag(HUDWindow::kKeepPlacementOnShow));
}

TEST_F(HUDStatusOverlayTest, ValuesAndMaximaDrawFractionAndText) {
    struct Case {
        int32_t bar;
        int32_t maximum;
        int32_t value;
        const char16_t* text;
        float fraction;  // unclamped
        float drawn;     // what the bar draws
    };
    // The fraction is value / maximum: 250/200 gives 1.25 and -8/80 gives -0.1, while the bar
    // draws them as 1 and 0. The text keeps the raw numbers. With a maximum of 0 the fraction is 0
    // instead of a division by zero.
    const Case cases[] = {
        {HUDStatusOverlay::kHealth, 0, 12, u"12/0", 0.0f, 0.0f},
        {HUDStatusOverlay::kHealth, 200, 250, u"250/200", 1.25f, 1.0f},
        {HUDStatusOverlay::kStamina, 100, 50, u"50/100", 0.5f, 0.5f},
        {HUDStatusOverlay::kArmor, 80, -8, u"-8/80", -0.1f, 0.0f},
    };
    HUDStatusOverlay* status = Status();
    // The cases share one overlay, so the second health case starts from the 12/0 of the first;
    // both numbers are set before anything is read.
    for (const Case& c : cases) {
        status->SetMaximum(c.bar, c.maximum);
        status->SetValue(c.bar, c.value);
        EXPECT_EQ(Text(c.bar), c.text) << c.value;
        EXPECT_FLOAT_EQ(status->GetFraction(c.bar), c.fraction) << c.value;
        EXPECT_FLOAT_EQ(Drawn(c.bar), c.drawn) << c.value;
    }
    // A new maximum alone redraws with the kept value.
    status->SetValue(HUDStatusOverlay::kArmor, 40);
    status->SetMaximum(HUDStatusOverlay::kArmor, 80);
    EXPECT_EQ(Text(HUDStatusOverlay::kArmor), u"40/80");
    EXPECT_FLOAT_EQ(Drawn(HUDStatusOverlay::kArmor), 0.5f);
}

TEST_F(HUDStatusOverlayTest, ABarOutsideTheThreeIsLoggedAndChangesNothing) {
    HUDStatusOverlay* status = Status();
    status->SetMaximum(HUDStatusOverlay::kHealth, 100);
    status->SetValue(HUDStatusOverlay::kHealth, 30);
    // Taken first so that the check below counts a difference; matching lines logged earlier don't
    // matter.
    const int before = logs.log->CountContaining("is not 0 to 2");
    for (const int32_t bar : {-1, 3, 1000}) {
        status->SetValue(bar, 7);
        status->SetMaximum(bar, 9);
        EXPECT_EQ(status->GetValue(bar), 0);
    }
    // Three wrong bars times two setters make six lines; the reads through GetValue add none.
    EXPECT_EQ(logs.log->CountContaining("is not 0 to 2"), before + 6);
    EXPECT_EQ(Text(HUDStatusOverlay::kHealth), u"30/100");
    EXPECT_EQ(Text(HUDStatusOverlay::kStamina), u"");
}

TEST_F(HUDStatusOverlayTest, DetachDropsTheWidgetsAndTheMaxima) {
    HUDStatusOverlay* status = Status();
    // Fetched before the detach, because afterwards the overlay no longer hands its widgets out.
    UIText* text = status->GetTextWidget(HUDStatusOverlay::kHealth);
    status->SetMaximum(HUDStatusOverlay::kHealth, 100);
    status->SetValue(HUDStatusOverlay::kHealth, 70);
    status->DetachWidget();
    EXPECT_EQ(status->GetMaximum(HUDStatusOverlay::kHealth), 0);
    EXPECT_EQ(status->GetBarWidget(HUDStatusOverlay::kHealth), nullptr);
    // With the widgets gone the new value can't be drawn, so the old text stays at 70/100. The
    // fraction is 0 because the maximum went back to 0.
    status->SetValue(HUDStatusOverlay::kHealth, 20);
    EXPECT_EQ(text->GetLocalText(), u"70/100");
    EXPECT_FLOAT_EQ(status->GetFraction(HUDStatusOverlay::kHealth), 0.0f);
}

TEST_F(HUDStatusOverlayTest, ThePlayersNoticesMoveTheBarsTruncated) {
    Avatar* player = MakePlayer(10);
    HUDStatusOverlay* status = Status();
    // Becoming the player refreshed every bar from the avatar.
    EXPECT_EQ(status->GetMaximum(HUDStatusOverlay::kHealth),
              static_cast<int32_t>(player->GetMaxHealth()));
    EXPECT_EQ(status->GetMaximum(HUDStatusOverlay::kStamina),
              static_cast<int32_t>(player->GetMaxStamina()));

    player->SetMaxHealth(150.0f);
    EXPECT_EQ(status->GetMaximum(HUDStatusOverlay::kHealth), 150);
    // Decimals are dropped, not rounded: 99.9 shows as 99, and the stamina of 57.9 below as 57.
    // The overlay is up to date as soon as the setter returns, with no frame step between.
    player->SetHealth(99.9f);
    EXPECT_EQ(status->GetValue(HUDStatusOverlay::kHealth), 99);
    EXPECT_EQ(Text(HUDStatusOverlay::kHealth), u"99/150");
    player->SetMaxStamina(80.0f);
    player->SetStamina(57.9f);
    EXPECT_EQ(status->GetMaximum(HUDStatusOverlay::kStamina), 80);
    EXPECT_EQ(status->GetValue(HUDStatusOverlay::kStamina), 57);

    // Another soldier's health moves nothing.
    auto* other = static_cast<Avatar*>(objects.Create("avatar", 11));
    ASSERT_NE(other, nullptr);
    other->SetHealth(5.0f);
    EXPECT_EQ(status->GetValue(HUDStatusOverlay::kHealth), 99);
}

TEST(GridCellAtPointTest, CellsTruncateAndClampWithinHalfACell) {
    UIRef<UIGrid> grid = MakeUIRef<UIGrid>();
    grid->SetCellSize(UIPoint(24, 24));
    grid->SetCellCount(UIPoint(6, 2));
    grid->SetSize(UIPoint(144, 48));
    struct Case {
        UIPoint point;
        bool hit;
        UIPoint cell;
    };
    // The margin is half a cell, 12: x from -12 to 156 hits and is clamped to columns 0 to 5,
    // while -13 and 157 miss. Below the grid, y 60 still gives row 1 and 61 misses. Column 2
    // starts at 47, one before 2 * 24 = 48.
    const Case cases[] = {
        {{46, 0}, true, {1, 0}},   {{47, 0}, true, {2, 0}},   {{-12, 5}, true, {0, 0}},
        {{-13, 5}, false, {9, 9}}, {{156, 47}, true, {5, 1}}, {{157, 10}, false, {9, 9}},
        {{10, 60}, true, {0, 1}},  {{10, 61}, false, {9, 9}},
    };
    for (const Case& c : cases) {
        // Starts as a cell outside the grid, so a miss that wrote to it would show.
        UIPoint cell(9, 9);
        EXPECT_EQ(GridCellAtPoint(grid.Get(), c.point, cell), c.hit)
            << c.point.x << "," << c.point.y;
        EXPECT_EQ(cell.x, c.cell.x) << c.point.x;
        EXPECT_EQ(cell.y, c.cell.y) << c.point.y;
        // The HUDView function must agree on hit or miss; its cell isn't compared.
        UIPoint alias(9, 9);
        EXPECT_EQ(HUDView::GetGridCellAtPoint(grid.Get(), c.point, alias), c.hit);
    }
    // Cells of no size never hit (and never divide by zero).
    grid->SetCellSize(UIPoint(0, 24));
    UIPoint cell(9, 9);
    EXPECT_FALSE(GridCellAtPoint(grid.Get(), UIPoint(5, 5), cell));
    EXPECT_FALSE(GridCellAtPoint(nullptr, UIPoint(5, 5), cell));
    EXPECT_EQ(cell.x, 9);
}

}  // namespace
}  // namespace hudtest
