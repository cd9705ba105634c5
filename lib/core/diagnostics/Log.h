#pragma once
#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>

// Log levels: plain signed 32-bit values; a line passes a device when its
// level is at least the device's threshold.
namespace LogLevel {
constexpr int32_t Debug = 10000;
constexpr int32_t Info = 15000;
// Bad outside input that was refused (a damaged file, a malformed record):
// the program goes on.  Between Info and Error, so an Error threshold drops it.
constexpr int32_t Warning = 17500;
constexpr int32_t Error = 20000;
constexpr int32_t Security = 25000;
constexpr int32_t Fatal = 30000;
}  // namespace LogLevel

// "Debug", "Info", ... for the levels of the table, else the value in decimal.
std::string GetLogLevelName(int32_t level);

// Key/value configuration of a device, ordered byte-wise by key.
using LogDeviceProperties = std::map<std::string, std::string>;

// One formatted line on its way to a device.
class LogMessage {
public:
    LogMessage(int32_t level, const char* category, const char* source, const char* text);
    virtual ~LogMessage() = default;

    int32_t level;
    std::string levelName;
    std::string category;
    std::string source;
    std::string text;
};

// Base of every log device.  Components log through the calls in klog below;
// a named device (the message dumps) is logged on with its own Log.
// The format always comes from our own code; outside text is an argument.
class LogDevice {
public:
    LogDevice() = default;
    virtual ~LogDevice() = default;
    LogDevice(const LogDevice&) = delete;
    LogDevice& operator=(const LogDevice&) = delete;

    virtual bool Update() { return true; }
    virtual bool IsOpen() const { return true; }
    virtual void SetName(const std::string& name) { (void)name; }
    virtual void Write(const LogMessage& message) = 0;

    // Drops the line below the threshold (nothing is formatted); else formats
    // at most 65,536 characters and hands the message to Write.
    void Log(int32_t level, const char* category, const char* source, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void LogV(int32_t level, const char* category, const char* source, const char* format,
              va_list args) __attribute__((format(printf, 5, 0)));

    static constexpr size_t kMaxTextLength = 65536;

    int32_t threshold = LogLevel::Debug;
    bool showTime = true;
    bool showDate = false;
};

// The one logging call of every component: a line on the default device of
// LogDeviceManager, nothing when there is none.  Category is as a rule the
// class name and source the operation, e.g.
//   klog::Error("ChunkFile", "Open", "Unable to open %s", name);
namespace klog {
void Log(int32_t level, const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void LogV(int32_t level, const char* category, const char* source, const char* format, va_list args)
    __attribute__((format(printf, 4, 0)));
void Debug(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Info(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Warning(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Error(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Security(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Fatal(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
}  // namespace klog
