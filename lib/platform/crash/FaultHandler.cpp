/*
 * Catches fatal signals, turns each into a plain fault record and passes it to one process-wide
 * callback before the process ends. Installing sets up an alternate stack, stores the callback and
 * then replaces the signal actions, keeping the earlier ones so that removal can put them back.
 * When a signal arrives, the record is filled from the signal information first and from the saved
 * registers second, and the exception code may then be refined. The small functions at the end use
 * direct system calls so that the callback can work without the heap or stdio.
 */
#include "platform/crash/FaultHandler.h"

#include "platform/FileLocal.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>

namespace platform::crash {

namespace {
namespace FILE_LOCAL {

// The order matters: gPrevious is indexed in parallel with this list, and both rollback and
// removal rely on that pairing.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kAltStackSize = 256 * 1024;
// A fault this close to the stack pointer is taken for a stack overflow.
constexpr uint64_t kStackOverflowReach = 64 * 1024;

FaultHandler gHandler = nullptr;
bool gInstalled = false;
struct sigaction gPrevious[kSignalCount];
stack_t gPreviousAltStack{};
// Stays mapped after removal, so a later install uses the same memory again.
void* gAltStack = nullptr;

void FillRegisters(const ucontext_t* uc, FaultRecord& record) {
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    CpuRegisters& r = record.registers;
    r.rax = static_cast<uint64_t>(g[REG_RAX]);
    r.rbx = static_cast<uint64_t>(g[REG_RBX]);
    r.rcx = static_cast<uint64_t>(g[REG_RCX]);
    r.rdx = static_cast<uint64_t>(g[REG_RDX]);
    r.rsi = static_cast<uint64_t>(g[REG_RSI]);
    r.rdi = static_cast<uint64_t>(g[REG_RDI]);
    r.r8 = static_cast<uint64_t>(g[REG_R8]);
    r.r9 = static_cast<uint64_t>(g[REG_R9]);
    r.r10 = static_cast<uint64_t>(g[REG_R10]);
    r.r11 = static_cast<uint64_t>(g[REG_R11]);
    r.r12 = static_cast<uint64_t>(g[REG_R12]);
    r.r13 = static_cast<uint64_t>(g[REG_R13]);
    r.r14 = static_cast<uint64_t>(g[REG_R14]);
    r.r15 = static_cast<uint64_t>(g[REG_R15]);
    r.rbp = static_cast<uint64_t>(g[REG_RBP]);
    r.rsp = static_cast<uint64_t>(g[REG_RSP]);
    r.rip = static_cast<uint64_t>(g[REG_RIP]);
    r.flags = static_cast<uint64_t>(g[REG_EFL]);
    // Four 16-bit selectors share one 64-bit slot, with cs lowest, then gs, fs and ss. For example
    // 0x002B000000000033 gives cs 0x33 and ss 0x2B.
    const uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    r.cs = static_cast<uint16_t>(segments);
    r.gs = static_cast<uint16_t>(segments >> 16);
    r.fs = static_cast<uint16_t>(segments >> 32);
    r.ss = static_cast<uint16_t>(segments >> 48);
    // The kernel may supply no floating-point state, so the pointer is tested before use and the
    // record says whether the three words are filled.
    r.hasFpu = uc->uc_mcontext.fpregs != nullptr;
    if (r.hasFpu) {
        r.fpuControl = uc->uc_mcontext.fpregs->cwd;
        r.fpuStatus = uc->uc_mcontext.fpregs->swd;
        r.fpuTag = uc->uc_mcontext.fpregs->ftw;
    }
    record.hasRegisters = true;
    // Replaces the data address that the caller may have stored here with the instruction address;
    // the data address is kept separately in accessAddress.
    record.exceptionAddress = r.rip;
    if (record.signal == SIGSEGV) {
        // Page-fault error code: bit 1 is set for a write.
        record.writeAccess = (static_cast<uint64_t>(g[REG_ERR]) & 2u) != 0;
    }
#else
    (void)uc;
    (void)record;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    // Zeroing matters because the signal information or the context may be absent, and the flags
    // must then read as false.
    FaultRecord record{};
    record.signal = signal;
    record.signalCode = info != nullptr ? info->si_code : 0;
    record.exceptionCode = ExceptionCodeForSignal(signal, record.signalCode);
    if (info != nullptr && (signal == SIGSEGV || signal == SIGBUS)) {
        // A fallback for when no registers can be read; otherwise FillRegisters overwrites it with
        // the instruction pointer.
        record.exceptionAddress = reinterpret_cast<uint64_t>(info->si_addr);
    }
    if (context != nullptr) {
        FillRegisters(static_cast<const ucontext_t*>(context), record);
    }
    if (signal == SIGSEGV && info != nullptr) {
        record.accessViolation = true;
        record.accessAddress = reinterpret_cast<uint64_t>(info->si_addr);
        const uint64_t sp = record.registers.rsp;
        // The distance is checked on both sides of the stack pointer. With sp at 0x7FFC00010000, a
        // fault at 0x7FFC0000FFF8 is 8 bytes below and counts as overflow, while a null access is
        // far away and doesn't. The hasRegisters test is needed because sp is otherwise 0, which
        // would make a null access look like an overflow.
        if (record.hasRegisters && record.accessAddress + kStackOverflowReach >= sp &&
            record.accessAddress <= sp + kStackOverflowReach) {
            record.exceptionCode = kExceptionStackOverflow;
            record.accessViolation = false;
        }
    }
    if (gHandler != nullptr) {
        gHandler(record);
    }
    // Let the system end the process: the default action of the signal.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(signal, &defaults, nullptr);
    sigset_t unblock;
    // The signal must be unblocked, or the raise below would leave it pending instead of ending
    // the process.
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    // Codes of zero or less mark signals sent by a process, such as through kill or raise.
    // Returning from those, or from a trap, would let the program run on because no instruction
    // faults again, so the signal is raised once more.
    const bool sentBySoftware = record.signalCode <= 0 || signal == SIGTRAP || signal == SIGABRT;
    if (sentBySoftware) {
        raise(signal);
        // Reached only if the raise didn't end the process. The exit code follows the shell
        // convention, so SIGABRT, number 6, gives 134.
        ExitImmediately(128 + signal);
    }
    // A hardware fault: returning runs the faulting instruction again, which
    // now ends the process with the default action.
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t ExceptionCodeForSignal(int signal, int signalCode) {
    switch (signal) {
        case SIGSEGV:
            // Stack overflow can't be told from the signal and its code alone, so OnFatalSignal
            // makes that distinction later using the stack pointer.
            return kExceptionAccessViolation;
        case SIGBUS:
            return signalCode == BUS_ADRALN ? kExceptionDatatypeMisalignment
                                            : kExceptionInPageError;
        case SIGFPE:
            switch (signalCode) {
                case FPE_INTDIV:
                    return kExceptionIntDivideByZero;
                case FPE_INTOVF:
                    return kExceptionIntOverflow;
                case FPE_FLTDIV:
                    return kExceptionFltDivideByZero;
                case FPE_FLTOVF:
                    return kExceptionFltOverflow;
                case FPE_FLTUND:
                    return kExceptionFltUnderflow;
                case FPE_FLTRES:
                    return kExceptionFltInexactResult;
                case FPE_FLTSUB:
                    return kExceptionArrayBoundsExceeded;
                default:
                    // Also covers a SIGFPE sent by software, whose code names no arithmetic cause.
                    return kExceptionFltInvalidOperation;
            }
        case SIGILL:
            return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG)
                       ? kExceptionPrivInstruction
                       : kExceptionIllegalInstruction;
        case SIGTRAP:
            return signalCode == TRAP_TRACE ? kExceptionSingleStep : kExceptionBreakpoint;
        case SIGABRT:
            return kExceptionFatalAppExit;
        default:
            return 0;
    }
}

bool InstallFaultHandler(FaultHandler handler) {
    using namespace FILE_LOCAL;
    // A second install only swaps the callback. Registering again would save our own actions as
    // the previous ones, and removal could then not restore the originals.
    if (gInstalled) {
        gHandler = handler;
        return true;
    }
    if (gAltStack == nullptr) {
        void* stack = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping isn't fatal: the handler is still installed and runs on the interrupted
        // thread's own stack.
        if (stack != MAP_FAILED) {
            gAltStack = stack;
        }
    }
    if (gAltStack != nullptr) {
        stack_t altStack{};
        altStack.ss_sp = gAltStack;
        altStack.ss_size = kAltStackSize;
        altStack.ss_flags = 0;
        sigaltstack(&altStack, &gPreviousAltStack);
    }
    // Set before the first sigaction call, so a signal that arrives during the loop already finds
    // its callback.
    gHandler = handler;
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO selects the three-argument handler that receives the fault address and registers.
    // SA_ONSTACK moves it to the alternate stack, without which an exhausted stack would leave no
    // room to run it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &gPrevious[i]) != 0) {
            // Either all signals are taken over or none are: a failure at index 3 puts back 0, 1
            // and 2, and gInstalled stays false.
            for (int j = 0; j < i; ++j) {
                sigaction(kSignals[j], &gPrevious[j], nullptr);
            }
            gHandler = nullptr;
            return false;
        }
    }
    gInstalled = true;
    return true;
}

void RemoveFaultHandler() {
    using namespace FILE_LOCAL;
    if (!gInstalled) {
        return;
    }
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    }
    if (gAltStack != nullptr) {
        // An alternate stack belongs to one thread, so this call affects the calling thread and
        // should come from the one that installed the handler.
        sigaltstack(&gPreviousAltStack, nullptr);
    }
    gHandler = nullptr;
    gInstalled = false;
}

bool IsFaultHandlerInstalled() {
    return FILE_LOCAL::gInstalled;
}

void RaiseBreakpoint() {
    raise(SIGTRAP);
}

uint32_t CurrentThreadId() {
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

int32_t CurrentThreadPriority() {
    // On Linux, PRIO_PROCESS with a thread id gives the nice value of that one thread, so a lower
    // number means a higher priority.
    return static_cast<int32_t>(getpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId())));
}

void WriteStandardError(const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        // A write may take only part of the text, so the loop goes on from where it stopped. An
        // error or a zero result drops the rest without a report.
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void ExitImmediately(int code) {
    // Unlike exit, this runs no atexit handlers or static destructors and flushes no stdio
    // buffers, which makes it usable from a signal handler.
    _exit(code);
}

}  // namespace platform::crash
