#include "core/diagnostics/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/Services.h"
#include "core/diagnostics/LogDeviceManager.h"

std::string GetLogLevelName(int32_t level) {
    switch (level) {
        case LogLevel::Debug:
            return "Debug";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Security:
            return "Security";
        case LogLevel::Fatal:
            return "Fatal";
        default:
            return std::to_string(level);
    }
}

LogMessage::LogMessage(int32_t level_, const char* category_, const char* source_,
                       const char* text_)
    : level(level_),
      levelName(GetLogLevelName(level_)),
      category(category_ != nullptr ? category_ : ""),
      source(source_ != nullptr ? source_ : ""),
      text(text_ != nullptr ? text_ : "") {}

void LogDevice::Log(int32_t level, const char* category, const char* source, const char* format,
                    ...) {
    va_list args;
    va_start(args, format);
    LogV(level, category, source, format, args);
    va_end(args);
}

namespace {

// Set when this thread's line buffer has been destroyed.  Trivially
// destructible, so it stays readable through every later destructor of the
// thread (thread_local objects made before the buffer) and, on the main
// thread, of the process (objects with static storage).
thread_local bool tLineBufferGone = false;

// One buffer per thread, allocated once: 65,536 characters and the
// terminator (too large for every caller's stack).
struct LineBuffer {
    std::vector<char> text = std::vector<char>(LogDevice::kMaxTextLength + 1);
    ~LineBuffer() { tLineBufferGone = true; }
};

void FormatInto(std::vector<char>& buffer, const char* format, va_list args) {
    buffer[0] = '\0';
    if (format != nullptr) {
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
    }
    buffer[LogDevice::kMaxTextLength] = '\0';
}

}  // namespace

void LogDevice::LogV(int32_t level, const char* category, const char* source, const char* format,
                     va_list args) {
    if (level < threshold) {
        return;
    }
    if (tLineBufferGone) {
        // A destructor that runs after the thread's buffer went: a buffer of
        // this line's own rather than the freed one.
        std::vector<char> own(kMaxTextLength + 1);
        FormatInto(own, format, args);
        Write(LogMessage(level, category, source, own.data()));
        return;
    }
    thread_local LineBuffer buffer;
    FormatInto(buffer.text, format, args);
    Write(LogMessage(level, category, source, buffer.text.data()));
}

namespace klog {

void LogV(int32_t level, const char* category, const char* source, const char* format,
          va_list args) {
    // Before the start-up installs the registry, and after it is gone, a
    // line goes nowhere.
    LogDeviceManager* manager = Services::Get<LogDeviceManager>();
    LogDevice* device = manager != nullptr ? manager->GetDefaultDevice() : nullptr;
    if (device != nullptr) {
        device->LogV(level, category, source, format, args);
    }
}

void Log(int32_t level, const char* category, const char* source, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(level, category, source, format, args);
    va_end(args);
}

// One body per level; a macro keeps the five from being written out by hand.
#define KLOG_LEVEL_CALL(Name)                                                      \
    void Name(const char* category, const char* source, const char* format, ...) { \
        va_list args;                                                              \
        va_start(args, format);                                                    \
        LogV(LogLevel::Name, category, source, format, args);                      \
        va_end(args);                                                              \
    }
KLOG_LEVEL_CALL(Debug)
KLOG_LEVEL_CALL(Info)
KLOG_LEVEL_CALL(Warning)
KLOG_LEVEL_CALL(Error)
KLOG_LEVEL_CALL(Security)
KLOG_LEVEL_CALL(Fatal)
#undef KLOG_LEVEL_CALL

}  // namespace klog
