#pragma once
#include <cstdint>
#include <vector>

// One building record that the zone data links to another building.
struct LinkedBuildingRecord {
    int32_t zone = 0;
    int32_t mapId = 0;
    uint32_t buildingType = 0;  // the record's 6-bit building type
};

// What buildings and the building manager ask of the zone data: building
// links, the map data of zones and the empire-wide benefits.  The zone side
// implements it and installs it process-wide; without one there are no
// links and no empire-wide benefits.
class BuildingZoneData {
public:
    virtual ~BuildingZoneData() = default;

    // The map data id of a zone (zones of one map share it).
    virtual int32_t GetZoneMapDataId(int32_t zone) const = 0;
    // The records linked to the building of the map id in the zone, in order.
    virtual std::vector<LinkedBuildingRecord> GetLinkedBuildings(int32_t zone,
                                                                 int32_t mapId) const = 0;
    // Clears the benefit bits and the module mask of a record.
    virtual void ClearBenefits(int32_t zone, int32_t mapId) = 0;
    // Whether the empire holds the empire-wide benefit (1 amp station, 2 comm
    // station, 3 cryo facility, 4 dsp, 5 tech plant).
    virtual bool HasEmpireBenefit(int32_t empire, int32_t benefit) const = 0;

    static BuildingZoneData* Get() { return sInstance; }
    // Not owned; null removes it.
    static void Install(BuildingZoneData* zoneData) { sInstance = zoneData; }

private:
    static inline BuildingZoneData* sInstance = nullptr;
};
