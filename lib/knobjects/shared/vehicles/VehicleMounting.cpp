// Who may mount a vehicle and open its trunk, and where its mount zones lie
// in the world.
#include <cmath>
#include <cstdint>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {
// Serves both as the starting best in a search and as the distance reported when nothing is found,
// so a caller can tell an empty result by this value as well as by the null zone.
constexpr float kNoDistance = 3.4028235e38f;

// Null and objects of another kind both come back as null, so callers need a single test before
// they read squad, outfit or rank.
const Avatar* AsAvatar(const GameObject* object) {
    return object != nullptr && object->IsKindOf(Avatar::kTypeId)
               ? static_cast<const Avatar*>(object)
               : nullptr;
}

// Id 0 stands for no squad or no platoon. Without the non-zero tests two avatars that are both
// ungrouped would match as 0 == 0.
bool SharesGroup(const Avatar& a, const Avatar& b) {
    return (a.GetSquadId() != 0 && a.GetSquadId() == b.GetSquadId()) ||
           (a.GetPlatoonId() != 0 && a.GetPlatoonId() == b.GetPlatoonId());
}

// Testing the owner's id alone is enough: once the ids are equal, the other avatar's id is
// non-zero too.
bool InOutfitOf(const Avatar& avatar, const Avatar& owner) {
    return owner.GetOutfitId() != 0 && avatar.GetOutfitId() == owner.GetOutfitId();
}

// The zone location moved into the frame of the object.
Vector3d ZoneWorldPosition(const GameObject& frame, const float* location, bool mirrored) {
    Matrix rotation;
    const auto& angles = frame.GetOrientation();
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    // The sign of y is flipped before the rotation, so the mirror image lies on the other side of
    // the frame itself, whichever way it is turned. A location of (2, 3, 0) becomes (2, -3, 0) and
    // is then rotated and shifted like any other.
    const Vector3d local(location[0], mirrored ? -location[1] : location[1], location[2]);
    return rotation.RotateVector(local) + frame.GetPosition();
}

// The certification check of a driver seat; awardsOnly tells that only
// awards were missing.
bool MayDrive(const Avatar& avatar, const Vehicle& vehicle, bool& awardsOnly) {
    // Cleared first, so that the caller reads false unless CanUseObject reports otherwise.
    awardsOnly = false;
    return avatar.CanUseObject(&vehicle, &awardsOnly);
}

// Left squared so that a search can compare candidates without a root for each. For a difference
// of (3, 4, 12) the result is 169, or 25 when horizontal drops the height.
float SquaredDistance(const Vector3d& a, const Vector3d& b, bool horizontal) {
    const Vector3d d = a - b;
    return d.x * d.x + d.y * d.y + (horizontal ? 0.0f : d.z * d.z);
}
}  // namespace FILE_LOCAL
}  // namespace

// --- mount rules -----------------------------------------------------------------------

int32_t Vehicle::SkillMaskReason(uint32_t mask) {
    // The cases match a whole mask and do not test bits: a mask of 3, with two bits set, matches
    // neither 1 nor 2 and gives 27.
    switch (mask) {
        case 1:
            return 23;
        case 2:
            return 24;
        case 4:
            return 25;
        case 8:
            return 26;
        default:
            return 27;
    }
}

int32_t Vehicle::CarriedKindReason(int32_t kind) {
    switch (kind) {
        case 1:
            return kMountCarriesKind1;
        case 2:
            return kMountCarriesKind2;
        case 3:
            return kMountCarriesKind3;
        default:
            return kMountCarriesOther;
    }
}

