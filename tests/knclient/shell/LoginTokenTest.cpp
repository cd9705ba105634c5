/*
 * Checks where the login token comes from and that it does not stay readable afterwards. ReadFile
 * is tried on files of differing mode, type and content, Resolve on its order of sources, and
 * MaskSecretArguments on argument lists laid out in different ways. Resolve reads and clears the
 * process's environment, so the fixture unsets both variables around each test and a test sets
 * them again before each call that needs them.
 */
#include "knclient/shell/LoginToken.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace logintokentest_detail {

// Leaves both token variables as they were found.
class LoginTokenTest : public ::testing::Test {
protected:
    // Run before and after each test, so a token in the environment of the test run can't decide a
    // case.
    void SetUp() override {
        ::unsetenv(login_token::kVariable);
        ::unsetenv(login_token::kFileVariable);
    }
    void TearDown() override { SetUp(); }

    // The mode is set by chmod after the write, because a mode given at creation would be cut by
    // the umask; 0620 and 0644 have to be exact.
    std::string WriteToken(const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = folder.Write(name, text);
        ::chmod(path.c_str(), mode);
        return path;
    }

    TempFolder folder;
};

}  // namespace logintokentest_detail

using logintokentest_detail::LoginTokenTest;

TEST_F(LoginTokenTest, FileIsReadOnlyWhenPrivateAndRegular) {
    // One row: what names it in a failure's trace, and token is the text expected after the call,
    // empty for each refused file.
    struct Case {
        const char* what;
        std::string path;
        login_token::FileResult result;
        std::string token;
    };
    std::filesystem::create_directory(folder.Join("dir"));
    const std::string privateFile = WriteToken("private", "secret\n", 0600);
    // The link leads to the file that reads well under its own name, so its refusal comes from the
    // link alone.
    std::filesystem::create_symlink(privateFile, folder.Join("link"));
    // The rows sit close to the limits: group write alone (0620) is refused, one byte over
    // kMaxFileSize is too long, and "tok\r\n" loses both line end characters. A file with nothing
    // left after that counts as unreadable.
    const std::vector<Case> cases = {
        {"0600", privateFile, login_token::FileResult::kRead, "secret"},
        {"0400 with CRLF", WriteToken("ro", "tok\r\n", 0400), login_token::FileResult::kRead,
         "tok"},
        {"0644", WriteToken("shared", "secret", 0644), login_token::FileResult::kOpenToOthers, ""},
        {"0620", WriteToken("group", "secret", 0620), login_token::FileResult::kOpenToOthers, ""},
        {"empty", WriteToken("empty", "", 0600), login_token::FileResult::kUnreadable, ""},
        {"line end only", WriteToken("nl", "\n", 0600), login_token::FileResult::kUnreadable, ""},
        {"too long", WriteToken("long", std::string(login_token::kMaxFileSize + 1, 'a'), 0600),
         login_token::FileResult::kUnreadable, ""},
        {"folder", folder.Join("dir"), login_token::FileResult::kNotRegular, ""},
        {"symbolic link", folder.Join("link"), login_token::FileResult::kMissing, ""},
        {"missing", folder.Join("none"), login_token::FileResult::kMissing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with a value so that a refused read is seen to empty the token, not leave the old
        // one.
        std::string token = "old";
        EXPECT_EQ(login_token::ReadFile(c.path, token), c.result);
        EXPECT_EQ(token, c.token);
    }
}

TEST_F(LoginTokenTest, CommandLineThenVariableThenFile) {
    const std::string file = WriteToken("token", "from-file", 0600);
    ::setenv(login_token::kVariable, "from-variable", 1);
    ::setenv(login_token::kFileVariable, file.c_str(), 1);
    login_token::Resolved r = login_token::Resolve(std::string("from-switch"));
    EXPECT_EQ(r.source, login_token::Source::kCommandLine);
    EXPECT_EQ(r.token, "from-switch");
    // Both variables are gone whichever token was used.
    EXPECT_EQ(std::getenv(login_token::kVariable), nullptr);
    EXPECT_EQ(std::getenv(login_token::kFileVariable), nullptr);

    ::setenv(login_token::kVariable, "from-variable", 1);
    ::setenv(login_token::kFileVariable, file.c_str(), 1);
    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kEnvironment);
    EXPECT_EQ(r.token, "from-variable");

    ::setenv(login_token::kFileVariable, file.c_str(), 1);
    // The previous Resolve removed the first variable and only the file's was set again, so the
    // file is next in line.
    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kFile);
    EXPECT_EQ(r.token, "from-file");

    ::chmod(file.c_str(), 0644);
    ::setenv(login_token::kFileVariable, file.c_str(), 1);
    // The file is still there with its text, but mode 0644 opens it to others, so no token comes
    // of it.
    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kNone);
    EXPECT_EQ(r.token, "");

    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kNone);
}

