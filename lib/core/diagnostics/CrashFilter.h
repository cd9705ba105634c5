#pragma once
#include <cstdint>

namespace platform::crash {
struct FaultRecord;
}

// The crash log: when any fault escapes, CrashFilter writes one text file that
// a person can read and the crash reporter of the next start can send.  Fatal
// stops raised by the code itself (RaiseFatalError with a "REF" code) take the
// same road through a breakpoint trap.

inline constexpr uint32_t kCrashLogPathCapacity = 260;
inline constexpr uint32_t kFatalMessageCapacity = 1024;
inline constexpr uint32_t kCrashLogLineCapacity = 256;
// Exit code when the handler faults while it writes the log.  Linux keeps the
// low 8 bits of an exit status, so a parent sees 666 & 0xFF.
inline constexpr int kCrashHandlerReenteredExitCode = 666;
// Exit code of RaiseFatalError when the breakpoint trap did not end the
// process (a debugger let it go on).
inline constexpr int kFatalErrorExitCode = 1;
// Printed on the log's third line.
inline constexpr const char* kCrashReportMailAddress = "crashlogs@korvane.example";

// Records the calling thread, the path (cut to 259 characters) and the start
// time, and becomes the process's handler of fatal signals.  Returns false
// when the signal handler could not be installed.
bool InstallCrashFilter(const char* crashLogPath);
void RemoveCrashFilter();
bool IsCrashFilterInstalled();

// Records message (cut to 1023 characters), prints it on the standard error
// stream and raises a breakpoint trap; the crash filter writes the log and the
// process ends.  Never returns.
[[noreturn]] void RaiseFatalError(const char* message);
// Formats a fatal message (at most 1023 characters) and raises it.
[[noreturn]] void RaiseFatalErrorFormatted(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// The exit guard's road: an "Unexpected exit" log without touching the
// recorded fatal message.
[[noreturn]] void RaiseUnexpectedExit();
// The recorded fatal message ("" until RaiseFatalError).
const char* GetFatalMessage();

// Writes the crash log for fault and returns 0 (let the system end the
// process).
int CrashFilter(const platform::crash::FaultRecord& fault);

// "EXCEPTION_ACCESS_VIOLATION" and the rest; any other code is named
// "Unknown exception: 0x%08X" in one static buffer.
const char* ExceptionCodeName(uint32_t code);

// Append one piece (cut to 255 characters) to the open crash log.
void CrashLogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CrashLogWriteNoFlush(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends text as it stands (never as a format), cut to 255 characters.
void CrashLogWriteText(const char* text);
