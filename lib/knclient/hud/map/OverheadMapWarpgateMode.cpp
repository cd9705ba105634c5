// Warp-gate destination selection (mode bit 7): the map opens on the
// interstellar page, the gates the player's empire may use are marked on
// every continent, and a click on one of them asks the session to warp
// there.  The player's object is drawn translucent meanwhile.
#include "core/FileLocal.h"

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/parts/KorvaneGameWarp.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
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

// Runs the choice of a warp destination as a mode held in one bit of mModeFlags. Entering sets the
// bit, turns to the interstellar page and fills the marks; the selection refresh then shows or
// hides each mark by whether its gate is broadcast for the player's empire. A click on a mark
// turns the mark's key into a warp request. The mode ends in LeaveWarpgateMode or on a refused
// request, and both ways undo the translucency, clear the bit, refresh the layers and ask the map
// to close.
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

// Acts on the root of the player's parent chain rather than on the player object itself. A missing
// session, player, root or client object makes the call do nothing. The last step uses game
// without a test of its own because root is null whenever game is.
void OverheadMapUI::SetPlayerTranslucent(bool on) {
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObject* root = player != nullptr ? player->GetRootParent() : nullptr;
    if (ClientGameObject* client = root != nullptr ? game->OwnedClientOf(root) : nullptr) {
        client->SetTranslucent(on);
    }
}

// A second call while the mode is on returns at once, so the zoom is not reset and the help event
// is not raised again.
void OverheadMapWarpgateMode::EnterWarpgateMode() {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) != 0) {
        return;
    }
    OverheadMapUI::SetPlayerTranslucent(true);
    // The bit has to be set before the refreshes: RefreshWarpgateSelection returns at once without
    // it, and RaiseModeHelpEvents reads it too.
    mMapUi.mModeFlags |= OverheadMapUI::kModeWarpgate;
    // Comes before the selection refresh, which picks the zones to mark by the page that is shown.
    mMapUi.SetInterstellarView(true);
    mMapUi.ResetZoom();
    mMapUi.RefreshLayers();
    if (mMapUi.mMapView != nullptr) {
        mMapUi.mMapView->Pan(0.0f, 0.0f, 0.0f);
    }
    mMapUi.RefreshAllZoneStatus();
    RefreshWarpgateSelection();
    mMapUi.RefreshLayers();
    RaiseModeHelpEvents();
}

// With the mode off nothing happens, not even the close, so close = true does not shut a map that
// is open for another purpose.
void OverheadMapWarpgateMode::LeaveWarpgateMode(bool close) {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) == 0) {
        return;
    }
    OverheadMapUI::SetPlayerTranslucent(false);
    // Cleared before the layers are refreshed, since RefreshWarpgateLayer reads this bit to decide
    // whether the selection marks show.
    mMapUi.mModeFlags &= ~OverheadMapUI::kModeWarpgate;
    mMapUi.RefreshLayers();
    mMapUi.CloseMapWhenAsked(close);
}

// The two bits are tested independently, so both events go out if both modes are set. Without a
// client object host or an avatar none is raised.
void OverheadMapWarpgateMode::RaiseModeHelpEvents() {
    SessionFace* game = HUDSession();
    ClientObjectHost* host = game != nullptr ? game->GetClientObjects() : nullptr;
    if (host == nullptr || mMapUi.mPlayerAvatar == nullptr) {
        return;
    }
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) != 0) {
        host->SoldierKitOf(*mMapUi.mPlayerAvatar).RaiseExperienceEvent("xpe_warp_gate_usage");
    }
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) != 0) {
        host->SoldierKitOf(*mMapUi.mPlayerAvatar).RaiseExperienceEvent("xpe_drop_pod");
    }
}

// Applies to every map root, not just the one on view. The structures are hidden on the
// interstellar page alone; the cluster page keeps them as a continent does.
void OverheadMapWarpgateMode::RefreshWarpgateLayer() {
    const bool interstellar = mMapUi.IsInterstellarViewShown();
    const bool choosing = (mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) != 0;
    const auto layer = static_cast<int32_t>(MapLayer::kWarpgate);
    for (UIOverlayMap* map : mMapUi.mMapRootList) {
        mMapUi.SetLayer(map, layer, true);
        mMapUi.SetSublayer(map, layer, "warpgate_selection", choosing);
        mMapUi.SetSublayer(map, layer, "warpgate_structure", !interstellar);
    }
}

