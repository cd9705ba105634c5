/*
 * Checks a printf-like formatter for 16-bit text whose arguments carry their kind. A conversion
 * that does not suit its argument makes the call return -1 and output the format itself. The
 * capacity counts units and includes the terminator.
 */
#include "core/text/WideFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Format(std::u16string_view format, std::span<const WideArg> args,
                      size_t capacity = 256) {
    // The filler makes a missing terminator visible: the returned text would then run on into '#'
    // characters.
    std::u16string buffer(capacity, u'#');
    const int n = WideFormatArgs(buffer.data(), capacity, format, args);
    EXPECT_GE(n, 0) << "format refused";
    return std::u16string(buffer.c_str());
}

}  // namespace

TEST(WideFormat, ConversionsFlagsWidthsAndPrecisions) {
    const std::u16string wide = u"wide";
    const std::string narrow = "narrow";
    struct Case {
        std::u16string_view format;
        std::vector<WideArg> args;
        std::u16string_view expected;
    };
    // %s takes wide text and %S narrow text. Zero padding goes after the sign, so %05d turns -42
    // into -0042, and -1 under %u wraps at 32 bits to 4294967295.
    const Case cases[] = {
        {u"%s/%S", {wide, narrow}, u"wide/narrow"},
        {u"%d %i %u", {-12, 7, 4000000000u}, u"-12 7 4000000000"},
        {u"%x %X %08X", {255u, 255u, 0xBEEFu}, u"ff FF 0000BEEF"},
        {u"%5d|%-5d|%05d|%+d|% d", {42, 42, -42, 42, 42}, u"   42|42   |-0042|+42| 42"},
        {u"%.3d %.2s %6.1f", {7, wide, 3.14159}, u"007 wi    3.1"},
        {u"%u:%02u:%02u", {1u, 1u, 9u}, u"1:01:09"},
        {u"%c%c 100%%", {char16_t(0x263A), u'!'}, u"\u263A! 100%"},
        {u"%f", {0.5}, u"0.500000"},
        {u"%ld %hu", {int64_t{-5}, 3u}, u"-5 3"},
        {u"%u", {-1}, u"4294967295"},
        {u"%s", {static_cast<const char16_t*>(nullptr)}, u"(null)"},
        {u"no conversions", {}, u"no conversions"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.format, c.args), c.expected)
            << std::string(c.format.begin(), c.format.end());
    }
}

TEST(WideFormat, CheckMatchesConversionsAgainstKinds) {
    using K = WideArgKind;
    EXPECT_TRUE(CheckWideFormat(u"%s has %d", {K::Wide, K::Signed}));
    EXPECT_TRUE(CheckWideFormat(u"%x %u %c", {K::Signed, K::Unsigned, K::Char}));
    EXPECT_TRUE(CheckWideFormat(u"100%% and %S", {K::Narrow, K::Wide}));  // extra is fine
    EXPECT_TRUE(CheckWideFormat(u"plain", {}));
    EXPECT_FALSE(CheckWideFormat(u"%d", {K::Wide}));
    EXPECT_FALSE(CheckWideFormat(u"%s", {K::Narrow}));
    EXPECT_FALSE(CheckWideFormat(u"%s %s", {K::Wide}));
    // %n is refused even with an integer at hand, and so is a width taken from the arguments with
    // '*'.
    EXPECT_FALSE(CheckWideFormat(u"%n", {K::Signed}));
    EXPECT_FALSE(CheckWideFormat(u"%*d", {K::Signed, K::Signed}));
    EXPECT_FALSE(CheckWideFormat(u"ends in %", {}));
    EXPECT_FALSE(CheckWideFormat(u"%f", {K::Signed}));
}

TEST(WideFormat, MismatchShowsTheFormatAsStored) {
    const std::u16string text = u"text";
    char16_t out[64];
    EXPECT_EQ(WideFormat(out, 64, u"%d points", text), -1);
    EXPECT_EQ(std::u16string(out), u"%d points");
    // The first %s has its argument, but the missing second one rejects the whole format, so no
    // partly formatted text appears.
    EXPECT_EQ(WideFormat(out, 64, u"%s and %s", text), -1);
    EXPECT_EQ(std::u16string(out), u"%s and %s");
}

TEST(WideFormat, OutputIsCutAtTheCapacity) {
    const std::u16string big(3000, u'x');
    std::u16string buffer(1100, u'#');
    const int n = WideFormat(buffer.data(), 1024, u"[%s]", big);
    // The full text has 3002 units. The result is the number written, 1024 less the terminator,
    // whereas snprintf would report the full length.
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(buffer[1022], u'x');
    EXPECT_EQ(buffer[1023], u'\0');
    EXPECT_EQ(buffer[1024], u'#');  // never past the capacity
    EXPECT_EQ(buffer[0], u'[');

    char16_t one[1] = {u'#'};
    EXPECT_EQ(WideFormat(one, 1, u"%d", 12345), 0);
    EXPECT_EQ(one[0], u'\0');
    char16_t none[1] = {u'#'};
    // A capacity of 0 leaves no room even for the terminator, so the buffer is not touched.
    EXPECT_EQ(WideFormat(none, 0, u"abc"), 0);
    EXPECT_EQ(none[0], u'#');
    // A bad format is cut the same way.
    EXPECT_EQ(WideFormat(buffer.data(), 4, u"%d and more", big), -1);
    EXPECT_EQ(std::u16string(buffer.c_str()), u"%d ");
}

TEST(WideFormat, HugeWidthsAreCapped) {
    std::u16string out;
    // The width has more digits than an int can hold; it is limited to 4096 instead of
    // overflowing.
    EXPECT_EQ(WideFormatAppend(out, u"%99999999999d", 1), 4096);
    EXPECT_EQ(out.size(), 4096u);
}

TEST(WideFormat, AppendKeepsWhatTheStringHeld) {
    std::u16string out = u"Key map ";
    // Counts only the appended units, 7 + 9 = 16, not the 8 that were there before.
    EXPECT_EQ(WideFormatAppend(out, u"%s changed:", std::u16string(u"Soldier")), 16);
    EXPECT_EQ(out, u"Key map Soldier changed:");
}
