#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class UIImageStyle;
class UIOverlayLayer;
class UITextStyle;

// The layers of a zone map, by their index in the map window's name table.
enum class MapLayer : int32_t {
    kAvatar = 0,
    kBattleplan = 1,
    kBuilding = 2,
    kBuildingLink = 3,
    kBuildingText = 4,
    kCaptureFlag = 5,
    kCavernBuilding = 6,
    kCommand = 7,
    kDroppod = 8,
    kEquipment = 9,
    kGeowarp = 10,
    kGrid = 11,
    kTactics = 12,
    kHotspot = 13,
    kInterstellarBuilding = 14,
    kOrbital = 15,
    kProximity = 16,
    kRespawn = 17,
    kSquad = 18,
    kTower = 19,
    kTowerText = 20,
    kZureModule = 21,
    kWarpgate = 22,
    kWaypoint = 23,
    kExpWaypoint = 24,
    kWeather = 25,
    kZipline = 26,
};
inline constexpr int32_t kMapLayerCount = 27;
// The interned name of each layer ("top_avatar" ...), by index.
const char* MapLayerName(MapLayer layer);

// The pages of the map window's images.
enum class MapImagePage : int32_t { kMisc = 0, kBuildings = 1, kForceDomes = 2, kFloorplans = 3 };
enum class MapTextSize : int32_t { kSmall = 0, kMedium = 1, kLarge = 2 };

// What the zone data needs of the overhead map window: each zone map's
// layers, their sublayers, and the window's image and text styles.  The map
// window implements it; everything here answers null when a layer or image
// is missing, and callers then skip that overlay.
class MapLayerSource {
public:
    virtual ~MapLayerSource() = default;

    // The layer of the zone's overlay root; null for an index of 27 or more.
    virtual UIOverlayLayer* GetLayer(uint32_t zone, MapLayer layer) = 0;
    // A named image of a page ("MiscImages" by name; the building pages by
    // the building type's base name).
    virtual const UIImageStyle* GetImage(MapImagePage page, std::string_view name) = 0;
    // The building type's floor plans in order (empty when none).
    virtual std::vector<const UIImageStyle*> GetFloorplans(uint32_t buildingType) = 0;
    virtual const UITextStyle* GetTextStyle(MapTextSize size) = 0;
    // A zone's population, locks or state changed: the window's status of
    // it follows.
    virtual void RefreshZoneStatus(uint32_t zone) { (void)zone; }
    // The cavern and cluster links, or every warp-gate link, changed: the
    // window's drawn links follow.
    virtual void RefreshClusterLinks() {}
    virtual void RefreshAllLinks() {}

    // The named sublayer of a layer (null when either is missing).
    UIOverlayLayer* GetSublayer(uint32_t zone, MapLayer layer, const char* name);
    const UIImageStyle* GetMiscImage(std::string_view name) {
        return GetImage(MapImagePage::kMisc, name);
    }

    // The process's map window, null while there is none.
    static MapLayerSource* Get();
    static void Install(MapLayerSource* source);
};
