#include <gtest/gtest.h>

#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIText.h"

namespace {

using namespace uitest;

class UITextLayoutTest : public UITest {
protected:
    // The lines of a layout as texts, with the widths and the size.
    struct Laid {
        std::vector<std::u16string> lines;
        UILineWidths widths;
        UILineTagStates states;
        UIPoint size;
    };
    // A line runs from its start to the next start, so n lines need n + 1 starts. "aaa bbb"
    // wrapped at 50 gives starts 0, 4 and 7, hence "aaa " and "bbb". The widths have an extra
    // entry too, which is 0. A wrap of 0 breaks only at line feeds.
    Laid Layout(std::u16string_view text, int32_t wrap) {
        Laid laid;
        UILineStarts starts;
        font->LayoutText(text, wrap, laid.size, &starts, &laid.widths, false, true, &laid.states);
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            laid.lines.emplace_back(text.substr(starts[i], starts[i + 1] - starts[i]));
        }
        return laid;
    }
    int32_t Measure(std::u16string_view text, bool lastAdvance, bool tags) {
        int32_t width = 0;
        int32_t height = 0;
        font->MeasureText(text, width, height, lastAdvance, tags);
        EXPECT_EQ(height, FixedFont::kLeading);
        return width;
    }

    FixedFont font;
};

TEST_F(UITextLayoutTest, MeasuresTabsTagsAndTheLastGlyph) {
    // The tab moves to the next multiple of 70.
    EXPECT_EQ(Measure(u"a\tb", true, true), 80);
    // Without the last-advance flag the last glyph counts with its source
    // width; a narrower glyph shows the difference.
    UIFontCharacter* narrow = font.AddGlyph(u'b');
    // Only the source width shrinks to 4; the advance stays 10. So the last b adds 4 in one mode
    // (70 + 4 = 74) and 10 in the other (70 + 10 = 80).
    narrow->SetSourceRect(UIRect(0, 0, 4, 16));
    EXPECT_EQ(Measure(u"a\tb", false, true), 74);
    EXPECT_EQ(Measure(u"a\tb", true, true), 80);
}

TEST_F(UITextLayoutTest, TagsTakeNoWidthUnlessTagsAreOff) {
    struct Case {
        std::u16string text;
        bool tags;
        int32_t width;
    };
    // The width is ten times the number of characters that count. With tags off the backslash and
    // the tag count too: \#FF0000abc has 11 characters, so 110 instead of 30.
    const Case cases[] = {
        {u"\\#FF0000abc", true, 30},
        {u"\\#FF0000abc", false, 110},
        {u"ab\\", true, 20},       // a lone backslash at the end is ignored
        {u"a\\\\b", true, 30},     // two backslashes measure as one
        {u"ab\\#FF0", true, 20},   // a short colour tag at the end still is one
        {u"\\ua\\/ub", true, 20},  // underline on and off
        {u"\\qab", true, 30},      // a backslash before no tag: the letter counts
        {u"\\aTarget:word\\/a", true, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Measure(c.text, true, c.tags), c.width)
            << UIUtils::WideToNarrow(c.text) << " tags " << c.tags;
    }
}

TEST_F(UITextLayoutTest, WrapsAtBreakCharactersAndKeepsHyphens) {
    // The a's and the space reach 40 and the first b reaches 50, but the second b would reach 60,
    // so the line breaks after the space. The space stays in the line's text but not in its width,
    // which is 30.
    Laid spaced = Layout(u"aaa bbb", 50);
    ASSERT_EQ(spaced.lines.size(), 2u);
    EXPECT_EQ(spaced.lines[0], u"aaa ");
    EXPECT_EQ(spaced.lines[1], u"bbb");
    EXPECT_EQ(spaced.widths, (UILineWidths{30, 30, 0}));
    EXPECT_EQ(spaced.size, UIPoint(30, 2 * FixedFont::kLeading));

    Laid hyphen = Layout(u"aaa-bbb", 50);
    ASSERT_EQ(hyphen.lines.size(), 2u);
    EXPECT_EQ(hyphen.lines[0], u"aaa-");
    // Unlike the space, the hyphen counts in the width of the line it ends.
    EXPECT_EQ(hyphen.widths[0], 40);

    Laid unbroken = Layout(u"aaaaaaa", 50);
    // Without a break character the line is cut between glyphs. Five glyphs reach exactly 50 and
    // still fit, so the limit is inclusive.
    EXPECT_EQ(unbroken.lines, (std::vector<std::u16string>{u"aaaaa", u"aa"}));
}

