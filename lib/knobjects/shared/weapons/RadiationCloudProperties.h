#pragma once
#include <cstdint>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of radiation clouds: how long they last and how often they
// count as grief.
class RadiationCloudProperties : public virtual GameObjectProperties {
public:
    RadiationCloudProperties();
    ~RadiationCloudProperties() override;

    // "lifespan" is parsed here and also reaches the game-object part, which
    // keeps its text; "grief_interval" stops here.
    bool SetProperty(StringRef key, const char* text) override;

    uint32_t lifespan = 5000;
    uint32_t griefInterval = 0;
};
