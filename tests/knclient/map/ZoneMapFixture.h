#pragma once
// The client zone data's test kit: a manager over map settings the test
// gives and map contents our writer makes, a session host that keeps the
// chat lines, and a stand-in map window whose zone maps carry the layer
// stack of the real one.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/map/ZoneDataHost.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knshare/ZoneDataTestSupport.h"
#include "knshare/zones/ZoneMapSettings.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UITextStyle.h"

namespace maptest {

// Map records and building radii come from the test.
class TestClientZoneData : public ClientZoneDataManager {
public:
    explicit TestClientZoneData(ZoneDataHost* host) : ClientZoneDataManager(host) {}
    bool GetMapSettings(StringRef mapName, ZoneMapSettings& out) override;
    bool GetSoiRadius(StringRef typeName, float& radius) override;

    std::map<std::string, ZoneMapSettings> settings;
    std::map<std::string, float> radii;
};

class RecordingHost : public ZoneDataHost {
public:
    struct Line {
        std::string key;
        std::vector<std::string> args;
    };
    int32_t GetPlayerEmpire() override { return empire; }
    uint32_t GetCurrentZone() override { return zone; }
    bool GetOutfitHeldFacility(uint32_t& heldZone, uint32_t& guid) override;
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        printed.push_back({key, args});
    }
    void DisplayIncomingChat(const ChatMsg& message) override;
    GameObject* FindMapObject(uint32_t guid) override { return (void)guid, nullptr; }
    void RefreshWarpgates() override { ++warpgateRefreshes; }
    PropertiesManager* GetProperties() override { return nullptr; }

    int32_t empire = 3;
    uint32_t zone = 0;
    bool hasOutfit = false;
    uint32_t outfitZone = 0;
    uint32_t outfitGuid = 0;
    std::vector<Line> printed;
    std::vector<std::pair<uint32_t, std::u16string>> incoming;  // chat type, text
    int warpgateRefreshes = 0;
};

// The map window as the zone data sees it: one overlay map per zone with
// the 27 layers and their sublayers, images by name and three text styles.
class StandInMapLayers : public MapLayerSource {
public:
    StandInMapLayers();
    ~StandInMapLayers() override;

    UIOverlayLayer* GetLayer(uint32_t zone, MapLayer layer) override;
    const UIImageStyle* GetImage(MapImagePage page, std::string_view name) override;
    std::vector<const UIImageStyle*> GetFloorplans(uint32_t buildingType) override;
    const UITextStyle* GetTextStyle(MapTextSize size) override;

    // An image of the page and name with one frame of the size.
    void AddImage(MapImagePage page, const std::string& name, int32_t width, int32_t height);
    UIOverlayMap& ZoneMap(uint32_t zone);

private:
    std::map<uint32_t, std::unique_ptr<UIOverlayMap>> mMaps;
    std::map<std::pair<int32_t, std::string>, UIRef<UIImageStyle>> mImages;
    UIRef<UITextStyle> mTextStyles[3];
};

// The manager loaded over a content folder: every map with zone data has a
// record, continents have (empty) contents; tests add buildings before
// Load().
class ZoneMapFixture : public ::testing::Test {
protected:
    ZoneMapFixture();
    ~ZoneMapFixture() override;

    // Writes the contents file of a map.
    void Contents(const std::string& map, const std::vector<std::string>& names,
                  const std::vector<zonetest::ContentsObject>& objects);
    void Load();
    ClientBuildingInfo& Building(uint32_t zone, uint32_t guid);

    zonetest::CapturedLog log;
    zonetest::ContentFolder content;
    RecordingHost host;
    std::unique_ptr<TestClientZoneData> zones;
};

}  // namespace maptest
