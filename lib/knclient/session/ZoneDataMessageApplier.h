#pragma once
#include <cstdint>

#include "knclient/session/SocialReceivers.h"

class ZoneBuildingInfo;
class ZoneDataManager;

// What a building update changed, for the steps after it is stored.
struct BuildingUpdateNotes {
    // The owner, the hacking empire or the hacked bit differs from before.
    bool linkStateChanged = false;
    // The building lies in the zone the player is in.
    bool currentZone = false;
    bool spawnTubesAvailable = true;
    bool domeBit = false;
};

// The client zone data's steps around the stored values: hot spots (its
// own records), chat lines, link colours and map refreshes.  Each runs
// only after the value was stored, and only when something changed.
class ZoneDataFollowUps {
public:
    virtual ~ZoneDataFollowUps() = default;

    // Replaces the zone's hot spots (a zone without hot-spot record is
    // ignored) and redraws them.
    virtual void ApplyHotSpots(const HotSpotUpdateMessage& message) = 0;
    virtual void OnBuildingUpdated(ZoneBuildingInfo& building,
                                   const BuildingUpdateNotes& notes) = 0;
    virtual void OnContinentLockChanged(uint32_t zone, int32_t empire) = 0;
    virtual void OnZonePopulation(uint32_t zone) = 0;
    virtual void OnCaptureFlags(uint32_t zone) = 0;
    virtual void OnBroadcastWarpgate(ZoneBuildingInfo& building) = 0;
    virtual void OnWarpgateLinksOverridden() = 0;
    // Active state, locks or forced cavern connections were stored.
    virtual void OnZoneStateChanged(uint32_t zone) = 0;
    // The zone the player is in (0 when none).
    virtual uint32_t GetCurrentZone() = 0;
};

// Hands the world server's zone, facility and warpgate messages to the zone
// data manager.  A zone number that is not one of the zone table's, or that
// names no zone record or building, drops the message with a logged error.
class ZoneDataMessageApplier : public ZoneDataInterface {
public:
    // Without follow-ups only the values are stored.
    explicit ZoneDataMessageApplier(ZoneDataManager& zones, ZoneDataFollowUps* followUps = nullptr)
        : zones_(zones), followUps_(followUps) {}

    void HandleMessage(const HotSpotUpdateMessage& message) override;
    void HandleMessage(const DensityLevelUpdateMessage& message) override;
    uint32_t GetCurrentZone() const override {
        return followUps_ != nullptr ? followUps_->GetCurrentZone() : 0;
    }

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
    ZoneDataFollowUps* followUps_;
};
