#pragma once
#include <cstdint>
#include <map>
#include <vector>

class ZoneBuildingInfo;
class ZoneBuildingLink;
class ZoneCaptureFlagInfo;
class ZoneZureModuleInfo;

// The zone data of one zone with map data.  Owns its building records,
// building links, capture flags and zure modules; the client's message
// handlers write the population and holding fields directly.
class ZoneDataRecord {
public:
    explicit ZoneDataRecord(uint32_t zone, int32_t holdingEmpire = 3)
        : zoneNumber(zone), holdingEmpire(holdingEmpire) {}
    ZoneDataRecord(const ZoneDataRecord&) = delete;
    ZoneDataRecord& operator=(const ZoneDataRecord&) = delete;
    ~ZoneDataRecord();

    // Active-until - now, at least 0.
    uint32_t GetActiveTimeLeft() const;
    void DestroyCaptureFlags();
    void DestroyZureModules();

    uint32_t zoneNumber;
    int32_t holdingEmpire;
    uint32_t capitolGuid = 0;
    std::vector<ZoneBuildingInfo*> buildings;
    std::map<uint32_t, ZoneBuildingInfo*> buildingsByGuid;
    std::vector<ZoneBuildingLink*> buildingLinks;
    std::vector<ZoneCaptureFlagInfo*> captureFlags;
    std::vector<ZoneZureModuleInfo*> zureModules;
    uint32_t activeUntil = 0;
    int32_t populationLimit = 0;
    int32_t empirePopulationLimits[4] = {0, 0, 0, 0};
    int32_t empirePopulations[4] = {0, 0, 0, 0};
    bool active = true;
    int32_t forcedCavernConnections = 0;
    bool locked = false;
    bool lockedWhileUnheld = true;
};
