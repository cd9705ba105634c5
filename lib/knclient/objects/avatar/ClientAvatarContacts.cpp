// The soldier's contacts with special physics geometry: each touched model
// carries a callback type; the answer tells the physics whether to throw the
// contact away (true) or to push back as usual (false).
#include <cmath>

#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/buildings/ClientWarpgate.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/KorvanePathManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// Limit for NearestOf: an object farther away than this counts as absent. The shuttle search does
// not use it.
constexpr float kSearchRadius = 100.0f;
// The orbital shuttle's vehicle kind.
constexpr int32_t kShuttleKind = 12;
// Shuttle boarding requests are held back this long after one was sent.
constexpr uint32_t kBoardingGuardMs = 250;
constexpr int32_t kEventBoardingGuard = 10;
// Set when a boarding request goes out; while it is set, no further request is sent.
constexpr uint32_t kBitBoardingSent = 78;
// Marks that he went through another empire's barrier field.
constexpr uint32_t kBitFieldPassed = 70;
constexpr uint32_t kFootEffectTurn = 4096;
// An enemy dome's ray reaches this far above and below the soldier; a hit
// holds him this long.
constexpr float kDomeProbe = 1.0f;
constexpr uint32_t kDomeHoldMs = 250;
// How far the body's animations are run on when he boards the shuttle.
constexpr float kBoardingPutAwaySeconds = 60.0f;

// Answers null without a manager or when nothing of the kind is in range, so each caller has to
// cope with a missing object.
GameObject* NearestOf(const GameObject& from, ObjectClassId::Value kind) {
    GameObjectManager* objects = from.GetManager();
    return objects != nullptr ? objects->FindNearestObject(
                                    from.GetPosition(), static_cast<uint32_t>(kind), kSearchRadius)
                              : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientAvatar::OnAvatarStaticContact(const Vector3d& position, const Vector3d& normal,
                                         int32_t kind, float penetration) {
    (void)position, (void)normal, (void)penetration;
    // Tested ahead of the local player check, so these kinds push back every soldier, including
    // those the server moves.
    if (kind >= 26 && kind <= 28) {
        return false;
    }
    // Another player's soldier is moved by the server: his contacts with
    // special geometry are nobody's business here.
    if (!IsLocalPlayer()) {
        return true;
    }
    switch (kind) {
        case 1:
        case 7:
        case 8:
        case 10:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 25:
            return false;
        // The contact is dropped even if StepIntoPath finds no usable path and leaves him where he
        // is.
        case 3:
            mPhysicsPart.EnterBuildingPath();
            return true;
        case 4:
            // Only a soldier without a parent can board; one already attached to something gets
            // the ordinary floor handling instead.
            if (mGameObject->GetParent() == nullptr) {
                mPhysicsPart.BoardShuttleThroughField();
                return true;
            }
            return mPhysicsPart.FloorContact();
        case 5: {
            // The settle timer has started by now, so it runs whether or not the gate lets him
            // through. With no warpgate in range he passes; only a gate that reports itself
            // blocked pushes back.
            StartSettleTimer(true);
            GameObject* gate = FILE_LOCAL::NearestOf(*mGameObject, ObjectClassId::Warpgate);
            const auto* client = As<const ClientWarpgate>(Of(gate));
            return client == nullptr || !client->IsBlocked();
        }
        case 6:
            StartSettleTimer(true);
            return true;
        case 9:
            return mPhysicsPart.BuildingFieldContact();
        case 11:
            return mPhysicsPart.ForceDomeContact();
        case 13:
            // The dome pushes back whether or not the strike took effect.
            mPhysicsPart.StrikeLethalDome();
            return false;
        case 18:
            return true;
        // Kinds without a case of their own, such as 2 or 19, are treated as floor.
        default:
            return mPhysicsPart.FloorContact();
    }
}

bool ClientAvatar::OnDeployedVehicleContact(PhysicsOwner* owner) {
    (void)owner;
    // Without the placement bit the contact is left to the usual handling. With it, the contact is
    // noted in kBitDeployedContact and the answer is true.
    if (!mStateBits.Test(kBitPlacedAtDeployedVehicle)) {
        return false;
    }
    mStateBits.Set(kBitDeployedContact);
    return true;
}

void AvatarPhysics::EnterBuildingPath() {
    // The lookup may come back empty; autorun is still dealt with and the step into the path still
    // tried.
    mPathBuilding.SetObject(FILE_LOCAL::NearestOf(*mSoldier.mGameObject, ObjectClassId::Building));
    Avatar& avatar = *mSoldier.GetAvatar();
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun) &&
        !avatar.TestAvatarFlag(Avatar::kAnchored) && !avatar.TestAvatarFlag(Avatar::kAnchoring)) {
        // In any suit but the heavy one the bit is cleared at once and StopAutorun is not called.
        // In the heavy suit StopAutorun has to agree first; if it answers false, the bit stays.
        if (avatar.GetExosuitType() != ClientAvatar::kHeavyExosuit || mSoldier.StopAutorun(true)) {
            mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
        }
    } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorunDecelerating)) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorunDecelerating);
        if (avatar.TestAvatarFlag(Avatar::kAutorun)) {
            avatar.SetAutorun(false);
        }
    }
    StepIntoPath();
}