// Judges the rider against the avatar that owns the vehicle. CanMount calls it with the permission
// of the seat the rider would get.
bool Vehicle::MeetsSeatPermission(const GameObject* avatar, int32_t permission) const {
    using namespace FILE_LOCAL;
    const Avatar* owner = AsAvatar(GetOwner());
    const Avatar* rider = AsAvatar(avatar);
    // A vehicle without an avatar as owner is open to everyone, and the owner passes whatever the
    // permission. The cases below can therefore rely on two different, non-null avatars, which is
    // why kOwnerOnly simply refuses.
    if (owner == nullptr || rider == nullptr || owner == rider) {
        return true;
    }
    switch (permission) {
        case kOwnerOnly:
            return false;
        case kOwnerGroup:
            // The group setting is wider than squad and platoon: a member of the owner's outfit
            // gets in as well.
            return SharesGroup(*rider, *owner) || InOutfitOf(*rider, *owner);
        case kOwnerOutfit:
            // An owner without an outfit lets everyone in.
            return owner->GetOutfitId() == 0 || InOutfitOf(*rider, *owner);
        case kSameEmpire:
            // Compared with the owner's empire here, while CanAccessTrunk compares with the empire
            // of the vehicle.
            return rider->GetEmpire() == owner->GetEmpire();
        default:
            return true;
    }
}

// An avatar that is already a child of this vehicle is judged by the seat it holds, and the zone
// is ignored. Anyone else gets a free seat of the zone, or null if there is no zone or no free
// seat.
VehicleAvatarMountPoint* Vehicle::SeatForMount(const GameObject* avatar,
                                               VehicleMountZone* zone) const {
    if (avatar != nullptr && avatar->GetParent() == this) {
        return GetMountPointOfChild(avatar);
    }
    return zone != nullptr ? zone->FindFreeMountPoint() : nullptr;
}

// The checks run in a fixed order and the first that fails sets the reason, so moving one changes
// what the player is told when several apply. On success the reason stays kMountAllowed. Objects
// that are not avatars skip the checks that need a rider.
bool Vehicle::CanMount(GameObject* avatar, VehicleMountZone* zone, int32_t& reason) const {
    using namespace FILE_LOCAL;
    reason = kMountAllowed;
    const Avatar* rider = AsAvatar(avatar);
    if (avatar == nullptr) {
        reason = kMountNotAllowed;
        return false;
    }
    if (!IsAllowed()) {
        reason = kMountNotAllowed;
        return false;
    }
    const bool privileged = TestFlag(kFlagPrivileged);
    // A neutral vehicle without the privileged flag takes any empire. In all other cases both the
    // empire and the privileged flag must agree, so a privileged neutral vehicle takes only
    // privileged neutral avatars.
    const bool empireOk =
        (GetEmpire() == kNeutralEmpire && !privileged) ||
        (GetEmpire() == avatar->GetEmpire() && privileged == avatar->TestFlag(kFlagPrivileged));
    if (!empireOk) {
        reason = kMountWrongEmpire;
        return false;
    }
    // No record key names a required skill mask, so nothing is required.
    const uint32_t requiredSkills = 0;
    if (requiredSkills != 0 && !avatar->IsTraining()) {
        reason = SkillMaskReason(requiredSkills);
        return false;
    }
    // The minimum itself is enough: rank 5 passes a minimum of 5 and rank 4 does not. Without a
    // vehicle record no rank is asked for.
    if (rider != nullptr && mVehicleProperties != nullptr &&
        rider->GetBattleRank() < mVehicleProperties->minBattleRank) {
        reason = kMountBattleRank;
        return false;
    }
    if (rider != nullptr &&
        (rider->TestAvatarFlag(Avatar::kAnchoring) || rider->TestAvatarFlag(Avatar::kAnchored))) {
        reason = kMountAnchored;
        return false;
    }
    if (TestVehicleFlag(kVehicleFlag2) || TestFlag(kFlag21)) {
        reason = kMountVehicleBlocked;
        return false;
    }
    if (rider != nullptr && rider->TestAvatarFlag(Avatar::kIgnoreHealth14)) {
        reason = kMountAvatarFlag14;
        return false;
    }
    if (rider != nullptr && rider->TestAvatarFlag(Avatar::kSpectator)) {
        reason = kMountSpectator;
        return false;
    }
    // The state of the building counts only when the building is the direct parent of the vehicle.
    const GameObject* parent = GetParent();
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId)) {
        const auto* building = static_cast<const Building*>(parent);
        if (building->GetPowerState() == 1) {
            reason = kMountUnpowered;
            return false;
        }
        // A capture in progress closes only manned turrets and implant terminals, and only in a
        // building that has a capture terminal. Other vehicles parented to the building stay open.
        if ((mVehicleType == kVehicleMannedTurret || mVehicleType == kVehicleImplantTerminal) &&
            building->HasCaptureTerminal() && building->IsBeingCaptured()) {
            reason = kMountCaptured;
            return false;
        }
    }
    // The vehicle's own disable reasons are read besides the building's state, so they also refuse
    // a vehicle that has no building as parent.
    if (GetDisableReasons().count(kDisabledByCapture) != 0) {
        reason = kMountCaptured;
        return false;
    }
    if (GetDisableReasons().count(kDisabledByPower) != 0) {
        reason = kMountUnpowered;
        return false;
    }
    // These three types turn away a rider with any carried ball, before a seat is looked at. For
    // other types the ball is weighed against the seat in CanMountSeat.
    if ((mVehicleType == kVehicleMannedTurret || mVehicleType == kVehicleImplantTerminal ||
         mVehicleType == kVehicleZureSentryTurret) &&
        rider != nullptr && rider->GetCarriedBall() != nullptr) {
        reason = CarriedKindReason(CarriedKindOf(rider->GetCarriedBall()));
        return false;
    }
    if (!MeetsSeatPermission(avatar, GetSeatPermission(SeatForMount(avatar, zone)))) {
        reason = kMountPermission;
        return false;
    }
    return true;
}

