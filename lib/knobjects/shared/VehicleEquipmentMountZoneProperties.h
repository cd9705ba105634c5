#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle equipment mount zones.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleEquipmentMountZoneProperties : public Properties {
public:
    VehicleEquipmentMountZoneProperties() = default;
    ~VehicleEquipmentMountZoneProperties() override = default;
};