TEST_F(UITextLayoutTest, LineFeedsMakeLinesButNotTrailingEmptyOnes) {
    EXPECT_EQ(Layout(u"ab\n", 0).lines.size(), 1u);
    Laid three = Layout(u"ab\n\nab", 0);
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_EQ(three.widths, (UILineWidths{20, 0, 20, 0}));
    EXPECT_EQ(three.size, UIPoint(20, 3 * FixedFont::kLeading));

    Laid empty = Layout(u"", 50);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.size, UIPoint(0, 0));
    // Carriage returns are ignored; a negative width gives a line per glyph.
    EXPECT_EQ(Layout(u"a\r\nb", 0).lines.size(), 2u);
    EXPECT_EQ(Layout(u"abc", -1).lines.size(), 3u);
}

TEST_F(UITextLayoutTest, LinesRecordTheTagsOpenAtTheirStart) {
    Laid underlined = Layout(u"\\uaaa bbb\\/u", 50);
    ASSERT_EQ(underlined.lines.size(), 2u);
    EXPECT_EQ(underlined.states[0], u"");
    EXPECT_EQ(underlined.states[1], u"u");

    Laid both = Layout(u"\\#FF0000\\uaaa bbb", 50);
    ASSERT_EQ(both.lines.size(), 2u);
    EXPECT_EQ(both.states[1], u"#FF0000u");
}

TEST_F(UITextLayoutTest, ParseTagReadsEachKind) {
    struct Case {
        std::u16string text;
        uint32_t flags;
        size_t end;
        std::u16string tagText;
    };
    // The text starts just after the backslash, and the result is the position after the tag. A
    // link tag ends with its colon, so aTo:x ends at 4; without a colon the whole text is used up
    // and no flag is set. An unknown letter uses up nothing, which is why the q in \qab is
    // measured as text.
    const Case cases[] = {
        {u"#00FF00x", UITextStyle::kTagColor, 7, u"#00FF00"},
        {u"#00F", UITextStyle::kTagColor, 4, u"#00F"},
        {u"ux", UITextStyle::kTagUnderline, 1, u"u"},
        {u"aTo:x", UITextStyle::kTagLink, 4, u"aTo:"},
        {u"aNoColon", 0, 8, u""},
        {u"/cx", UITextStyle::kTagColorEnd, 2, u""},
        {u"/u", UITextStyle::kTagUnderlineEnd, 2, u""},
        {u"/a", UITextStyle::kTagLinkEnd, 2, u""},
        {u"/", 0, 1, u""},
        {u"qx", 0, 0, u""},
    };
    for (const Case& c : cases) {
        // A value no row expects, so the rows with flags 0 prove that ParseTag writes it even when
        // it finds no tag.
        uint32_t flags = 99;
        UIColor color;
        std::u16string tagText;
        EXPECT_EQ(UITextStyle::ParseTag(c.text, 0, flags, color, tagText), c.end)
            << UIUtils::WideToNarrow(c.text);
        EXPECT_EQ(flags, c.flags) << UIUtils::WideToNarrow(c.text);
        EXPECT_EQ(tagText, c.tagText) << UIUtils::WideToNarrow(c.text);
    }
    uint32_t flags = 0;
    UIColor color;
    std::u16string tagText;
    (void)UITextStyle::ParseTag(u"#00FF00", 0, flags, color, tagText);
    EXPECT_EQ(color, UIColor(0, 255, 0, 255));
}

