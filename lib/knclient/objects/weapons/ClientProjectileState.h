#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class GameObject;
class Projectile;

// What the remote projectile behaviour and the splash damage manager need of
// a projectile's client object: its homing state, the player's feedback on a
// splash hit, and the bookkeeping of the targets its splash reached.  The
// client projectile implements it beside its client object base; a
// projectile whose client object does not is flown as a plain ballistic one,
// gives no feedback and keeps no splash hits.
class ClientProjectileState {
public:
    virtual ~ClientProjectileState() = default;

    // Client flag bit 4: the projectile homes on its target.
    virtual bool IsHoming() const = 0;
    // The object the projectile homes on (0: none) and the point it flies
    // to when that object does not exist.
    virtual uint16_t GetHomingTargetGuid() const = 0;
    virtual Vector3d GetHomingTargetPoint() const = 0;
    // A splash of the player's projectile reached the target.
    virtual void ShowSplashHitFeedback(GameObject& target) = 0;
    // The shared projectile whose client object this is (null: none).
    virtual Projectile* GetProjectile() const = 0;

    // A splash ray reached the target at the points of `bits`: they join the
    // target's record (a point already marked stays marked once).  False when
    // the projectile keeps no record of that target.
    bool MarkComponentHit(uint16_t targetGuid, uint32_t bits);
    // A finished second stage hands over the targets its splash reached and
    // one pending stage is counted off (never below zero).  True when none
    // is pending any more: the hits of the whole projectile are then due to
    // be reported and the projectile released.  A stage that is this
    // projectile itself changes nothing and answers false.
    bool ApplyHits(Projectile& stage);
};
