// The soldier's contacts with special physics geometry: each touched model
// carries a callback type; the answer tells the physics whether to throw the
// contact away (true) or to push back as usual (false).
#include <cmath>

#include "core/Angle.h"
#include "knclient/game/session/KorvaneGame.h"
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

constexpr float kSearchRadius = 100.0f;
// The orbital shuttle's vehicle kind.
constexpr int32_t kShuttleKind = 12;
// Shuttle boarding requests are held back this long after one was sent.
constexpr uint32_t kBoardingGuardMs = 250;
constexpr int32_t kEventBoardingGuard = 10;
constexpr uint32_t kBitBoardingSent = 78;
constexpr uint32_t kBitFieldPassed = 70;
constexpr uint32_t kFootEffectTurn = 4096;
// An enemy dome's ray reaches this far above and below the soldier; a hit
// holds him this long.
constexpr float kDomeProbe = 1.0f;
constexpr uint32_t kDomeHoldMs = 250;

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
        case 3:
            EnterBuildingPath();
            return true;
        case 4:
            if (mGameObject->GetParent() == nullptr) {
                BoardShuttleThroughField();
                return true;
            }
            return FloorContact();
        case 5: {
            StartSettleTimer(true);
            GameObject* gate = FILE_LOCAL::NearestOf(*mGameObject, ObjectClassId::Warpgate);
            const auto* client = As<const ClientWarpgate>(Of(gate));
            return client == nullptr || !client->IsBlocked();
        }
        case 6:
            StartSettleTimer(true);
            return true;
        case 9:
            return BuildingFieldContact();
        case 11:
            return ForceDomeContact();
        case 13:
            StrikeLethalDome();
            return false;
        case 18:
            return true;
        default:
            return FloorContact();
    }
}

bool ClientAvatar::OnDeployedVehicleContact(PhysicsOwner* owner) {
    (void)owner;
    if (!mStateBits.Test(kBit81)) {
        return false;
    }
    mStateBits.Set(kBitDeployedContact);
    return true;
}

void ClientAvatar::EnterBuildingPath() {
    mPathBuilding.SetObject(FILE_LOCAL::NearestOf(*mGameObject, ObjectClassId::Building));
    Avatar& avatar = *GetAvatar();
    if (mStateBits.Test(kBitAutorun) && !avatar.TestAvatarFlag(Avatar::kAnchored) &&
        !avatar.TestAvatarFlag(Avatar::kAnchoring)) {
        if (avatar.GetExosuitType() != kHeavyExosuit || StopAutorun(true)) {
            mStateBits.Clear(kBitAutorun);
        }
    } else if (mStateBits.Test(kBitAutorunDecelerating)) {
        mStateBits.Clear(kBitAutorunDecelerating);
        if (avatar.TestAvatarFlag(Avatar::kAutorun)) {
            avatar.SetAutorun(false);
        }
    }
    StepIntoPath();
}

void ClientAvatar::StepIntoPath() {
    Physics_C* physics = GetPhysics();
    if (physics == nullptr) {
        return;
    }
    const KorvanePathManager& paths = KorvanePathManager::GetInstance();
    Vector3d at = mGameObject->GetPosition();
    float squared = 0.0f;
    const int32_t path = paths.FindNearestPath(true, at, squared, -1);
    Vector3d entry, inner;
    if (path < 0 || !paths.GetPathPoint(path, 0, entry) || !paths.GetPathPoint(path, 1, inner)) {
        // A path of one point gives no way in to follow.
        return;
    }
    float lowest = inner.z;
    const int32_t count = paths.GetPointCount(path);
    for (int32_t n = 2; n < count; ++n) {
        Vector3d point;
        if (paths.GetPathPoint(path, n, point) && point.z < lowest) {
            lowest = point.z;
        }
    }
    Vector3d toward = entry - Vector3d(inner.x, inner.y, lowest);
    const float length = toward.Length();
    if (length > 0.0f) {
        at = at + toward * (mGameObject->GetRadius() / length);
    }
    physics->WarpToPosition(at, false);
    mGameObject->SetPosition(at);
    const float dx = entry.x - at.x;
    const float dy = entry.y - at.y;
    const int32_t yaw = MaskHeading(RadiansToAngleRounded(std::atan2(dy, dx)));
    const int32_t pitch = MaskHeading(
        RadiansToAngleRounded(std::atan2(at.z - entry.z, std::sqrt(dx * dx + dy * dy))));
    const int32_t facing[3] = {0, 0, yaw};
    physics->WarpToOrientation(facing, false);
    mGameObject->SetOrientation(0, 0, yaw);
    GetAvatar()->SetViewOrientation(0, pitch, 0);
}

