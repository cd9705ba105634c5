// The player's own shots once the weapon fired: tools, deployables, instant
// hits and projectile shots with their guidance, and the timed end of a
// deployment.
#include <memory>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Weapon state: a charge or delayed shot is pending.
constexpr uint32_t kWeaponCharging = 7;
// The avatar's client state bits a deployment raises: busy placing (9) and
// the two of its second word (0x800000 and 0x4000000).
constexpr uint32_t kDeployBits[] = {9, 55, 58};
// The generic object action an instant weapon reports when it hit nothing.
constexpr uint32_t kActionMissed = 35;
constexpr float kOfflineDeploySeconds = 1.0f;
constexpr float kDeployBusySlack = 0.05f;

void Pack(const Vector3d& v, float out[3]) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

// A lock counts from the moment it is reached until it is lost.
bool IsLocked(const GameObjectState* targeting) {
    if (targeting == nullptr || targeting->GetTarget() == nullptr) {
        return false;
    }
    const int32_t sub = targeting->GetSubState();
    return sub == GameObjectStateTargeting::kLocked || sub == GameObjectStateTargeting::kHolding ||
           sub == GameObjectStateTargeting::kHoldingOn;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t KorvaneGameFire::PackDeployEvent(uint16_t weaponGuid, uint32_t fireMode) {
    return static_cast<int32_t>(static_cast<uint32_t>(weaponGuid) | ((fireMode & 0x7FFFu) << 16));
}

void KorvaneGameFire::OnLocalWeaponFired(Weapon& weapon, float charge, bool charged) {
    if (charged) {
        weapon.AssignState(FILE_LOCAL::kWeaponCharging, false);
        // The trigger was pulled long ago: the arms fire now, with the shot.
        if (mGame.mFirstPerson != nullptr && mGame.Shots().IsPlayersWeapon(&weapon)) {
            (void)mGame.mFirstPerson->ReplayFire();
        }
    }
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->WeaponOf(weapon).FireWeapon(charge, true, charged);
        // A tool's "shot" is its own action and nothing else.
        if (mGame.mClientObjects->WeaponOf(weapon).IsUseFireMode()) {
            (void)mGame.mClientObjects->WeaponOf(weapon).RunFireAction();
            return;
        }
    }
    if (weapon.IsDeployableActive()) {
        FireDeployable(weapon);
        return;
    }
    Ammunition* box = weapon.GetAmmoBox(-1);
    if (box == nullptr || box->GetProjectileType(weapon.GetProjectileIndex(-1)).IsNull()) {
        // Nothing to shoot: the weapon acts itself, or is used on what the
        // player looks at.
        if (mGame.mClientObjects == nullptr ||
            !mGame.mClientObjects->WeaponOf(weapon).RunFireAction()) {
            mGame.Actions().UseItem(mGame.mInspectedObject, &weapon, false);
        }
        return;
    }
    std::array<int32_t, 3> aim{};
    std::vector<Projectile*> created;
    SpawnRayHit rayHit;
    if (!SpawnLocalProjectile(weapon, charge, aim, created, rayHit)) {
        return;
    }
    GuideFirstProjectile(weapon, *created.front());
    // The shot widens the weapon's cone of fire for the next ones (its
    // burst count and recoil); the cone recovers with the soldier's frame.
    weapon.AddShotToConeOfFire();
    for (Projectile* projectile : created) {
        projectile->SetDamageScale(charge);
        ReportLocalShot(weapon, *projectile, rayHit);
    }
    if (weapon.IsKindOf(ObjectClassId::HandGrenade)) {
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->WeaponOf(weapon).MarkThrown();
        }
        weapon.StopFiring();
        if (mGame.mHost != nullptr) {
            ChangeFireStateMessage state(weapon.GetGuid(), weapon.GetState());
            mGame.mHost->SendUpstream(state);
        }
        weapon.ResetRefire();
    }
    // A single-use weapon is spent with its last round.
    if (weapon.IsDeleteAfterUse() && weapon.GetAmmoCount(-1) == 0 &&
        mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->DestroyGameObject(&weapon, true);
    }
}

