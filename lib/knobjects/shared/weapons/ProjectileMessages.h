#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

class Projectile;

// Projectile_Impacted: a bounce.
struct ProjectileImpactedPayload {
    GameObject* mHitObject;
    Vector3d mHitPoint;
    Vector3d mSurfaceNormal;
};
using ProjectileImpactedMessage = GameObjectNotice<Projectile_Impacted, ProjectileImpactedPayload>;

// Projectile_Detonated: a detonation (bit 0 of the bits) or damage passed on (bit 0
// clear); bit 1 marks a secondary detonation.
class ProjectileDetonatedMessage : public GameObjectMessage {
public:
    static constexpr uint32_t kBitDetonated = 1;
    static constexpr uint32_t kBitSecondary = 2;

    ProjectileDetonatedMessage(GameObject* subject, GameObject* hitObject, const Vector3d& position,
                               uint32_t hitValue, uint32_t bits, uint32_t impactFlags)
        : GameObjectMessage(Projectile_Detonated, subject),
          mHitObject(hitObject),
          mPosition(position),
          mHitValue(hitValue),
          mBits(bits),
          mImpactFlags(impactFlags) {}
    bool IsDetonation() const { return (mBits & kBitDetonated) != 0; }
    bool IsSecondary() const { return (mBits & kBitSecondary) != 0; }

    GameObject* mHitObject;
    Vector3d mPosition;
    uint32_t mHitValue;
    uint32_t mBits;  // two bits
    uint32_t mImpactFlags;
};

// Projectile_Dud: the projectile fell dud; the surface normal, zero when none.
struct ProjectileDudPayload {
    Vector3d mNormal;
};
using ProjectileDudMessage = GameObjectNotice<Projectile_Dud, ProjectileDudPayload>;

// Projectile_SlaveSpawned: a slave projectile was spawned beside this one.
struct ProjectileSlaveSpawnedPayload {
    Projectile* mSlave;
};
using ProjectileSlaveSpawnedMessage =
    GameObjectNotice<Projectile_SlaveSpawned, ProjectileSlaveSpawnedPayload>;
