#pragma once
#include <cstdarg>
#include <cstdint>

// The training missions' log: lines go to the "MissionLog" device (the UI
// module makes it over "log/mission.log"); without that device they are
// dropped.  Texts are formatted into 4096 characters, longer ones cut.
namespace missionlog {
constexpr const char* kChannel = "MissionLog";
constexpr size_t kMaxText = 4096;

void Write(int32_t level, const char* category, const char* method, const char* format,
           va_list args) __attribute__((format(printf, 4, 0)));
}  // namespace missionlog

// Progress of the runner (class "Mission"), at the debug level.
void LogMissionDebug(const char* method, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Faults of the runner and of the records (class "Mission"), at the error level.
void LogMissionError(const char* method, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