void KorvaneGameFire::GuideFirstProjectile(Weapon& weapon, Projectile& projectile) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (projectile.IsPlayerGuided() && avatar != nullptr) {
        // The player steers the shot until it ends; the weapon's next
        // trigger pull detonates it.
        if (mGame.mObjectManager != nullptr) {
            mGame.mObjectManager->AddObjectObserver(&projectile, &weapon, Weapon_Fired);
        }
        weapon.LinkGuidedProjectile(&projectile);
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->SoldierKitOf(*avatar).StartGuidedShot(projectile, weapon);
            mGame.mClientObjects->ObjectOf(*avatar).SetBusyTime(projectile.GetLifespan());
        }
    }
    if (!projectile.IsAutolock()) {
        return;
    }
    const GameObjectState* targeting = weapon.GetStates().FindState(GameObjectState::kTargeting);
    const bool locked = FILE_LOCAL::IsLocked(targeting);
    GameObject* target = locked ? targeting->GetTarget() : nullptr;
    if (projectile.IsAutolockFireAndForgetProjectile()) {
        // Fire and forget: the lock at launch is the target for good.
        if (locked && !projectile.GetStates().Has(GameObjectState::kGuidanceTarget)) {
            SetHomingTarget(projectile, target);
        }
        return;
    }
    // Guided by the weapon's lock: later lock changes reach the projectile.
    if (projectile.IsAutolockDumbfireWithoutLock() && !locked) {
        return;
    }
    if (target != nullptr) {
        SetHomingTarget(projectile, target);
    }
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ProjectileOf(projectile).FollowWeaponLock(weapon);
    }
}

void KorvaneGameFire::SetHomingTarget(Projectile& projectile, GameObject* target) {
    if (target == nullptr) {
        projectile.ClearGuidanceTarget();
        return;
    }
    GameObjectState* state = projectile.GetStates().AddState(
        std::make_unique<GameObjectState>(GameObjectState::kGuidanceTarget, "GOS_Homing"));
    if (state != nullptr) {
        state->SetTarget(target);
        state->AddTarget(target);
    }
}

void KorvaneGameFire::FireDeployable(Weapon& weapon) {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || mGame.mClientObjects == nullptr) {
        return;
    }
    const bool offline = mGame.mStateBits.Test(KorvaneGame::kBitOffline);
    uint32_t deployMs = 0;
    const int32_t event = PackDeployEvent(weapon.GetGuid(), weapon.GetFireMode());
    if (!mGame.mClientObjects->WeaponOf(weapon).IsDirectDeployable()) {
        if (avatar->GetHeldObject() == &weapon) {
            avatar->SetHeldObject(nullptr);
        }
        if (!mGame.mClientObjects->Scene().CheckDeployment(weapon, deployMs)) {
            mGame.Watches().DestroyNow(&weapon);
            return;
        }
        if (offline) {
            mGame.mClientObjects->ObjectOf(*avatar).BeginDeployBusy(
                FILE_LOCAL::kOfflineDeploySeconds);
            return;
        }
        weapon.SendMessage(Weapon_DeployStarted);
        mGame.mTimedEvents->AddTimedEvent(KorvaneGame::kEventDestroyHeld, deployMs, 0, 0, event,
                                          (&mGame));
        mGame.mClientObjects->ObjectOf(*avatar).BeginDeployBusy(
            static_cast<float>(deployMs) / 1000.0f + FILE_LOCAL::kDeployBusySlack);
        return;
    }
    if (!mGame.mClientObjects->Scene().CheckDeployment(weapon, deployMs)) {
        return;
    }
    mGame.mClientObjects->ObjectOf(*avatar).SetClientStateBit(FILE_LOCAL::kDeployBits[0], true);
    weapon.StopFiring();
    mGame.mClientObjects->ObjectOf(*avatar).BeginDeployBusy(static_cast<float>(deployMs) / 1000.0f +
                                                            FILE_LOCAL::kDeployBusySlack);
    mGame.mTimedEvents->AddTimedEvent(KorvaneGame::kEventDeployDirect, deployMs, 0, 0, event,
                                      (&mGame));
    if (offline) {
        avatar->RaiseActionFlag();
        if (weapon.IsAdvancedAce()) {
            avatar->SendMessage(Avatar_AdvancedAceChanged);
        }
    }
}

