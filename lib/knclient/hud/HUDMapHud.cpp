// The game session's overhead-map rows, answered by the HUD's map window.
#include "knclient/hud/HUDMapHud.h"

#include "core/text/TextConversion.h"
#include "knclient/game/parts/KorvaneGameWarp.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/registry/GameObject.h"

bool HUDMapHud::IsOverheadMapOpen() {
    return mHud.IsOverheadMapOpen();
}

// With a UI module the toggle goes through it, along with force. The fallback flips the HUD's map
// directly and has no use for force.
void HUDMapHud::ToggleOverheadMap(bool force) {
    if (KorvaneUI* ui = mHud.Context().ui) {
        (void)ui->ToggleOverheadMap(force);
    } else if (mHud.IsOverheadMapOpen()) {
        mHud.HideOverheadMap();
    } else {
        mHud.ShowOverheadMap();
    }
}

void HUDMapHud::RecenterOverheadMap(int32_t zone) {
    // The sign is tested before the cast: a zone of -1 would otherwise reach the map as
    // 4294967295.
    if (OverheadMapUI* map = mHud.GetOverheadMap(); map != nullptr && zone >= 0) {
        map->Recenter(static_cast<uint32_t>(zone));
    }
}

void HUDMapHud::ToggleMapWindowSecondary() {
    // The radar's second display is its glow ring of squad experience (the
    // key's "@GA_ToggleSquadExperienceRadarGlowRing").
    if (auto* radar = mHud.GetWindowAs<Radar>(HUDRole::kRadar)) {
        // Flips the ring from the radar's own current state, so no second copy of the setting is
        // kept here.
        radar->SetSquadRing(!radar->IsSquadRingShown());
    }
}

// Without a map the result is false and zone and position are not written, so callers should read
// them only on true.
bool HUDMapHud::GetDropPodTarget(int32_t& zone, Vector3d& position) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    return map != nullptr && map->GetDropPodTarget(zone, position);
}

void HUDMapHud::ShowRespawnDisplay(const Vector3d& position, uint32_t valueB, uint32_t delay) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->ShowRespawnDisplay(position, valueB, delay);
    }
}

void HUDMapHud::ShowRespawnChoice(uint32_t valueA, uint32_t delay) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->ShowRespawnChoice(valueA, delay);
    }
}

void HUDMapHud::LeaveRespawnMode() {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->LeaveRespawnMode();
    }
}

// Hands on the map's own pointer rather than a copy of the list; null without a map, so the caller
// must check it.
std::vector<MapIconItem>* HUDMapHud::GetMapLayer(int32_t zone, int32_t layer) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    return map != nullptr ? map->GetIconLayer(zone, layer) : nullptr;
}

void HUDMapHud::OnUnknownObjectAttribute(uint16_t guid, uint32_t attribute, uint32_t value) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->OnUnknownObjectAttribute(guid, attribute, value);
    }
}

void HUDMapHud::RefreshBindMarks() {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->RefreshBindMarks();
    }
}

void HUDMapHud::OnDropPodError(uint32_t type) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->OnDropPodError(type);
    }
}

bool HUDMapHud::IsWarpQueueOpen() {
    return mHud.IsWarpQueueActive();
}

// Each byte of the key becomes one UTF-16 unit with no decoding, which fits plain ASCII keys but
// not UTF-8 text.
void HUDMapHud::UpdateWarpQueue(const std::string& zoneKey, uint32_t valueA, uint32_t valueB) {
    // The zone's label is a string-table key: the dialog's text localizes it.
    mHud.ShowWarpQueue(std::u16string(zoneKey.begin(), zoneKey.end()), static_cast<int32_t>(valueA),
                       static_cast<int32_t>(valueB));
}

void HUDMapHud::CloseWarpQueue() {
    mHud.HideWarpQueue();
}

bool HUDMapHud::HasWarpDestinationWindow() {
    return mHud.GetOverheadMap() != nullptr;
}

bool HUDMapHud::OpenWarpDestinationWindow(GameObject& warpgate) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    // Refuses while a warp-gate choice is already running. The test precedes the gate assignment,
    // so a refused call leaves the gate of the running choice in place.
    if (map == nullptr || (map->GetModeFlags() & OverheadMapUI::kModeWarpgate) != 0) {
        return false;
    }
    // The gate the chosen destination is asked of.
    if (SessionFace* game = mHud.Session()) {
        game->Warp().SetNearbyWarpgate(&warpgate);
    }
    // Entered after the gate is set, so the session already knows the gate when the player can
    // choose a destination.
    map->EnterWarpgateMode();
    return true;
}

void HUDMapHud::OpenDropPodMap() {
    OverheadMapUI* map = mHud.GetOverheadMap();
    if (map == nullptr) {
        return;
    }
    // ToggleOverheadMap would close a map that is already open, so it is called only for a closed
    // one. The drop pod mode is entered last, with the map already asked to open.
    if (!mHud.IsOverheadMapOpen()) {
        ToggleOverheadMap(true);
    }
    map->EnterDropPodMode();
}

bool HUDMapHud::HasOverheadMapWindow() {
    return mHud.GetOverheadMap() != nullptr;
}

// Only tests that the lookup finds an icon; the pointer itself stays inside.
bool HUDMapHud::HasMapIcon(int32_t icon) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    return map != nullptr && map->GetUplinkIcon(icon) != nullptr;
}

bool HUDMapHud::HasMapAreaImage() {
    OverheadMapUI* map = mHud.GetOverheadMap();
    return map != nullptr && map->GetUplinkAreaImage() != nullptr;
}

// Like HasMapIcon, reduces a lookup to yes or no. A missing map gives the same false as a missing
// overlay.
bool HUDMapHud::FindMapOverlay(uint32_t markerId, bool flag) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    return map != nullptr && map->FindCommandOverlay(markerId, flag) != nullptr;
}

void HUDMapHud::AddMapOverlayImage(const MapOverlayImage& image) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        (void)map->AddCommandMarker(image);
    }
}

void HUDMapHud::ClearMapOverlay(uint32_t markerId) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->ClearCommandOverlay(markerId);
    }
}

uint32_t HUDMapHud::GetMapModeByte() {
    OverheadMapUI* map = mHud.GetOverheadMap();
    // Keeps the low eight mode bits: flags of 0x1A3 come back as 0xA3. Zero can mean either no map
    // or no low bit set.
    return map != nullptr ? map->GetModeFlags() & 0xFFu : 0;
}

bool HUDMapHud::IsMapLayerOn(int32_t set, int32_t bit) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    // The map takes a yes or no for the respawn set: set 0 gives true, and every other number
    // falls to the plain set. SetMapLayerOn maps it the same way, so both address the same switch.
    return map != nullptr && map->IsLayerOptionSetIn(bit, set == 0);
}

// Only switches a layer on; there is no argument for turning one off.
void HUDMapHud::SetMapLayerOn(int32_t set, int32_t bit) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->SetLayerOptionIn(bit, set == 0);
    }
}

void HUDMapHud::RefreshMapLayers() {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->RefreshLayers();
    }
}

void HUDMapHud::SetMapWindowPersistent(bool on) {
    if (OverheadMapUI* map = mHud.GetOverheadMap()) {
        map->SetPersistent(on);
    }
}
