#pragma once

// The dated debug log any code can append a line to.
inline constexpr const char* kDebugLogFileName = "korvane_debug_log.log";

// Appends "YYYY-MM-DD hh:mm:ss message" (local time) to kDebugLogFileName in
// the working folder. The message is cut at 4,095 characters. The file is
// opened and closed on every call so lines survive a crash; a file that
// can't be opened drops the line. Main thread only.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
