/*
 * Switches the overhead map between its interstellar, cluster and continent views, moves its
 * centre to a player, waypoint or facility, and turns named key actions into calls on the map
 * window. The selected zone, the mode flags and the waypoint position are kept in the window
 * behind mMapUi, so each method here reads and changes the same state. A centring method first
 * brings up the target's zone, then sets the centre, and finishes by refreshing the layers. The
 * view setters do not check the mode flags; the toggles test them first.
 */
#include "core/FileLocal.h"

#include <cmath>

#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// Null until Install is called, so users of Get have to test the result, as CenterOnNextWaypoint
// does.
MapSquadLink* gSquadLink = nullptr;

// The waypoints the next-waypoint action visits, in order.
constexpr int32_t kWaypointIds[OverheadMapUI::kWaypointIdCount] = {
    48, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 56, 57, 58};

}  // namespace FILE_LOCAL
}  // namespace

MapSquadLink* MapSquadLink::Get() {
    return FILE_LOCAL::gSquadLink;
}

// Only stores the pointer: the previous link is not deleted, and the installed one must outlive
// its use here. Passing null removes the link.
void MapSquadLink::Install(MapSquadLink* link) {
    FILE_LOCAL::gSquadLink = link;
}

bool OverheadMapViews::IsInterstellarViewShown() const {
    return mMapUi.mInterstellarMap != nullptr && mMapUi.mInterstellarMap->IsVisible();
}

bool OverheadMapViews::IsClusterViewShown() const {
    return mMapUi.mClusterMap != nullptr && mMapUi.mClusterMap->IsVisible();
}

// Not stored anywhere: it is whatever remains when neither other view is visible, so it also holds
// when both of those maps are null.
bool OverheadMapViews::IsContinentViewShown() const {
    return !IsInterstellarViewShown() && !IsClusterViewShown();
}

// Turning the view on drops the zone selection; turning it off shows the map window again, on the
// player's zone if nothing is selected. A caller that wants another zone must select it before
// passing false.
void OverheadMapViews::SetInterstellarView(bool on) {
    if (mMapUi.mOpenSubWindow != nullptr) {
        mMapUi.mOpenSubWindow->Hide();
        mMapUi.mOpenSubWindow = nullptr;
        mMapUi.mOpenSubWindowButton = nullptr;
    }
    if (mMapUi.mInterstellarMap != nullptr) {
        mMapUi.mInterstellarMap->SetVisible(on);
    }
    // The zero in mSelectedZone is what a later switch-off tests to decide that it must choose a
    // zone itself.
    if (on) {
        mMapUi.ShowZoneMap(0);
        mMapUi.mShownMapId = 0;
        mMapUi.mShownZone = 0;
        mMapUi.mSelectedZone = 0;
    }
    // Done for both values of on, so leaving the interstellar view leads to the continent map and
    // never back to the cluster map.
    if (mMapUi.mClusterMap != nullptr && mMapUi.mClusterMap->IsVisible()) {
        mMapUi.mClusterMap->SetVisible(false);
    }
    if (mMapUi.mMapWindow != nullptr) {
        if (!on && mMapUi.mSelectedZone == 0) {
            mMapUi.SetShownContinent(OverheadMapUI::PlayerZone());
            mMapUi.ShowZoneMap(mMapUi.mSelectedZone);
        }
        mMapUi.mMapWindow->SetVisible(!on);
    }
    mMapUi.RefreshLayers();
}

// Unlike SetInterstellarView, this leaves the selected zone alone when turned on, so turning it
// off can return to the same continent. The player's zone is used only when the selection is 0.
void OverheadMapViews::SetClusterView(bool on) {
    if (mMapUi.mOpenSubWindow != nullptr) {
        mMapUi.mOpenSubWindow->Hide();
        mMapUi.mOpenSubWindow = nullptr;
        mMapUi.mOpenSubWindowButton = nullptr;
    }
    if (mMapUi.mInterstellarMap != nullptr) {
        mMapUi.mInterstellarMap->SetVisible(false);
    }
    if (mMapUi.mClusterMap != nullptr) {
        mMapUi.mClusterMap->SetVisible(on);
    }
    if (mMapUi.mMapWindow != nullptr) {
        if (!on && mMapUi.mSelectedZone == 0) {
            mMapUi.SetShownContinent(OverheadMapUI::PlayerZone());
        }
        mMapUi.mMapWindow->SetVisible(!on);
    }
    mMapUi.RefreshLayers();
}

