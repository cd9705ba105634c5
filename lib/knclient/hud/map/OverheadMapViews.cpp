#include "core/FileLocal.h"

#include <cmath>

#include "knclient/game/session/KorvaneGame.h"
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

MapSquadLink* gSquadLink = nullptr;

// The waypoints the next-waypoint action visits, in order.
constexpr int32_t kWaypointIds[OverheadMapUI::kWaypointIdCount] = {
    48, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 56, 57, 58};

}  // namespace FILE_LOCAL
}  // namespace

MapSquadLink* MapSquadLink::Get() {
    return FILE_LOCAL::gSquadLink;
}

void MapSquadLink::Install(MapSquadLink* link) {
    FILE_LOCAL::gSquadLink = link;
}

bool OverheadMapUI::IsInterstellarViewShown() const {
    return mInterstellarMap != nullptr && mInterstellarMap->IsVisible();
}

bool OverheadMapUI::IsClusterViewShown() const {
    return mClusterMap != nullptr && mClusterMap->IsVisible();
}

bool OverheadMapUI::IsContinentViewShown() const {
    return !IsInterstellarViewShown() && !IsClusterViewShown();
}

void OverheadMapUI::SetInterstellarView(bool on) {
    if (mOpenSubWindow != nullptr) {
        mOpenSubWindow->Hide();
        mOpenSubWindow = nullptr;
        mOpenSubWindowButton = nullptr;
    }
    if (mInterstellarMap != nullptr) {
        mInterstellarMap->SetVisible(on);
    }
    if (on) {
        ShowZoneMap(0);
        mShownMapId = 0;
        mShownZone = 0;
        mSelectedZone = 0;
    }
    if (mClusterMap != nullptr && mClusterMap->IsVisible()) {
        mClusterMap->SetVisible(false);
    }
    if (mMapWindow != nullptr) {
        if (!on && mSelectedZone == 0) {
            SetShownContinent(PlayerZone());
            ShowZoneMap(mSelectedZone);
        }
        mMapWindow->SetVisible(!on);
    }
    RefreshLayers();
}

void OverheadMapUI::SetClusterView(bool on) {
    if (mOpenSubWindow != nullptr) {
        mOpenSubWindow->Hide();
        mOpenSubWindow = nullptr;
        mOpenSubWindowButton = nullptr;
    }
    if (mInterstellarMap != nullptr) {
        mInterstellarMap->SetVisible(false);
    }
    if (mClusterMap != nullptr) {
        mClusterMap->SetVisible(on);
    }
    if (mMapWindow != nullptr) {
        if (!on && mSelectedZone == 0) {
            SetShownContinent(PlayerZone());
        }
        mMapWindow->SetVisible(!on);
    }
    RefreshLayers();
}

bool OverheadMapUI::CanSwitchView() const {
    if ((mModeFlags & kModeDroppod) != 0) {
        return IsClusterViewShown() || mSelectedZone != 0;
    }
    return (mModeFlags &
            (kModeDroppodQueue | kModeRespawnSelect | kModeRespawnWait | kModeOrbitalStrike)) == 0;
}

void OverheadMapUI::ToggleInterstellarView() {
    if (CanSwitchView()) {
        SetInterstellarView(!IsInterstellarViewShown());
    }
}

void OverheadMapUI::ToggleClusterView() {
    const bool shared = mShownMapId != 0 && IsSharedMapDataId(static_cast<int32_t>(mShownMapId));
    const bool modes = (mModeFlags & kModeDroppod) != 0 ||
                       (mModeFlags & (kModeDroppodQueue | kModeRespawnSelect | kModeRespawnWait |
                                      kModeOrbitalStrike)) == 0;
    if (shared && modes) {
        SetClusterView(!IsClusterViewShown());
    }
}

bool OverheadMapUI::CanCenterOnPlayer() const {
    if ((mModeFlags & kModeOrbitalStrike) != 0) {
        return false;
    }
    return (mModeFlags & kModeDroppod) == 0 || (mInputState & kInputDropTarget) != 0;
}

bool OverheadMapUI::CanCycleWaypoints() const {
    return (mModeFlags & (kModeDroppod | kModeDroppodQueue | kModeRespawnSelect | kModeRespawnWait |
                          kModeWarpgate | kModeOrbitalStrike)) == 0;
}

void OverheadMapUI::CenterOn(float x, float y) {
    if (mMapView != nullptr) {
        mMapView->SetCenter(x, y, 0.0f);
    }
}

void OverheadMapUI::CenterOnPlayer() {
    if (!CanCenterOnPlayer()) {
        return;
    }
    if ((mModeFlags & kModeDroppod) != 0) {
        if (mDropTargetZone == mSelectedZone) {
            ShowZoneMap(mDropTargetZone);
            CenterOn(mDropTarget[0], mDropTarget[1]);
        }
    } else {
        const uint32_t zone = PlayerZone();
        ShowZoneMap(zone);
        if (zone != mSelectedZone || zone == 0) {
            SetShownContinent(zone);
        }
        float x = static_cast<float>(mFallbackPosition.x);
        float y = static_cast<float>(mFallbackPosition.y);
        if (mPlayerAvatar != nullptr) {
            x = static_cast<float>(mPlayerAvatar->GetPosition().x);
            y = static_cast<float>(mPlayerAvatar->GetPosition().y);
        }
        UIOverlayMap* map = GetZoneMap(zone);
        if (map != nullptr && map->wrap && map->GetMapWidth() > 0.0f &&
            map->GetMapHeight() > 0.0f) {
            x = std::fmod(x, map->GetMapWidth());
            y = std::fmod(y, map->GetMapHeight());
        }
        CenterOn(x, y);
    }
    if (IsInterstellarViewShown()) {
        SetInterstellarView(false);
    }
    RefreshLayers();
}

