#pragma once
#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of respawn tubes: the game-object part alone.
class SpawnTubeProperties : public virtual GameObjectProperties {
public:
    SpawnTubeProperties() = default;
    ~SpawnTubeProperties() override = default;
};
