#include "core/text/ArgList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    std::string line;
    std::vector<std::string> words;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.line);
}

class ArgListParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ArgListParse, SplitsLineIntoWords) {
    const ParseCase& c = GetParam();
    ArgList list(c.line);
    EXPECT_EQ(list.Words(), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ArgListParse,
    ::testing::Values(ParseCase{"echo \"a b\" c\\ d \"\" e\\tf",
                                {"echo", "a b", "c d", "", "e\tf"}},
                      ParseCase{"   \t  ", {}}, ParseCase{"", {}},
                      ParseCase{"a\"b c\"d", {"ab cd"}},  // quotes open and close inside a word
                      ParseCase{"say \"unterminated quote", {"say", "unterminated quote"}},
                      ParseCase{"trailing\\", {"trailing"}},
                      ParseCase{"\"in quotes \\n stays\"", {"in quotes \\n stays"}},
                      ParseCase{"esc\\f\\n\\q\\\\", {"esc\f\nq\\"}},
                      ParseCase{"first line\nsecond line", {"first", "line"}},  // LF ends the parse
                      ParseCase{"cr\rsplits", {"cr", "splits"}},                // CR is a space
                      ParseCase{"  lead  and  trail  ", {"lead", "and", "trail"}},
                      ParseCase{"\"\"\"\"", {""}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(ArgList, ParseReplacesPreviousWords) {
    ArgList list("one two three");
    list.Parse("four");
    EXPECT_EQ(list.Words(), std::vector<std::string>{"four"});
}

TEST(ArgList, HandlesBytesAbove127) {
    const std::string line = "n\xE9\xFF \"\x80\x01\"";
    ArgList list(line);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "n\xE9\xFF");
    EXPECT_EQ(list[1], "\x80\x01");
}

}  // namespace
