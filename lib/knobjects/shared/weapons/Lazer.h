#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// A targeting laser.
class Lazer : public Weapon {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::Lazer;

    Lazer(WeaponProperties* properties, uint16_t guid);
    ~Lazer() override;
    bool IsKindOf(uint32_t typeId) const override;
};
