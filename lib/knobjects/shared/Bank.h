#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// The tool that repairs the armour of soldiers.
class Bank : public Weapon {
public:
    static constexpr uint32_t kTypeId = 10;

    Bank(WeaponProperties* properties, uint16_t guid);
    ~Bank() override;
    bool IsKindOf(uint32_t typeId) const override;
};
