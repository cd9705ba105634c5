/*
 * Keeps the log devices by name and the factories that build them by numeric type, behind one
 * instance made on first use. The manager owns the devices in the map; defaultDevice_ only points
 * at one of them and is never null while the manager lives. Composite devices also point at other
 * devices, so replacing a name has to redirect these pointers before the old device is deleted.
 * Look-ups that miss report the problem through the default device.
 */
#include "core/LogDeviceManager.h"

#include "core/LogDevices.h"
#include "core/MemoryLogDevice.h"

namespace log_device_manager_detail {
LogDeviceManager* g_instance = nullptr;
}  // namespace log_device_manager_detail

LogDeviceManager* LogDeviceManager::Instance() {
    if (log_device_manager_detail::g_instance == nullptr) {
        log_device_manager_detail::g_instance = new LogDeviceManager();
    }
    return log_device_manager_detail::g_instance;
}

// Device pointers handed out earlier dangle after this. The next Instance call builds a new
// manager with just the built-in factories and the null default device.
bool LogDeviceManager::Destroy() {
    delete log_device_manager_detail::g_instance;
    log_device_manager_detail::g_instance = nullptr;
    return true;
}

LogDeviceManager::LogDeviceManager() {
    defaultDevice_ = new NullLogDevice();
    devices_[kDefaultDeviceName] = defaultDevice_;
    factories_[kNullDeviceType] = std::make_unique<NoPropsLogDeviceFactory<NullLogDevice>>();
    factories_[kStdOutDeviceType] = std::make_unique<NoPropsLogDeviceFactory<StdOutLogDevice>>();
    factories_[kFileDeviceType] = std::make_unique<StandardLogDeviceFactory<FileLogDevice>>();
    factories_[kCompositeDeviceType] =
        std::make_unique<StandardLogDeviceFactory<CompositeLogDevice>>();
    factories_[kMemoryDeviceType] = std::make_unique<StandardLogDeviceFactory<MemoryLogDevice>>();
}

// The default device is deleted by the loop, since it is always one of the map's entries; deleting
// it separately would free it twice.
LogDeviceManager::~LogDeviceManager() {
    for (auto& [name, device] : devices_) {
        delete device;
    }
    devices_.clear();
    defaultDevice_ = nullptr;
    factories_.clear();
}

// A factory given for a type already present replaces the earlier one, built-in types included; a
// null factory is ignored.
void LogDeviceManager::RegisterFactory(int32_t type, std::unique_ptr<LogDeviceFactory> factory) {
    if (factory) {
        factories_[type] = std::move(factory);
    }
}

LogDevice* LogDeviceManager::FindLogDevice(const std::string& name) const {
    auto found = devices_.find(name);
    return found != devices_.end() ? found->second : nullptr;
}

// An unknown type still succeeds: the name gets a null device, so later look-ups find an entry.
// False means that no device could be made, and then the map and any device already under that
// name are untouched.
bool LogDeviceManager::CreateLogDevice(const std::string& name, int32_t type,
                                       const LogDeviceProperties& properties) {
    LogDevice* device = nullptr;
    auto factory = factories_.find(type);
    if (factory == factories_.end()) {
        defaultDevice_->Log(LogLevel::Error, "Logging", "LogDeviceManager",
                            "Invalid log device type for device named: '%s' was requested.",
                            name.c_str());
        device = new (std::nothrow) NullLogDevice();
    } else {
        device = factory->second->Create(properties);
    }
    if (device == nullptr) {
        return false;
    }
    auto existing = devices_.find(name);
    if (existing != devices_.end()) {
        static constexpr const char* kReplaced =
            "Log device with name: '%s' already existed.  It will be replaced with the new log "
            "device.";
        LogDevice* old = existing->second;
        old->Log(LogLevel::Error, "Logging", "LogDeviceManager", kReplaced, name.c_str());
        // Whoever still points at the old device is pointed at its replacement.
        if (defaultDevice_ == old) {
            defaultDevice_ = device;
        }
        // This must finish before the old device is deleted, or a composite would go on writing to
        // freed memory.
        for (auto& [otherName, other] : devices_) {
            if (auto* composite = dynamic_cast<CompositeLogDevice*>(other)) {
                composite->ReplaceMember(old, device);
            }
        }
        // The new device is not in the map yet, so the loop above missed it; it may itself be a
        // composite that took the old device as a member.
        if (auto* composite = dynamic_cast<CompositeLogDevice*>(device)) {
            composite->ReplaceMember(old, device);
        }
        devices_.erase(existing);
        delete old;
        device->Log(LogLevel::Error, "Logging", "LogDeviceManager", kReplaced, name.c_str());
    }
    device->SetName(name);
    devices_[name] = device;
    return true;
}

// Never returns null, unlike FindLogDevice, which misses silently. The fallback is not stored
// under the name, so each failed look-up logs again.
LogDevice* LogDeviceManager::GetLogDevice(const std::string& name) {
    auto found = devices_.find(name);
    if (found != devices_.end()) {
        return found->second;
    }
    defaultDevice_->Log(LogLevel::Error, "Logging", "LogDeviceManager",
                        "Log device with name: '%s' not found.  Default device used instead.",
                        name.c_str());
    return defaultDevice_;
}

bool LogDeviceManager::SetDefaultDevice(const std::string& name) {
    auto found = devices_.find(name);
    if (found != devices_.end()) {
        defaultDevice_ = found->second;
        return true;
    }
    defaultDevice_->Log(LogLevel::Error, "Logging", "LogDeviceManager",
                        "Log device with name: '%s' not found when trying to set default device.",
                        name.c_str());
    return false;
}
