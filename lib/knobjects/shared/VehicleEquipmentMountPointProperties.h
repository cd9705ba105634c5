#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle equipment mount points.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleEquipmentMountPointProperties : public Properties {
public:
    VehicleEquipmentMountPointProperties() = default;
    ~VehicleEquipmentMountPointProperties() override = default;
};
