/*
 * Checks the table that maps command words to owners and the helpers that split and format command
 * text. Each test feeds in literals and compares what comes back.
 */
#include "core/text/CommandText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Owner {};

// Format takes a va_list, so this variadic wrapper builds one. An empty result becomes "<failed>",
// which keeps a failure apart from an empty text.
std::string FormatOf(size_t bufferSize, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = commandtext::Format(bufferSize, format, args);
    va_end(args);
    return text.value_or("<failed>");
}

}  // namespace

TEST(CommandTable, FirstOwnerKeepsAWordAndRemovalTakesOnlyItsOwn) {
    Owner first;
    Owner second;
    CommandTable<Owner> table;
    EXPECT_TRUE(table.Add(InternName("Look"), 1, &first));
    // Names intern without regard to case, so this is the word already added above: the second
    // owner is refused and id 1 stays.
    EXPECT_FALSE(table.Add(InternName("look"), 2, &second));
    EXPECT_TRUE(table.Add(InternName("jump"), 3, &second));
    ASSERT_TRUE(table.Find(InternName("LOOK")));
    EXPECT_EQ(table.Find(InternName("LOOK"))->id, 1);
    EXPECT_EQ(table.Find(InternName("look"))->owner, &first);
    table.RemoveOwner(&first);
    EXPECT_FALSE(table.Contains(InternName("look")));
    EXPECT_TRUE(table.Contains(InternName("jump")));
    table.Clear();
    EXPECT_FALSE(table.Find(InternName("jump")));
}

TEST(CommandText, RunLinesSplitsAtLineEndRunsAndAnswersForTheLastPiece) {
    // The result belongs to the piece after the last line end. In "one\n" that piece is empty, so
    // the result is false although the callback returned true for "one".
    const struct {
        const char* text;
        std::vector<std::string> lines;
        bool result;
    } cases[] = {
        {"", {}, false},           {"one", {"one"}, true}, {"one\r\n\ntwo", {"one", "two"}, true},
        {"one\n", {"one"}, false}, {"\r\n", {}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        const bool result = commandtext::RunLines(c.text, [&](std::string_view line) {
            seen.emplace_back(line);
            return true;
        });
        EXPECT_EQ(seen, c.lines) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
    }
}

TEST(CommandText, ScriptLinesSkipCommentsAndEmptyLinesAndAreCut) {
    // The zero byte ends a line just as '\n' does. With a limit of 6, "second line" arrives as
    // "second" with cut set, while "first" fits.
    const std::string data = std::string("#note\nfirst\n\nsecond line") + '\0' + "x\n";
    std::vector<std::pair<std::string, bool>> seen;
    commandtext::ForEachScriptLine(data, 6, [&](std::string_view line, bool cut) {
        seen.emplace_back(std::string(line), cut);
    });
    const std::vector<std::pair<std::string, bool>> expected = {
        {"first", false}, {"second", true}, {"x", false}};
    EXPECT_EQ(seen, expected);
}

TEST(CommandText, FormatCutsToTheBuffer) {
    EXPECT_EQ(FormatOf(64, "%s=%d", "a", 5), "a=5");
    // The size counts the terminator: 4 leaves room for three characters.
    EXPECT_EQ(FormatOf(4, "%s", "abcdef"), "abc");
}
