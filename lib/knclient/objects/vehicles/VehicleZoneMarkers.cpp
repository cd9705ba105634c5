// The entry markers a vehicle shows a player standing beside it (seats,
// cargo bays and equipment places), and the permission groups that decide
// who may use its equipment or load it as cargo.
#include "knclient/objects/vehicles/VehicleZoneMarkers.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleEquipmentMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/properties/ClientVehicleCargoMountZoneProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// The permission groups handed to GetPermission; PermissionAllows treats the two differently
// through its ownerRule argument.
constexpr int32_t kPermissionCargo = 3;
constexpr int32_t kPermissionEquipment = 4;

// The client state bits a vehicle must have (31) and lack (21, 22) before it
// shows markers.
constexpr uint32_t kReadyBit = 31;
// A building out of service: vehicles inside it offer no seats.
constexpr uint32_t kBuildingOutOfService = 1;
// A seat's client state: bit 0 ready, bit 3 (0x8) held.
constexpr uint32_t kSeatHeld = 0x8;
// A harvester's load and a silo's fill in tenths: 10 is full.
constexpr int32_t kFullLoad = 10;

// Whether a seat of the zone is not ready or held: the zone shows nothing.
bool HasSeatNotReady(const VehicleMountZone& zone) {
    // A zone without a seat list counts as having nothing against it, so the caller goes on to ask
    // CanMount.
    const auto* seats = zone.GetMountPoints();
    if (seats == nullptr) {
        return false;
    }
    for (const VehicleAvatarMountPoint* seat : *seats) {
        const auto* client = ClientVehicleAvatarMountPoint::Of(seat);
        // One such seat is enough to hide the whole zone, even when its other seats are free. A
        // seat without a client side has no say.
        if (client != nullptr && (!client->IsSeatReady() || client->TestSeatFlag(kSeatHeld))) {
            return true;
        }
    }
    return false;
}

// The player must not be null. The empire compared is the vehicle's, not the owner's, so a vehicle
// that has changed empire is judged by its present one.
VehicleZoneMarkers::Relation RelationOf(const GameObject* owner, const GameObject* player,
                                        int32_t vehicleEmpire) {
    VehicleZoneMarkers::Relation relation;
    relation.isOwner = owner == player;
    relation.sameEmpire = player->GetEmpire() == vehicleEmpire;
    const auto* a = As<const Avatar>(owner);
    const auto* b = As<const Avatar>(player);
    // Unless both are avatars, the squad, platoon and outfit answers keep the defaults of a new
    // Relation.
    if (a != nullptr && b != nullptr) {
        // An id of 0 means no group, so two players who both have squad 0 do not count as squad
        // mates. The outfit test below follows the same rule.
        relation.sameSquadOrPlatoon =
            (a->GetSquadId() != 0 && a->GetSquadId() == b->GetSquadId()) ||
            (a->GetPlatoonId() != 0 && a->GetPlatoonId() == b->GetPlatoonId());
        relation.sameOutfit = a->GetOutfitId() != 0 && a->GetOutfitId() == b->GetOutfitId();
    }
    return relation;
}

}  // namespace FILE_LOCAL
}  // namespace

namespace {
namespace FILE_LOCAL {

// The trunk's marker: a highlight of the vehicle's own package.
class TrunkMarker final : public ClientMountZoneHighlight {
public:
    explicit TrunkMarker(GameObject* vehicle) { SetOwnerObject(vehicle); }
};

}  // namespace FILE_LOCAL
}  // namespace

VehicleZoneMarkers::VehicleZoneMarkers(ClientVehicle& vehicle) : mVehicle(vehicle) {}

// Defined in the source, where the marker's class is a complete type, as deleting it through the
// owning pointer requires.
VehicleZoneMarkers::~VehicleZoneMarkers() = default;

void VehicleZoneMarkers::ResolveTrunkEffects() {
    // The marker object is made on the first call and kept; a later call resolves its effects
    // again on the same object.
    if (mTrunk == nullptr) {
        mTrunk = std::make_unique<FILE_LOCAL::TrunkMarker>(mVehicle.GetGameObject());
    }
    // Static, so both names are interned once and shared by all vehicles.
    static const StringRef kTrunk = InternName("trunk");
    static const StringRef kNoEntry = InternName("trunknoentry");
    mTrunk->ResolveEffects(kTrunk, kNoEntry, true);
}