TEST_F(UITextLayoutTest, FindsTheLinkUnderX) {
    std::u16string target;
    // In pixels, "go " covers 0 to 30, "word" 30 to 70 and " end" 70 to 110; the tags take no
    // room. So 45 hits the link, 15 and 85 miss it on either side, and 500 lies past the text.
    const std::u16string text = u"go \\aTarget:word\\/a end";
    EXPECT_TRUE(font->GetLinkAtX(45, text, target));
    EXPECT_EQ(target, u"Target");
    EXPECT_FALSE(font->GetLinkAtX(15, text, target));
    EXPECT_TRUE(target.empty());
    EXPECT_FALSE(font->GetLinkAtX(85, text, target));
    EXPECT_FALSE(font->GetLinkAtX(500, text, target));
}

TEST_F(UITextLayoutTest, AlignmentKeywordsAcceptPrefixesInAnyCase) {
    struct Case {
        std::u16string text;
        bool ok;
        int32_t value;
    };
    // A keyword matches when the text is a non-empty prefix of it. "Lefty" is longer than "Left"
    // and so is refused.
    const Case horizontal[] = {{u"c", true, 1},     {u"CENTER", true, 1}, {u"Ri", true, 2},
                               {u"l", true, 0},     {u"", false, 0},      {u"Middle", false, 0},
                               {u"Lefty", false, 0}};
    for (const Case& c : horizontal) {
        int32_t value = -1;
        EXPECT_EQ(UITextStyle::ParseAlignment(c.text, value), c.ok)
            << UIUtils::WideToNarrow(c.text);
        if (c.ok) {
            EXPECT_EQ(value, c.value) << UIUtils::WideToNarrow(c.text);
        }
    }
    const Case vertical[] = {{u"c", true, 1}, {u"CENTER", true, 1}, {u"Cent", true, 1},
                             {u"b", true, 2}, {u"", false, 0},      {u"Middle", false, 0}};
    for (const Case& c : vertical) {
        int32_t value = -1;
        EXPECT_EQ(UIText::ParseVerticalAlignment(c.text, value), c.ok)
            << UIUtils::WideToNarrow(c.text);
        if (c.ok) {
            EXPECT_EQ(value, c.value) << UIUtils::WideToNarrow(c.text);
        }
    }
    std::u16string out;
    UITextStyle::FormatAlignment(7, out);
    EXPECT_EQ(out, u"Right");
    UIText::FormatVerticalAlignment(1, out);
    EXPECT_EQ(out, u"Center");
}

TEST_F(UITextLayoutTest, GlyphRegistryKeepsTheLastCharacterOfACode) {
    UITextStyle style;
    UIRef<UIFontCharacter> first = MakeUIRef<UIFontCharacter>();
    UIRef<UIFontCharacter> second = MakeUIRef<UIFontCharacter>();
    first->SetCode(u'x');
    second->SetCode(u'x');
    ASSERT_TRUE(style.AddChild(first.Get()));
    // Adding a second character with the same code takes the first out of the style and drops its
    // reference, so the child count stays 1.
    ASSERT_TRUE(style.AddChild(second.Get()));
    EXPECT_EQ(style.GetCharacter(u'x'), second.Get());
    EXPECT_EQ(first->GetRefCount(), 1);  // only the test holds it now
    EXPECT_EQ(style.GetChildCount(), 1);

    // A named picture character above 0xDFFF, by code and by name.
    UIRef<UIFontCharacter> picture = MakeUIRef<UIFontCharacter>();
    picture->SetCode(0xE001);
    picture->SetName("Smile");
    ASSERT_TRUE(style.AddChild(picture.Get()));
    EXPECT_EQ(style.GetCharacter(0xE001), picture.Get());
    EXPECT_EQ(style.GetCharacterByName("smile"), picture.Get());
    EXPECT_EQ(style.GetChildCount(), 2);
    ASSERT_TRUE(style.RemoveChild(picture.Get()));
    EXPECT_EQ(style.GetCharacterByName("smile"), nullptr);

    // Missing codes fall back to the code-0 glyph; only characters are children.
    UIRef<UIFontCharacter> missing = MakeUIRef<UIFontCharacter>();
    ASSERT_TRUE(style.AddChild(missing.Get()));
    EXPECT_EQ(style.GetCharacter(u'q'), missing.Get());
    EXPECT_FALSE(style.AddChild(font.Image()));
    // first lost its place to second above, so it is no longer a child that could be removed.
    EXPECT_FALSE(style.RemoveChild(first.Get()));
}

