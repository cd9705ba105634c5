#pragma once
#include <cstdint>

#include "core/Vector3d.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

class Projectile;

// Projectile_Impacted: a bounce.
class ProjectileImpactedMessage : public GameObjectMessage {
public:
    ProjectileImpactedMessage(GameObject* subject, GameObject* hitObject, const Vector3d& hitPoint,
                              const Vector3d& surfaceNormal)
        : GameObjectMessage(Projectile_Impacted, subject),
          mHitObject(hitObject),
          mHitPoint(hitPoint),
          mSurfaceNormal(surfaceNormal) {}
    GameObject* mHitObject;
    Vector3d mHitPoint;
    Vector3d mSurfaceNormal;
};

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
class ProjectileDudMessage : public GameObjectMessage {
public:
    ProjectileDudMessage(GameObject* subject, const Vector3d& normal)
        : GameObjectMessage(Projectile_Dud, subject), mNormal(normal) {}
    Vector3d mNormal;
};

// Projectile_SlaveSpawned: a slave projectile was spawned beside this one.
class ProjectileSlaveSpawnedMessage : public GameObjectMessage {
public:
    ProjectileSlaveSpawnedMessage(GameObject* subject, Projectile* slave)
        : GameObjectMessage(Projectile_SlaveSpawned, subject), mSlave(slave) {}
    Projectile* mSlave;
};
