#pragma once

namespace platform::os {

// Normal process exit: exit handlers run, standard streams are flushed.
[[noreturn]] void ExitProcess(int code);
// Immediate end: no exit handlers (standard streams are still flushed).
[[noreturn]] void TerminateProcess(int code);

}  // namespace platform::os