// The drop-pod flag decides alone: with it set, the modes tested below are not looked at, and a
// switch needs the cluster view or a selected zone. Without it, any one of the four listed modes
// forbids the switch.
bool OverheadMapViews::CanSwitchView() const {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) != 0) {
        return IsClusterViewShown() || mMapUi.mSelectedZone != 0;
    }
    return (mMapUi.mModeFlags &
            (OverheadMapUI::kModeDroppodQueue | OverheadMapUI::kModeRespawnSelect |
             OverheadMapUI::kModeRespawnWait | OverheadMapUI::kModeOrbitalStrike)) == 0;
}

void OverheadMapViews::ToggleInterstellarView() {
    if (CanSwitchView()) {
        SetInterstellarView(!IsInterstellarViewShown());
    }
}

// Works only while the shown map is one that IsSharedMapDataId accepts, and this holds for leaving
// the view as well as for entering it. Map id 0 is refused before that look-up.
void OverheadMapViews::ToggleClusterView() {
    const bool shared =
        mMapUi.mShownMapId != 0 && IsSharedMapDataId(static_cast<int32_t>(mMapUi.mShownMapId));
    const bool modes = (mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) != 0 ||
                       (mMapUi.mModeFlags &
                        (OverheadMapUI::kModeDroppodQueue | OverheadMapUI::kModeRespawnSelect |
                         OverheadMapUI::kModeRespawnWait | OverheadMapUI::kModeOrbitalStrike)) == 0;
    if (shared && modes) {
        SetClusterView(!IsClusterViewShown());
    }
}

// In drop-pod mode the centre is the drop target and not the player, so the action waits until the
// input state says a target exists.
bool OverheadMapViews::CanCenterOnPlayer() const {
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0) {
        return false;
    }
    return (mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) == 0 ||
           (mMapUi.mInputState & OverheadMapUI::kInputDropTarget) != 0;
}

bool OverheadMapViews::CanCycleWaypoints() const {
    return (mMapUi.mModeFlags &
            (OverheadMapUI::kModeDroppod | OverheadMapUI::kModeDroppodQueue |
             OverheadMapUI::kModeRespawnSelect | OverheadMapUI::kModeRespawnWait |
             OverheadMapUI::kModeWarpgate | OverheadMapUI::kModeOrbitalStrike)) == 0;
}

// Moves the centre only. Selecting the zone and refreshing the layers are left to the caller.
void OverheadMapViews::CenterOn(float x, float y) {
    if (mMapUi.mMapView != nullptr) {
        mMapUi.mMapView->SetCenter(x, y, 0.0f);
    }
}

void OverheadMapViews::CenterOnPlayer() {
    if (!CanCenterOnPlayer()) {
        return;
    }
    if ((mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) != 0) {
        // A drop target in another zone does not move the map: its coordinates would mean nothing
        // on the selected one.
        if (mMapUi.mDropTargetZone == mMapUi.mSelectedZone) {
            mMapUi.ShowZoneMap(mMapUi.mDropTargetZone);
            CenterOn(mMapUi.mDropTarget[0], mMapUi.mDropTarget[1]);
        }
    } else {
        const uint32_t zone = OverheadMapUI::PlayerZone();
        mMapUi.ShowZoneMap(zone);
        // Zone 0 takes this path even when the selection is already 0, where the comparison alone
        // would skip it.
        if (zone != mMapUi.mSelectedZone || zone == 0) {
            mMapUi.SetShownContinent(zone);
        }
        float x = static_cast<float>(mMapUi.mFallbackPosition.x);
        float y = static_cast<float>(mMapUi.mFallbackPosition.y);
        if (mMapUi.mPlayerAvatar != nullptr) {
            x = static_cast<float>(mMapUi.mPlayerAvatar->GetPosition().x);
            y = static_cast<float>(mMapUi.mPlayerAvatar->GetPosition().y);
        }
        // A wrapping map needs the position folded into its extent: x = 9000 on a map 8000 wide
        // becomes 1000. The size tests matter because fmod by zero gives NaN.
        UIOverlayMap* map = mMapUi.GetZoneMap(zone);
        if (map != nullptr && map->wrap && map->GetMapWidth() > 0.0f &&
            map->GetMapHeight() > 0.0f) {
            x = std::fmod(x, map->GetMapWidth());
            y = std::fmod(y, map->GetMapHeight());
        }
        CenterOn(x, y);
    }
    // Left until the zone is chosen, since SetInterstellarView(false) picks a zone by itself when
    // it finds none selected.
    if (IsInterstellarViewShown()) {
        SetInterstellarView(false);
    }
    mMapUi.RefreshLayers();
}

