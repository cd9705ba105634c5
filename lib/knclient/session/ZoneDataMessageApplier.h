#pragma once
#include <cstdint>

#include "knclient/session/SocialReceivers.h"

class ZoneDataManager;

// Hands the world server's zone, facility and warpgate messages to the zone
// data manager.  A zone number that is not one of the zone table's, or that
// names no zone record or building, drops the message with a logged error.
class ZoneDataMessageApplier : public ZoneDataInterface {
public:
    explicit ZoneDataMessageApplier(ZoneDataManager& zones) : zones_(zones) {}

    void HandleMessage(const BuildingInfoUpdateMessage& message, bool currentZone) override;
    void HandleMessage(const ContinentalLockUpdateMessage& message) override;
    void HandleMessage(const ZonePopulationUpdateMessage& message) override;
    void HandleMessage(const CaptureFlagUpdateMessage& message) override;
    void HandleMessage(const ZureModuleUpdateMessage& message) override;
    void HandleMessage(const ZoneInfoMessage& message) override;
    void HandleMessage(const ModuleLimitsMessage& message) override;
    void HandleMessage(const WarpgateLinkOverrideMessage& message) override;
    void HandleMessage(const BroadcastWarpgateUpdateMessage& message) override;
    void HandleMessage(const ZoneLockInfoMessage& message) override;
    void HandleMessage(const ZoneForcedCavernConnectionsMessage& message) override;
    using ZoneDataInterface::HandleMessage;

private:
    // False (logged) when the zone is not in the zone table or has no record.
    bool AcceptZone(uint32_t zone, const char* message) const;

    ZoneDataManager& zones_;
};
