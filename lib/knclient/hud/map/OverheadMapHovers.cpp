// The overhead map's per-frame hover looks: the respawn point and the warp
// gate under the mouse on the continent view.
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include "core/text/StringRef.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

// Without a UI manager the mouse counts as being at (0, 0).
UIFloatPoint HoverMousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

void ClearHoverHighlights(UIOverlayObject* layer) {
    for (UIOverlayObject* child = layer->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        // Clearing the highlight clears the whole subtree's.
        child->SetHighlighted(false);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// A missing or hidden view counts as not hovered. The right and bottom edges lie outside: with
// left 100 and right 300, x 299 is inside and 300 is not.
bool OverheadMapHovers::IsMouseOverMapView() const {
    if (mMapUi.GetMapView() == nullptr || !mMapUi.GetMapView()->IsVisible()) {
        return false;
    }
    const UIFloatPoint mouse = FILE_LOCAL::HoverMousePoint();
    const UIRect rect = mMapUi.GetMapView()->GetWorldRect();
    return mouse.x >= static_cast<float>(rect.left) && mouse.x < static_cast<float>(rect.right) &&
           mouse.y >= static_cast<float>(rect.top) && mouse.y < static_cast<float>(rect.bottom);
}

// Rebuilds the look from nothing on each call: the highlights and mouse-over markers of the last
// call are cleared, and then the marker under the mouse, if there is one, is set again. The mouse
// test comes after the clearing, so leaving the view also removes the look.
UIOverlayObject* OverheadMapHovers::UpdateRespawnHover() {
    if ((mMapUi.GetModeFlags() & OverheadMapUI::kModeRespawnSelect) == 0) {
        return nullptr;
    }
    const uint32_t zone = OverheadMapUI::PlayerZone();
    // In kRespawnSublayers index 1 is respawn_normal and 0 is respawn_mouse_over.
    UIOverlayLayer* normal = mMapUi.GetRespawnSublayer(zone, 1);
    UIOverlayLayer* over = mMapUi.GetRespawnSublayer(zone, 0);
    if (normal == nullptr || over == nullptr) {
        return nullptr;
    }
    FILE_LOCAL::ClearHoverHighlights(normal);
    for (UIOverlayObject* marker = over->GetFirstChild(); marker != nullptr;
         marker = marker->GetNextSibling()) {
        marker->SetVisible(false);
    }
    if (!IsMouseOverMapView()) {
        return nullptr;
    }
    UIOverlayObject* picked = normal->PickAt(FILE_LOCAL::HoverMousePoint(), true, nullptr);
    if (picked == nullptr || picked->mName != InternName("RespawnOverlayObject")) {
        return nullptr;
    }
    picked->SetHighlighted(true);
    picked->HighlightChildren(false, nullptr);
    // The mouse-over sublayer holds its own objects; a shared mKey ties them to the normal marker.
    for (UIOverlayObject* marker = over->GetFirstChild(); marker != nullptr;
         marker = marker->GetNextSibling()) {
        if (marker->mKey == picked->mKey) {
            marker->SetVisible(true);
        }
    }
    return picked;
}

UIOverlayObject* OverheadMapHovers::UpdateWarpgateHover() {
    if ((mMapUi.GetModeFlags() & OverheadMapUI::kModeWarpgate) == 0 ||
        mMapUi.GetSelectedZone() == 0) {
        return nullptr;
    }
    UIOverlayLayer* gates =
        mMapUi.GetLayer(mMapUi.GetSelectedZone(), static_cast<int32_t>(MapLayer::kWarpgate));
    if (gates == nullptr) {
        return nullptr;
    }
    // The direct children here are the structure and selection sublayers, so this relies on
    // SetHighlighted(false) reaching the gates beneath them. As in the respawn hover, it comes
    // before the mouse test so that a gate does not stay lit once the mouse has left.
    FILE_LOCAL::ClearHoverHighlights(gates);
    if (!IsMouseOverMapView()) {
        return nullptr;
    }
    UIOverlayObject* picked = gates->PickAt(FILE_LOCAL::HoverMousePoint(), true, nullptr);
    if (picked == nullptr || picked->mName != InternName("WarpgateOverlayObject")) {
        return nullptr;
    }
    picked->SetHighlighted(true);
    picked->HighlightChildren(false, nullptr);
    return picked;
}
