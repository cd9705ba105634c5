#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/OwningVector.h"

class ZoneBuildingInfo;
class ZoneBuildingLink;
class ZoneCaptureFlagInfo;
class ZoneZureModuleInfo;

// The zone data of one zone with map data.  Owns its building records,
// building links, capture flags and zure modules; the client's message
// handlers write the population and holding fields directly.
class ZoneDataRecord {
public:
    explicit ZoneDataRecord(uint32_t zone, int32_t holdingEmpire = 3);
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
    OwningVector<ZoneBuildingInfo> buildings;
    // The same buildings by guid.
    std::map<uint32_t, ZoneBuildingInfo*> buildingsByGuid;
    OwningVector<ZoneBuildingLink> buildingLinks;
    OwningVector<ZoneCaptureFlagInfo> captureFlags;
    OwningVector<ZoneZureModuleInfo> zureModules;
    uint32_t activeUntil = 0;
    int32_t populationLimit = 0;
    int32_t empirePopulationLimits[4] = {0, 0, 0, 0};
    int32_t empirePopulations[4] = {0, 0, 0, 0};
    bool active = true;
    int32_t forcedCavernConnections = 0;
    bool locked = false;
    bool lockedWhileUnheld = true;
};
