#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of vehicles.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleProperties : public virtual GameObjectProperties {
public:
    VehicleProperties() = default;
    ~VehicleProperties() override = default;
};
