/*
 * Keeps one building link's drawing on the overhead map: a wide dark outline and a narrower
 * coloured line, each made of a start and an end point. CreateOverlays builds the four points once
 * both buildings and the map layer exist, then applies the flash and the colour. Route and dome
 * changes are remembered even while there are no points, so they take effect when the points are
 * made. The buildings are looked up through the manager at each use, and 3 stands for no empire.
 */
#include "knclient/map/ClientBuildingLink.h"

#include "core/FileLocal.h"

#include "knclient/map/BuildingTypeGroups.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

uint32_t EmpireLinkColor(int32_t owner) {
    switch (owner) {
        case 0:
            return 0xD0ED0000u;
        case 1:
            return 0xD00404FFu;
        case 2:
            return 0xD09400CBu;
        default:
            return ClientBuildingLink::kNeutralColor;
    }
}

// Takes the pointer by reference so that the member itself becomes null. A second DestroyOverlays
// then does nothing, and CreateOverlays, which tests mLineA, can build again.
template <typename T>
void DeleteOverlay(T*& object) {
    delete object;  // leaves its layer
    object = nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

const UIOverlayFlashColor& ClientBuildingLink::GetLinkFlash() {
    // Built once, at the first call, and shared by the links; the keys go from white to grey and
    // back.
    static const UIOverlayFlashColor flash = [] {
        UIOverlayFlashColor color;
        const UIOverlayFlashColor::Keyframe keys[3] = {
            {0, 0xFFFFFFFFu}, {100, 0xFFAAAAAAu}, {100, 0xFFFFFFFFu}};
        color.SetFlash(keys, 3, 0);
        return color;
    }();
    return flash;
}

ClientBuildingLink::ClientBuildingLink(const ZoneBuildingLink& source,
                                       ClientZoneDataManager& manager)
    : ZoneBuildingLink(source), mManager(manager) {
    // Either building may be unknown at this point and then counts as not capture-the-flag;
    // CreateOverlays works the flag out again once both are found.
    const ClientBuildingInfo* a = mManager.FindClientBuilding(zone, firstGuid);
    const ClientBuildingInfo* b = mManager.FindClientBuilding(zone, secondGuid);
    mIsCtfLink = (a != nullptr && a->IsCtfBuilding()) || (b != nullptr && b->IsCtfBuilding());
}

ClientBuildingLink::~ClientBuildingLink() {
    DestroyOverlays();
}

void ClientBuildingLink::CreateOverlays() {
    const ClientBuildingInfo* a = mManager.FindClientBuilding(zone, firstGuid);
    const ClientBuildingInfo* b = mManager.FindClientBuilding(zone, secondGuid);
    if (a == nullptr || b == nullptr) {
        return;
    }
    mIsCtfLink = a->IsCtfBuilding() || b->IsCtfBuilding();
    MapLayerSource* map = MapLayerSource::Get();
    UIOverlayLayer* layer = map != nullptr ? map->GetLayer(zone, MapLayer::kBuildingLink) : nullptr;
    // A second call must not make new points: the old pointers would be overwritten and
    // DestroyOverlays could no longer reach them.
    if (layer == nullptr || mLineA != nullptr) {
        return;
    }
    const engine3d::E3DHandle material = overlayquads::LocateMaterial(InternName("ui_null"));
    const auto make = [&](const ClientBuildingInfo& end, bool start, uint32_t color, float width) {
        auto* point = new UIOverlayLinePoint(layer, true);  // owned by the layer
        point->mPosition = {end.GetPosition()[0], end.GetPosition()[1]};
        point->mMaterial = material;
        point->mLineStart = start;
        point->mWorldWidth = width;
        point->SetColor(color);
        return point;
    };
    mOutlineA = make(*a, true, 0xD0000000u, 8.0f);
    mOutlineB = make(*b, false, 0xD0000000u, 8.0f);
    mLineA = make(*a, true, kNeutralColor, 4.0f);
    mLineB = make(*b, false, kNeutralColor, 4.0f);
    // SetFlashing does nothing while the lines are null, so a route or dome state set earlier is
    // applied here. mDomeFlag begins as true, so a new capture-the-flag link off a flag route
    // stays steady.
    if (mOnCaptureFlagRoute || (mIsCtfLink && !mDomeFlag)) {
        SetFlashing(true);
    }
    RefreshColor();
}

void ClientBuildingLink::DestroyOverlays() {
    FILE_LOCAL::DeleteOverlay(mOutlineA);
    FILE_LOCAL::DeleteOverlay(mOutlineB);
    FILE_LOCAL::DeleteOverlay(mLineA);
    FILE_LOCAL::DeleteOverlay(mLineB);
}

void ClientBuildingLink::SetFlashing(bool on) {
    if (mLineA == nullptr || mLineB == nullptr) {
        return;
    }
    for (UIOverlayLinePoint* line : {mLineA, mLineB}) {
        // Clearing first keeps repeated calls from stacking the flash.
        line->ClearColorModifiers(false);
        if (on) {
            line->AddColorModifier(&GetLinkFlash(), false);
        }
    }
}

void ClientBuildingLink::SetCaptureFlagRoute(bool on) {
    if (on == mOnCaptureFlagRoute) {
        return;
    }
    mOnCaptureFlagRoute = on;
    SetFlashing(on);
}

void ClientBuildingLink::SetDomeFlag(bool on) {
    if (!mIsCtfLink) {
        return;
    }
    mDomeFlag = on;
    SetFlashing(!on);
}

uint32_t ClientBuildingLink::ComputeColor() const {
    if (mIsCtfLink) {
        return kCtfColor;
    }
    // If either building is missing these stay 3, the owners match and the link comes out neutral.
    int32_t ownerA = 3, ownerB = 3, hackA = 3, hackB = 3;
    const ClientBuildingInfo* a = mManager.FindClientBuilding(zone, firstGuid);
    const ClientBuildingInfo* b = mManager.FindClientBuilding(zone, secondGuid);
    if (a != nullptr && b != nullptr) {
        ownerA = a->GetEmpire();
        ownerB = b->GetEmpire();
        hackA = a->GetHackEmpire();
        hackB = b->GetHackEmpire();
        // A warpgate end stands for the building behind the far gate.
        const bool gateA = buildingtypes::IsWarpgate(a->GetBuildingType());
        const bool gateB = buildingtypes::IsWarpgate(b->GetBuildingType());
        if (farZone != 0 && (gateA || gateB)) {
            // When both ends are warpgates, the first one takes the far side's values.
            int32_t& owner = gateA ? ownerA : ownerB;
            int32_t& hack = gateA ? hackA : hackB;
            // A sanctuary's owner comes from the zone table rather than a building; the hack state
            // stays the gate's own.
            if (IsSanctuaryZone(static_cast<int32_t>(farZone))) {
                owner = GetZoneFaction(static_cast<int32_t>(farZone));
            } else if (mManager.IsZoneActive(zone) && mManager.IsZoneActive(farZone)) {
                if (const ZoneBuildingInfo* far = mManager.FindBuildingInfo(farZone, farGuid)) {
                    owner = far->GetEmpire();
                    hack = far->GetHackEmpire();
                }
            } else {
                // With either zone inactive both ends count as unowned, which gives the neutral
                // colour.
                ownerA = ownerB = 3;
            }
        }
    }
    const int32_t me = mManager.GetPlayerEmpire();
    // Differing owners are contested only from the player's side. For player 1, owners 1 and 2
    // with hackA 3 give the contested colour; with hackA 0 the link is neutral.
    if (ownerA != ownerB) {
        return me != 3 && ((ownerA == me && hackA == 3) || (ownerB == me && hackB == 3))
                   ? kContestedColor
                   : kNeutralColor;
    }
    const int32_t o = ownerA;
    // On a link the player's empire holds at both ends, one hacked end shows as contested and two
    // as neutral. A link held by another empire ignores hacks and keeps its owner's colour.
    if (o == me && me != 3) {
        if ((hackA == 3) != (hackB == 3)) {
            return kContestedColor;
        }
        if (hackA != 3 && hackB != 3) {
            return kNeutralColor;
        }
    }
    return FILE_LOCAL::EmpireLinkColor(o);
}

void ClientBuildingLink::RefreshColor() {
    if (mLineA == nullptr || mLineB == nullptr) {
        return;
    }
    const uint32_t color = ComputeColor();
    mLineA->SetColor(color);
    mLineB->SetColor(color);
}