// Both effects must be found, since the trunk switches between them. Index 0 is a valid effect; a
// negative one means none.
bool VehicleZoneMarkers::HasTrunkMarker() const {
    return mTrunk != nullptr && mTrunk->GetAvailableIndex() >= 0 &&
           mTrunk->GetUnavailableIndex() >= 0 && !mVehicle.GetEffectPackage(0).IsNull();
}

// For the other reasons a seat zone shows no marker at all, instead of the unavailable one: 12 and
// 18 show it, 11 and 19 do not.
bool VehicleZoneMarkers::ShowsBlockedMarker(int32_t reason) {
    return reason == 3 || reason == 10 || (reason >= 12 && reason <= 18) ||
           (reason >= 23 && reason <= 28);
}

// Decides from the view alone and changes nothing, so the three update methods can share it. Both
// distances are squared: the fallback limit of 100 for seats is 10 units, the 900 for cargo 30
// units.
bool VehicleZoneMarkers::MarkersNear(MarkerKind kind, const MarkerView& view,
                                     float highlightSquared) {
    if (view.destroyed || view.wreck) {
        return false;
    }
    // A neutral vehicle passes for a player of whatever empire, while a neutral player passes on
    // another empire's vehicle for cargo alone.
    const bool empireOk =
        view.playerEmpire == view.vehicleEmpire ||
        view.vehicleEmpire == GameObject::kNeutralEmpire ||
        (kind == MarkerKind::kCargo && view.playerEmpire == GameObject::kNeutralEmpire);
    // A privileged vehicle shows its markers to privileged players alone; a privileged player
    // still sees those of ordinary vehicles.
    if (!empireOk || (view.vehiclePrivileged && !view.playerPrivileged)) {
        return false;
    }
    // The view's zone is the force field each of the two is in, not a mount zone. A vehicle with
    // the extra flag set is exempt from the match.
    if (!view.sameZone && !view.flag2Bit5) {
        return false;
    }
    if (kind == MarkerKind::kCargo) {
        // The cargo markers need the carrier strictly slower and nearer.
        return view.squaredDistance < highlightSquared && view.speed < ClientVehicle::kMarkerSpeed;
    }
    // Here the limits themselves still pass: a squared distance of exactly 100 shows a seat marker
    // under a limit of 100, while exactly 900 under a limit of 900 shows no cargo marker.
    return view.onFoot && view.squaredDistance <= highlightSquared &&
           view.speed <= ClientVehicle::kMarkerSpeed && view.clientReady && !view.flag16;
}

