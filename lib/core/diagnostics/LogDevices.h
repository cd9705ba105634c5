#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/diagnostics/Log.h"

// Type 1000: drops every line.
class NullLogDevice : public LogDevice {
public:
    void Write(const LogMessage&) override {}
};

// Type 2000: standard output and the debugger output.
class StdOutLogDevice : public LogDevice {
public:
    void Write(const LogMessage& message) override;
};

// Type 3000: holds a path ("filename", default "temp.log", below the working
// directory) and an fopen mode ("mode", default "a+"); it opens nothing and
// writes nothing.
class FileLogDevice : public LogDevice {
public:
    explicit FileLogDevice(const LogDeviceProperties& properties);
    ~FileLogDevice() override;

    bool IsOpen() const override { return file_ != nullptr; }
    void Write(const LogMessage&) override {}

    const std::string& GetPath() const { return path_; }
    const std::string& GetMode() const { return mode_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string mode_;
};

// Type 5000: forwards lines at or above its own threshold to the devices named
// by its property keys (looked up when it is built; unknown names give the
// default device).  It does not own its members.
class CompositeLogDevice : public LogDevice {
public:
    explicit CompositeLogDevice(const LogDeviceProperties& properties);
    void Write(const LogMessage& message) override;

    const std::vector<LogDevice*>& GetMembers() const { return members_; }
    // Points every reference to `from` at `to` (a replaced device).
    void ReplaceMember(LogDevice* from, LogDevice* to);

private:
    std::vector<LogDevice*> members_;
    // Set while forwarding: a composite reached again through its own members
    // (possible after replacements) drops the line instead of recursing.
    bool writing_ = false;
};
