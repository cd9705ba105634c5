/*
 * Checks the stack part of the crash log and the endings that need special care: broken or endless
 * frame chains, a used-up stack, an exit without message and abort. Helpers bring a child process
 * into each state after it has installed the crash filter, and the parent reads the log once the
 * child is dead. Each test has its own log file, removed in TearDown.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/diagnostics/CrashFilter.h"

#include "DeathTestRun.h"
#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

// Must stay above the 256 frames the log prints, or the long chain would end before the cut is
// reached.
constexpr int kChainFrames = 300;
// Each frame takes two words, the saved frame pointer and then the return address. The last of the
// 300 links points at word 600, so two extra words are needed; they stay zero.
uint64_t gFrames[2 * kChainFrames + 2];

// Points the frame register at a made-up chain of saved frame pointers and
// faults: looping when loop is set, else a long climbing chain.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultWithFrameChain(bool loop) {
    // The return addresses point into real code, so it is the links alone that make the chain
    // unusual.
    const uint64_t code = reinterpret_cast<uint64_t>(&FaultWithFrameChain);
    for (int i = 0; i < kChainFrames; ++i) {
        // When looping, every link leads back to frame 0, so the very first step already fails to
        // climb. Otherwise each link leads two words further up.
        gFrames[2 * i] = loop ? reinterpret_cast<uint64_t>(&gFrames[0])
                              : reinterpret_cast<uint64_t>(&gFrames[2 * (i + 1)]);
        gFrames[2 * i + 1] = code;
    }
#if defined(__x86_64__)
    // The frame register is replaced and the store to address 0 follows in the same block, so no
    // compiled code runs in between on the false frame. The function never gets past this point.
    asm volatile(
        "mov %0, %%rbp\n\t"
        "movl $7, 0\n\t" ::"r"(&gFrames[0])
        : "memory");
#endif
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultWithSecretOnStack() {
    // Volatile makes the compiler really store the four words in this stack frame, where a copy of
    // the stack would pick them up.
    volatile uint64_t secret[4] = {0x5EC12E7A11CE0001ull, 0x5EC12E7A11CE0002ull,
                                   0x5EC12E7A11CE0003ull, 0x5EC12E7A11CE0004ull};
    (void)secret;
    volatile int* volatile target = nullptr;
    *target = 1;
}

volatile int gRecursionLimit = -1;  // never reached: the stack runs out first

// Every call takes at least the 512 bytes of pad. Reading pad after the inner call keeps it from
// becoming a tail call, which would turn the recursion into a loop that uses no stack.
__attribute__((noinline, no_sanitize("address", "undefined"))) int Recurse(int depth) {
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth == gRecursionLimit) {
        return 0;
    }
    return Recurse(depth + 1) + pad[0];
}

class CrashStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        logPath_ = (std::filesystem::temp_directory_path() /
                    ("crashstack-" + DeathTestRunTag() + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                       .string();
        // Only the parent removes a left-over log; a child that runs SetUp leaves the file alone.
        if (IsDeathTestParent()) {
            std::filesystem::remove(logPath_);
        }
    }
    void TearDown() override { std::filesystem::remove(logPath_); }
    std::string ReadLog() const {
        std::ifstream in(logPath_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string logPath_;
};

#if defined(__x86_64__)
TEST_F(CrashStackTest, LoopingFrameChainStops) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            FaultWithFrameChain(true);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Frame   1: \tInvalid stack frame: Not increasing\r\n"
                       "End of stack trace\r\n"),
              std::string::npos)
        << log;
}

TEST_F(CrashStackTest, LongFrameChainIsCut) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            FaultWithFrameChain(false);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string log = ReadLog();
    // Frames are numbered from 0, so 255 is the last of the 256 printed, although the chain holds
    // 300.
    EXPECT_NE(log.find("Frame 255: \t0x"), std::string::npos) << log;
    EXPECT_EQ(log.find("Frame 256"), std::string::npos);
    EXPECT_NE(log.find("\tStack trace cut after 256 frames\r\nEnd of stack trace\r\n"),
              std::string::npos);
}
#endif

TEST_F(CrashStackTest, StackWordsStayOutOfTheLog) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            FaultWithSecretOnStack();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Registers may still hold the last value stored; the stack itself is
    // never copied out.
    const std::string log = ReadLog();
    // The search starts after the register section, because a register may still hold one of the
    // words.
    const size_t scan = log.find("Stack Trace:");
    ASSERT_NE(scan, std::string::npos);
    // Makes sure the stack scan was written to its end; the missing words below would prove
    // nothing in a log that stopped early.
    ASSERT_NE(log.find("End of stack scan"), std::string::npos);
    // The four words share these twelve digits, so one search in each letter case covers them all.
    EXPECT_EQ(log.find("5EC12E7A11CE", scan), std::string::npos);
    EXPECT_EQ(log.find("5ec12e7a11ce", scan), std::string::npos);
}

TEST_F(CrashStackTest, StackOverflowIsNamed) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            Recurse(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // The signal is SIGSEGV as with any bad access, so only the log tells the two apart. That a
    // log exists shows the handler could run with the normal stack used up.
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Unhandled exception EXCEPTION_STACK_OVERFLOW at 0x"), std::string::npos)
        << log.substr(0, 600);
    // The line about the address being read or written belongs to access violations and is left
    // out here.
    EXPECT_EQ(log.find("Application was trying to"), std::string::npos);
}

TEST_F(CrashStackTest, UnexpectedExitKeepsNoMessage) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            RaiseUnexpectedExit();
        },
        ::testing::KilledBySignal(SIGTRAP), "");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("\r\nUnexpected exit\r\n"), std::string::npos);
    // The heading is the same as for a fatal error; only the missing Message line tells them
    // apart.
    EXPECT_EQ(log.find("\tMessage: "), std::string::npos);
}

// The code for abort has no name in the table and appears as a number. The process still dies by
// SIGABRT, not by the SIGTRAP of the fatal errors.
TEST_F(CrashStackTest, AbortIsLogged) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_NE(ReadLog().find("Unhandled exception Unknown exception: 0x40000015 at 0x"),
              std::string::npos);
}

}  // namespace FILE_LOCAL
}  // namespace
