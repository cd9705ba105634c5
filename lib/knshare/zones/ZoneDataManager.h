#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/OwningVector.h"
#include "core/text/StringRef.h"

class BuildingProperties;
class MapContents;
class MapProperties;
class PropertiesManager;
class WarpgateProperties;
class ZoneBuildingInfo;
class ZoneBuildingLink;
class ZoneCaptureFlagInfo;
class ZoneDataRecord;
class ZoneWarpgateLink;
class ZoneZureModuleInfo;
struct ZoneMapSettings;

// The process-wide store of what is known about every zone with map data:
// its buildings (from the map record and the map contents), capitol and
// capture-the-flag buildings, capture flags and zure modules, the building
// links inside each zone, the warpgate links between zones, and the zone's
// population, lock and active state.  Loaded once at start; afterwards only
// the server's messages change it, through the setters below.  The client
// derives its own manager, which replaces the record factories.
class ZoneDataManager {
public:
    static constexpr uint32_t kCavernGateType = 49;

    ZoneDataManager();
    ZoneDataManager(const ZoneDataManager&) = delete;
    ZoneDataManager& operator=(const ZoneDataManager&) = delete;

    // The instance made last; null when there is none.
    static ZoneDataManager* Instance();
    static bool IsWarpgateType(uint32_t buildingType);

    // Makes a record for every zone with map data (not an orbital station).
    virtual bool Initialize(PropertiesManager* properties);
    // True: an empire population limit of 0 means no limit.
    virtual bool ZeroLimitMeansUnlimited() const { return false; }
    virtual ~ZoneDataManager();
    virtual std::unique_ptr<ZoneBuildingInfo> CreateBuildingInfo(const ZoneBuildingInfo& source);
    virtual std::unique_ptr<ZoneBuildingLink> CreateBuildingLink(const ZoneBuildingLink& source);
    virtual std::unique_ptr<ZoneCaptureFlagInfo> CreateCaptureFlagInfo(
        const ZoneCaptureFlagInfo& source);
    virtual std::unique_ptr<ZoneZureModuleInfo> CreateZureModuleInfo(
        const ZoneZureModuleInfo& source);
    virtual std::unique_ptr<ZoneWarpgateLink> CreateWarpgateLink(uint32_t firstZone,
                                                                 uint32_t firstGuid,
                                                                 uint32_t secondZone,
                                                                 uint32_t secondGuid);
    // A building known only from the server; the existing record when the
    // guid is known already, null after a logged error.
    virtual ZoneBuildingInfo* AddGenericBuildingInformation(uint32_t zone, uint32_t guid,
                                                            uint32_t buildingType, float x, float y,
                                                            float z);
    virtual void ClearCaptureFlags(uint32_t zone);
    // Keeps a copy of the record; the caller keeps its own.
    virtual bool AddCaptureFlagInformation(uint32_t zone, const ZoneCaptureFlagInfo& flag);
    virtual void ClearZureModules(uint32_t zone);
    virtual bool AddZureModuleInformation(uint32_t zone, const ZoneZureModuleInfo& module);
    virtual bool LoadBuildingInfo();
    virtual bool LoadBuildingInformation(uint32_t zone);
    virtual bool LoadBuildingLinks(uint32_t zone);
    virtual bool LoadAllBuildingLinks();
    virtual void ResolveWarpgateLinks(uint32_t zone);
    virtual bool LoadWarpgateLinks();
    virtual MapProperties* FindMapProperties(StringRef mapName);
    virtual BuildingProperties* FindBuildingProperties(StringRef typeName);
    virtual WarpgateProperties* FindWarpgateProperties(StringRef typeName);
    // What the loaders read of a map's record: false when the map has none.
    virtual bool GetMapSettings(StringRef mapName, ZoneMapSettings& settings);
    // The sphere-of-influence radius of a building type's record (building
    // record first, then warpgate record); false when it has neither.
    virtual bool GetSoiRadius(StringRef typeName, float& radius);

