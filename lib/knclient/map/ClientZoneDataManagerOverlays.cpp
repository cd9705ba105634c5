// The client zone data's map overlays: building groups, link lines, hot
// spots and zip lines on the map window's layers.
#include <algorithm>

#include "core/diagnostics/Log.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientBuildingLink.h"
#include "knclient/map/ClientCaptureFlagInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/ClientZureModuleInfo.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/map/ZoneDataHost.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneZureModuleInfo.h"

// Fills, recolours and clears the map layers from the zone data's records. Building and link
// overlays belong to the client records, so the code here walks the lists and calls each record it
// can cast, skipping those where the cast gives null. Hot spots and zip lines have no such record
// object: their images and line points are built here and handed to their layer. Hot spots are
// redrawn when mHotSpotsChanged is set or the caller forces it, while zip lines are loaded with
// the global overlays.
void ClientZoneDataManager::CreateGlobalMapOverlays() {
    for (ZoneBuildingInfo* building : GetBuildingList()) {
        if (auto* client = ClientInfoOf(building)) {
            client->CreateGlobalMapOverlays();
        }
    }
    // A failed load is only logged, so the building overlays made above stay in place.
    if (!LoadZiplineInfo()) {
        klog::Error("ClientZoneDataManager", "CreateGlobalMapOverlays",
                    "Unable to load zipline info");
    }
}

// The refresh calls follow the create calls because they put the current owner, name, ring and
// link colour on overlays that must exist first. A zone without a building or link list skips that
// part.
void ClientZoneDataManager::CreateZoneOverlays(uint32_t zone) {
    if (const OwningVector<ZoneBuildingInfo>* buildings = GetZoneBuildings(zone)) {
        for (ZoneBuildingInfo* building : *buildings) {
            if (auto* client = ClientInfoOf(building)) {
                client->CreateZoneOverlays();
                client->RefreshOwnerDisplay();
                client->RefreshNameLabel();
                client->RefreshWarpgateRing();
            }
        }
    }
    if (const OwningVector<ZoneBuildingLink>* links = GetZoneLinks(zone)) {
        for (ZoneBuildingLink* link : *links) {
            if (auto* client = ClientLinkOf(link)) {
                client->CreateOverlays();
                client->RefreshColor();
            }
        }
    }
}

void ClientZoneDataManager::DestroyZoneOverlays(uint32_t zone) {
    if (const OwningVector<ZoneBuildingInfo>* buildings = GetZoneBuildings(zone)) {
        for (ZoneBuildingInfo* building : *buildings) {
            if (auto* client = ClientInfoOf(building)) {
                client->DestroyZoneOverlays();
            }
        }
    }
    if (const OwningVector<ZoneBuildingLink>* links = GetZoneLinks(zone)) {
        for (ZoneBuildingLink* link : *links) {
            if (auto* client = ClientLinkOf(link)) {
                client->DestroyOverlays();
            }
        }
    }
}

// Works from the full lists instead of one zone, so it also covers zones whose overlays were never
// made one by one. The records themselves survive; only what they show on the map goes.
void ClientZoneDataManager::DestroyMapOverlays() {
    for (ZoneBuildingInfo* building : GetBuildingList()) {
        if (auto* client = ClientInfoOf(building)) {
            client->DestroyAllOverlays();
        }
    }
    for (ZoneBuildingLink* link : GetBuildingLinkList()) {
        if (auto* client = ClientLinkOf(link)) {
            client->DestroyOverlays();
        }
    }
    for (const ZoneDataRecord* record : GetZoneList()) {
        // The zone record holds flags and modules by their shared base types, so a cast finds
        // those that own an icon. DestroyIcon nulls the pointer, which lets the record's
        // destructor call it again later without a double delete.
        for (ZoneCaptureFlagInfo* flag : record->captureFlags) {
            if (auto* client = dynamic_cast<ClientCaptureFlagInfo*>(flag)) {
                client->DestroyIcon();
            }
        }
        for (ZoneZureModuleInfo* module : record->zureModules) {
            if (auto* client = dynamic_cast<ClientZureModuleInfo*>(module)) {
                client->DestroyIcon();
            }
        }
    }
    if (MapLayerSource* map = MapLayerSource::Get()) {
        // Hot-spot images are owned by their layer, not by HotSpotInfo, so they are cleared
        // through the layer. The hot-spot data stays, and RebuildHotSpotOverlays can draw it
        // again, with force if nothing has changed since.
        for (const HotSpotInfo* info : mHotSpotInfos) {
            if (UIOverlayLayer* layer = map->GetLayer(info->zone, MapLayer::kHotspot)) {
                layer->DestroyChildren();
            }
        }
    }
}

