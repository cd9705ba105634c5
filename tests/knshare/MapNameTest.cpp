/*
 * Runs IsValidMapName over a table of names: ones made of letters, digits and underscores pass up
 * to 32 characters, while an empty or longer name, or one with other characters, is refused.
 */
#include <gtest/gtest.h>

#include "knshare/zones/MapName.h"

TEST(MapNameTest, OnlyShortPlainNamesPass) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"testmap", true},
        {"map_01", true},
        {"Z", true},
        {"abcdefghijklmnopqrstuvwxyz012345", true},    // 32
        {"abcdefghijklmnopqrstuvwxyz0123456", false},  // 33
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"a\"b", false},
        {"a\nb", false},
        {"a b", false},
        {"a;b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidMapName(c.name), c.valid) << c.name;
    }
}
