#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle weapon mount points.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleWeaponMountPointProperties : public Properties {
public:
    VehicleWeaponMountPointProperties() = default;
    ~VehicleWeaponMountPointProperties() override = default;
};
