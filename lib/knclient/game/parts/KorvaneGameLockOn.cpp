// The lock target of a guided weapon among the objects in its cone.
#include <algorithm>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/parts/KorvaneGameFire.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Objects flagged so are never locked on.
constexpr uint32_t kFlagNoLock = 16;
constexpr uint32_t kLockRayMask = 15;
// Client flag: the object is seen through force domes.
constexpr uint32_t kClientSeenThroughDomes = 0x20;
// An avatar flagged so never locks on.
constexpr uint32_t kFlagNoLockOn = 8;

}  // namespace FILE_LOCAL
}  // namespace

// Without client objects this answers true for everything, so the dome filter only applies once
// there is client state to read. Otherwise equal dome guids pass, and the client flag lets an
// object through whatever dome it is in.
bool KorvaneGameLockOn::IsInPlayerDome(GameObject& object) const {
    return mGame.GetClientObjects() == nullptr ||
           mGame.GetClientObjects()->ObjectOf(object).GetDomeGuid() == mGame.GetPlayerDomeGuid() ||
           mGame.GetClientObjects()->ObjectOf(object).TestClientFlags(
               FILE_LOCAL::kClientSeenThroughDomes);
}

// Picks the flag to test from the candidate's class, then applies the cloak and empire tests to
// the object that would really be locked. The flight and frame branches must stay ahead of the
// plain vehicle one: a flight vehicle can also count as a Vehicle, as the carrier branch shows,
// and would then be judged by the wrong flag.
GameObject* KorvaneGameLockOn::GetLockStandIn(GameObject& candidate,
                                              const ProjectileProperties& record) const {
    using PP = ProjectileProperties;
    GameObject* object = &candidate;
    bool eligible = false;
    if (candidate.IsKindOf(ObjectClassId::Avatar)) {
        const bool heavy =
            static_cast<const Avatar&>(candidate).GetArmorType() == ArmorProperties::kHeavyArmor;
        // Just one flag counts per armour type: a record with kAutolockSoldier alone does not lock
        // a soldier in heavy armour.
        eligible = record.TestProjectileFlag(heavy ? PP::kAutolockHeavy : PP::kAutolockSoldier);
    } else if (candidate.IsKindOf(ObjectClassId::FlightVehicle)) {
        eligible = record.TestProjectileFlag(PP::kAutolockFlightVehicle);
    } else if (candidate.IsKindOf(ObjectClassId::FrameVehicle)) {
        // A frame in the air is a flight target as well.
        const bool airborne = mGame.GetClientObjects() != nullptr &&
                              mGame.GetClientObjects()->VehicleOf(candidate).IsFrameAirborne();
        // A frame on the ground needs kAutolockVehicle; one in the air qualifies with either flag.
        // Without client objects a frame counts as grounded.
        eligible = record.TestProjectileFlag(PP::kAutolockVehicle) ||
                   (airborne && record.TestProjectileFlag(PP::kAutolockFlightVehicle));
    } else if (candidate.IsKindOf(ObjectClassId::Vehicle)) {
        eligible = record.TestProjectileFlag(PP::kAutolockVehicle);
    } else {
        // Anything else (a gunner, a mounted weapon) is locked through the
        // vehicle that carries it.
        GameObject* vehicle = candidate.GetParent();
        // The caller tested the dome of the candidate only, so the carrier needs its own test.
        // Only the direct parent is looked at.
        if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::Vehicle) ||
            !IsInPlayerDome(*vehicle)) {
            return nullptr;
        }
        // From here on the cloak, the empire and the returned object are the vehicle's, no longer
        // the candidate's.
        object = vehicle;
        if (vehicle->IsKindOf(ObjectClassId::FlightVehicle)) {
            eligible = record.TestProjectileFlag(PP::kAutolockFlightVehicle);
        } else if (record.TestProjectileFlag(PP::kAutolockFlightVehicle)) {
            eligible = mGame.GetClientObjects() != nullptr &&
                       mGame.GetClientObjects()->VehicleOf(*vehicle).IsFrameAirborne();
        } else {
            eligible = record.TestProjectileFlag(PP::kAutolockVehicle);
        }
    }
    if (!eligible) {
        return nullptr;
    }
    // A cloak only hides while it is drawn see-through.
    const int32_t opacity = mGame.GetClientObjects() != nullptr
                                ? mGame.GetClientObjects()->GetOpacity(*object)
                                : (object->IsCloaked() ? 0 : 255);
    // A cloaked object drawn at 255 can still be locked, while one at 254 cannot. Without client
    // objects a cloaked object counts as opacity 0 and is always refused.
    if (object->IsCloaked() && opacity != 255) {
        return nullptr;
    }
    // Records without this flag can lock objects of the player's own empire too.
    if (record.TestProjectileFlag(PP::kAutolockIff) &&
        object->GetEmpire() == mGame.GetPlayerEmpire()) {
        return nullptr;
    }
    return object;
}

