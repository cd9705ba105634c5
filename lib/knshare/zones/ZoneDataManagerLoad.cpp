// The zone data manager's loading of building information: the buildings
// of every zone from its map record and its map contents.
#include <strings.h>

#include <algorithm>
#include <set>

#include "core/diagnostics/Log.h"
#include "knshare/zones/MapContents.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneMapSettings.h"
#include "knshare/zones/ZoneTable.h"

// Fills the zone records with buildings by reading each map's objects, keeping those with a
// building type and giving each a guid. A zone passes through its settings, its map contents and
// then two object lists that share one counter. Map buildings and those added singly both enter
// through StoreBuilding, which keeps the record and the manager's lists in step. All this must
// come before link loading, which finds buildings by name. Any zone that fails is noted, but only
// a required one stops the load.
bool ZoneDataManager::LoadBuildingInfo() {
    for (int32_t zone : GetZoneNumberList()) {
        if (!HasZoneData(zone)) {
            continue;
        }
        const uint32_t number = static_cast<uint32_t>(zone);
        if (LoadBuildingInformation(number)) {
            continue;
        }
        AddFailedZone(number);
        if (IsOptionalZone(zone)) {
            klog::Error("ZoneDataManager", "LoadBuildingInfo",
                        "Couldn't load building information for OPTIONAL zone '%u'", number);
            continue;
        }
        klog::Error("ZoneDataManager", "LoadBuildingInfo",
                    "Couldn't load building information for REQUIRED zone '%u'", number);
        return false;
    }
    return true;
}

// Buildings stored before a failure stay in the record; nothing is rolled back.
bool ZoneDataManager::LoadBuildingInformation(uint32_t zone) {
    const char* mapName = GetZoneMapName(static_cast<int32_t>(zone));
    const StringRef mapAtom = InternName(mapName);
    ZoneMapSettings settings;
    if (!GetMapSettings(mapAtom, settings)) {
        klog::Error("ZoneDataManager", "LoadBuildingInformation",
                    "Failed to locate map properties for map '%s' - zone %u", mapName, zone);
        return false;
    }
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        klog::Error("ZoneDataManager", "LoadBuildingInformation",
                    "Couldn't find information structure for zone '%u'", zone);
        return false;
    }
    std::set<StringRef> ctfNames;
    // A repeated name is logged but does not fail the load. The set drops the repeats and then
    // replaces the list in this local copy of the settings.
    for (StringRef name : settings.ctfBuildings) {
        if (!ctfNames.insert(name).second) {
            klog::Error("ZoneDataManager", "LoadBuildingInformation",
                        "Duplicate building CTF property for building '%s' on map '%s'",
                        name.c_str(), mapName);
        }
    }
    settings.ctfBuildings.assign(ctfNames.begin(), ctfNames.end());
    const bool cavernMap = strncasecmp(mapName, "ugd", 3) == 0;
    MapContents contents(mapAtom, settings.mapOffsetX, settings.mapOffsetY);
    if (!contents.Load(cavernMap ? 1 : 0)) {
        klog::Error("ZoneDataManager", "LoadBuildingInformation",
                    "Couldn't load the contents of map '%s'", mapName);
        return false;
    }
    uint32_t counter = 0;
    // The object list must go first: outside cavern maps its guids come from the counter, and
    // reading the ground cover ahead of it would shift them.
    bool result = ReadBuildingList(*record, settings, contents, true, cavernMap, counter);
    // The call stands before && so that the second list is read even if the first one failed.
    result = ReadBuildingList(*record, settings, contents, false, cavernMap, counter) && result;
    return result;
}