    // --- building-type names ---------------------------------------------
    void InitBuildingTypeNames();
    // 0 when the type name is no building.
    uint32_t GetBuildingType(StringRef typeName);
    static void MapShuttleBuildingName(int32_t zone, StringRef typeName, StringRef& objectName);

    // --- queries -------------------------------------------------------------
    ZoneDataRecord* FindZone(uint32_t zone) const;
    const OwningVector<ZoneBuildingInfo>* GetZoneBuildings(uint32_t zone) const;
    ZoneBuildingInfo* FindBuildingInfo(uint32_t zone, uint32_t guid) const;
    ZoneBuildingInfo* FindBuildingInfoByName(uint32_t zone, StringRef objectName) const;
    const OwningVector<ZoneBuildingLink>* GetZoneBuildingLinks(uint32_t zone) const;
    const OwningVector<ZoneCaptureFlagInfo>* GetZoneCaptureFlags(uint32_t zone) const;
    const OwningVector<ZoneZureModuleInfo>* GetZoneZureModules(uint32_t zone) const;
    uint32_t GetCapitolBuildingGuid(uint32_t zone) const;
    int32_t GetCapitolEmpire(uint32_t zone) const;
    bool IsZoneActive(uint32_t zone) const;
    bool IsZoneLocked(uint32_t zone) const;
    bool IsZoneLockedWhileUnheld(uint32_t zone) const;
    bool IsZoneHeldByEmpire(uint32_t zone, int32_t empire) const;
    void GetZonePopulation(uint32_t zone, int32_t populations[4]) const;
    int32_t GetZoneTotalPopulation(uint32_t zone) const;
    bool GetZonePopulationStatus(uint32_t zone, int32_t empire, int32_t& holdingEmpire,
                                 bool& active, bool& zoneFull, bool& empireFull,
                                 int32_t& freePlaces);
    bool IsInsideAnySoi(uint32_t zone, float x, float y) const;
    bool GetBuildingLinksOf(uint32_t zone, uint32_t guid,
                            std::vector<ZoneBuildingLink*>& links) const;
    // The buildings linked to the building; across a warpgate, the building
    // behind the far gate (when both zones are active).
    bool GetLinkedBuildings(uint32_t zone, uint32_t guid,
                            std::vector<ZoneBuildingInfo*>& buildings) const;

    // --- setters: true only when the value changed; every change that the
    // warpgate links depend on recomputes them at once ----------------------
    bool SetZoneActive(uint32_t zone, bool active, uint32_t durationMs);
    bool SetForcedCavernConnections(uint32_t zone, int32_t count);
    bool SetZoneLocked(uint32_t zone, bool locked);
    bool SetZoneLockedWhileUnheld(uint32_t zone, bool locked);

    // --- warpgate links ------------------------------------------------------
    // Rebuilds the links between caverns and continents, then resolves the
    // far ends of every zone's building links.
    void RecomputeWarpgateLinks();
    void OverrideWarpgateLink(uint32_t firstZone, uint32_t firstGuid, uint32_t secondZone,
                              uint32_t secondGuid);
    ZoneWarpgateLink* FindWarpgateLink(uint32_t zone, uint32_t guid) const;
    ZoneWarpgateLink* FindOverrideLink(uint32_t zone, uint32_t guid) const;

    const std::vector<ZoneDataRecord*>& GetZoneList() const { return zoneList_; }
    const std::vector<ZoneBuildingInfo*>& GetBuildingList() const { return buildingList_; }
    const std::vector<ZoneBuildingLink*>& GetBuildingLinkList() const { return buildingLinkList_; }
    const OwningVector<ZoneWarpgateLink>& GetWarpgateLinks() const { return warpgateLinks_; }
    const OwningVector<ZoneWarpgateLink>& GetOverrideLinks() const { return overrideLinks_; }
    const std::vector<ZoneBuildingInfo*>& GetWarpgateBuildings() const {
        return warpgateBuildings_;
    }
    const std::vector<uint32_t>& GetFailedZones() const { return failedZones_; }
    PropertiesManager* GetPropertiesManager() const { return properties_; }
    bool IsInitialized() const { return initialized_; }

