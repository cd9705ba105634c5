#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle avatar mount zones.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleMountZoneProperties : public Properties {
public:
    VehicleMountZoneProperties() = default;
    ~VehicleMountZoneProperties() override = default;
};
