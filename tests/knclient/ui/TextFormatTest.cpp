/*
 * Checks the text helpers by their exact output: format expansion, durations, clock parts and
 * dates. FormatText appends to the string it is given, while the date and time functions replace
 * its contents. The duration and clock functions write into the caller's buffer and return a
 * pointer to the text, or null for a null buffer.
 */
#include "knclient/ui/TextFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

// %s counts its arguments apart from the numbered forms, so in "%1 %s %1" it still gives A. A
// seventh %s has no argument left: the percent sign goes and the s stays, as with %7 and %x. An
// unknown escape such as \q keeps its backslash.
TEST(TextFormat, FormatTextAppendsByTheFormatsRules) {
    const struct {
        const char16_t* format;
        std::u16string expected;
    } cases[] = {
        {u"%2 %1", u"B A"},
        {u"%s and %s", u"A and B"},
        {u"%s%s%s%s%s%s%s", u"ABCDEFs"},
        {u"%1 %s %1", u"A A A"},
        {u"100%% %7 %x", u"100% 7 x"},
        {u"end%", u"end"},
        {u"\\% \\\\ a\\nb \\q \\", u"% \\ a\nb \\q \\"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string out = u">";
        FormatText(out, c.format, u"A", u"B", u"C", u"D", u"E", u"F");
        EXPECT_EQ(out, u">" + c.expected);
    }
    std::u16string out;
    FormatText(out, u"%1%2", u"A", nullptr);
    EXPECT_EQ(out, u"A");
    FormatText(out, nullptr, u"x");
    EXPECT_EQ(out, u"A");
    // Arguments are never formats.
    out.clear();
    FormatText(out, u"[%s]", u"%1%s");
    EXPECT_EQ(out, u"[%1%s]");
}

TEST(TextFormat, DurationsAndClockParts) {
    char16_t buffer[32];
    EXPECT_EQ(std::u16string(FormatDuration(buffer, 59, false)), u"0:00:59");
    EXPECT_EQ(std::u16string(FormatDuration(buffer, 59, true)), u"0:59");
    EXPECT_EQ(std::u16string(FormatDuration(buffer, 3661, true)), u"1:01:01");
    // Whole days are dropped: 90061 is 86400 + 3661. The largest uint32_t leaves 23295 seconds,
    // hence 6:28:15 below.
    EXPECT_EQ(std::u16string(FormatDuration(buffer, 90061, false)), u"1:01:01");
    EXPECT_EQ(std::u16string(FormatDuration(buffer, 86400, true)), u"0:00");
    EXPECT_EQ(std::u16string(FormatDuration(buffer, std::numeric_limits<uint32_t>::max(), false)),
              u"6:28:15");
    EXPECT_EQ(FormatDuration(nullptr, 5, false), nullptr);
    EXPECT_EQ(std::u16string(FormatHoursMinutesSeconds(buffer, 0, 5, 7, true)), u"5:07");
    EXPECT_EQ(std::u16string(FormatHoursMinutesSeconds(buffer, 2, 5, 7, true)), u"2:05:07");
    EXPECT_EQ(std::u16string(FormatMinutesSeconds(buffer, 12, 3)), u"12:03");
    EXPECT_EQ(FormatClockTime(nullptr, 0), nullptr);
}

TEST(TextFormat, DatesAndTimesUnderTheCLocale) {
    // The tests' environment: no user locale, UTC.
    setenv("LC_ALL", "C", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    std::u16string out = u"old";
    // The arguments are day, then month; the C locale prints the month first.
    FormatDate(out, 2, 3, 9);
    EXPECT_EQ(out, u"03/02/09");
    FormatDateOf(out, 946684800 + 86400 * 40);  // 10 February 2000
    EXPECT_EQ(out, u"02/10/00");
    // A time too large for a calendar date gives a fixed date here, but an empty string from
    // FormatTime.
    FormatDateOf(out, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(out, u"01/01/00");
    FormatTime(out, 3723, "%H.%M.%S");
    EXPECT_EQ(out, u"01.02.03");
    FormatTime(out, std::numeric_limits<int64_t>::max(), "%H");
    EXPECT_EQ(out, u"");
    char16_t buffer[32];
    EXPECT_EQ(std::u16string(FormatClockTime(buffer, 3723)), u"1:02:03");
    unsetenv("LC_ALL");
}
