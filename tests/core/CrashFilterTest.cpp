/*
 * Lets child processes crash on purpose and checks the log they leave behind. A death test
 * installs the filter with the fixture's log path, then faults or raises a fatal error; the parent
 * checks how the child ended, and where a log is expected it reads the file back. The fixture
 * gives each test a folder that parent and child share. The plain tests at the end call the name
 * lookup, the crash context and the trace ring in this process, and reset the static state they
 * touch.
 */
#include "core/diagnostics/CrashFilter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DeathTestRun.h"
#include "core/FileLocal.h"
#include "core/diagnostics/CrashContext.h"
#include "core/diagnostics/ExecutionTrace.h"

namespace {
namespace FILE_LOCAL {

// Faults on purpose; the sanitizers must not catch it first.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteThroughNull() {
    volatile int* volatile target = nullptr;  // opaque: the compiler must emit the store
    *target = 7;
}

// Used as the describeTimedEvent callback, which the crash handler calls while it writes the log.
// The fault therefore happens inside the handler itself.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultingDescriber(
    const TimedEvent*, int32_t&, const char*&) {
    WriteThroughNull();
}

// Gives lastTimedEvent a non-null address, so that the describer gets called. FaultingDescriber
// never looks at the bytes.
alignas(64) unsigned char gFakeTimedEvent[64];

class CrashFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("crashfilter-" + DeathTestRunTag() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only the parent clears the folder. A child that passes through SetUp must not delete
        // what its parent has already put there.
        if (IsDeathTestParent()) {
            std::filesystem::remove_all(dir_);
        }
        // An existing folder is no error here, so parent and child can both make this call.
        std::filesystem::create_directories(dir_);
        logPath_ = (dir_ / "korvane_crash.log").string();
        // The child runs in the temp folder so it finds platformstats.txt there.
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leave the folder before deleting it; otherwise the process would be left with a working
        // directory that no longer exists.
        std::filesystem::current_path(previousDir_);
        std::filesystem::remove_all(dir_);
    }
    // Returns the log byte for byte, so the tests can look for "\r\n". A log that cannot be opened
    // gives an empty string.
    std::string ReadLog() const {
        std::ifstream in(logPath_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
    std::filesystem::path previousDir_;
    std::string logPath_;
};

TEST_F(CrashFilterTest, NullWriteLeavesCrashLog) {
    {
        std::ofstream stats("platformstats.txt", std::ios::binary);
        stats << "Korvane Platform Information\n";
    }
    // The statement block runs in the child only. The context values and the trace point set there
    // never reach the parent, so this test has nothing to reset afterwards.
    EXPECT_EXIT(
        {
            CrashContext::EnterMap("tutorial", 0);
            CrashContext::SetMission("Find the relay", "2");
            CrashContext::SetLastSample3d("gun.wav", reinterpret_cast<const void*>(0x1000), 0x20);
            CrashContext::positionLastFrame[0] = 1.5f;
            CrashContext::positionLastFrame[2] = -20.25f;
            CrashContext::shuttingDown = true;
            CrashContext::audioMemoryMapped = true;
            ExecutionTrace::Point(0xE010, nullptr);
            InstallCrashFilter(logPath_.c_str());
            WriteThroughNull();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string log = ReadLog();
    const std::string equals(98, '=');
    const std::string heading = "3.15.84\r\n\r\nKORVANE CRASH LOG\r\n\r\nEMAIL THIS FILE TO: ";
    ASSERT_EQ(log.compare(0, heading.size(), heading), 0) << log;
    EXPECT_NE(log.find(equals + "\r\nUnhandled exception EXCEPTION_ACCESS_VIOLATION at 0x"),
              std::string::npos);
    // WriteThroughNull stores to address 0, so the fault address and the start of the region are
    // both zero, and the unmapped page is reported as free memory.
    EXPECT_NE(log.find("Application was trying to write to 0x00000000\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tRegion Begins At:  0x00000000\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tMemory Protection: PAGE_NOACCESS (00000001)\r\n"
                       "\tMemory State:      MEM_FREE\r\n\tMemory Type:       Free\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tVersion: 3.15.84\r\n\tVersion Build Date: Dec  2 2009\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tMap name: tutorial\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tPrevious Map name: none\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tLast TimedEvent: None\r\n"), std::string::npos);
    // Only elements 0 and 2 of the position were set, so the middle one prints as 0.00. Values are
    // rounded to two decimals.
    EXPECT_NE(log.find("\tGame Was Shutting Down: true\r\n"
                       "\tPosition last frame: 1.50, 0.00, -20.25\r\n"),
              std::string::npos);
    // The sample range runs from the start address to start plus length: 0x1000 + 0x20 = 0x1020.
    EXPECT_NE(log.find("\tAudio Memory Mapped: true\r\n"
                       "\tLast Sample3d: gun.wav [0x00001000 - 0x00001020]\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tCurrent Mission: Find the relay - Step: [2]\r\n"), std::string::npos);
    // A plain fault has no message, and then the whole line is left out rather than written empty.
    EXPECT_EQ(log.find("\tMessage: "), std::string::npos);
    EXPECT_NE(log.find("Registers:\r\n\r\n\t       RAX 0x"), std::string::npos);
    EXPECT_NE(log.find("\t       RIP 0x"), std::string::npos);
    EXPECT_NE(log.find("Stack Trace:\r\n\r\nFrame   0: \t0x"), std::string::npos);
    EXPECT_NE(log.find("End of stack trace\r\n\r\n"), std::string::npos);
    EXPECT_NE(log.find("Stack Scan:\r\n\r\n"), std::string::npos);
    EXPECT_NE(log.find("End of stack scan\r\n\r\n\r\n"), std::string::npos);
    // The star marks the newest entry of the execution trace, here the single point the child
    // recorded.
    EXPECT_NE(log.find("\t0x0000E010 0x00000000*\r\n"), std::string::npos);
    // The statistics file is found through the working directory and copied with its own "\n" line
    // end, unlike the "\r\n" of the log around it.
    EXPECT_NE(log.find("Copy of platformstats.txt\r\n\r\nKorvane Platform Information\n"),
              std::string::npos);
}

// A fatal error ends by SIGTRAP and shows its text twice: on the error output, which the death
// test matches, and in the Message line of the log.
TEST_F(CrashFilterTest, FatalErrorWritesUnexpectedExitWithMessage) {
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            RaiseFatalError("REF109904");
        },
        ::testing::KilledBySignal(SIGTRAP), "REF109904");
    const std::string log = ReadLog();
    EXPECT_NE(log.find(std::string(98, '=') + "\r\nUnexpected exit\r\n\r\nGame Data:"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\tLast Sample3d: None\r\n\tMessage: REF109904\r\n\r\nThread Data:"),
              std::string::npos);
    // The mission line is optional as well: without SetMission it does not appear at all.
    EXPECT_EQ(log.find("Current Mission"), std::string::npos);
    // No map was entered: no time on one either (not the seconds since 1970).
    EXPECT_NE(log.find("\tMap name: none\r\n\tTime On Map: 0 seconds\r\n"), std::string::npos)
        << log;
    // Before any trace point the last entry is the newest.
    EXPECT_NE(log.find("\t0x00000000 0x00000000*\r\n\r\nEnd of execution trace"),
              std::string::npos);
    // Counts the lines that end in a star. There must be exactly one, or a reader could not tell
    // which trace entry is the newest.
    size_t marks = 0;
    for (size_t at = log.find("*\r\n"); at != std::string::npos; at = log.find("*\r\n", at + 1)) {
        ++marks;
    }
    EXPECT_EQ(marks, 1u);
}

TEST_F(CrashFilterTest, LongFatalMessageIsCut) {
    // The text is 11 + 1989 = 2000 characters long. The log keeps the first 255, and the line end
    // expected right after them proves the cut.
    const std::string message = "REF109901: " + std::string(1989, 'x');
    EXPECT_EXIT(
        {
            InstallCrashFilter(logPath_.c_str());
            RaiseFatalError(message.c_str());
        },
        ::testing::KilledBySignal(SIGTRAP), "REF109901");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("\tMessage: " + message.substr(0, 255) + "\r\n"), std::string::npos);
}

TEST_F(CrashFilterTest, FatalErrorWithoutFilterStillStops) {
    // Without an installed filter the message still reaches the error output and the process still
    // stops, but no log file is created.
    EXPECT_EXIT(RaiseFatalError("REF109902"), ::testing::KilledBySignal(SIGTRAP), "REF109902");
    EXPECT_FALSE(std::filesystem::exists(logPath_));
}

TEST_F(CrashFilterTest, FaultInsideHandlerExitsAtOnce) {
    // An exit status carries only its low eight bits to the parent, hence the mask. The first
    // fault enters the handler, the describer faults again, and the second entry exits instead of
    // starting over.
    EXPECT_EXIT(
        {
            CrashContext::lastTimedEvent = reinterpret_cast<const TimedEvent*>(gFakeTimedEvent);
            CrashContext::describeTimedEvent = &FaultingDescriber;
            InstallCrashFilter(logPath_.c_str());
            WriteThroughNull();
        },
        ::testing::ExitedWithCode(kCrashHandlerReenteredExitCode & 0xFF),
        "Exception Handler Reentered");
}

TEST_F(CrashFilterTest, UnopenableLogStillEndsProcess) {
    // The folder "missing" is never created, so opening the log fails. The process must still end
    // by the same signal as it does with a working log.
    const std::string badPath = (dir_ / "missing" / "korvane_crash.log").string();
    EXPECT_EXIT(
        {
            InstallCrashFilter(badPath.c_str());
            RaiseFatalError("REF100001");
        },
        ::testing::KilledBySignal(SIGTRAP), "Unable to open crash log");
}

TEST(CrashFilterNames, ExceptionCodes) {
    EXPECT_STREQ(ExceptionCodeName(0xC0000005u), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(ExceptionCodeName(0x80000003u), "EXCEPTION_BREAKPOINT");
    EXPECT_STREQ(ExceptionCodeName(0xC00000FDu), "EXCEPTION_STACK_OVERFLOW");
    // A code without a known name is spelled out in hex instead of giving null.
    EXPECT_STREQ(ExceptionCodeName(0xE06D7363u), "Unknown exception: 0xE06D7363");
}

TEST(CrashContextValues, EnterMapKeepsPreviousName) {
    // The context is static and may still hold values from an earlier test.
    CrashContext::Reset();
    CrashContext::EnterMap("alpha", 10);
    // The name of 400 characters is longer than the buffer, so it is cut to kTextCapacity - 1
    // characters and the terminator still fits.
    CrashContext::EnterMap(std::string(400, 'b').c_str(), 20);
    EXPECT_STREQ(CrashContext::previousMapName, "alpha");
    EXPECT_EQ(strlen(CrashContext::mapName), CrashContext::kTextCapacity - 1);
    EXPECT_EQ(CrashContext::mapEntryTime, 20);
    CrashContext::Reset();
    EXPECT_STREQ(CrashContext::mapName, "none");
}

// The ring has 256 slots and Reset parks the index on the last one, so the first point lands in
// slot 0. After 255 more points the index is back at 255, and the next point wraps round and
// overwrites slot 0.
TEST(ExecutionTraceRing, IndexWrapsAndNewestIsAtIndex) {
    ExecutionTrace::Reset();
    EXPECT_EQ(ExecutionTrace::index, 255);
    ExecutionTrace::Point(0xE000);
    EXPECT_EQ(ExecutionTrace::index, 0);
    EXPECT_EQ(ExecutionTrace::codes[0], 0xE000u);
    for (int i = 0; i < 255; ++i) {
        ExecutionTrace::Point(0xE100);
    }
    ExecutionTrace::Point(0xE021);
    EXPECT_EQ(ExecutionTrace::index, 0);
    EXPECT_EQ(ExecutionTrace::codes[0], 0xE021u);
    ExecutionTrace::Reset();
}

}  // namespace FILE_LOCAL
}  // namespace
