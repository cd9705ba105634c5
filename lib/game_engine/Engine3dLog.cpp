/*
 * Formats a message into a stack buffer and passes it on to EngineLogFile.
 */
#include "game_engine/Engine3dLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/diagnostics/Output.h"

namespace engine3d {

int Engine3dLog(const char* format, ...) {
    char text[kEngineLogBufferSize];
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (wanted < 0) {
        return 0;
    }
    EngineLogFile::Printf("%s", text);
    // vsnprintf's result counts the uncut text, so the stored length is measured instead.
    return static_cast<int>(std::strlen(text));
}

}  // namespace engine3d
