#pragma once
#include <cstdint>

#include "core/Vector3d.h"

class GameObject;

// What the remote projectile behaviour and the splash damage manager need of
// a projectile's client object: its homing state and the player's feedback
// on a splash hit.  The client projectile implements it beside its client
// object base; a projectile whose client object does not is flown as a
// plain ballistic one and gives no feedback.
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
};
