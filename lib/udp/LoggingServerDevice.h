#pragma once
// The log device that sends every line it is given to a remote logging
// server.  Nothing registers it by default: a configuration that wants it
// calls LoggingServerDevice::RegisterFactory, creates a device of type 7000
// with the properties "hostname", "port", "username", "password" and
// "directory", and calls its Update regularly (for instance once a frame).

#include <cstdint>
#include <memory>
#include <string>

#include "core/diagnostics/Log.h"
#include "udp/LoggingServerHandler.h"

class LoggingServerApi;

class LoggingServerDevice : public LogDevice, public LoggingServerHandler {
public:
    static constexpr int kQueueCapacity = 4096;
    static constexpr uint32_t kReconnectCalls = 60;
    static constexpr int kFlushWaitMs = 30;

    explicit LoggingServerDevice(const LogDeviceProperties& properties);
    ~LoggingServerDevice() override;

    bool Update() override;
    void SetName(const std::string& name) override;
    void Write(const LogMessage& message) override;

    bool Connect();

    void LshOnLoginConfirm(bool authenticated) override;
    void LshOnConnectComplete() override;
    void LshOnTerminated(uint32_t reason) override;

    // Installs the factory of type 7000 in the log device manager.
    static void RegisterFactory();

    LoggingServerApi* GetApi() const { return mApi.get(); }
    bool IsAuthenticated() const { return mAuthenticated; }
    const std::string& GetRemoteLogName() const { return mRemoteLogName; }
    uint32_t GetReconnectCounter() const { return mReconnectCounter; }

private:
    const std::string& Property(const char* key);

    LogDeviceProperties mProperties;
    std::unique_ptr<LoggingServerApi> mApi;
    std::string mRemoteLogName;
    uint32_t mReconnectCounter = 0;
    bool mAuthenticated = false;
};
