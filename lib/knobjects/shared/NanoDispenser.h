#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// The engineering tool that builds and repairs.
class NanoDispenser : public Weapon {
public:
    static constexpr uint32_t kTypeId = 53;

    NanoDispenser(WeaponProperties* properties, uint16_t guid);
    ~NanoDispenser() override;
    bool IsKindOf(uint32_t typeId) const override;
};
