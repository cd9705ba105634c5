/*
 * Filters, formats and forwards the missions' printf-style lines to a log device. The two
 * LogMission functions fix a level and the class name, then pass their variable arguments to
 * Write.
 */
#include "knclient/missions/MissionLog.h"

#include <cstdio>

#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"

void missionlog::Write(int32_t level, const char* category, const char* method, const char* format,
                       va_list args) {
    LogDeviceManager* manager = LogDeviceManager::Get();
    LogDevice* device = manager != nullptr ? manager->FindLogDevice(kChannel) : nullptr;
    if (device == nullptr || level < device->threshold) {
        return;
    }
    char text[kMaxText];
    std::vsnprintf(text, sizeof(text), format, args);
    // The finished text goes in as an argument of "%s", so a percent sign inside it is not read as
    // a format again.
    device->Log(level, category, method, "%s", text);
}

void LogMissionDebug(const char* method, const char* format, ...) {
    va_list args;
    va_start(args, format);
    missionlog::Write(LogLevel::Debug, "Mission", method, format, args);
    va_end(args);
}

void LogMissionError(const char* method, const char* format, ...) {
    va_list args;
    va_start(args, format);
    missionlog::Write(LogLevel::Error, "Mission", method, format, args);
    va_end(args);
}
