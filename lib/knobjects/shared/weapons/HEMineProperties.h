#pragma once
#include <cstdint>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of high-explosive mines: whether the mine jams instead, and the
// jamming durations per kind of target.
class HEMineProperties : public virtual GameObjectProperties {
public:
    HEMineProperties();
    ~HEMineProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    uint32_t avatarJammedEffectDuration = 0;
    uint32_t turretJammedEffectDuration = 0;
    uint32_t spitfireJammedEffectDuration = 0;
    uint32_t motionSensorJammedEffectDuration = 0;
    uint32_t amsJammedEffectDuration = 0;
    uint32_t vehicleJammedEffectDuration = 0;
    bool jammerMine = false;
};
