/*
 * Manages the output log's streams, builds and shows the fatal error text, and writes the engine
 * log. Output and EngineLogFile each keep their current object in Services, and both destructors
 * unregister themselves there. Engine log calls are static: they ask Current for the log at every
 * call, so they work before a log is opened and after it is closed.
 */
#include "core/diagnostics/Output.h"

#include <cstdarg>

#include "core/Services.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Process.h"

Output::Output(const char* name_) : name(name_ != nullptr ? name_ : "output.txt") {}

Output::~Output() {
    for (std::FILE*& stream : streams) {
        if (stream != nullptr) {
            std::fclose(stream);
            stream = nullptr;
        }
    }
    Services::Unregister(this);
}

void Output::Flush() {
    for (std::FILE* stream : streams) {
        if (stream != nullptr) {
            std::fflush(stream);
        }
    }
}

void Output::TakeOver(Output* old) {
    if (old == nullptr || old == this) {
        return;
    }
    for (size_t i = 0; i < kStreamCount; ++i) {
        // A stream both logs share is kept open, because it is about to be taken over; closing it
        // would leave this log with a dead handle.
        if (streams[i] != nullptr && streams[i] != old->streams[i]) {
            std::fclose(streams[i]);
        }
        streams[i] = old->streams[i];
        // Ownership moves with the pointer: old's destructor then finds null and does not close
        // the stream a second time.
        old->streams[i] = nullptr;
    }
    flags = old->flags;
    spare = old->spare;
    texts = old->texts;
    old->flags = 0;
    old->spare = 0;
}

void Output::GetMemoryFigures(int& first, int& second) const {
    first = 0;
    second = 0;
}

void Output::Trace(const Output*, const char*, ...) {}

Output* Output::Instance() {
    return Services::Get<Output>();
}

void Output::SetInstance(Output* log) {
    Services::Exchange<Output>(log);
}

std::string FormatFatalErrorText(const char* message, const char* file, int line) {
    char text[4096];
    // A null message or file prints as empty text. A message that fills the buffer pushes the file
    // and line out of the result.
    std::snprintf(text, sizeof(text), "FATAL ERROR: %s\r\nFILE: %s Line %d\r\n",
                  message != nullptr ? message : "", file != nullptr ? file : "", line);
    return text;
}

void ShowFatalError(const char* message, const char* file, int line) {
    platform::os::ShowMessageBox("Fatal Application Error",
                                 FormatFatalErrorText(message, file, line),
                                 platform::os::MessageBoxIcon::kWarning);
    // The box has said what is wrong: the process ends at once with its
    // failure status, without the exit handlers, whose guard would report
    // the deliberate end as a crash.
    platform::os::TerminateProcess(1);
}

EngineLogFile::~EngineLogFile() {
    Close();
}

bool EngineLogFile::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    // This happens even if fopen failed, so Current can return a log without a file; Printf and
    // Append therefore test file_ as well as the pointer.
    Services::Exchange<EngineLogFile>(this);  // the latest opened is the current one
    return file_ != nullptr;
}

void EngineLogFile::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    Services::Unregister(this);
}

EngineLogFile* EngineLogFile::Current() {
    return Services::Get<EngineLogFile>();
}

void EngineLogFile::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vprintf uses up args, so the second print needs its own copy, taken before the first one
    // runs.
    va_copy(copy, args);
    std::vprintf(format, args);
    std::fflush(stdout);
    EngineLogFile* log = Current();
    if (log != nullptr && log->file_ != nullptr) {
        std::vfprintf(log->file_, format, copy);
        std::fflush(log->file_);
    }
    va_end(copy);
    va_end(args);
}

void EngineLogFile::Append(const char* format, ...) {
    EngineLogFile* log = Current();
    if (log == nullptr || log->file_ == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(log->file_, format, args);
    std::fflush(log->file_);
    va_end(args);
}
