#include "core/diagnostics/LogDeviceManager.h"

#include "core/Services.h"
#include "core/diagnostics/LogDevices.h"
#include "core/diagnostics/MemoryLogDevice.h"

LogDeviceManager* LogDeviceManager::Get() {
    return &Services::Require<LogDeviceManager>(&Create);
}

std::unique_ptr<LogDeviceManager> LogDeviceManager::Create() {
    return std::unique_ptr<LogDeviceManager>(new LogDeviceManager());
}

bool LogDeviceManager::Destroy() {
    Services::Destroy<LogDeviceManager>();
    return true;
}

LogDeviceManager::LogDeviceManager() {
    auto device = std::make_unique<NullLogDevice>();
    defaultDevice_ = device.get();
    devices_[kDefaultDeviceName] = std::move(device);
    factories_[kNullDeviceType] = std::make_unique<NoPropsLogDeviceFactory<NullLogDevice>>();
    factories_[kStdOutDeviceType] = std::make_unique<NoPropsLogDeviceFactory<StdOutLogDevice>>();
    factories_[kFileDeviceType] = std::make_unique<StandardLogDeviceFactory<FileLogDevice>>();
    factories_[kCompositeDeviceType] =
        std::make_unique<StandardLogDeviceFactory<CompositeLogDevice>>();
    factories_[kMemoryDeviceType] = std::make_unique<StandardLogDeviceFactory<MemoryLogDevice>>();
}

LogDeviceManager::~LogDeviceManager() {
    devices_.clear();
    defaultDevice_ = nullptr;
    factories_.clear();
}

void LogDeviceManager::RegisterFactory(int32_t type, std::unique_ptr<LogDeviceFactory> factory) {
    if (factory) {
        factories_[type] = std::move(factory);
    }
}

LogDevice* LogDeviceManager::FindLogDevice(const std::string& name) const {
    auto found = devices_.find(name);
    return found != devices_.end() ? found->second.get() : nullptr;
}

bool LogDeviceManager::CreateLogDevice(const std::string& name, int32_t type,
                                       const LogDeviceProperties& properties) {
    // The manager owns every device a factory makes.
    std::unique_ptr<LogDevice> owned;
    auto factory = factories_.find(type);
    if (factory == factories_.end()) {
        defaultDevice_->Log(LogLevel::Error, "Logging", "LogDeviceManager",
                            "Invalid log device type for device named: '%s' was requested.",
                            name.c_str());
        owned.reset(new (std::nothrow) NullLogDevice());
    } else {
        owned = factory->second->Create(properties);
    }
    if (owned == nullptr) {
        return false;
    }
    LogDevice* device = owned.get();
    auto existing = devices_.find(name);
    if (existing != devices_.end()) {
        static constexpr const char* kReplaced =
            "Log device with name: '%s' already existed.  It will be replaced with the new log "
            "device.";
        std::unique_ptr<LogDevice> replaced = std::move(existing->second);
        LogDevice* old = replaced.get();
        old->Log(LogLevel::Error, "Logging", "LogDeviceManager", kReplaced, name.c_str());
        // Whoever still points at the old device is pointed at its replacement.
        if (defaultDevice_ == old) {
            defaultDevice_ = device;
        }
        for (auto& [otherName, other] : devices_) {
            if (auto* composite = dynamic_cast<CompositeLogDevice*>(other.get())) {
                composite->ReplaceMember(old, device);
            }
        }
        if (auto* composite = dynamic_cast<CompositeLogDevice*>(device)) {
            composite->ReplaceMember(old, device);
        }
        devices_.erase(existing);
        replaced.reset();
        device->Log(LogLevel::Error, "Logging", "LogDeviceManager", kReplaced, name.c_str());
    }
    device->SetName(name);
    devices_[name] = std::move(owned);
    return true;
}

LogDevice* LogDeviceManager::GetLogDevice(const std::string& name) {
    auto found = devices_.find(name);
    if (found != devices_.end()) {
        return found->second.get();
    }
    defaultDevice_->Log(LogLevel::Error, "Logging", "LogDeviceManager",
                        "Log device with name: '%s' not found.  Default device used instead.",
                        name.c_str());
    return defaultDevice_;
}

bool LogDeviceManager::SetDefaultDevice(const std::string& name) {
    auto found = devices_.find(name);
    if (found != devices_.end()) {
        defaultDevice_ = found->second.get();
        return true;
    }
    defaultDevice_->Log(LogLevel::Error, "Logging", "LogDeviceManager",
                        "Log device with name: '%s' not found when trying to set default device.",
                        name.c_str());
    return false;
}

std::string LogDeviceManager::FindDeviceName(const LogDevice* device) const {
    for (const auto& [name, owned] : devices_) {
        if (owned.get() == device) {
            return name;
        }
    }
    return std::string();
}
