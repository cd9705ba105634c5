/*
 * Draws a progress bar into a recording canvas and checks how its value is clamped and how long
 * its filled strip gets, by counting quads per image. The fixture puts the style and the image
 * tiles into one container, so that the style can find the images by path. A test then changes the
 * style or the bar and renders into a fresh canvas, which keeps the counts of separate renders
 * apart.
 */
#include "ui/widgets/UIProgressbar.h"

#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/styles/UIProgressbarStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

size_t CountQuads(const RecordingCanvas& canvas, const std::string& image) {
    size_t count = 0;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        count += quad.image == image ? 1 : 0;
    }
    return count;
}

class UIProgressbarTest : public UITest {
protected:
    UIProgressbarTest() : bar(MakeUIRef<UIProgressbar>()), style(MakeUIRef<UIProgressbarStyle>()) {
        // One-pixel tiles, so the quads count the strip's body in pixels.
        trackTile = MakeImageStyle("track", 1, 10);
        barTile = MakeImageStyle("bar", 1, 10);
        // All three share the container before the paths are set, as "track" and "bar" are looked
        // up from the style's place in it.
        EXPECT_TRUE(root->AddChild(style.Get()));
        EXPECT_TRUE(root->AddChild(trackTile.Get()));
        EXPECT_TRUE(root->AddChild(barTile.Get()));
        EXPECT_TRUE(style->SetProperty("Background", u"track"));
        EXPECT_TRUE(style->SetProperty("Bar.Background", u"bar"));
        bar->SetSize(UIPoint(100, 10));
        bar->SetStyle(style.Get());
    }

    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIProgressbar> bar;
    UIRef<UIProgressbarStyle> style;
    UIRef<UIImageStyle> trackTile;
    UIRef<UIImageStyle> barTile;
};

TEST_F(UIProgressbarTest, ProgressIsClampedToZeroAndOne) {
    std::u16string out;
    ASSERT_TRUE(bar->SetProperty("Progress", u"1.5"));
    ASSERT_TRUE(bar->GetProperty("Progress", out));
    EXPECT_EQ(out, u"1.000");
    ASSERT_TRUE(bar->SetProperty("Progress", u"-1"));
    ASSERT_TRUE(bar->GetProperty("Progress", out));
    EXPECT_EQ(out, u"0.000");
    // Text that is no number is refused, while a number out of range is taken and clamped.
    EXPECT_FALSE(bar->SetProperty("Progress", u"half"));
}

TEST_F(UIProgressbarTest, TheBarGrowsInWholeStepsUpToTheTrack) {
    // The body is rounded up to whole steps and capped at the track: half of 100 is 50, which
    // takes seven steps of 8, so 56. At 1.0 thirteen steps would make 104, so the cap gives 100. A
    // step of 0 or below means no rounding.
    const struct {
        const char16_t* step;
        float progress;
        size_t body;
    } cases[] = {
        {u"8", 0.5f, 56}, {u"8", 1.0f, 100}, {u"0", 0.5f, 50}, {u"-3", 0.25f, 25}, {u"1", 0.0f, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(style->SetProperty("StepSize", c.step));
        bar->SetProgress(c.progress);
        RecordingCanvas canvas;
        bar->Render(canvas);
        EXPECT_EQ(CountQuads(canvas, "track"), 100u);
        EXPECT_EQ(CountQuads(canvas, "bar"), c.body) << c.progress;
        EXPECT_EQ(canvas.GetDrawCount(), 1);
    }
}

TEST_F(UIProgressbarTest, AnInvertedHorizontalBarAndABarWithoutStyleDrawNothing) {
    bar->SetProgress(0.5f);
    bar->SetBackgroundOpacity(1.0f);
    ASSERT_TRUE(style->SetProperty("Inverted", u"true"));
    RecordingCanvas inverted;
    bar->Render(inverted);
    EXPECT_TRUE(inverted.quads.empty());

    bar->SetStyle(nullptr);
    RecordingCanvas bare;
    bar->Render(bare);
    EXPECT_TRUE(bare.quads.empty());
}

TEST_F(UIProgressbarTest, AVerticalBarGrowsFromTheBottomUnlessInverted) {
    bar->SetSize(UIPoint(10, 100));
    ASSERT_TRUE(style->SetProperty("Layout", u"vertical"));
    // One pixel high instead of wide, so the quads now count the strip's height.
    UIRef<UIImageStyle> vbar = MakeImageStyle("vbar", 10, 1);
    ASSERT_TRUE(root->AddChild(vbar.Get()));
    ASSERT_TRUE(style->SetProperty("Bar.Background", u"vbar"));
    bar->SetProgress(0.25f);
    RecordingCanvas canvas;
    bar->Render(canvas);
    ASSERT_EQ(CountQuads(canvas, "vbar"), 25u);
    // Starts far below the bar, so the first matching quad replaces it. A quarter of 100 is 25
    // rows, and growth from the bottom puts the topmost at 100 - 25 = 75.
    float top = 1e9f;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        if (quad.image == "vbar") {
            top = std::min(top, quad.corners[0].y);
        }
    }
    EXPECT_EQ(top, 75.0f);
}

}  // namespace