void AvatarPhysics::StepIntoPath() {
    Physics_C* physics = mSoldier.GetPhysics();
    if (physics == nullptr) {
        return;
    }
    const KorvanePathManager& paths = KorvanePathManager::GetInstance();
    Vector3d at = mSoldier.mGameObject->GetPosition();
    float squared = 0.0f;
    const int32_t path = paths.FindNearestPath(true, at, squared, -1);
    Vector3d entry, inner;
    // Points 0 and 1 are both needed, for the entry and for the direction inwards. If either is
    // missing he is not moved or turned.
    if (path < 0 || !paths.GetPathPoint(path, 0, entry) || !paths.GetPathPoint(path, 1, inner)) {
        // A path of one point gives no way in to follow.
        return;
    }
    // Finds the lowest height among the points after the entry, starting from point 1.
    float lowest = inner.z;
    const int32_t count = paths.GetPointCount(path);
    for (int32_t n = 2; n < count; ++n) {
        Vector3d point;
        if (paths.GetPathPoint(path, n, point) && point.z < lowest) {
            lowest = point.z;
        }
    }
    // Points from the path's depth back out through the entry. With entry (0, 0, 9), inner point
    // (4, 0, 8) and lowest height 6 it is (-4, 0, 3), of length 5, so a radius of 1 shifts him by
    // (-0.8, 0, 0.6).
    Vector3d toward = entry - Vector3d(inner.x, inner.y, lowest);
    const float length = toward.Length();
    // Coinciding points give no direction and would divide by zero, so he is not shifted.
    if (length > 0.0f) {
        at = at + toward * (mSoldier.mGameObject->GetRadius() / length);
    }
    // The physics body and the game object each keep a position, so both get the same one; the
    // heading is set in both below for the same reason.
    physics->WarpToPosition(at, false);
    mSoldier.mGameObject->SetPosition(at);
    const float dx = entry.x - at.x;
    const float dy = entry.y - at.y;
    // Measured from the shifted position, so he faces the entry from where he now stands.
    const int32_t yaw = MaskHeading(RadiansToAngleRounded(std::atan2(dy, dx)));
    // Positive when the entry lies below him: 3 units down over 3 units of level distance makes 45
    // degrees. The pitch goes only to the view, while the body stays upright and takes the yaw.
    const int32_t pitch = MaskHeading(
        RadiansToAngleRounded(std::atan2(at.z - entry.z, std::sqrt(dx * dx + dy * dy))));
    const int32_t facing[3] = {0, 0, yaw};
    physics->WarpToOrientation(facing, false);
    mSoldier.mGameObject->SetOrientation(0, 0, yaw);
    mSoldier.GetAvatar()->SetViewOrientation(0, pitch, 0);
}

