#include "knclient/shell/LoginToken.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace logintokentest_detail {

// Leaves both token variables as they were found.
class LoginTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(login_token::kVariable);
        ::unsetenv(login_token::kFileVariable);
    }
    void TearDown() override { SetUp(); }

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
    struct Case {
        const char* what;
        std::string path;
        login_token::FileResult result;
        std::string token;
    };
    std::filesystem::create_directory(folder.Join("dir"));
    const std::string privateFile = WriteToken("private", "secret\n", 0600);
    std::filesystem::create_symlink(privateFile, folder.Join("link"));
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
    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kFile);
    EXPECT_EQ(r.token, "from-file");

    ::chmod(file.c_str(), 0644);
    ::setenv(login_token::kFileVariable, file.c_str(), 1);
    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kNone);
    EXPECT_EQ(r.token, "");

    r = login_token::Resolve(std::nullopt);
    EXPECT_EQ(r.source, login_token::Source::kNone);
}

TEST_F(LoginTokenTest, WipingArgumentsKeepsTheirLengthsAndOtherSwitches) {
    std::string a0 = "korvane", a1 = "-K:\"a b\"", a2 = "/k:xyz", a3 = "-W:World", a4 = "pw";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data()};
    login_token::WipeTokenArguments(5, argv);
    login_token::WipeArgument(argv[4]);
    EXPECT_STREQ(argv[1], "-K:*****");
    EXPECT_STREQ(argv[2], "/k:***");
    EXPECT_STREQ(argv[3], "-W:World");
    EXPECT_STREQ(argv[4], "**");
    EXPECT_STREQ(argv[0], "korvane");
}