void ClientZoneDataManager::RefreshAllBuildingTexts() {
    for (ZoneBuildingInfo* building : GetBuildingList()) {
        if (auto* client = ClientInfoOf(building)) {
            client->RefreshOwnerDisplay();
            client->RefreshNameLabel();
            client->RefreshWarpgateRing();
        }
    }
}

void ClientZoneDataManager::RefreshAllLinkColors() {
    for (ZoneBuildingLink* link : GetBuildingLinkList()) {
        if (auto* client = ClientLinkOf(link)) {
            client->RefreshColor();
        }
    }
}

void ClientZoneDataManager::RefreshBuildingLinks(const ClientBuildingInfo& building,
                                                 bool recolour) {
    std::vector<ZoneBuildingLink*> links;
    if (!FindBuildingLinks(building.GetZone(), building.GetGuid(), links)) {
        return;
    }
    for (ZoneBuildingLink* link : links) {
        auto* client = ClientLinkOf(link);
        if (client == nullptr) {
            continue;
        }
        // The dome flag is passed on even when recolour is false, and it is set before
        // RefreshColor runs.
        if (building.IsCtfBuilding()) {
            client->SetDomeFlag(building.HasDome());
        }
        if (!recolour) {
            continue;
        }
        client->RefreshColor();
        // A far zone of 0 means the link has no far end in another zone, so only its own colour is
        // refreshed.
        if (link->farZone == 0) {
            continue;
        }
        // The links at the far building are separate records with their own lines, so they are
        // recoloured too. They get no dome flag, since that describes the near building.
        std::vector<ZoneBuildingLink*> farLinks;
        if (FindBuildingLinks(link->farZone, link->farGuid, farLinks)) {
            for (ZoneBuildingLink* far : farLinks) {
                if (auto* farClient = ClientLinkOf(far)) {
                    farClient->RefreshColor();
                }
            }
        }
    }
}

void ClientZoneDataManager::RebuildHotSpotOverlays(bool force) {
    if (!mHotSpotsChanged && !force) {
        return;
    }
    mHotSpotsChanged = false;
    // Sorts a copy of the pointers, leaving the order of mHotSpotInfos alone. Lower updateValue
    // comes first, and equal values keep their list order.
    std::vector<HotSpotInfo*> order = mHotSpotInfos;
    std::stable_sort(order.begin(), order.end(), [](const HotSpotInfo* a, const HotSpotInfo* b) {
        return a->updateValue < b->updateValue;
    });
    MapLayerSource* map = MapLayerSource::Get();
    if (map == nullptr) {
        return;
    }
    for (const HotSpotInfo* info : order) {
        UIOverlayLayer* layer = map->GetLayer(info->zone, MapLayer::kHotspot);
        if (layer == nullptr) {
            continue;
        }
        // Old images go before new ones are added; otherwise each rebuild would stack another set
        // on the layer.
        layer->DestroyChildren();
        // Without the image the layer stays cleared.
        const UIImageStyle* style = map->GetMiscImage("Hotspot");
        if (style == nullptr) {
            continue;
        }
        for (const auto& spot : info->hotSpots) {
            // Half the image's width in world units, growing linearly with strength: 0 gives 5,
            // 0.5 gives 27.5 and 1 gives 50.
            const float extent = 5.0f + 45.0f * spot->strength;
            // Two images per spot at the same place: the first fades from half-transparent yellow
            // to fully transparent red while growing to 3.5 times its size, the second is given
            // only the first keyframe, so it has a single colour and scale 1.
            for (const bool pulsing : {true, false}) {
                auto* image = new UIOverlayImage(layer, true);  // owned by the layer
                image->SetPosition({spot->x, spot->y});
                image->mStyle = style;
                image->SetWorldExtent(-extent, extent, -extent, extent);
                image->SetPixelExtent(-8.0f, 8.0f, -8.0f, 8.0f);
                image->mDropShadow = pulsing;
                const UIOverlayFlashColor::Keyframe colors[2] = {{0, 0x80FFFF00u},
                                                                 {1200, 0x00FF0000u}};
                const UIOverlayFlashScale::Keyframe scales[2] = {{0, 1.0f}, {1200, 3.5f}};
                image->SetColorFlash(colors, pulsing ? 2 : 1, 0, false);
                image->SetScaleFlash(scales, pulsing ? 2 : 1, 0);
            }
        }
    }
}

