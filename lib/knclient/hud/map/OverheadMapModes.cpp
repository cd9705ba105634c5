/*
 * Switches the map window between its drop-pod, respawn and orbital strike modes, which are bits
 * in mModeFlags; a chosen drop or strike point counts only while its bit in mInputState is set. An
 * Enter method returns at once when its mode is already on, and a Leave method when it is off, so
 * repeated calls change nothing. Entering a respawn or strike mode leaves all the others first,
 * then sets its own bit, moves the map and refreshes the layers. The results go out through the
 * session: RequestRespawn sends the spawn, UploadStrikeCoordinates the strike.
 */
#include "core/FileLocal.h"

#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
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
    // Kind 9 must stay in this list: EnterRespawnSelection requests it in a training zone, and
    // without the exception an unavailable option would turn that request into (0, 0, 0).
    return kind == 8 || kind == 9 || kind == 10;
}

}  // namespace FILE_LOCAL
}  // namespace

void OverheadMapUI::ResetZoom() {
    mZoomLevel = 0;
    ApplyZoom();
}

// Toggles the map only while the interface is in overhead map mode, so leaving a mode when the map
// is already away does not call the toggle.
void OverheadMapUI::CloseMapWhenAsked(bool close) {
    KorvaneUI* ui = mContext.ui;
    if (close && ui != nullptr && ui->IsOverheadMapMode()) {
        (void)ui->ToggleOverheadMap(true);
    }
}

// Each Leave call gets false, so the map stays open for the mode that is entered next. Callers
// must set their own mode bit after this, since it ends by zeroing all the flags.
void OverheadMapUI::LeaveAllModes() {
    LeaveDropPodMode(false);
    // LeaveDropPodMode returns early for a queued drop, as only the queue bit is set then, so that
    // bit is cleared here.
    mModeFlags &= ~OverheadMapUI::kModeDroppodQueue;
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
    // Zone 0 always passes this test, even when it equals the selected zone.
    if (zone != mSelectedZone || zone == 0) {
        SetShownContinent(zone);
    }
}

// Unlike the respawn and strike modes, this does not call LeaveAllModes, so other mode bits
// survive; only the queue bit gives way to the drop-pod bit.
void OverheadMapModes::EnterDropPodMode() {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) != 0) {
        return;
    }
    mMapUi.mModeFlags =
        (mMapUi.mModeFlags & ~OverheadMapUI::kModeDroppodQueue) | OverheadMapUI::kModeDroppod;
    mMapUi.RefreshAllZoneStatus();
    mMapUi.SetInterstellarView(true);
    mMapUi.ResetZoom();
    mMapUi.RefreshLayers();
    mMapUi.ShowLayerOption(4);
    mMapUi.mInputState &= ~OverheadMapUI::kInputDropTarget;
    // ShowLayerOption refreshes nothing when layer 4 is already on, and it runs before the old
    // target is dropped, so this refresh is the one that sees the cleared target.
    mMapUi.RefreshLayers();
}

void OverheadMapModes::LeaveDropPodMode(bool close) {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) == 0) {
        return;
    }
    mMapUi.mModeFlags &= ~OverheadMapUI::kModeDroppod;
    mMapUi.RefreshAllZoneStatus();
    mMapUi.RefreshLayers();
    mMapUi.CloseMapWhenAsked(close);
}

// Moves between choosing and queued, which exclude each other: queueing needs the drop-pod bit on
// and the queue bit off, and going back needs the reverse. In any other state, such as neither bit
// set, the call does nothing. Going back shows the interstellar view afresh and drops the old
// target.
void OverheadMapModes::SetDropPodQueued(bool queued) {
    if (queued) {
        if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) == 0 ||
            (mMapUi.mModeFlags & OverheadMapUI::kModeDroppodQueue) != 0) {
            return;
        }
        mMapUi.mModeFlags &= ~OverheadMapUI::kModeDroppod;
        mMapUi.RefreshLayers();
        mMapUi.mModeFlags |= OverheadMapUI::kModeDroppodQueue;
    } else {
        if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppodQueue) == 0 ||
            (mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) != 0) {
            return;
        }
        mMapUi.mModeFlags =
            (mMapUi.mModeFlags & ~OverheadMapUI::kModeDroppodQueue) | OverheadMapUI::kModeDroppod;
        mMapUi.SetInterstellarView(true);
        mMapUi.ResetZoom();
        mMapUi.RefreshLayers();
        mMapUi.ShowLayerOption(4);
        mMapUi.mInputState &= ~OverheadMapUI::kInputDropTarget;
    }
    mMapUi.RefreshLayers();
}

