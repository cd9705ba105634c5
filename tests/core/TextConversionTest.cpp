/*
 * Checks text conversion in which one 16-bit unit stands for one byte, so units above 0xFF cannot
 * be narrowed.
 */
#include "core/text/TextConversion.h"

#include <gtest/gtest.h>

TEST(TextConversion, NarrowKeepsLatin1AndStopsAtWiderUnits) {
    char buffer[8];
    const char16_t latin[] = {u'A', 0x00E9, u'B', 0};
    EXPECT_TRUE(ToNarrowString(latin, buffer, sizeof(buffer)));
    EXPECT_EQ(std::string(buffer),
              "A\xE9"
              "B");
    const char16_t euro[] = {u'A', 0x20AC, u'B', 0};
    // 0x20AC does not fit a byte, so the buffer ends there: 'A', then the terminator.
    EXPECT_FALSE(ToNarrowString(euro, buffer, sizeof(buffer)));
    EXPECT_EQ(buffer[0], 'A');
    EXPECT_EQ(buffer[1], '\0');

    std::string out;
    EXPECT_FALSE(ToNarrowString(std::u16string(euro), out));
    // The string form keeps the input's length instead: three bytes, zero from the failing unit
    // on, even for the 'B' that would fit.
    EXPECT_EQ(out, std::string("A\0\0", 3));
    EXPECT_TRUE(ToNarrowString(std::u16string(latin), out));
    EXPECT_EQ(out,
              "A\xE9"
              "B");
}

TEST(TextConversion, NarrowNeverWritesPastTheBuffer) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(ToNarrowString(u"ABCDEF", buffer, 3));
    EXPECT_EQ(std::string(buffer), "AB");
    EXPECT_EQ(buffer[3], 'x');
    EXPECT_TRUE(ToNarrowString(u"ABC", buffer, 4));
    EXPECT_EQ(std::string(buffer), "ABC");
}

TEST(TextConversion, WideningIsOneUnitPerByteAndRoundTrips) {
    std::u16string wide;
    EXPECT_EQ(ToWideString("A\xE9", wide), 2u);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], 0x0041);
    EXPECT_EQ(wide[1], 0x00E9);
    std::string all;
    // Bytes from 128 up are negative where char is signed; widening with sign extension would give
    // units such as 0xFFE9 and break the round trip.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    std::string back;
    EXPECT_TRUE(ToNarrowString(ToWideString(all), back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(ToWideString(static_cast<const char*>(nullptr)), u"");
}
