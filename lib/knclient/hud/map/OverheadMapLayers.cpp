/*
 * Builds the stack of overlay layers for each zone's map and decides which of them show.
 * CreateZoneMaps makes one map per zone plus map 0 for the global views; mMapRoots owns them and
 * mMapRootList holds plain pointers for the loops. Layers and sublayers are found by interned
 * name, so the names in Stack, in the index tables and in the visibility code must agree.
 * RefreshLayers recomputes visibility from the view, mode flags, zoom and options, with later
 * passes overriding earlier ones, so their order matters. RefreshDrawnIcons separately turns
 * equipment records into images.
 */
#include "core/FileLocal.h"

#include "knclient/hud/map/OverheadMapRespawn.h"
#include "knclient/hud/map/OverheadMapTacticalOverlayControls.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapToolbar.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// owns goes unchanged to GetOrCreateSublayer. The grid and equipment rows need true, because
// BuildGrid and RefreshDrawnIcons create objects with new and leave their deletion to the layer.
struct SublayerRow {
    const char* name;
    bool owns;
};
struct LayerRow {
    MapLayer layer;
    bool owns;
    std::vector<SublayerRow> sublayers;
};

// The stack of one zone map in creation order: each new layer (and each
// sublayer inside its layer) becomes the topmost, so the first row draws
// lowest.
const std::vector<LayerRow>& Stack() {
    // Built on the first call and shared by the maps after that. Moving a row changes what covers
    // what: kGrid stands after kEquipment, so grid lines draw over equipment icons, while
    // kBuildingText stands later still and draws over the lines.
    static const std::vector<LayerRow> rows = {
        {MapLayer::kCavernBuilding,
         true,
         {{"cavern_building_ground", true}, {"cavern_building_ceiling", true}}},
        {MapLayer::kInterstellarBuilding, true, {}},
        {MapLayer::kBuildingLink, true, {}},
        {MapLayer::kWarpgate, true, {{"warpgate_structure", true}, {"warpgate_selection", true}}},
        {MapLayer::kBuilding,
         true,
         {{"building_soi", true}, {"building_structure", true}, {"building_force_dome", true}}},
        {MapLayer::kTower,
         true,
         {{"building_soi", true}, {"building_structure", true}, {"building_force_dome", true}}},
        {MapLayer::kZipline,
         true,
         {{"zipline_start_point", true}, {"zipline_end_point", true}, {"zipline_line", true}}},
        {MapLayer::kGeowarp, true, {}},
        {MapLayer::kTactics, true, {}},
        {MapLayer::kEquipment,
         true,
         {{"equipment_motion_detector_range", true},
          {"equipment_spitfire_range", true},
          {"motionalarmsensor", true},
          {"spitfire_turret", true},
          {"boomer", true},
          {"he_mine", true},
          {"router_telepad", true},
          {"spitfire_cloaked", true},
          {"spitfire_aa", true},
          {"jammer_mine", true},
          {"deployable_shield_generator", true},
          {"tank_traps", true},
          {"portable_manned_turret", true},
          {"sensor_shield", true}}},
        {MapLayer::kCommand, true, {{"command_enemy", true}, {"command_friendly", true}}},
        {MapLayer::kGrid, true, {}},
        {MapLayer::kHotspot, true, {}},
        {MapLayer::kBuildingText,
         true,
         {{"building_outfit", true},
          {"building_density", true},
          {"building_generator", true},
          {"building_hack", true},
          {"building_spawn", true},
          {"building_benefits", true},
          {"building_resource", true},
          {"building_name", true}}},
        {MapLayer::kTowerText,
         true,
         {{"building_outfit", true},
          {"building_density", true},
          {"building_generator", true},
          {"building_hack", true},
          {"building_spawn", true},
          {"building_benefits", true},
          {"building_resource", true},
          {"building_name", true}}},
        {MapLayer::kBattleplan, false, {}},
        {MapLayer::kDroppod, true, {}},
        {MapLayer::kOrbital, true, {}},
        {MapLayer::kRespawn, true, {{"respawn_normal", true}, {"respawn_mouse_over", true}}},
        {MapLayer::kExpWaypoint, false, {}},
        {MapLayer::kProximity,
         true,
         {{"proximity_floorplan", true},
          {"proximity_teleporter", true},
          {"proximity_ground_objects", false},
          {"proximity_radar", false},
          {"proximity_zure_module", false},
          {"proximity_capture", false}}},
        {MapLayer::kWaypoint, false, {}},
        {MapLayer::kZureModule, false, {}},
        {MapLayer::kSquad, false, {}},
        {MapLayer::kAvatar, false, {}},
        {MapLayer::kWeather, true, {}},
        {MapLayer::kCaptureFlag, false, {}},
    };
    return rows;
}

