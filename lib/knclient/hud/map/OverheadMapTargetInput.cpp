// The map's target picking: the drop-pod landing point (mode bit 0), the
// orbital strike's target (mode bit 8) and the double-click on a warp gate
// that shows the continent at its far end.
#include "core/FileLocal.h"

#include "knclient/game/parts/KorvaneGameZones.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/BuildingTypeGroups.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// A facility record's flag that keeps orbital strikes off it.
constexpr uint32_t kStrikeProtectedFlag = 1u << 3;
// Half the side of the reticle's square extent in world units: CreateStrikeReticle spans -300 to
// 300 on both axes, 600 across.
constexpr float kStrikeReticleRadius = 300.0f;
constexpr uint32_t kStrikeReticleColour = 0xA000FFFFu;
constexpr int32_t kNeutralEmpireImage = 3;

// Without a UI manager the point is the origin (0, 0), so a pick made with it still runs, only
// there.
UIFloatPoint TargetMousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

bool IsWarpgateStructureType(uint32_t type) {
    return type == 8 || type == 49 || type == 51 || type == 52;
}

// The building record of a structure image (its key is the record's zone
// and guid); null for none.
const ZoneBuildingInfo* StructureRecord(const UIOverlayObject* picked) {
    // The key packs two 16-bit halves: 0x00040012 gives zone 4 and guid 18. A null pick or absent
    // zone data yields null, which the callers treat as nothing under the mouse.
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    return picked != nullptr && zones != nullptr
               ? zones->FindBuildingInfo(picked->mKey >> 16, picked->mKey & 0xFFFF)
               : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Works in two stages: the mouse is tested against the zone's "warpgate_structure" group, then the
// building record of the hit must have a warp gate type. A missing layer, group, hit or record
// gives null.
UIOverlayObject* OverheadMapUI::PickWarpgateStructure(uint32_t zone) const {
    UIOverlayLayer* gates = GetLayer(zone, static_cast<int32_t>(MapLayer::kWarpgate));
    UIOverlayObject* structures =
        gates != nullptr ? gates->FindChildByName(InternName("warpgate_structure")) : nullptr;
    UIOverlayObject* picked =
        structures != nullptr ? structures->PickAt(FILE_LOCAL::TargetMousePoint(), true, nullptr)
                              : nullptr;
    const ZoneBuildingInfo* record = FILE_LOCAL::StructureRecord(picked);
    return record != nullptr && FILE_LOCAL::IsWarpgateStructureType(record->GetBuildingType())
               ? picked
               : nullptr;
}

// True means the click is used up, even where it changed nothing, and OnMessage then offers it to
// no later click handler. Away from the map the click picks a continent on a global page; on the
// map it sets the landing point.
bool OverheadMapUI::HandleDropPodClick(UIWidget* widget, const UIMessage& message) {
    const bool release = message.kind == UIMessage::LeftButtonUp;
    const bool doubleClick = message.kind == UIMessage::LeftDoubleClick;
    if (widget == nullptr || (!release && !doubleClick)) {
        return false;
    }
    if (widget != mMapWindow && widget != mMapView) {
        // A continent picked on a global page.
        const uint32_t zone = PickGlobalZone(widget);
        if (zone == 0) {
            return false;
        }
        // Of the sanctuaries only the player's own takes a pod.
        const bool allowed = !IsSanctuaryZone(static_cast<int32_t>(zone)) ||
                             static_cast<int32_t>(zone) == GetSanctuaryZone(GetPlayerEmpire());
        // A continent that fails either test leaves everything as it was, yet the click still
        // counts as used.
        if (allowed && TestZoneState(zone, kZoneStateDroppod)) {
            ShowZoneMap(zone);
            if (zone != mSelectedZone) {
                if (mShownMapId != 0) {
                    // Has to precede SetShownContinent, which overwrites mShownMapId: the planet
                    // shown until now is reset under its own id, and its hover state is passed on
                    // unchanged.
                    SetPlanetState(mShownMapId, false, mHoveredPlanet == mShownMapId);
                }
                SetShownContinent(zone);
            }
            if (doubleClick) {
                SetInterstellarView(false);
            }
        }
        return true;
    }
    // On the map itself only the release sets a point; a double-click there stays free for the
    // later handlers.
    if (!release) {
        return false;
    }
    float world[2] = {0.0f, 0.0f};
    SessionFace* game = HUDSession();
    // From here the release is swallowed even when no point can be set, so a click in this mode
    // does not fall through to the waypoint or facility handlers.
    if (mSelectedZone == 0 || !TestZoneState(mSelectedZone, kZoneStateDroppod) ||
        !MouseWorldPoint(world) || game == nullptr) {
        return true;
    }
    // The game moves the point to where a pod can land (and tells the
    // player when there is no such place).
    Vector3d point(world[0], world[1], 0.0);
    if (game->Zones().FindDropPodLandingPoint(static_cast<int32_t>(mSelectedZone), point)) {
        SetDropTarget(mSelectedZone, static_cast<float>(point.x), static_cast<float>(point.y));
    }
    return true;
}

// Zero stands for no continent. The cluster page maps its widgets straight to zones, while the
// interstellar page goes through planet ids, where an id shared by several continents is refused.
uint32_t OverheadMapUI::PickGlobalZone(UIWidget* widget) const {
    if (IsClusterViewShown()) {
        const auto found = mCluster.zoneOfMap.find(widget);
        return found != mCluster.zoneOfMap.end() ? found->second : 0;
    }
    if (!IsInterstellarViewShown()) {
        return 0;
    }
    bool isStar = false;
    const int32_t id = PlanetIdOfWidget(widget, isStar);
    // A planet of several continents is a cluster, no continent of its own.
    return id > 0 && !IsSharedMapDataId(id) && FindPlanet(static_cast<uint32_t>(id)) != nullptr
               ? static_cast<uint32_t>(id)
               : 0;
}

bool OverheadMapUI::HandleStrikeClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView)) {
        return false;
    }
    const uint32_t zone = PlayerZone();
    // A warp gate under the mouse uses up the click and leaves the target where it was; a
    // protected facility below does the same.
    if (PickWarpgateStructure(mSelectedZone) != nullptr) {
        return true;
    }
    UIOverlayLayer* buildings = GetBuildingSublayer(mSelectedZone, 1, false);
    const ZoneBuildingInfo* facility = FILE_LOCAL::StructureRecord(
        buildings != nullptr ? buildings->PickAt(FILE_LOCAL::TargetMousePoint(), true, nullptr)
                             : nullptr);
    if (facility != nullptr && (facility->GetFlags() & FILE_LOCAL::kStrikeProtectedFlag) != 0) {
        return true;
    }
    UIOverlayLayer* orbital = GetLayer(zone, static_cast<int32_t>(MapLayer::kOrbital));
    float world[2] = {0.0f, 0.0f};
    // The pick on the orbital layer limits where a target can be set: a click that hits none of
    // its objects moves nothing, though it is still consumed.
    if (orbital != nullptr &&
        orbital->PickAt(FILE_LOCAL::TargetMousePoint(), false, nullptr) != nullptr &&
        MouseWorldPoint(world)) {
        SetStrikeTarget(world[0], world[1]);
    }
    return true;
}

