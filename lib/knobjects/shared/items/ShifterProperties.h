#pragma once
#include <cstdint>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of shifters, roaming creature-like objects: movement, size,
// sight and healing.  Angles are in 16384ths of a turn.
class ShifterProperties : public virtual GameObjectProperties {
public:
    ShifterProperties();
    ~ShifterProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    float maxSpeed = 5.0f;
    float minSize = 0.2f;
    float maxSize = 3.0f;
    int32_t maxSlope = 2048;
    StringRef maturity;
    bool canFly = false;
    int32_t sightFov = 6144;
    int32_t sightMinAngularSize = 227;
    float healingRate = 0.25f;
};
