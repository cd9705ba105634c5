#include <gtest/gtest.h>

#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UITextRenderTest : public UITest {
protected:
    // Lays the text out and draws its lines at (0, 0) in a box of the width.
    void Draw(std::u16string_view text, int32_t wrap, int32_t boxWidth, int32_t alignment,
              int32_t maxLines = 0, bool lastLine = false, const UIShadowStyle* shadow = nullptr) {
        UILineStarts starts;
        UILineWidths widths;
        UILineTagStates states;
        UIPoint size;
        font->LayoutText(text, wrap, size, &starts, &widths, false, true, &states);
        font->DrawLines(alignment, text, starts, widths, canvas, UIPoint(0, 0),
                        UIPoint(boxWidth, 200), shadow, maxLines, lastLine, &states);
    }
    float FirstX() const { return canvas.quads.empty() ? -1.0f : canvas.quads[0].corners[0].x; }

    FixedFont font;
    RecordingCanvas canvas;
};

TEST_F(UITextRenderTest, AlignsLinesInTheBox) {
    struct Case {
        std::u16string text;
        int32_t alignment;
        float x;
    };
    const Case cases[] = {
        {u"abc", UITextStyle::kAlignLeft, 0},
        {u"abc", UITextStyle::kAlignRight, 70},
        {u"abc", UITextStyle::kAlignCenter, 35},
        {u"abcdefghijkl", UITextStyle::kAlignCenter, 0},  // 120 wide: not moved
    };
    for (const Case& c : cases) {
        canvas.quads.clear();
        Draw(c.text, 0, 100, c.alignment);
        EXPECT_EQ(FirstX(), c.x) << UIUtils::WideToNarrow(c.text) << " " << c.alignment;
    }
}

TEST_F(UITextRenderTest, ShadowDrawsEachGlyphFirstOffsetInItsColour) {
    UIRef<UIShadowStyle> shadow = MakeUIRef<UIShadowStyle>();
    shadow->SetColor(UIColor(0, 0, 255, 255));
    canvas.SetColor(UIColor(255, 255, 255, 255));
    Draw(u"ab", 0, 100, UITextStyle::kAlignLeft, 0, false, shadow.Get());
    ASSERT_EQ(canvas.quads.size(), 4u);
    EXPECT_EQ(FixedFont::Codes(canvas), u"abab");
    EXPECT_EQ(canvas.quads[0].corners[0], UIFloatPoint(1, 1));
    EXPECT_EQ(canvas.quads[0].color, UIColor(0, 0, 255, 255));
    EXPECT_EQ(canvas.quads[2].corners[0], UIFloatPoint(0, 0));
    EXPECT_EQ(canvas.quads[2].color, UIColor(255, 255, 255, 255));
    // The canvas colour is as it was after the lines.
    EXPECT_EQ(canvas.GetState().color, UIColor(255, 255, 255, 255));

    // A shadow that does not render gives one pass.
    canvas.quads.clear();
    shadow->SetRenderShadow(false);
    Draw(u"ab", 0, 100, UITextStyle::kAlignLeft, 0, false, shadow.Get());
    EXPECT_EQ(canvas.quads.size(), 2u);
}

TEST_F(UITextRenderTest, LastAllowedLineRunsOnAndEndsInThreeDots) {
    // Five lines of "aaaa " wrapped at 50; two allowed with the ellipsis.
    Draw(u"aaaa aaaa aaaa aaaa aaaa", 50, 50, UITextStyle::kAlignLeft, 2, true);
    const std::u16string codes = FixedFont::Codes(canvas);
    // Line one: four a's (the space is not drawn).  Line two runs past its
    // end until a glyph would cross x 50: four a's, a space, then the dots.
    EXPECT_EQ(codes, u"aaaaaaaa...");
    ASSERT_EQ(canvas.quads.size(), 11u);
    EXPECT_EQ(canvas.quads[8].corners[0], UIFloatPoint(50, 16));
    EXPECT_EQ(canvas.quads[10].corners[0], UIFloatPoint(70, 16));
}

TEST_F(UITextRenderTest, ColourTagsAndResets) {
    canvas.SetColor(UIColor(255, 255, 255, 255));
    Draw(u"\\#FF0000a\\#00FF00b\\/cc", 0, 200, UITextStyle::kAlignLeft);
    ASSERT_EQ(canvas.quads.size(), 3u);
    EXPECT_EQ(canvas.quads[0].color, UIColor(255, 0, 0, 255));
    EXPECT_EQ(canvas.quads[1].color, UIColor(0, 255, 0, 255));
    // Back to the first tag's colour, not to white.
    EXPECT_EQ(canvas.quads[2].color, UIColor(255, 0, 0, 255));
    EXPECT_EQ(canvas.GetState().color, UIColor(255, 255, 255, 255));
}

