#pragma once
#include <cstdint>

// Stand-in for the unhandled-exception filter: fatal signals are caught with
// sigaction on an alternate stack, mapped to the exception codes the crash log
// prints, and handed to one process-wide handler.  When the handler returns
// the signal's default action ends the process.
namespace platform::crash {

inline constexpr uint32_t kExceptionGuardPage = 0x80000001u;
inline constexpr uint32_t kExceptionDatatypeMisalignment = 0x80000002u;
inline constexpr uint32_t kExceptionBreakpoint = 0x80000003u;
inline constexpr uint32_t kExceptionSingleStep = 0x80000004u;
inline constexpr uint32_t kExceptionAccessViolation = 0xC0000005u;
inline constexpr uint32_t kExceptionInPageError = 0xC0000006u;
inline constexpr uint32_t kExceptionIllegalInstruction = 0xC000001Du;
inline constexpr uint32_t kExceptionArrayBoundsExceeded = 0xC000008Cu;
inline constexpr uint32_t kExceptionFltDivideByZero = 0xC000008Eu;
inline constexpr uint32_t kExceptionFltInexactResult = 0xC000008Fu;
inline constexpr uint32_t kExceptionFltInvalidOperation = 0xC0000090u;
inline constexpr uint32_t kExceptionFltOverflow = 0xC0000091u;
inline constexpr uint32_t kExceptionFltUnderflow = 0xC0000093u;
inline constexpr uint32_t kExceptionIntDivideByZero = 0xC0000094u;
inline constexpr uint32_t kExceptionIntOverflow = 0xC0000095u;
inline constexpr uint32_t kExceptionPrivInstruction = 0xC0000096u;
inline constexpr uint32_t kExceptionStackOverflow = 0xC00000FDu;
// abort() (a failed assertion, std::terminate): the code of a fatal
// application exit.
inline constexpr uint32_t kExceptionFatalAppExit = 0x40000015u;

// Registers of the interrupted thread, x86-64 names.
struct CpuRegisters {
    uint64_t rax, rbx, rcx, rdx, rsi, rdi;
    uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    uint64_t rbp, rsp, rip, flags;
    uint16_t cs, gs, fs, ss;
    bool hasFpu;
    uint16_t fpuControl, fpuStatus, fpuTag;
};

struct FaultRecord {
    int signal;
    int signalCode;
    uint32_t exceptionCode;
    uint64_t exceptionAddress;  // the faulting instruction
    bool accessViolation;       // accessAddress and writeAccess are set
    bool writeAccess;
    uint64_t accessAddress;
    bool hasRegisters;
    CpuRegisters registers;
};

using FaultHandler = void (*)(const FaultRecord& fault);

// The signals handled: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT.
// Installs handler for all of them with an alternate signal stack for the
// calling thread (so a stack overflow can still be reported).  A fault inside
// the handler enters it again (it is not blocked while it runs).
bool InstallFaultHandler(FaultHandler handler);
void RemoveFaultHandler();
bool IsFaultHandlerInstalled();

// The code a signal maps to (signal number and siginfo code).
uint32_t ExceptionCodeForSignal(int signal, int signalCode);

// A breakpoint trap on the calling thread.
void RaiseBreakpoint();

// Async-signal-safe helpers for the crash writer.
uint32_t CurrentThreadId();
int32_t CurrentThreadPriority();
void WriteStandardError(const char* text);
[[noreturn]] void ExitImmediately(int code);

}  // namespace platform::crash
