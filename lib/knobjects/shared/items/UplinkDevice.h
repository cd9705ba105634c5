#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The device that calls in uplink abilities.
class UplinkDevice : public Weapon {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::UplinkDevice;

    UplinkDevice(WeaponProperties* properties, uint16_t guid);
    ~UplinkDevice() override;
    bool IsKindOf(uint32_t typeId) const override;
};