    // Spellings other parts of the client use.
    const OwningVector<ZoneBuildingLink>* GetZoneLinks(uint32_t zone) const {
        return GetZoneBuildingLinks(zone);
    }
    ZoneWarpgateLink* FindActiveWarpgateLink(uint32_t zone, uint32_t guid) const {
        return FindWarpgateLink(zone, guid);
    }
    bool FindBuildingLinks(uint32_t zone, uint32_t guid,
                           std::vector<ZoneBuildingLink*>& links) const {
        return GetBuildingLinksOf(zone, guid, links);
    }
    bool SetZoneLock(uint32_t zone, bool locked) { return SetZoneLocked(zone, locked); }
    bool SetZoneLockFlag(uint32_t zone, bool locked) {
        return SetZoneLockedWhileUnheld(zone, locked);
    }
    bool GetZoneLock(uint32_t zone) const { return IsZoneLocked(zone); }
    bool GetZoneLockFlag(uint32_t zone) const { return IsZoneLockedWhileUnheld(zone); }

    // Module limits: replaced from the server's module-limits message.  The
    // second is the empire-wide limit, the third the zone limit; the first is
    // not read here.
    static constexpr size_t kEmpireModuleLimit = 1;
    static constexpr size_t kZoneModuleLimit = 2;
    uint32_t moduleLimits[3] = {30, 10, 3};

    // --- module limits -------------------------------------------------------
    enum ModuleLimitCheck : int32_t {
        kModuleAllowed = 0,
        kEmpireModuleLimitReached = 1,
        kZoneModuleLimitReached = 2,
    };
    // Whether the empire holds at least n empire-limited modules over all
    // zones; outCount (when given) receives the number counted, which stops
    // at n.  A count of 0 is never reached.
    bool HasEmpireModuleCount(int32_t empire, uint32_t n, uint32_t* outCount = nullptr) const;
    // Whether at least n zone-limited modules lie in the zone when it is a
    // cavern, or in all zones together otherwise.  A count of 0 is never
    // reached.
    bool HasZoneModuleCount(uint32_t zone, uint32_t n) const;
    // The limit a further module of the empire in the zone would pass: the
    // zone limit first, then the empire limit.
    ModuleLimitCheck CheckModuleLimits(int32_t empire, uint32_t zone) const;

protected:
    // Zones with a record: not an orbital station, with map data.
    static bool HasZoneData(int32_t zone);
    void AddFailedZone(uint32_t zone);
    bool StoreBuilding(ZoneDataRecord& record, std::unique_ptr<ZoneBuildingInfo> building);

private:
    bool ReadBuildingList(ZoneDataRecord& record, const ZoneMapSettings& settings,
                          const MapContents& contents, bool firstList, bool cavernMap,
                          uint32_t& counter);
    std::vector<const ZoneDataRecord*> ZonesInNumberOrder() const;
    void RemoveWarpgateLinks(const std::function<bool(const ZoneWarpgateLink&)>& matches);
    bool LoadWarpgatePass(bool overrides);
    void LinkCaverns();

    PropertiesManager* properties_ = nullptr;
    std::map<uint32_t, std::unique_ptr<ZoneDataRecord>> zones_;
    std::vector<ZoneDataRecord*> zoneList_;
    std::vector<ZoneBuildingInfo*> buildingList_;
    std::vector<ZoneBuildingLink*> buildingLinkList_;
    OwningVector<ZoneWarpgateLink> warpgateLinks_;
    OwningVector<ZoneWarpgateLink> overrideLinks_;
    std::vector<ZoneBuildingInfo*> warpgateBuildings_;
    std::vector<uint32_t> failedZones_;
    std::map<StringRef, int32_t> buildingTypes_;
    bool typeNamesReady_ = false;
    bool initialized_ = false;
};
