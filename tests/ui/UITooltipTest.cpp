/*
 * Checks the tooltip style alone and then as the manager draws it. The first fixture puts a font
 * and a tooltip under a plain container and measures or renders the tooltip directly onto a
 * recording canvas. The second builds a root page with one child covering it, hands the page to
 * the manager singleton and renders at chosen mouse positions. Both compare glyph quads, whose
 * positions follow from a fixed font with characters 10 wide and 16 high.
 */
#include "ui/styles/UITooltipStyle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "UIStyleTestKit.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/support/FakeTimer.h"
#include "ui/support/FixedFont.h"
#include "ui/support/UITestKit.h"
#include "ui/templates/UITemplate.h"

namespace {

using namespace uitest;

// The glyph quads of a canvas: (character, left, top).
std::vector<std::tuple<char16_t, float, float>> Glyphs(const RecordingCanvas& canvas) {
    std::vector<std::tuple<char16_t, float, float>> out;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        // Backgrounds are recorded as quads too, so they are told apart by image name. Corner 0 is
        // taken as the left top of the glyph.
        if (quad.image == "font") {
            out.emplace_back(FixedFont::CodeOf(quad), quad.corners[0].x, quad.corners[0].y);
        }
    }
    return out;
}

class UITooltipStyleTest : public UITest {
protected:
    UITooltipStyleTest() {
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor. The font joins the root before the tooltip looks up "fixed" by name.
        EXPECT_TRUE(root->AddChild(font.Get()));
        EXPECT_TRUE(root->AddChild(tip.Get()));
        EXPECT_TRUE(tip->SetProperty("TextStyle", u"fixed"));
    }

    FixedFont font;
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UITooltipStyle> tip = MakeUIRef<UITooltipStyle>();
};

TEST_F(UITooltipStyleTest, TheBoxIsTheTextOnOneLineOrWrappedPlusThePadding) {
    ASSERT_TRUE(tip->SetProperty("TextPadding", u"2,3,4,5"));
    // Eleven characters of 10 make 110. The padding adds 2 + 4 to the width and 3 + 5 to the
    // height.
    EXPECT_EQ(tip->GetTextSize(u"hello world"), UIPoint(110 + 6, 16 + 8));
    // The limit applies to the text without its padding, hence 60 + 6 below. "hello" takes 50 and
    // "hello world" 110, so the text breaks into two lines.
    ASSERT_TRUE(tip->SetProperty("MaxWidth", u"60"));
    const UIPoint wrapped = tip->GetTextSize(u"hello world");
    EXPECT_EQ(wrapped.y, 2 * 16 + 8);
    EXPECT_LE(wrapped.x, 60 + 6);
    // Without a text style the size is zero in both directions; the padding is not counted either.
    ASSERT_TRUE(tip->SetProperty("TextStyle", u""));
    EXPECT_EQ(tip->GetTextSize(u"hello world"), UIPoint(0, 0));
}

TEST_F(UITooltipStyleTest, MaxWidthReadsBackOnlyWhenItWraps) {
    const struct {
        const char16_t* text;
        bool set;
        int32_t stored;
        const char16_t* read;
    } cases[] = {
        {u"200", true, 200, u"200"},
        {u"-1", true, -1, u""},
        {u"0", true, 0, u""},
        {u"", false, -1, u""},
    };
    for (const auto& c : cases) {
        // Each case starts from 50, so a stored -1 must come from the call under test. Empty text
        // makes SetProperty return false and still resets the value to -1.
        ASSERT_TRUE(tip->SetProperty("MaxWidth", u"50"));
        EXPECT_EQ(tip->SetProperty("MaxWidth", c.text), c.set);
        EXPECT_EQ(tip->GetMaxWidth(), c.stored);
        std::u16string out;
        EXPECT_TRUE(tip->GetProperty("MaxWidth", out));
        EXPECT_EQ(out, c.read);
    }
}

