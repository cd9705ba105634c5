/*
 * Formats the memory manager's text and passes it to the installed sink, or to the engine log when
 * none is installed. The sink and the warning writer are plain process-wide pointers without a
 * lock, and their owners must remove them before they go away.
 */
#include "core/memory/MemoryLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/diagnostics/Output.h"

namespace memory_log {

namespace {
class MemoryEngineLogSink final : public MemoryLogSink {
public:
    // The text goes through "%s" so that percent signs in it aren't read as format codes.
    void Write(const char* text) override { EngineLogFile::Printf("%s", text); }
};
MemoryEngineLogSink g_memoryEngineLog;
MemoryLogSink* g_memorySink = nullptr;
WarningWriter g_memoryWarningWriter = nullptr;
}  // namespace

MemoryLogSink& Current() {
    return g_memorySink != nullptr ? *g_memorySink : g_memoryEngineLog;
}

MemoryLogSink* Install(MemoryLogSink* sink) {
    MemoryLogSink* previous = g_memorySink;
    g_memorySink = sink;
    return previous;
}

void Printf(const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 8191 characters plus the terminating null.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Current().Write(text);
}

void Flush() {
    Current().Flush();
}

WarningWriter CurrentWarningWriter() {
    return g_memoryWarningWriter;
}

void InstallWarningWriter(WarningWriter writer) {
    g_memoryWarningWriter = writer;
}

}  // namespace memory_log
