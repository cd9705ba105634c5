#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace UIUtils;

struct LongCase {
    const char16_t* text;
    bool ok;
    int32_t value;
};

TEST(UIUtilsTest, ParseLongAcceptsOnlyBlanksSignAndDigitsAndSaturates) {
    const LongCase cases[] = {
        {u"  -42", true, -42},
        {u"\t\n17", true, 17},
        {u"0", true, 0},
        {u"-", false, 0},
        {u"42 ", false, 0},
        {u"+5", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"4x", false, 0},
        {u"99999999999", true, 2147483647},
        {u"-99999999999", true, std::numeric_limits<int32_t>::min()},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, std::numeric_limits<int32_t>::min()},
    };
    for (const LongCase& c : cases) {
        int32_t value = 1234;
        EXPECT_EQ(ParseLong(c.text, value), c.ok) << WideToNarrow(c.text);
        EXPECT_EQ(value, c.ok ? c.value : 1234) << WideToNarrow(c.text);
        int32_t integer = 1234;
        EXPECT_EQ(ParseInteger(c.text, integer), c.ok);
        EXPECT_EQ(integer, value);
    }
}

struct FloatCase {
    const char16_t* text;
    bool ok;
    float value;
};

TEST(UIUtilsTest, ParseFloatChecksCharacterClassesOnly) {
    const FloatCase cases[] = {
        {u"-0.5", true, -0.5f},  {u"1.2.3", true, 1.2f}, {u".", true, 0.0f},
        {u" 2.25", true, 2.25f}, {u"1e3", false, 0.0f},  {u"-", false, 0.0f},
        {u"", false, 0.0f},      {u"1 ", false, 0.0f},   {u"+1", false, 0.0f},
    };
    for (const FloatCase& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(ParseFloat(c.text, value), c.ok) << WideToNarrow(c.text);
        EXPECT_FLOAT_EQ(value, c.ok ? c.value : 7.0f) << WideToNarrow(c.text);
    }
}

TEST(UIUtilsTest, FloatConversionIgnoresTheProcessLocaleAndStaysFinite) {
    // A locale with a decimal comma, when the system has one, changes nothing.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    float value = 0.0f;
    EXPECT_TRUE(ParseFloat(u"1.5", value));
    EXPECT_FLOAT_EQ(value, 1.5f);
    std::u16string text;
    FormatFloat(1.5f, text);
    EXPECT_EQ(text, u"1.500");
    std::setlocale(LC_NUMERIC, previous.c_str());

    std::u16string huge = u"1" + std::u16string(60, u'0');
    EXPECT_TRUE(ParseFloat(huge, value));
    EXPECT_EQ(value, std::numeric_limits<float>::max());
    UIFloatPoint pair;
    EXPECT_TRUE(ParseFloatPair(u"-1e99999,1e-99999", pair));
    EXPECT_EQ(pair.x, -std::numeric_limits<float>::max());
    EXPECT_EQ(pair.y, 0.0f);
}

