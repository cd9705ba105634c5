#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// The tool that carries resource units to a silo.
class NTUSiphon : public Weapon {
public:
    static constexpr uint32_t kTypeId = 54;

    NTUSiphon(WeaponProperties* properties, uint16_t guid);
    ~NTUSiphon() override;
    bool IsKindOf(uint32_t typeId) const override;
};