void KorvaneGameFire::EndDeployment(int32_t eventValue, bool destroyHeld) {
    auto* avatar = mGame.PlayerAvatar();
    const auto guid = static_cast<uint16_t>(static_cast<uint32_t>(eventValue) & 0xFFFFu);
    GameObject* object = mGame.FindObjectByGuid(guid);
    const bool held = avatar != nullptr && object != nullptr && avatar->GetHeldObject() == object;
    if (destroyHeld && held) {
        mGame.Watches().DestroyNow(object);
    }
    // The deploy bits end with the deployment: the weapon's own end (direct
    // kind) only while it is still held, the placed kind in any case.
    if (avatar != nullptr && mGame.mClientObjects != nullptr && (destroyHeld || held)) {
        for (uint32_t bit : FILE_LOCAL::kDeployBits) {
            mGame.mClientObjects->ObjectOf(*avatar).SetClientStateBit(bit, false);
        }
    }
}

void KorvaneGameFire::FireInstantWeapon(Weapon& weapon) {
    if (mGame.mClientObjects == nullptr || mGame.mObjectManager == nullptr) {
        return;
    }
    uint32_t location = 0;
    GameObject* target = mGame.mClientObjects->WeaponOf(weapon).GetWeaponTarget(location);
    // The target may have gone since the client weapon took it.
    const bool live = target != nullptr &&
                      mGame.mObjectManager->GetObject(target->GetGuid()) == target &&
                      !target->IsDestroyed();
    if (!live) {
        if (weapon.IsKindOf(ObjectClassId::Lazer)) {
            Vector3d point;
            if (mGame.mClientObjects->WeaponOf(weapon).GetLazePoint(point)) {
                GameObject* root = weapon.GetRootParent();
                float from[3];
                float to[3];
                FILE_LOCAL::Pack(root != nullptr ? root->GetPosition() : weapon.GetPosition(),
                                 from);
                FILE_LOCAL::Pack(point, to);
                mGame.Shots().SendWeaponNotice(
                    WeaponLazeTargetPositionMessage(weapon.GetGuid(), from, to));
            }
        } else {
            mGame.Shots().SendWeaponNotice(
                GenericObjectActionMessage(weapon.GetGuid(), FILE_LOCAL::kActionMissed));
        }
        return;
    }
    mGame.mClientObjects->ObjectOf(*target).PlayHitReaction(location);
    mGame.mClientObjects->WeaponOf(weapon).ClearWeaponTarget();
    Ammunition* box = weapon.GetAmmoBox(-1);
    const StringRef type =
        box != nullptr ? box->GetProjectileType(weapon.GetProjectileIndex(-1)) : StringRef();
    uint16_t guid = 0;
    if (type.IsNull() || mGame.mPlayerObject == nullptr ||
        !mGame.mGuidFactory2->TryAllocate(guid)) {
        return;
    }
    Projectile* projectile = CreateProjectile(type, guid, "FireInstantWeapon");
    if (projectile == nullptr) {
        mGame.mGuidFactory2->Release(guid);
        return;
    }
    // A stand-in for the hit: it carries the shot's damage to the server and
    // never flies.
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    GetEyePose(*mGame.mPlayerObject, eye, angles);
    projectile->SetEmpire(mGame.mPlayerObject->GetEmpire());
    projectile->SetOrientation(angles[0], angles[1], angles[2]);
    projectile->SetPosition(eye);
    projectile->SetController(&weapon);
    mGame.mClientObjects->ProjectileOf(*projectile).SetLaunchPosition(eye);
    mGame.mObjectManager->AddObjectObserver((&mGame), projectile, GameObject_Deleting);
    ReportLocalShot(weapon, *projectile, SpawnRayHit());
    projectile->SetPosition(target->GetPosition());
    projectile->AssignProjectileFlag(Projectile::kFlagDetonated, true);
    projectile->AssignProjectileFlag(Projectile::kFlagFinished, true);
    if (mGame.mHost != nullptr) {
        HitMessage hit;
        FILE_LOCAL::Pack(projectile->GetPosition(), hit.mHitPosition);
        FILE_LOCAL::Pack(projectile->GetPosition(), hit.mReferencePosition);
        hit.mHitKind = location;
        hit.mFlag1 = 1;
        hit.mFlag2 = 0;
        mGame.mHost->SendHit(mGame.mPlayerObject, target, *projectile, hit);
    }
    mGame.Watches().DestroyNow(projectile);
}