void ClientAvatar::BoardShuttleThroughField() {
    GameObjectManager* objects = mGameObject->GetManager();
    GameObject* shuttle =
        objects != nullptr
            ? objects->FindNearestObject(mGameObject->GetPosition(),
                                         static_cast<uint32_t>(ObjectClassId::FlightVehicle),
                                         InternName("orbital_shuttle"))
            : nullptr;
    auto* vehicle = As<Vehicle>(shuttle);
    if (vehicle == nullptr ||
        ClientVehicle::KindOf(shuttle->GetClassName()) != FILE_LOCAL::kShuttleKind) {
        return;
    }
    float distance = 0.0f;
    VehicleMountZone* zone =
        vehicle->FindNearestMountZone(mGameObject->GetPosition(), false, distance, nullptr, true);
    Avatar& avatar = *GetAvatar();
    avatar.SetHeldObject(nullptr);
    KorvaneGame* game = Session();
    const bool local = game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline);
    if (!local) {
        int32_t zoneIndex = -1;
        for (size_t n = 0; n < vehicle->GetMountZoneCount(); ++n) {
            if (vehicle->GetMountZone(static_cast<int32_t>(n)) == zone) {
                zoneIndex = static_cast<int32_t>(n);
            }
        }
        if (zoneIndex < 0 || mStateBits.Test(FILE_LOCAL::kBitBoardingSent)) {
            return;
        }
        if (KorvaneComm* comm = WorldSession()) {
            comm->SendMountVehicle(avatar.GetGuid(), shuttle->GetGuid(),
                                   static_cast<uint32_t>(zoneIndex));
        }
        mStateBits.Set(FILE_LOCAL::kBitBoardingSent);
        (void)ScheduleTimedEvent(FILE_LOCAL::kEventBoardingGuard, FILE_LOCAL::kBoardingGuardMs, 0,
                                 0, 0);
        return;
    }
    VehicleAvatarMountPoint* seat = zone != nullptr ? zone->FindFreeMountPoint() : nullptr;
    if (seat == nullptr) {
        return;
    }
    if (shuttle->GetEmpire() != avatar.GetEmpire()) {
        shuttle->SetEmpire(avatar.GetEmpire());
    }
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        if (vehicle->GetMountPoint(static_cast<int32_t>(n)) == seat && !mSeat.HasPendingMount()) {
            mSeat.RequestMount(shuttle->GetGuid(), static_cast<uint32_t>(n));
        }
    }
}

bool ClientAvatar::BuildingFieldContact() {
    const auto* building = As<const Building>(FindNearestBuilding());
    if (building == nullptr) {
        return false;
    }
    AddFieldContact();
    const int32_t empire = building->GetEmpire();
    if ((building->GetBuildingFlags() & Building::kStateBit6) == 0 ||
        empire == mGameObject->GetEmpire() || empire == GameObject::kNeutralEmpire) {
        return true;
    }
    mStateBits.Set(kBitWalkForced);
    if (mGameObject->TestFlag(GameObject::kFlagForcedStale) ||
        GetAvatar()->TestAvatarFlag(Avatar::kJumpThrust)) {
        return false;
    }
    mStateBits.Set(FILE_LOCAL::kBitFieldPassed);
    return true;
}

bool ClientAvatar::ForceDomeContact() {
    using namespace FILE_LOCAL;
    GameObject* dome = NearestOf(*mGameObject, ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(Of(dome));
    if (client == nullptr) {
        return false;
    }
    if (client->IsHostile()) {
        // An enemy dome is a wall.  A soldier on its shell (a ray through his
        // feet meets the dome) is held a moment before he may act again.
        if (!GetAvatar()->TestAvatarFlag(Avatar::kSpectator)) {
            GameObjectManager* objects = mGameObject->GetManager();
            MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
            const Vector3d at = mGameObject->GetPosition();
            RayTraceHit hit;
            if (world != nullptr &&
                world->RayTrace(at + Vector3d(0.0f, 0.0f, kDomeProbe),
                                at - Vector3d(0.0f, 0.0f, kDomeProbe), 0,
                                ClientForceDome::kRayFlags, nullptr, hit) &&
                hit.hit) {
                mBusyUntil = NowMilliseconds() + kDomeHoldMs;
            }
        }
        return false;
    }
    // A friendly dome lets him through, and no shot leaves for a while.
    SetFireLockout();
    return true;
}

void ClientAvatar::StrikeLethalDome() {
    const Behavior* behavior = GetBehavior();
    if (mGameObject->TestFlag(GameObject::kFlagDestroyedSubState) || behavior == nullptr ||
        !behavior->IsLocal()) {
        return;
    }
    GameObject* dome = FILE_LOCAL::NearestOf(*mGameObject, ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(Of(dome));
    if (client == nullptr || !client->IsUp() || !client->IsHostile()) {
        return;
    }
    mGameObject->SetHealth(0.0f);
    mGameObject->SetDestroyedSubState(true);
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericCollisionKind3(mGameObject->GetGuid(), dome->GetGuid());
    }
}

bool ClientAvatar::FloorContact() {
    const uint32_t now = NowMilliseconds();
    if (mFootEffect.time != 0 && mFootEffect.time > now) {
        return false;
    }
    mFootEffect.time = 0;
    const auto* building = As<const ClientBuilding>(Of(FindNearestBuilding()));
    Vector3d at;
    int32_t angles[3] = {0, 0, 0};
    StringRef name = StringRef::NullName();
    if (building != nullptr &&
        building->FindNearestBarrier(mGameObject->GetPosition(), at, angles, name)) {
        mStateBits.Set(kBitFootEvent);
        SetFootEffect(
            name, at,
            {angles[0], angles[1],
             static_cast<int32_t>(static_cast<uint32_t>(angles[2]) + FILE_LOCAL::kFootEffectTurn)});
    }
    return false;
}

GameObject* ClientAvatar::FindNearestBuilding() const {
    GameObjectManager* objects = mGameObject->GetManager();
    if (objects == nullptr) {
        return nullptr;
    }
    std::vector<GameObject*> buildings;
    objects->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Building), buildings);
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (GameObject* building : buildings) {
        const auto* client = As<const ClientBuilding>(Of(building));
        if (client == nullptr || client->GetBarriers().empty()) {
            continue;
        }
        const Vector3d offset = building->GetPosition() - mGameObject->GetPosition();
        const float distance = offset.Dot(offset);
        if (nearest == nullptr || distance < best) {
            nearest = building;
            best = distance;
        }
    }
    return nearest;
}
