/*
 * Declares the InventoryObject kind with type id 86, built from a WeaponProperties record and a
 * guid.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/InventoryObject.h"

class WeaponProperties;

// A weapon.
class Weapon : public InventoryObject {
public:
    static constexpr uint32_t kTypeId = 86;

    Weapon(WeaponProperties* properties, uint16_t guid);
    ~Weapon() override;
    bool IsKindOf(uint32_t typeId) const override;
};
