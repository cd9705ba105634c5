/*
 * Runs console text, token lists and batch data through a CommandParser and checks which owner's
 * handler receives which words. Owners register command names with the global parser, which is the
 * first one created. A line is split into words, the first word finds the owner, and the handler's
 * result goes back to the caller. The owners here copy the words they receive, so the tests can
 * compare them after the call.
 */
#include "core/text/CommandParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/BatchProcessor.h"

namespace {

// Records every command it receives.
class RecordingOwner : public CommandParserInterface {
public:
    struct Call {
        int id;
        std::vector<std::string> words;
    };
    bool HandleCommand(int id, const ArgList& args) override {
        // Recorded before the callback, so a command that runs others from its handler comes ahead
        // of them in the list.
        calls.push_back({id, args.Words()});
        if (onCommand) {
            onCommand(id, args);
        }
        return true;
    }
    std::vector<Call> calls;
    std::function<void(int, const ArgList&)> onCommand;
};

class CommandParserTest : public ::testing::Test {
protected:
    // Declared ahead of the owners: it has to be the global parser when they register, and it is
    // destroyed after them, once their commands have been removed.
    CommandParser parser;
    RecordingOwner a;
    RecordingOwner b;
    void SetUp() override {
        ASSERT_EQ(CommandParser::GetGlobal(), &parser);
        a.RegisterCommand("cmd_a", 1);
        b.RegisterCommand("cmd_b", 2);
    }
};

TEST_F(CommandParserTest, RunsLinesInOrderAndReturnsTheLastResult) {
    std::vector<std::string> order;
    a.onCommand = [&](int, const ArgList& args) { order.push_back(args[0]); };
    b.onCommand = a.onCommand;
    EXPECT_TRUE(parser.Execute("cmd_a\r\n\r\ncmd_b"));
    EXPECT_EQ(order, (std::vector<std::string>{"cmd_a", "cmd_b"}));
    EXPECT_FALSE(parser.Execute("cmd_a\n"));  // nothing after the line end
    EXPECT_FALSE(parser.Execute("%s", ""));   // empty text
    EXPECT_FALSE(parser.Execute("cmd_a\nnot_a_command"));
    // One call each from the first, second and fourth Execute: a false result does not mean that
    // nothing ran.
    EXPECT_EQ(a.calls.size(), 3u);
}

TEST_F(CommandParserTest, CrLfAndLfRunEachLineOnce) {
    parser.ExecuteText("cmd_a one\r\ncmd_a two\r\n");
    parser.ExecuteText("cmd_a three\ncmd_a four\n");
    ASSERT_EQ(a.calls.size(), 4u);
    EXPECT_EQ(a.calls[0].words, (std::vector<std::string>{"cmd_a", "one"}));
    EXPECT_EQ(a.calls[3].words, (std::vector<std::string>{"cmd_a", "four"}));
}

TEST_F(CommandParserTest, FormatsArgumentsButNeverTreatsTextAsFormat) {
    // Execute expands the format once; the "%s%n" that arrives as an argument stays plain text.
    EXPECT_TRUE(parser.Execute("cmd_a %d %s", 7, "%s%n"));
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].words, (std::vector<std::string>{"cmd_a", "7", "%s%n"}));
    // ExecuteText does no formatting at all, so even %% stays two characters.
    EXPECT_TRUE(parser.ExecuteText("cmd_a 100%% %x"));
    EXPECT_EQ(a.calls[1].words, (std::vector<std::string>{"cmd_a", "100%%", "%x"}));
}

TEST_F(CommandParserTest, CommandNamesMatchInAnyCase) {
    EXPECT_TRUE(parser.Execute("CMD_A x"));
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].id, 1);
    // The handler sees the name as it was typed, not as it was registered.
    EXPECT_EQ(a.calls[0].words[0], "CMD_A");
}

