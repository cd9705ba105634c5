#pragma once
#include <cstdint>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of motion alarm sensors: lifespan and how long a detection
// shows.
class MotionSensorProperties : public virtual GameObjectProperties {
public:
    MotionSensorProperties();
    ~MotionSensorProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    uint32_t lifespan = 5000;
    uint32_t detectionDuration = 750;
};
