#pragma once
#include "knobjects/shared/VehicleProperties.h"

// The property record of battle frames.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class FrameVehicleProperties : public virtual VehicleProperties {
public:
    FrameVehicleProperties() = default;
    ~FrameVehicleProperties() override = default;
};