void OverheadMapUI::CreateStrikeReticle() {
    // An earlier reticle goes first, so at most one exists and its pointer is not lost when the
    // new one is stored.
    DeleteStrikeReticle();
    UIOverlayLayer* layer = GetLayer(PlayerZone(), static_cast<int32_t>(MapLayer::kOrbital));
    if (layer == nullptr) {
        return;
    }
    mStrikeReticle = new UIOverlayImage(layer, false);  // owned by the layer
    mStrikeReticle->mStyle = GetEmpireMapImage(FILE_LOCAL::kNeutralEmpireImage);
    mStrikeReticle->mRoundHitArea = true;
    mStrikeReticle->SetColor(FILE_LOCAL::kStrikeReticleColour, false);
    const float r = FILE_LOCAL::kStrikeReticleRadius;
    mStrikeReticle->SetWorldExtent(-r, r, -r, r);
    const Vector3d at = GetPlayerMapPosition();
    mStrikeReticle->SetPosition({static_cast<float>(at.x), static_cast<float>(at.y)});
    mStrikeReticle->SetVisible(true);
}

void OverheadMapUI::DeleteStrikeReticle() {
    // Deleting null does nothing, so this may be called without a reticle. Clearing the pointer
    // afterwards keeps a second call from deleting the same image again.
    delete mStrikeReticle;  // it leaves its layer first
    mStrikeReticle = nullptr;
}

bool OverheadMapUI::HandleWarpgateDoubleClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftDoubleClick || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView) || !IsContinentViewShown()) {
        return false;
    }
    const UIOverlayObject* gate = PickWarpgateStructure(mSelectedZone);
    if (gate == nullptr) {
        return false;
    }
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const ZoneWarpgateLink* link =
        zones != nullptr ? zones->FindWarpgateLink(mSelectedZone, gate->mKey & 0xFFFF) : nullptr;
    if (link != nullptr) {
        // The clicked gate may be either end of the link, so it is matched by zone and guid and
        // the other end is taken. With a link from zone 4, guid 7, to zone 10, the gate in zone 4
        // leads to 10, and the gate in zone 10 leads back to 4.
        const uint32_t other =
            link->firstZone == mSelectedZone && link->firstGuid == (gate->mKey & 0xFFFF)
                ? link->secondZone
                : link->firstZone;
        if (other != 0 && IsSelectable(other)) {
            ShowZoneMap(other);
            if (other != mSelectedZone) {
                if (mShownMapId != 0) {
                    SetPlanetState(mShownMapId, false, mHoveredPlanet == mShownMapId);
                }
                SetShownContinent(other);
            }
            SetInterstellarView(false);
        }
    }
    // Whether or not the far continent may be shown.
    Broadcast(kCodeWarpgateChosen);
    return true;
}