void OverheadMapWarpgateMode::RefreshWarpgateSelection() {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) == 0) {
        return;
    }
    if (mMapUi.IsInterstellarViewShown()) {
        for (int32_t zone : GetZoneNumberList()) {
            // Numbers of zero or below are dropped before the cast, which would turn -1 into
            // 4294967295.
            if (zone > 0) {
                RefreshWarpgateSelectionForZone(static_cast<uint32_t>(zone));
            }
        }
    } else if (mMapUi.IsClusterViewShown()) {
        for (int32_t zone : GetZoneNumberList()) {
            // A shown map id of 0 matches no zone, not even one whose own map data id is 0.
            if (zone > 0 && mMapUi.mShownMapId != 0 &&
                GetZoneMapDataId(zone) == static_cast<int32_t>(mMapUi.mShownMapId)) {
                RefreshWarpgateSelectionForZone(static_cast<uint32_t>(zone));
            }
        }
    } else if (mMapUi.mSelectedZone != 0) {
        RefreshWarpgateSelectionForZone(mMapUi.mSelectedZone);
    }
}

// Works the zone out afresh: the state is cleared first and set again by a usable gate, so a
// continent that has lost its last one ends up unmarked. Caverns and virtual training zones return
// before the clear and keep their state.
void OverheadMapWarpgateMode::RefreshWarpgateSelectionForZone(uint32_t zone) {
    const auto signedZone = static_cast<int32_t>(zone);
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) == 0 || IsCavernZone(signedZone) ||
        IsVirtualTrainingZone(signedZone)) {
        return;
    }
    mMapUi.SetZoneState(zone, OverheadMapUI::kZoneStateWarpgate, false);
    UIOverlayObject* marks = FILE_LOCAL::SelectionSublayer(
        mMapUi.GetLayer(zone, static_cast<int32_t>(MapLayer::kWarpgate)));
    if (marks == nullptr) {
        return;
    }
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const int32_t empire = mMapUi.GetPlayerEmpire();
    for (UIOverlayObject* mark = marks->GetFirstChild(); mark != nullptr;
         mark = mark->GetNextSibling()) {
        // The key packs the zone in its upper 16 bits and the building in its lower 16: 0x0004000A
        // is building 10 of zone 4. Without zone data or a record the gate counts as unusable and
        // its mark is hidden.
        const ZoneBuildingInfo* gate =
            zones != nullptr ? zones->FindBuildingInfo(mark->mKey >> 16, mark->mKey & 0xFFFF)
                             : nullptr;
        const bool usable = gate != nullptr && gate->IsBroadcastFor(empire);
        mark->SetVisible(usable);
        if (usable) {
            mMapUi.SetZoneState(zone, OverheadMapUI::kZoneStateWarpgate, true);
        }
    }
}

bool OverheadMapWarpgateMode::HandleWarpgateClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapUi.mMapWindow && widget != mMapUi.mMapView) || mMapUi.mSelectedZone == 0 ||
        !mMapUi.TestZoneState(mMapUi.mSelectedZone, OverheadMapUI::kZoneStateOpen)) {
        return false;
    }
    UIOverlayLayer* gates =
        mMapUi.GetLayer(mMapUi.mSelectedZone, static_cast<int32_t>(MapLayer::kWarpgate));
    UIOverlayObject* picked =
        gates != nullptr ? gates->PickAt(FILE_LOCAL::WarpMousePoint(), true, nullptr) : nullptr;
    // The pick may return another object of the layer, so the name decides whether it is a gate
    // mark.
    if (picked == nullptr || picked->mName != InternName("WarpgateOverlayObject")) {
        return false;
    }
    // The mark's key is the destination gate's zone and guid.
    SessionFace* game = HUDSession();
    if (game != nullptr && game->Warp().RequestWarpTo(static_cast<uint16_t>(picked->mKey >> 16),
                                                      picked->mKey & 0xFFFF)) {
        // An accepted request changes neither the mode bit nor the translucency here; only the
        // broadcast goes out.
        OverheadMapUI::Broadcast(OverheadMapUI::kCodeWarpRequested);
    } else if ((mMapUi.mModeFlags & OverheadMapUI::kModeWarpgate) != 0) {
        // No gate to warp from any more: the choice is over.
        OverheadMapUI::SetPlayerTranslucent(false);
        // The same steps as LeaveWarpgateMode(true).
        mMapUi.mModeFlags &= ~OverheadMapUI::kModeWarpgate;
        mMapUi.RefreshLayers();
        mMapUi.CloseMapWhenAsked(true);
    }
    // Once a gate mark was hit the click is consumed, even when the request was refused.
    return true;
}
