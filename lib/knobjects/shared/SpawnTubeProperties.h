#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of respawn tubes.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class SpawnTubeProperties : public virtual GameObjectProperties {
public:
    SpawnTubeProperties() = default;
    ~SpawnTubeProperties() override = default;
};
