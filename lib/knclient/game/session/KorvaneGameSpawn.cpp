// The projectile spawners: the player's own shots (created, aimed and
// reported here) and the copies this client makes of other weapons' shots.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "core/math/Rotation.h"
#include "core/text/Utf8.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Collision flags of the spawn-inside-wall ray.
constexpr uint32_t kSpawnRayMask = 0x100007;
// Weapon state: a charge or delayed shot is pending.
constexpr uint32_t kWeaponCharging = 7;
// Height above an avatar's feet where its remote shots start.
constexpr float kRemoteShotHeight = 1.2f;

// Widens the guid to the int that %d expects, so 65535 prints as 65535 and not as a negative
// number.
int AsInt(uint16_t guid) {
    return static_cast<int>(guid);
}

// Projectiles per shot: a fire mode that names none (or 0) still fires one.
uint32_t ProjectilesPerShot(const Weapon& weapon) {
    return std::max<uint32_t>(weapon.GetShotsPerRound(), 1u);
}

// Angles (roll 0, pitch, yaw) that point from one point at another.
std::array<int32_t, 3> AimAt(const Vector3d& from, const Vector3d& to) {
    const Vector3d d = to - from;
    std::array<int32_t, 3> angles{};
    DirectionToAngles(d.x, d.y, d.z, angles.data());
    return angles;
}

void Pack(const Vector3d& v, float out[3]) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

