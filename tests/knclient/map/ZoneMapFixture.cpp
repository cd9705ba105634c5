#include "ZoneMapFixture.h"

#include <strings.h>

#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/widgets/UIImageFrame.h"

namespace maptest {

bool TestClientZoneData::GetMapSettings(StringRef mapName, ZoneMapSettings& out) {
    // The map is keyed by exact spelling, so find() would miss a name that differs only in case;
    // the scan compares without case. On a miss, out is left as it was.
    for (const auto& [name, entry] : settings) {
        if (strcasecmp(name.c_str(), mapName.c_str()) == 0) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool TestClientZoneData::GetSoiRadius(StringRef typeName, float& radius) {
    const auto it = radii.find(typeName.c_str());
    if (it == radii.end()) {
        return false;
    }
    radius = it->second;
    return true;
}

bool RecordingHost::GetOutfitHeldFacility(uint32_t& heldZone, uint32_t& guid) {
    heldZone = outfitZone;
    // Zone and guid are filled in even when the result is false, so only the return value tells
    // whether a facility is held.
    guid = outfitGuid;
    return hasOutfit;
}

void RecordingHost::DisplayIncomingChat(const ChatMsg& message) {
    // GetWideText() cannot be called on a const message, hence the cast.
    incoming.emplace_back(message.mChatType, const_cast<ChatMsg&>(message).GetWideText());
}

namespace {

// The layer stack of a zone map: (layer, owns, sublayers).
struct LayerRow {
    MapLayer layer;
    std::vector<const char*> sublayers;
};

const std::vector<LayerRow>& LayerRows() {
    // Built once and shared by all zone maps. ZoneMap() creates the layers in the order of these
    // rows, so moving a row changes the stack.
    static const std::vector<LayerRow> rows = {
        {MapLayer::kCavernBuilding, {"cavern_building_ground", "cavern_building_ceiling"}},
        {MapLayer::kInterstellarBuilding, {}},
        {MapLayer::kBuildingLink, {}},
        {MapLayer::kWarpgate, {"warpgate_structure", "warpgate_selection"}},
        {MapLayer::kBuilding, {"building_soi", "building_structure", "building_force_dome"}},
        {MapLayer::kTower, {"building_soi", "building_structure", "building_force_dome"}},
        {MapLayer::kZipline, {"zipline_start_point", "zipline_end_point", "zipline_line"}},
        {MapLayer::kGeowarp, {}},
        {MapLayer::kHotspot, {}},
        {MapLayer::kBuildingText,
         {"building_outfit", "building_density", "building_generator", "building_hack",
          "building_spawn", "building_benefits", "building_resource", "building_name"}},
        {MapLayer::kTowerText,
         {"building_outfit", "building_density", "building_generator", "building_hack",
          "building_spawn", "building_benefits", "building_resource", "building_name"}},
        {MapLayer::kProximity, {"proximity_floorplan", "proximity_teleporter"}},
        {MapLayer::kCaptureFlag, {}},
        {MapLayer::kZureModule, {}},
    };
    return rows;
}

}  // namespace

StandInMapLayers::StandInMapLayers() {
    for (auto& style : mTextStyles) {
        style = MakeUIRef<UITextStyle>();
    }
}

StandInMapLayers::~StandInMapLayers() = default;

UIOverlayMap& StandInMapLayers::ZoneMap(uint32_t zone) {
    // The reference is to the slot in mMaps, so the map made below is kept and later calls for the
    // zone return the same one, with whatever was drawn into it.
    std::unique_ptr<UIOverlayMap>& map = mMaps[zone];
    if (map == nullptr) {
        map = std::make_unique<UIOverlayMap>();
        for (const LayerRow& row : LayerRows()) {
            UIOverlayLayer* layer =
                map->GetOrCreateSublayer(InternName(MapLayerName(row.layer)), true);
            for (const char* sub : row.sublayers) {
                (void)layer->GetOrCreateSublayer(InternName(sub), true);
            }
        }
    }
    return *map;
}

UIOverlayLayer* StandInMapLayers::GetLayer(uint32_t zone, MapLayer layer) {
    const auto index = static_cast<int32_t>(layer);
    // Checked before ZoneMap() is called, so a layer value out of range does not create a map for
    // the zone.
    if (index < 0 || index >= kMapLayerCount) {
        return nullptr;
    }
    return ZoneMap(zone).FindSublayer(InternName(MapLayerName(layer)));
}

void StandInMapLayers::AddImage(MapImagePage page, const std::string& name, int32_t width,
                                int32_t height) {
    UIRef<UIImageStyle> style = MakeUIRef<UIImageStyle>();
    UIRef<UIImageFrame> frame = MakeUIRef<UIImageFrame>();
    frame->SetSourceRect(UIRect(0, 0, width, height));
    EXPECT_TRUE(style->AddChild(frame.Get()));
    // A second image with the same page and name replaces the first. The table holds the reference
    // behind the raw pointers GetImage() hands out.
    mImages[{static_cast<int32_t>(page), name}] = style;
}

const UIImageStyle* StandInMapLayers::GetImage(MapImagePage page, std::string_view name) {
    const auto it = mImages.find({static_cast<int32_t>(page), std::string(name)});
    return it != mImages.end() ? it->second.Get() : nullptr;
}

std::vector<const UIImageStyle*> StandInMapLayers::GetFloorplans(uint32_t buildingType) {
    (void)buildingType;
    return {};
}

const UITextStyle* StandInMapLayers::GetTextStyle(MapTextSize size) {
    // The value is used directly as an index, so it must lie between 0 and 2.
    return mTextStyles[static_cast<int32_t>(size)].Get();
}

ZoneMapFixture::ZoneMapFixture() {
    // The counter behind this clock always reads zero, so time does not run by itself; a test
    // moves it by setting now.
    GameClock::ReplaceInstance(
        std::make_unique<GameClock>(GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
    GameClock::Get()->now = 100000;
    zones = std::make_unique<TestClientZoneData>(&host);
    for (int32_t zone : GetZoneNumberList()) {
        if (IsOrbitalStationZone(zone) || GetZoneMapDataId(zone) == 0) {
            continue;
        }
        const std::string map = GetZoneMapName(zone);
        zones->settings[map];
        // True only for names that begin with "map": map01 gets an empty contents file, ugd01 does
        // not. A test's later Contents() call for the same map writes the same file name and so
        // takes its place.
        if (map.rfind("map", 0) == 0) {
            Contents(map, {}, {});
        }
    }
}

ZoneMapFixture::~ZoneMapFixture() {
    MapLayerSource::Install(nullptr);
    zones.reset();
    GameClock::DestroyInstance();
}

void ZoneMapFixture::Contents(const std::string& map, const std::vector<std::string>& names,
                              const std::vector<zonetest::ContentsObject>& objects) {
    content.Write("contents_" + map + ".mpo", zonetest::ContentsFile(names, objects));
}

void ZoneMapFixture::Load() {
    content.Open();
    ASSERT_TRUE(zones->Initialize());
}

ClientBuildingInfo& ZoneMapFixture::Building(uint32_t zone, uint32_t guid) {
    ClientBuildingInfo* building = zones->FindClientBuilding(zone, guid);
    // A missing building is reported with its zone and guid, but the reference is still formed, so
    // callers must pass a building that was loaded.
    EXPECT_NE(building, nullptr) << zone << ":" << guid;
    return *building;
}

}  // namespace maptest
