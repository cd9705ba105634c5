/*
 * Puts type id 52 on top of GameObject and narrows the constructor's record to
 * MotionSensorProperties.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class MotionSensorProperties;

// A placed motion sensor.
class MotionSensor : public GameObject {
public:
    static constexpr uint32_t kTypeId = 52;

    MotionSensor(MotionSensorProperties* properties, uint16_t guid);
    ~MotionSensor() override;
    bool IsKindOf(uint32_t typeId) const override;
};
