/*
 * Declares a weapon with type id 62; its kind test extends the one of Weapon, so ids that Weapon
 * accepts still match.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// The hacking tool.
class RemoteElectronicsKit : public Weapon {
public:
    static constexpr uint32_t kTypeId = 62;

    RemoteElectronicsKit(WeaponProperties* properties, uint16_t guid);
    ~RemoteElectronicsKit() override;
    bool IsKindOf(uint32_t typeId) const override;
};
