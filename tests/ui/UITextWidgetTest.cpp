/*
 * Drives a UIText widget: tests set its text, size and properties, then read the layout back,
 * render it into a RecordingCanvas or send clicks through ProcessMessage. The widget draws with
 * the FixedFont, 10 pixels a glyph and 16 a line, and its view of 200 by 32 shows two lines.
 * Clicked links reach the test through a LinkLog callback. The last two tests need no widget and
 * cover a text comparison and point lengths.
 */
#include "ui/widgets/UIText.h"

#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class LinkLog : public UIEventCallback {
public:
    void OnTextLinkClicked(UIWidget* text, const std::u16string& link) override {
        (void)text;
        links.push_back(link);
    }
    std::vector<std::u16string> links;
};

class UITextWidgetTest : public UITest {
protected:
    UITextWidgetTest() : text(MakeUIRef<UIText>()) {
        text->SetFont(font.Get());
        text->SetSize(UIPoint(200, 32));
    }
    static UIMessage Click(int32_t x, int32_t y) {
        UIMessage message;
        message.kind = UIMessage::LeftButtonDown;
        message.location = UIPoint(x, y);
        return message;
    }

    FixedFont font;
    UIRef<UIText> text;
    RecordingCanvas canvas;
};

TEST_F(UITextWidgetTest, RemoveFirstLinesKeepsTheRestAndPullsTheScrollBack) {
    text->SetLocalText(u"a\nbb\nccc\ndddd\neeeee");
    ASSERT_EQ(text->GetLineCount(), 5);
    // Five lines are 80 high and the view is 32, so 48 is the furthest scroll that still fills the
    // view.
    text->SetScrollLocation(UIPoint(0, 48));
    text->RemoveFirstLines(2);
    EXPECT_EQ(text->GetLocalText(), u"ccc\ndddd\neeeee");
    EXPECT_EQ(text->GetLineCount(), 3);
    // The extent is 48 high now: the view of 32 ends at it.
    EXPECT_EQ(text->GetScrollLocation().y, 16);

    text->RemoveFirstLines(3);
    EXPECT_EQ(text->GetLocalText(), u"");
    EXPECT_EQ(text->GetLineCount(), 0);
    text->SetLocalText(u"a\nbb\nccc\ndddd\neeeee");
    text->RemoveFirstLines(5);
    EXPECT_EQ(text->GetLocalText(), u"");
    text->SetLocalText(u"a\nb");
    text->RemoveFirstLines(0);
    EXPECT_EQ(text->GetLineCount(), 2);
    // Asking for more lines than there are empties the text.
    text->RemoveLeadingLines(9);
    EXPECT_EQ(text->GetLineCount(), 0);
}

TEST_F(UITextWidgetTest, SizeToTextAddsOnePixelOfWidth) {
    text->SetLocalText(u"abc");
    text->SetMargin(2, 3, 4, 5);
    text->SizeToText();
    // The margins add 2 + 4 to the width and 3 + 5 to the height, which gives 37 by 24. The text
    // extent below leaves out both the margins and the extra pixel.
    EXPECT_EQ(text->GetSize(), UIPoint(30 + 6 + 1, 16 + 8));
    EXPECT_EQ(text->GetTextExtent(), UIPoint(30, 16));
}

TEST_F(UITextWidgetTest, OneScrollingLineNeverWraps) {
    text->SetLocalText(u"aaaa bbbb cccc dddd eeee ffff");
    text->SetSize(UIPoint(100, 16));
    text->SetMaxLines(1);
    // MaxLines alone does not limit the layout: the text still wraps into several lines at 100.
    EXPECT_GT(text->GetLineCount(), 1);
    text->SetScrollHorizontal(true);
    text->SetWidth(100);  // marks the layout out of date
    EXPECT_EQ(text->GetLineCount(), 1);
    // 29 characters of 10 pixels on one line.
    EXPECT_EQ(text->GetScrollExtent().x, 290);
}

TEST_F(UITextWidgetTest, TextColourTintsTheGlyphsButNotTheirAlpha) {
    text->SetLocalText(u"ab");
    ASSERT_TRUE(text->SetProperty("TextColor", u"#FF0000"));
    canvas.SetColor(UIColor(255, 255, 255, 255));
    text->Render(canvas);
    ASSERT_EQ(canvas.quads.size(), 2u);
    EXPECT_EQ(canvas.quads[0].color, UIColor(255, 0, 0, 255));
    EXPECT_EQ(canvas.GetState().color, UIColor(255, 255, 255, 255));
}

TEST_F(UITextWidgetTest, VerticalCentreStartsHalfTheSpareHeightDown) {
    text->SetLocalText(u"ab");
    text->SetSize(UIPoint(200, 60));
    text->SetTextAlignmentVertical(UIText::kAlignMiddle);
    text->Render(canvas);
    ASSERT_FALSE(canvas.quads.empty());
    EXPECT_EQ(canvas.quads[0].corners[0].y, 22);  // (60 - 16) / 2
}