void OverheadMapUI::CenterOnNextWaypoint() {
    MapSquadLink* link = MapSquadLink::Get();
    MapWaypoint waypoint;
    bool found = false;
    for (int32_t tried = 0; tried < kWaypointIdCount && !found; ++tried) {
        const int32_t id = FILE_LOCAL::kWaypointIds[mWaypointCycle % kWaypointIdCount];
        mWaypointCycle = (mWaypointCycle + 1) % kWaypointIdCount;
        found = link != nullptr && link->GetWaypoint(id, waypoint);
    }
    if (!found) {
        return;
    }
    ShowZoneMap(waypoint.zone);
    if (waypoint.zone != mSelectedZone || waypoint.zone == 0) {
        SetShownContinent(waypoint.zone);
    }
    if (IsInterstellarViewShown()) {
        SetInterstellarView(false);
    }
    CenterOn(waypoint.x, waypoint.y);
    RefreshLayers();
}

void OverheadMapUI::CenterOnFacility(uint32_t zone, uint32_t building) {
    if ((mModeFlags & (kModeOrbitalStrike | kModeDroppod)) != 0) {
        return;
    }
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const ZoneBuildingInfo* record =
        zones != nullptr ? zones->FindBuildingInfo(zone, building) : nullptr;
    if (record == nullptr) {
        return;
    }
    ShowZoneMap(zone);
    if (zone != mSelectedZone || zone == 0) {
        SetShownContinent(zone);
    }
    SetInterstellarView(false);
    CenterOn(record->GetPosition()[0], record->GetPosition()[1]);
    RefreshLayers();
}

void OverheadMapUI::WorldToMapPoint(const float world[2], float map[2]) const {
    // Map points are world points on the zone's own map: a wrapping map
    // folds them into its extent.
    map[0] = world[0];
    map[1] = world[1];
    const UIOverlayMap* zoneMap = GetZoneMap(mSelectedZone);
    if (zoneMap != nullptr && zoneMap->wrap && zoneMap->GetMapWidth() > 0.0f &&
        zoneMap->GetMapHeight() > 0.0f) {
        map[0] = std::fmod(world[0], zoneMap->GetMapWidth());
        map[1] = std::fmod(world[1], zoneMap->GetMapHeight());
    }
}

std::string OverheadMapUI::GetZoneNameAt(uint32_t zone) const {
    const char* name = GetZoneDisplayName(static_cast<int32_t>(zone));
    return name != nullptr ? name : "";
}

void OverheadMapUI::ResetView() {
    SetZoomLevel(0);
    CenterOnPlayer();
}

bool OverheadMapUI::HandleKeyAction(std::string_view action, bool down) {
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
            ChangePanKeys(down ? pan.bit : 0, down ? 0 : pan.bit);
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
            ToggleLayerOption(row.option);
            return true;
        }
    }
    if (action == "@GA_ZoomIn") {
        ZoomIn();
    } else if (action == "@GA_ZoomOut") {
        ZoomOut();
    } else if (action == "@GA_CenterOnPlayer") {
        CenterOnPlayer();
    } else if (action == "@GA_GlobalView") {
        ToggleInterstellarView();
    } else if (action == "@GA_ClusterView") {
        ToggleClusterView();
    } else if (action == "@GA_ToggleMapGrid") {
        if (!IsInterstellarViewShown()) {
            SetGridLayer(!IsLayerOptionOn(kLayerGrid));
        }
    } else if (action == "@GA_ToggleContInfo") {
        ToggleContinentInfo();
    } else if (action == "@GA_TogglePopList") {
        TogglePopulationList();
    } else if (action == "@GA_ToggleTactical") {
        ToggleTactics();
    } else if (action == "@GA_ToggleWeather") {
        // The window never lets the key switch the weather layer.
    } else if (action == "@GA_ToggleBattleplans") {
        if (CanToggleBattleplans()) {
            SetBattleplans(!IsLayerOptionOn(kOptionBattleplans));
        }
    } else {
        // The facility layers, each where it means something.
        struct GuardedKey {
            std::string_view name;
            int32_t option;
            bool (OverheadMapUI::*allowed)() const;
        };
        static constexpr GuardedKey kGuarded[] = {
            {"@GA_ToggleFacilityWarnings", 5, &OverheadMapUI::IsContinentViewShown},
            {"@GA_ToggleEquipment", 12, &OverheadMapUI::CanToggleEquipment},
            {"@GA_ToggleRsrcFacilityInfo", 3, &OverheadMapUI::CanToggleBuildingResources},
            {"@GA_ToggleCeilingBuildings", 6, &OverheadMapUI::IsViewingCavern},
            {"@GA_ToggleGroundBuildings", 13, &OverheadMapUI::IsViewingCavern},
            {"@GA_ToggleZiplines", 22, &OverheadMapUI::IsViewingCavern},
        };
        for (const GuardedKey& row : kGuarded) {
            if (action == row.name) {
                if ((this->*row.allowed)()) {
                    ToggleLayerOption(row.option);
                }
                return true;
            }
        }
        return false;
    }
    return true;
}

void OverheadMapUI::Recenter(uint32_t zone) {
    if (zone != mSelectedZone || zone == 0) {
        SetShownContinent(zone);
    }
    ShowZoneMap(zone);
    CenterOnPlayer();
    OnZoneEntered();
}
