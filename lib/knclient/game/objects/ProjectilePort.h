#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class Weapon;

// What the session asks of a projectile's client object: where it was
// launched, its stages, its melee mark and the lock it follows.  Each
// client projectile answers for itself; an object that is none answers
// these defaults.
class ProjectilePort {
public:
    virtual ~ProjectilePort() = default;

    // The projectile keeps its launch position (its motion restarts), and
    // where it was launched; false when unknown.
    virtual void SetLaunchPosition(const Vector3d& position) { (void)position; }
    virtual bool GetLaunchPosition(Vector3d& position) { return (void)position, false; }
    // A multi-stage projectile: how many second stages it spawned, whether
    // they leave along its own orientation (else from its stage points), its
    // lazed target point, the top of its arc and where its ballistic path
    // meets the ground.
    virtual int32_t GetSpawnedStageCount() const { return 0; }
    virtual void SetSpawnedStageCount(int32_t count) { (void)count; }
    virtual bool LaunchesAlongOrientation() { return false; }
    virtual bool GetLazedPoint(Vector3d& point) { return (void)point, false; }
    virtual float GetArcHeight() { return 0.0f; }
    virtual bool GetBallisticImpact(Vector3d& point) { return (void)point, false; }
    // A new stage's trail starts afresh.
    virtual void ResetTrail() {}
    // The projectile is marked as a melee strike.
    virtual void MarkMeleeProjectile() {}
    // It follows the weapon's later lock changes, and keeps the weapon's aim
    // point.
    virtual void FollowWeaponLock(Weapon& weapon) { (void)weapon; }
    virtual void StoreAimPoint(Weapon& weapon) { (void)weapon; }
};
