/*
 * Holds one record per zone that has map data and answers queries about buildings, flags, modules,
 * locks and populations from those records. Initialize creates the records, so until it has run
 * every zone lookup finds nothing and the queries return their fallback values. Nearly all methods
 * go through FindZone and treat a missing record as an ordinary case. Setters whose values the
 * warpgate links depend on store the value first and then recompute the links. Records of flags
 * and modules are made through virtual factories, so a derived manager can store its own types.
 */
#include "knshare/zones/ZoneDataManager.h"

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knshare/zones/BuildingTypeNames.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneMapSettings.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"
#include "knshare/zones/ZoneZureModuleInfo.h"

ZoneDataManager::ZoneDataManager() {
    // The latest manager made is the process-wide one.
    Services::Exchange<ZoneDataManager>(this);
}

ZoneDataManager::~ZoneDataManager() {
    // The zone records own their buildings and building links.
    zoneList_.clear();
    // This frees the records. The building and link lists below hold plain pointers that dangle
    // from here on, so they may only be cleared, not followed.
    zones_.clear();
    buildingList_.clear();
    buildingLinkList_.clear();
    warpgateBuildings_.clear();
    warpgateLinks_.clear();
    overrideLinks_.clear();
    // Unregistering comes last, so if this manager is the registered one, Instance() still finds
    // it while the records are being destroyed.
    Services::Unregister<ZoneDataManager>(this);
}

ZoneDataManager* ZoneDataManager::Instance() {
    return Services::Get<ZoneDataManager>();
}

bool ZoneDataManager::IsWarpgateType(uint32_t buildingType) {
    return buildingType == 8 || buildingType == 49 || buildingType == 51 || buildingType == 52;
}

bool ZoneDataManager::HasZoneData(int32_t zone) {
    return !IsOrbitalStationZone(zone) && GetZoneMapDataId(zone) != 0;
}

// Keeps each zone number once, in the order of first failure, by searching the list before
// appending.
void ZoneDataManager::AddFailedZone(uint32_t zone) {
    for (uint32_t failed : failedZones_) {
        if (failed == zone) {
            return;
        }
    }
    failedZones_.push_back(zone);
}

// --------------------------------------------------------------- factories

std::unique_ptr<ZoneBuildingInfo> ZoneDataManager::CreateBuildingInfo(
    const ZoneBuildingInfo& source) {
    // The copy constructor leaves out the claim and the module timers, so a stored building starts
    // without them even if the source had them.
    return std::make_unique<ZoneBuildingInfo>(source);
}

std::unique_ptr<ZoneBuildingLink> ZoneDataManager::CreateBuildingLink(
    const ZoneBuildingLink& source) {
    return std::make_unique<ZoneBuildingLink>(source);
}

std::unique_ptr<ZoneCaptureFlagInfo> ZoneDataManager::CreateCaptureFlagInfo(
    const ZoneCaptureFlagInfo& source) {
    // The copy's end time is worked out again from the source's time left, not taken over as it
    // stands.
    return std::make_unique<ZoneCaptureFlagInfo>(source);
}

std::unique_ptr<ZoneZureModuleInfo> ZoneDataManager::CreateZureModuleInfo(
    const ZoneZureModuleInfo& source) {
    return std::make_unique<ZoneZureModuleInfo>(source);
}

std::unique_ptr<ZoneWarpgateLink> ZoneDataManager::CreateWarpgateLink(uint32_t firstZone,
                                                                      uint32_t firstGuid,
                                                                      uint32_t secondZone,
                                                                      uint32_t secondGuid) {
    return std::make_unique<ZoneWarpgateLink>(firstZone, firstGuid, secondZone, secondGuid);
}

// --------------------------------------------------------------- properties

MapProperties* ZoneDataManager::FindMapProperties(StringRef mapName) {
    // properties_ is null until Initialize sets it, so a lookup before that gives null, just like
    // an unknown name. The two lookups below follow the same rule.
    return properties_ != nullptr ? properties_->FindMapProperties(mapName) : nullptr;
}

