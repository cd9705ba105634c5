#include "core/FileLocal.h"

#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/map/OverheadMapRespawn.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// Spawn kinds a request keeps even while their option is unavailable.
bool KeepsUnavailableKind(uint32_t kind) {
    return kind == 8 || kind == 9 || kind == 10;
}

}  // namespace FILE_LOCAL
}  // namespace

void OverheadMapUI::ResetZoom() {
    mZoomLevel = 0;
    ApplyZoom();
}

void OverheadMapUI::CloseMapWhenAsked(bool close) {
    KorvaneUI* ui = mContext.ui;
    if (close && ui != nullptr && ui->IsOverheadMapMode()) {
        (void)ui->ToggleOverheadMap(true);
    }
}

void OverheadMapUI::LeaveAllModes() {
    LeaveDropPodMode(false);
    mModeFlags &= ~kModeDroppodQueue;
    LeaveRespawnModes(false);
    LeaveWarpgateMode(false);
    LeaveOrbitalStrikeMode(false);
    mModeFlags = 0;
    mInputState &= ~(kInputLeft | kInputRight);
    StopPanning();
    for (UIOverlayMap* map : mMapRootList) {
        map->UnhighlightChildren(true, nullptr);
    }
}

void OverheadMapUI::PutMapOnPlayerZone() {
    const uint32_t zone = PlayerZone();
    ShowZoneMap(zone);
    if (zone != mSelectedZone || zone == 0) {
        SetShownContinent(zone);
    }
}

void OverheadMapUI::EnterDropPodMode() {
    if ((mModeFlags & kModeDroppod) != 0) {
        return;
    }
    mModeFlags = (mModeFlags & ~kModeDroppodQueue) | kModeDroppod;
    RefreshAllZoneStatus();
    SetInterstellarView(true);
    ResetZoom();
    RefreshLayers();
    ShowLayerOption(4);
    mInputState &= ~kInputDropTarget;
    RefreshLayers();
}

void OverheadMapUI::LeaveDropPodMode(bool close) {
    if ((mModeFlags & kModeDroppod) == 0) {
        return;
    }
    mModeFlags &= ~kModeDroppod;
    RefreshAllZoneStatus();
    RefreshLayers();
    CloseMapWhenAsked(close);
}

void OverheadMapUI::SetDropPodQueued(bool queued) {
    if (queued) {
        if ((mModeFlags & kModeDroppod) == 0 || (mModeFlags & kModeDroppodQueue) != 0) {
            return;
        }
        mModeFlags &= ~kModeDroppod;
        RefreshLayers();
        mModeFlags |= kModeDroppodQueue;
    } else {
        if ((mModeFlags & kModeDroppodQueue) == 0 || (mModeFlags & kModeDroppod) != 0) {
            return;
        }
        mModeFlags = (mModeFlags & ~kModeDroppodQueue) | kModeDroppod;
        SetInterstellarView(true);
        ResetZoom();
        RefreshLayers();
        ShowLayerOption(4);
        mInputState &= ~kInputDropTarget;
    }
    RefreshLayers();
}

bool OverheadMapUI::CanLaunchDroppod() const {
    // The chosen point's zone must still take drop pods.
    return (mInputState & kInputDropTarget) != 0 &&
           TestZoneState(mDropTargetZone, kZoneStateDroppod);
}

void OverheadMapUI::SetDropTarget(uint32_t zone, float x, float y) {
    mDropTargetZone = zone;
    mDropTarget[0] = x;
    mDropTarget[1] = y;
    mInputState |= kInputDropTarget;
    Broadcast(kCodeDropPointAccepted);
    RefreshLayers();
}

bool OverheadMapUI::GetDropPodTarget(int32_t& zone, Vector3d& position) const {
    if ((mInputState & kInputDropTarget) == 0 || mDropTargetZone == 0) {
        return false;
    }
    zone = static_cast<int32_t>(mDropTargetZone);
    position = Vector3d(mDropTarget[0], mDropTarget[1], 0.0);
    return true;
}

void OverheadMapUI::OnDroppodRefused(uint32_t type) {
    switch (type) {
        case 2:
        case 3:
            // A bad point on a good continent: only the point goes.
            mInputState &= ~kInputDropTarget;
            RefreshLayers();
            break;
        case 1:
        case 4:
        case 5:
        case 6:
        case 8:
            // The continent itself is refused: back to the interstellar view.
            if (!IsInterstellarViewShown()) {
                SetInterstellarView(true);
            }
            ShowZoneMap(0);
            mSelectedZone = 0;
            mShownMapId = static_cast<uint32_t>(GetZoneMapDataId(0));
            mShownZone = 0;
            mDropTargetZone = 0;
            mInputState &= ~kInputDropTarget;
            RefreshLayers();
            break;
        default:
            break;
    }
}