// The error line of a shot fired without an ammunition box, naming whoever
// held the weapon.
void LogFiredWithoutAmmo(const char* method, Weapon& weapon, GameObject* controller) {
    // The null case must come first, because the other two branches call methods on the
    // controller.
    if (controller == nullptr) {
        KorvaneGame::LogError(method,
                              "Attempted to fire Weapon %s (guid %d) without an ammo object.",
                              weapon.GetClassName().c_str(), AsInt(weapon.GetGuid()));
    } else if (controller->IsKindOf(ObjectClassId::Avatar)) {
        KorvaneGame::LogError(
            method,
            "Avatar %s (guid %d) attempted to fire Weapon %s (guid %d) without ammo object.",
            WideToUtf8(static_cast<Avatar*>(controller)->GetNameText()).c_str(),
            AsInt(controller->GetGuid()), weapon.GetClassName().c_str(), AsInt(weapon.GetGuid()));
    } else {
        KorvaneGame::LogError(
            method,
            "Object %s (guid %d) attempted to fire Weapon %s (guid %d) without ammo object.",
            controller->GetClassName().c_str(), AsInt(controller->GetGuid()),
            weapon.GetClassName().c_str(), AsInt(weapon.GetGuid()));
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Prefers the pose of the client object host. Without a host, or when it has none for this object,
// the pose is built from the registry object: its position raised by kEyeHeight, with the view
// orientation for an avatar and the body orientation for anything else.
void KorvaneGameFire::GetEyePose(GameObject& object, Vector3d& position,
                                 std::array<int32_t, 3>& angles) {
    if (mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->GetEyePose(object, position, angles)) {
        return;
    }
    position = object.GetPosition() + Vector3d(0.0f, 0.0f, kEyeHeight);
    angles = object.IsKindOf(ObjectClassId::Avatar)
                 ? static_cast<Avatar&>(object).GetViewOrientation()
                 : object.GetOrientation();
}

void KorvaneGame::GetPlayerEyePose(Vector3d& position, std::array<int32_t, 3>& angles) {
    // Without a player object both outputs keep the values the caller put in them.
    if (mPlayerObject != nullptr) {
        mFire.GetEyePose(*mPlayerObject, position, angles);
    }
}

// Returns true only when the client object host supplied the pose and called it settled. False
// does not mean that the outputs are empty: they still hold an unsettled pose or the eye pose, and
// are left untouched only when there is no player object.
bool KorvaneGame::GetPlayerWorldPose(Vector3d& position, std::array<int32_t, 3>& angles) {
    if (mPlayerObject == nullptr) {
        return false;
    }
    bool settled = false;
    if (mClientObjects != nullptr &&
        mClientObjects->GetWorldPose(*mPlayerObject, position, angles, settled)) {
        return settled;
    }
    mFire.GetEyePose(*mPlayerObject, position, angles);
    return false;
}

// Shared by both spawners. The category is the spawner's name, used for the log line and to choose
// its wording. A null result means that nothing was kept, so a caller that allocated the guid must
// release it itself.
Projectile* KorvaneGameFire::CreateProjectile(StringRef type, uint16_t guid, const char* category) {
    if (mGame.mObjectManager == nullptr) {
        return nullptr;
    }
    GameObject* object = mGame.mObjectManager->CreateGameObject(type, guid, 0);
    if (object == nullptr) {
        KorvaneGame::LogError(category, "Could not create projectile of class %s", type.c_str());
        return nullptr;
    }
    if (!object->IsKindOf(ObjectClassId::Projectile)) {
        // The local spawner has always reported this in words of its own.
        const bool local = std::strcmp(category, "SpawnLocalProjectile") == 0;
        KorvaneGame::LogError(
            category,
            local ? "Could created object of class %s, the object was not a projectile"
                  : "Could not create object of class %s, the object was not a projectile",
            type.c_str());
        // The object already exists under the manager at this point, so it is destroyed before
        // failure is reported. The static_cast below is valid only because of this class check.
        mGame.mObjectManager->DestroyGameObject(object, true);
        return nullptr;
    }
    return static_cast<Projectile*>(object);
}

// Sets empire, pose, controller, lifespan and velocity before calling Launch, so the projectile is
// complete when it launches. The spawners adjust some of these afterwards, so their own settings
// must follow this call to last.
void KorvaneGameFire::LaunchProjectile(Projectile& projectile, Weapon& weapon,
                                       const Vector3d& position,
                                       const std::array<int32_t, 3>& orientation) {
    if (GameObject* controller = weapon.GetController(); controller != nullptr) {
        projectile.SetEmpire(controller->GetEmpire());
    }
    projectile.SetFlag11(true);
    projectile.SetOrientation(orientation[0], orientation[1], orientation[2]);
    projectile.SetPosition(position);
    // The projectile's controller is the weapon, not whoever holds it. The holder contributes only
    // the empire above.
    projectile.SetController(&weapon);
    projectile.SetLifespanScale(weapon.GetModifier(Weapon::kComponentLifespan));
    // The weapon's extra speed is added to the projectile's own: 100 with an added 20 launches at
    // 120 along the orientation.
    const float speed = projectile.GetInitialVelocity() + weapon.GetAddVelocity();
    projectile.SetVelocity(ViewForward(orientation) * speed);
    projectile.Launch(&weapon);
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ProjectileOf(projectile).SetLaunchPosition(position);
    }
}

// Makes this client's copy of a shot from another weapon. It first rules out shots that need no
// copy, then finds a start pose, applies the cone of fire, drops shots not worth making, and
// launches one projectile for each of the weapon's projectiles per shot.
void KorvaneGameFire::SpawnRemoteProjectile(Weapon& weapon, float charge) {
    // A missing box is tolerated until the hinted case has been dealt with. Such a shot therefore
    // still updates the weapon's look and logs no error.
    Ammunition* box = weapon.GetAmmoBox(-1);
    const StringRef type =
        box != nullptr ? box->GetProjectileType(weapon.GetProjectileIndex(-1)) : StringRef();
    // A fire hint already made this shot's projectile (and the server mirrors
    // the kinds that exist on every client): only the weapon's look changes.
    const uint32_t now = GameClock::Get()->now;
    uint32_t hint = 0;
    // A hint counts for two refire times. With a hint at 1000 and a refire time of 150 the
    // deadline is 1300: at 1250 the difference is 50 and the shot is hinted, at 1400 it is -100
    // and it is not. The signed cast matters, since an unsigned difference could never be below
    // zero.
    const bool hinted =
        mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->WeaponOf(weapon).GetLastFireHintTime(hint) &&
        static_cast<int32_t>(
            static_cast<uint32_t>(std::lround(hint + 2.0 * weapon.GetRefireTime(-1))) - now) >= 0;
    const ProjectileProperties* record =
        box != nullptr ? weapon.GetProjectileProperties() : nullptr;
    if (hinted || (record != nullptr &&
                   record->TestProjectileFlag(ProjectileProperties::kExistsOnRemoteClients))) {
        if (mGame.mClientObjects != nullptr) {
            (void)mGame.mClientObjects->WeaponOf(weapon).AdvanceFireMesh();
            mGame.mClientObjects->WeaponOf(weapon).PlayMuzzleEffect();
        }
        return;
    }
    GameObject* controller = weapon.GetController();
    // Tested before the null controller, because the log helper accepts a weapon that nobody
    // holds.
    if (box == nullptr) {
        FILE_LOCAL::LogFiredWithoutAmmo("SpawnRemoteProjectile", weapon, controller);
        return;
    }
    // From here on mClientObjects is known to be set, and the code below uses it without asking
    // again.
    if (mGame.mClientObjects == nullptr ||
        !mGame.mClientObjects->WeaponOf(weapon).AdvanceFireMesh()) {
        KorvaneGame::LogError("SpawnRemoteProjectile",
                              "Could not create projectile of class %s - mesh not found",
                              type.c_str());
        return;
    }
    if (controller == nullptr) {
        KorvaneGame::LogError(
            "SpawnRemoteProjectile",
            "Could not create a remote projectile as the weapon being fired has NO "
            "controller");
        return;
    }
    // Start pose: for an avatar holding the weapon its chest height and
    // aim; for anything else (and an avatar that fires from the muzzle) the
    // muzzle bone.
    Vector3d position;
    std::array<int32_t, 3> angles{};
    GameObject* root = weapon.GetRootParent();
    const bool avatarRoot =
        IsOfClass(root, ObjectClassId::Avatar) &&
        !mGame.mClientObjects->ObjectOf(*root).TestClientStateBit(kClientBitMuzzleShots);
    if (avatarRoot) {
        Vector3d eye;
        // Only the angles are kept. The eye position is dropped in favour of the fixed height
        // above the controller's position.
        GetEyePose(*controller, eye, angles);
        position = controller->GetPosition() + Vector3d(0.0f, 0.0f, FILE_LOCAL::kRemoteShotHeight);
    } else if (mGame.mClientObjects->WeaponOf(weapon).GetMuzzlePose(position, angles)) {
        const int32_t muzzleMode = mGame.mClientObjects->GetMuzzleMode(type);
        // In modes 0 and 2 an avatar with no parent keeps the muzzle as the starting point but
        // takes its direction from the eye pose, overwriting the muzzle's angles.
        if ((muzzleMode == 0 || muzzleMode == 2) && controller->GetParent() == nullptr &&
            controller->IsKindOf(ObjectClassId::Avatar)) {
            Vector3d eye;
            GetEyePose(*controller, eye, angles);
        }
    } else {
        // With no muzzle pose to be had, both position and angles come from the controller's eye.
        GetEyePose(*controller, position, angles);
    }
    // Applied once, so all projectiles of the shot share the same deviation. It comes before the
    // visibility test so that the test looks along the line that will really be flown.
    weapon.ApplyConeOfFire(angles);
    if (!IsRemoteShotWorthMaking(weapon, *controller, position, angles)) {
        return;
    }
    GameObject* homingTarget = nullptr;
    const bool homing = mGame.mPlayerObject != nullptr && controller->IsAutoTargeting() &&
                        mGame.mClientObjects->HasHomingLead(*controller);
    if (homing) {
        // The lookup may find nothing. The shot then still counts as homing and gets no spread,
        // but the null target keeps it from receiving a guide point.
        homingTarget = mGame.FindObjectByGuid(controller->GetAutoTargetGuid());
    }
    const bool melee = weapon.IsMelee() && controller->IsKindOf(ObjectClassId::Avatar) &&
                       mGame.mClientObjects->SoldierKitOf(*controller).IsMeleeStriking();
    for (uint32_t i = 0; i < FILE_LOCAL::ProjectilesPerShot(weapon); ++i) {
        // Copies are created with guid 0 and take nothing from the local guid factory. One failure
        // ends the whole shot, leaving the projectiles already launched.
        Projectile* projectile = CreateProjectile(type, 0, "SpawnRemoteProjectile");
        if (projectile == nullptr) {
            return;
        }
        // Spread works on a fresh copy for each projectile. Applied to the shared angles, it would
        // add up from one projectile to the next.
        std::array<int32_t, 3> shot = angles;
        if (homing) {
            SetHomingTarget(*projectile, homingTarget);
        } else {
            weapon.ApplyShotSpread(shot);
        }
        LaunchProjectile(*projectile, weapon, position, shot);
        if (homingTarget != nullptr) {
            // Lead the target by where it will be when the shot arrives.
            const Vector3d& centre = homingTarget->GetCentroid();
            const float speed = projectile->GetInitialVelocity();
            // A target 200 units away and a speed of 100 give a lead of 2, so a target moving at
            // 10 is led by 20 units. A speed of 0 gives no lead and avoids the division, leaving
            // the guide point at the target's present centre.
            const float lead = speed > 0.0f ? (centre - position).Length() / speed : 0.0f;
            projectile->SetGuidePoint(centre + homingTarget->GetVelocity() * lead);
            projectile->AssignProjectileFlag(Projectile::kFlagGuidePoint, true);
        }
        projectile->SetDamageScale(charge);
        if (melee) {
            mGame.mClientObjects->ProjectileOf(*projectile).MarkMeleeProjectile();
        }
    }
}

// Decides whether a remote copy could be seen. The tests run from cheap to costly: the record's
// fields first, then the load of the ray queue, and the visibility query last.
bool KorvaneGameFire::IsRemoteShotWorthMaking(Weapon& weapon, GameObject& controller,
                                              const Vector3d& start,
                                              const std::array<int32_t, 3>& angles) {
    const ProjectileProperties* record = weapon.GetProjectileProperties();
    if (record == nullptr) {
        // With no record there is no flight path to test, so only the shots of an auto-targeting
        // controller are made.
        return controller.IsAutoTargeting();
    }
    // Shots that steer, bounce, speed up or fly far may come into view
    // later: they are always made.
    if (record->acceleration > 0.0f || record->bounceCount != 0 ||
        record->TestProjectileFlag(ProjectileProperties::kAutolock) ||
        record->TestProjectileFlag(ProjectileProperties::kLongRangeProjectile)) {
        return true;
    }
    MyThunk* engine = mGame.mObjectManager != nullptr ? mGame.mObjectManager->GetEngine() : nullptr;
    // Without an engine visibility can't be tested, and the shot is made rather than lost.
    if (engine == nullptr) {
        return true;
    }
    // Under heavy ray load every shot that gets this far is dropped, even one from an
    // auto-targeting controller, since that exception is only made in the last line.
    if (engine->GetRayTraceQueueLoad() > kRemoteCullQueueLoad) {
        return false;
    }
    // The path is taken as a straight line as long as lifespan times initial velocity: 2 and 150
    // test a segment of 300 units. The weapon's added velocity is not counted.
    const Vector3d end = start + ViewForward(angles) * (record->lifespan * record->initialVelocity);
    return engine->IsSegmentVisible(start, end) || controller.IsAutoTargeting();
}

// Fires the player's own shot. On return aim holds the direction after muzzle and cone of fire,
// and created has the new projectiles appended. The rayHit fields are written only when a wall was
// struck, and the result looks at the whole vector, so callers must pass both in fresh.
bool KorvaneGameFire::SpawnLocalProjectile(Weapon& weapon, float charge,
                                           std::array<int32_t, 3>& aim,
                                           std::vector<Projectile*>& created, SpawnRayHit& rayHit) {
    GameObject* controller = weapon.GetController();
    Ammunition* box = weapon.GetAmmoBox(-1);
    if (controller == nullptr) {
        return false;
    }
    if (box == nullptr) {
        FILE_LOCAL::LogFiredWithoutAmmo("SpawnLocalProjectile", weapon, controller);
        return false;
    }
    const StringRef type = box->GetProjectileType(weapon.GetProjectileIndex(-1));
    // The eye pose comes from the player object when there is one, even if the weapon's controller
    // is another object.
    GameObject* shooter = mGame.mPlayerObject != nullptr ? mGame.mPlayerObject : controller;
    Vector3d start;
    GetEyePose(*shooter, start, aim);
    const int32_t muzzleMode =
        mGame.mClientObjects != nullptr ? mGame.mClientObjects->GetMuzzleMode(type) : 0;
    if (weapon.IsKindOf(ObjectClassId::HandGrenade)) {
        Matrix rotation;
        rotation.SetRotationAngles(aim[0], aim[1], aim[2]);
        // The offset is laid along the rows of the aim's rotation, so the release point turns with
        // the view instead of staying fixed in the world.
        start = start + rotation.GetRow(0) * kGrenadeOffset[0] +
                rotation.GetRow(1) * kGrenadeOffset[1] + rotation.GetRow(2) * kGrenadeOffset[2];
    } else if (muzzleMode != 0 && mGame.mClientObjects != nullptr) {
        std::array<int32_t, 3> muzzleAngles{};
        Vector3d muzzle;
        int32_t barrel = 0;
        // If no muzzle is found, the shot keeps the eye position and eye angles set above.
        if (GetMuzzle(weapon, muzzle, muzzleAngles, barrel)) {
            // Saved because start is about to become the muzzle, while AimFromMuzzle still needs
            // the eye to work out where the player is looking.
            const Vector3d eye = start;
            start = muzzle;
            aim = AimFromMuzzle(muzzleMode, *controller, muzzle, muzzleAngles, eye, aim);
        }
    }
    // A muzzle poking through a wall must not start the shot beyond it.
    GameObject* root = controller->GetRootParent();
    if (root == nullptr) {
        root = controller;
    }
    MyThunk* engine = mGame.mObjectManager != nullptr ? mGame.mObjectManager->GetEngine() : nullptr;
    if (engine != nullptr) {
        // The ray runs from the shooter's root object, at eye height if that is an avatar, to the
        // intended start. Anything it strikes lies between the shooter and the start of the shot.
        const Vector3d from =
            root->GetPosition() +
            Vector3d(0.0f, 0.0f, root->IsKindOf(ObjectClassId::Avatar) ? kEyeHeight : 0.0f);
        RayTraceHit hit;
        if (engine->RayTrace(from, start, root->GetGuid(), FILE_LOCAL::kSpawnRayMask, nullptr,
                             hit) &&
            hit.hit) {
            Vector3d direction = start - from;
            const float length = direction.Length();
            // Skips the division when both points coincide. The direction is then zero and the
            // back-off below moves nothing.
            if (length > 0.0f) {
                direction = direction * (1.0f / length);
            }
            // Pulls the start back towards the shooter: for a wall struck 3 units along the ray,
            // the shot starts at 3 minus kWallBackOff units. The flags recorded next let
            // ReportLocalShot deliver the impact at once.
            start = hit.hitPosition - direction * kWallBackOff;
            rayHit.flags = SpawnRayHit::kHit;
            if (hit.surfaceKind == RayTraceHit::kSurfaceForceDome) {
                rayHit.flags |= SpawnRayHit::kHitForceDome;
            }
            if ((hit.flags & RayTraceHit::kFlagWater) != 0) {
                rayHit.flags |= SpawnRayHit::kHitWater;
            }
            if ((hit.flags & RayTraceHit::kFlagPassOn) != 0) {
                rayHit.flags |= SpawnRayHit::kHitPassOn;
            }
            rayHit.objectId = hit.objectId;
            rayHit.point = hit.hitPosition;
            rayHit.normal = hit.normal;
            rayHit.value = hit.hitValue;
        }
    }
    // Changes the caller's aim as well as this shot's. It runs once, before the loop, while spread
    // is added to a copy for each projectile.
    weapon.ApplyConeOfFire(aim);
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->WeaponOf(weapon).PlayMuzzleEffect();
    }
    const bool melee = mGame.mClientObjects != nullptr && weapon.IsMelee() &&
                       controller->IsKindOf(ObjectClassId::Avatar) &&
                       mGame.mClientObjects->SoldierKitOf(*controller).IsMeleeStriking();
    for (uint32_t i = 0; i < FILE_LOCAL::ProjectilesPerShot(weapon); ++i) {
        uint16_t guid = 0;
        if (!mGame.mGuidFactory2->TryAllocate(guid)) {
            KorvaneGame::LogError(
                "SpawnLocalProjectile",
                "Our local guid factory for projectiles is out of guids!! (tried to create a "
                "projectile of class %s)",
                type.c_str());
            // Running out of guids ends the loop but keeps the projectiles already made, so a shot
            // of several can come out short and still return true.
            break;
        }
        Projectile* projectile = CreateProjectile(type, guid, "SpawnLocalProjectile");
        if (projectile == nullptr) {
            // No projectile took the guid, so it goes back to the factory. Otherwise each failed
            // creation would use one up.
            mGame.mGuidFactory2->Release(guid);
            break;
        }
        projectile->SetDamageScale(charge);
        std::array<int32_t, 3> shot = aim;
        weapon.ApplyShotSpread(shot);
        // This speed feeds the velocity computed after the launch. LaunchProjectile knows nothing
        // of a grenade's throw speed and uses the projectile's initial velocity.
        float speed = projectile->GetInitialVelocity();
        if (weapon.IsKindOf(ObjectClassId::HandGrenade) && mGame.mClientObjects != nullptr) {
            speed = mGame.mClientObjects->WeaponOf(weapon).GetThrowSpeed();
        }
        LaunchProjectile(*projectile, weapon, start, shot);
        // A range-scaled weapon's shots live just long enough to reach its
        // range.
        if (weapon.TestState(kWeaponRangeScaled) && projectile->GetLifespan() > 0.0f) {
            // Replaces the scale that LaunchProjectile took from the weapon's modifier, so it has
            // to come after that call. The test for a positive lifespan keeps the division valid.
            projectile->SetLifespanScale(weapon.GetRange() / projectile->GetLifespan());
        }
        Vector3d velocity = ViewForward(shot) * (speed + weapon.GetAddVelocity());
        if (projectile->IsAddParentVelocity()) {
            // Climbs from the weapon's parent and stops at the first avatar or vehicle. A weapon
            // carried by an avatar inside a vehicle thus adds the avatar's velocity alone, never
            // both.
            for (GameObject* up = weapon.GetParent(); up != nullptr; up = up->GetParent()) {
                if (up->IsKindOf(ObjectClassId::Avatar) || up->IsKindOf(ObjectClassId::Vehicle)) {
                    velocity = velocity + up->GetVelocity();
                    break;
                }
            }
        }
        const bool drops =
            mGame.mClientObjects != nullptr &&
            mGame.mClientObjects->WeaponOf(weapon).IsFireModeFlagged(kFireModeDropShots);
        if (drops) {
            // Discards the velocity built so far, including throw speed and parent velocity. It is
            // zero when GetDropVelocity finds no usable aim.
            velocity = GetDropVelocity(weapon);
        }
        // Overrides the velocity set during the launch. The landing report below uses this final
        // value, so it must stay after every adjustment.
        projectile->SetVelocity(velocity);
        if (drops) {
            mGame.mClientObjects->ProjectileOf(*projectile).StoreAimPoint(weapon);
        }
        if (projectile->IsLongRangeProjectile()) {
            ReportLongRangeLanding(*projectile, *controller, start, velocity);
        }
        if (melee) {
            mGame.mClientObjects->ProjectileOf(*projectile).MarkMeleeProjectile();
        }
        mGame.Shots().WatchProjectile(projectile);
        // Every local projectile is watched, but only the kinds that exist on remote clients are
        // also added as own projectiles.
        if (projectile->IsExistsOnRemoteClients()) {
            mGame.Shots().AddOwnProjectile(projectile);
        }
        created.push_back(projectile);
    }
    return !created.empty();
}

