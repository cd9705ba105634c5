#pragma once

// Login-session ping message.

#include "knclient/net/NetMessage.h"

// A probe the login session sends to a world server's address on its ping
// socket; the reply carries the same two values back.
class PingMsg : public NetMessageOf<26, kStartsValid> {
public:
    PingMsg() = default;
    PingMsg(uint32_t worldIndex, uint32_t sendTime)
        : mWorldIndex(worldIndex), mSendTime(sendTime) {}

    uint32_t GetWorldIndex() const { return mWorldIndex; }
    uint32_t GetSendTime() const { return mSendTime; }

    void TransferFields(NetMessageFields& fields) override {
        fields.Unsigned("worldIndex", mWorldIndex, 32);
        fields.Unsigned("sendTime", mSendTime, 32);
    }

private:
    uint32_t mWorldIndex = 0;
    uint32_t mSendTime = 0;
};