BuildingProperties* ZoneDataManager::FindBuildingProperties(StringRef typeName) {
    return properties_ != nullptr ? properties_->FindBuildingProperties(typeName) : nullptr;
}

WarpgateProperties* ZoneDataManager::FindWarpgateProperties(StringRef typeName) {
    return properties_ != nullptr ? properties_->FindWarpgateProperties(typeName) : nullptr;
}

// When the map has no record, settings is left untouched, so the caller must check the result
// before reading it.
bool ZoneDataManager::GetMapSettings(StringRef mapName, ZoneMapSettings& settings) {
    const MapProperties* properties = FindMapProperties(mapName);
    if (properties == nullptr) {
        return false;
    }
    ReadZoneMapSettings(*properties, settings);
    return true;
}

// --------------------------------------------------------------- building
// types

void ZoneDataManager::InitBuildingTypeNames() {
    FillBuildingTypeNames(buildingTypes_);
    typeNamesReady_ = true;
}

// The name table is filled on the first lookup, so callers need not call InitBuildingTypeNames
// themselves.
uint32_t ZoneDataManager::GetBuildingType(StringRef typeName) {
    if (!typeNamesReady_) {
        InitBuildingTypeNames();
    }
    const auto it = buildingTypes_.find(typeName);
    return it != buildingTypes_.end() ? static_cast<uint32_t>(it->second) : 0;
}

// The leading :: selects the free function of the same name; without it the call would resolve to
// this method and recurse without end.
void ZoneDataManager::MapShuttleBuildingName(int32_t zone, StringRef typeName,
                                             StringRef& objectName) {
    ::MapShuttleBuildingName(zone, typeName, objectName);
}

// --------------------------------------------------------------- records

bool ZoneDataManager::Initialize(PropertiesManager* properties) {
    properties_ = properties;
    bool result = true;
    for (int32_t zone : GetZoneNumberList()) {
        if (!HasZoneData(zone)) {
            continue;
        }
        const uint32_t number = static_cast<uint32_t>(zone);
        // A number already present means a repeated entry in the zone list or a second call of
        // Initialize. The loop stops there, and the records made so far stay.
        if (zones_.count(number) != 0) {
            klog::Error("ZoneDataManager", "Initialize",
                        "Couldn't add zone information structure to map for zone '%u'", number);
            result = false;
            break;
        }
        auto record = std::make_unique<ZoneDataRecord>(number, 3);
        // The plain pointer has to be taken before the move below empties record. zoneList_ keeps
        // the order of GetZoneNumberList(), while zones_ is sorted by number.
        zoneList_.push_back(record.get());
        zones_.emplace(number, std::move(record));
    }
    // Set on the failure path too: it tells that Initialize has run, while the return value tells
    // whether it succeeded.
    initialized_ = true;
    return result;
}

// The map keeps ownership, so the returned record must not be deleted by the caller. Null means
// the zone has no record, as with orbital stations.
ZoneDataRecord* ZoneDataManager::FindZone(uint32_t zone) const {
    const auto it = zones_.find(zone);
    return it != zones_.end() ? it->second.get() : nullptr;
}

// Null means an unknown zone, while a known zone without buildings gives an empty list. The
// pointer leads into the record itself, so later changes show through it.
const OwningVector<ZoneBuildingInfo>* ZoneDataManager::GetZoneBuildings(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr ? &record->buildings : nullptr;
}

ZoneBuildingInfo* ZoneDataManager::FindBuildingInfo(uint32_t zone, uint32_t guid) const {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return nullptr;
    }
    const auto it = record->buildingsByGuid.find(guid);
    return it != record->buildingsByGuid.end() ? it->second : nullptr;
}

ZoneBuildingInfo* ZoneDataManager::FindBuildingInfoByName(uint32_t zone,
                                                          StringRef objectName) const {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return nullptr;
    }
    // Names have no index as guids do, so this walks the zone's whole list; if two buildings share
    // a name, the first one stored wins.
    for (ZoneBuildingInfo* building : record->buildings) {
        if (building->GetObjectName() == objectName) {
            return building;
        }
    }
    return nullptr;
}