// Predicts where the projectile comes down and sends the landing point and launch velocity
// upstream. Nothing is sent without a host or when no landing is found.
void KorvaneGameFire::ReportLongRangeLanding(Projectile& projectile, GameObject& controller,
                                             const Vector3d& start, const Vector3d& velocity) {
    Vector3d landing;
    if (mGame.mClientObjects == nullptr || mGame.mHost == nullptr ||
        !mGame.mClientObjects->Scene().ComputeBallisticLanding(
            start, velocity, controller.GetGuid(), -projectile.GetGravity(),
            projectile.GetLifespan() * 0.1f, landing)) {
        return;
    }
    float position[3];
    float motion[3];
    FILE_LOCAL::Pack(landing, position);
    FILE_LOCAL::Pack(velocity, motion);
    LongRangeProjectileInfoMessage info(projectile.GetGuid(), position, motion);
    mGame.mHost->SendUpstream(info);
}

// Computes the horizontal velocity that carries a dropped shot to the weapon's aim point in the
// time it takes to fall there. A zero vector is returned when the weapon's parent is not a
// vehicle, or when the mount or aim point can't be had.
Vector3d KorvaneGameFire::GetDropVelocity(Weapon& weapon) {
    GameObject* vehicle = weapon.GetParent();
    Vector3d mount;
    Vector3d aim;
    if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::Vehicle) ||
        mGame.mClientObjects == nullptr ||
        !mGame.mClientObjects->VehicleOf(*vehicle).GetWeaponMountPosition(weapon, mount) ||
        !mGame.mClientObjects->WeaponOf(weapon).GetWeaponAimPoint(aim)) {
        return Vector3d();
    }
    // An aim point above the mount cannot be reached by a drop; its root
    // would not be a number.
    const float fall = (aim.z - mount.z) * -kFallTimeSquaredPerUnit;
    const float seconds = fall > 0.0f ? std::sqrt(fall) : 0.0f;
    // Very short falls would divide by almost nothing and give an enormous speed. Writing the test
    // as a negation also rejects a value that is not a number, for which every comparison is
    // false.
    if (!(seconds > 0.01f)) {
        return Vector3d();
    }
    return Vector3d((aim.x - mount.x) / seconds, (aim.y - mount.y) / seconds, 0.0f);
}

