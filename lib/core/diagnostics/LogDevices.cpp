/*
 * Sends log lines to the terminal and debugger, works out a log file's path and mode, and fans
 * lines out to other devices. A composite looks its members up in the LogDeviceManager while it is
 * built, so the devices it names must be registered before it. It keeps plain pointers, so
 * ReplaceMember has to run before the next line is forwarded once a member is replaced.
 */
#include "core/diagnostics/LogDevices.h"

#include <cstdio>

#include "core/diagnostics/LogDeviceManager.h"
#include "platform/os/File.h"
#include "platform/os/MessageBox.h"

void StdOutLogDevice::Write(const LogMessage& message) {
    std::printf("%s: \t%s\n", message.levelName.c_str(), message.text.c_str());
    std::fflush(stdout);
    char line[252];
    // Stores at most 250 characters plus the terminator: the debugger copy of a long line is cut,
    // while standard output gets it whole.
    std::snprintf(line, 251, "%s: %s - \t%s\n", message.levelName.c_str(), message.source.c_str(),
                  message.text.c_str());
    line[250] = '\0';
    platform::os::OutputDebugText(line);
}

FileLogDevice::FileLogDevice(const LogDeviceProperties& properties) {
    path_ = platform::os::GetCurrentDirectory();
    if (path_.size() > 260) {
        path_.resize(260);
    }
    if (!path_.empty() && path_.back() != '/') {
        path_ += '/';
    }
    auto name = properties.find("filename");
    path_ += name != properties.end() ? name->second : "temp.log";
    auto mode = properties.find("mode");
    mode_ = mode != properties.end() ? mode->second : "a+";
}

FileLogDevice::~FileLogDevice() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

CompositeLogDevice::CompositeLogDevice(const LogDeviceProperties& properties) {
    LogDeviceManager* manager = LogDeviceManager::Get();
    for (const auto& [name, value] : properties) {
        (void)value;
        members_.push_back(manager->GetLogDevice(name));
    }
}

void CompositeLogDevice::Write(const LogMessage& message) {
    if (message.level < threshold || writing_) {
        return;
    }
    writing_ = true;
    for (LogDevice* member : members_) {
        member->Write(message);
    }
    writing_ = false;
}

void CompositeLogDevice::ReplaceMember(LogDevice* from, LogDevice* to) {
    for (LogDevice*& member : members_) {
        if (member == from) {
            member = to;
        }
    }
}