TEST_F(UITextRenderTest, SpacesAdvanceWithoutDrawingAndEscapesDrawABackslash) {
    Draw(u"a b\\\\", 0, 200, UITextStyle::kAlignLeft);
    EXPECT_EQ(FixedFont::Codes(canvas), u"ab\\");
    ASSERT_EQ(canvas.quads.size(), 3u);
    EXPECT_EQ(canvas.quads[1].corners[0].x, 20);
    EXPECT_EQ(canvas.quads[2].corners[0].x, 30);
}

TEST_F(UITextRenderTest, UnderlinesSitBelowOrJustAboveTheLineBottom) {
    // Started inside the line: 1 pixel below it (16 + 1).
    Draw(u"a\\ubc\\/ud", 0, 200, UITextStyle::kAlignLeft);
    ASSERT_EQ(canvas.quadColors.size(), 1u);
    const RecordingCanvas::Quad* underline = nullptr;
    for (const auto& quad : canvas.quads) {
        if (quad.image.empty()) {
            underline = &quad;
        }
    }
    ASSERT_NE(underline, nullptr);
    EXPECT_EQ(underline->corners[0], UIFloatPoint(10, 17.5f));
    EXPECT_EQ(underline->corners[1], UIFloatPoint(30, 17.5f));

    // Carried in from the line before: 1 pixel above the bottom (16 - 1).
    canvas.quads.clear();
    canvas.quadColors.clear();
    Draw(u"\\uaaa bbb", 50, 200, UITextStyle::kAlignLeft);
    ASSERT_EQ(canvas.quadColors.size(), 2u);
    std::vector<float> heights;
    for (const auto& quad : canvas.quads) {
        if (quad.image.empty()) {
            heights.push_back(quad.corners[0].y - 0.5f);
        }
    }
    EXPECT_EQ(heights, (std::vector<float>{17, 16 + 15}));
}

TEST_F(UITextRenderTest, DrawsOnlyLinesThatMeetTheClip) {
    std::u16string text;
    for (int i = 0; i < 100; ++i) {
        text += u"ab\n";
    }
    ASSERT_TRUE(canvas.Clip(0, 160, 800, 192));  // lines 10 and 11
    Draw(text, 0, 100, UITextStyle::kAlignLeft);
    ASSERT_EQ(canvas.quads.size(), 4u);
    EXPECT_EQ(canvas.quads[0].corners[0].y, 160);
    EXPECT_EQ(canvas.quads[3].corners[0].y, 176);

    // A block wholly outside the clip draws nothing and keeps the colour.
    canvas.quads.clear();
    canvas.SetColor(UIColor(1, 2, 3, 4));
    font->DrawText(UITextStyle::kAlignLeft, u"ab", canvas, UIPoint(0, 400), nullptr, nullptr, 0,
                   false);
    EXPECT_TRUE(canvas.quads.empty());
    EXPECT_EQ(canvas.GetState().color, UIColor(1, 2, 3, 4));
}

TEST_F(UITextRenderTest, ZeroLeadingDrawsNothing) {
    font->SetLeading(0);
    Draw(u"abc", 0, 100, UITextStyle::kAlignLeft);
    EXPECT_TRUE(canvas.quads.empty());
}

TEST_F(UITextRenderTest, DrawTextWrapsInTheGivenWidth) {
    const int32_t wrap = 50;
    font->DrawText(UITextStyle::kAlignRight, u"aaa bbbb", canvas, UIPoint(10, 0), nullptr, &wrap, 0,
                   false);
    ASSERT_EQ(canvas.quads.size(), 7u);
    // Box 50 wide from x 10: "aaa" (30) right-aligned at 30, "bbbb" at 20.
    EXPECT_EQ(canvas.quads[0].corners[0], UIFloatPoint(30, 0));
    EXPECT_EQ(canvas.quads[3].corners[0], UIFloatPoint(20, 16));
}

TEST_F(UITextRenderTest, CachedFontDrawsWhatHasNoGlyph) {
    FakeFontManager fonts;
    UIManager::GetInstance()->SetFontManager(&fonts);
    font->SetUseCachedFont(true);
    Draw(u"a\u4E00b", 0, 200, UITextStyle::kAlignLeft);
    ASSERT_EQ(fonts.font.drawn.size(), 1u);
    EXPECT_EQ(fonts.font.drawn[0].text, u"\u4E00");
    EXPECT_EQ(fonts.font.drawn[0].at, UIPoint(10, 0));
    ASSERT_EQ(canvas.quads.size(), 2u);
    EXPECT_EQ(canvas.quads[1].corners[0].x, 17);  // after the cached width 7
    UIManager::GetInstance()->SetFontManager(nullptr);
}

}  // namespace
