/*
 * Formats detail lines for the engine's log file and repeats them on standard output while one
 * process-wide flag is set.
 */
#include "ProgramOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/diagnostics/Output.h"

namespace program_output {

namespace {
bool gVerbose = false;
}  // namespace

void Configure(int argc, const char* const* argv) {
    const char* value = std::getenv("KORVANE_VERBOSE");
    // Only the exact value 1 counts; the arguments below can turn the flag on but not off.
    bool verbose = value != nullptr && std::strcmp(value, "1") == 0;
    for (int i = 1; i < argc; ++i) {
        verbose = verbose || std::strcmp(argv[i], "--verbose") == 0;
    }
    SetVerbose(verbose);
}

void SetVerbose(bool verbose) {
    gVerbose = verbose;
}

bool IsVerbose() {
    return gVerbose;
}

void Detail(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut off, a closing newline included.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Goes through "%s" so that a percent sign in the finished text is not read as a format again.
    EngineLogFile::Append("%s", line);
    if (gVerbose) {
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
}

}  // namespace program_output