TEST_F(CommandParserTest, SecondRegistrationKeepsFirstOwner) {
    // Cmd_A is the same name as cmd_a, which already belongs to a, so this registration changes
    // nothing.
    b.RegisterCommand("Cmd_A", 9);
    parser.Execute("cmd_a");
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_TRUE(b.calls.empty());
}

TEST_F(CommandParserTest, UnknownAndEmptyLinesGiveFalse) {
    ArgList empty("    ");
    EXPECT_FALSE(parser.Dispatch(empty));
    EXPECT_FALSE(parser.Execute("nothing_here 1 2"));
    parser.SetWarnings(true);
    EXPECT_FALSE(parser.Execute("nothing_here"));
}

TEST_F(CommandParserTest, RestrictionRefusesOtherOwnersButKeepsBatchCommands) {
    parser.Execute("timed");  // creates the batch processor
    {
        // The restriction lasts as long as this object; at the end of the block the first allowed
        // owner is null again.
        CommandParser::OwnerRestriction only(parser, &a);
        EXPECT_TRUE(parser.Execute("cmd_b refused"));  // refused, still true
        EXPECT_TRUE(parser.Execute("cmd_a allowed"));
        // The batch processor is not among the allowed owners, yet its commands still run.
        EXPECT_TRUE(parser.Execute("cp_warn"));
        EXPECT_TRUE(parser.GetWarnings());
        // Pre-tokenised commands obey the restriction too.
        const char* tokens[] = {"cmd_b", "replayed"};
        EXPECT_TRUE(parser.ExecuteTokens("cmd_b", 2, tokens));
    }
    EXPECT_TRUE(b.calls.empty());
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(parser.GetFirstAllowedOwner(), nullptr);
    {
        CommandParser::OwnerRestriction two(parser, &a, &b);
        parser.Execute("cmd_b allowed");
    }
    EXPECT_EQ(b.calls.size(), 1u);
}

TEST_F(CommandParserTest, ExecuteTokensRunsWithoutParsing) {
    const char* tokens[] = {"CMD_B", "two words", ""};
    // The first argument selects the command, and the tokens reach the handler unsplit: "two
    // words" stays one word and the empty token is kept.
    EXPECT_TRUE(parser.ExecuteTokens("cmd_b", 3, tokens));
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0].words, (std::vector<std::string>{"CMD_B", "two words", ""}));
    EXPECT_FALSE(parser.ExecuteTokens("unknown", 3, tokens));
}

TEST_F(CommandParserTest, HandlerMayRunConsoleTextWithoutDisturbingItsArguments) {
    std::vector<std::string> seen;
    a.onCommand = [&](int, const ArgList& args) {
        // This parses a second command while args is still in use; reading args afterwards shows
        // that the nested run did not overwrite the outer words.
        parser.Execute("cmd_b inner words here");
        seen = args.Words();
    };
    parser.Execute("cmd_a outer");
    EXPECT_EQ(seen, (std::vector<std::string>{"cmd_a", "outer"}));
    EXPECT_EQ(b.calls.size(), 1u);
}

TEST_F(CommandParserTest, DestroyedOwnerLosesItsCommands) {
    {
        RecordingOwner temporary;
        temporary.RegisterCommand("temp_cmd", 5);
        temporary.RegisterCommand("temp_cmd2", 6);
        EXPECT_TRUE(parser.Execute("temp_cmd"));
    }
    // The owner's destructor removed both commands; a leftover entry would call a dead object.
    EXPECT_FALSE(parser.Execute("temp_cmd"));
    EXPECT_FALSE(parser.IsRegistered("temp_cmd2"));
    EXPECT_TRUE(parser.IsRegistered("cmd_a"));
}

TEST_F(CommandParserTest, RemoveCommandsTakesEveryEntryOfTheOwner) {
    a.RegisterCommand("cmd_a2", 3);
    parser.RemoveCommands(&a);
    EXPECT_FALSE(parser.IsRegistered("cmd_a"));
    EXPECT_FALSE(parser.IsRegistered("cmd_a2"));
    EXPECT_TRUE(parser.IsRegistered("cmd_b"));
}