TEST_F(UITextLayoutTest, CachedFontMeasuresCharactersWithoutGlyphs) {
    FakeFontManager fonts;
    UIManager::GetInstance()->SetFontManager(&fonts);
    font->SetUseCachedFont(true);
    font->SetCachedStyle(3);
    // U+4E00 has no glyph: the cached font's width 7; '?' reports -1 there
    // but has a glyph of its own.
    EXPECT_EQ(Measure(u"a\u4E00", true, true), 17);
    EXPECT_EQ(fonts.requested, (std::vector<int32_t>{3}));
    font->SetUseCachedFont(false);
    // Without the cached font, a character that has no glyph adds no width.
    EXPECT_EQ(Measure(u"a\u4E00", true, true), 10);
    UIManager::GetInstance()->SetFontManager(nullptr);
}

// The cached fonts made taller by the screen make the lines of the styles
// that draw with them at the screen's scale taller by the same (rounded);
// the other styles keep their leading.
TEST_F(UITextLayoutTest, TheLeadingOfScreenScaledStylesGrowsWithTheFontsScale) {
    FakeFontManager fonts;
    fonts.scale = 1.34f;
    UIManager::GetInstance()->SetFontManager(&fonts);
    font->SetLeading(16);
    font->SetUseCachedFont(true);
    EXPECT_EQ(font->GetLeading(), 16);
    EXPECT_TRUE(font->SetProperty("ScaleWithScreen", u"true"));
    EXPECT_EQ(font->GetLeading(), 21);
    font->SetUseCachedFont(false);
    EXPECT_EQ(font->GetLeading(), 16);
    font->SetUseCachedFont(true);
    UIPoint size;
    font->LayoutText(u"a\nb", 0, size, nullptr, nullptr, false, true, nullptr);
    // Each line is 16 * 1.34 = 21.44, rounded to 21, and two of them make 42. Scaling the whole
    // block at once would give 42.88 and so 43.
    EXPECT_EQ(size.y, 42);
    fonts.scale = 1.0f;
    // The new scale shows at once, without setting anything on the style again.
    EXPECT_EQ(font->GetLeading(), 16);
    UIManager::GetInstance()->SetFontManager(nullptr);
    // The fake is no longer installed, so its scale has no effect and the plain leading stays.
    fonts.scale = 2.0f;
    EXPECT_EQ(font->GetLeading(), 16);
}

TEST_F(UITextLayoutTest, StylePropertiesParseAndRefuse) {
    UITextStyle& style = *font;
    EXPECT_TRUE(style.SetProperty("leading", u"20"));
    EXPECT_EQ(style.GetLeading(), 20);
    EXPECT_FALSE(style.SetProperty("Leading", u"x"));
    // A refused value leaves the earlier one in place.
    EXPECT_EQ(style.GetLeading(), 20);
    EXPECT_TRUE(style.SetProperty("TagsAllowed", u"false"));
    EXPECT_FALSE(style.GetTagsAllowed());
    UIPropertyNameSet names;
    style.GetPropertyNames(names);
    EXPECT_EQ(names.count("Leading"), 1u);
    EXPECT_EQ(names.count("TagsAllowed"), 0u);
}

}  // namespace
