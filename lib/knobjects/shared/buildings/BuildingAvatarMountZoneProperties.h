#pragma once
#include <cstdint>

#include "knobjects/shared/properties/Properties.h"

// The record of one avatar mount zone of a building, made and numbered by
// the building record from its "mountzone<N>_<sub-key>" keys.
class BuildingAvatarMountZoneProperties : public Properties {
public:
    BuildingAvatarMountZoneProperties();
    ~BuildingAvatarMountZoneProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    int32_t number = 0;
    float location[3] = {0.0f, 0.0f, 0.0f};
    int32_t zOrient = 0;
};
