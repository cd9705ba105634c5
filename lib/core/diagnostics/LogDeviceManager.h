#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/diagnostics/Log.h"

// Makes devices of one type number.
class LogDeviceFactory {
public:
    virtual ~LogDeviceFactory() = default;
    // A new device, or null when it can't be made.
    virtual std::unique_ptr<LogDevice> Create(const LogDeviceProperties& properties) = 0;
};

template <typename T>
class NoPropsLogDeviceFactory : public LogDeviceFactory {
public:
    std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
        return std::unique_ptr<LogDevice>(new (std::nothrow) T());
    }
};

template <typename T>
class StandardLogDeviceFactory : public LogDeviceFactory {
public:
    std::unique_ptr<LogDevice> Create(const LogDeviceProperties& properties) override {
        return std::unique_ptr<LogDevice>(new (std::nothrow) T(properties));
    }
};

// The process-wide registry of named log devices.
class LogDeviceManager {
public:
    static constexpr int32_t kNullDeviceType = 1000;
    static constexpr int32_t kStdOutDeviceType = 2000;
    static constexpr int32_t kFileDeviceType = 3000;
    static constexpr int32_t kCompositeDeviceType = 5000;
    static constexpr int32_t kLoggingServerDeviceType = 7000;
    static constexpr int32_t kMemoryDeviceType = 8000;
    static constexpr const char* kDefaultDeviceName = "Default Device";

    static LogDeviceManager* Get();
    // A new registry holding the null default device (the start-up installs it).
    static std::unique_ptr<LogDeviceManager> Create();
    static bool Destroy();

    virtual ~LogDeviceManager();

    bool CreateLogDevice(const std::string& name, int32_t type,
                         const LogDeviceProperties& properties);
    // The spelling some callers use, arguments in their order.
    bool CreateDevice(int32_t type, const std::string& name,
                      const LogDeviceProperties& properties) {
        return CreateLogDevice(name, type, properties);
    }
    LogDevice* GetLogDevice(const std::string& name);
    bool SetDefaultDevice(const std::string& name);
    LogDevice* GetDefaultDevice() const { return defaultDevice_; }

    // Installs the factory of a type number (the logging-server device lives
    // above the transport and registers itself); replaces an earlier one.
    void RegisterFactory(int32_t type, std::unique_ptr<LogDeviceFactory> factory);
    // The registered device of that name without the not-found line; null
    // when absent.
    LogDevice* FindLogDevice(const std::string& name) const;
    // The name a device is registered under; empty when it is not.
    std::string FindDeviceName(const LogDevice* device) const;

private:
    LogDeviceManager();

    std::map<int32_t, std::unique_ptr<LogDeviceFactory>> factories_;
    std::map<std::string, std::unique_ptr<LogDevice>> devices_;
    LogDevice* defaultDevice_ = nullptr;
};
