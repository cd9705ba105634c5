/*
 * Checks case folding limited to A-Z and a tokeniser that resumes from a position.
 */
#include "core/text/WideText.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WideText, FoldsOnlyLatinLetters) {
    // '@' and '[' sit directly beside 'A' and 'Z', so a range that is off by one would change
    // them.
    const std::u16string text = {u'A', u'z', u'[', u'@', 0x00C9, 0x0410, 0x0430, u'0'};
    const std::u16string lower = {u'a', u'z', u'[', u'@', 0x00C9, 0x0410, 0x0430, u'0'};
    const std::u16string upper = {u'A', u'Z', u'[', u'@', 0x00C9, 0x0410, 0x0430, u'0'};
    EXPECT_EQ(ToLowerWide(text), lower);
    EXPECT_EQ(ToUpperWide(text), upper);
    EXPECT_EQ(ToLowerWide(u""), u"");
}

TEST(WideText, TokensAtBlanks) {
    const std::u16string text = u"  /tell  Some\tOne\r\nhi";
    std::vector<std::u16string> tokens;
    size_t pos = 0;
    size_t next = 0;
    std::u16string token;
    while (NextWideToken(text, pos, next, token, kWideBlanks)) {
        tokens.push_back(token);
        // Passing `next` back in walks the text. After the last token it is npos, from which the
        // next call finds nothing.
        pos = next;
    }
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"/tell", u"Some", u"One", u"hi"}));
    EXPECT_EQ(next, std::u16string::npos);
}

TEST(WideText, OnlyDelimitersGiveNoToken) {
    size_t next = 42;
    std::u16string token = u"kept";
    EXPECT_FALSE(NextWideToken(u" \t \r\n", 0, next, token, kWideBlanks));
    EXPECT_FALSE(NextWideToken(u"", 0, next, token, kWideBlanks));
    EXPECT_EQ(next, 42u);
    EXPECT_EQ(token, u"kept");

    EXPECT_TRUE(NextWideToken(u"word ", 0, next, token, kWideBlanks));
    // `next` stops on the blank after the word, not past it, so the following call sees one
    // delimiter and fails.
    EXPECT_EQ(next, 4u);
    EXPECT_FALSE(NextWideToken(u"word ", next, next, token, kWideBlanks));
}
