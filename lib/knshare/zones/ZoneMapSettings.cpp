/*
 * Copies the zone fields of a map's property record into plain settings, and looks up the
 * sphere-of-influence radius of a building or warpgate type. Both go through templates that test
 * at compile time whether the record type has the needed fields. A record type without them still
 * compiles and takes the fallback branch.
 */
#include "knshare/zones/ZoneMapSettings.h"

#include "core/FileLocal.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/buildings/pads/WarpgateProperties.h"
#include "knshare/zones/ZoneDataManager.h"

namespace {
namespace FILE_LOCAL {

// A map record of this build parses the zone keys into fields; records that
// don't leave the settings at their defaults.
template <class Record>
void Read(const Record& properties, ZoneMapSettings& settings) {
    // All seven fields must exist; if a single one is absent, the whole record type takes the else
    // branch. The test has to sit in a template, where the branch not taken is never instantiated.
    if constexpr (requires {
                      properties.capitolBuildingName;
                      properties.mapOffsetX;
                      properties.mapOffsetY;
                      properties.ctfBuildings;
                      properties.buildingLinks;
                      properties.warpgates;
                      properties.warpgateOverrides;
                  }) {
        settings.capitolBuildingName = properties.capitolBuildingName;
        settings.mapOffsetX = properties.mapOffsetX;
        settings.mapOffsetY = properties.mapOffsetY;
        settings.ctfBuildings.assign(properties.ctfBuildings.begin(),
                                     properties.ctfBuildings.end());
        settings.buildingLinks.assign(properties.buildingLinks.begin(),
                                      properties.buildingLinks.end());
        // The map's key becomes the gate name. Entries are appended, unlike the two assign calls
        // above that replace old contents, so the lists mirror the record only if they start out
        // empty.
        for (const auto& [name, entry] : properties.warpgates) {
            settings.warpgates.push_back(
                {name, entry.farZoneCode, entry.farBuildingName, entry.empire});
        }
        for (const auto& [name, entry] : properties.warpgateOverrides) {
            settings.warpgateOverrides.push_back(
                {name, entry.farZoneCode, entry.farBuildingName, entry.empire});
        }
    } else {
        (void)properties;
        // Overwrites whatever the caller had in the settings, lists included.
        settings = ZoneMapSettings();
    }
}

// The sphere-of-influence radius of a building or warpgate record.
template <class Record>
bool ReadSoiRadius(const Record& properties, float& radius) {
    // On false the radius is left untouched, so callers must look at the result before using it.
    if constexpr (requires { properties.soiRadius; }) {
        radius = properties.soiRadius;
        return true;
    } else {
        (void)properties;
        (void)radius;
        return false;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void ReadZoneMapSettings(const MapProperties& properties, ZoneMapSettings& settings) {
    FILE_LOCAL::Read(properties, settings);
}

bool ZoneDataManager::GetSoiRadius(StringRef typeName, float& radius) {
    // Building types win: once the name is found here the warpgates are not searched, even if the
    // building record yields no radius.
    if (const BuildingProperties* building = FindBuildingProperties(typeName)) {
        return FILE_LOCAL::ReadSoiRadius(*building, radius);
    }
    if (const WarpgateProperties* gate = FindWarpgateProperties(typeName)) {
        return FILE_LOCAL::ReadSoiRadius(*gate, radius);
    }
    return false;
}