// Filters and ranks the candidates first, then walks them in order and stops at the first that
// passes, so rays are cast no further than needed. The result may be a carrying vehicle that was
// never in the candidate list.
GameObject* KorvaneGameLockOn::ChooseLockTarget(Weapon& weapon,
                                                const std::vector<GameObject*>& candidates,
                                                GameObject* currentTarget, const Vector3d& camera,
                                                const Vector3d& aimOrigin) {
    const ProjectileProperties* record = weapon.GetProjectileProperties();
    if (record == nullptr || weapon.GetAmmoBox(-1) == nullptr ||
        !record->TestProjectileFlag(ProjectileProperties::kAutolock)) {
        return nullptr;
    }
    struct Keyed {
        float key;
        GameObject* object;
    };
    std::vector<Keyed> sorted;
    for (GameObject* candidate : candidates) {
        if (candidate == nullptr || candidate->IsKindOf(ObjectClassId::Projectile) ||
            candidate->TestFlag(FILE_LOCAL::kFlagNoLock) || !IsInPlayerDome(*candidate)) {
            continue;
        }
        // The key is the distance from the camera, not from the aim origin. With a current target
        // 300 away (key 0.1) and another object 12 away (key 12), the current target is tried
        // first, which keeps a lock from jumping to whatever comes nearer.
        float key = (candidate->GetPosition() - camera).Length();
        // Tested before the current target, so an object that is both gets key 0.
        if (candidate == mGame.GetInspectedObject()) {
            key = kInspectedLockKey;
        } else if (candidate == currentTarget) {
            key = kCurrentTargetLockKey;
        }
        sorted.push_back({key, candidate});
    }
    // Ties keep the cone's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    MyThunk* engine =
        mGame.GetObjectManager() != nullptr ? mGame.GetObjectManager()->GetEngine() : nullptr;
    GameObject* root =
        mGame.GetPlayerObject() != nullptr ? mGame.GetPlayerObject()->GetRootParent() : nullptr;
    // A player with no parent is its own root, so the ray below gets the player's guid, or 0 when
    // there is no player object.
    if (root == nullptr) {
        root = mGame.GetPlayerObject();
    }
    for (const Keyed& entry : sorted) {
        GameObject* standIn = GetLockStandIn(*entry.object, *record);
        if (standIn == nullptr) {
            continue;
        }
        if (entry.object == mGame.GetInspectedObject() || engine == nullptr) {
            return standIn;
        }
        // The ray aims at the middle of the candidate's bounding sphere.
        const Vector3d centre = standIn->GetSphereCenterVirtual();
        RayTraceHit hit;
        if (!engine->RayTrace(aimOrigin, centre, root != nullptr ? root->GetGuid() : 0,
                              FILE_LOCAL::kLockRayMask, nullptr, hit) ||
            (hit.HasObject() && hit.objectId == standIn->GetGuid())) {
            return standIn;
        }
    }
    return nullptr;
}

