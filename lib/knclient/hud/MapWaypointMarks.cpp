/*
 * Ties named marks to a zone's waypoint layer while holding the only owning pointers in a map
 * keyed by name. Adding a mark builds and styles an image on the layer, then stores it; dropping
 * the map entry destroys the image, which unlinks itself.
 */
#include "knclient/hud/MapWaypointMarks.h"

#include "knclient/hud/OverheadMapUI.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {
namespace FILE_LOCAL {

// The waypoint's picture among the map's images.
constexpr const char* kMarkImage = "DiamondImage";
constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace FILE_LOCAL
}  // namespace

MapWaypointMarks::MapWaypointMarks() = default;

MapWaypointMarks::~MapWaypointMarks() = default;

bool MapWaypointMarks::Add(OverheadMapUI* map, uint32_t zone, StringRef name, float x, float y,
                           uint32_t colour) {
    // The old mark goes first, so a call that finds no layer still leaves the name without a mark.
    Remove(name);
    UIOverlayLayer* layer = map != nullptr ? map->GetLayer(zone, MapLayer::kWaypoint) : nullptr;
    if (layer == nullptr) {
        return false;
    }
    auto mark = std::make_unique<UIOverlayClampedImage>(layer, true);
    mark->mName = name;
    mark->mStyle = map->GetImage(MapImagePage::kMisc, FILE_LOCAL::kMarkImage);
    mark->FitToStyle();
    mark->SetPosition({x, y});
    // The caller's top byte is replaced by FF: 0x12FF8800 becomes 0xFFFF8800.
    mark->SetColor(FILE_LOCAL::kOpaque | (colour & 0x00FFFFFFu), false);
    mark->mClampMode = UIOverlayClampedImage::kBoxAlongRay;
    mark->mMargin = kMargin;
    mMarks[name] = std::move(mark);
    return true;
}

void MapWaypointMarks::Remove(StringRef name) {
    // Its destructor takes it off the layer when it is still on one.
    mMarks.erase(name);
}

void MapWaypointMarks::Clear() {
    mMarks.clear();
}

UIOverlayClampedImage* MapWaypointMarks::Find(StringRef name) const {
    auto found = mMarks.find(name);
    return found != mMarks.end() ? found->second.get() : nullptr;
}