// The sublayers by the index the lookups use.
constexpr const char* kBuildingSublayers[] = {"building_soi", "building_structure",
                                              "building_force_dome"};
// Here the index order matches the creation order in Stack, but the tables for caverns, commands,
// equipment, proximity and respawn differ from it. The tables number the sublayers for callers;
// reordering one changes lookups, not drawing.
constexpr const char* kBuildingTextSublayers[] = {
    "building_outfit", "building_density",  "building_generator", "building_hack",
    "building_spawn",  "building_benefits", "building_resource",  "building_name"};
constexpr const char* kCavernSublayers[] = {"cavern_building_ceiling", "cavern_building_ground"};
constexpr const char* kCommandSublayers[] = {"command_friendly", "command_enemy"};
// Position n here goes with icon layer n and with kEquipmentImages[n], so the two tables have to
// keep the same length and order. The image numbers are not one run: deployable_shield_generator
// at 10 uses 25, tank_traps 26, portable_manned_turret 24 and sensor_shield 27.
constexpr const char* kEquipmentSublayers[] = {"boomer",
                                               "he_mine",
                                               "motionalarmsensor",
                                               "equipment_motion_detector_range",
                                               "spitfire_turret",
                                               "equipment_spitfire_range",
                                               "router_telepad",
                                               "spitfire_cloaked",
                                               "spitfire_aa",
                                               "jammer_mine",
                                               "deployable_shield_generator",
                                               "tank_traps",
                                               "portable_manned_turret",
                                               "sensor_shield"};
constexpr const char* kProximitySublayers[] = {"proximity_floorplan",      "proximity_teleporter",
                                               "proximity_ground_objects", "proximity_radar",
                                               "proximity_capture",        "proximity_zure_module"};
constexpr const char* kRespawnSublayers[] = {"respawn_mouse_over", "respawn_normal"};
constexpr const char* kWarpgateSublayers[] = {"warpgate_structure", "warpgate_selection"};
constexpr const char* kZiplineSublayers[] = {"zipline_start_point", "zipline_end_point",
                                             "zipline_line"};
// The image-table entry each equipment sublayer draws its icons with.
constexpr int32_t kEquipmentImages[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 24, 27};

// The array length comes from the template, so a table can grow without a second number to update.
// An index below 0 or past the end gives null; the sign is tested before the cast, which would
// turn -1 into a huge value.
template <size_t N>
const char* Pick(const char* const (&names)[N], int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < N ? names[index] : nullptr;
}

// Null in gives null out, so the getters can chain GetLayer, Pick and this call without tests
// between: an unknown zone or a bad index ends as null for the caller.
UIOverlayLayer* Sublayer(UIOverlayLayer* layer, const char* name) {
    return layer != nullptr && name != nullptr ? layer->FindSublayer(InternName(name)) : nullptr;
}

constexpr uint32_t kMapBackground = 0xFF182142;
constexpr uint32_t kCavernBackground = 0xFF000000;
constexpr int32_t kIslandMapDataId = 8;

}  // namespace FILE_LOCAL
}  // namespace

// Swaps bits 0 to 7 with bits 16 to 23 and keeps alpha and green: 0xFF112233 becomes 0xFF332211.
// Applying it twice gives back the input, so the same function converts in either direction.
uint32_t OverheadMapUI::SwapRedBlue(uint32_t colour) {
    return (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFFu) | ((colour & 0xFFu) << 16);
}

