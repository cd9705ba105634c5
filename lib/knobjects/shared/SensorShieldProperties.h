#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of sensor shields.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class SensorShieldProperties : public virtual GameObjectProperties {
public:
    SensorShieldProperties() = default;
    ~SensorShieldProperties() override = default;
};
