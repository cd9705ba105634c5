#include "core/diagnostics/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

void DebugLog(const char* format, ...) {
    std::FILE* file = std::fopen(kDebugLogFileName, "a");
    if (file == nullptr) {
        return;
    }
    char message[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);  // cuts, always terminated
    va_end(args);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(file, "%04d-%02d-%02d %02d:%02d:%02d %s\n", local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, message);
    std::fflush(file);
    std::fclose(file);
}