// Chooses the direction of a shot that leaves from the muzzle. Mode 1 follows the barrel, mode 3
// the battle frame's target, mode 2 the crosshair, and other values keep the eye's angles. It uses
// mClientObjects without a test, so callers must have made sure that it is set.
std::array<int32_t, 3> KorvaneGameFire::AimFromMuzzle(int32_t muzzleMode, GameObject& controller,
                                                      const Vector3d& muzzle,
                                                      const std::array<int32_t, 3>& muzzleAngles,
                                                      const Vector3d& eye,
                                                      const std::array<int32_t, 3>& eyeAngles) {
    if (muzzleMode == 1) {
        return muzzleAngles;
    }
    if (muzzleMode == 3) {
        Vector3d target;
        return mGame.mClientObjects->GetBattleFrameTarget(controller, target)
                   ? FILE_LOCAL::AimAt(muzzle, target)
                   : eyeAngles;
    }
    if (muzzleMode != 2) {
        return eyeAngles;
    }
    // The crosshair's point is meaningless from outside the player, on a
    // dead avatar, or with nothing under it for a non-avatar.
    const bool inspectedDead = mGame.mInspectedObject != nullptr &&
                               mGame.mInspectedObject->IsKindOf(ObjectClassId::Avatar) &&
                               mGame.mInspectedObject->IsDestroyed();
    // An avatar may use the crosshair point with no object under it. Any other controller needs an
    // inspected object.
    const bool crosshairUsable =
        !mGame.mClientObjects->Scene().IsViewExternal() && !inspectedDead &&
        (mGame.mInspectedObject != nullptr || controller.IsKindOf(ObjectClassId::Avatar));
    if (crosshairUsable) {
        return FILE_LOCAL::AimAt(muzzle, mGame.mCrosshairHitPoint);
    }
    // A controller that has a parent falls back to the barrel's own direction when the crosshair
    // can't be used.
    if (controller.GetParent() != nullptr) {
        return muzzleAngles;
    }
    // Muzzle and eye are apart, so copying the eye's angles would give a parallel line that never
    // meets the view. Aiming at a point kMuzzleAimDistance along the view makes the two lines
    // cross there.
    return FILE_LOCAL::AimAt(muzzle, eye + ViewForward(eyeAngles) * kMuzzleAimDistance);
}

