#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The weapon of a heavy exosuit.
class HeavyWeapon : public Weapon {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::HeavyWeapon;

    HeavyWeapon(WeaponProperties* properties, uint16_t guid);
    ~HeavyWeapon() override;
    bool IsKindOf(uint32_t typeId) const override;
};