// Adds the rules that depend on the seat to those of CanMount. CanMount must come first: it
// refuses a null avatar and sets the reason to kMountAllowed, which is what remains if nothing
// below objects.
bool Vehicle::CanMountSeat(GameObject* avatar, VehicleMountZone* zone, int32_t& reason) const {
    if (!CanMount(avatar, zone, reason)) {
        return false;
    }
    VehicleAvatarMountPoint* seat = SeatForMount(avatar, zone);
    if (seat == nullptr) {
        reason = kMountNoFreeSeat;
        return false;
    }
    const auto* rider = FILE_LOCAL::AsAvatar(avatar);
    // Only the driver seat asks for certification, so an avatar that may not drive can still ride
    // in another seat.
    if (seat->IsDriverSeat() && rider != nullptr) {
        bool awardsOnly = false;
        if (!FILE_LOCAL::MayDrive(*rider, *this, awardsOnly)) {
            reason = awardsOnly ? kMountNotUsableAwards : kMountNotUsable;
            return false;
        }
    }
    if (rider != nullptr && !seat->AcceptsArmour(rider->GetExosuitType())) {
        reason = kMountArmour;
        return false;
    }
    // While this flag is set the driver seat is the only one that can be taken.
    if (TestVehicleFlag(kVehicleFlag1) && !seat->IsDriverSeat()) {
        reason = kMountDriverOnly;
        return false;
    }
    const GameObject* carried = rider != nullptr ? rider->GetCarriedBall() : nullptr;
    if (carried != nullptr) {
        if (!CanCarryInSeat(carried, seat)) {
            reason = CarriedKindReason(CarriedKindOf(carried));
            return false;
        }
    }
    return true;
}

// The zone is looked up before anything else, so even an avatar already aboard needs a valid zone
// id here, although SeatForMount would not use the zone for it.
bool Vehicle::CanMountZone(GameObject* avatar, int32_t zoneId, int32_t& reason,
                           bool allow22) const {
    VehicleMountZone* zone = FindMountZoneById(zoneId);
    if (zone == nullptr) {
        reason = kMountNoZone;
        return false;
    }
    if (CanMountSeat(avatar, zone, reason)) {
        return true;
    }
    if (allow22 && reason == kMountFrameNotReady) {
        reason = kMountAllowed;
        return true;
    }
    return false;
}