void OverheadMapUI::EnterRespawnSelection(const Vector3d& position, int32_t empire,
                                          uint32_t delay) {
    if ((mModeFlags & kModeRespawnSelect) != 0) {
        return;
    }
    LeaveAllModes();
    mFallbackPosition = position;
    mFallbackEmpire = empire;
    mRespawnDelay = delay;
    if (mRespawnProgress != nullptr) {
        mRespawnProgress->SetReleaseMode(true);
    }
    mModeFlags |= kModeRespawnSelect;
    PutMapOnPlayerZone();
    ResetZoom();
    RefreshLayers();
    SetInterstellarView(false);
    RefreshRespawnMarkers();
    RefreshLayers();
    CenterOnPlayer();
    if (KorvaneGame::IsTrainingZone()) {
        RequestRespawn(9, 0, 0);
    }
}

void OverheadMapUI::EnterRespawnWait() {
    if ((mModeFlags & kModeRespawnWait) != 0) {
        return;
    }
    LeaveAllModes();
    if (mRespawnProgress != nullptr) {
        mRespawnProgress->SetReleaseMode(false);
    }
    mModeFlags |= kModeRespawnWait;
    PutMapOnPlayerZone();
    SetInterstellarView(false);
    RefreshLayers();
}

void OverheadMapUI::LeaveRespawnModes(bool close) {
    if ((mModeFlags & (kModeRespawnSelect | kModeRespawnWait)) == 0) {
        return;
    }
    mModeFlags &= ~(kModeRespawnSelect | kModeRespawnWait);
    RefreshLayers();
    CloseMapWhenAsked(close);
    RefreshLayers();
}

void OverheadMapUI::ShowRespawnDisplay(const Vector3d& position, uint32_t value, uint32_t delay) {
    EnterRespawnSelection(position, static_cast<int32_t>(value), delay);
}

void OverheadMapUI::ShowRespawnChoice(uint32_t value, uint32_t delay) {
    mRespawnValue = value;
    mRespawnDelay = delay;
    // The countdown runs over the delay just received.
    SetRespawnTotal(delay);
    SetRespawnRemaining(delay);
    EnterRespawnWait();
}

void OverheadMapUI::SetRespawnTotal(uint32_t ms) {
    if (mRespawnProgress != nullptr) {
        mRespawnProgress->SetRespawnTotal(ms);
    }
}

void OverheadMapUI::SetRespawnRemaining(uint32_t ms) {
    if (mRespawnProgress != nullptr) {
        mRespawnProgress->SetRespawnRemaining(ms);
    }
}

void OverheadMapUI::RequestRespawn(uint32_t kind, uint32_t value, uint32_t zone) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (game == nullptr) {
        return;
    }
    if (!game->Respawn().IsSpawnOptionAllowed(kind) && !FILE_LOCAL::KeepsUnavailableKind(kind)) {
        kind = value = zone = 0;
    }
    game->Respawn().RequestSpawn(kind, static_cast<uint16_t>(value), zone);
    for (uint32_t option : {7u, 6u, 2u}) {
        (void)game->Respawn().SetSpawnOption(option, false);
    }
    // The squad order waits no longer once the player respawns.
    if (HUD* hud = GameHudOf(GetHUD())) {
        if (HUDWindow* order = hud->GetWindow(HUDRole::kSquadOrder)) {
            order->Hide();
        }
    }
}

void OverheadMapUI::EnterOrbitalStrikeMode() {
    if ((mModeFlags & kModeOrbitalStrike) != 0) {
        return;
    }
    LeaveAllModes();
    mModeFlags |= kModeOrbitalStrike;
    PutMapOnPlayerZone();
    SetInterstellarView(false);
    CenterOnPlayer();
    const uint32_t zone = PlayerZone();
    const bool shared = IsSharedMapDataId(GetZoneMapDataId(static_cast<int32_t>(zone)));
    mZoomLevel = shared ? 2 : 6;
    ApplyZoom();
    RefreshLayers();
    CreateStrikeReticle();
    mInputState &= ~kInputStrikeTarget;
    RefreshLayers();
}

void OverheadMapUI::LeaveOrbitalStrikeMode(bool close) {
    if ((mModeFlags & kModeOrbitalStrike) == 0) {
        return;
    }
    mModeFlags &= ~kModeOrbitalStrike;
    DeleteStrikeReticle();
    RefreshLayers();
    CloseMapWhenAsked(close);
}

void OverheadMapUI::SetStrikeTarget(float x, float y) {
    mStrikeTarget[0] = x;
    mStrikeTarget[1] = y;
    mInputState |= kInputStrikeTarget;
    RefreshLayers();
}

void OverheadMapUI::UploadStrikeCoordinates() {
    if ((mInputState & kInputStrikeTarget) == 0) {
        return;
    }
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (game != nullptr) {
        // The game's record that the strike went up.
        game->SetStateBit(KorvaneGame::kBitUplinkRequested, true);
    }
    if (game != nullptr && game->GetGameHost() != nullptr) {
        UplinkRequest request(UplinkRequest::kTargetKind, mStrikeTarget[0], mStrikeTarget[1], 1);
        game->GetGameHost()->SendUpstream(request);
    }
    if ((mModeFlags & kModeOrbitalStrike) != 0) {
        mModeFlags &= ~kModeOrbitalStrike;
        DeleteStrikeReticle();
        RefreshLayers();
        CloseMapWhenAsked(true);
    }
}

void OverheadMapUI::RefreshBindMarks() {
    // The bind marks are drawn with the respawn markers; a refresh of the
    // layers brings them up to date.
    RefreshLayers();
}
