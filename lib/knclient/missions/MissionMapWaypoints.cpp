/*
 * Puts a flashing icon on a zone's map for a mission waypoint and takes it off again. Add builds
 * the icon, hands it to the waypoint layer and records the zone under the key. Find goes from key
 * to zone to layer to the child of that name, and Remove and Clear work through it. No marker
 * pointer is kept, so the name given in Add must stay equal to the key.
 */
#include "knclient/missions/MissionMapWaypoints.h"

#include <vector>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

bool MissionMapWaypoints::Add(OverheadMapUI* map, int32_t zone, StringRef key,
                              const Vector3d& position, uint32_t colour) {
    // Runs before the layer is looked up, so a call that returns false has still removed the key's
    // earlier marker and entry.
    Remove(map, key);
    UIOverlayLayer* layer = map != nullptr && zone > 0
                                ? map->GetLayer(static_cast<uint32_t>(zone), kWaypointLayer)
                                : nullptr;
    if (layer == nullptr) {
        return false;
    }
    auto* marker = new UIOverlayClampedImage(nullptr, false);  // owned by the layer below
    marker->mName = key;
    const UIOverlayFlashColor::Keyframe flash[2] = {{kFlashMilliseconds, 0xFFFFFFFFu},
                                                    {kFlashMilliseconds, colour}};
    marker->SetColorFlash(flash, 2, 0, false);
    marker->mClampMode = UIOverlayClampedImage::kBoxAlongRay;
    marker->mMargin = kEdgeMargin;
    const float world[2] = {position.x, position.y};
    float point[2] = {position.x, position.y};
    map->WorldToMapPoint(world, point);
    marker->SetPosition({point[0], point[1]});
    marker->mStyle = map->GetMapImage(kWaypointImage);
    marker->FitToStyle();
    // The icon's foot stands on the point: its vertical extent runs from
    // two pixels below it to its height above.
    const float height =
        marker->mPixelExtent[UIOverlayImage::kTop] - marker->mPixelExtent[UIOverlayImage::kBottom];
    marker->SetPixelExtent(marker->mPixelExtent[UIOverlayImage::kLeft],
                           marker->mPixelExtent[UIOverlayImage::kRight], height - 2.0f, -2.0f);
    marker->SetParent(layer);
    // Recorded only once the marker has its parent, and only for a zone above 0, so the cast to
    // unsigned in Find suits each entry.
    mZones[key] = zone;
    return true;
}

UIOverlayClampedImage* MissionMapWaypoints::Find(OverheadMapUI* map, StringRef key) const {
    auto it = mZones.find(key);
    UIOverlayLayer* layer = it != mZones.end() && map != nullptr
                                ? map->GetLayer(static_cast<uint32_t>(it->second), kWaypointLayer)
                                : nullptr;
    UIOverlayObject* found = layer != nullptr ? layer->FindChildByName(key) : nullptr;
    // A matching name does not prove the type, so the class is tested before the cast.
    return found != nullptr && found->IsA(UIOverlayClampedImage::kClassId)
               ? static_cast<UIOverlayClampedImage*>(found)
               : nullptr;
}

void MissionMapWaypoints::Remove(OverheadMapUI* map, StringRef key) {
    // Its destructor takes it off the layer.
    delete Find(map, key);
    mZones.erase(key);
}

void MissionMapWaypoints::Clear(OverheadMapUI* map) {
    // Remove erases from mZones, which would invalidate the iterator of a loop over the map
    // itself, so the keys are copied first.
    std::vector<StringRef> keys;
    for (const auto& [key, zone] : mZones) {
        keys.push_back(key);
    }
    for (StringRef key : keys) {
        Remove(map, key);
    }
}