// Carrying nothing fits everywhere. A carried object whose record is missing or is not a ball
// record fits nowhere, because the cast then gives null. A null seat is treated as a passenger
// seat and tested with enterFlag.
bool Vehicle::CarriedBallFitsSeat(const GameObject* carried, const VehicleAvatarMountPoint* seat,
                                  uint32_t pilotFlag, uint32_t enterFlag) {
    if (carried == nullptr) {
        return true;
    }
    const auto* record = dynamic_cast<const BallProperties*>(carried->GetProperties());
    const bool driver = seat != nullptr && seat->IsDriverSeat();
    return record != nullptr && record->TestBallFlag(driver ? pilotFlag : enterFlag);
}

bool Vehicle::CanCarryInSeat(const GameObject* carried, const VehicleAvatarMountPoint* seat) const {
    // The three tank types have their own pair of ball flags. Every other vehicle type is judged
    // by the ground pair.
    const bool tank = mVehicleType == kVehicleHoverRider || mVehicleType == kVehicleProwler ||
                      mVehicleType == kVehicleVanguard;
    if (tank) {
        return CarriedBallFitsSeat(carried, seat, BallProperties::kCarrierCanPilotBattleTanks,
                                   BallProperties::kCarrierCanEnterBattleTanks);
    }
    return CarriedBallFitsSeat(carried, seat, BallProperties::kCarrierCanPilotGround,
                               BallProperties::kCarrierCanEnterGround);
}

// Stricter than MeetsSeatPermission when there is no avatar as owner: the three owner settings
// then refuse everyone, where a seat would be open to all. The reason is 1 for a refusal and 0
// otherwise.
bool Vehicle::CanAccessTrunk(GameObject* avatar, int32_t& reason) const {
    using namespace FILE_LOCAL;
    reason = 0;
    const Avatar* owner = AsAvatar(GetOwner());
    const Avatar* user = AsAvatar(avatar);
    // The null test matters: without it a null avatar would equal a missing owner and pass as the
    // owner.
    const bool isOwner = owner != nullptr && avatar == owner;
    bool allowed = true;
    switch (GetPermission(kPermissionTrunk)) {
        case kOwnerOnly:
            allowed = isOwner;
            break;
        case kOwnerGroup:
            allowed = isOwner || (owner != nullptr && user != nullptr &&
                                  (SharesGroup(*user, *owner) || InOutfitOf(*user, *owner)));
            break;
        case kOwnerOutfit:
            // If the owner has no outfit, InOutfitOf is false for everyone and only the owner gets
            // in. The seat rule for the same setting lets everyone in.
            allowed = isOwner || (owner != nullptr && user != nullptr && InOutfitOf(*user, *owner));
            break;
        case kSameEmpire:
            allowed = avatar != nullptr && avatar->GetEmpire() == GetEmpire();
            break;
        default:
            break;
    }
    if (!allowed) {
        reason = 1;
    }
    return allowed;
}

// --- mount zones in the world -------------------------------------------------------------

const GameObject* Vehicle::GetZoneFrame() const {
    // Zones either move with the vehicle or lie in the space of its parent. In the second case a
    // vehicle without a parent has no frame, so callers must check for null.
    return TestPropertyFlag(VehicleProperties::kHasAttachedMountZones) ? this : GetParent();
}

// When the zone or its frame is missing the result is false and out keeps its old value.
bool Vehicle::GetMountZonePosition(int32_t n, Vector3d& out, bool mirrored) const {
    VehicleMountZone* zone = GetMountZone(n);
    const GameObject* frame = GetZoneFrame();
    if (zone == nullptr || frame == nullptr) {
        return false;
    }
    out = FILE_LOCAL::ZoneWorldPosition(*frame, zone->GetLocation(), mirrored);
    return true;
}

bool Vehicle::GetZoneWorldPosition(const MountZone& zone, Vector3d& out) const {
    const GameObject* frame = GetZoneFrame();
    if (frame == nullptr) {
        return false;
    }
    out = FILE_LOCAL::ZoneWorldPosition(*frame, zone.GetLocation(), false);
    return true;
}

