#pragma once

// What the program prints of its own.  Milestones (the login, the map, the
// zone entry, the end) and failures go to standard output as they always
// did; detail lines (each message the built-in world hears or sends, each
// object it makes) go to the engine's log file, and to standard output too
// only with --verbose or KORVANE_VERBOSE=1.
namespace program_output {

// Reads --verbose from the command line and KORVANE_VERBOSE from the
// environment.
void Configure(int argc, const char* const* argv);
void SetVerbose(bool verbose);
bool IsVerbose();

// One detail line (the format ends with its own newline).
void Detail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace program_output
