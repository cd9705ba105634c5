#include "core/text/Regex.h"

#include <gtest/gtest.h>
#include <regex.h>

#include <random>
#include <string>

namespace {

bool Matches(const char* pattern, const char* text) {
    auto program = RegexCompile(pattern);
    EXPECT_NE(program, nullptr) << pattern << ": " << RegexLastError();
    return program && RegexMatch(program.get(), text);
}

std::string Group(const RegexProgram& p, int slot) {
    if (p.GroupStart(slot) == nullptr || p.GroupEnd(slot) == nullptr) {
        return "<unset>";
    }
    return std::string(p.GroupStart(slot), p.GroupEnd(slot));
}

}  // namespace

TEST(Regex, MatchTable) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"^abc_.*\\.lst$", "abc_x.lst", true},
        {"^abc_.*\\.lst$", "abc_.lst", true},
        {"^abc_.*\\.lst$", "abc_x.lstx", false},
        {"^abc_.*\\.lst$", "Abc_x.lst", false},
        {"x*", "", true},
        {"x*", "abc", true},
        {"[-a]", "-", true},
        {"[a-]", "-", true},
        {"[a-]", "b", false},
        {"[]]", "]", true},
        {"[^]a]", "]", false},
        {"[^]a]", "b", true},
        {"[a-c]+$", "xxbca", true},
        {"[a-c]+$", "xxbcad", false},
        {"ab+c", "abbbc", true},
        {"ab+c", "ac", false},
        {"ab?c", "ac", true},
        {"colou?r", "colour", true},
        {"(ab)+$", "ababab", true},
        {"(ab)*c", "ababc", true},
        {"(a|b)*c", "abbac", true},
        {"^(a|b)*$", "abbac", false},
        {"a.c", "a\nc", true},
        {"\\*", "a*b", true},
        {"\\*", "ab", false},
        {"a$b", "a$b", false},
        {"^$", "", true},
        {"^$", "x", false},
        {"()", "anything", true},
        {"(^a)", "ba", false},
        {"b|^a", "ca", false},
        {"b|^a", "ab", true},
        {"(a(b(c)))", "abc", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Matches(c.pattern, c.text), c.match) << c.pattern << " on \"" << c.text << "\"";
    }
}

TEST(Regex, FirstBranchWinsAndGroupsRecordTheLastIteration) {
    auto p = RegexCompile("a|ab");
    ASSERT_TRUE(p);
    ASSERT_TRUE(RegexMatch(p.get(), "ab"));
    EXPECT_EQ(Group(*p, 0), "a");

    p = RegexCompile("x*");
    ASSERT_TRUE(RegexMatch(p.get(), "abc"));
    EXPECT_EQ(Group(*p, 0), "");
    EXPECT_EQ(p->GroupStart(0), p->GroupEnd(0));

    p = RegexCompile("(a|b)*c");
    const char* text = "zzabbac";
    ASSERT_TRUE(RegexMatch(p.get(), text));
    EXPECT_EQ(Group(*p, 0), "abbac");
    EXPECT_EQ(Group(*p, 1), "a");
    EXPECT_EQ(p->GroupStart(0), text + 2);

    p = RegexCompile("([a-z]+)_([0-9]*)\\.(lst|txt)");
    ASSERT_TRUE(RegexMatch(p.get(), "dir/items_42.txt"));
    EXPECT_EQ(Group(*p, 1), "items");
    EXPECT_EQ(Group(*p, 2), "42");
    EXPECT_EQ(Group(*p, 3), "txt");
    EXPECT_EQ(Group(*p, 4), "<unset>");
}

