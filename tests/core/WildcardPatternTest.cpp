/*
 * Checks file name wildcards, which are translated to a regular expression that must match the
 * whole name, case included.
 */
#include "core/text/WildcardPattern.h"

#include <gtest/gtest.h>

TEST(WildcardPattern, TranslatesToAnAnchoredExpression) {
    WildcardPattern p("abc_*.lst");
    // '*' becomes ".*" and the dot is escaped; unescaped, "*.lst" would also accept "itemsxlst".
    EXPECT_EQ(p.GetExpression(), "^abc_.*\\.lst$");
    EXPECT_TRUE(p.HasWildcards());
    EXPECT_TRUE(p.Matches("abc_x.lst"));
    EXPECT_FALSE(p.Matches("abc_x.lstx"));
    EXPECT_FALSE(p.Matches("ABC_x.lst"));
}

TEST(WildcardPattern, MatchTable) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Brackets work as a character class. A pattern without wildcards does not match even the
    // identical name, so plain names have to be compared another way.
    const Case cases[] = {
        {"*.lst", "items.lst", true},
        {"*.lst", ".lst", true},
        {"*.lst", "items.lsts", false},
        {"*.lst", "itemsxlst", false},
        {"item?.txt", "item1.txt", true},
        {"item?.txt", "item.txt", false},
        {"item?.txt", "item12.txt", false},
        {"*", "", true},
        {"?", "", false},
        {"a*b*c", "aXXbYYc", true},
        {"[ab]*.pak", "b1.pak", true},
        {"[ab]*.pak", "c1.pak", false},
        {"items.lst", "items.lst", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.name), c.match)
            << c.pattern << " vs " << c.name;
    }
}

TEST(WildcardPattern, PatternThatFailsToCompileMatchesNothing) {
    WildcardPattern p("[abc*");
    // True although the bracket is never closed, so this does not tell whether the pattern can
    // match.
    EXPECT_TRUE(p.HasWildcards());
    EXPECT_FALSE(p.Matches("[abc"));
    EXPECT_FALSE(p.Matches(nullptr));
}
