// Warp-gate destination selection (mode bit 7): the map opens on the
// interstellar page, the gates the player's empire may use are marked on
// every continent, and a click on one of them asks the session to warp
// there.  The player's object is drawn translucent meanwhile.
#include "core/FileLocal.h"

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

UIFloatPoint WarpMousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

UIOverlayObject* SelectionSublayer(UIOverlayLayer* gates) {
    return gates != nullptr ? gates->FindChildByName(InternName("warpgate_selection")) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void OverheadMapUI::SetPlayerTranslucent(bool on) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObject* root = player != nullptr ? player->GetRootParent() : nullptr;
    if (ClientGameObject* client = root != nullptr ? game->OwnedClientOf(root) : nullptr) {
        client->SetTranslucent(on);
    }
}

void OverheadMapUI::EnterWarpgateMode() {
    if ((mModeFlags & kModeWarpgate) != 0) {
        return;
    }
    SetPlayerTranslucent(true);
    mModeFlags |= kModeWarpgate;
    SetInterstellarView(true);
    ResetZoom();
    RefreshLayers();
    if (mMapView != nullptr) {
        mMapView->Pan(0.0f, 0.0f, 0.0f);
    }
    RefreshAllZoneStatus();
    RefreshWarpgateSelection();
    RefreshLayers();
    RaiseModeHelpEvents();
}

void OverheadMapUI::LeaveWarpgateMode(bool close) {
    if ((mModeFlags & kModeWarpgate) == 0) {
        return;
    }
    SetPlayerTranslucent(false);
    mModeFlags &= ~kModeWarpgate;
    RefreshLayers();
    CloseMapWhenAsked(close);
}

void OverheadMapUI::RaiseModeHelpEvents() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    ClientObjectHost* host = game != nullptr ? game->GetClientObjects() : nullptr;
    if (host == nullptr || mPlayerAvatar == nullptr) {
        return;
    }
    if ((mModeFlags & kModeWarpgate) != 0) {
        host->SoldierKitOf(*mPlayerAvatar).RaiseExperienceEvent("xpe_warp_gate_usage");
    }
    if ((mModeFlags & kModeDroppod) != 0) {
        host->SoldierKitOf(*mPlayerAvatar).RaiseExperienceEvent("xpe_drop_pod");
    }
}

void OverheadMapUI::RefreshWarpgateLayer() {
    const bool interstellar = IsInterstellarViewShown();
    const bool choosing = (mModeFlags & kModeWarpgate) != 0;
    const auto layer = static_cast<int32_t>(MapLayer::kWarpgate);
    for (UIOverlayMap* map : mMapRootList) {
        SetLayer(map, layer, true);
        SetSublayer(map, layer, "warpgate_selection", choosing);
        SetSublayer(map, layer, "warpgate_structure", !interstellar);
    }
}

void OverheadMapUI::RefreshWarpgateSelection() {
    if ((mModeFlags & kModeWarpgate) == 0) {
        return;
    }
    if (IsInterstellarViewShown()) {
        for (int32_t zone : GetZoneNumberList()) {
            if (zone > 0) {
                RefreshWarpgateSelectionForZone(static_cast<uint32_t>(zone));
            }
        }
    } else if (IsClusterViewShown()) {
        for (int32_t zone : GetZoneNumberList()) {
            if (zone > 0 && mShownMapId != 0 &&
                GetZoneMapDataId(zone) == static_cast<int32_t>(mShownMapId)) {
                RefreshWarpgateSelectionForZone(static_cast<uint32_t>(zone));
            }
        }
    } else if (mSelectedZone != 0) {
        RefreshWarpgateSelectionForZone(mSelectedZone);
    }
}

void OverheadMapUI::RefreshWarpgateSelectionForZone(uint32_t zone) {
    const auto signedZone = static_cast<int32_t>(zone);
    if ((mModeFlags & kModeWarpgate) == 0 || IsCavernZone(signedZone) ||
        IsVirtualTrainingZone(signedZone)) {
        return;
    }
    SetZoneState(zone, kZoneStateWarpgate, false);
    UIOverlayObject* marks =
        FILE_LOCAL::SelectionSublayer(GetLayer(zone, static_cast<int32_t>(MapLayer::kWarpgate)));
    if (marks == nullptr) {
        return;
    }
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const int32_t empire = GetPlayerEmpire();
    for (UIOverlayObject* mark = marks->GetFirstChild(); mark != nullptr;
         mark = mark->GetNextSibling()) {
        const ZoneBuildingInfo* gate =
            zones != nullptr ? zones->FindBuildingInfo(mark->mKey >> 16, mark->mKey & 0xFFFF)
                             : nullptr;
        const bool usable = gate != nullptr && gate->IsBroadcastFor(empire);
        mark->SetVisible(usable);
        if (usable) {
            SetZoneState(zone, kZoneStateWarpgate, true);
        }
    }
}

bool OverheadMapUI::HandleWarpgateClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView) || mSelectedZone == 0 ||
        !TestZoneState(mSelectedZone, kZoneStateOpen)) {
        return false;
    }
    UIOverlayLayer* gates = GetLayer(mSelectedZone, static_cast<int32_t>(MapLayer::kWarpgate));
    UIOverlayObject* picked =
        gates != nullptr ? gates->PickAt(FILE_LOCAL::WarpMousePoint(), true, nullptr) : nullptr;
    if (picked == nullptr || picked->mName != InternName("WarpgateOverlayObject")) {
        return false;
    }
    // The mark's key is the destination gate's zone and guid.
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (game != nullptr && game->Warp().RequestWarpTo(static_cast<uint16_t>(picked->mKey >> 16),
                                                      picked->mKey & 0xFFFF)) {
        Broadcast(kCodeWarpRequested);
    } else if ((mModeFlags & kModeWarpgate) != 0) {
        // No gate to warp from any more: the choice is over.
        SetPlayerTranslucent(false);
        mModeFlags &= ~kModeWarpgate;
        RefreshLayers();
        CloseMapWhenAsked(true);
    }
    return true;
}
