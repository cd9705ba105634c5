// The start-up as other processes see it: what /proc shows of a client's
// arguments and environment once it holds its secrets, and the crash log an
// early exit leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/diagnostics/CrashFilter.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/shell/CrashMailer.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/support/SpyStartupHooks.h"
#include "support/TempFolder.h"

namespace startupprocesstest_detail {

constexpr const char* kChildVariable = "KORVANE_STARTUP_TEST_CHILD";

// glibc hands every initialiser the process's own argument vector, whose
// strings are the bytes /proc/<pid>/cmdline shows.
int gArgc = 0;
char** gArgv = nullptr;
void CaptureArguments(int argc, char** argv, char**) {
    gArgc = argc;
    gArgv = argv;
}
__attribute__((section(".init_array"), used)) void (*gCaptureArguments)(int, char**,
                                                                        char**) = &CaptureArguments;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace startupprocesstest_detail

using namespace startupprocesstest_detail;

// Run only as the child of the test below: parses its own command line as
// the program does, says so, and waits until its parent has looked.
TEST(StartupProcessChild, ParseThenWait) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs as the child of CommandLineSecretsLeaveTheProcessArguments";
    }
    ::unsetenv(kChildVariable);
    Startup::Options options;
    options.workingDirectory = "/";
    // GoogleTest took its own flag out of the vector, so it ends sooner.
    int argc = 0;
    while (argc < gArgc && gArgv[argc] != nullptr) {
        ++argc;
    }
    options.argc = argc;
    options.argv = gArgv;
    SpyStartupHooks hooks;
    Startup startup(options, hooks);
    startup.ParseCommandLine();
    // The crash reporter's settings are read at every start.
    const CrashMailConfig mail = CrashMailConfig::Load("/nonexistent/client.ini");
    std::printf("token=%s password=%s mail=%s\n", hooks.settings.loginToken.c_str(),
                startup.GetLoginOptions().password.c_str(), mail.password.c_str());
    std::fflush(stdout);
    char byte = 0;
    (void)::read(STDIN_FILENO, &byte, 1);
}

// The child reports what it holds; its /proc entries no longer show it.
TEST(StartupProcessTest, CommandLineSecretsLeaveTheProcessArguments) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string environmentToken;
        std::string heldToken;
    };
    const std::vector<Case> cases = {
        {"switch", {"-K:\"cmd secret\"", "/W:World", "--password", "pw-secret"}, "", "cmd secret"},
        {"variable", {"--password", "pw-secret"}, "env-secret", "env-secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int toChild[2];
        int fromChild[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(fromChild), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            std::vector<std::string> args = {"/proc/self/exe",
                                             "--gtest_filter=StartupProcessChild.ParseThenWait"};
            args.insert(args.end(), c.arguments.begin(), c.arguments.end());
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::setenv(kChildVariable, "1", 1);
            // The child runs its one test whatever shard the parent is.
            for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"}) {
                ::unsetenv(name);
            }
            if (!c.environmentToken.empty()) {
                ::setenv(login_token::kVariable, c.environmentToken.c_str(), 1);
            }
            ::setenv("KORVANE_CRASHREPORT_USER", "reporter", 1);
            ::setenv("KORVANE_CRASHREPORT_PASSWORD", "mail-secret", 1);
            ::execv("/proc/self/exe", argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        // Read up to the child's report line.
        std::string report;
        char byte = 0;
        while (::read(fromChild[0], &byte, 1) == 1) {
            report.push_back(byte);
            if (report.size() >= 6 && report.compare(report.size() - 1, 1, "\n") == 0 &&
                report.find("token=") != std::string::npos) {
                break;
            }
        }
        const std::string cmdline = ReadWhole("/proc/" + std::to_string(pid) + "/cmdline");
        const std::string environ = ReadWhole("/proc/" + std::to_string(pid) + "/environ");
        ::close(toChild[1]);  // lets the child end
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fromChild[0]);

        EXPECT_NE(report.find("token=" + c.heldToken + " password=pw-secret mail=mail-secret\n"),
                  std::string::npos)
            << report;
        EXPECT_FALSE(cmdline.empty());
        for (const char* secret : {"cmd secret", "pw-secret", "env-secret", "mail-secret"}) {
            EXPECT_EQ(cmdline.find(secret), std::string::npos) << secret;
            EXPECT_EQ(environ.find(secret), std::string::npos) << secret;
        }
        // The password shows as the fixed mask, its length nowhere; what is
        // no secret stays readable.
        EXPECT_NE(cmdline.find(std::string("--password") + '\0' + "***" + '\0'), std::string::npos);
        EXPECT_EQ(cmdline.find("*********"), std::string::npos);
        EXPECT_TRUE(WIFEXITED(status));
    }
}

class ExitGuardTest : public ::testing::Test {
protected:
    // The binary runs threads of its own by now (the engine's, the sound's):
    // a child forked from it could wait for ever on a lock one of them held.
    // The child starts the binary again for this one test instead, so the
    // log's path reaches it through the environment.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* inherited = std::getenv(kLogVariable);
        path = inherited != nullptr ? inherited : folder.Join("korvane_crash.log");
        setenv(kLogVariable, path.c_str(), 1);
    }
    void TearDown() override {
        gCleanExit = false;
        unsetenv(kLogVariable);
    }
    std::string ReadLog() const { return ReadWhole(path); }
    static constexpr const char* kLogVariable = "KORVANE_EXIT_GUARD_TEST_LOG";
    TempFolder folder;
    std::string path;
};

TEST_F(ExitGuardTest, AnExitBeforeTheEndLeavesAnUnexpectedExitLog) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(path.c_str());
            std::atexit(OnProcessExit);
            std::exit(3);
        },
        ::testing::KilledBySignal(SIGTRAP), "");
    EXPECT_NE(ReadLog().find("\r\nUnexpected exit\r\n"), std::string::npos);
}

TEST_F(ExitGuardTest, AfterACleanEndTheGuardIsSilent) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(path.c_str());
            std::atexit(OnProcessExit);
            gCleanExit = true;
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}
