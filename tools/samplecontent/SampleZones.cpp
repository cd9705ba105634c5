// The zone data of the sample world.  The client loads the buildings, links
// and warpgates of every zone with map data when its session starts, and a
// zone without its map record (or a continent without its contents file)
// stops that load, so every such zone gets one.  One continent, Ithran,
// carries facilities, a tower, building links between them and two
// warpgates: one to the AU sanctuary, one to Fennow next door.  Two islands
// of the cluster share a gate pair.
#include <string>
#include <utility>
#include <vector>

#include "dbcompiler/DbCompiler.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// A building of a zone map: its type (a building type name), proper name
// and place.
struct ZoneBuilding {
    const char* type;
    const char* name;
    float x;
    float y;
    float z;
};

struct ZoneMap {
    const char* map;
    std::vector<ZoneBuilding> buildings;
    // Record keys beyond "type map", in the record's order.
    std::vector<std::pair<std::string, std::string>> keys;
};

std::vector<ZoneMap> FeaturedMaps() {
    return {
        {kFeaturedZoneMap,
         {{"amp_station", "Ithran_Amp", 3000, 3200, 60},
          {"tower_a", "Ithran_Tower", 3400, 3900, 62},
          {"tech_plant", "Ithran_Tech", 4200, 3600, 70},
          {"cryo_facility", "Ithran_Cryo", 3600, 4600, 65},
          {"warpgate", "Ithran_Gate_South", 3800, 1200, 50},
          {"warpgate", "Ithran_Gate_East", 6500, 4000, 50}},
         {{"building_link_1", "Ithran_Gate_South Ithran_Amp"},
          {"building_link_2", "Ithran_Amp Ithran_Tower"},
          {"building_link_3", "Ithran_Tower Ithran_Tech"},
          {"building_link_4", "Ithran_Tech Ithran_Cryo"},
          {"building_link_5", "Ithran_Cryo Ithran_Gate_East"},
          {"warpgate1", "Ithran_Gate_South home2 AU_Gate"},
          {"warpgate2", "Ithran_Gate_East z5 Fennow_Gate"},
          // A coarse tactical grid: the world script's four cells are the
          // map's quarters.
          {"cellsX", "2"},
          {"cellsY", "2"}}},
        {"map05",
         {{"warpgate", "Fennow_Gate", 1500, 4000, 40},
          {"amp_station", "Fennow_Amp", 2600, 4100, 55}},
         {{"building_link_1", "Fennow_Gate Fennow_Amp"},
          {"warpgate1", "Fennow_Gate z4 Ithran_Gate_East"}}},
        // The AU sanctuary's gate: its link is held to the AU.
        {"map12",
         {{"warpgate", "AU_Gate", 4096, 4096, 40}},
         {{"warpgate1", "AU_Gate z4 Ithran_Gate_South AU"}}},
        // Two islands of the cluster joined by a gate pair: the cluster
        // page's line between them.
        {"map99",
         {{"warpgate", "Cinder_Gate", 2000, 6000, 40}},
         {{"warpgate1", "Cinder_Gate i2 Zenith_Gate"}}},
        {"map98",
         {{"warpgate", "Zenith_Gate", 6000, 2000, 40}},
         {{"warpgate1", "Zenith_Gate i1 Cinder_Gate"}}},
    };
}

const ZoneMap* FindFeatured(const std::vector<ZoneMap>& maps, const std::string& name) {
    for (const ZoneMap& map : maps) {
        if (name == map.map) {
            return &map;
        }
    }
    return nullptr;
}

bool IsCavernMap(const std::string& name) {
    return name.rfind("ugd", 0) == 0;
}

}  // namespace

std::vector<std::string> ZoneMapNames() {
    // Every zone with map data: the continents, the sanctuaries, the two
    // training ranges, the islands and the caverns (the orbital stations
    // have none).
    std::vector<std::string> names;
    for (int k = 1; k <= 15; ++k) {
        names.push_back((k < 10 ? "map0" : "map") + std::to_string(k));
    }
    for (int k = 96; k <= 99; ++k) {
        names.push_back("map" + std::to_string(k));
    }
    for (int k = 1; k <= 6; ++k) {
        names.push_back("ugd0" + std::to_string(k));
    }
    return names;
}

void AddZoneMapRecords(DbCompiler& compiler) {
    const std::vector<ZoneMap> featured = FeaturedMaps();
    for (const std::string& name : ZoneMapNames()) {
        std::string text = "add_resource " + name + "\nadd_property " + name + " type map\n";
        if (const ZoneMap* map = FindFeatured(featured, name)) {
            for (const auto& [key, value] : map->keys) {
                text += "add_property " + name + " " + key + " " + value + "\n";
            }
        }
        compiler.AddRecordText(name, text);
    }
}

std::vector<SampleFile> BuildZoneMapContents() {
    const std::vector<ZoneMap> featured = FeaturedMaps();
    std::vector<SampleFile> files;
    for (const std::string& name : ZoneMapNames()) {
        // A cavern's buildings come from its ground-cover list alone, which
        // may be missing.
        if (IsCavernMap(name)) {
            continue;
        }
        mapcontentswriter::MapContentsWriter writer;
        if (const ZoneMap* map = FindFeatured(featured, name)) {
            for (const ZoneBuilding& building : map->buildings) {
                writer.AddObject(building.type, building.x, building.y, building.z, building.name);
            }
        }
        files.push_back({"contents_" + name + ".mpo", writer.Build()});
    }
    return files;
}

}  // namespace samplecontent
