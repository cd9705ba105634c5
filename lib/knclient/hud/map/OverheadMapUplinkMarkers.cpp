// The command uplink's markers on the overhead map: timed icons and area
// images under one overlay per marker identifier in the player's zone's
// "top_command" layer, and the two uplink layer options the server
// switches on.
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include <vector>

#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {
namespace FILE_LOCAL {

// The image-table entry the area markers use ("CircleImage").
constexpr int32_t kAreaImage = 29;
// The sublayers of "top_command": friendly markers, and the revealed
// enemies that the flagged events place.
constexpr int32_t kFriendlySublayer = 0;
constexpr int32_t kEnemySublayer = 1;

// An icon byte names an image-table entry; its sign only marks a
// highlighted icon.
int32_t IconIndex(int32_t icon) {
    return icon < 0 ? -icon : icon;
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t OverheadMapUplinkMarkers::GetCommandZone() const {
    const uint32_t zone = OverheadMapUI::PlayerZone();
    return zone != 0 ? zone : mMapUi.GetSelectedZone();
}

const UIImageStyle* OverheadMapUplinkMarkers::GetUplinkIcon(int32_t icon) const {
    return mMapUi.GetMapImage(FILE_LOCAL::IconIndex(icon));
}

const UIImageStyle* OverheadMapUplinkMarkers::GetUplinkAreaImage() const {
    return mMapUi.GetMapImage(FILE_LOCAL::kAreaImage);
}

UIOverlayObject* OverheadMapUplinkMarkers::FindCommandOverlay(uint32_t markerId, bool enemy) {
    const uint32_t zone = GetCommandZone();
    UIOverlayLayer* layer = mMapUi.GetCommandSublayer(
        zone, enemy ? FILE_LOCAL::kEnemySublayer : FILE_LOCAL::kFriendlySublayer);
    if (layer == nullptr) {
        return nullptr;
    }
    UIOverlayObject* overlay = layer->FindChildByKey(markerId);
    if (overlay == nullptr) {
        overlay = new UIOverlayObject(layer, false);  // owned by the sublayer
        overlay->mKey = markerId;
    }
    mFoundId = markerId;
    mFoundEnemy = enemy;
    mFound = true;
    return overlay;
}

UIOverlayObject* OverheadMapUplinkMarkers::GetCommandOverlay(uint32_t markerId) const {
    // The kind the last look-up found serves the images that follow it.
    const bool first = mFound && mFoundId == markerId
                           ? mFoundEnemy
                           : false;
    for (const bool enemy : {first, !first}) {
        UIOverlayLayer* layer = mMapUi.GetCommandSublayer(
            GetCommandZone(), enemy ? FILE_LOCAL::kEnemySublayer : FILE_LOCAL::kFriendlySublayer);
        if (UIOverlayObject* overlay =
                layer != nullptr ? layer->FindChildByKey(markerId) : nullptr) {
            return overlay;
        }
    }
    return nullptr;
}

UIOverlayImage* OverheadMapUplinkMarkers::AddCommandMarker(const MapOverlayImage& marker) {
    UIOverlayObject* overlay = GetCommandOverlay(marker.markerId);
    const UIImageStyle* style = marker.area ? GetUplinkAreaImage() : GetUplinkIcon(marker.icon);
    if (overlay == nullptr || style == nullptr || marker.lifetime <= 0) {
        return nullptr;
    }
    auto* image = new UIOverlayImage(overlay, false);  // owned by the overlay
    image->SetPosition({marker.x, marker.y});
    image->mStyle = style;
    if (marker.area) {
        image->SetWorldExtent(-marker.radius, marker.radius, -marker.radius, marker.radius);
    } else {
        image->FitToStyle();
    }
    // The image carries the opacity; the two animations are its modifiers:
    // the marker's colour fading out over its life, and a slow pulse.
    float opacity = marker.opacity < 0.0f ? 0.0f : (marker.opacity > 1.0f ? 1.0f : marker.opacity);
    const auto alpha = static_cast<uint32_t>(opacity * 255.0f);
    image->SetColor((alpha << 24) | 0x00FFFFFFu, false);
    for (const MapFlashAnimation& flash : marker.flashes) {
        if (flash.keys.empty()) {
            continue;
        }
        UIOverlayFlashColor colour(flash.keys.front().colour);
        std::vector<UIOverlayFlashColor::Keyframe> keys;
        keys.reserve(flash.keys.size());
        for (const MapFlashKey& key : flash.keys) {
            keys.push_back({key.time, key.colour});
        }
        colour.SetFlash(keys, flash.option);
        colour.SetStartBack(flash.startBack);
        image->AddColorModifier(&colour, false);
    }
    image->SetLifetime(marker.lifetime);
    return image;
}

void OverheadMapUplinkMarkers::ClearCommandOverlay(uint32_t markerId) {
    if (UIOverlayObject* overlay = GetCommandOverlay(markerId)) {
        overlay->DestroyChildren();
    }
}