namespace {
namespace FILE_LOCAL {

// Gathers what MarkersNear needs into plain values. Both vehicle and player must have their shared
// objects, as these are dereferenced without a test.
VehicleZoneMarkers::MarkerView ViewOf(const ClientVehicle& vehicle, const ClientAvatar& player) {
    const GameObject& shared = *vehicle.GetGameObject();
    const GameObject& avatar = *player.GetGameObject();
    VehicleZoneMarkers::MarkerView view;
    // A player with no parent object stands free, outside vehicles and other containers.
    view.onFoot = avatar.GetParent() == nullptr;
    // The dot product of the offset with itself is the squared distance, so no root is needed: (6,
    // 8, 0) gives 100. Height counts as well.
    const Vector3d offset = avatar.GetPosition() - shared.GetPosition();
    view.squaredDistance = offset.Dot(offset);
    view.speed = shared.GetVelocity().Length();
    view.destroyed = shared.IsDestroyed();
    view.clientReady =
        !vehicle.TestFlag(21) && !vehicle.TestFlag(22) && vehicle.TestFlag(kReadyBit);
    view.playerEmpire = avatar.GetEmpire();
    view.vehicleEmpire = shared.GetEmpire();
    view.vehiclePrivileged = shared.TestFlag(GameObject::kFlagPrivileged);
    view.playerPrivileged = avatar.TestFlag(GameObject::kFlagPrivileged);
    view.flag16 = shared.TestFlag(GameObject::kFlag16);
    view.wreck = vehicle.GetStateBits().Test(ClientVehicle::kWreckVisuals);
    view.sameZone = vehicle.GetForceFieldId() == player.GetForceFieldId();
    view.flag2Bit5 = vehicle.IsFlag2Bit5Set();
    return view;
}

void HideBoth(ClientMountZoneHighlight& zone) {
    zone.HideAvailableEffect();
    zone.HideUnavailableEffect();
}

// Switching one effect on always switches the other off, so a zone never keeps both after this
// call.
void Show(ClientMountZoneHighlight& zone, bool available) {
    if (available) {
        zone.ShowAvailableEffect();
        zone.HideUnavailableEffect();
    } else {
        zone.HideAvailableEffect();
        zone.ShowUnavailableEffect();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// kAvatarZonesShown remembers whether the markers are up. The zones are worked through when the
// player comes near, when a refresh is asked for, and once more when the player leaves; other
// calls return without touching a zone.
void VehicleZoneMarkers::UpdateAvatarZoneIndicators(ClientAvatar* player) {
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (player == nullptr || vehicle == nullptr || vehicle->GetVehicleProperties() == nullptr ||
        !vehicle->TestPropertyFlag(VehicleProperties::kHasAttachedMountZones)) {
        return;
    }
    const float highlight =
        mVehicle.mVehicleProperties != nullptr
            ? mVehicle.mVehicleProperties->avatarMountZoneHighlightDistanceSquared
            : 100.0f;
    const bool near =
        MarkersNear(MarkerKind::kAvatar, FILE_LOCAL::ViewOf(mVehicle, *player), highlight);
    // The refresh bits are read here but not cleared, so the zones are judged again on each call
    // while one of them stays set.
    if (near && (!mVehicle.mStateBits.Test(ClientVehicle::kAvatarZonesShown) ||
                 mVehicle.mStateBits.Test(ClientVehicle::kRefreshPending) ||
                 mVehicle.mVehicleFlags.Test(ClientVehicle::kRefreshAvatarZones))) {
        // A building out of service or being captured offers no seat of
        // the vehicles inside it.
        const GameObject* container = vehicle->GetParent();
        const auto* building = As<const Building>(container);
        ClientGameObject* buildingClient =
            building != nullptr ? ClientGameObject::Of(building) : nullptr;
        const bool offered =
            building == nullptr ||
            !(building->IsBeingCaptured() ||
              (buildingClient != nullptr &&
               buildingClient->GetObjectState() == FILE_LOCAL::kBuildingOutOfService));
        for (size_t i = 0; i < vehicle->GetMountZoneCount(); ++i) {
            auto* zone = ClientZoneOf(vehicle->GetMountZone(static_cast<int32_t>(i)));
            if (zone == nullptr) {
                continue;
            }
            // A refused building overrides the seats: all zones show the unavailable marker,
            // without asking about held seats or CanMount.
            if (!offered) {
                FILE_LOCAL::Show(*zone, false);
                continue;
            }
            if (FILE_LOCAL::HasSeatNotReady(*zone)) {
                FILE_LOCAL::HideBoth(*zone);
                continue;
            }
            // Starts at 0 for each zone, so a reason from the zone before cannot carry over; 0 by
            // itself shows no blocked marker.
            int32_t reason = 0;
            if (vehicle->CanMount(player->GetGameObject(), zone, reason)) {
                FILE_LOCAL::Show(*zone, true);
            } else {
                zone->HideAvailableEffect();
                if (ShowsBlockedMarker(reason)) {
                    zone->ShowUnavailableEffect();
                } else {
                    zone->HideUnavailableEffect();
                }
            }
        }
        // Set even if no zone had a client side, otherwise the whole pass would run again on each
        // call while the player stays near.
        mVehicle.mStateBits.Set(ClientVehicle::kAvatarZonesShown);
        // The trunk shows whether the player may open it.
        if (HasTrunkMarker()) {
            int32_t reason = 0;
            const bool open = vehicle->CanAccessTrunk(player->GetGameObject(), reason);
            // The flag is the opposite of the marker's answer and is updated on the same passes,
            // so it can lag behind a change in access until the next refresh.
            mVehicle.mVehicleFlags.Set(ClientVehicle::kTrunkNoEntry, !open);
            FILE_LOCAL::Show(*mTrunk, open);
        }
    } else if (!near && mVehicle.mStateBits.Test(ClientVehicle::kAvatarZonesShown)) {
        // Leaving hides the markers and also lets go of each zone's highlight probe, which hiding
        // alone does not do here.
        for (size_t i = 0; i < vehicle->GetMountZoneCount(); ++i) {
            if (auto* zone = ClientZoneOf(vehicle->GetMountZone(static_cast<int32_t>(i)))) {
                FILE_LOCAL::HideBoth(*zone);
                zone->ReleaseHighlightProbe();
            }
        }
        // Without this the next approach would take the markers for shown and skip them.
        mVehicle.mStateBits.Clear(ClientVehicle::kAvatarZonesShown);
        mVehicle.mVehicleFlags.Clear(ClientVehicle::kTrunkNoEntry);
        if (HasTrunkMarker()) {
            FILE_LOCAL::HideBoth(*mTrunk);
            mTrunk->ReleaseHighlightProbe();
        }
    }
}

void VehicleZoneMarkers::UpdateCargoZoneIndicators(ClientAvatar* player) {
    Vehicle* vehicle = mVehicle.GetVehicle();
    // The cargo to be loaded is the vehicle the player sits in, taken as the player's parent
    // object.
    GameObject* candidate = player != nullptr ? player->GetGameObject()->GetParent() : nullptr;
    if (vehicle == nullptr || player == nullptr) {
        return;
    }
    const float highlight =
        mVehicle.mVehicleProperties != nullptr
            ? mVehicle.mVehicleProperties->cargoMountZoneHighlightDistanceSquared
            : 900.0f;
    MarkerView view = FILE_LOCAL::ViewOf(mVehicle, *player);
    // Stays false when the player is on foot or rides something that is no vehicle, so getting out
    // near the carrier takes its cargo markers down. The carrier itself is excluded, since it
    // cannot load itself.
    bool near = false;
    if (candidate != nullptr && candidate != vehicle &&
        candidate->IsKindOf(ObjectClassId::Vehicle)) {
        const Vector3d offset = candidate->GetPosition() - vehicle->GetPosition();
        // Replaces the distance to the player with the one between the two vehicles' positions;
        // the rest of the view still describes the player and the carrier.
        view.squaredDistance = offset.Dot(offset);
        near = MarkersNear(MarkerKind::kCargo, view, highlight);
    }
    if (near && (!mVehicle.mStateBits.Test(ClientVehicle::kCargoZonesShown) ||
                 mVehicle.mStateBits.Test(ClientVehicle::kRefreshPending))) {
        for (size_t i = 0; i < vehicle->GetCargoZoneCount(); ++i) {
            auto* zone = ClientZoneOf(vehicle->GetCargoZone(static_cast<int32_t>(i)));
            if (zone == nullptr) {
                continue;
            }
            const auto* points = zone->GetMountPoints();
            // The first mount point stands for the whole zone; further ones are not looked at.
            const VehicleCargoMountPoint* point =
                points != nullptr && !points->empty() ? points->front() : nullptr;
            if (ClientVehicleCargoMountPoint::Of(point) == nullptr) {
                FILE_LOCAL::HideBoth(*zone);
                continue;
            }
            const auto* accepted =
                dynamic_cast<const ClientVehicleCargoMountZoneProperties*>(zone->GetProperties());
            // Three separate grounds refuse loading: the vehicle's class is not accepted, it
            // carries a ball, or the player lacks permission. A zone whose properties are not of
            // the client cargo type makes no demand on the class.
            const bool blocked =
                (accepted != nullptr && !accepted->IsAcceptedVehicle(candidate->GetClassName())) ||
                candidate->HasCarriedBall() || !MayLoadCargo(player->GetGameObject());
            // A refusal shows the unavailable marker whatever its ground, unlike the seats, where
            // some reasons show nothing.
            FILE_LOCAL::Show(*zone, !blocked);
        }
        mVehicle.mStateBits.Set(ClientVehicle::kCargoZonesShown);
    } else if (!near && mVehicle.mStateBits.Test(ClientVehicle::kCargoZonesShown)) {
        for (size_t i = 0; i < vehicle->GetCargoZoneCount(); ++i) {
            if (auto* zone = ClientZoneOf(vehicle->GetCargoZone(static_cast<int32_t>(i)))) {
                FILE_LOCAL::HideBoth(*zone);
                zone->ReleaseHighlightProbe();
            }
        }
        mVehicle.mStateBits.Clear(ClientVehicle::kCargoZonesShown);
    }
}

namespace {
namespace FILE_LOCAL {
// A shown zone's marker laid where the zone stands, turned with the vehicle.
void PlaceMarker(Vehicle& vehicle, MountZone* zone, int32_t yaw) {
    ClientMountZoneHighlight* marker = ClientMountZoneHighlight::Of(zone);
    Vector3d at;
    // If the zone has no marker or its world position cannot be found, the effect stays where it
    // was last laid.
    if (marker != nullptr && vehicle.GetZoneWorldPosition(*zone, at)) {
        marker->PlaceShownEffect(at, yaw);
    }
}
}  // namespace FILE_LOCAL
}  // namespace

// Moves markers without deciding which to show; that is the work of the three update methods,
// whose shown bits select the groups here. It needs mesh 0 and does nothing before that exists.
void VehicleZoneMarkers::PlaceZoneMarkers() {
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr || mVehicle.GetMeshSequence(0).IsNull()) {
        return;
    }
    // The third angle is the heading. Pitch and roll are not passed on to the markers.
    const int32_t yaw = mVehicle.GetGameObject()->GetOrientation()[2];
    const auto place = [&](MountZone* zone) { FILE_LOCAL::PlaceMarker(*vehicle, zone, yaw); };
    if (mVehicle.mStateBits.Test(ClientVehicle::kAvatarZonesShown)) {
        for (size_t i = 0; i < vehicle->GetMountZoneCount(); ++i) {
            place(vehicle->GetMountZone(static_cast<int32_t>(i)));
        }
        // The trunk's marker lies under the trunk, turned with the vehicle.
        const VehicleProperties* record = vehicle->GetVehicleProperties();
        if (HasTrunkMarker() && record != nullptr) {
            Matrix turn;
            // The trunk's location is given in the vehicle's own axes, so it is turned by the full
            // orientation before the position is added; on a slope the marker's place tilts with
            // the vehicle.
            turn.SetRotation(vehicle->GetOrientation().data());
            const Vector3d offset(record->trunkLocation[0], record->trunkLocation[1],
                                  record->trunkLocation[2]);
            mTrunk->PlaceShownEffect(vehicle->GetPosition() + turn.RotateVector(offset), yaw);
        }
    }
    if (mVehicle.mStateBits.Test(ClientVehicle::kCargoZonesShown)) {
        for (size_t i = 0; i < vehicle->GetCargoZoneCount(); ++i) {
            place(vehicle->GetCargoZone(static_cast<int32_t>(i)));
        }
    }
    if (mVehicle.mStateBits.Test(ClientVehicle::kEquipmentZonesShown)) {
        for (size_t i = 0; i < vehicle->GetEquipmentZoneCount(); ++i) {
            place(vehicle->GetEquipmentZone(static_cast<int32_t>(i)));
        }
    }
}

// Unlike PlaceZoneMarkers it does not look at the shown bits: seat and cargo zones are handed on
// whether their markers count as shown or not. The trunk and the equipment zones are left out.
void VehicleZoneMarkers::RefreshZonePlacement() {
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr || mVehicle.GetMeshSequence(0).IsNull()) {
        return;
    }
    const int32_t yaw = mVehicle.GetGameObject()->GetOrientation()[2];
    const auto place = [&](MountZone* zone) { FILE_LOCAL::PlaceMarker(*vehicle, zone, yaw); };
    for (size_t i = 0; i < vehicle->GetMountZoneCount(); ++i) {
        place(vehicle->GetMountZone(static_cast<int32_t>(i)));
    }
    for (size_t i = 0; i < vehicle->GetCargoZoneCount(); ++i) {
        place(vehicle->GetCargoZone(static_cast<int32_t>(i)));
    }
}

// Samples the ground under the first mount zone and at four points around it, along the vehicle's
// own x and y axes, to get a height and two slopes. If the first zone or its position is missing,
// the three stored values stay as they were.
void VehicleZoneMarkers::ComputeZoneGroundPose() {
    constexpr float kProbe = 0.45f;
    Vehicle* vehicle = mVehicle.GetVehicle();
    Vector3d at;
    if (vehicle == nullptr || vehicle->GetMountZoneCount() == 0 ||
        vehicle->GetMountZone(0) == nullptr ||
        !vehicle->GetZoneWorldPosition(*vehicle->GetMountZone(0), at)) {
        return;
    }
    // Keeps the stored height a little above the ground. It is added to all samples, so it drops
    // out of the slope differences.
    const float lift = mVehicle.mKind == kVehicleMannedTurret ? 0.25f : 0.1f;
    CollisionSystem& ground = CollisionSystem::Instance();
    const auto height = [&](const Vector3d& p) {
        int32_t tilt[3] = {0, 0, 0};
        return ground.GetGroundZ(p, tilt) + lift;
    };
    Matrix rotation;
    rotation.SetRotation(mVehicle.GetGameObject()->GetOrientation().data());
    const Vector3d x = rotation.RotateVector(Vector3d(kProbe, 0.0f, 0.0f));
    const Vector3d y = rotation.RotateVector(Vector3d(0.0f, kProbe, 0.0f));
    mZoneGroundZ = height(at);
    // The two samples lie 0.9 apart, one on each side of the zone: heights of 10.45 ahead and 9.55
    // behind differ by 0.9, and atan2(0.9, 0.9) is a slope of 45 degrees.
    const float alongX = height(at + x) - height(at - x);
    const float alongY = height(at + y) - height(at - y);
    // The angle is cut to whole units, then the mask brings a negative slope into the positive
    // range: -1 becomes kAngleMask itself.
    mZoneGroundPitch =
        static_cast<int32_t>(std::atan2(alongX, 2.0f * kProbe) * kAngleUnitsPerRadian) & kAngleMask;
    mZoneGroundRoll =
        static_cast<int32_t>(std::atan2(alongY, 2.0f * kProbe) * kAngleUnitsPerRadian) & kAngleMask;
}

// Follows the same pattern as the seats, but asks each zone's property flags what it requires. Bit
// 1 asks for a deployed vehicle and bit 2 for the owner's permission; a zone may have both.
void VehicleZoneMarkers::UpdateEquipmentZoneIndicators(ClientAvatar* player) {
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr || player == nullptr) {
        return;
    }
    const float highlight =
        mVehicle.mVehicleProperties != nullptr
            ? mVehicle.mVehicleProperties->avatarMountZoneHighlightDistanceSquared
            : 100.0f;
    const bool near =
        MarkersNear(MarkerKind::kEquipment, FILE_LOCAL::ViewOf(mVehicle, *player), highlight);
    // The shown bit keeps the hiding to a single pass; further calls while the player is away
    // return at once.
    if (!near) {
        if (mVehicle.mStateBits.Test(ClientVehicle::kEquipmentZonesShown)) {
            for (size_t i = 0; i < vehicle->GetEquipmentZoneCount(); ++i) {
                if (auto* zone = ClientZoneOf(vehicle->GetEquipmentZone(static_cast<int32_t>(i)))) {
                    FILE_LOCAL::HideBoth(*zone);
                    zone->ReleaseHighlightProbe();
                }
            }
            mVehicle.mStateBits.Clear(ClientVehicle::kEquipmentZonesShown);
        }
        return;
    }
    // While the player stays near, a change in deployment, load or permission reaches the markers
    // when a refresh is pending.
    if (mVehicle.mStateBits.Test(ClientVehicle::kEquipmentZonesShown) &&
        !mVehicle.mStateBits.Test(ClientVehicle::kRefreshPending)) {
        return;
    }
    for (size_t i = 0; i < vehicle->GetEquipmentZoneCount(); ++i) {
        auto* zone = ClientZoneOf(vehicle->GetEquipmentZone(static_cast<int32_t>(i)));
        if (zone == nullptr) {
            continue;
        }
        const uint32_t flags = zone->GetPropertyFlags();
        if ((flags & 1u) != 0 && vehicle->GetDeployState() != Vehicle::kDeployed) {
            FILE_LOCAL::Show(*zone, false);
            continue;
        }
        // Zones that go with deployment skip both tests below: neither a missing free place nor
        // the vehicle's kind blocks them.
        if ((flags & 1u) == 0) {
            // A zone without a usable free place shows neither marker, while one blocked by the
            // vehicle's kind shows the unavailable one.
            if (ClientVehicleEquipmentMountPoint::Of(zone->FindFreeMountPoint()) == nullptr) {
                FILE_LOCAL::HideBoth(*zone);
                continue;
            }
            if (EquipmentBlockedByKind()) {
                FILE_LOCAL::Show(*zone, false);
                continue;
            }
        }
        // Zones without bit 2 are open to whoever got this far; the others ask the permission
        // group for equipment.
        FILE_LOCAL::Show(*zone, (flags & 2u) == 0 || MayUseEquipmentZone(player->GetGameObject()));
    }
    mVehicle.mStateBits.Set(ClientVehicle::kEquipmentZonesShown);
}

// True means blocked. Kinds not named here are never blocked, and neither is a harvester that has
// left deploy state 0.
bool VehicleZoneMarkers::EquipmentBlockedByKind() const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const int32_t kind = mVehicle.GetKind();
    if (kind == kVehicleAms || kind == kVehicleFlail || kind == kVehicleRouter) {
        // Not while it stands in water.
        return mVehicle.mVehicleFlags.Test(ClientVehicle::kFlag27);
    }
    if (kind != kVehicleAnt || vehicle == nullptr || vehicle->GetDeployState() != 0) {
        return false;
    }
    // A harvester gathers in a warp gate's field while it has room, and
    // unloads before a silo with room while it has a load.
    uint16_t siloGuid = 0;
    // siloGuid has a meaning only if this returns true, which is why the lookup below tests facing
    // first.
    const bool facing = mVehicle.GetDeploy().FindFacingSilo(siloGuid);
    const int32_t load = vehicle->GetResourceStep();
    // Inside the field a full load blocks at once, and room without a silo in front allows
    // gathering. Room with a silo in front goes on to the unloading test below.
    if (IsInWarpgateField()) {
        if (load >= FILE_LOCAL::kFullLoad) {
            return true;
        }
        if (!facing) {
            return false;
        }
    }
    const GameObjectManager* objects = vehicle->GetManager();
    const auto* silo = facing && objects != nullptr
                           ? As<const BuildingResourceSilo>(objects->GetObject(siloGuid))
                           : nullptr;
    // Unloading needs a silo, some load and room in the silo: a load of 4 before a silo at 7 is
    // allowed, while a load of 0 or a silo at 10 is blocked.
    return silo == nullptr || load == 0 || silo->GetResourceStep() >= FILE_LOCAL::kFullLoad;
}

