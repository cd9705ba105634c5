#pragma once

#include "knclient/session/SocialReceivers.h"

class KorvaneGame;

// The world's zone, facility and warpgate messages, handed to the running
// world session's zone data (its registry links, made when the world
// connection opens).  Before that, or without zone data, a message changes
// nothing.
class SessionZoneMessages : public ZoneDataInterface {
public:
    // The hub must outlive this receiver.
    explicit SessionZoneMessages(KorvaneGame& game) : mGame(game) {}

    void HandleMessage(const HotSpotUpdateMessage& message) override;
    void HandleMessage(const BuildingInfoUpdateMessage& message, bool currentZone) override;
    void HandleMessage(const ContinentalLockUpdateMessage& message) override;
    void HandleMessage(const ZonePopulationUpdateMessage& message) override;
    void HandleMessage(const CaptureFlagUpdateMessage& message) override;
    void HandleMessage(const ZureModuleUpdateMessage& message) override;
    void HandleMessage(const ZoneInfoMessage& message) override;
    void HandleMessage(const ModuleLimitsMessage& message) override;
    void HandleMessage(const DensityLevelUpdateMessage& message) override;
    void HandleMessage(const WarpgateLinkOverrideMessage& message) override;
    void HandleMessage(const BroadcastWarpgateUpdateMessage& message) override;
    void HandleMessage(const ZoneLockInfoMessage& message) override;
    void HandleMessage(const ZoneForcedCavernConnectionsMessage& message) override;
    uint32_t GetCurrentZone() const override;

private:
    // The session's own receiver, or null while there is none.
    ZoneDataInterface* Target() const;

    KorvaneGame& mGame;
};
