// The capture-flag and Zure-module icons of the zone map.
#include "knclient/map/ClientCaptureFlagInfo.h"
#include "knclient/map/ClientZureModuleInfo.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"

// Gives capture flags and Zure modules their zone-map icons. Each constructor copies the shared
// record, looks up its zone's layer and, if there is one, builds an animated image and attaches
// it; without a map or layer the record simply has no icon. The record keeps the pointer and
// deletes the image in DestroyIcon, which the destructor also uses.
ClientCaptureFlagInfo::ClientCaptureFlagInfo(const ZoneCaptureFlagInfo& source)
    : ZoneCaptureFlagInfo(source) {
    MapLayerSource* map = MapLayerSource::Get();
    UIOverlayLayer* layer =
        map != nullptr ? map->GetLayer(GetZone(), MapLayer::kCaptureFlag) : nullptr;
    if (layer == nullptr) {
        return;
    }
    mIcon = new UIOverlayImage(nullptr, true);
    // A layer was found, so map cannot be null here.
    mIcon->mStyle = map->GetMiscImage(GetMarker() ? "MonolithUnit" : "CaptureFlag");
    mIcon->mDropShadow = true;
    const UIOverlayFlashColor::Keyframe colors[3] = {
        {0, 0xFF000000u}, {500, 0xFFFFFF00u}, {500, 0xFF000000u}};
    mIcon->SetColorFlash(colors, 3, 0, false);
    const UIOverlayFlashScale::Keyframe scales[3] = {{0, 1.0f}, {500, 1.5f}, {500, 1.0f}};
    mIcon->SetScaleFlash(scales, 3, 0);
    mIcon->SetPosition({GetX(), GetY()});
    mIcon->SetWorldExtent(-10.0f, 10.0f, -10.0f, 10.0f);
    mIcon->SetPixelExtent(-8.0f, 8.0f, -8.0f, 8.0f);
    // The image is created without a parent and joins the layer only once its style, position and
    // extents are set.
    mIcon->SetParent(layer);
}

ClientCaptureFlagInfo::~ClientCaptureFlagInfo() {
    DestroyIcon();
}

void ClientCaptureFlagInfo::DestroyIcon() {
    delete mIcon;
    // Cleared so that a second call, such as the destructor's after the map has dropped its
    // overlays, deletes null and does nothing.
    mIcon = nullptr;
}

ClientZureModuleInfo::ClientZureModuleInfo(const ZoneZureModuleInfo& source, int32_t playerEmpire)
    : ZoneZureModuleInfo(source) {
    MapLayerSource* map = MapLayerSource::Get();
    UIOverlayLayer* layer =
        map != nullptr ? map->GetLayer(GetZone(), MapLayer::kZureModule) : nullptr;
    // A module that is empire-limited but not zone-limited gets no icon; the other three
    // combinations do.
    if (layer == nullptr || (IsEmpireLimited() && !IsZoneLimited())) {
        return;
    }
    mIcon = new UIOverlayImage(nullptr, true);
    mIcon->mStyle = map->GetMiscImage("ZureModule");
    mIcon->mDropShadow = true;
    // Forces the alpha byte to full, so a type colour of 0x00123456 becomes 0xFF123456.
    const uint32_t typeColor = ZureModuleTypeColor(GetModuleType()) | 0xFF000000u;
    // Green for the player's own empire, black for empire 3, red for the rest. The own-empire test
    // comes first and wins if both match. The colour is fixed at construction from the
    // playerEmpire passed in.
    const uint32_t empireColor = GetEmpire() == playerEmpire ? 0xFF00FF00u
                                 : GetEmpire() == 3          ? 0xFF000000u
                                                             : 0xFFFF0000u;
    mIcon->SetColorBlink(typeColor, 500, empireColor, 100, 0, false);
    const UIOverlayFlashScale::Keyframe scale[1] = {{600, 1.5f}};
    mIcon->SetScaleFlash(scale, 1, 0);
    mIcon->SetPosition({GetX(), GetY()});
    mIcon->SetWorldExtent(-4.0f, 4.0f, -4.0f, 4.0f);
    mIcon->SetPixelExtent(-3.0f, 3.0f, -3.0f, 3.0f);
    mIcon->SetParent(layer);
}

ClientZureModuleInfo::~ClientZureModuleInfo() {
    DestroyIcon();
}

void ClientZureModuleInfo::DestroyIcon() {
    delete mIcon;
    mIcon = nullptr;
}
