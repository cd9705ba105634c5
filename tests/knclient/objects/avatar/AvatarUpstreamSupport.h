#pragma once
// The world session as the client avatar sees it: connected, with every
// message handed to its send path kept as its traffic-log text.
#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"

namespace avatartest {

// What a first spawn tells the world: the soldier looks for no squad.
inline const std::string kNotLookingForSquad = "GenericActionMessage(167): actionCode=37";

class UpstreamCapture {
public:
    explicit UpstreamCapture(gametest::RecordingHost& rest) : host(comm, &rest) {
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->RegisterFactory(kType, std::make_unique<Factory>());
        manager->CreateLogDevice("NetToServerLog", kType, {});
        device = static_cast<Device*>(manager->GetLogDevice("NetToServerLog"));
        NetSessionSwitches::SetTrafficLog(true);
    }
    ~UpstreamCapture() { NetSessionSwitches::SetTrafficLog(false); }
    // The texts of the messages handed to the send path whose text starts so.
    std::vector<std::string> Sent(const std::string& start) const {
        std::vector<std::string> out;
        for (const std::string& line : device->lines) {
            if (line.rfind(start, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    const std::vector<std::string>& All() const { return device->lines; }

    class ConnectedHost : public KorvaneCommGameHost {
    public:
        using KorvaneCommGameHost::KorvaneCommGameHost;
        bool IsWorldConnected() override { return true; }
    };
    KorvaneComm comm;
    ConnectedHost host;

private:
    static constexpr int32_t kType = 9731;
    class Device : public LogDevice {
    public:
        void Write(const LogMessage& message) override { lines.push_back(message.text); }
        std::vector<std::string> lines;
    };
    class Factory : public LogDeviceFactory {
    public:
        std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
            return std::make_unique<Device>();
        }
    };
    Device* device = nullptr;
};

}  // namespace avatartest
