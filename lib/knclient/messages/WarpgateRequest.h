#pragma once
#include <cstdint>

#include "knclient/net/NetMessage.h"

// Asks the world server to send the player through a warpgate, to the
// destination picked on the overhead map (zone 0 and destination 0 when none
// was picked).
class WarpgateRequest : public NetMessageOf<164, kStartsValid> {
public:
    WarpgateRequest() = default;
    WarpgateRequest(uint16_t zone, uint16_t warpgate, uint16_t destinationZone,
                    uint32_t destination)
        : mZone(zone),
          mWarpgate(warpgate),
          mDestinationZone(destinationZone),
          mDestination(destination) {}

    void TransferFields(NetMessageFields& fields) override {
        fields.Unsigned("zone", mZone, 16);
        fields.Unsigned("warpgate", mWarpgate, 16);
        fields.Unsigned("destinationZone", mDestinationZone, 16);
        fields.Unsigned("destination", mDestination, 32);
    }

    uint16_t mZone = 0;
    uint16_t mWarpgate = 0;
    uint16_t mDestinationZone = 0;
    uint32_t mDestination = 0;
};
