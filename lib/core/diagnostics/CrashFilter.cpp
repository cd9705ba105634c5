/*
 * Writes a crash log when a fault reaches the installed handler, or when a fatal error raises a
 * breakpoint on purpose so that the same path runs. OnFault hands the fault to CrashFilter, which
 * opens the log and lets the section writers add their parts in order. They share one line buffer
 * and one file descriptor, and each piece goes out with write() as soon as it is formatted, so
 * what was finished before a second fault is already in the file. InstallCrashFilter has to run
 * first, because it stores the log path and the start time.
 */
#include "core/diagnostics/CrashFilter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/ClientVersion.h"
#include "core/FileLocal.h"
#include "core/diagnostics/CrashContext.h"
#include "core/diagnostics/ExecutionTrace.h"
#include "core/diagnostics/Log.h"
#include "platform/crash/FaultHandler.h"
#include "platform/crash/ProcessMaps.h"
#include "platform/sysinfo/MemoryStatus.h"

namespace {
namespace FILE_LOCAL {

// Fixed storage that exists before any fault, so the handler doesn't need the heap for its own
// state. InstallCrashFilter fills in the path, the thread id and the start time.
char gLogPath[kCrashLogPathCapacity] = "";
uint32_t gPrimaryThreadId = 0;
int64_t gStartTime = 0;
volatile bool gFatal = false;
volatile bool gInFilter = false;
char gFatalMessage[kFatalMessageCapacity] = "";
int gLogFile = -1;
// Shared by the CrashLogWrite functions and overwritten by each call, so an argument must not
// point into it.
char gLine[kCrashLogLineCapacity];
char gUnknownName[64];

constexpr int kMaxStackFrames = 256;
constexpr int kStackScanWords = 1024;
constexpr uint64_t kStackFrameBytes = 16;  // saved frame pointer and return address
constexpr uint64_t kTimedEventProbeBytes = 28;
constexpr size_t kPlatformStatsBlock = 1024;
constexpr const char* kPlatformStatsFile = "platformstats.txt";

// Stack memory holds the sanitizer's guard zones; the crash writer reads
// words there on purpose, after checking that the pages can be read.
__attribute__((no_sanitize("address"))) uint64_t LoadWord(uint64_t address) {
    return *reinterpret_cast<const uint64_t*>(address);
}

__attribute__((no_sanitize("address"))) char LoadByte(const char* address) {
    return *address;
}

// Copies at most capacity - 1 characters and always terminates; null counts as empty. The capacity
// must be at least 1, since 0 would wrap to a huge length. strnlen keeps the read within the same
// limit, so a longer source needs no terminator there.
void CopyCut(char* target, size_t capacity, const char* text) {
    if (text == nullptr) {
        text = "";
    }
    const size_t length = strnlen(text, capacity - 1);
    memcpy(target, text, length);
    target[length] = '\0';
}

void WriteLineBuffer() {
    if (gLogFile < 0) {
        return;
    }
    const char* text = gLine;
    size_t left = strlen(gLine);
    // write() may accept only part of the text, so the rest is offered again from where it
    // stopped. An error or a result of 0 gives up the remainder.
    while (left > 0) {
        const ssize_t written = write(gLogFile, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void FormatLine(const char* format, va_list args) {
    if (strchr(format, '%') != nullptr) {
        vsnprintf(gLine, sizeof(gLine), format, args);
    } else {
        CopyCut(gLine, sizeof(gLine), format);
    }
}

// Copies a text whose memory may be unreadable, stopping at the first byte
// that can't be read.
void CopyProbedText(const char* source, char* target, size_t capacity) {
    size_t length = 0;
    uint64_t checkedUpTo = 0;
    while (source != nullptr && length + 1 < capacity) {
        const uint64_t at = reinterpret_cast<uint64_t>(source + length);
        // Readability is asked once per 4096-byte page, not once per byte: at 0x1234 the answer is
        // used up to 0x2000, and the next query comes when the text crosses into that page.
        if (at >= checkedUpTo) {
            if (!platform::crash::ProcessMaps::IsReadable(at, 1)) {
                break;
            }
            checkedUpTo = (at | 4095u) + 1;
        }
        const char c = LoadByte(source + length);
        if (c == '\0') {
            break;
        }
        target[length++] = c;
    }
    target[length] = '\0';
}

const char* ProtectionName(uint32_t protect) {
    // The low byte has to hold exactly one access value; the modifiers above it are printed by
    // WriteRegionLines. A combination such as 0x06 comes out as Invalid.
    switch (protect & 0xFFu) {
        case 0x01:
            return "PAGE_NOACCESS";
        case 0x02:
            return "PAGE_READONLY";
        case 0x04:
            return "PAGE_READWRITE";
        case 0x08:
            return "PAGE_WRITECOPY";
        case 0x10:
            return "PAGE_EXECUTE";
        case 0x20:
            return "PAGE_EXECUTE_READ";
        case 0x40:
            return "PAGE_EXECUTE_READWRITE";
        case 0x80:
            return "PAGE_EXECUTE_WRITECOPY";
        default:
            return "Invalid";
    }
}

void WriteRegionLines(uint64_t address) {
    platform::crash::MemoryRegion region{};
    if (!platform::crash::ProcessMaps::Query(address, region)) {
        return;
    }
    CrashLogWrite("\tRegion Begins At:  0x%08llX\r\n",
                  static_cast<unsigned long long>(region.base));
    CrashLogWrite("\tRegion Ends At:    0x%08llX\r\n",
                  static_cast<unsigned long long>(region.base + region.size));
    CrashLogWrite("\tRegion Size Is:    0x%08llX bytes\r\n",
                  static_cast<unsigned long long>(region.size));
    // The line is put together from several writes: a protection of 0x104 comes out as
    // PAGE_READWRITE | PAGE_GUARD (00000104).
    CrashLogWrite("\tMemory Protection: ");
    CrashLogWriteText(ProtectionName(region.protect));
    if (region.protect & 0x100u) {
        CrashLogWrite(" | PAGE_GUARD");
    }
    if (region.protect & 0x200u) {
        CrashLogWrite(" | PAGE_NOCACHE");
    }
    if (region.protect & 0x400u) {
        CrashLogWrite(" | PAGE_WRITECOMBINE");
    }
    CrashLogWrite(" (%08X)", region.protect);
    CrashLogWrite("\r\n\tMemory State:      ");
    switch (region.state) {
        case 0x1000:
            CrashLogWrite("MEM_COMMIT");
            break;
        case 0x2000:
            CrashLogWrite("MEM_RESERVE");
            break;
        case 0x10000:
            CrashLogWrite("MEM_FREE");
            break;
        default:
            CrashLogWrite("Invalid (%d)", static_cast<int>(region.state));
            break;
    }
    CrashLogWrite("\r\n\tMemory Type:       ");
    switch (region.type) {
        case 0:
            CrashLogWrite("Free");
            break;
        case 0x20000:
            CrashLogWrite("MEM_PRIVATE");
            break;
        case 0x40000:
            CrashLogWrite("MEM_MAPPED");
            break;
        case 0x1000000:
            CrashLogWrite("MEM_IMAGE");
            break;
        default:
            CrashLogWrite("Invalid (%d)", static_cast<int>(region.type));
            break;
    }
    CrashLogWrite("\r\n");
}

void WriteEqualsLine() {
    constexpr size_t kEquals = 98;
    memset(gLine, '=', kEquals);
    // Three bytes, so the terminator that WriteLineBuffer's strlen needs comes along; the buffer
    // must hold at least 101.
    memcpy(gLine + kEquals, "\r\n", 3);
    WriteLineBuffer();
}

void WriteHeadingAndCause(const platform::crash::FaultRecord& fault) {
    CrashLogWrite("%d.%d.%d\r\n\r\n", ClientVersion.major, ClientVersion.minor,
                  ClientVersion.build);
    CrashLogWrite("KORVANE CRASH LOG\r\n\r\n");
    CrashLogWrite("EMAIL THIS FILE TO: ");
    CrashLogWriteText(kCrashReportMailAddress);
    CrashLogWrite("\r\n\r\n");
    WriteEqualsLine();
    // The breakpoint was raised by this code, so its exception code and address would say nothing
    // about the cause and are left out.
    if (gFatal) {
        CrashLogWrite("Unexpected exit\r\n");
        return;
    }
    CrashLogWrite("Unhandled exception %s at 0x%08llX\r\n", ExceptionCodeName(fault.exceptionCode),
                  static_cast<unsigned long long>(fault.exceptionAddress));
    if (fault.exceptionCode == platform::crash::kExceptionAccessViolation &&
        fault.accessViolation) {
        CrashLogWrite("Application was trying to %s 0x%08llX\r\n",
                      fault.writeAccess ? "write to" : "read from",
                      static_cast<unsigned long long>(fault.accessAddress));
        WriteRegionLines(fault.accessAddress);
    }
}

void WriteTimedEventLine() {
    // Read once into a local because the pointer is volatile: the null test and the later uses
    // then see the same event.
    const TimedEvent* event = CrashContext::lastTimedEvent;
    if (event == nullptr) {
        CrashLogWrite("\tLast TimedEvent: None\r\n");
        return;
    }
    if (!platform::crash::ProcessMaps::IsReadable(reinterpret_cast<uint64_t>(event),
                                                  kTimedEventProbeBytes)) {
        CrashLogWrite("\tLast TimedEvent: Invalid\r\n");
        return;
    }
    int32_t type = 0;
    const char* className = nullptr;
    if (CrashContext::describeTimedEvent != nullptr) {
        CrashContext::describeTimedEvent(event, type, className);
    }
    char name[128];
    // The name is copied byte by byte, with its pages checked, and cut to 127 characters, so the
    // formatter reads a terminated local copy and not the original memory.
    CopyProbedText(className, name, sizeof(name));
    CrashLogWrite("\tLast TimedEvent: Type = %d, class = %s\r\n", type,
                  className != nullptr ? name : "(null)");
}

void WriteGameData() {
    CrashLogWrite("\r\n");
    CrashLogWrite("Game Data:\r\n\r\n");
    CrashLogWrite("\tVersion: %d.%d.%d\r\n", ClientVersion.major, ClientVersion.minor,
                  ClientVersion.build);
    CrashLogWrite("\tVersion Build Date: %s\r\n", ClientVersion.buildDate);
    const time_t now = time(nullptr);
    tm local{};
    char stamp[32] = "";
    if (localtime_r(&now, &local) != nullptr && asctime_r(&local, stamp) != nullptr) {
        stamp[24] = '\0';  // drop the newline
    }
    CrashLogWrite("\tTimestamp: %s\r\n", stamp);
    // Counted from InstallCrashFilter, not from the start of the process.
    CrashLogWrite("\tGame Uptime: %d seconds\r\n", static_cast<int>(now - gStartTime));
    CrashLogWrite("\tGame Was Shutting Down: %s\r\n",
                  CrashContext::shuttingDown ? "true" : "false");
    CrashLogWrite("\tPosition last frame: %0.2f, %0.2f, %0.2f\r\n",
                  static_cast<double>(CrashContext::positionLastFrame[0]),
                  static_cast<double>(CrashContext::positionLastFrame[1]),
                  static_cast<double>(CrashContext::positionLastFrame[2]));
    CrashLogWrite("\tMap name: %s\r\n", CrashContext::mapName);
    // No map entered yet (or left): 0, not the seconds since 1970.
    CrashLogWrite(
        "\tTime On Map: %d seconds\r\n",
        CrashContext::mapEntryTime == 0 ? 0 : static_cast<int>(now - CrashContext::mapEntryTime));
    CrashLogWrite("\tPrevious Map name: %s\r\n", CrashContext::previousMapName);
    WriteTimedEventLine();
    CrashLogWrite("\tAudio Memory Mapped: %s\r\n",
                  CrashContext::audioMemoryMapped ? "true" : "false");
    if (CrashContext::hasLastSample3d) {
        // The second address is the first one past the sample: data at 0x1000 with length 0x200
        // prints 0x00001000 - 0x00001200.
        CrashLogWrite("\tLast Sample3d: %s [0x%08llX - 0x%08llX]\r\n",
                      CrashContext::lastSample3dName,
                      static_cast<unsigned long long>(CrashContext::lastSample3dData),
                      static_cast<unsigned long long>(CrashContext::lastSample3dData +
                                                      CrashContext::lastSample3dLength));
    } else {
        CrashLogWrite("\tLast Sample3d: None\r\n");
    }
    if (CrashContext::currentMission[0] != '\0') {
        CrashLogWrite("\tCurrent Mission: %s - Step: [%s]\r\n", CrashContext::currentMission,
                      CrashContext::currentMissionStep);
    }
    // Only RaiseFatalError fills this text, so after a plain fault or RaiseUnexpectedExit the line
    // is normally absent.
    if (gFatalMessage[0] != '\0') {
        CrashLogWrite("\tMessage: ");
        CrashLogWriteText(gFatalMessage);
        CrashLogWrite("\r\n");
    }
}

void WriteThreadAndMemory() {
    CrashLogWrite("\r\n");
    CrashLogWrite("Thread Data:\r\n\r\n");
    // This is the thread that called InstallCrashFilter; comparing it with the next line shows
    // whether the report is being written on that same thread.
    CrashLogWrite("\tPrimary Thread Id: %d\r\n", static_cast<int>(gPrimaryThreadId));
    CrashLogWrite("\tCurrent Thread Id: %d\r\n",
                  static_cast<int>(platform::crash::CurrentThreadId()));
    CrashLogWrite("\tCurrent Thread Priority: %d\r\n",
                  static_cast<int>(platform::crash::CurrentThreadPriority()));
    CrashLogWrite("\r\n");
    platform::sysinfo::MemoryStatus memory{};
    platform::sysinfo::GetMemoryStatus(memory);
    CrashLogWrite("Memory:\r\n\r\n");
    CrashLogWrite("\tLoad:           %u%%\r\n", memory.memoryLoad);
    CrashLogWrite("\tTotal physical: %llu\r\n",
                  static_cast<unsigned long long>(memory.totalPhysical));
    CrashLogWrite("\tFree  physical: %llu\r\n",
                  static_cast<unsigned long long>(memory.availPhysical));
    CrashLogWrite("\tTotal pagefile: %llu\r\n",
                  static_cast<unsigned long long>(memory.totalPageFile));
    CrashLogWrite("\tFree  pagefile: %llu\r\n",
                  static_cast<unsigned long long>(memory.availPageFile));
    CrashLogWrite("\tTotal virtual:  %llu\r\n",
                  static_cast<unsigned long long>(memory.totalVirtual));
    CrashLogWrite("\tFree  virtual:  %llu\r\n\r\n",
                  static_cast<unsigned long long>(memory.availVirtual));
}

void WriteRegister(const char* name, uint64_t value) {
    CrashLogWrite("\t%10s 0x%08llX\r\n", name, static_cast<unsigned long long>(value));
}

void WriteRegisters(const platform::crash::FaultRecord& fault) {
    CrashLogWrite("Registers:\r\n\r\n");
    // Without registers only the heading is written here, and the two stack sections are likewise
    // reduced to their heading and end lines.
    if (!fault.hasRegisters) {
        return;
    }
    const platform::crash::CpuRegisters& r = fault.registers;
    WriteRegister("RAX", r.rax);
    WriteRegister("RBX", r.rbx);
    WriteRegister("RCX", r.rcx);
    WriteRegister("RDX", r.rdx);
    WriteRegister("RSI", r.rsi);
    WriteRegister("RDI", r.rdi);
    WriteRegister("R8", r.r8);
    WriteRegister("R9", r.r9);
    WriteRegister("R10", r.r10);
    WriteRegister("R11", r.r11);
    WriteRegister("R12", r.r12);
    WriteRegister("R13", r.r13);
    WriteRegister("R14", r.r14);
    WriteRegister("R15", r.r15);
    WriteRegister("GS", r.gs);
    WriteRegister("FS", r.fs);
    WriteRegister("RBP", r.rbp);
    WriteRegister("RSP", r.rsp);
    WriteRegister("RIP", r.rip);
    WriteRegister("FLAGS", r.flags);
    WriteRegister("CS", r.cs);
    WriteRegister("SS", r.ss);
    if (!r.hasFpu) {
        return;
    }
    CrashLogWrite("\r\nFPU Registers:\r\n\r\n");
    WriteRegister("CW", r.fpuControl);
    WriteRegister("SW", r.fpuStatus);
    WriteRegister("TW", r.fpuTag);
    CrashLogWrite("\r\nFPU Rounding Mode: ");
    // These are the two rounding-control bits of the x87 control word: 0x037F & 0xC00 is 0,
    // Nearest, while 0x0F7F gives 0xC00 and ends in the default case, Chop.
    switch (r.fpuControl & 0xC00u) {
        case 0x000:
            CrashLogWrite("Nearest\r\n");
            break;
        case 0x400:
            CrashLogWrite("Down\r\n");
            break;
        case 0x800:
            CrashLogWrite("Up\r\n");
            break;
        default:
            CrashLogWrite("Chop\r\n");
            break;
    }
}

// "in <module>+0x<offset>"; false when the address lies outside every mapping.
bool WriteCodeLocation(const char* prefixFormat, uint64_t first, uint64_t address, bool noFlush) {
    // prefixFormat has to take a 64-bit number, a string and another 64-bit number in this order,
    // since it is passed on to a printf-style writer.
    platform::crash::MemoryRegion region{};
    if (!platform::crash::ProcessMaps::Query(address, region) ||
        region.state == platform::crash::kMemFree) {
        return false;
    }
    char module[kCrashLogPathCapacity];
    uint64_t base = 0;
    const bool found =
        platform::crash::ProcessMaps::FindModule(address, module, sizeof(module), base);
    // Mapped memory that belongs to no known module still gets a line; with the base set to the
    // address itself, the offset comes out as 0.
    if (!found) {
        CopyCut(module, sizeof(module), "????????");
        base = address;
    }
    if (noFlush) {
        CrashLogWriteNoFlush(prefixFormat, static_cast<unsigned long long>(first), module,
                             static_cast<unsigned long long>(address - base));
    } else {
        CrashLogWrite(prefixFormat, static_cast<unsigned long long>(first), module,
                      static_cast<unsigned long long>(address - base));
    }
    return true;
}

void WriteStackTrace(const platform::crash::FaultRecord& fault) {
    CrashLogWrite("\r\n");
    CrashLogWrite("Stack Trace:\r\n\r\n");
    // Follows the chain of saved frame pointers. With rbp at 0x7000, frame 0 prints rip; frame 1
    // prints the return address stored at 0x7008 and takes the next frame pointer from 0x7000.
    // Functions built without frame pointers are therefore missed or end the trace early.
    uint64_t framePointer = fault.registers.rbp;
    int frame = 0;
    for (; fault.hasRegisters && frame < kMaxStackFrames; ++frame) {
        CrashLogWrite("Frame %3d: ", frame);
        // Tested before any memory is touched, because LoadWord reads a whole aligned word and a
        // misaligned value can't continue the chain.
        if (framePointer % sizeof(uint64_t) != 0) {
            CrashLogWrite("\tInvalid stack frame: Bad alignment\r\n");
            break;
        }
        if (!platform::crash::ProcessMaps::IsReadable(framePointer, kStackFrameBytes)) {
            CrashLogWrite("\tInvalid stack frame: Can't be read\r\n");
            break;
        }
        uint64_t address = fault.registers.rip;
        if (frame > 0) {
            address = LoadWord(framePointer + sizeof(uint64_t));
            const uint64_t next = LoadWord(framePointer);
            // 0 marks the end of the chain and is let through, so the current frame is still
            // printed; the next round then tests address 0.
            if (next != 0 && next <= framePointer) {
                // The chain must climb the stack; anything else could loop.
                CrashLogWrite("\tInvalid stack frame: Not increasing\r\n");
                break;
            }
            framePointer = next;
        }
        if (!WriteCodeLocation("\t0x%08llX in %s+0x%llX\r\n", address, address, false)) {
            break;
        }
    }
    // Each break leaves frame below the limit, so the note appears only when the loop ran through
    // all 256 frames.
    if (frame == kMaxStackFrames) {
        CrashLogWrite("\tStack trace cut after %d frames\r\n", kMaxStackFrames);
    }
    CrashLogWrite("End of stack trace\r\n\r\n");
}

// Only words that point into a loaded program or library are listed, as
// module and offset: other stack words may hold passwords or tokens.
void WriteStackScan(const platform::crash::FaultRecord& fault) {
    CrashLogWrite("Stack Scan:\r\n\r\n");
    // Rounded down to a multiple of 8, so 0x7013 starts at 0x7010; the loads below need aligned
    // words.
    const uint64_t start = fault.registers.rsp & ~static_cast<uint64_t>(7);
    for (int i = 0; fault.hasRegisters && i < kStackScanWords; ++i) {
        const uint64_t at = start + static_cast<uint64_t>(i) * sizeof(uint64_t);
        if (!platform::crash::ProcessMaps::IsReadable(at, sizeof(uint64_t))) {
            CrashLogWriteNoFlush("\t0x%08llX: Invalid stack data: Can't be read\r\n",
                                 static_cast<unsigned long long>(at));
            break;
        }
        const uint64_t value = LoadWord(at);
        platform::crash::MemoryRegion region{};
        // The page must be part of a loaded image and also executable, so pointers to a library's
        // data are left out along with ordinary values. What remains may be return addresses,
        // including ones the frame chain missed.
        if (platform::crash::ProcessMaps::Query(value, region) &&
            region.type == platform::crash::kMemImage &&
            (region.protect & (platform::crash::kPageExecute | platform::crash::kPageExecuteRead |
                               platform::crash::kPageExecuteReadWrite)) != 0) {
            WriteCodeLocation("\t0x%08llX: %s+0x%llX\r\n", at, value, true);
        }
    }
    CrashLogWrite("End of stack scan\r\n");
    CrashLogWrite("\r\n\r\n");
}

void WriteExecutionTrace() {
    CrashLogWrite("Execution Trace:\r\n");
    // Copied once, so the star marks one row even if the index moves while the table is written.
    const uint8_t current = ExecutionTrace::index;
    for (uint32_t i = 0; i < ExecutionTrace::kEntries; ++i) {
        CrashLogWriteNoFlush("\t0x%08X 0x%08llX%s\r\n", ExecutionTrace::codes[i],
                             static_cast<unsigned long long>(
                                 reinterpret_cast<uintptr_t>(ExecutionTrace::objects[i])),
                             i == current ? "*" : " ");
    }
    CrashLogWrite("\r\n");
    CrashLogWrite("End of execution trace\r\n");
    CrashLogWrite("\r\n\r\n");
}

void CopyPlatformStats() {
    CrashLogWrite("Copy of platformstats.txt\r\n");
    CrashLogWrite("\r\n");
    // The name is relative, so the file is looked for in the current directory. If it can't be
    // opened, the heading stands alone.
    const int stats = open(kPlatformStatsFile, O_RDONLY | O_CLOEXEC);
    if (stats < 0) {
        return;
    }
    char block[kPlatformStatsBlock];
    for (;;) {
        const ssize_t got = read(stats, block, sizeof(block));
        if (got <= 0) {
            break;
        }
        const char* text = block;
        size_t left = static_cast<size_t>(got);
        while (left > 0) {
            // The bytes go straight to the descriptor instead of through gLine, so they aren't cut
            // at a line length or at a zero byte.
            const ssize_t written = write(gLogFile, text, left);
            if (written <= 0) {
                left = 0;
                break;
            }
            text += written;
            left -= static_cast<size_t>(written);
        }
    }
    close(stats);
}

void OnFault(const platform::crash::FaultRecord& fault) {
    CrashFilter(fault);
}

// The fatal message also goes to the default log device, unless the logging
// itself raised it.
void LogFatalMessage() {
    static bool logging = false;
    // If klog::Fatal ends in RaiseFatalError again, the inner call leaves here and goes on to the
    // breakpoint instead of recursing without end.
    if (logging) {
        return;
    }
    logging = true;
    try {
        klog::Fatal("CrashFilter", "RaiseFatalError", "%s", gFatalMessage);
    } catch (...) {
        // Out of memory or similar: the crash log still gets the message.
    }
    logging = false;
}

}  // namespace FILE_LOCAL
}  // namespace

bool InstallCrashFilter(const char* crashLogPath) {
    using namespace FILE_LOCAL;
    // What the report needs is stored before the handler is installed, so a fault right after
    // installation already finds the path and the start time.
    gPrimaryThreadId = platform::crash::CurrentThreadId();
    CopyCut(gLogPath, sizeof(gLogPath), crashLogPath);
    gStartTime = static_cast<int64_t>(time(nullptr));
    tzset();  // so that the handler's local time needs no first-time set-up
    return platform::crash::InstallFaultHandler(&OnFault);
}

void RemoveCrashFilter() {
    platform::crash::RemoveFaultHandler();
}

bool IsCrashFilterInstalled() {
    return platform::crash::IsFaultHandlerInstalled();
}

void RaiseFatalError(const char* message) {
    using namespace FILE_LOCAL;
    // The order matters: the message is stored first, then goes to standard error and the log.
    // gFatal is set last, so that a real fault during logging is still reported as an exception.
    CopyCut(gFatalMessage, sizeof(gFatalMessage), message);
    platform::crash::WriteStandardError("Fatal error: ");
    platform::crash::WriteStandardError(gFatalMessage);
    platform::crash::WriteStandardError("\n");
    LogFatalMessage();
    gFatal = true;
    // The breakpoint brings in the installed handler, which writes the report; if control comes
    // back, the process ends here with the fatal exit code.
    platform::crash::RaiseBreakpoint();
    gFatal = false;
    platform::crash::ExitImmediately(kFatalErrorExitCode);
}

void RaiseFatalErrorFormatted(const char* format, ...) {
    // As large as gFatalMessage, so a long text is cut once, here, and RaiseFatalError copies what
    // is left whole.
    char message[kFatalMessageCapacity];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    RaiseFatalError(message);
}

void RaiseUnexpectedExit() {
    using namespace FILE_LOCAL;
    gFatal = true;
    platform::crash::RaiseBreakpoint();
    gFatal = false;
    platform::crash::ExitImmediately(kFatalErrorExitCode);
}

const char* GetFatalMessage() {
    return FILE_LOCAL::gFatalMessage;
}

// Known codes return literals. The text for an unknown code lives in one shared buffer that the
// next unknown code overwrites, so print or copy it before asking again.
const char* ExceptionCodeName(uint32_t code) {
    switch (code) {
        case 0x80000001u:
            return "EXCEPTION_GUARD_PAGE";
        case 0x80000002u:
            return "EXCEPTION_DATATYPE_MISALIGNMENT";
        case 0x80000003u:
            return "EXCEPTION_BREAKPOINT";
        case 0x80000004u:
            return "EXCEPTION_SINGLE_STEP";
        case 0xC0000005u:
            return "EXCEPTION_ACCESS_VIOLATION";
        case 0xC0000006u:
            return "EXCEPTION_IN_PAGE_ERROR";
        case 0xC0000008u:
            return "EXCEPTION_INVALID_HANDLE";
        case 0xC000001Du:
            return "EXCEPTION_ILLEGAL_INSTRUCTION";
        case 0xC0000025u:
            return "EXCEPTION_NONCONTINUABLE_EXCEPTION";
        case 0xC0000026u:
            return "EXCEPTION_INVALID_DISPOSITION";
        case 0xC000008Cu:
            return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
        case 0xC000008Du:
            return "EXCEPTION_FLT_DENORMAL_OPERAND";
        case 0xC000008Eu:
            return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
        case 0xC000008Fu:
            return "EXCEPTION_FLT_INEXACT_RESULT";
        case 0xC0000090u:
            return "EXCEPTION_FLT_INVALID_OPERATION";
        case 0xC0000091u:
            return "EXCEPTION_FLT_OVERFLOW";
        case 0xC0000092u:
            return "EXCEPTION_FLT_STACK_CHECK";
        case 0xC0000093u:
            return "EXCEPTION_FLT_UNDERFLOW";
        case 0xC0000094u:
            return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case 0xC0000095u:
            return "EXCEPTION_INT_OVERFLOW";
        case 0xC0000096u:
            return "EXCEPTION_PRIV_INSTRUCTION";
        case 0xC00000FDu:
            return "EXCEPTION_STACK_OVERFLOW";
        default:
            snprintf(FILE_LOCAL::gUnknownName, sizeof(FILE_LOCAL::gUnknownName),
                     "Unknown exception: 0x%08X", code);
            return FILE_LOCAL::gUnknownName;
    }
}

void CrashLogWrite(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FILE_LOCAL::FormatLine(format, args);
    va_end(args);
    // Every write reaches the file at once: nothing is buffered in the process.
    FILE_LOCAL::WriteLineBuffer();
}

// Takes the same two steps as CrashLogWrite, so its text is also handed to write() before it
// returns.
void CrashLogWriteNoFlush(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FILE_LOCAL::FormatLine(format, args);
    va_end(args);
    FILE_LOCAL::WriteLineBuffer();
}

// The text isn't used as a format, so percent signs come out as written. Text longer than the line
// buffer is cut.
void CrashLogWriteText(const char* text) {
    FILE_LOCAL::CopyCut(FILE_LOCAL::gLine, sizeof(FILE_LOCAL::gLine), text);
    FILE_LOCAL::WriteLineBuffer();
}

int CrashFilter(const platform::crash::FaultRecord& fault) {
    using namespace FILE_LOCAL;
    // A fault inside the report code comes back here. Starting again would truncate the log and
    // could fault at the same place, so the process ends instead and the part already written is
    // kept.
    if (gInFilter) {
        platform::crash::WriteStandardError("Korvane Fatal Error: Exception Handler Reentered\n");
        platform::crash::ExitImmediately(kCrashHandlerReenteredExitCode);
    }
    gInFilter = true;
    // O_TRUNC discards an earlier report, so the file holds the latest one only.
    gLogFile = open(gLogPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (gLogFile < 0) {
        platform::crash::WriteStandardError("Unable to open crash log\n");
        // Cleared on this way out too; otherwise the next fault would be taken for a re-entry.
        gInFilter = false;
        return 0;
    }
    platform::crash::ProcessMaps::Snapshot();
    // The sections that walk the stack come after the plain ones, so if they fault again, the
    // cause, the game data and the registers are already in the file.
    WriteHeadingAndCause(fault);
    WriteGameData();
    WriteThreadAndMemory();
    WriteRegisters(fault);
    WriteStackTrace(fault);
    WriteStackScan(fault);
    WriteExecutionTrace();
    CopyPlatformStats();
    close(gLogFile);
    // Back to -1 so that a later CrashLogWrite drops its text instead of writing to a descriptor
    // number that may have been reused.
    gLogFile = -1;
    gInFilter = false;
    return 0;
}
