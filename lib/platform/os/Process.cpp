/*
 * Ends the process through std::exit or std::_Exit, flushing by hand before the latter.
 */
#include "platform/os/Process.h"

#include <cstdio>
#include <cstdlib>

namespace platform::os {

void ExitProcess(int code) {
    std::exit(code);
}

void TerminateProcess(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace platform::os
