#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// The tool that drains the armour of vehicles.
class ArmorSiphon : public Weapon {
public:
    static constexpr uint32_t kTypeId = 6;

    ArmorSiphon(WeaponProperties* properties, uint16_t guid);
    ~ArmorSiphon() override;
    bool IsKindOf(uint32_t typeId) const override;
};