TEST_F(UITooltipStyleTest, TheTextIsDrawnInsideItsPaddingOverTheGrid) {
    UIRef<UIGridStyle> grid = MakeUIRef<UIGridStyle>();
    grid->SetName("frame");
    UIRef<UIImageStyle> fill = MakeImageStyle("fill", 100, 100);
    ASSERT_TRUE(root->AddChild(grid.Get()));
    ASSERT_TRUE(root->AddChild(fill.Get()));
    ASSERT_TRUE(grid->SetProperty("Normal.Background", u"fill"));
    ASSERT_TRUE(tip->SetProperty("GridStyle", u"frame"));
    ASSERT_TRUE(tip->SetProperty("TextPadding", u"2,3,4,5"));
    ASSERT_TRUE(tip->SetProperty("TextColor", u"#ff8000"));

    RecordingCanvas canvas;
    tip->RenderText(canvas, u"hi", 0);
    // At least one background quad and the two glyphs.
    ASSERT_GE(canvas.quads.size(), 3u);
    // One cell the size of the box, clipped to it.
    EXPECT_EQ(canvas.quads[0].image, "fill");
    // The width is taken from the extremes of all corners, so it does not depend on their order.
    // Two characters and the padding give 20 + 6.
    float left = canvas.quads[0].corners[0].x;
    float right = left;
    for (const UIFloatPoint& corner : canvas.quads[0].corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
    }
    EXPECT_EQ(right - left, 20.0f + 6.0f);
    EXPECT_EQ(Glyphs(canvas), (std::vector<std::tuple<char16_t, float, float>>{
                                  {u'h', 2.0f, 3.0f}, {u'i', 12.0f, 3.0f}}));
    // The last quad is a glyph, because the text is drawn after the grid, so its color is the
    // TextColor.
    const UIColor orange = canvas.quads.back().color;
    EXPECT_EQ(std::make_tuple(orange.r, orange.g, orange.b), std::make_tuple(255, 128, 0));
    // A depth of zero means that the states pushed while drawing have been popped again.
    EXPECT_EQ(canvas.GetStateDepth(), 0u);

    // With no template set, RenderTemplate draws nothing and the template size is zero, even
    // though the text styles are in place.
    RecordingCanvas empty;
    tip->RenderTemplate(empty, 0);
    EXPECT_TRUE(empty.quads.empty());
    EXPECT_EQ(tip->GetTemplateSize(), UIPoint(0, 0));
}

TEST_F(UITooltipStyleTest, ATemplateTooltipShowsTheRecordAtItsIndex) {
    UIRef<UIDataSource> records = MakeUIRef<UIDataSource>();
    records->SetName("records");
    for (const char* name : {"ab", "cd"}) {
        UIRef<UIData> record = MakeUIRef<UIData>();
        record->SetName(name);
        ASSERT_TRUE(records->AddChild(record.Get()));
    }
    UIRef<UITemplate> card = MakeUIRef<UITemplate>();
    card->SetName("card");
    card->SetSize(40, 16);
    // $Name$ is replaced by the name of the current record, so the glyphs drawn tell which record
    // was used.
    card->SetTemplateText(u"<Text Size=40,16 Font=\"/fixed\">$Name$</Text>");
    ASSERT_TRUE(root->AddChild(records.Get()));
    ASSERT_TRUE(root->AddChild(card.Get()));
    ASSERT_TRUE(tip->SetProperty("DataSource", u"records"));
    ASSERT_TRUE(tip->SetProperty("Template", u"card"));
    EXPECT_EQ(tip->GetTemplateSize(), UIPoint(40, 16));

    // A new canvas for each call keeps the glyphs of earlier renders out of the result.
    const auto shown = [&] {
        RecordingCanvas canvas;
        tip->RenderTemplate(canvas, 0);
        std::u16string text;
        for (const auto& glyph : Glyphs(canvas)) {
            text += std::get<0>(glyph);
        }
        return text;
    };
    EXPECT_EQ(shown(), u"ab");
    tip->SetItemIndex(1);
    EXPECT_EQ(shown(), u"cd");
    // There are two records, so index 5 is past the end and no text is drawn.
    tip->SetItemIndex(5);
    EXPECT_EQ(shown(), u"");
}

