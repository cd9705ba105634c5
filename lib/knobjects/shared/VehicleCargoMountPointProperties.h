#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle cargo mount points.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleCargoMountPointProperties : public Properties {
public:
    VehicleCargoMountPointProperties() = default;
    ~VehicleCargoMountPointProperties() override = default;
};
