/*
 * Turns a MapLayer into its layer name and holds the one process-wide MapLayerSource pointer that
 * Install sets and Get returns. GetSublayer builds on the virtual GetLayer and adds the null
 * check.
 */
#include "knclient/map/MapLayerSource.h"

#include "core/FileLocal.h"

#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {
namespace FILE_LOCAL {

MapLayerSource* sSource = nullptr;

// The order must follow MapLayer's values: entry 13, "top_hotspot", belongs to kHotspot.
constexpr const char* kLayerNames[kMapLayerCount] = {
    "top_avatar",          "top_battleplan",    "top_building",
    "top_building_link",   "top_building_text", "top_capture_flag",
    "top_cavern_building", "top_command",       "top_droppod",
    "top_equipment",       "top_geowarp",       "top_grid",
    "top_tactics",         "top_hotspot",       "top_interstellar_bldg",
    "top_orbital",         "top_proximity",     "top_respawn",
    "top_squad",           "top_tower",         "top_tower_text",
    "top_zure_module",     "top_warpgate",      "top_waypoint",
    "top_exp_waypoint",    "top_weather",       "top_zipline",
};

}  // namespace FILE_LOCAL
}  // namespace

const char* MapLayerName(MapLayer layer) {
    const auto index = static_cast<int32_t>(layer);
    // The signed index lets this test catch negative values too.
    return index >= 0 && index < kMapLayerCount ? FILE_LOCAL::kLayerNames[index] : "";
}

UIOverlayLayer* MapLayerSource::GetSublayer(uint32_t zone, MapLayer layer, const char* name) {
    UIOverlayLayer* parent = GetLayer(zone, layer);
    return parent != nullptr ? parent->FindSublayer(InternName(name)) : nullptr;
}

MapLayerSource* MapLayerSource::Get() {
    return FILE_LOCAL::sSource;
}

// Keeps a bare pointer and frees nothing: the installer must pass null before its object dies, or
// Get would return a dangling pointer.
void MapLayerSource::Install(MapLayerSource* source) {
    FILE_LOCAL::sSource = source;
}