TEST(Regex, CompileErrors) {
    struct Case {
        const char* pattern;
        const char* error;
    };
    const Case cases[] = {
        {"[z-a]", "invalid [] range"},
        {"(a*)*", "*+ operand could be empty"},
        {"(a?)+", "*+ operand could be empty"},
        {"^*", "*+ operand could be empty"},
        {"a**", "nested *?+"},
        {"a?+", "nested *?+"},
        {"(a", "unmatched ()"},
        {"a)", "unmatched ()"},
        {"*a", "?+* follows nothing"},
        {"a|*b", "?+* follows nothing"},
        {"[abc", "unmatched []"},
        {"abc\\", "trailing \\"},
        {"(((((((((())))))))))", "too many ()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegexCompile(c.pattern), nullptr) << c.pattern;
        EXPECT_STREQ(RegexLastError(), c.error) << c.pattern;
    }
    EXPECT_EQ(RegexCompile(nullptr), nullptr);
    EXPECT_STREQ(RegexLastError(), "NULL argument");
    EXPECT_NE(RegexCompile("(((((((((a)))))))))"), nullptr);
    EXPECT_NE(RegexCompile("(a*)?"), nullptr);
}

TEST(Regex, SizeLimit) {
    EXPECT_NE(RegexCompile(std::string(30000, 'a').c_str()), nullptr);
    EXPECT_EQ(RegexCompile(std::string(32764, 'a').c_str()), nullptr);
    EXPECT_STREQ(RegexLastError(), "regexp too big");
    EXPECT_EQ(RegexCompile(std::string(11000, '.').c_str()), nullptr);
}

TEST(Regex, OptimisationFields) {
    auto p = RegexCompile("^abc");
    EXPECT_TRUE(p->IsAnchored());
    p = RegexCompile("abc.*d");
    EXPECT_EQ(p->FirstCharacter(), 'a');
    p = RegexCompile("x*abc.*defg?");
    EXPECT_EQ(p->MustText(), "def");
    p = RegexCompile("a*bc|de");
    EXPECT_EQ(p->MustText(), "");
    EXPECT_FALSE(RegexMatch(nullptr, "x"));
    EXPECT_STREQ(RegexLastError(), "NULL parameter");
}

TEST(Regex, DeepRecursionFailsSafely) {
    auto p = RegexCompile("^(ab)*$");
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "ab";
    }
    EXPECT_FALSE(RegexMatch(p.get(), text.c_str()));
    EXPECT_TRUE(RegexMatch(p.get(), "ababab"));
}

// Random expressions of the subset that both dialects read the same way,
// checked against the C library's extended expressions.
namespace {

class PatternMaker {
public:
    explicit PatternMaker(uint32_t seed) : mRng(seed) {}

    std::string Expression(int depth) {
        std::string out = Branch(depth);
        while (Pick(5) == 0) {
            out += "|" + Branch(depth);
        }
        return out;
    }

private:
    int Pick(int n) { return static_cast<int>(mRng() % static_cast<uint32_t>(n)); }

    std::string Branch(int depth) {
        std::string out;
        if (Pick(6) == 0) {
            out += '^';
        }
        const int pieces = 1 + Pick(4);
        for (int i = 0; i < pieces; ++i) {
            out += Piece(depth);
        }
        if (Pick(6) == 0) {
            out += '$';
        }
        return out;
    }

    std::string Piece(int depth) {
        std::string atom;
        bool wide = true;  // the atom never matches the empty text
        switch (Pick(depth > 0 ? 6 : 5)) {
            case 0:
            case 1:
                atom = std::string(1, "abc"[Pick(3)]);
                break;
            case 2:
                atom = ".";
                break;
            case 3: {
                const char* classes[] = {"[ab]", "[^a]", "[a-c]", "[^bc]", "[-a]", "[]b]"};
                atom = classes[Pick(6)];
                break;
            }
            case 4:
                atom = std::string("\\") + ".*+?"[Pick(4)];
                break;
            default: {
                std::string inner = Branch(depth - 1);
                while (Pick(3) == 0) {
                    inner += "|" + Branch(depth - 1);
                }
                atom = "(" + inner + ")";
                wide = false;  // may match empty; only "?" is safe on it
                break;
            }
        }
        const int op = Pick(5);
        if (op == 0 && wide) {
            return atom + "*";
        }
        if (op == 1 && wide) {
            return atom + "+";
        }
        if (op == 2) {
            return atom + "?";
        }
        return atom;
    }

    std::mt19937 mRng;
};

}  // namespace

TEST(Regex, AgreesWithTheCLibraryOnTheCommonSubset) {
    PatternMaker maker(20261213);
    std::mt19937 rng(7);
    const char alphabet[] = "abc.*+?]-";
    int compared = 0;
    for (int round = 0; round < 1500; ++round) {
        const std::string pattern = maker.Expression(2);
        auto ours = RegexCompile(pattern.c_str());
        ASSERT_NE(ours, nullptr) << pattern << ": " << RegexLastError();
        regex_t theirs;
        ASSERT_EQ(regcomp(&theirs, pattern.c_str(), REG_EXTENDED | REG_NOSUB), 0) << pattern;
        for (int t = 0; t < 12; ++t) {
            std::string text;
            const int length = static_cast<int>(rng() % 8);
            for (int i = 0; i < length; ++i) {
                text += alphabet[rng() % (sizeof alphabet - 1)];
            }
            const bool expected = regexec(&theirs, text.c_str(), 0, nullptr, 0) == 0;
            ASSERT_EQ(RegexMatch(ours.get(), text.c_str()), expected)
                << "pattern " << pattern << " text \"" << text << "\"";
            ++compared;
        }
        regfree(&theirs);
    }
    EXPECT_EQ(compared, 1500 * 12);
}