void AvatarPhysics::BoardShuttleThroughField() {
    GameObjectManager* objects = mSoldier.mGameObject->GetManager();
    GameObject* shuttle =
        objects != nullptr
            ? objects->FindNearestObject(mSoldier.mGameObject->GetPosition(),
                                         static_cast<uint32_t>(ObjectClassId::FlightVehicle),
                                         InternName("orbital_shuttle"))
            : nullptr;
    auto* vehicle = As<Vehicle>(shuttle);
    // The null test has to come first, because the class name is read from the shuttle itself.
    if (vehicle == nullptr ||
        ClientVehicle::KindOf(shuttle->GetClassName()) != FILE_LOCAL::kShuttleKind) {
        return;
    }
    float distance = 0.0f;
    VehicleMountZone* zone = vehicle->FindNearestMountZone(mSoldier.mGameObject->GetPosition(),
                                                           false, distance, nullptr, true);
    Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.GetHeldObject() != nullptr) {
        // He boards empty-handed: the put-away plays out at once.
        avatar.SetHeldObject(nullptr);
        if (engine3d::Engine3d* engine = mSoldier.Engine()) {
            (void)engine->ProcessAnims(mSoldier.GetMeshSequence(0),
                                       FILE_LOCAL::kBoardingPutAwaySeconds);
        }
    }
    SessionFace* game = mSoldier.Session();
    // Having no session counts as not offline, so that case takes the request route.
    const bool local = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    if (!local) {
        // The request names the zone by its index, so the zone found above is looked up in the
        // vehicle's list. If it is not there the index stays -1 and nothing is sent.
        int32_t zoneIndex = -1;
        for (size_t n = 0; n < vehicle->GetMountZoneCount(); ++n) {
            if (vehicle->GetMountZone(static_cast<int32_t>(n)) == zone) {
                zoneIndex = static_cast<int32_t>(n);
            }
        }
        // He may touch the field again before an answer arrives; the bit keeps those contacts from
        // sending more requests.
        if (zoneIndex < 0 || mSoldier.mStateBits.Test(FILE_LOCAL::kBitBoardingSent)) {
            return;
        }
        if (KorvaneComm* comm = mSoldier.Controls().WorldSession()) {
            comm->SendMountVehicle(avatar.GetGuid(), shuttle->GetGuid(),
                                   static_cast<uint32_t>(zoneIndex));
        }
        mSoldier.mStateBits.Set(FILE_LOCAL::kBitBoardingSent);
        (void)mSoldier.ScheduleTimedEvent(FILE_LOCAL::kEventBoardingGuard,
                                          FILE_LOCAL::kBoardingGuardMs, 0, 0, 0);
        return;
    }
    // From here on the client seats him itself: it needs a free seat in the zone and gives up
    // without one.
    VehicleAvatarMountPoint* seat = zone != nullptr ? zone->FindFreeMountPoint() : nullptr;
    if (seat == nullptr) {
        return;
    }
    // The shuttle joins the soldier's empire before the mount is requested.
    if (shuttle->GetEmpire() != avatar.GetEmpire()) {
        shuttle->SetEmpire(avatar.GetEmpire());
    }
    // RequestMount wants a slot number, so the seat is matched against the vehicle's slots. A
    // mount still pending is left alone, which keeps repeated contacts from asking again.
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        if (vehicle->GetMountPoint(static_cast<int32_t>(n)) == seat &&
            !mSoldier.mSeat.HasPendingMount()) {
            mSoldier.mSeat.RequestMount(shuttle->GetGuid(), static_cast<uint32_t>(n));
        }
    }
}