namespace {
namespace FILE_LOCAL {

// The casts keep the low byte, so no masks are needed: 0xFF182142 is passed on as 0x18, 0x21, 0x42
// and 0xFF, with alpha last.
UIColor ColourOf(uint32_t argb) {
    return UIColor(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

}  // namespace FILE_LOCAL
}  // namespace

// Has to run before BuildGrid or a layer getter is used on the map: those look layers up and do
// not create them.
void OverheadMapUI::CreateMapLayers(UIOverlayMap* map) {
    if (map == nullptr) {
        return;
    }
    for (const FILE_LOCAL::LayerRow& row : FILE_LOCAL::Stack()) {
        UIOverlayLayer* layer =
            map->GetOrCreateSublayer(InternName(MapLayerName(row.layer)), row.owns);
        for (const FILE_LOCAL::SublayerRow& sub : row.sublayers) {
            (void)layer->GetOrCreateSublayer(InternName(sub.name), sub.owns);
        }
    }
}

void OverheadMapUI::CreateZoneMaps() {
    auto make = [this](uint32_t zone, bool named) {
        auto map = std::make_unique<UIOverlayMap>(nullptr);
        CreateMapLayers(map.get());
        if (named) {
            const char* name = GetZoneMapName(static_cast<int32_t>(zone));
            map->SetMapName(name != nullptr ? name : "");
            map->UpdateProjection();
            float x = map->GetMapWidth() * 0.5f;
            float y = map->GetMapHeight() * 0.5f;
            // On a wrapping map the centre is folded back into one period: a width of 1000 gives x
            // 500, and with a wrap extent of 400 fmod leaves 100. Both extents must be above zero,
            // since fmod by zero yields NaN.
            if (map->wrap && map->wrapExtent[0] > 0.0f && map->wrapExtent[1] > 0.0f) {
                x = std::fmod(x, map->wrapExtent[0]);
                y = std::fmod(y, map->wrapExtent[1]);
            }
            if (map->center[0] != x || map->center[1] != y || map->center[2] != 0.0f) {
                map->center[0] = x;
                map->center[1] = y;
                map->center[2] = 0.0f;
                map->UpdateProjection();
            }
        }
        // The raw pointer is taken before the move, which empties map; the object itself stays
        // where it is. A zone number may be made once: assigning over an existing entry would
        // destroy a map that mMapRootList still points to.
        mMapRootList.push_back(map.get());
        mMapRoots[zone] = std::move(map);
        // BuildGrid looks the map up through mMapRoots, so it has to wait until the map is stored
        // there.
        if (named) {
            BuildGrid(zone);
        }
    };
    for (int32_t zone : GetZoneNumberList()) {
        make(static_cast<uint32_t>(zone), true);
    }
    // The map of the global views, without name, centre or grid.
    make(0, false);
}

UIOverlayMap* OverheadMapUI::GetZoneMap(uint32_t zone) const {
    auto found = mMapRoots.find(zone);
    return found != mMapRoots.end() ? found->second.get() : nullptr;
}

UIOverlayLayer* OverheadMapUI::GetLayer(uint32_t zone, int32_t layer) const {
    UIOverlayMap* map = GetZoneMap(zone);
    if (map == nullptr || layer < 0 || layer >= kLayerCount) {
        return nullptr;
    }
    return map->FindSublayer(InternName(MapLayerName(static_cast<MapLayer>(layer))));
}

UIOverlayLayer* OverheadMapUI::GetLayer(uint32_t zone, MapLayer layer) {
    return std::as_const(*this).GetLayer(zone, static_cast<int32_t>(layer));
}

// kBuilding and kTower carry the same three sublayers in Stack, so one table serves both and tower
// merely picks the parent.
UIOverlayLayer* OverheadMapUI::GetBuildingSublayer(uint32_t zone, int32_t index, bool tower) const {
    return FILE_LOCAL::Sublayer(
        GetLayer(zone, static_cast<int32_t>(tower ? MapLayer::kTower : MapLayer::kBuilding)),
        FILE_LOCAL::Pick(FILE_LOCAL::kBuildingSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetBuildingTextSublayer(uint32_t zone, int32_t index,
                                                       bool tower) const {
    return FILE_LOCAL::Sublayer(
        GetLayer(zone,
                 static_cast<int32_t>(tower ? MapLayer::kTowerText : MapLayer::kBuildingText)),
        FILE_LOCAL::Pick(FILE_LOCAL::kBuildingTextSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetCommandSublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kCommand)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kCommandSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetEquipmentSublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kEquipment)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kEquipmentSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetProximitySublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kProximity)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kProximitySublayers, index));
}

// Keys come from a counter that FreeLineData does not reset, so a key kept from before a clear
// does not lead to the next record added.
uint32_t OverheadMapUI::AddTeleporterRecord(const TeleporterRecord& record) {
    const uint32_t key = mNextTeleporterKey++;
    mTeleporterRecords[key] = record;
    return key;
}

const OverheadMapUI::TeleporterRecord* OverheadMapUI::FindTeleporterRecord(uint32_t key) const {
    const auto found = mTeleporterRecords.find(key);
    return found != mTeleporterRecords.end() ? &found->second : nullptr;
}

void OverheadMapUI::FreeLineData() {
    mTeleporterRecords.clear();
}

UIOverlayLayer* OverheadMapUI::GetRespawnSublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kRespawn)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kRespawnSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetWarpgateSublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kWarpgate)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kWarpgateSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetCavernBuildingSublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kCavernBuilding)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kCavernSublayers, index));
}