// Tries at most one full lap of the waypoint list, starting at the stored position. The position
// advances before each look-up, so a hit leaves it on the following entry: from 0, id 48 is asked
// for and the position becomes 1; if that fails, id 0 is asked for and it becomes 2. With no link
// or no waypoint set, the map stays as it was.
void OverheadMapViews::CenterOnNextWaypoint() {
    MapSquadLink* link = MapSquadLink::Get();
    MapWaypoint waypoint;
    bool found = false;
    for (int32_t tried = 0; tried < OverheadMapUI::kWaypointIdCount && !found; ++tried) {
        const int32_t id =
            FILE_LOCAL::kWaypointIds[mMapUi.mWaypointCycle % OverheadMapUI::kWaypointIdCount];
        mMapUi.mWaypointCycle = (mMapUi.mWaypointCycle + 1) % OverheadMapUI::kWaypointIdCount;
        found = link != nullptr && link->GetWaypoint(id, waypoint);
    }
    if (!found) {
        return;
    }
    mMapUi.ShowZoneMap(waypoint.zone);
    if (waypoint.zone != mMapUi.mSelectedZone || waypoint.zone == 0) {
        mMapUi.SetShownContinent(waypoint.zone);
    }
    if (IsInterstellarViewShown()) {
        SetInterstellarView(false);
    }
    CenterOn(waypoint.x, waypoint.y);
    mMapUi.RefreshLayers();
}

void OverheadMapViews::CenterOnFacility(uint32_t zone, uint32_t building) {
    if ((mMapUi.mModeFlags & (OverheadMapUI::kModeOrbitalStrike | OverheadMapUI::kModeDroppod)) !=
        0) {
        return;
    }
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const ZoneBuildingInfo* record =
        zones != nullptr ? zones->FindBuildingInfo(zone, building) : nullptr;
    // Checked before anything changes, so an unknown building leaves the zone, view and centre
    // untouched.
    if (record == nullptr) {
        return;
    }
    mMapUi.ShowZoneMap(zone);
    if (zone != mMapUi.mSelectedZone || zone == 0) {
        mMapUi.SetShownContinent(zone);
    }
    // Called without asking whether that view is shown, because it also hides the cluster map and
    // brings back the map window.
    SetInterstellarView(false);
    CenterOn(record->GetPosition()[0], record->GetPosition()[1]);
    mMapUi.RefreshLayers();
}

void OverheadMapViews::WorldToMapPoint(const float world[2], float map[2]) const {
    // Map points are world points on the zone's own map: a wrapping map
    // folds them into its extent.
    map[0] = world[0];
    // The plain world point stands as the result when the selected zone has no map, or one that
    // does not wrap.
    map[1] = world[1];
    const UIOverlayMap* zoneMap = mMapUi.GetZoneMap(mMapUi.mSelectedZone);
    if (zoneMap != nullptr && zoneMap->wrap && zoneMap->GetMapWidth() > 0.0f &&
        zoneMap->GetMapHeight() > 0.0f) {
        map[0] = std::fmod(world[0], zoneMap->GetMapWidth());
        map[1] = std::fmod(world[1], zoneMap->GetMapHeight());
    }
}

std::string OverheadMapViews::GetZoneNameAt(uint32_t zone) const {
    const char* name = GetZoneDisplayName(static_cast<int32_t>(zone));
    // A std::string must not be built from a null pointer, so a zone without a name gives an empty
    // string.
    return name != nullptr ? name : "";
}

// The zoom is reset even in modes where CenterOnPlayer refuses to move the map.
void OverheadMapViews::ResetView() {
    mMapUi.SetZoomLevel(0);
    CenterOnPlayer();
}

