#pragma once

// Voice-chat host messages: asking for a host, ending it and the host the server names.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

class VoiceHostRequest : public NetMessageOf<176, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint8_t mFlag = 0;
    uint16_t mGuid = 0;
    uint32_t mValue = 0;
    std::vector<uint8_t> mData;
};

// No fields: the opcode alone.
class VoiceHostKill : public NetMessageOf<177, kStartsValid> {};

// Who hosts the squad's voice chat; host -1 means the host stopped.
class VoiceHostInfo : public NetMessageOf<178, kValidWhenRead> {
public:
    static constexpr uint16_t kNoHost = 0xFFFF;

    VoiceHostInfo() = default;
    explicit VoiceHostInfo(uint16_t host) : mHost(host) {}

    // The host as the signed number it stands for.
    int32_t GetHost() const { return static_cast<int16_t>(mHost); }
    bool HasHost() const { return mHost != kNoHost; }
    const std::string& GetAddress() const { return mAddress; }
    uint16_t GetPort() const { return mPort; }
    uint32_t GetSetting() const { return mSetting; }

    void SetHost(uint16_t host, const std::string& address, uint16_t port, uint32_t setting) {
        Store(std::tie(mHost, mAddress, mPort, mSetting), host, address, port, setting);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint16_t mHost = kNoHost;
    std::string mAddress;
    uint16_t mPort = 0;
    uint32_t mSetting = 0;
};