namespace {
namespace FILE_LOCAL {
// The nearest zone of a list in reach of the point, in the frame given (none
// without a frame).  A search that finds nothing gives back the fallback
// position.
template <class Zone, class Accept>
Zone* NearestZone(const OwningVector<Zone>& zones, const GameObject* frame,
                  const Vector3d& fallback, const Vector3d& point, bool ignoreRadius,
                  bool horizontal, Accept accept, float& distance, Vector3d* position) {
    // Both outputs are set before the early return, so a caller never reads stale values, even
    // without a frame.
    distance = kNoDistance;
    if (position != nullptr) {
        *position = fallback;
    }
    if (frame == nullptr) {
        return nullptr;
    }
    Zone* best = nullptr;
    float bestSquared = kNoDistance;
    Vector3d bestPosition;
    for (Zone* zone : zones) {
        if (zone == nullptr || !accept(*zone)) {
            continue;
        }
        const Vector3d world = ZoneWorldPosition(*frame, zone->GetLocation(), false);
        const float squared = SquaredDistance(world, point, horizontal);
        const float range = zone->GetRange();
        // Range is compared squared and strictly: a range of 2.25 gives 5.0625, and a point
        // exactly 2.25 away is out of reach. A zone of range 0 is therefore found only with
        // ignoreRadius.
        if (!ignoreRadius && !(squared < range * range)) {
            continue;
        }
        // With the strict comparison the earlier zone in the list wins a tie.
        if (squared < bestSquared) {
            best = zone;
            bestSquared = squared;
            bestPosition = world;
        }
    }
    // The best value is still squared, so the root is taken once, for the winner only.
    distance = best != nullptr ? std::sqrt(bestSquared) : kNoDistance;
    if (best != nullptr && position != nullptr) {
        *position = bestPosition;
    }
    return best;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleMountZone* Vehicle::FindNearestMountZone(const Vector3d& point, bool freeOnly,
                                                float& distance, Vector3d* position,
                                                bool ignoreRadius) const {
    // A mount point id of -1 switches off the filter by mount point.
    return FindNearestMountZoneFor(point, freeOnly, -1, distance, position, ignoreRadius);
}

VehicleMountZone* Vehicle::FindNearestMountZoneFor(const Vector3d& point, bool freeOnly,
                                                   int32_t mountPointId, float& distance,
                                                   Vector3d* position, bool ignoreRadius) const {
    return FILE_LOCAL::NearestZone(
        mMountZones, GetZoneFrame(), GetPosition(), point, ignoreRadius, false,
        [&](const VehicleMountZone& zone) {
            // Both filters must hold. With freeOnly and a mount point id together, the free seat
            // found may be another one than the seat named by the id.
            return (!freeOnly || zone.FindFreeMountPoint() != nullptr) &&
                   (mountPointId < 0 || zone.HasMountPointId(mountPointId));
        },
        distance, position);
}

VehicleCargoMountZone* Vehicle::FindNearestCargoMountZone(const Vector3d& point, bool freeOnly,
                                                          float& distance, Vector3d* position,
                                                          bool ignoreRadius) const {
    return FILE_LOCAL::NearestZone(
        mCargoZones, GetZoneFrame(), GetPosition(), point, ignoreRadius, false,
        [&](const VehicleCargoMountZone& zone) {
            return !freeOnly || zone.FindFreeMountPoint() != nullptr;
        },
        distance, position);
}

VehicleEquipmentMountZone* Vehicle::FindNearestEquipmentMountZone(const Vector3d& point,
                                                                  uint32_t zoneFlag,
                                                                  float& distance,
                                                                  Vector3d* position,
                                                                  bool ignoreRadius) const {
    // Equipment zones are measured without height, so a point far above or below a zone can still
    // be in reach. The other two searches use the full distance.
    return FILE_LOCAL::NearestZone(
        mEquipmentZones, GetZoneFrame(), GetPosition(), point, ignoreRadius, true,
        [&](const VehicleEquipmentMountZone& zone) {
            // zoneFlag is a bit number and not a mask: 3 tests the value 8. The wildcard is
            // checked first, and the bound of 32 keeps the shift defined for any other number.
            return zoneFlag == kAnyEquipmentZone ||
                   (zoneFlag < 32 && ((zone.GetPropertyFlags() >> zoneFlag) & 1u) != 0);
        },
        distance, position);
}