UIOverlayLayer* OverheadMapUI::GetZiplineSublayer(uint32_t zone, int32_t index) const {
    return FILE_LOCAL::Sublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kZipline)),
                                FILE_LOCAL::Pick(FILE_LOCAL::kZiplineSublayers, index));
}

// 0 stands for no single continent, as in the interstellar and cluster views, even while
// mSelectedZone still holds a zone.
uint32_t OverheadMapUI::GetViewedContinent() const {
    return IsInterstellarViewShown() || IsClusterViewShown() ? 0 : mSelectedZone;
}

void OverheadMapUI::SetLayer(UIOverlayMap* map, int32_t layer, bool visible) {
    if (map == nullptr || layer < 0 || layer >= kLayerCount) {
        return;
    }
    map->SetSublayerVisible(InternName(MapLayerName(static_cast<MapLayer>(layer))), visible);
}

void OverheadMapUI::SetSublayer(UIOverlayMap* map, int32_t layer, const char* sublayer,
                                bool visible) {
    if (map == nullptr) {
        return;
    }
    UIOverlayLayer* parent =
        map->FindSublayer(InternName(MapLayerName(static_cast<MapLayer>(layer))));
    if (parent != nullptr) {
        parent->SetSublayerVisible(InternName(sublayer), visible);
    }
}

void OverheadMapUI::SetProximitySublayerOnAllMaps(bool visible) {
    for (UIOverlayMap* map : mMapRootList) {
        SetSublayer(map, static_cast<int32_t>(MapLayer::kProximity), "proximity_teleporter",
                    visible);
    }
}

// Switches the two end-point sublayers and leaves zipline_line as it is. The setting lasts until
// the next RefreshLayers in a continent view, which hides both end points again.
void OverheadMapUI::SetZiplineSublayerOnAllMaps(bool visible) {
    for (UIOverlayMap* map : mMapRootList) {
        for (const char* sublayer : {"zipline_start_point", "zipline_end_point"}) {
            SetSublayer(map, static_cast<int32_t>(MapLayer::kZipline), sublayer, visible);
        }
    }
}

// Puts each map in a fixed starting state that ignores options, modes and zoom. A later
// RefreshLayers on a visible window overrides much of it: kSquad, for example, is on here and then
// follows option 18.
void OverheadMapUI::ResetMapOverlays() {
    using L = MapLayer;
    auto on = [this](UIOverlayMap* map, L layer, bool visible) {
        SetLayer(map, static_cast<int32_t>(layer), visible);
    };
    // No zone records its force-dome building yet, so the domes start hidden.
    const bool dome = false;
    for (UIOverlayMap* map : mMapRootList) {
        on(map, L::kProximity, true);
        SetSublayer(map, static_cast<int32_t>(L::kProximity), "proximity_teleporter", true);
        for (L layer : {L::kSquad, L::kBuilding, L::kTower, L::kWarpgate}) {
            on(map, layer, true);
        }
        for (L layer : {L::kBuilding, L::kTower}) {
            SetSublayer(map, static_cast<int32_t>(layer), "building_soi", false);
            SetSublayer(map, static_cast<int32_t>(layer), "building_structure", true);
            SetSublayer(map, static_cast<int32_t>(layer), "building_force_dome", dome);
        }
        on(map, L::kCavernBuilding, true);
        SetSublayer(map, static_cast<int32_t>(L::kCavernBuilding), "cavern_building_ceiling", true);
        SetSublayer(map, static_cast<int32_t>(L::kCavernBuilding), "cavern_building_ground", true);
        for (L layer : {L::kZipline, L::kGeowarp, L::kInterstellarBuilding}) {
            on(map, layer, false);
        }
        SetSublayer(map, static_cast<int32_t>(L::kWarpgate), "warpgate_structure", true);
        SetSublayer(map, static_cast<int32_t>(L::kWarpgate), "warpgate_selection", false);
        on(map, L::kWaypoint, true);
        on(map, L::kExpWaypoint, true);
        for (L layer :
             {L::kTactics, L::kAvatar, L::kBattleplan, L::kBuildingLink, L::kBuildingText,
              L::kCaptureFlag, L::kCommand, L::kDroppod, L::kEquipment, L::kGrid, L::kHotspot,
              L::kOrbital, L::kRespawn, L::kTowerText, L::kZureModule, L::kWeather}) {
            on(map, layer, false);
        }
        // White with alpha 0x80, about half opacity, goes to the structure and force-dome
        // sublayers; building_soi is left out and keeps its colour.
        for (L layer : {L::kBuilding, L::kTower}) {
            if (UIOverlayLayer* parent = map->FindSublayer(InternName(MapLayerName(layer)))) {
                for (const char* name : {"building_structure", "building_force_dome"}) {
                    if (UIOverlayLayer* sub = parent->FindSublayer(InternName(name))) {
                        sub->SetColor(0x80FFFFFFu, false);
                    }
                }
            }
        }
    }
}