bool VehicleZoneMarkers::IsInWarpgateField() const {
    const GameObject* shared = mVehicle.GetGameObject();
    const GameObjectManager* objects = shared != nullptr ? shared->GetManager() : nullptr;
    if (objects == nullptr) {
        return false;
    }
    const Vector3d position = shared->GetPosition();
    // Only the nearest warp gate is tested; a position inside the field of one farther off does
    // not count.
    const auto* gate =
        As<const Warpgate>(objects->FindNearestObject(position, ObjectClassId::Warpgate));
    return gate != nullptr && gate->IsInBarrier(position, 0.0f, false);
}

// ownerRule carries the difference between the groups: with it the owner always passes and value 3
// asks for the same empire; without it the owner is judged like others and value 3 admits
// everyone.
bool VehicleZoneMarkers::PermissionAllows(int32_t value, const Relation& relation, bool ownerRule) {
    if (ownerRule && relation.isOwner) {
        return true;
    }
    switch (value) {
        case 3:
            // Group 4 asks for the same empire; group 3 lets anyone load.
            return ownerRule ? relation.sameEmpire : true;
        case 1:
            // Value 1 is the wider circle and takes in the outfit too, so whoever passes value 2
            // also passes value 1.
            return relation.sameSquadOrPlatoon || relation.sameOutfit;
        case 2:
            return relation.sameOutfit;
        default:
            // Values not listed refuse, so a value of 0 leaves equipment to the owner alone and
            // cargo to nobody.
            return false;
    }
}

bool VehicleZoneMarkers::MayUseEquipmentZone(const GameObject* player) const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const GameObject* owner = vehicle != nullptr ? vehicle->GetOwner() : nullptr;
    // A vehicle without an owner has nobody to set limits, so its equipment is open. Past this
    // test the vehicle is known to exist, since the owner came from it.
    if (player == nullptr || owner == nullptr) {
        return true;
    }
    return PermissionAllows(vehicle->GetPermission(FILE_LOCAL::kPermissionEquipment),
                            FILE_LOCAL::RelationOf(owner, player, vehicle->GetEmpire()), true);
}

bool VehicleZoneMarkers::MayLoadCargo(const GameObject* avatar) const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const GameObject* owner = vehicle != nullptr ? vehicle->GetOwner() : nullptr;
    // An owner that is not an avatar sets no limit on loading. MayUseEquipmentZone has no such
    // exception and still applies the permission value there.
    if (avatar == nullptr || owner == nullptr || !owner->IsKindOf(ObjectClassId::Avatar)) {
        return true;
    }
    return PermissionAllows(vehicle->GetPermission(FILE_LOCAL::kPermissionCargo),
                            FILE_LOCAL::RelationOf(owner, avatar, vehicle->GetEmpire()), false);
}