// The secrets show as one fixed mask, so neither their text nor their
// length is left in the arguments; the others stay as they were.
TEST_F(LoginTokenTest, MaskedArgumentsShowAFixedMaskAndKeepTheOthers) {
    // As the process got them: one block, each argument ending in a zero.
    const std::vector<std::string> given = {"korvane",         "-K:\"a b\"", "/k:xyz", "--password",
                                            "a-long-password", "-W:World",   "--user", "u"};
    std::string block;
    for (const std::string& text : given) {
        block += text + '\0';
    }
    const size_t size = block.size();
    // Filled only once the block is complete, since appending to the string may move its buffer
    // and leave earlier pointers dangling.
    std::vector<char*> argv;
    for (size_t at = 0; at < size; at += std::strlen(block.data() + at) + 1) {
        argv.push_back(block.data() + at);
    }
    // The password is named by its index, 4, the word after "--password". No index is given for
    // the -K: and /k: arguments, which must be found by their prefix.
    login_token::MaskSecretArguments(static_cast<int>(argv.size()), argv.data(), {4});
    const std::vector<std::string> expected = {"korvane", "-K:***",   "/k:***", "--password",
                                               "***",     "-W:World", "--user", "u"};
    // Later arguments move down as earlier ones shrink. The block has 69 bytes; "-K:\"a b\"" gives
    // up 2 and the long password 12, so 55 bytes of arguments are followed by 14 zeros.
    std::string shown;
    for (size_t i = 0; i < argv.size(); ++i) {
        EXPECT_STREQ(argv[i], expected[i].c_str()) << i;
        shown += expected[i] + '\0';
    }
    // What /proc shows: the masked arguments, then zeros to the block's end.
    EXPECT_EQ(block, shown + std::string(size - shown.size(), '\0'));

    // A password shorter than the mask takes no more room than the block had.
    std::string tight = std::string("korvane") + '\0' + "--password" + '\0' + "pw" + '\0';
    // "korvane" and its zero fill 8 bytes, "--password" and its zero 11 more, so the password
    // starts at 19.
    std::vector<char*> tightArgv = {tight.data(), tight.data() + 8, tight.data() + 19};
    login_token::MaskSecretArguments(3, tightArgv.data(), {2});
    EXPECT_STREQ(tightArgv[2], "**");
    EXPECT_EQ(tight.size(), 22u);

    // Arguments that are not one block are masked in place.
    std::string a0 = "korvane", a1 = "-K:token-text", a2 = "secret-password";
    char* apart[] = {a0.data(), a1.data(), a2.data()};
    login_token::MaskSecretArguments(3, apart, {2});
    EXPECT_STREQ(apart[1], "-K:***");
    EXPECT_STREQ(apart[2], "***");
    // Compares all 15 bytes, where a C string check stops at the first zero and would miss
    // password text left behind it.
    EXPECT_EQ(a2, std::string("***") + std::string(12, '\0'));
}
