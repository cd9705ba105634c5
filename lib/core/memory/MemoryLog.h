#pragma once

// Where the memory manager's lines go.  The engine log by default; the
// performance monitor's warning writer only while the monitor exists.
class MemoryLogSink {
public:
    virtual ~MemoryLogSink() = default;
    virtual void Write(const char* text) = 0;
    virtual void Flush() {}
};

namespace memory_log {

// The sink of the reports and of the pool exhaustion lines; never null.
MemoryLogSink& Current();
// Replaces the sink (null restores the engine log); answers the previous one.
MemoryLogSink* Install(MemoryLogSink* sink);

// printf-style line writer over the current sink (8 KB text).
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Flush();

// The performance monitor's event log writer, or null while no monitor exists.
using WarningWriter = void (*)(int level, const char* text);
WarningWriter CurrentWarningWriter();
void InstallWarningWriter(WarningWriter writer);

}  // namespace memory_log