void KorvaneGameLockOn::UpdateLockOnTargets() {
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr || mGame.GetClientObjects() == nullptr) {
        return;
    }
    const bool runs =
        !mGame.GetClientObjects()->Scene().IsViewExternal() &&
        avatar->TestFlag(GameObject::kFlagActive) &&
        mGame.GetClientObjects()->ObjectOf(*avatar).TestClientFlags(kClientFlagLockOn) &&
        !avatar->IsDestroyed() && !avatar->TestFlag(FILE_LOCAL::kFlagNoLockOn);
    std::vector<Weapon*> weapons;
    // Fetched even when lock-on does not run, because the weapons then still need their old
    // targets cleared.
    mGame.GetClientObjects()->SoldierKitOf(*avatar).GetLockCapableWeapons(weapons);
    for (Weapon* weapon : weapons) {
        if (runs) {
            (void)SelectLockOnTarget(*weapon);
        } else {
            mGame.GetClientObjects()->WeaponOf(*weapon).SetWeaponTarget(nullptr);
        }
    }
}

// Hands over the result even when it is null, so a weapon that stops targeting, runs out of
// candidates or has no autolock record drops its earlier target.
GameObject* KorvaneGameLockOn::SelectLockOnTarget(Weapon& weapon) {
    if (mGame.GetClientObjects() == nullptr) {
        return nullptr;
    }
    const ProjectileProperties* record = weapon.GetProjectileProperties();
    GameObject* target = nullptr;
    if (weapon.GetStates().Has(GameObjectState::kTargeting) && record != nullptr &&
        weapon.GetAmmoBox(-1) != nullptr &&
        record->TestProjectileFlag(ProjectileProperties::kAutolock)) {
        std::vector<GameObject*> candidates;
        // Must run before ChooseLockTarget, since it also sets mAimOrigin, the start of the rays.
        // If it finds no pose, mAimOrigin keeps its earlier value, but the candidate list stays
        // empty and nothing is chosen.
        CollectTargetCandidates(
            record->autolockAngle, record->autolockRange,
            record->TestProjectileFlag(ProjectileProperties::kAutolockUseMuzzle), candidates);
        uint32_t location = 0;
        GameObject* current = mGame.GetClientObjects()->WeaponOf(weapon).GetWeaponTarget(location);
        // Starts as the aim origin because the result of the pose call is ignored.
        Vector3d camera = mAimOrigin;
        std::array<int32_t, 3> angles{};
        (void)mGame.GetClientObjects()->Scene().GetCameraPose(camera, angles);
        target = ChooseLockTarget(weapon, candidates, current, camera, mAimOrigin);
    }
    mGame.GetClientObjects()->WeaponOf(weapon).SetWeaponTarget(target);
    return target;
}

void KorvaneGameLockOn::CollectTargetCandidates(float angle, float range, bool useMuzzle,
                                                std::vector<GameObject*>& out) {
    if (mGame.GetClientObjects() == nullptr) {
        return;
    }
    Vector3d origin;
    std::array<int32_t, 3> angles{};
    // The muzzle is used in first person only; if it is not available, the camera pose fills the
    // same origin and angles.
    const bool fromMuzzle = useMuzzle && !mGame.GetClientObjects()->Scene().IsViewExternal() &&
                            mGame.Fire().GetFirstPersonMuzzle(origin, angles);
    if (!fromMuzzle && !mGame.GetClientObjects()->Scene().GetCameraPose(origin, angles)) {
        return;
    }
    mAimOrigin = origin;
    mGame.GetClientObjects()->Scene().FindObjectsInCone(origin, angles, angle, range, out);
    // What the player looks at is a candidate even outside the cone.
    GameObject* inspected = mGame.GetInspectedObject();
    // The range is exclusive: with a range of 200, an inspected object exactly 200 away is left
    // out. The search through the list keeps an object already found in the cone from being
    // entered twice.
    if (inspected != nullptr && !inspected->IsDestroyed() &&
        !inspected->TestFlag(FILE_LOCAL::kFlagNoLock) &&
        (inspected->GetPosition() - mAimOrigin).Length() < range &&
        std::find(out.begin(), out.end(), inspected) == out.end()) {
        out.push_back(inspected);
    }
}
