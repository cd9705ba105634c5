#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knobjects/shared/buildings/BuildingZoneData.h"
#include "knobjects/shared/registry/SquadLookup.h"

class ZoneDataManager;
class ZoneDataMessageApplier;

// The squad questions of the object model, answered from the process's
// squad manager.  The avatar's squad check uses the same rule (IsKnown), so
// the two never disagree.
class SquadManagerLookup : public SquadLookup {
public:
    static bool IsKnown(int32_t id, bool platoon);

    bool HasSquad(int32_t squadId) const override { return IsKnown(squadId, false); }
    bool IsSquadLeaderName(int32_t squadId, const std::u16string& name) const override;
};

// The zone data as the buildings of the object model ask for it.
class ZoneDataBuildingLinks : public BuildingZoneData {
public:
    explicit ZoneDataBuildingLinks(ZoneDataManager& zones) : mZones(zones) {}

    int32_t GetZoneMapDataId(int32_t zone) const override;
    std::vector<LinkedBuildingRecord> GetLinkedBuildings(int32_t zone,
                                                         int32_t mapId) const override;
    void ClearBenefits(int32_t zone, int32_t mapId) override;
    bool HasEmpireBenefit(int32_t empire, int32_t benefit) const override;

private:
    ZoneDataManager& mZones;
};

// What a world session connects for its life: the experience-event
// catalogue and the avatar's registry links, the squad lookup and the
// buildings' zone data.  Destruction takes all of them out again.
class SessionRegistryLinks {
public:
    explicit SessionRegistryLinks(ZoneDataManager& zones);
    ~SessionRegistryLinks();
    SessionRegistryLinks(const SessionRegistryLinks&) = delete;
    SessionRegistryLinks& operator=(const SessionRegistryLinks&) = delete;

    // The receiver of the zone-data messages (SocialReceivers::zones).
    ZoneDataMessageApplier& GetZoneMessages() { return *mZoneMessages; }

private:
    SquadManagerLookup mSquads;
    ZoneDataBuildingLinks mBuildings;
    std::unique_ptr<ZoneDataMessageApplier> mZoneMessages;
};