TEST_F(UITextWidgetTest, ClickOnALinkReportsItsTarget) {
    LinkLog log;
    text->AddCallback(&log);
    text->SetLocalText(u"go \\aTarget:word\\/a");
    // "word" covers 30 to 70, so 45 hits it. The callback reports the link, yet ProcessMessage
    // still returns false.
    EXPECT_FALSE(text->ProcessMessage(Click(45, 5)));
    EXPECT_EQ(log.links, std::vector<std::u16string>{u"Target"});

    // Right of the line's end: nothing, and not consumed.
    log.links.clear();
    EXPECT_FALSE(text->ProcessMessage(Click(150, 5)));
    EXPECT_TRUE(log.links.empty());
    // Below the last line, or with tags off: nothing.
    EXPECT_FALSE(text->ProcessMessage(Click(45, 20)));
    font->SetTagsAllowed(false);
    EXPECT_FALSE(text->ProcessMessage(Click(45, 5)));
    EXPECT_TRUE(log.links.empty());
    // A font without a line height finds no line.
    font->SetTagsAllowed(true);
    font->SetLeading(0);
    EXPECT_FALSE(text->ProcessMessage(Click(45, 5)));
    EXPECT_TRUE(log.links.empty());
    // log lives on this test's stack while text belongs to the fixture and outlives it, so the
    // callback has to be taken off here.
    text->RemoveCallback(&log);
}

TEST_F(UITextWidgetTest, PreLocalizedTextIgnoresTheSourceText) {
    RecordingStringFactory strings;
    UIManager::GetInstance()->AddLocalizedStringFactory(&strings);
    strings.texts["hello"] = u"Hallo";
    // The @ marks a key: the factory holds the entry as "hello", without it.
    ASSERT_TRUE(text->SetProperty("Text", u"@hello"));
    EXPECT_EQ(text->GetLocalText(), u"Hallo");
    text->SetPreLocalized(true);
    // The property is accepted, but the source text stays empty. The reset below therefore has no
    // key to look up and leaves the shown text as it was.
    EXPECT_TRUE(text->SetProperty("Text", u"@other"));
    EXPECT_EQ(text->GetText(), u"");
    text->ResetLocalizedStrings();
    EXPECT_EQ(text->GetLocalText(), u"Hallo");
    // strings is a local, so the manager has to let go of it before the test returns.
    UIManager::GetInstance()->RemoveLocalizedStringFactory(&strings);
}

TEST_F(UITextWidgetTest, PropertiesRoundTripAndRefuseBadText) {
    // Font is given as a path through the widget tree, so font and text are put under a common
    // root. The path reads back as "/fixed", while the short form "fixed" is found as well. An
    // empty path clears the font.
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    ASSERT_TRUE(root->AddChild(font.Get()));
    ASSERT_TRUE(root->AddChild(text.Get()));
    std::u16string out;
    ASSERT_TRUE(text->GetProperty("Font", out));
    EXPECT_EQ(out, u"/fixed");
    ASSERT_TRUE(text->SetProperty("Font", u""));
    EXPECT_EQ(text->GetFont(), nullptr);
    ASSERT_TRUE(text->SetProperty("Font", u"fixed"));
    EXPECT_EQ(text->GetFont(), font.Get());
    // An unknown path keeps the font and the text.
    ASSERT_TRUE(text->SetProperty("Font", u"nowhere"));
    EXPECT_EQ(text->GetFont(), font.Get());

    EXPECT_FALSE(text->SetProperty("TextAlignment", u"Middle"));
    ASSERT_TRUE(text->SetProperty("TextAlignment", u"r"));
    ASSERT_TRUE(text->GetProperty("TextAlignment", out));
    EXPECT_EQ(out, u"Right");
    EXPECT_FALSE(text->SetProperty("MaxLines", u"many"));
    EXPECT_FALSE(text->SetProperty("Margin", u"1,2"));
    ASSERT_TRUE(text->SetProperty("Margin", u"1,2,3,4"));
    EXPECT_EQ(text->GetMargin(), UIRect(1, 2, 3, 4));
    EXPECT_FALSE(text->IsInputReady());
    EXPECT_EQ(text->GetStyle(), font.Get());
}

}  // namespace

namespace {

TEST(UITextHelpersTest, CompareNoCaseRangeStaysInsideBothTexts) {
    struct Case {
        std::u16string text;
        std::string narrow;
        size_t position;
        size_t count;
        bool equal;
    };
    // Position and count pick the same range in both texts: xEnt and Center from 1 for 3 compare
    // "Ent" with "ent". A range that runs past a text is unequal, as with 7 characters against the
    // 6 of Center, and so is a range of count 0, even when both start alike.
    const Case cases[] = {
        {u"CENTER", "Center", 0, 6, true},   {u"cent", "Center", 0, 4, true},
        {u"xEnt", "Center", 1, 3, true},     {u"Cx", "Center", 0, 2, false},
        {u"Centers", "Center", 0, 7, false}, {u"C", "Center", 1, 0, false},
        {u"", "Center", 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIUtils::CompareNoCaseRange(c.text, c.narrow, c.position, c.count), c.equal)
            << UIUtils::WideToNarrow(c.text) << " " << c.position << " " << c.count;
    }
}

TEST(UITextHelpersTest, PointLengths) {
    EXPECT_EQ(UIPoint(3, 4).Length(), 5.0f);
    EXPECT_EQ(UIPoint(1, 1).DistanceTo(UIPoint(4, 5)), 5.0f);
    EXPECT_TRUE(UIPoint().IsOrigin());
    EXPECT_FALSE(UIPoint(0, 1).IsOrigin());
    EXPECT_EQ(UIFloatPoint(0.6f, 0.8f).Length(), 1.0f);
    // Far corners do not overflow when squared.
    EXPECT_GT(UIPoint(INT32_MIN, INT32_MIN).Length(), 3.0e9f);
}

}  // namespace
