/*
 * Checks the command parser, which splits text into lines and words, looks up the first word among
 * the registered tokens and calls HandleToken on the owner with the token's id and all the words.
 * Owners register with the global parser, so one must exist before any AddToken. Script files take
 * the same path; they are looked up in the asset database first and on disk only if the caller
 * allows it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/engine3d/TokenList.h"
#include "core/files/DataBaseManager.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

namespace {

class EngineParserRecorder : public engine3d::CommandParserInterface {
public:
    void HandleToken(int id, int count, const char* const* tokens) override {
        ids.push_back(id);
        calls.emplace_back(tokens, tokens + count);
    }
    std::vector<int> ids;
    std::vector<std::vector<std::string>> calls;
};

using Words = std::vector<std::string>;

TEST(EngineTokenListTest, SplitsByTheConsoleRules) {
    // Quotes join words, \t becomes a tab and a backslash before another letter such as q just
    // drops out. The unclosed quote ends at the newline, and nothing after that is read.
    const engine3d::TokenList tokens("a \"b c\" d\\te\\q \"open end\nignored");
    ASSERT_EQ(tokens.Count(), 4);
    EXPECT_STREQ(tokens.At(0), "a");
    EXPECT_STREQ(tokens.At(1), "b c");
    EXPECT_STREQ(tokens.At(2), "d\teq");
    EXPECT_STREQ(tokens.At(3), "open end");
    EXPECT_EQ(tokens.At(4), nullptr);
    EXPECT_EQ(tokens.At(-1), nullptr);
}

class EngineCommandParserTest : public ::testing::Test {
protected:
    engine3d::CommandParser parser;
    EngineParserRecorder materials;
    void SetUp() override {
        // Constructing the parser made it the global one; the AddToken calls below rely on that.
        ASSERT_EQ(engine3d::CommandParser::GetGlobal(), &parser);
        materials.AddToken("mat_begin", 7);
        materials.AddToken("mat_end", 8);
    }
};

TEST_F(EngineCommandParserTest, LinesAreFoldedToLowerCaseBeforeDispatch) {
    EXPECT_TRUE(parser.Execute("MAT_BEGIN Foo"));
    ASSERT_EQ(materials.calls.size(), 1u);
    EXPECT_EQ(materials.ids[0], 7);
    EXPECT_EQ(materials.calls[0], (Words{"mat_begin", "foo"}));
    // Pre-tokenised lines keep their spelling.
    const char* stored[] = {"mat_begin", "Foo"};
    // The lookup ignores case here too, but the words reach the owner exactly as passed.
    EXPECT_TRUE(parser.ExecuteTokens("MAT_BEGIN", 2, stored));
    EXPECT_EQ(materials.calls[1], (Words{"mat_begin", "Foo"}));
}

TEST_F(EngineCommandParserTest, LinesOfThirtyTwoWordsOrMoreDoNotRun) {
    std::string line = "mat_end";
    // Adds 30 words to the first, making 31. One more reaches the limit, and the line is then
    // refused as a whole, not shortened.
    for (int i = 1; i < 31; ++i) {
        line += " w";
    }
    EXPECT_TRUE(parser.ExecuteText(line));  // 31 words
    EXPECT_FALSE(parser.ExecuteText(line + " w"));
    EXPECT_FALSE(parser.ExecuteText(line + " w w w w"));
    EXPECT_EQ(materials.calls.size(), 1u);
    EXPECT_EQ(materials.calls[0].size(), 31u);
}

TEST_F(EngineCommandParserTest, ResultIsThatOfTheLastLine) {
    EXPECT_TRUE(parser.Execute("unknown\r\nmat_end"));
    EXPECT_FALSE(parser.Execute("mat_end\nunknown"));
    // The newline leaves an empty last line, which runs nothing and so gives false, although
    // mat_end did run. The count of three below includes it.
    EXPECT_FALSE(parser.Execute("mat_end\n"));
    EXPECT_FALSE(parser.Execute("%s", ""));
    EXPECT_EQ(materials.calls.size(), 3u);
    // Text is never a format.
    EXPECT_TRUE(parser.ExecuteText("mat_begin 100%s%n"));
    EXPECT_EQ(materials.calls.back(), (Words{"mat_begin", "100%s%n"}));
}

TEST_F(EngineCommandParserTest, DuplicateTokensKeepTheFirstOwnerAndOwnersRemoveTheirs) {
    {
        EngineParserRecorder other;
        // Differs from the registered token only in case, so it counts as a duplicate and is
        // ignored.
        other.AddToken("MAT_BEGIN", 1);
        other.AddToken("other_token", 2);
        parser.Execute("mat_begin x");
        EXPECT_EQ(materials.calls.size(), 1u);
        EXPECT_TRUE(other.calls.empty());
        EXPECT_TRUE(parser.IsRegistered("other_token"));
    }
    EXPECT_FALSE(parser.IsRegistered("other_token"));
    // The destroyed owner had asked for this token as well, but must not take it away from the one
    // that holds it.
    EXPECT_TRUE(parser.IsRegistered("mat_begin"));
}

TEST_F(EngineCommandParserTest, ScriptFilesSkipCommentsAndMissingFilesFail) {
    TempFolder folder;
    // The comment contains a real command to prove that it is skipped, and the carriage returns
    // must not end up in the words.
    const std::string path =
        folder.Write("script.lst", "# comment mat_end\r\nMAT_BEGIN grass\r\n\r\nmat_end\n");
    // True although the text ends with a newline, unlike Execute, where the empty last line
    // decides the result.
    EXPECT_TRUE(parser.ExecuteFile(path.c_str(), true));
    EXPECT_EQ(materials.calls, (std::vector<Words>{{"mat_begin", "grass"}, {"mat_end"}}));
    EXPECT_FALSE(parser.ExecuteFile(folder.Join("missing.lst").c_str(), true));
    // The file exists, but false forbids reading it from disk.
    EXPECT_FALSE(parser.ExecuteFile(path.c_str(), false));
}

TEST_F(EngineCommandParserTest, ScriptsComeFromTheAssetDatabaseBeforeTheDisk) {
    TempFolder folder;
    PackWriter writer;
    const std::string packed = "MAT_BEGIN packed\nmat_end\n";
    ASSERT_TRUE(writer.AddFile("boot.lst", std::vector<uint8_t>(packed.begin(), packed.end())));
    ASSERT_TRUE(writer.Write(folder.Join("scripts.pak")));
    // Same name as in the pack but a different word, so the recorded call tells which copy was
    // read.
    const std::string onDisk = folder.Write("boot.lst", "mat_begin disk\n");
    DataBaseManager& assets = DataBaseManager::CreateInstance(folder.Path());
    ASSERT_TRUE(assets.OpenPack("scripts"));

    // The upper-case name still finds the packed "boot.lst".
    EXPECT_TRUE(parser.ExecuteFile("BOOT.LST", false));
    EXPECT_EQ(materials.calls, (std::vector<Words>{{"mat_begin", "packed"}, {"mat_end"}}));
    // Not in the pack: the disk only when the caller allows it.
    assets.ClosePack("scripts");
    materials.calls.clear();
    EXPECT_FALSE(parser.ExecuteFile(onDisk.c_str(), false));
    EXPECT_TRUE(materials.calls.empty());
    EXPECT_TRUE(parser.ExecuteFile(onDisk.c_str(), true));
    EXPECT_EQ(materials.calls, (std::vector<Words>{{"mat_begin", "disk"}}));
    // The manager is global and would otherwise remain for the tests that follow.
    DataBaseManager::DestroyInstance();
}

}  // namespace