const OwningVector<ZoneBuildingLink>* ZoneDataManager::GetZoneBuildingLinks(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr ? &record->buildingLinks : nullptr;
}

const OwningVector<ZoneCaptureFlagInfo>* ZoneDataManager::GetZoneCaptureFlags(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr ? &record->captureFlags : nullptr;
}

const OwningVector<ZoneZureModuleInfo>* ZoneDataManager::GetZoneZureModules(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr ? &record->zureModules : nullptr;
}

uint32_t ZoneDataManager::GetCapitolBuildingGuid(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr ? record->capitolGuid : 0;
}

// The result is 3 when the zone is unknown, when it has no capitol (guid 0), or when the capitol's
// guid has no building record.
int32_t ZoneDataManager::GetCapitolEmpire(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr || record->capitolGuid == 0) {
        return 3;
    }
    const ZoneBuildingInfo* capitol = FindBuildingInfo(zone, record->capitolGuid);
    return capitol != nullptr ? capitol->GetEmpire() : 3;
}

bool ZoneDataManager::IsZoneActive(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr && record->active;
}

// An unknown zone reads as unlocked, so false does not prove that the zone has a record.
bool ZoneDataManager::IsZoneLocked(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr && record->locked;
}

bool ZoneDataManager::IsZoneLockedWhileUnheld(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr && record->lockedWhileUnheld;
}

bool ZoneDataManager::IsZoneHeldByEmpire(uint32_t zone, int32_t empire) const {
    // An empire's sanctuary counts as held whatever the record says. The test for zone 0 keeps a
    // sanctuary number of 0 from making zone 0 count as held.
    if (static_cast<uint32_t>(GetSanctuaryZone(empire)) == zone && zone != 0) {
        return true;
    }
    // Empires from 3 up hold nothing beyond the sanctuary case, even when the record's
    // holdingEmpire has the same number.
    if (empire >= 3) {
        return false;
    }
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr && record->holdingEmpire == empire;
}

// All four entries are written, with zeros for an unknown zone, so GetZoneTotalPopulation can add
// them without a check of its own.
void ZoneDataManager::GetZonePopulation(uint32_t zone, int32_t populations[4]) const {
    const ZoneDataRecord* record = FindZone(zone);
    for (int i = 0; i < 4; ++i) {
        populations[i] = record != nullptr ? record->empirePopulations[i] : 0;
    }
}

int32_t ZoneDataManager::GetZoneTotalPopulation(uint32_t zone) const {
    int32_t populations[4];
    GetZonePopulation(zone, populations);
    return populations[0] + populations[1] + populations[2] + populations[3];
}

// Returns false for an unknown zone and then leaves every output as the caller had it.
bool ZoneDataManager::GetZonePopulationStatus(uint32_t zone, int32_t empire, int32_t& holdingEmpire,
                                              bool& active, bool& zoneFull, bool& empireFull,
                                              int32_t& freePlaces) {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    holdingEmpire = record->holdingEmpire;
    active = record->active;
    const int32_t total = GetZoneTotalPopulation(zone);
    zoneFull = total >= record->populationLimit;
    // An empire outside 0..3 gets limit 0 instead of reading past the arrays, and so ends in one
    // of the two branches for a zero limit.
    const bool known = empire >= 0 && empire < 4;
    const int32_t limit = known ? record->empirePopulationLimits[empire] : 0;
    const int32_t population = known ? record->empirePopulations[empire] : 0;
    if (limit > 0) {
        empireFull = population >= limit;
        const int32_t zoneRoom = record->populationLimit - total;
        const int32_t empireRoom = limit - population;
        // The tighter limit decides. With a zone limit of 400 and 390 present, and an empire limit
        // of 100 and 85 present, the rooms are 10 and 15, so freePlaces is 10. A negative room,
        // when a limit is exceeded, becomes 0.
        const int32_t room = zoneRoom < empireRoom ? zoneRoom : empireRoom;
        freePlaces = room > 0 ? room : 0;
    } else if (ZeroLimitMeansUnlimited()) {
        // Without an empire limit the zone limit is dropped too, overriding the zoneFull worked
        // out above. The 1 only says that there is room; it is not a count.
        zoneFull = false;
        empireFull = false;
        freePlaces = 1;
    } else {
        // Here a limit of 0 closes the zone to the empire, while zoneFull keeps its value from the
        // total.
        empireFull = true;
        freePlaces = 0;
    }
    return true;
}