// The manager draws the tooltip of the widget under the mouse, kept on the
// root page.
class UIManagerTooltipTest : public UITest {
protected:
    UIManagerTooltipTest() {
        page->SetRect(UIRect(0, 0, 800, 600));
        tip->SetName("Tip");
        EXPECT_TRUE(page->AddChild(font.Get()));
        EXPECT_TRUE(page->AddChild(tip.Get()));
        EXPECT_TRUE(tip->SetProperty("TextStyle", u"fixed"));
        child->SetName("child");
        // The child covers the whole page, so it is the widget under the mouse at every position
        // used in the tests.
        child->SetRect(UIRect(0, 0, 800, 600));
        EXPECT_TRUE(page->AddChild(child.Get()));
        EXPECT_TRUE(child->SetProperty("Tooltip", u"hello"));
        Manager().SetRootPage(page.Get());
    }
    // The manager is a singleton that outlives the fixture, so it has to let go of the page before
    // the members are destroyed.
    ~UIManagerTooltipTest() override { Manager().SetRootPage(nullptr); }
    static UIManager& Manager() { return *UIManager::GetInstance(); }
    std::vector<std::tuple<char16_t, float, float>> DrawAt(UIPoint mouse) {
        // The mouse position must be set before Render, which places the tooltip by it.
        Manager().SetLastMouseCoord(mouse);
        RecordingCanvas canvas;
        Manager().Render(canvas);
        return Glyphs(canvas);
    }

    FakeTimer timer;
    FixedFont font;
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<TestWidget> child = MakeUIRef<TestWidget>();
    UIRef<UITooltipStyle> tip = MakeUIRef<UITooltipStyle>();
};

TEST_F(UIManagerTooltipTest, ATextWithoutItsOwnStyleTakesTheNearestAncestors) {
    // The child has a tooltip text but no style on itself or its page, so nothing is drawn.
    // Setting the style on the page alone is enough to show the five letters of "hello" at the
    // mouse.
    EXPECT_TRUE(DrawAt(UIPoint(100, 100)).empty());
    ASSERT_TRUE(page->SetProperty("TooltipStyle", u"/Tip"));
    const auto glyphs = DrawAt(UIPoint(100, 100));
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs.front(), std::make_tuple(u'h', 100.0f, 100.0f));
}

TEST_F(UIManagerTooltipTest, TheBoxStaysOnTheRootPage) {
    ASSERT_TRUE(child->SetProperty("TooltipStyle", u"/Tip"));
    // 50 wide: at the right edge it ends at 800.
    auto glyphs = DrawAt(UIPoint(790, 100));
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs.front(), std::make_tuple(u'h', 750.0f, 100.0f));
    // The fifth letter starts 4 * 10 after 750.
    EXPECT_EQ(std::get<1>(glyphs.back()), 790.0f);
    // 16 high: at the bottom it goes above the mouse.
    glyphs = DrawAt(UIPoint(100, 590));
    ASSERT_FALSE(glyphs.empty());
    // The box is flipped above the mouse, not just pushed up to the edge: 590 - 16 is 574, while
    // pushing it up would give 584.
    EXPECT_EQ(glyphs.front(), std::make_tuple(u'h', 100.0f, 574.0f));
}

TEST_F(UIManagerTooltipTest, NothingShowsUntilTheDelayHasRunOut) {
    ASSERT_TRUE(child->SetProperty("TooltipStyle", u"/Tip"));
    Manager().SetTooltipDelay(10);
    Manager().SetRootPage(page.Get());
    EXPECT_TRUE(DrawAt(UIPoint(100, 100)).empty());
    // Advancing the fake timer is followed by Update before drawing again, so the manager can take
    // in the time that has passed.
    timer.Advance(1000);
    Manager().Update();
    EXPECT_EQ(DrawAt(UIPoint(100, 100)).size(), 5u);
    // An inactive cursor hides the tooltip even after its delay has run out. It is switched on
    // again below because the manager is shared with later tests.
    Manager().SetMouseCursorActive(false);
    EXPECT_TRUE(DrawAt(UIPoint(100, 100)).empty());
    Manager().SetMouseCursorActive(true);
}

}  // namespace