TEST(UIUtilsTest, ParseBooleanAndOrientationTakeWholeWordsInAnyCase) {
    bool flag = false;
    EXPECT_TRUE(ParseBoolean(u"TRUE", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ParseBoolean(u"faLse", flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(ParseBoolean(u" true", flag));
    EXPECT_FALSE(ParseBoolean(u"1", flag));
    EXPECT_TRUE(flag);

    int32_t orientation = 5;
    EXPECT_TRUE(ParseOrientation(u"Vertical", orientation));
    EXPECT_EQ(orientation, 1);
    EXPECT_TRUE(ParseOrientation(u"HORIZONTAL", orientation));
    EXPECT_EQ(orientation, 0);
    EXPECT_FALSE(ParseOrientation(u"vert", orientation));
    std::u16string text;
    FormatOrientation(7, text);
    EXPECT_EQ(text, u"Horizontal");
    FormatOrientation(1, text);
    EXPECT_EQ(text, u"Vertical");
}

TEST(UIUtilsTest, ParseHexCountsEveryCharacterAsADigit) {
    uint32_t value = 0;
    EXPECT_TRUE(ParseHex(u"FF ", value));
    EXPECT_EQ(value, 0xFF0u);
    EXPECT_TRUE(ParseHex(u"  1aF", value));
    EXPECT_EQ(value, 0x1AFu);
    EXPECT_TRUE(ParseHex(u"123456789", value));
    EXPECT_EQ(value, 0x23456789u);
    value = 9;
    EXPECT_FALSE(ParseHex(u" \t", value));
    EXPECT_EQ(value, 9u);
}

TEST(UIUtilsTest, ParsePointAndRectCheckOnlyTheCommas) {
    UIPoint point{9, 9};
    EXPECT_TRUE(ParsePoint(u"10,20", point));
    EXPECT_EQ(point, UIPoint(10, 20));
    EXPECT_TRUE(ParsePoint(u"x,20", point));
    EXPECT_EQ(point, UIPoint(0, 20));
    EXPECT_TRUE(ParsePoint(u" 5 , 7", point));
    EXPECT_EQ(point, UIPoint(5, 7));
    EXPECT_TRUE(ParsePoint(u"1,99999999999", point));
    EXPECT_EQ(point, UIPoint(1, 2147483647));
    EXPECT_FALSE(ParsePoint(u"10", point));
    EXPECT_FALSE(ParsePoint(u"", point));
    EXPECT_EQ(point, UIPoint(1, 2147483647));

    UIRect rect{9, 9, 9, 9};
    EXPECT_FALSE(ParseRect(u"1,2,3", rect));
    EXPECT_EQ(rect, UIRect(9, 9, 9, 9));
    EXPECT_TRUE(ParseRect(u"1,2,3,4,5", rect));
    EXPECT_EQ(rect, UIRect(1, 2, 3, 4));
    EXPECT_TRUE(ParseRect(u"-1,+2,a,4", rect));
    EXPECT_EQ(rect, UIRect(-1, 2, 0, 4));
}

TEST(UIUtilsTest, ParseColorNeedsAHashAndSixDigits) {
    UIColor color{1, 2, 3, 4};
    EXPECT_TRUE(ParseColor(u"#ff8000", color));
    EXPECT_EQ(color, UIColor(255, 128, 0, 255));
    EXPECT_TRUE(ParseColor(u" #0A0b0C \n", color));
    EXPECT_EQ(color, UIColor(10, 11, 12, 255));
    const UIColor before = color;
    for (const char16_t* bad : {u"255,128,0", u"#ff80", u"#ff8000x", u"#gg8000", u"", u"#"}) {
        EXPECT_FALSE(ParseColor(bad, color)) << WideToNarrow(bad);
        EXPECT_EQ(color, before);
    }
}

TEST(UIUtilsTest, ParseFloatPointListNeedsAnOddCommaCountAndKeepsSixtyFourPoints) {
    UIFloatPointList points;
    EXPECT_TRUE(ParseFloatPointList(u"0,0,10,0,10,10", points));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], UIFloatPoint(10, 10));

    EXPECT_FALSE(ParseFloatPointList(u"0,0,10", points));
    EXPECT_TRUE(points.empty());

    std::u16string seventy;
    for (int i = 0; i < 70; ++i) {
        std::u16string pair;
        FormatFloatPair(UIFloatPoint(static_cast<float>(i), static_cast<float>(-i)), pair);
        seventy += (i > 0 ? u"," : u"") + pair;
    }
    EXPECT_TRUE(ParseFloatPointList(seventy, points));
    ASSERT_EQ(points.size(), 64u);
    EXPECT_EQ(points[63], UIFloatPoint(63, -63));
}

TEST(UIUtilsTest, FormattersWriteTheMarkupForms) {
    std::u16string text;
    FormatColor(UIColor(255, 128, 0, 10), text);
    EXPECT_EQ(text, u"#FF8000");
    FormatFloat(1.0f, text);
    EXPECT_EQ(text, u"1.000");
    FormatFloatPair(UIFloatPoint(0.5f, 2.0f), text);
    EXPECT_EQ(text, u"0.500,2.000");
    FormatLong(-7, text);
    EXPECT_EQ(text, u"-7");
    FormatPoint(UIPoint(3, -4), text);
    EXPECT_EQ(text, u"3,-4");
    FormatRect(UIRect(1, 2, 3, 4), text);
    EXPECT_EQ(text, u"1,2,3,4");
    FormatBoolean(true, text);
    EXPECT_EQ(text, u"true");
    FormatFloatPointList({{0, 1}, {2.5f, 3}}, text);
    EXPECT_EQ(text, u"0.000,1.000,2.500,3.000");
    FormatFloat(2e30f, text);
    EXPECT_EQ(text.substr(text.size() - 4), u".000");
}

TEST(UIUtilsTest, CompareNoCaseFoldsOnlyAsciiLetters) {
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_EQ(CompareNoCase("Name", "NAME"), 0);
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
    // '_' lies between the upper- and lower-case letters: letters compare in
    // lower case, so they sort after it.
    EXPECT_GT(CompareNoCase("A", "_"), 0);
    EXPECT_NE(CompareNoCase("\xC4", "\xE4"), 0);
}

TEST(UIUtilsTest, NarrowAndWideConvertBytesAsSigned) {
    const std::u16string wide = NarrowToWide("\x80\x7F\xFF");
    EXPECT_EQ(wide, (std::u16string{0xFF80, 0x7F, 0xFFFF}));
    EXPECT_EQ(WideToNarrow(wide), "\x80\x7F\xFF");
    EXPECT_EQ(WideToNarrow(u"\u0141"), "\x41");
}

TEST(UIUtilsTest, TrimWhitespaceKeepsCarriageReturns) {
    std::u16string text = u" \t\nab c\r\n ";
    EXPECT_EQ(&TrimWhitespace(text), &text);
    EXPECT_EQ(text, u"ab c\r");
    std::u16string blank = u" \n\t ";
    EXPECT_EQ(TrimWhitespace(blank), u"");
}

TEST(UIColorTest, ArgbAndTheNamedColours) {
    UIColor color;
    color.SetFromARGB(0x80112233u);
    EXPECT_EQ(color, UIColor(0x11, 0x22, 0x33, 0x80));
    color.SetFromARGB(0x112233u);
    EXPECT_EQ(color.a, 0);
    color.Set(1, 2, 3, 4);
    EXPECT_EQ(color, UIColor(1, 2, 3, 4));
    EXPECT_EQ(UIColor::Green, UIColor(0, 255, 0, 255));
    EXPECT_EQ(UIColor::Yellow, UIColor(255, 255, 0, 255));
    EXPECT_EQ(UIColor::Red, UIColor(255, 0, 0, 255));
}

TEST(UINameIndexTest, FindsNamesInAnyCaseKeepsTheFirstAndGrowsWithoutLosingOne) {
    UINameIndex index;
    EXPECT_EQ(index.Find("Size"), UINameIndex::kNone);  // empty: nothing found, no crash
    // Enough names to grow the table a few times past its first size.
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) {
        names.push_back("Property" + std::to_string(i));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        index.Add(names[i], static_cast<uint32_t>(i));
    }
    index.Add("", 500);
    index.Add("SIZE", 600);
    index.Add("size", 700);  // the same name again: the first number stays
    index.Add("property7", 800);
    index.Add("Property{", 900);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(index.Find(names[i]), i) << names[i];
    }
    const struct {
        std::string_view name;
        uint32_t value;
    } cases[] = {
        {"property99", 99},
        {"PROPERTY0", 0},
        {"Size", 600},
        {"sIzE", 600},
        {"", 500},
        {"Siz", UINameIndex::kNone},
        {"Sizes", UINameIndex::kNone},
        {"Property100", UINameIndex::kNone},
        {"Property7", 7},
        // Only A-Z fold: bytes that differ by 0x20 elsewhere are other names.
        {"Size\x01", UINameIndex::kNone},
        {"Property[", UINameIndex::kNone},
        {"property{", 900},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.Find(c.name), c.value) << c.name;
    }
}

}  // namespace