// Objects that are not buildings are skipped but still use up a number, so a counted guid follows
// the object's place in the map, not the tally of buildings.
bool ZoneDataManager::ReadBuildingList(ZoneDataRecord& record, const ZoneMapSettings& settings,
                                       const MapContents& contents, bool firstList, bool cavernMap,
                                       uint32_t& counter) {
    const uint32_t zone = record.zoneNumber;
    const char* mapName = contents.mapName.c_str();
    const std::vector<MapObjectRecord>& objects =
        firstList ? contents.objects : contents.groundCoverObjects;
    // Ordinals count from this start. From 0, ordinals 1, 2 and 4 give counters 1, 2 and 4,
    // leaving 3 unused. If an ordinal lags behind, the counter still grows by one, so no number
    // repeats.
    const uint32_t listStart = counter;
    for (const MapObjectRecord& object : objects) {
        // Records the reader skipped still count, so the guids after a bad
        // record stay where the map puts them.
        counter = std::max(counter + 1, listStart + object.ordinal);
        // Ground cover and cavern maps use the guid stored in the object record instead of the
        // count.
        const uint32_t guid = firstList && !cavernMap ? counter : object.guid;
        const StringRef typeName = contents.GetName(object.nameIndex);
        // The index is one-based, with 0 for no proper name: 5 reads name 4, and 0 falls back to
        // the type name.
        StringRef objectName =
            object.properNameIndex > 0 ? contents.GetName(object.properNameIndex - 1u) : typeName;
        MapShuttleBuildingName(static_cast<int32_t>(zone), typeName, objectName);
        const uint32_t buildingType = GetBuildingType(typeName);
        if (buildingType == 0) {
            continue;
        }
        bool capitol = false;
        // A null name would match every unnamed ground-cover object.
        if (!settings.capitolBuildingName.IsEmpty() && !settings.capitolBuildingName.IsNull() &&
            settings.capitolBuildingName == objectName) {
            capitol = true;
            // With several matches the last one sets the record's capitol guid, while each
            // matching building is still flagged as a capitol.
            if (record.capitolGuid != 0) {
                klog::Error("ZoneDataManager", "LoadBuildingInformation",
                            "Multiple capitol buildings found with name '%s' for map '%s'",
                            objectName.c_str(), mapName);
            }
            record.capitolGuid = guid;
        }
        bool ctf = false;
        for (StringRef name : settings.ctfBuildings) {
            ctf = ctf || name == objectName;
        }
        float radius = 0.0f;
        // The condition runs first and fills radius, which is then cut to a whole number: 12.9
        // becomes 12.
        const uint16_t soiRadius = GetSoiRadius(typeName, radius)
                                       ? static_cast<uint16_t>(static_cast<int32_t>(radius))
                                       : ZoneBuildingInfo::kDefaultSoiRadius;
        // Zone and guid pass through 16 bits, so guids must not exceed 65535; 65537 would arrive
        // as 1.
        const ZoneBuildingInfo source(static_cast<uint16_t>(zone), static_cast<uint16_t>(guid),
                                      typeName, objectName, object.position, object.orientation[2],
                                      buildingType, ctf, capitol, soiRadius);
        std::unique_ptr<ZoneBuildingInfo> copy = CreateBuildingInfo(source);
        if (copy == nullptr) {
            klog::Error("ZoneDataManager", "LoadBuildingInformation",
                        "Couldn't create information structure for a building (guid = "
                        "%d) for map "
                        "'%s'",
                        static_cast<int32_t>(guid), mapName);
            return false;
        }
        if (!StoreBuilding(record, std::move(copy))) {
            klog::Error("ZoneDataManager", "LoadBuildingInformation",
                        "Couldn't add building information (guid = %d) for map '%s'",
                        static_cast<int32_t>(guid), mapName);
            return false;
        }
    }
    return true;
}

bool ZoneDataManager::StoreBuilding(ZoneDataRecord& record,
                                    std::unique_ptr<ZoneBuildingInfo> building) {
    // Tried first because it can refuse: on a duplicate guid no list has changed yet, and the
    // building is destroyed with the parameter on return.
    if (!record.buildingsByGuid.emplace(building->GetGuid(), building.get()).second) {
        return false;
    }
    buildingList_.push_back(building.get());
    if (IsWarpgateType(building->GetBuildingType())) {
        warpgateBuildings_.push_back(building.get());
    }
    // The record's vector is the owner and the other containers hold plain pointers, so the move
    // comes last, once they have been filled.
    record.buildings.push_back(std::move(building));
    return true;
}

// Makes sure a building exists at a guid without reading a map. One already there is returned
// unchanged, and the type and position passed in are ignored. Null means the zone has no record,
// or creating or storing failed.
ZoneBuildingInfo* ZoneDataManager::AddGenericBuildingInformation(uint32_t zone, uint32_t guid,
                                                                 uint32_t buildingType, float x,
                                                                 float y, float z) {
    if (ZoneBuildingInfo* existing = FindBuildingInfo(zone, guid)) {
        return existing;
    }
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        klog::Error("ZoneDataManager", "AddGenericBuildingInformation",
                    "Couldn't find information structure for zone '%u'", zone);
        return nullptr;
    }
    const float position[3] = {x, y, z};
    const ZoneBuildingInfo source(static_cast<uint16_t>(zone), static_cast<uint16_t>(guid),
                                  StringRef::EmptyName(), StringRef::EmptyName(), position, 0,
                                  buildingType, false, false, ZoneBuildingInfo::kDefaultSoiRadius);
    std::unique_ptr<ZoneBuildingInfo> copy = CreateBuildingInfo(source);
    if (copy == nullptr) {
        klog::Error("ZoneDataManager", "AddGenericBuildingInformation",
                    "Couldn't create information structure for a building zone ID "
                    "(%u), map GUID "
                    "('%u')",
                    zone, guid);
        return nullptr;
    }
    // Taken before the move empties copy; it stays valid because the record then owns the same
    // object.
    ZoneBuildingInfo* stored = copy.get();
    if (!StoreBuilding(*record, std::move(copy))) {
        klog::Error("ZoneDataManager", "AddGenericBuildingInformation",
                    "Couldn't add building information to map (guid = %d)",
                    static_cast<int32_t>(guid));
        return nullptr;
    }
    return stored;
}