bool OverheadMapModes::CanLaunchDroppod() const {
    // The chosen point's zone must still take drop pods.
    return (mMapUi.mInputState & OverheadMapUI::kInputDropTarget) != 0 &&
           mMapUi.TestZoneState(mMapUi.mDropTargetZone, OverheadMapUI::kZoneStateDroppod);
}

void OverheadMapModes::SetDropTarget(uint32_t zone, float x, float y) {
    mMapUi.mDropTargetZone = zone;
    mMapUi.mDropTarget[0] = x;
    mMapUi.mDropTarget[1] = y;
    // Set the bit after the zone and coordinates and before the broadcast, so that whoever asks
    // for the target during the broadcast finds it complete.
    mMapUi.mInputState |= OverheadMapUI::kInputDropTarget;
    OverheadMapUI::Broadcast(OverheadMapUI::kCodeDropPointAccepted);
    mMapUi.RefreshLayers();
}

// On false, zone and position are left as the caller had them. A target in zone 0 counts as none,
// and the height returned is always 0.
bool OverheadMapModes::GetDropPodTarget(int32_t& zone, Vector3d& position) const {
    if ((mMapUi.mInputState & OverheadMapUI::kInputDropTarget) == 0 ||
        mMapUi.mDropTargetZone == 0) {
        return false;
    }
    zone = static_cast<int32_t>(mMapUi.mDropTargetZone);
    position = Vector3d(mMapUi.mDropTarget[0], mMapUi.mDropTarget[1], 0.0);
    return true;
}

void OverheadMapModes::OnDroppodRefused(uint32_t type) {
    // Types outside both groups, 7 among them, leave the map and the target as they are.
    switch (type) {
        case 2:
        case 3:
            // A bad point on a good continent: only the point goes.
            mMapUi.mInputState &= ~OverheadMapUI::kInputDropTarget;
            mMapUi.RefreshLayers();
            break;
        case 1:
        case 4:
        case 5:
        case 6:
        case 8:
            // The continent itself is refused: back to the interstellar view.
            if (!mMapUi.IsInterstellarViewShown()) {
                mMapUi.SetInterstellarView(true);
            }
            mMapUi.ShowZoneMap(0);
            mMapUi.mSelectedZone = 0;
            mMapUi.mShownMapId = static_cast<uint32_t>(GetZoneMapDataId(0));
            mMapUi.mShownZone = 0;
            mMapUi.mDropTargetZone = 0;
            mMapUi.mInputState &= ~OverheadMapUI::kInputDropTarget;
            mMapUi.RefreshLayers();
            break;
        default:
            break;
    }
}

// Position, empire and delay are stored only on a real entry; a call while the mode is on returns
// before touching them.
void OverheadMapModes::EnterRespawnSelection(const Vector3d& position, int32_t empire,
                                             uint32_t delay) {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeRespawnSelect) != 0) {
        return;
    }
    mMapUi.LeaveAllModes();
    mMapUi.mFallbackPosition = position;
    mMapUi.mFallbackEmpire = empire;
    mMapUi.mRespawnDelay = delay;
    if (mMapUi.mRespawnProgress != nullptr) {
        mMapUi.mRespawnProgress->SetReleaseMode(true);
    }
    // The bit goes in before the refreshes because OptionSetInForce reads it: from here on the
    // layers come from the respawn set.
    mMapUi.mModeFlags |= OverheadMapUI::kModeRespawnSelect;
    mMapUi.PutMapOnPlayerZone();
    mMapUi.ResetZoom();
    mMapUi.RefreshLayers();
    mMapUi.SetInterstellarView(false);
    mMapUi.RefreshRespawnMarkers();
    mMapUi.RefreshLayers();
    mMapUi.CenterOnPlayer();
    // A training zone offers no choice to wait for: the spawn is requested as soon as the map is
    // set up.
    if (SessionFace::IsTrainingZone()) {
        RequestRespawn(9, 0, 0);
    }
}

