/*
 * Handles a click on a respawn marker and the switch between three map editing modes. A left
 * button release on the map picks a marker, its mKey leads to the marker's data, CheckRespawnZone
 * decides whether the zone can be entered, and RequestRespawn is called if so. The editing modes
 * are bits in mModeFlags that exclude each other, and their setters also keep the mode text in
 * step.
 */
#include "core/FileLocal.h"

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

UIFloatPoint MousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

}  // namespace FILE_LOCAL
}  // namespace

// True means the click hit a respawn marker, even when its data is gone or the zone is refused, so
// the caller can tell it from a click on empty map.
bool OverheadMapUI::HandleRespawnClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView)) {
        return false;
    }
    const uint32_t playerZone = PlayerZone();
    UIOverlayLayer* layer = GetLayer(playerZone, static_cast<int32_t>(MapLayer::kRespawn));
    UIOverlayObject* picked =
        layer != nullptr ? layer->PickAt(FILE_LOCAL::MousePoint(), true, nullptr) : nullptr;
    if (picked == nullptr || picked->mName != InternName("RespawnOverlayObject")) {
        return false;
    }
    const RespawnMarkerData* data = FindRespawnMarkerData(picked->mKey);
    if (data == nullptr) {
        return true;
    }
    if (!CheckRespawnZone(data->zone, false)) {
        return true;
    }
    RequestRespawn(data->kind, data->value, data->zone);
    return true;
}

// The player's own zone passes without a check, as does any zone while there is no zone manager. A
// refusal prints its reason to chat. A zone full for the player's empire is refused when
// countEmpireFull is set; the respawn click passes false.
bool OverheadMapUI::CheckRespawnZone(uint32_t zone, bool countEmpireFull) {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (zone == PlayerZone() || zones == nullptr) {
        return true;
    }
    SessionFace* game = HUDSession();
    const int32_t empire = game != nullptr ? game->GetPlayerEmpire() : mFallbackEmpire;
    // These start as not full because the call's return value is ignored.
    int32_t holding = 0;
    bool active = false;
    bool zoneFull = false;
    bool empireFull = false;
    int32_t freePlaces = 0;
    (void)zones->GetZonePopulationStatus(zone, empire, holding, active, zoneFull, empireFull,
                                         freePlaces);
    // An empire-less player also counts empire-locked zones as locked; a
    // lock wins over a full zone.
    if (zones->GetZoneLock(zone) || (zones->GetZoneLockFlag(zone) && empire == 3)) {
        PrintChatLine("@nozone_locked");
        return false;
    }
    if (zoneFull || (countEmpireFull && empireFull)) {
        PrintChatLine("@nozone_full");
        return false;
    }
    return true;
}

void OverheadMapUI::PrintChatLine(const char* key) {
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->PrintChatLine(key);
    }
}

void OverheadMapUI::SetCommandEditModeText(const char* key) {
    if (mCommanderEditModeText != nullptr) {
        mCommanderEditModeText->SetText(Localize(key != nullptr ? key : "@CommandEditMode_None"));
    }
}

void OverheadMapUI::SetEditWaypoints(bool on) {
    if (on) {
        // Setting one editing mode drops the other two in the same assignment, so at most one of
        // the three is on afterwards.
        mModeFlags = (mModeFlags | kModeWaypoints) & ~(kModeExpWaypoints | kModeSquadSelect);
        SetCommandEditModeText("@CommandEditMode_EditWaypoints");
    } else {
        // Clears this mode's bit alone but resets the text to none, so when changing modes switch
        // the old one off before the new one on.
        mModeFlags &= ~kModeWaypoints;
        SetCommandEditModeText(nullptr);
    }
}

void OverheadMapUI::SetEditSquadXPWaypoints(bool on) {
    if (on) {
        mModeFlags = (mModeFlags | kModeExpWaypoints) & ~(kModeWaypoints | kModeSquadSelect);
        SetCommandEditModeText("@CommandEditMode_EditSquadEXPWaypoints");
    } else {
        mModeFlags &= ~kModeExpWaypoints;
        SetCommandEditModeText(nullptr);
    }
}

void OverheadMapUI::SetSquadSelect(bool on) {
    if (on) {
        mModeFlags = (mModeFlags | kModeSquadSelect) & ~(kModeWaypoints | kModeExpWaypoints);
        SetCommandEditModeText("@CommandEditMode_SquadSelect");
    } else {
        mModeFlags &= ~kModeSquadSelect;
        SetCommandEditModeText(nullptr);
    }
}
