#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"

// Makes a recording device the default log device for its lifetime, so a
// test can read back the lines a reader logged ("Warning|Class|Method|text").
// The manager is rebuilt before and after, so no other test's devices leak in.
class RecordedWarnings {
public:
    RecordedWarnings() {
        LogDeviceManager::Destroy();
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->RegisterFactory(kType, std::make_unique<Factory>());
        manager->CreateLogDevice("recorded", kType, {});
        manager->SetDefaultDevice("recorded");
        device_ = static_cast<Device*>(manager->FindLogDevice("recorded"));
    }
    ~RecordedWarnings() { LogDeviceManager::Destroy(); }
    RecordedWarnings(const RecordedWarnings&) = delete;
    RecordedWarnings& operator=(const RecordedWarnings&) = delete;

    const std::vector<std::string>& Lines() const { return device_->lines; }
    // The Warning lines only.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const std::string& line : device_->lines) {
            if (line.rfind("Warning|", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    void Clear() { device_->lines.clear(); }

private:
    static constexpr int32_t kType = 9701;
    class Device : public LogDevice {
    public:
        void Write(const LogMessage& message) override {
            lines.push_back(message.levelName + "|" + message.category + "|" + message.source +
                            "|" + message.text);
        }
        std::vector<std::string> lines;
    };
    class Factory : public LogDeviceFactory {
    public:
        std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
            return std::make_unique<Device>();
        }
    };
    Device* device_ = nullptr;
};