// Shares the progress display with the selection mode, but with release mode off. LeaveAllModes
// also ends a selection in progress, so the two respawn bits are not on together after this.
void OverheadMapModes::EnterRespawnWait() {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeRespawnWait) != 0) {
        return;
    }
    mMapUi.LeaveAllModes();
    if (mMapUi.mRespawnProgress != nullptr) {
        mMapUi.mRespawnProgress->SetReleaseMode(false);
    }
    mMapUi.mModeFlags |= OverheadMapUI::kModeRespawnWait;
    mMapUi.PutMapOnPlayerZone();
    mMapUi.SetInterstellarView(false);
    mMapUi.RefreshLayers();
}

void OverheadMapModes::LeaveRespawnModes(bool close) {
    if ((mMapUi.mModeFlags &
         (OverheadMapUI::kModeRespawnSelect | OverheadMapUI::kModeRespawnWait)) == 0) {
        return;
    }
    // Both bits go before the refresh, so the layers are already drawn from the ordinary option
    // set.
    mMapUi.mModeFlags &= ~(OverheadMapUI::kModeRespawnSelect | OverheadMapUI::kModeRespawnWait);
    mMapUi.RefreshLayers();
    mMapUi.CloseMapWhenAsked(close);
    mMapUi.RefreshLayers();
}

void OverheadMapModes::ShowRespawnDisplay(const Vector3d& position, uint32_t value,
                                          uint32_t delay) {
    EnterRespawnSelection(position, static_cast<int32_t>(value), delay);
}

// The countdown is set before EnterRespawnWait, which returns early if the wait is already on. A
// second choice therefore still restarts the countdown: with a delay of 30000, total and remaining
// both become 30000 ms.
void OverheadMapModes::ShowRespawnChoice(uint32_t value, uint32_t delay) {
    mMapUi.mRespawnValue = value;
    mMapUi.mRespawnDelay = delay;
    // The countdown runs over the delay just received.
    SetRespawnTotal(delay);
    SetRespawnRemaining(delay);
    EnterRespawnWait();
}

void OverheadMapModes::SetRespawnTotal(uint32_t ms) {
    if (mMapUi.mRespawnProgress != nullptr) {
        mMapUi.mRespawnProgress->SetRespawnTotal(ms);
    }
}

void OverheadMapModes::SetRespawnRemaining(uint32_t ms) {
    if (mMapUi.mRespawnProgress != nullptr) {
        mMapUi.mRespawnProgress->SetRespawnRemaining(ms);
    }
}

// Without a session nothing happens, and the squad order window stays as it is. The value is cut
// to 16 bits when sent, so 70000 would go out as 4464.
void OverheadMapModes::RequestRespawn(uint32_t kind, uint32_t value, uint32_t zone) {
    SessionFace* game = HUDSession();
    if (game == nullptr) {
        return;
    }
    if (!game->Respawn().IsSpawnOptionAllowed(kind) && !FILE_LOCAL::KeepsUnavailableKind(kind)) {
        // The value and zone belong to the refused kind, so they are zeroed with it.
        kind = value = zone = 0;
    }
    game->Respawn().RequestSpawn(kind, static_cast<uint16_t>(value), zone);
    // These options are switched off whichever kind was sent, and only after the check above has
    // used the option state.
    for (uint32_t option : {7u, 6u, 2u}) {
        (void)game->Respawn().SetSpawnOption(option, false);
    }
    // The squad order waits no longer once the player respawns.
    if (HUD* hud = GameHudOf(mMapUi.GetHUD())) {
        if (HUDWindow* order = hud->GetWindow(HUDRole::kSquadOrder)) {
            order->Hide();
        }
    }
}

