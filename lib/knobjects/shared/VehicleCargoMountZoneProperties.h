#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle cargo mount zones.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleCargoMountZoneProperties : public Properties {
public:
    VehicleCargoMountZoneProperties() = default;
    ~VehicleCargoMountZoneProperties() override = default;
};
