// The client zone data under the server's facility updates: 500 building
// updates through the message applier, each changing owner or hack state,
// so the building's links are recoloured.
#include <benchmark/benchmark.h>

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/GameClock.h"
#include "core/files/DataBaseManager.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneMapSettings.h"
#include "knshare/zones/ZoneTable.h"
#include "mapcontentswriter/MapContentsWriter.h"

namespace {

// Map records from the bench instead of a database.
class BenchZoneData : public ClientZoneDataManager {
public:
    BenchZoneData() : ClientZoneDataManager(nullptr) {}
    // Compares without regard to case, which the map's own lookup would not do, hence the linear
    // scan. On a miss the output is left untouched.
    bool GetMapSettings(StringRef mapName, ZoneMapSettings& out) override {
        for (const auto& [name, entry] : settings) {
            if (strcasecmp(name.c_str(), mapName.c_str()) == 0) {
                out = entry;
                return true;
            }
        }
        return false;
    }
    std::map<std::string, ZoneMapSettings> settings;
};

constexpr int kFacilities = 50;

// The map window's link layer of every zone, so links have lines to colour.
class LinkLayers : public MapLayerSource {
public:
    // A zone's layer is made on first request and then kept, so later calls for that zone get the
    // same pointer. The map owns it; callers only borrow.
    UIOverlayLayer* GetLayer(uint32_t zone, MapLayer layer) override {
        if (layer != MapLayer::kBuildingLink) {
            return nullptr;
        }
        auto& slot = layers[zone];
        if (slot == nullptr) {
            slot = std::make_unique<UIOverlayLayer>();
        }
        return slot.get();
    }
    const UIImageStyle* GetImage(MapImagePage, std::string_view) override { return nullptr; }
    std::vector<const UIImageStyle*> GetFloorplans(uint32_t) override { return {}; }
    const UITextStyle* GetTextStyle(MapTextSize) override { return nullptr; }
    std::map<uint32_t, std::unique_ptr<UIOverlayLayer>> layers;
};

// Builds a small world on disk and loads it. The order matters: the clock is replaced first, the
// content files are written before the database opens their folder, and the layer source is
// installed before the overlays are created.
struct LoadedZones {
    LoadedZones() {
        // The counter returns 0 on each call, so no time passes in the world during the run.
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        folder = std::filesystem::temp_directory_path() / "korvane_map_bench";
        std::filesystem::create_directories(folder);
        zones = std::make_unique<BenchZoneData>();
        for (int32_t zone : GetZoneNumberList()) {
            if (IsOrbitalStationZone(zone) || GetZoneMapDataId(zone) == 0) {
                continue;
            }
            const std::string map = GetZoneMapName(zone);
            // The bare index creates an empty entry, so GetMapSettings finds this map even when it
            // has no links.
            zones->settings[map];
            mapcontentswriter::MapContentsWriter writer;
            // Zone 1 alone gets objects and links; another zone's contents are built from an empty
            // writer.
            if (zone == 1) {
                // A ring of facilities, each linked to the next two.
                for (int i = 0; i < kFacilities; ++i) {
                    writer.AddObject("amp_station", static_cast<float>(i) * 100.0f, 0.0f, 0.0f,
                                     "F" + std::to_string(i));
                    // The modulo closes the ring: F49 links to F0 and F1. That makes 100 links in
                    // all, and each facility is an end of four, two outgoing and two incoming.
                    for (int step : {1, 2}) {
                        const std::string a = "F" + std::to_string(i);
                        const std::string b = "F" + std::to_string((i + step) % kFacilities);
                        zones->settings[map].buildingLinks.emplace_back(InternName(a.c_str()),
                                                                        InternName(b.c_str()));
                    }
                }
            }
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix "map".
            if (map.rfind("map", 0) == 0) {
                const std::vector<uint8_t> bytes = writer.Build();
                // The stream is a temporary, closed at the end of the statement, so the file is
                // complete before Initialize runs.
                std::ofstream(folder / ("contents_" + map + ".mpo"), std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
            }
        }
        DataBaseManager& db = DataBaseManager::CreateInstance(folder.string());
        db.allowLooseReads = true;
        loaded = zones->Initialize();
        // Only the address is handed over, so the destructor has to uninstall it before the layers
        // go.
        MapLayerSource::Install(&links);
        zones->CreateZoneOverlays(1);
        applier = std::make_unique<ZoneDataMessageApplier>(*zones, zones.get());
    }
    // Tears down in reverse: the applier refers to the zones and goes first, and the layer source
    // is uninstalled while its member still exists, since members die after this body. The folder
    // is removed once the database over it is gone.
    ~LoadedZones() {
        applier.reset();
        zones.reset();
        MapLayerSource::Install(nullptr);
        DataBaseManager::DestroyInstance();
        std::filesystem::remove_all(folder);
        GameClock::DestroyInstance();
    }
    std::filesystem::path folder;
    LinkLayers links;
    std::unique_ptr<BenchZoneData> zones;
    std::unique_ptr<ZoneDataMessageApplier> applier;
    bool loaded = false;
};

void BM_FiveHundredBuildingUpdates(benchmark::State& state) {
    LoadedZones world;
    if (!world.loaded) {
        state.SkipWithError("the zone data did not load");
        return;
    }
    // Shifts the owners by one per iteration. The tenth and last visit to a facility comes 450
    // updates after its first, and 450 is divisible by 3, so without the shift the next iteration
    // would open with the owner already set.
    uint32_t round = 0;
    for (auto _ : state) {
        for (int n = 0; n < 500; ++n) {
            BuildingInfoUpdateMessage update;
            update.mZoneId = 1;
            // Guids cycle through 1 to 50, so each facility is updated ten times per iteration.
            update.mBuildingGuid = 1 + static_cast<uint32_t>(n % kFacilities);
            // Visits to one facility are 50 updates apart and 50 % 3 is 2, so its owner differs
            // each time: in round 0, guid 1 goes 0, 2, 1, 0.
            update.mEmpire = (round + static_cast<uint32_t>(n)) % 3;
            // 7 and 50 share no factor, so the hacks move around the ring instead of hitting the
            // same facilities.
            update.mIsHacked = (n % 7) == 0;
            // The hacker is the empire after the owner, so never the owner itself: owner 2 is
            // hacked by 0. Unhacked buildings carry 3, outside the owners' range of 0 to 2.
            update.mHackingEmpire = update.mIsHacked != 0 ? (update.mEmpire + 1) % 3 : 3;
            world.applier->HandleMessage(update, true);
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FiveHundredBuildingUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