// Decides whether a building's field lets him through. It does so when the barrier is off, or when
// the building is neutral or of his own empire; with no building found the field pushes back.
bool AvatarPhysics::BuildingFieldContact() {
    const auto* building = As<const Building>(mSoldier.FindNearestBuilding());
    if (building == nullptr) {
        return false;
    }
    // Counted before the decision, so a contact that ends up pushing him back is included.
    AddFieldContact();
    const int32_t empire = building->GetEmpire();
    if ((building->GetBuildingFlags() & Building::kBarrierBit) == 0 ||
        empire == mSoldier.mGameObject->GetEmpire() || empire == GameObject::kNeutralEmpire) {
        return true;
    }
    // Another empire's raised barrier forces him to walk even if he is then turned back.
    mSoldier.mStateBits.Set(ClientAvatar::kBitWalkForced);
    // Either of these flags makes the barrier solid; otherwise he goes through and the passage is
    // recorded.
    if (mSoldier.mGameObject->TestFlag(GameObject::kFlagForcedStale) ||
        mSoldier.GetAvatar()->TestAvatarFlag(Avatar::kJumpThrust)) {
        return false;
    }
    mSoldier.mStateBits.Set(FILE_LOCAL::kBitFieldPassed);
    return true;
}

// With no dome in range the contact pushes back, the same answer as for a hostile dome.
bool AvatarPhysics::ForceDomeContact() {
    using namespace FILE_LOCAL;
    GameObject* dome = NearestOf(*mSoldier.mGameObject, ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(mSoldier.Of(dome));
    if (client == nullptr) {
        return false;
    }
    if (client->IsHostile()) {
        // An enemy dome is a wall.  A soldier on its shell (a ray through his
        // feet meets the dome) is held a moment before he may act again.
        if (!mSoldier.GetAvatar()->TestAvatarFlag(Avatar::kSpectator)) {
            GameObjectManager* objects = mSoldier.mGameObject->GetManager();
            MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
            const Vector3d at = mSoldier.mGameObject->GetPosition();
            RayTraceHit hit;
            // With his feet at height 10 the ray runs from 11 down to 9, so touching the dome from
            // the side with no shell underfoot does not hold him.
            if (world != nullptr &&
                world->RayTrace(at + Vector3d(0.0f, 0.0f, kDomeProbe),
                                at - Vector3d(0.0f, 0.0f, kDomeProbe), 0,
                                ClientForceDome::kRayFlags, nullptr, hit) &&
                hit.hit) {
                // An absolute time, not a duration: a hit at 5000 holds him until 5250, and each
                // new hit moves the end forward.
                mSoldier.mBusyUntil = mSoldier.NowMilliseconds() + kDomeHoldMs;
            }
        }
        return false;
    }
    // A friendly dome lets him through, and no shot leaves for a while.
    mSoldier.SetFireLockout();
    return true;
}

// Kills the soldier on an enemy dome that is up. Only a locally run behavior may do this, and a
// soldier already in the destroyed sub-state is skipped, so lasting contact does not report the
// death again.
void AvatarPhysics::StrikeLethalDome() {
    const Behavior* behavior = mSoldier.GetBehavior();
    if (mSoldier.mGameObject->TestFlag(GameObject::kFlagDestroyedSubState) || behavior == nullptr ||
        !behavior->IsLocal()) {
        return;
    }
    GameObject* dome = FILE_LOCAL::NearestOf(*mSoldier.mGameObject, ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(mSoldier.Of(dome));
    if (client == nullptr || !client->IsUp() || !client->IsHostile()) {
        return;
    }
    // Death takes effect here without waiting for an answer; the sub-state set next is what the
    // test at the top reads on the following contact.
    mSoldier.mGameObject->SetHealth(0.0f);
    mSoldier.mGameObject->SetDestroyedSubState(true);
    if (KorvaneComm* comm = mSoldier.Controls().WorldSession()) {
        comm->SendGenericCollisionKind3(mSoldier.mGameObject->GetGuid(), dome->GetGuid());
    }
}

// The answer is always false, so he is pushed back as usual; the work lies in the foot effect
// started near a building's barrier.
bool AvatarPhysics::FloorContact() {
    const uint32_t now = mSoldier.NowMilliseconds();
    // A time of 0 means no wait is running. A time still ahead, say 9000 at 8900, skips the
    // building search for this contact; once reached, it is reset to 0.
    if (mSoldier.mFootEffect.time != 0 && mSoldier.mFootEffect.time > now) {
        return false;
    }
    mSoldier.mFootEffect.time = 0;
    const auto* building = As<const ClientBuilding>(mSoldier.Of(mSoldier.FindNearestBuilding()));
    Vector3d at;
    int32_t angles[3] = {0, 0, 0};
    StringRef name = StringRef::NullName();
    // Fills in the place, angles and name used below, so they mean something only when it answers
    // true.
    if (building != nullptr &&
        building->FindNearestBarrier(mSoldier.mGameObject->GetPosition(), at, angles, name)) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitFootEvent);
        // The turn is added in unsigned arithmetic, where running past the range wraps around
        // instead of being undefined.
        SetFootEffect(
            name, at,
            {angles[0], angles[1],
             static_cast<int32_t>(static_cast<uint32_t>(angles[2]) + FILE_LOCAL::kFootEffectTurn)});
    }
    return false;
}

