#include "udp/LoggingServerDevice.h"

#include "core/diagnostics/LogDeviceManager.h"
#include "udp/LoggingServerApi.h"

#include <cryptopp/misc.h>

#include <climits>

LoggingServerDevice::LoggingServerDevice(const LogDeviceProperties& properties)
    : mProperties(properties), mApi(new (std::nothrow) LoggingServerApi(this, kQueueCapacity)) {
    if (mApi) {
        Connect();
    }
}

LoggingServerDevice::~LoggingServerDevice() {
    if (mApi) {
        // No reports while going away: the log devices may be going too.
        mApi->SetHandler(nullptr);
        mApi->WaitForFlush(kFlushWaitMs);
        mApi.reset();
    }
    auto password = mProperties.find("password");
    if (password != mProperties.end() && !password->second.empty()) {
        CryptoPP::SecureWipeBuffer(reinterpret_cast<uint8_t*>(password->second.data()),
                                   password->second.size());
    }
}

void LoggingServerDevice::RegisterFactory() {
    LogDeviceManager::Get()->RegisterFactory(
        LogDeviceManager::kLoggingServerDeviceType,
        std::make_unique<StandardLogDeviceFactory<LoggingServerDevice>>());
}

const std::string& LoggingServerDevice::Property(const char* key) {
    // A missing key reads as the empty text and joins the copy.
    return mProperties[key];
}

bool LoggingServerDevice::Connect() {
    if (!mApi) {
        return false;
    }
    const std::string& hostName = Property("hostname");
    const std::string& portText = Property("port");
    const std::string& userName = Property("username");
    const std::string& password = Property("password");
    std::string directory = Property("directory");
    directory += "\\#Y\\#M-#D";

    // Signed decimal; parsing stops at the first character that is not a digit.
    int64_t port = 0;
    size_t at = 0;
    bool negative = false;
    if (at < portText.size() && (portText[at] == '-' || portText[at] == '+')) {
        negative = portText[at] == '-';
        at++;
    }
    for (; at < portText.size() && portText[at] >= '0' && portText[at] <= '9'; at++) {
        port = std::min<int64_t>(port * 10 + (portText[at] - '0'), INT_MAX);
    }
    return mApi->Connect(hostName.c_str(), static_cast<int32_t>(negative ? -port : port),
                         userName.c_str(), password.c_str(), directory.c_str()) != nullptr;
}

void LoggingServerDevice::SetName(const std::string& name) {
    mRemoteLogName = name + "$.log";
}

void LoggingServerDevice::Write(const LogMessage& message) {
    if (!mApi || !mAuthenticated) {
        return;  // lines are not kept for a later login
    }
    mApi->LogText(mRemoteLogName.c_str(), 0, "%s", message.text.c_str());
}

bool LoggingServerDevice::Update() {
    if (!mApi) {
        return true;
    }
    if (mApi->GetStatus() == LoggingServerDisconnected) {
        if (mReconnectCounter <= kReconnectCalls) {
            mReconnectCounter++;
        } else {
            Connect();
            mReconnectCounter = 0;
        }
    }
    mApi->Process();
    return true;
}

void LoggingServerDevice::LshOnLoginConfirm(bool authenticated) {
    klog::Info("LoggingServerDevice", "LshOnLoginConfirm", "Authenticated: %d",
               authenticated ? 1 : 0);
    mAuthenticated = authenticated;
}

void LoggingServerDevice::LshOnConnectComplete() {
    klog::Info("LoggingServerDevice", "LshOnConnectComplete",
               "LoggingServerDevice connection complete");
}

void LoggingServerDevice::LshOnTerminated(uint32_t reason) {
    klog::Error("LoggingServerDevice", "LshOnTerminated",
                "LoggingServerDevice connection terminated (reason=%u)", reason);
    mAuthenticated = false;
}
