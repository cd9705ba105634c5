/*
 * Tests the two parts of crash handling that can run without a crash: turning a signal and its
 * code into an exception code, and describing this process's own memory. The memory test takes a
 * snapshot first and then queries address 0, a heap block and a function, which should come out as
 * free, read-write and executable image memory.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "platform/crash/FaultHandler.h"
#include "platform/crash/ProcessMaps.h"

namespace crashplatformtest_detail {

TEST(FaultHandlerCodes, SignalsMapToExceptionCodes) {
    using namespace platform::crash;
    struct Case {
        int signal;
        int code;
        uint32_t expected;
    };
    // The signal alone is not enough: SIGFPE and SIGBUS split by code. SI_TKILL is the code a
    // thread-directed signal such as raise() carries; with SIGTRAP it still counts as a
    // breakpoint, and TRAP_TRACE gives a single step.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, kExceptionAccessViolation},
        {SIGSEGV, SEGV_ACCERR, kExceptionAccessViolation},
        {SIGBUS, BUS_ADRALN, kExceptionDatatypeMisalignment},
        {SIGBUS, BUS_ADRERR, kExceptionInPageError},
        {SIGFPE, FPE_INTDIV, kExceptionIntDivideByZero},
        {SIGFPE, FPE_INTOVF, kExceptionIntOverflow},
        {SIGFPE, FPE_FLTDIV, kExceptionFltDivideByZero},
        {SIGFPE, FPE_FLTINV, kExceptionFltInvalidOperation},
        {SIGFPE, FPE_FLTSUB, kExceptionArrayBoundsExceeded},
        {SIGILL, ILL_ILLOPC, kExceptionIllegalInstruction},
        {SIGILL, ILL_PRVOPC, kExceptionPrivInstruction},
        {SIGTRAP, TRAP_BRKPT, kExceptionBreakpoint},
        {SIGTRAP, SI_TKILL, kExceptionBreakpoint},
        {SIGTRAP, TRAP_TRACE, kExceptionSingleStep},
        {SIGABRT, SI_TKILL, kExceptionFatalAppExit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExceptionCodeForSignal(c.signal, c.code), c.expected)
            << c.signal << "/" << c.code;
    }
}

int gStackValue = 5;

TEST(ProcessMapsQuery, RegionsOfThisProcess) {
    using namespace platform::crash;
    ASSERT_TRUE(ProcessMaps::Snapshot());
    MemoryRegion region{};
    // A query of unmapped memory succeeds too and describes the free gap, which starts at 0 here.
    ASSERT_TRUE(ProcessMaps::Query(0, region));
    EXPECT_EQ(region.state, kMemFree);
    EXPECT_EQ(region.protect, kPageNoAccess);
    EXPECT_EQ(region.type, 0u);
    EXPECT_EQ(region.base, 0u);
    EXPECT_GT(region.size, 0u);

    // 1024 ints are the 4096 bytes asked about below.
    std::vector<int> heap(1024, 1);
    ASSERT_TRUE(ProcessMaps::Query(reinterpret_cast<uint64_t>(heap.data()), region));
    EXPECT_EQ(region.state, kMemCommit);
    EXPECT_EQ(region.protect, kPageReadWrite);
    EXPECT_TRUE(ProcessMaps::IsReadable(reinterpret_cast<uint64_t>(heap.data()), 4096));
    EXPECT_FALSE(ProcessMaps::IsReadable(0, 8));

    const uint64_t code = reinterpret_cast<uint64_t>(&ExceptionCodeForSignal);
    ASSERT_TRUE(ProcessMaps::Query(code, region));
    EXPECT_EQ(region.type, kMemImage);
    EXPECT_EQ(region.protect, kPageExecuteRead);
    char path[260];
    uint64_t base = 0;
    ASSERT_TRUE(ProcessMaps::FindModule(code, path, sizeof(path), base));
    // Depends on the test program's file name containing platform_tests; renaming the target
    // breaks this check.
    EXPECT_NE(std::string(path).find("platform_tests"), std::string::npos) << path;
    EXPECT_LE(base, code);
    EXPECT_EQ(base, region.allocationBase);
    char tiny[4];
    ASSERT_TRUE(ProcessMaps::FindModule(code, tiny, sizeof(tiny), base));
    // A path too long for the buffer is cut, not refused: 4 bytes hold 3 characters and the
    // terminator.
    EXPECT_EQ(std::string(tiny).size(), 3u);
    // Heap memory is mapped but belongs to no module, so the lookup fails where Query succeeded.
    EXPECT_FALSE(
        ProcessMaps::FindModule(reinterpret_cast<uint64_t>(heap.data()), path, sizeof(path), base));
}

}  // namespace crashplatformtest_detail