// Reports a single projectile of a shot. Position, angles, velocity and damage scale are read back
// from the projectile, so it must run after SpawnLocalProjectile has given them their final
// values.
void KorvaneGameFire::ReportLocalShot(Weapon& weapon, Projectile& projectile,
                                      const SpawnRayHit& rayHit) {
    if (mGame.mHost != nullptr) {
        WeaponFireMessage::Shot shot;
        shot.weaponGuid = weapon.GetGuid();
        shot.projectileGuid = projectile.GetGuid();
        FILE_LOCAL::Pack(projectile.GetPosition(), shot.position);
        for (int i = 0; i < 3; ++i) {
            // The conversion to unsigned comes first so that the mask works on the plain bit
            // pattern of a negative angle.
            shot.angles[i] = static_cast<uint32_t>(projectile.GetOrientation()[i]) & kAngleMask;
        }
        shot.fraction = projectile.GetDamageScale();
        FILE_LOCAL::Pack(projectile.GetVelocity(), shot.velocity);
        shot.weaponIsType37 = weapon.IsKindOf(ObjectClassId::HandGrenade);
        WeaponFireMessage message(GameClock::Get()->now, shot);
        mGame.mHost->SendUpstream(message);
    }
    // A shot that started at a wall hit it at once.
    if ((rayHit.flags & SpawnRayHit::kHit) != 0) {
        // Ids 0 and 65535 are not looked up, nor is anything outside 16 bits, which the cast would
        // turn into another object's guid: 70000 would become 4464. The impact is still delivered
        // in these cases, with a null object and the recorded point and normal.
        GameObject* hitObject = rayHit.objectId >= 1 && rayHit.objectId < 65535
                                    ? mGame.FindObjectByGuid(static_cast<uint16_t>(rayHit.objectId))
                                    : nullptr;
        ProjectileImpactedMessage impacted(&projectile, hitObject, rayHit.point, rayHit.normal);
        projectile.Deliver(impacted);
    }
}
