#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of spawn points.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class SpawnPointProperties : public virtual GameObjectProperties {
public:
    SpawnPointProperties() = default;
    ~SpawnPointProperties() override = default;
};
