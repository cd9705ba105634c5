#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of motion alarm sensors.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class MotionSensorProperties : public virtual GameObjectProperties {
public:
    MotionSensorProperties() = default;
    ~MotionSensorProperties() override = default;
};
