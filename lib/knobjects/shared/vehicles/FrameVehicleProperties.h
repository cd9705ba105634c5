#pragma once
#include <cstdint>

#include "knobjects/shared/vehicles/VehicleProperties.h"

// The property record of battle frames: a vehicle record with the frame's
// shield maximum, the interval of its large explosions while it dies and the
// positions of its two feet.
class FrameVehicleProperties : public virtual VehicleProperties {
public:
    FrameVehicleProperties();
    ~FrameVehicleProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    uint32_t bfmShieldMaxValue = 1500;
    float deathLargeExplosionInterval = 3.0f;
    float leftFootPosition[3] = {0.0f, 1.0f, 0.5f};
    float rightFootPosition[3] = {0.0f, -1.0f, 0.5f};
};
