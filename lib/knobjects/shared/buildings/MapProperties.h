#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// A warpgate link of a map: the far zone's code ("z1", "home1" ...), the far
// gate's building name and the empire the link belongs to (3: none).
struct MapWarpgateEntry {
    StringRef farZoneCode;
    StringRef farBuildingName;
    int32_t empire = 3;
};

// The record of one map (class "map"): world extent and tactical grid, the
// offset added to the positions of the map's objects, the capitol, building
// owners, capture-the-flag buildings, building and warpgate links, one spawn
// position per empire and some tuning distances.  Readers read the fields.
class MapProperties : public Properties {
public:
    enum MapFlag : uint32_t {
        kMapPositionsWrap = 0,
        kPvp = 1,
        kHasTfdb = 2,
    };

    MapProperties();
    ~MapProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    bool TestMapFlag(uint32_t bit) const { return bit < 32 && ((mapFlags >> bit) & 1u) != 0; }

    uint32_t cellsX = 40;
    uint32_t cellsY = 40;
    float tacticsInfluenceRangeLowerLimit = 300.0f;
    float tacticsInfluenceRangeUpperLimit = 1536.0f;
    float tacticsInfluenceStrengthLowerLimit = 10.0f;
    float tacticsInfluenceStrengthUpperLimit = 133.0f;
    float tacticsMinimumReportedStrength = 5.0f;
    uint32_t mapFlags = (1u << kPvp) | (1u << kHasTfdb);
    StringRef capitolBuildingName;
    // Building name -> empire 0..2.
    std::map<StringRef, int32_t> buildingOwners;
    std::vector<StringRef> ctfBuildings;
    // Each pair at most once, in either order.
    std::vector<std::pair<StringRef, StringRef>> buildingLinks;
    // Local gate's building name -> its link.
    std::map<StringRef, MapWarpgateEntry> warpgates;
    std::map<StringRef, MapWarpgateEntry> warpgateOverrides;
    float mapOffsetX = 0.0f;
    float mapOffsetY = 0.0f;
    float mapWidth = 8192.0f;
    float mapHeight = 8192.0f;
    float mapUIHeight = 0.0f;
    float mapUIWidth = 0.0f;
    float mapMediumResScaleFactor = 1.0f;
    float killPlane = 0.0f;
    float vehiclePowerWarningDistance = 250.0f;
    float vehiclePowerCriticalDistance = 175.0f;
    float vehiclePowerLostDistance = 100.0f;
    // By empire: 0 AU, 1 OL, 2 ZU.
    Vector3d spawnPositions[3];

private:
    // The numbered and per-empire keys; false when key is none of them.
    bool SetNumberedProperty(const char* keyText, const char* text);
    void SetBuildingOwner(const char* text);
    void AddCtfBuilding(const char* text);
    void AddBuildingLink(const char* text);
    static void SetWarpgate(std::map<StringRef, MapWarpgateEntry>& gates, const char* text);
};
