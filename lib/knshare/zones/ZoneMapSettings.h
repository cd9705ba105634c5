#pragma once
#include <utility>
#include <vector>

#include "core/text/StringRef.h"

class MapProperties;

// A warpgate entry of a map: the local gate's name, the far zone's code,
// the far gate's name and the empire the link is held to (3 none).
struct ZoneWarpgateEntry {
    StringRef gateName;
    StringRef farZoneCode;
    StringRef farGateName;
    int32_t empire = 3;
};

// What the zone data reads of a map's property record.
struct ZoneMapSettings {
    StringRef capitolBuildingName = StringRef::EmptyName();
    float mapOffsetX = 0.0f;
    float mapOffsetY = 0.0f;
    std::vector<StringRef> ctfBuildings;
    std::vector<std::pair<StringRef, StringRef>> buildingLinks;
    // In the record's own order.
    std::vector<ZoneWarpgateEntry> warpgates;
    std::vector<ZoneWarpgateEntry> warpgateOverrides;
};

// Copies the zone data's fields out of a map record.
void ReadZoneMapSettings(const MapProperties& properties, ZoneMapSettings& settings);
