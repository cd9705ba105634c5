#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/text/StringRef.h"

// The application's output log: the destination of developer traces, which
// go nowhere.  One global instance exists from start-up to shut-down.
class Output {
public:
    explicit Output(const char* name = nullptr);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Flush();
    // Takes the streams, flags, spare value and texts of `old` (when given)
    // and clears old's streams, flags and spare value.
    void TakeOver(Output* old);
    // Reports the process-memory figures; both are zero on this platform.
    void GetMemoryFigures(int& first, int& second) const;

    // The developer trace print: accepts any format and arguments and writes
    // nothing.
    static void Trace(const Output* log, const char* format, ...);

    // The global output log (not owned); null until start-up sets it.
    static Output* Instance();
    static void SetInstance(Output* log);

    static constexpr size_t kStreamCount = 3;
    static constexpr size_t kTextCount = 64;

    StringRef name;
    std::array<std::FILE*, kStreamCount> streams{};
    uint32_t flags = 0;
    uint32_t spare = 0;
    std::array<std::string, kTextCount> texts;
    // The process-memory query of the original platform; there is none here.
    void* memoryQuery = nullptr;
};

// Immediate fatal stop: shows "FATAL ERROR: <message>\r\nFILE: <file> Line
// <line>\r\n" in a box titled "Fatal Application Error" and exits with code 1
// (exit handlers run; no crash log).
[[noreturn]] void ShowFatalError(const char* message, const char* file, int line);

// Formats the text that ShowFatalError shows (at most 4095 characters).
std::string FormatFatalErrorText(const char* message, const char* file, int line);

// The engine's text log file ("engine3d.txt").  While open it is the current
// engine log, which the engine's log call writes to besides standard output.
class EngineLogFile {
public:
    EngineLogFile() = default;
    ~EngineLogFile();
    EngineLogFile(const EngineLogFile&) = delete;
    EngineLogFile& operator=(const EngineLogFile&) = delete;

    // Opens path for writing ("wt": an existing file is replaced) and becomes
    // the current engine log; false when the file can't be opened (the log
    // then writes only to standard output).
    bool Open(const std::string& path);
    void Close();
    bool HasFile() const { return file_ != nullptr; }

    static EngineLogFile* Current();
    // The engine's log call: standard output and the current engine log.
    static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The current engine log only (nothing while none is open): for the
    // program's detail lines, which the terminal shows only when asked.
    static void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));

private:
    std::FILE* file_ = nullptr;
};
