#pragma once

// A trade between two players: offers, their acceptance and the items traded.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// Player-to-player trade; the fields after the type depend on it.
class TradeMessage : public NetMessageOf<121, kStartsValid> {
public:
    static constexpr uint32_t kRequest = 1;
    static constexpr uint32_t kAccept = 2;
    static constexpr uint32_t kRefuse = 3;
    static constexpr uint32_t kStatus = 9;
    // Types from 10 up carry nothing and read back as 10.
    static constexpr uint32_t kLastType = 10;
    static constexpr uint32_t kStateBusy = 1;
    static constexpr uint32_t kStateNoTrade = 3;

    TradeMessage() = default;
    explicit TradeMessage(uint32_t tradeType) : mTradeType(tradeType) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTradeType = 0;
    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint16_t mGuid3 = 0;
    uint32_t mValue = 0;
    uint32_t mState = 0;
};