// Uses ClientBuilding's own search rather than NearestOf, so kSearchRadius plays no part. The game
// object must exist, as it is dereferenced unchecked.
GameObject* ClientAvatar::FindNearestBuilding() const {
    return ClientBuilding::FindNearestWithBarriers(*mGameObject);
}

// Keeps to the soldier's own state: the accessors below read and write his members directly, so a
// change made through this part is at once visible to him.
AvatarPhysics::AvatarPhysics(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarPhysics::~AvatarPhysics() = default;

bool AvatarPhysics::GetWorldPose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    return mSoldier.GetViewPose(position, orientation);
}

float AvatarPhysics::GetMotionAcceleration() const {
    return mSoldier.GetAcceleration();
}

float AvatarPhysics::GetMotionMinDeceleration() const {
    return mSoldier.GetMinDeceleration();
}

void AvatarPhysics::GetRestDamping(float& a, float& b) const {
    mSoldier.GetRestConstraint(a, b);
}

// Hands out the soldier's own list, not a copy, so it follows later changes and must not outlive
// him.
const std::vector<StaticModelRecord*>& AvatarPhysics::GetFixedPhysics() const {
    return mSoldier.mFixedPhysics;
}

const Vector3d& AvatarPhysics::GetStepContactPush() const {
    return mSoldier.mStepContactPush;
}

// Grows by one for each call of AddFieldContact, which BuildingFieldContact makes once it has
// found a building.
int32_t AvatarPhysics::GetContactCount() const {
    return mSoldier.mContactCount;
}

void AvatarPhysics::AddFieldContact() {
    ++mSoldier.mContactCount;
}

bool AvatarPhysics::IsInBallgunSeat() const {
    return mSoldier.mStateBits.Test(ClientAvatar::kBitBallgunSeat);
}

void AvatarPhysics::SetInBallgunSeat(bool on) {
    mSoldier.mStateBits.Set(ClientAvatar::kBitBallgunSeat, on);
}

bool AvatarPhysics::IsInSpawnTube() const {
    return mSoldier.mStateBits.Test(ClientAvatar::kBitInSpawnTube);
}

bool AvatarPhysics::IsInStasis() const {
    return mSoldier.mStateBits.Test(ClientAvatar::kBitStasis);
}

// A guard is running while its pointer is set. Any type other than the zip one is answered with
// the cargo guard, so an unrelated type gives no error.
bool AvatarPhysics::IsReportGuarded(int32_t type) const {
    return (type == ClientAvatar::kEventZipContactGuard ? mSoldier.mZipContactGuard
                                                        : mSoldier.mCargoContactGuard) != nullptr;
}

// Like the guards above, the cooldown lasts as long as its pointer is set.
bool AvatarPhysics::IsZipAttachCoolingDown() const {
    return mSoldier.mZipAttachCooldown != nullptr;
}

float AvatarPhysics::GetWaterDepth() const {
    return mSoldier.mWaterDepth;
}

float AvatarPhysics::GetWaterLevel() const {
    return mSoldier.mWaterLevel;
}

void AvatarPhysics::SetGroundObject(GameObject* object) {
    mSoldier.mGroundObject = object;
}

float AvatarPhysics::GetVerticalOffset() const {
    return mSoldier.mVerticalOffset;
}

void AvatarPhysics::SetVerticalOffset(float value) {
    mSoldier.mVerticalOffset = value;
}