// Only cavern zones are loaded. The first failure ends the loop, so later caverns are not tried,
// while lines already added for earlier ones remain.
bool ClientZoneDataManager::LoadZiplineInfo() {
    for (int32_t zone : GetZoneNumberList()) {
        if (!IsCavernZone(zone)) {
            continue;
        }
        if (!LoadZoneZiplineInfo(static_cast<uint32_t>(zone))) {
            klog::Error("ClientZoneDataManager", "LoadZiplineInfo",
                        "Couldn't load zipline info for zone '%u'", static_cast<uint32_t>(zone));
            return false;
        }
    }
    return true;
}

// A missing map or sublayer is a failure, but a missing host is not: there are then no paths to
// read, and the result is true with nothing drawn.
bool ClientZoneDataManager::LoadZoneZiplineInfo(uint32_t zone) {
    MapLayerSource* map = MapLayerSource::Get();
    UIOverlayLayer* layer =
        map != nullptr ? map->GetSublayer(zone, MapLayer::kZipline, "zipline_line") : nullptr;
    if (layer == nullptr) {
        return false;
    }
    const engine3d::E3DHandle material = overlayquads::LocateMaterial(InternName("ui_null"));
    if (mHost == nullptr) {
        return true;
    }
    for (const ZoneDataHost::ZiplinePath& path :
         mHost->LoadZiplinePaths(GetZoneMapName(static_cast<int32_t>(zone)))) {
        // Skipped because front() and back() below need at least one point.
        if (path.empty()) {
            continue;
        }
        const int32_t start = FindNearestZiplineBuilding(path.front().data(), zone);
        const int32_t end = FindNearestZiplineBuilding(path.back().data(), zone);
        // Packs both end buildings into one key, start in the high half and end in the low: 3 and
        // 7 give 0x00030007. An end of -1 (no building near) is masked to 0xFFFF; unmasked, its
        // sign bits would overwrite the start.
        const uint32_t key =
            (static_cast<uint32_t>(start) << 16) | (static_cast<uint32_t>(end) & 0xFFFFu);
        // The path is laid down twice: first a wide line of 2.0 in black with key 0, then a cable
        // of 0.5 in the zip-line colour that carries the key.
        for (const bool cable : {false, true}) {
            for (size_t i = 0; i < path.size(); ++i) {
                auto* point = new UIOverlayLinePoint(layer, true);  // owned by the layer
                point->mPosition = {path[i][0], path[i][1]};
                point->mMaterial = material;
                // All paths share one layer, so the first point of each run marks a new line;
                // without it the runs would be joined.
                point->mLineStart = i == 0;
                point->mWorldWidth = cable ? 0.5f : 2.0f;
                point->mKey = cable ? key : 0;
                point->SetColor(cable ? kZiplineColor : 0xD0000000u);
            }
        }
    }
    return true;
}
