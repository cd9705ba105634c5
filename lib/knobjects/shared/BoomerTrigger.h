#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class WeaponProperties;

// The trigger that sets off placed explosives.
class BoomerTrigger : public Weapon {
public:
    static constexpr uint32_t kTypeId = 15;

    BoomerTrigger(WeaponProperties* properties, uint16_t guid);
    ~BoomerTrigger() override;
    bool IsKindOf(uint32_t typeId) const override;
};