TEST_F(CommandParserTest, BatchCommandsExistAfterFirstExecute) {
    EXPECT_FALSE(parser.IsRegistered("batch"));
    // The batch commands are added during the first Execute, not when the parser is constructed.
    parser.Execute("rem a comment \"with quotes\"");
    for (const char* name : {"batch", "rem", "cp_warn", "cp_nowarn", "timed"}) {
        EXPECT_TRUE(parser.IsRegistered(name)) << name;
    }
    EXPECT_TRUE(parser.Execute("timed 1 2 3"));
    EXPECT_TRUE(parser.Execute("cp_warn"));
    EXPECT_TRUE(parser.GetWarnings());
    EXPECT_FALSE(parser.Execute("unknown_after_warn"));
    EXPECT_TRUE(parser.Execute("cp_nowarn"));
    EXPECT_FALSE(parser.GetWarnings());
}

TEST_F(CommandParserTest, OverlongFormattedTextIsCut) {
    std::string huge(CommandParser::kFormatBufferSize * 2, 'x');
    EXPECT_TRUE(parser.Execute("cmd_a %s", huge.c_str()));
    ASSERT_EQ(a.calls.size(), 1u);
    // One byte goes to the terminator and 6 to "cmd_a ", which leaves the rest of the buffer for
    // the x's.
    EXPECT_EQ(a.calls[0].words[1].size(), CommandParser::kFormatBufferSize - 1 - 6);
}

TEST_F(CommandParserTest, BatchDataSkipsCommentsAndEmptyLines) {
    // A # marks a comment in the first column alone. The indented one is run as a line whose first
    // word, "#", is no registered command, so neither owner records it.
    const std::string data =
        "cmd_a first\n\n# cmd_a commented\n  # cmd_a spaced comment is a line\r\ncmd_a "
        "second\r\ncmd_a x\rcmd_b y\n";
    EXPECT_TRUE(parser.ExecuteBatchData(data));
    ASSERT_EQ(a.calls.size(), 3u);
    EXPECT_EQ(a.calls[0].words, (std::vector<std::string>{"cmd_a", "first"}));
    EXPECT_EQ(a.calls[1].words, (std::vector<std::string>{"cmd_a", "second"}));
    // A CR inside a line splits it into two commands.
    EXPECT_EQ(a.calls[2].words, (std::vector<std::string>{"cmd_a", "x"}));
    ASSERT_EQ(b.calls.size(), 1u);
}

TEST_F(CommandParserTest, BatchDataLinesEndAtZeroBytesAndAreCut) {
    std::string data("cmd_a one");
    // Appended by itself, since a string built from a literal would end at the first zero byte.
    data.push_back('\0');
    data += "cmd_b two\ncmd_a " + std::string(3000, 'y');
    // The zero byte ends "cmd_a one" as a line end would, and the text after it still runs as a
    // line of its own.
    parser.ExecuteBatchData(data);
    ASSERT_EQ(a.calls.size(), 2u);
    EXPECT_EQ(b.calls.size(), 1u);
    // Again one byte for the terminator and 6 for "cmd_a "; the remainder of the long line is
    // dropped and does not reach a as another call.
    EXPECT_EQ(a.calls[1].words[1].size(), CommandParser::kBatchLineSize - 1 - 6);
}

TEST(CommandParserGlobal, OnlyTheFirstParserIsGlobal) {
    // No fixture here, so no parser exists yet.
    EXPECT_EQ(CommandParser::GetGlobal(), nullptr);
    {
        CommandParser first;
        CommandParser second;
        // A later parser does not take over from the first.
        EXPECT_EQ(CommandParser::GetGlobal(), &first);
    }
    EXPECT_EQ(CommandParser::GetGlobal(), nullptr);
    RecordingOwner orphan;
    orphan.RegisterCommand("nowhere", 1);  // no parser: nothing happens
}

}  // namespace