// Returns true when the name is known and handled, even if a condition kept it from having an
// effect. Pan keys act on press and release; all others act on press alone, and their release
// returns false.
bool OverheadMapViews::HandleKeyAction(std::string_view action, bool down) {
    struct PanKey {
        std::string_view name;
        uint32_t bit;
    };
    static constexpr PanKey kPans[] = {{"@GA_PanMapUp", 0x1},
                                       {"@GA_PanMapDown", 0x2},
                                       {"@GA_PanMapLeft", 0x4},
                                       {"@GA_PanMapRight", 0x8}};
    for (const PanKey& pan : kPans) {
        if (action == pan.name) {
            // The first argument carries the bit to set and the second the bit to clear: pressing
            // @GA_PanMapLeft passes (0x4, 0), releasing it passes (0, 0x4).
            mMapUi.ChangePanKeys(down ? pan.bit : 0, down ? 0 : pan.bit);
            return true;
        }
    }
    if (!down) {
        return false;
    }
    struct OptionKey {
        std::string_view name;
        int32_t option;
    };
    static constexpr OptionKey kOptions[] = {
        {"@GA_ToggleHotSpots", 14}, {"@GA_ToggleSOI", 4},        {"@GA_ToggleSquad", 18},
        {"@GA_ToggleText", 19},     {"@GA_ToggleWaypoints", 20},
    };
    for (const OptionKey& row : kOptions) {
        if (action == row.name) {
            mMapUi.ToggleLayerOption(row.option);
            return true;
        }
    }
    if (action == "@GA_ZoomIn") {
        mMapUi.ZoomIn();
    } else if (action == "@GA_ZoomOut") {
        mMapUi.ZoomOut();
    } else if (action == "@GA_CenterOnPlayer") {
        CenterOnPlayer();
    } else if (action == "@GA_GlobalView") {
        ToggleInterstellarView();
    } else if (action == "@GA_ClusterView") {
        ToggleClusterView();
    } else if (action == "@GA_ToggleMapGrid") {
        if (!IsInterstellarViewShown()) {
            mMapUi.SetGridLayer(!mMapUi.IsLayerOptionOn(OverheadMapUI::kLayerGrid));
        }
    } else if (action == "@GA_ToggleContInfo") {
        mMapUi.ToggleContinentInfo();
    } else if (action == "@GA_TogglePopList") {
        mMapUi.TogglePopulationList();
    } else if (action == "@GA_ToggleTactical") {
        mMapUi.ToggleTactics();
    } else if (action == "@GA_ToggleWeather") {
        // The window never lets the key switch the weather layer.
    } else if (action == "@GA_ToggleBattleplans") {
        if (mMapUi.CanToggleBattleplans()) {
            mMapUi.SetBattleplans(!mMapUi.IsLayerOptionOn(OverheadMapUI::kOptionBattleplans));
        }
    } else {
        // The facility layers, each where it means something.
        struct GuardedKey {
            std::string_view name;
            int32_t option;
            // The lambdas in the table capture nothing, so they convert to this plain function
            // pointer and the table can be constexpr.
            bool (*allowed)(const OverheadMapUI& map);
        };
        static constexpr GuardedKey kGuarded[] = {
            {"@GA_ToggleFacilityWarnings", 5,
             [](const OverheadMapUI& map) { return map.IsContinentViewShown(); }},
            {"@GA_ToggleEquipment", 12,
             [](const OverheadMapUI& map) { return map.CanToggleEquipment(); }},
            {"@GA_ToggleRsrcFacilityInfo", 3,
             [](const OverheadMapUI& map) { return map.CanToggleBuildingResources(); }},
            {"@GA_ToggleCeilingBuildings", 6,
             [](const OverheadMapUI& map) { return map.IsViewingCavern(); }},
            {"@GA_ToggleGroundBuildings", 13,
             [](const OverheadMapUI& map) { return map.IsViewingCavern(); }},
            {"@GA_ToggleZiplines", 22,
             [](const OverheadMapUI& map) { return map.IsViewingCavern(); }},
        };
        for (const GuardedKey& row : kGuarded) {
            if (action == row.name) {
                // A refused key still returns true, so the caller sees it as handled.
                if (row.allowed(mMapUi)) {
                    mMapUi.ToggleLayerOption(row.option);
                }
                return true;
            }
        }
        return false;
    }
    return true;
}

// The given zone is shown first, but CenterOnPlayer then moves to the player's own zone unless a
// drop-pod or orbital-strike mode prevents it. OnZoneEntered runs in either case.
void OverheadMapViews::Recenter(uint32_t zone) {
    if (zone != mMapUi.mSelectedZone || zone == 0) {
        mMapUi.SetShownContinent(zone);
    }
    mMapUi.ShowZoneMap(zone);
    CenterOnPlayer();
    mMapUi.OnZoneEntered();
}

void OverheadMapViews::Refresh() {
    mMapUi.RefreshLayers();
}

// The position the next search starts from, not that of the waypoint shown last.
uint32_t OverheadMapViews::GetWaypointCycle() const {
    return mMapUi.mWaypointCycle;
}
