/*
 * Declares the Weapon subclass with id 37, which is constructed from a plain WeaponProperties
 * record.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// A thrown grenade.
class HandGrenade : public Weapon {
public:
    static constexpr uint32_t kTypeId = 37;

    HandGrenade(WeaponProperties* properties, uint16_t guid);
    ~HandGrenade() override;
    bool IsKindOf(uint32_t typeId) const override;
};