void OverheadMapModes::EnterOrbitalStrikeMode() {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0) {
        return;
    }
    mMapUi.LeaveAllModes();
    mMapUi.mModeFlags |= OverheadMapUI::kModeOrbitalStrike;
    mMapUi.PutMapOnPlayerZone();
    mMapUi.SetInterstellarView(false);
    mMapUi.CenterOnPlayer();
    const uint32_t zone = OverheadMapUI::PlayerZone();
    const bool shared = IsSharedMapDataId(GetZoneMapDataId(static_cast<int32_t>(zone)));
    // A zone on a shared map opens at level 2, any other at level 6. Setting the field alone
    // changes nothing on screen until ApplyZoom runs.
    mMapUi.mZoomLevel = shared ? 2 : 6;
    mMapUi.ApplyZoom();
    mMapUi.RefreshLayers();
    mMapUi.CreateStrikeReticle();
    // A point from an earlier strike must not count for this one; leaving the mode does not clear
    // this bit.
    mMapUi.mInputState &= ~OverheadMapUI::kInputStrikeTarget;
    mMapUi.RefreshLayers();
}

void OverheadMapModes::LeaveOrbitalStrikeMode(bool close) {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) == 0) {
        return;
    }
    mMapUi.mModeFlags &= ~OverheadMapUI::kModeOrbitalStrike;
    mMapUi.DeleteStrikeReticle();
    mMapUi.RefreshLayers();
    mMapUi.CloseMapWhenAsked(close);
}

void OverheadMapModes::SetStrikeTarget(float x, float y) {
    mMapUi.mStrikeTarget[0] = x;
    mMapUi.mStrikeTarget[1] = y;
    mMapUi.mInputState |= OverheadMapUI::kInputStrikeTarget;
    mMapUi.RefreshLayers();
}

// Needs a chosen target, but not the strike mode itself. Without a session or game host the
// request is not sent, yet a strike mode that is on still ends and the map closes.
void OverheadMapModes::UploadStrikeCoordinates() {
    if ((mMapUi.mInputState & OverheadMapUI::kInputStrikeTarget) == 0) {
        return;
    }
    SessionFace* game = HUDSession();
    if (game != nullptr) {
        // The game's record that the strike went up.
        game->SetStateBit(SessionFace::kBitUplinkRequested, true);
    }
    if (game != nullptr && game->GetGameHost() != nullptr) {
        UplinkRequest request(UplinkRequest::kTargetKind, mMapUi.mStrikeTarget[0],
                              mMapUi.mStrikeTarget[1], 1);
        game->GetGameHost()->SendUpstream(request);
    }
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0) {
        mMapUi.mModeFlags &= ~OverheadMapUI::kModeOrbitalStrike;
        mMapUi.DeleteStrikeReticle();
        mMapUi.RefreshLayers();
        mMapUi.CloseMapWhenAsked(true);
    }
}

void OverheadMapModes::RefreshBindMarks() {
    // The bind marks are drawn with the respawn markers; a refresh of the
    // layers brings them up to date.
    mMapUi.RefreshLayers();
}

void OverheadMapModes::LeaveRespawnMode() {
    LeaveRespawnModes(false);
}

// The window keeps ownership; the pointer is null when there is no progress display, which the
// methods above check for too.
OverheadMapRespawnProgress* OverheadMapModes::GetRespawnProgress() const {
    return mMapUi.mRespawnProgress.get();
}

// Clears only the queue bit, with no layer refresh and no return to choosing a point, unlike
// SetDropPodQueued(false).
void OverheadMapModes::ClearDropPodQueue() {
    mMapUi.mModeFlags &= ~OverheadMapUI::kModeDroppodQueue;
}

void OverheadMapModes::OnDropPodError(uint32_t type) {
    OnDroppodRefused(type);
}

void OverheadMapModes::BeginOrbitalStrike() {
    EnterOrbitalStrikeMode();
}

bool OverheadMapModes::IsStrikeTargetChosen() const {
    return (mMapUi.mInputState & OverheadMapUI::kInputStrikeTarget) != 0;
}