void OverheadMapUI::RefreshLayers() {
    // A hidden window changes nothing: it is recomputed when shown.
    if (mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    using L = MapLayer;
    auto opt = [this](int32_t option) { return IsLayerOptionOn(option); };
    auto on = [this](UIOverlayMap* map, L layer, bool visible) {
        SetLayer(map, static_cast<int32_t>(layer), visible);
    };
    auto sub = [this](UIOverlayMap* map, L layer, const char* name, bool visible) {
        SetSublayer(map, static_cast<int32_t>(layer), name, visible);
    };
    const bool interstellar = IsInterstellarViewShown();
    const bool cluster = IsClusterViewShown();
    const bool global = interstellar || cluster;
    const uint32_t shown = global ? 0 : mSelectedZone;
    const bool cavern = shown != 0 && IsCavernZone(static_cast<int32_t>(shown));
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();

    // 1. The title.
    if (mTitleText != nullptr) {
        std::u16string title;
        if (interstellar) {
            title = Localize("@OverheadMapGlobalTitle");
        } else {
            // The cluster view is titled by the map it shows, the continent view by the selected
            // zone. Zone 0, a missing key or an empty key leaves the title empty, which also wipes
            // the former title.
            const uint32_t d = cluster ? mShownMapId : mSelectedZone;
            const char* key = d != 0 ? GetZoneLabelKey(static_cast<int32_t>(d)) : nullptr;
            if (key != nullptr && *key != '\0') {
                title = Localize(key);
            }
        }
        mTitleText->SetText(title);
    }
    // Goes off on each map whatever the view; none of the layer loops below switches it back on.
    for (UIOverlayMap* map : mMapRootList) {
        on(map, L::kProximity, false);
    }
    if (global) {
        for (UIOverlayMap* map : mMapRootList) {
            on(map, L::kBuilding, true);
            // Option 4 governs building_soi and kGeowarp in both global views, and
            // kInterstellarBuilding in the interstellar one. Structures, links and towers are
            // switched on in the cluster view and off in the interstellar view.
            sub(map, L::kBuilding, "building_soi", opt(4));
            sub(map, L::kBuilding, "building_structure", cluster);
            sub(map, L::kBuilding, "building_force_dome", false);
            on(map, L::kInterstellarBuilding, interstellar && opt(4));
            for (L layer : {L::kBattleplan, L::kBuildingText, L::kCaptureFlag, L::kGrid,
                            L::kTactics, L::kCommand, L::kDroppod, L::kEquipment, L::kTowerText,
                            L::kZureModule, L::kWeather, L::kCavernBuilding, L::kZipline}) {
                on(map, layer, false);
            }
            on(map, L::kBuildingLink, cluster);
            on(map, L::kTower, cluster);
            on(map, L::kGeowarp, opt(4));
        }
        if (mScrollPage != nullptr) {
            mScrollPage->SetVisible(false);
        }
    } else {
        const uint32_t playerZone = PlayerZone();
        const bool dome = false;
        // Tower texts appear from zoom level 5, or from level 3 on the map with id 8: at level 4
        // that map shows them and the others do not.
        const bool towerTexts =
            mZoomLevel >= 5 || (mZoomLevel >= 3 && mShownMapId == FILE_LOCAL::kIslandMapDataId);
        const bool commander = (mModeFlags & kModeCommander) != 0;
        // The tactical overlay shows on the player's own continent only;
        // elsewhere its controls say there is nothing to show.
        const bool tactics = mTacticalControls != nullptr && opt(kLayerTactical);
        if (mTacticalControls != nullptr) {
            if (tactics) {
                mTacticalControls->SetHasData(playerZone == mShownZone);
            }
            (void)mTacticalControls->SetVisible(tactics);
        }
        const bool droppod =
            (mModeFlags & kModeDroppod) != 0 && (mInputState & kInputDropTarget) != 0 && opt(11);
        for (UIOverlayMap* map : mMapRootList) {
            // The parent layers go on for each map, and the sublayer calls below then pick what
            // shows inside them. The values depend on the viewed zone rather than on the map in
            // the loop, so the maps all get the same set.
            for (L layer : {L::kBuilding, L::kBuildingText, L::kCavernBuilding, L::kTower,
                            L::kZipline, L::kCaptureFlag, L::kZureModule}) {
                on(map, layer, true);
            }
            for (L layer : {L::kGeowarp, L::kInterstellarBuilding, L::kWeather}) {
                on(map, layer, false);
            }
            sub(map, L::kCavernBuilding, "cavern_building_ceiling", cavern && opt(6));
            sub(map, L::kCavernBuilding, "cavern_building_ground", cavern && opt(13));
            sub(map, L::kZipline, "zipline_line", cavern && opt(22));
            sub(map, L::kZipline, "zipline_start_point", false);
            sub(map, L::kZipline, "zipline_end_point", false);
            on(map, L::kBuildingLink, opt(4));
            // Plans show wherever someone may draw or has drawn.
            on(map, L::kBattleplan, CanToggleBattleplans() && opt(0));
            on(map, L::kTowerText, towerTexts);
            for (L layer : {L::kBuilding, L::kTower}) {
                sub(map, layer, "building_soi", opt(4));
                sub(map, layer, "building_structure", true);
                sub(map, layer, "building_force_dome", dome);
            }
            for (L layer : {L::kBuildingText, L::kTowerText}) {
                // Needs both zoom level 5 or more and option 2; the other texts in this loop do
                // not look at the zoom.
                sub(map, layer, "building_outfit", mZoomLevel >= 5 && opt(2));
                for (const char* name : {"building_density", "building_generator", "building_hack",
                                         "building_spawn"}) {
                    sub(map, layer, name, opt(5));
                }
                sub(map, layer, "building_benefits", opt(1));
                sub(map, layer, "building_resource", !cavern && opt(3));
                sub(map, layer, "building_name", opt(19));
            }
            // Equipment shows when the viewed zone is the player's own, the zoom level is at least
            // 6 and option 12 is on. The test against 0 keeps two unset zones from counting as a
            // match.
            on(map, L::kEquipment, shown != 0 && shown == playerZone && mZoomLevel >= 6 && opt(12));
            on(map, L::kGrid, opt(15));
            on(map, L::kTactics, tactics && playerZone == mShownZone);
            on(map, L::kDroppod, droppod);
            on(map, L::kCommand, commander);
            // Ability 1 opens the friendly side and ability 0 the enemy side, the reverse of the
            // indices in kCommandSublayers, where 0 is friendly. Commander mode and the matching
            // option are needed as well.
            sub(map, L::kCommand, "command_friendly",
                commander && HasPlayerCommandAbility(1) && opt(8));
            sub(map, L::kCommand, "command_enemy",
                commander && HasPlayerCommandAbility(0) && opt(9));
        }
        if (mMapWindow != nullptr) {
            mMapWindow->SetBackgroundColor(FILE_LOCAL::ColourOf(
                cavern ? FILE_LOCAL::kCavernBackground : FILE_LOCAL::kMapBackground));
        }
        if (mEmpireLock != nullptr) {
            // 3 stands for no empire and hides the lock; 0 to 2 show it. A sanctuary counts as
            // locked to its own faction, other zones take the zone manager's answer, and without a
            // manager the value stays 3.
            int32_t empire = 3;
            if (shown != 0 && IsSanctuaryZone(static_cast<int32_t>(shown))) {
                empire = GetZoneFaction(static_cast<int32_t>(shown));
            } else if (zones != nullptr && shown != 0) {
                empire = zones->GetContinentLockEmpire(shown);
            }
            mEmpireLock->SetVisible(empire >= 0 && empire < 3);
        }
    }
    // These follow their options in every view, global or not, so they stand outside the two
    // branches.
    for (UIOverlayMap* map : mMapRootList) {
        on(map, L::kHotspot, opt(14));
        on(map, L::kAvatar, opt(18));
        on(map, L::kSquad, opt(18));
        on(map, L::kWaypoint, opt(20));
        on(map, L::kExpWaypoint, opt(25));
        map->mRotation = 0.0f;
    }
    // The respawn markers show while a respawn point is being chosen, and
    // the panes of other zones beside them (their maps show only markers).
    const bool choosing = !global && (mModeFlags & kModeRespawnSelect) != 0;
    for (UIOverlayMap* map : mMapRootList) {
        on(map, L::kRespawn, choosing);
    }
    // A pane shows while a respawn point is being chosen, for a nonzero zone other than the
    // player's that has a map and is usable. Usable means active, or a sanctuary with map data id
    // 0; with no zone manager to ask, a zone counts as usable.
    for (const std::unique_ptr<OverheadMapRespawn>& window : mRespawnWindows) {
        const auto paneZone = static_cast<int32_t>(window->GetZone());
        const bool usable = zones == nullptr || zones->IsZoneActive(window->GetZone()) ||
                            (GetZoneMapDataId(paneZone) == 0 && IsSanctuaryZone(paneZone));
        UIOverlayMap* paneMap = window->GetShownMap();
        const bool show = choosing && paneZone != 0 && window->GetZone() != PlayerZone() &&
                          usable && paneMap != nullptr;
        (void)window->SetVisible(show);
        // Runs after the loops over mMapRootList, since those switch several of these layers on:
        // done earlier, a pane map from that list would get them back.
        if (show) {
            for (L layer : {L::kBattleplan, L::kBuilding, L::kBuildingLink, L::kBuildingText,
                            L::kCommand, L::kEquipment, L::kGrid, L::kTactics,
                            L::kInterstellarBuilding, L::kTower, L::kTowerText}) {
                on(paneMap, layer, false);
            }
        }
    }
    // The countdown shows while the player waits to respawn.
    if (mRespawnProgress != nullptr) {
        const bool waiting = !global && (mModeFlags & kModeRespawnWait) != 0;
        (void)mRespawnProgress->SetVisible(waiting);
        if (waiting) {
            mRespawnProgress->BringToFront();
        }
    }
    RefreshStrikeMarker();
    RefreshDropMarker();
    RefreshWarpgateLayer();
    if (zones != nullptr) {
        zones->RebuildHotSpotOverlays(true);
    }
    // 0 interstellar, 1 cluster, 2 surface continent, 3 cavern. The global views are tested first;
    // cavern is false there anyway because shown is 0.
    const int32_t level = interstellar ? 0 : cluster ? 1 : cavern ? 3 : 2;
    for (const TitleButton& title : mTitleButtons) {
        if (title.window != nullptr) {
            static_cast<OverheadMapToolbar*>(title.window)->SetViewLevel(level);
        }
    }
    // Entry 1 is tied to commander mode and entry 0 to the right to edit battle plans, so the
    // order of mTitleButtons is fixed.
    if (mTitleButtons[1].button != nullptr) {
        mTitleButtons[1].button->SetVisible((mModeFlags & kModeCommander) != 0);
    }
    if (mTitleButtons[0].button != nullptr) {
        ClientBattleplanManager* plans = ClientBattleplanManager::GetInstance();
        mTitleButtons[0].button->SetVisible(plans != nullptr && plans->CanEdit());
    }
    for (OverheadMapToolbar* toolbar : {mDroppodToolbar, mOrbitalStrikeToolbar}) {
        if (toolbar != nullptr) {
            toolbar->Refresh();
        }
    }
    if (mDroppodToolbar != nullptr) {
        (void)mDroppodToolbar->SetVisible((mModeFlags & kModeDroppod) != 0);
    }
    if (mOrbitalStrikeToolbar != nullptr) {
        (void)mOrbitalStrikeToolbar->SetVisible((mModeFlags & kModeOrbitalStrike) != 0);
    }
    if (mCloseButton != nullptr) {
        mCloseButton->SetVisible((mModeFlags & (kModeDroppod | kModeDroppodQueue |
                                                kModeRespawnSelect | kModeRespawnWait)) == 0);
    }
}

// The range and the map are checked first because the index operator below creates the zone's
// entry on first use. Callers can edit the list through the pointer; the change is drawn at the
// next RefreshIconLayers, if the zone is the player's.
std::vector<MapIconItem>* OverheadMapUI::GetIconLayer(int32_t zone, int32_t layer) {
    if (zone < 0 || layer < 0 || layer >= kIconLayerCount ||
        GetZoneMap(static_cast<uint32_t>(zone)) == nullptr) {
        return nullptr;
    }
    return &mIconLayers[static_cast<uint32_t>(zone)][static_cast<size_t>(layer)];
}

void OverheadMapUI::RefreshIconLayers() {
    RefreshDrawnIcons(PlayerZone());
}

// The session changes its records in place and says nothing; the drawn
// images are rebuilt whenever a layer's records differ from what was drawn.
void OverheadMapUI::RefreshDrawnIcons(uint32_t zone) {
    // Compares positions and scales exactly, so the smallest move counts as a change. Order counts
    // too: the same records in another order are redrawn.
    auto same = [](const std::vector<MapIconItem>& a, const std::vector<MapIconItem>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].id != b[i].id || a[i].x != b[i].x || a[i].y != b[i].y ||
                a[i].scale != b[i].scale || a[i].colour != b[i].colour ||
                a[i].highlighted != b[i].highlighted) {
                return false;
            }
        }
        return true;
    };
    // Stands for a zone without records. It is static so that wanted can refer to it without a
    // copy, and being empty it makes the loop clear what was drawn.
    static const std::vector<MapIconItem> kNone;
    auto records = mIconLayers.find(zone);
    for (int32_t n = 0; n < kIconLayerCount; ++n) {
        const std::vector<MapIconItem>& wanted =
            records != mIconLayers.end() ? records->second[static_cast<size_t>(n)] : kNone;
        // Equal records are skipped if the zone is the same too. After a zone change the images
        // belong to the old zone's map, so the layers are rebuilt even where both lists match.
        if (zone == mDrawnIconZone && same(wanted, mDrawnIcons[n])) {
            continue;
        }
        // Clears the layer drawn last time, which after a zone change lies on another map. If the
        // zone is unchanged, this is the same sublayer as the one below and the second clearing
        // finds it empty.
        if (UIOverlayLayer* old = GetEquipmentSublayer(mDrawnIconZone, n)) {
            old->DestroyChildren();
        }
        UIOverlayLayer* layer = GetEquipmentSublayer(zone, n);
        if (layer != nullptr) {
            layer->DestroyChildren();
            for (const MapIconItem& item : wanted) {
                auto* image = new UIOverlayImage(layer, true);  // owned by the sublayer
                image->SetPosition({item.x, item.y});
                // The style is set before FitToStyle, which works from it, and the scale comes
                // after the fit so that fitting does not see a scaled image.
                image->mStyle = GetMapImage(FILE_LOCAL::kEquipmentImages[n]);
                image->FitToStyle();
                image->SetScale(item.scale);
                // Bounds whose two ends are equal on both axes, such as four zeros, count as not
                // given and leave the size from style and scale. A difference on one axis is
                // enough to apply them.
                if (item.bounds[0] != item.bounds[1] || item.bounds[2] != item.bounds[3]) {
                    image->SetWorldExtent(item.bounds[0], item.bounds[1], item.bounds[2],
                                          item.bounds[3]);
                }
                // The records keep 0xAABBGGRR; the overlay draws 0xAARRGGBB.
                image->SetColor(SwapRedBlue(item.colour), false);
                image->SetHighlighted(item.highlighted);
            }
        }
        // Kept as a copy, because the records change in place and a reference would compare equal
        // to itself. It is stored even when the sublayer is missing.
        mDrawnIcons[n] = wanted;
    }
    // Set after the loop, as the loop needs the former zone to find the images to destroy.
    mDrawnIconZone = zone;
}
