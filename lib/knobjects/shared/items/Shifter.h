#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class ShifterProperties;

// A roaming shifter: damageable, struck by projectiles, which never stick
// to it.
class Shifter : public GameObjectKind<GameObject, ObjectClassId::Shifter> {
public:
    Shifter(ShifterProperties* properties, uint16_t guid);
    ~Shifter() override;
    // The typed record again by class name.
    void ResolveProperties() override;
    bool IsDamageable() const override { return true; }
    bool HasProjectileImpact() const override { return true; }
    bool HasProjectileStick() const override { return false; }

    ShifterProperties* GetShifterProperties() const { return mShifterProperties; }

private:
    ShifterProperties* mShifterProperties;
};
