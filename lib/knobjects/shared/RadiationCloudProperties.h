#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of radiation clouds.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class RadiationCloudProperties : public virtual GameObjectProperties {
public:
    RadiationCloudProperties() = default;
    ~RadiationCloudProperties() override = default;
};
