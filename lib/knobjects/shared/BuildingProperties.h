#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of buildings.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class BuildingProperties : public virtual GameObjectProperties {
public:
    BuildingProperties() = default;
    ~BuildingProperties() override = default;
};