bool ZoneDataManager::IsInsideAnySoi(uint32_t zone, float x, float y) const {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    for (const ZoneBuildingInfo* building : record->buildings) {
        if (building->ContainsPoint(x, y)) {
            return true;
        }
    }
    return false;
}

// --------------------------------------------------------------- setters

bool ZoneDataManager::SetZoneActive(uint32_t zone, bool active, uint32_t durationMs) {
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    // The end time is stored before the comparison, so repeating the same state still renews it
    // although the method returns false. At time 10000 a duration of 60000 stores 70000; a
    // duration of 0 stores 0.
    record->activeUntil = durationMs != 0 ? GameClock::Get()->now + durationMs : 0;
    if (record->active == active) {
        return false;
    }
    record->active = active;
    RecomputeWarpgateLinks();
    return true;
}

bool ZoneDataManager::SetForcedCavernConnections(uint32_t zone, int32_t count) {
    ZoneDataRecord* record = FindZone(zone);
    // An unknown zone and an unchanged count both return false, and neither triggers a rebuild of
    // the links. The two lock setters below work the same way.
    if (record == nullptr || record->forcedCavernConnections == count) {
        return false;
    }
    record->forcedCavernConnections = count;
    RecomputeWarpgateLinks();
    return true;
}

bool ZoneDataManager::SetZoneLocked(uint32_t zone, bool locked) {
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr || record->locked == locked) {
        return false;
    }
    record->locked = locked;
    RecomputeWarpgateLinks();
    return true;
}

bool ZoneDataManager::SetZoneLockedWhileUnheld(uint32_t zone, bool locked) {
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr || record->lockedWhileUnheld == locked) {
        return false;
    }
    record->lockedWhileUnheld = locked;
    RecomputeWarpgateLinks();
    return true;
}

// --------------------------------------------------------------- flags and
// modules

void ZoneDataManager::ClearCaptureFlags(uint32_t zone) {
    if (ZoneDataRecord* record = FindZone(zone)) {
        record->DestroyCaptureFlags();
    }
}

// Appends without looking for an equal flag, so a caller replacing the whole set has to call
// ClearCaptureFlags first. The zone argument alone picks the record; the flag's own zone is not
// compared with it.
bool ZoneDataManager::AddCaptureFlagInformation(uint32_t zone, const ZoneCaptureFlagInfo& flag) {
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    std::unique_ptr<ZoneCaptureFlagInfo> copy = CreateCaptureFlagInfo(flag);
    // A derived factory may return null; stopping here keeps null entries out of the list.
    if (copy == nullptr) {
        return false;
    }
    record->captureFlags.push_back(std::move(copy));
    return true;
}

void ZoneDataManager::ClearZureModules(uint32_t zone) {
    if (ZoneDataRecord* record = FindZone(zone)) {
        record->DestroyZureModules();
    }
}

// Follows the same pattern as the capture flags: repeated calls add further entries, and false
// means an unknown zone or a factory that returned nothing.
bool ZoneDataManager::AddZureModuleInformation(uint32_t zone, const ZoneZureModuleInfo& module) {
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    std::unique_ptr<ZoneZureModuleInfo> copy = CreateZureModuleInfo(module);
    if (copy == nullptr) {
        return false;
    }
    record->zureModules.push_back(std::move(copy));
    return true;
}
